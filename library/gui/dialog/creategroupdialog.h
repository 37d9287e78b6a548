#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the name and description of a new user group. It checks nothing
// and sends nothing: the caller decides what an empty name means.
class CreateGroupDialog : public QDialog {
    Q_OBJECT

public:
    explicit CreateGroupDialog(QWidget* parent = nullptr);

    // Both without the white space at their ends.
    QString getGroupName() const;
    QString getGroupDescription() const;

protected:
    QLabel* m_groupNameLabel;
    QLabel* m_groupDescriptionLabel;
    QLineEdit* m_groupNameLineEdit;
    QLineEdit* m_groupDescriptionLineEdit;
    QPushButton* m_okPushButton;
    QPushButton* m_cancelPushButton;
};

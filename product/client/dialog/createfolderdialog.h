#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// Collects the name and description of a new folder; the caller checks
// them and asks the server.
class CreateFolderDialog : public QDialog {
    Q_OBJECT

public:
    explicit CreateFolderDialog(QWidget* parent);

    QString getFolderName() const;
    QString getFolderDescription() const;

private:
    QLabel* m_nameLabel;
    QLabel* m_descriptionLabel;
    QLineEdit* m_nameEdit;
    QLineEdit* m_descriptionEdit;
};

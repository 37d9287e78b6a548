#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a web address and its description; OK is offered only while the
// address typed is a secure one. The caller reads both fields as typed.
class AddUrlDialog : public QDialog {
    Q_OBJECT

public:
    explicit AddUrlDialog(QWidget* parent);

    QString getUrl() const;
    QString getUrlDescription() const;

public slots:
    void urlEdited(const QString& text);

private:
    QLabel* m_urlLabel;
    QLabel* m_descriptionLabel;
    QLineEdit* m_urlEdit;
    QLineEdit* m_descriptionEdit;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

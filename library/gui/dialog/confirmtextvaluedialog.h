#pragma once

#include <QDialog>
#include <QLineEdit>

class QLabel;
class QPushButton;
class QValidator;

// Asks for one value twice (a new user name, password or e-mail address)
// and enables OK only when both entries agree and the value is acceptable.
// Blanks around the entries are not part of the value: they are dropped
// before the entries are compared and validated, as they are from the
// value returned.
class ConfirmTextValueDialog : public QDialog {
    Q_OBJECT

public:
    ConfirmTextValueDialog(QWidget* parent, const QString& title, const QString& valueLabel,
                           const QString& confirmationLabel, QLineEdit::EchoMode echoMode);

    // The first validator given stays; the dialog's caller makes it with the
    // dialog as its parent.
    void setValidator(const QValidator* validator);
    QString getTextValue() const;

public slots:
    void textEdited(const QString& text);

private:
    bool isValueAcceptable() const;
    void markValue();

    QLabel* m_valueLabel;
    QLabel* m_confirmationLabel;
    QLineEdit* m_valueEdit;
    QLineEdit* m_confirmationEdit;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

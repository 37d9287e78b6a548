#pragma once

#include <QDialog>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QPushButton;

// A telephone-style keypad on which the user enters a key's passcode with the
// mouse or the number keys. The digits go into a masked display that takes no
// keyboard input of its own; the keypad's Enter key and Return or Enter on
// the keyboard accept the dialog when at least one digit was entered.
class PasscodeDialog : public QDialog {
    Q_OBJECT

public:
    explicit PasscodeDialog(QWidget* parent);
    ~PasscodeDialog() override;

    // Empty until Enter accepted the dialog.
    const QString& getPasscode() const;
    // Stores the trimmed passcode when it differs; the display stays as it is.
    void setPasscode(const QString& passcode);
    void enterPasscodeDigit(char digit);

public slots:
    void passcode1ButtonClicked(bool checked);
    void passcode2ButtonClicked(bool checked);
    void passcode3ButtonClicked(bool checked);
    void passcode4ButtonClicked(bool checked);
    void passcode5ButtonClicked(bool checked);
    void passcode6ButtonClicked(bool checked);
    void passcode7ButtonClicked(bool checked);
    void passcode8ButtonClicked(bool checked);
    void passcode9ButtonClicked(bool checked);
    void passcode10ButtonClicked(bool checked);
    void passcode11ButtonClicked(bool checked);
    void passcode12ButtonClicked(bool checked);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void initializeLayout();

    QLineEdit* m_display;
    QString m_passcode;
    QPushButton* m_keys[12];
};

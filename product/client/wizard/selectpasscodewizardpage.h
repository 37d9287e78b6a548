#pragma once

#include <QString>
#include <QWizardPage>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QState;
class QStateMachine;

// A passcode of digits typed twice on an on-screen keypad, or none. A state
// machine leads the user through the first entry, its repetition and the
// result.
class SelectPasscodeWizardPage : public QWizardPage {
    Q_OBJECT
    Q_PROPERTY(QString passcode READ getPasscode WRITE setPasscode)
    Q_PROPERTY(bool passcodeIsValid READ getPasscodeIsValid WRITE setPasscodeIsValid)

public:
    explicit SelectPasscodeWizardPage(QWidget* parent);
    ~SelectPasscodeWizardPage() override;

    QString getPasscode() const;
    void setPasscode(const QString& passcode);
    bool getPasscodeIsValid() const;
    void setPasscodeIsValid(bool valid);

    // A second entry that matches, confirmed with Next instead of Enter,
    // counts as confirmed: otherwise the key would be built without the
    // passcode the user typed twice.
    bool validatePage() override;
    // Back resets the fields; the machine goes back to no passcode with them.
    void cleanupPage() override;

signals:
    void validPasscodeEntered();
    void invalidPasscodeEntered();
    void validPasscodeReentered();
    void invalidPasscodeReentered();
    void passcodeConfirmedOnNext();
    void passcodeDiscarded();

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
    void passcode11ButtonClicked(bool checked);
    void passcode12ButtonClicked(bool checked);
    void validatingEnteredPasscode();
    void validatingReenteredPasscode();

private:
    void initializeLayout();
    void initializeStateMachine();
    void assignStateProperties();
    void addStateTransitions();
    void appendDigit(QChar digit);
    void warn(const QString& text);

    QRadioButton* m_noPasscodeButton;
    QRadioButton* m_passcodeButton;
    QLabel* m_promptLabel;
    QLineEdit* m_display;
    QString m_passcode;
    bool m_passcodeIsValid = false;
    QPushButton* m_keys[12];
    QStateMachine* m_machine;
    QState* m_noPasscodeState;
    QState* m_passcodeState;
    QState* m_enteringState;
    QState* m_validatingEntryState;
    QState* m_reenteringState;
    QState* m_validatingReentryState;
    QState* m_acceptedState;
};

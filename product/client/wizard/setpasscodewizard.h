#pragma once

#include <optional>
#include <string>

#include <QString>
#include <QWizard>
#include <QWizardPage>

class QTextEdit;
class SelectPasscodeWizardPage;
class SetPasscodeWizard;

class SetPasscodeIntroductionWizardPage : public QWizardPage {
    Q_OBJECT

public:
    SetPasscodeIntroductionWizardPage(const QString& targetName, const QString& userDisplayName, QWidget* parent);

private:
    QString m_targetName;
    QString m_userDisplayName;
    QTextEdit* m_text;
};

class SetPasscodeConfirmationWizardPage : public QWizardPage {
    Q_OBJECT

public:
    SetPasscodeConfirmationWizardPage(const QString& targetName, const QString& userDisplayName, SetPasscodeWizard* parent);

    void initializePage() override;
    // Back leaves every field as it is.
    void cleanupPage() override;
    bool isComplete() const override;

private:
    QString m_targetName;
    QString m_userDisplayName;
    QTextEdit* m_text;
};

// Changes one property of an existing key; the caller reads the result
// through the accessors once the wizard was accepted.
class SetPasscodeWizard : public QWizard {
    Q_OBJECT

public:
    SetPasscodeWizard(const QString& targetName, const QString& userDisplayName, QWidget* parent);

    bool noPasscode() const;
    bool passcodeIsValid() const;
    // The stored form of the passcode, with a fresh salt on every call;
    // whether to store it is the caller's choice. Nothing when it could not
    // be encoded: the key must then keep its passcode as it is.
    std::optional<std::string> passcode() const;

    // Finish is refused, with a warning, when a passcode was chosen that
    // cannot be encoded.
    void accept() override;

private:
    QString m_targetName;
    QString m_userDisplayName;
    SetPasscodeIntroductionWizardPage* m_introductionPage;
    SelectPasscodeWizardPage* m_selectionPage;
    SetPasscodeConfirmationWizardPage* m_confirmationPage;
};

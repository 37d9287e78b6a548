#pragma once

#include <QString>
#include <QWizard>
#include <QWizardPage>

class QCheckBox;
class QLineEdit;
class QTextEdit;

// The logged-on user changes their own password: the wizard checks the typed
// user name and current password against what the session holds, takes a
// new password that meets the password rules, and sends it on Commit. The
// session takes the new password only once the server has taken it.
class ResetPasswordWizard : public QWizard {
    Q_OBJECT
public:
    explicit ResetPasswordWizard(QWidget* parent);

private:
    QWizardPage* m_introductionPage;
    QWizardPage* m_authenticatePage;
    QWizardPage* m_reinitializePage;
    QWizardPage* m_confirmationPage;
};

class ResetPasswordIntroductionWizardPage : public QWizardPage {
    Q_OBJECT
public:
    explicit ResetPasswordIntroductionWizardPage(QWidget* parent);
};

class ResetPasswordAuthenticateWizardPage : public QWizardPage {
    Q_OBJECT
public:
    explicit ResetPasswordAuthenticateWizardPage(QWidget* parent);
    void initializePage() override;
    bool validatePage() override;

private:
    QLineEdit* m_userNameLineEdit;
    QLineEdit* m_currentPasswordLineEdit;
};

class ResetPasswordReinitializeWizardPage : public QWizardPage {
    Q_OBJECT
public:
    explicit ResetPasswordReinitializeWizardPage(QWidget* parent);
    void initializePage() override;
    bool validatePage() override;

public slots:
    void newPasswordTextChanged(const QString& text);

private:
    void refuse(const QString& text);
    void showLight(const char* icon);

    QCheckBox* m_lengthCheckBox;
    QCheckBox* m_lowercaseCheckBox;
    QCheckBox* m_uppercaseCheckBox;
    QCheckBox* m_numberCheckBox;
    QCheckBox* m_symbolCheckBox;
    QLineEdit* m_newPasswordLineEdit;
    QLineEdit* m_confirmPasswordLineEdit;
};

class ResetPasswordConfirmationWizardPage : public QWizardPage {
    Q_OBJECT
public:
    explicit ResetPasswordConfirmationWizardPage(QWidget* parent);
    void initializePage() override;

private:
    QTextEdit* m_textEdit;
};

/*
 * Declares the session-duration wizard and its own introduction and confirmation pages. Each page
 * keeps copies of the target and user names and a text view for its sentence. The wizard holds
 * pointers to its three pages, all created with the wizard as parent. The accessors expose the
 * selection as a flag, a spin-box amount and a combo-box index rather than as one duration.
 */
#pragma once

#include <QString>
#include <QWizard>
#include <QWizardPage>

class QTextEdit;
class SelectSessionDurationWizardPage;
class SetSessionDurationWizard;

class SetSessionDurationIntroductionWizardPage : public QWizardPage {
    Q_OBJECT

public:
    SetSessionDurationIntroductionWizardPage(const QString& targetName, const QString& userDisplayName, QWidget* parent);

private:
    QString m_targetName;
    QString m_userDisplayName;
    QTextEdit* m_text;
};

class SetSessionDurationConfirmationWizardPage : public QWizardPage {
    Q_OBJECT

public:
    SetSessionDurationConfirmationWizardPage(const QString& targetName, const QString& userDisplayName, SetSessionDurationWizard* parent);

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
class SetSessionDurationWizard : public QWizard {
    Q_OBJECT

public:
    SetSessionDurationWizard(const QString& targetName, const QString& userDisplayName, QWidget* parent);

    bool restrictedDuration() const;
    // This is the unconverted amount. Its unit comes from durationComboBox.
    int durationSpinBox() const;
    int durationComboBox() const;

private:
    QString m_targetName;
    QString m_userDisplayName;
    SetSessionDurationIntroductionWizardPage* m_introductionPage;
    SelectSessionDurationWizardPage* m_selectionPage;
    SetSessionDurationConfirmationWizardPage* m_confirmationPage;
};

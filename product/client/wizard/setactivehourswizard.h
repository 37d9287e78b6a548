/*
 * Declares the active-hours wizard and its own introduction and confirmation pages; the selection
 * page in between is only forward-declared. Both own pages keep copies of the target and user
 * display names for their sentences. The confirmation page takes the wizard itself as its parent.
 */
#pragma once

#include <QTime>
#include <QString>
#include <QWizard>
#include <QWizardPage>

class QTextEdit;
class SelectActiveHoursWizardPage;
class SetActiveHoursWizard;

// Shows one sentence built in the constructor; it has no fields or completeness rule of its own.
class SetActiveHoursIntroductionWizardPage : public QWizardPage {
    Q_OBJECT

public:
    SetActiveHoursIntroductionWizardPage(const QString& targetName, const QString& userDisplayName, QWidget* parent);

private:
    QString m_targetName;
    QString m_userDisplayName;
    QTextEdit* m_text;
};

// Restates the chosen hours before Finish and holds the page incomplete until the choice is
// usable.
class SetActiveHoursConfirmationWizardPage : public QWizardPage {
    Q_OBJECT

public:
    SetActiveHoursConfirmationWizardPage(const QString& targetName, const QString& userDisplayName, SetActiveHoursWizard* parent);

    // Rebuilds the sentence from the wizard fields on each entry.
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
class SetActiveHoursWizard : public QWizard {
    Q_OBJECT

public:
    SetActiveHoursWizard(const QString& targetName, const QString& userDisplayName, QWidget* parent);

    bool restrictedHours() const;
    QTime activeFrom() const;
    QTime activeTo() const;
    QString activeRegion() const;

private:
    QString m_targetName;
    QString m_userDisplayName;
    // The three pages are created with the wizard as parent, so Qt deletes them with it.
    SetActiveHoursIntroductionWizardPage* m_introductionPage;
    SelectActiveHoursWizardPage* m_selectionPage;
    SetActiveHoursConfirmationWizardPage* m_confirmationPage;
};

/*
 * Declares the expiration-date wizard and its own introduction and confirmation pages; the
 * selection page in between is only forward-declared. Both own pages keep copies of the target and
 * user display names. The confirmation page takes the wizard itself as its parent.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QWizard>
#include <QWizardPage>

class QTextEdit;
class SelectExpirationDateWizardPage;
class SetExpirationDateWizard;

// Shows one sentence built in the constructor, with no fields or completeness rule of its own.
class SetExpirationDateIntroductionWizardPage : public QWizardPage {
    Q_OBJECT

public:
    SetExpirationDateIntroductionWizardPage(const QString& targetName, const QString& userDisplayName, QWidget* parent);

private:
    QString m_targetName;
    QString m_userDisplayName;
    QTextEdit* m_text;
};

// Restates the chosen date and its distance from today before Finish.
class SetExpirationDateConfirmationWizardPage : public QWizardPage {
    Q_OBJECT

public:
    SetExpirationDateConfirmationWizardPage(const QString& targetName, const QString& userDisplayName, SetExpirationDateWizard* parent);

    // Rebuilds the sentence from the date field on each entry.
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
class SetExpirationDateWizard : public QWizard {
    Q_OBJECT

public:
    SetExpirationDateWizard(const QString& targetName, const QString& userDisplayName, QWidget* parent);

    QDate expirationDate() const;

private:
    QString m_targetName;
    QString m_userDisplayName;
    // The three pages are created with the wizard as parent, so Qt deletes them with it.
    SetExpirationDateIntroductionWizardPage* m_introductionPage;
    SelectExpirationDateWizardPage* m_selectionPage;
    SetExpirationDateConfirmationWizardPage* m_confirmationPage;
};

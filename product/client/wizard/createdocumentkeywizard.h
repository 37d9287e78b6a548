#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QWizard>
#include <QWizardPage>

#include "documentkey3.pb.h"

class CreateDocumentKeyIntroductionWizardPage;
class CreateDocumentKeyWizard;
class QTextEdit;
class SelectActiveDaysWizardPage;
class SelectActiveHoursWizardPage;
class SelectActiveMonthsWizardPage;
class SelectActiveStatusWizardPage;
class SelectDocumentKeyPermissionsWizardPage;
class SelectDocumentKeyUserWizardPage;
class SelectExpirationDateWizardPage;
class SelectPasscodeWizardPage;
class SelectRevisionWizardPage;
class SelectSessionDurationWizardPage;

// The summary of the document key Finish will create, rebuilt on every
// entry with Next.
class CreateDocumentKeyConfirmationWizardPage : public QWizardPage {
    Q_OBJECT

public:
    explicit CreateDocumentKeyConfirmationWizardPage(CreateDocumentKeyWizard* wizard);

    void initializePage() override;
    void cleanupPage() override;

private:
    CreateDocumentKeyWizard* m_wizard;
    QTextEdit* m_summary;
};

// Grants chosen users access to one document: one key per user, built from
// the pages' choices. The wizard sends nothing; its caller does.
class CreateDocumentKeyWizard : public QWizard {
    Q_OBJECT

public:
    CreateDocumentKeyWizard(int documentId, const QString& documentName, QWidget* parent);
    ~CreateDocumentKeyWizard() override;

    int getDocumentId() const;
    QString getDocumentName() const;

    CreateDocumentKeyIntroductionWizardPage* getCreateDocumentKeyIntroductionWizardPage() const;
    SelectRevisionWizardPage* getSelectRevisionWizardPage() const;
    SelectDocumentKeyPermissionsWizardPage* getSelectDocumentKeyPermissionsWizardPage() const;
    SelectActiveStatusWizardPage* getSelectActiveStatusWizardPage() const;
    SelectActiveMonthsWizardPage* getSelectActiveMonthsWizardPage() const;
    SelectActiveDaysWizardPage* getSelectActiveDaysWizardPage() const;
    SelectActiveHoursWizardPage* getSelectActiveHoursWizardPage() const;
    SelectSessionDurationWizardPage* getSelectSessionDurationWizardPage() const;
    SelectExpirationDateWizardPage* getSelectExpirationDateWizardPage() const;
    SelectPasscodeWizardPage* getSelectPasscodeWizardPage() const;
    SelectDocumentKeyUserWizardPage* getSelectDocumentKeyUserWizardPage() const;
    CreateDocumentKeyConfirmationWizardPage* getCreateDocumentKeyConfirmationWizardPage() const;

    // The key the fields describe, without document id, user or owner; a
    // new creation time and passcode salt on every call.
    std::optional<brel::data::DocumentKey> documentKey() const;
    // False when an earlier revision was chosen whose start cannot be read.
    bool revisionReadable() const;
    // One key per chosen user, in the user page's order.
    QList<brel::data::DocumentKey> documentKeys() const;

    void accept() override;

private:
    int m_documentId;
    QString m_documentName;
    CreateDocumentKeyIntroductionWizardPage* m_introductionPage;
    SelectRevisionWizardPage* m_revisionPage;
    SelectDocumentKeyPermissionsWizardPage* m_permissionsPage;
    SelectActiveStatusWizardPage* m_activeStatusPage;
    SelectActiveMonthsWizardPage* m_activeMonthsPage;
    SelectActiveDaysWizardPage* m_activeDaysPage;
    SelectActiveHoursWizardPage* m_activeHoursPage;
    SelectSessionDurationWizardPage* m_sessionDurationPage;
    SelectExpirationDateWizardPage* m_expirationDatePage;
    SelectPasscodeWizardPage* m_passcodePage;
    SelectDocumentKeyUserWizardPage* m_userPage;
    CreateDocumentKeyConfirmationWizardPage* m_confirmationPage;
};

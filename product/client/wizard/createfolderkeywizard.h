#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QWizard>
#include <QWizardPage>

#include "folderkey3.pb.h"

class CreateFolderKeyIntroductionWizardPage;
class CreateFolderKeyWizard;
class QTextEdit;
class SelectActiveDaysWizardPage;
class SelectActiveHoursWizardPage;
class SelectActiveMonthsWizardPage;
class SelectActiveStatusWizardPage;
class SelectFolderKeyPermissionsWizardPage;
class SelectFolderKeyUserWizardPage;
class SelectExpirationDateWizardPage;
class SelectPasscodeWizardPage;
class SelectSessionDurationWizardPage;

// The summary of the folder key Finish will create, rebuilt on every
// entry with Next.
class CreateFolderKeyConfirmationWizardPage : public QWizardPage {
    Q_OBJECT

public:
    explicit CreateFolderKeyConfirmationWizardPage(CreateFolderKeyWizard* wizard);

    void initializePage() override;
    void cleanupPage() override;

private:
    CreateFolderKeyWizard* m_wizard;
    QTextEdit* m_summary;
};

// Grants chosen users access to one folder: one key per user, built from
// the pages' choices. The wizard sends nothing; its caller does.
class CreateFolderKeyWizard : public QWizard {
    Q_OBJECT

public:
    CreateFolderKeyWizard(int folderId, const QString& folderName, QWidget* parent);
    ~CreateFolderKeyWizard() override;

    int getFolderId() const;
    QString getFolderName() const;

    CreateFolderKeyIntroductionWizardPage* getCreateFolderKeyIntroductionWizardPage() const;
    SelectFolderKeyPermissionsWizardPage* getSelectFolderKeyPermissionsWizardPage() const;
    SelectActiveStatusWizardPage* getSelectActiveStatusWizardPage() const;
    SelectActiveMonthsWizardPage* getSelectActiveMonthsWizardPage() const;
    SelectActiveDaysWizardPage* getSelectActiveDaysWizardPage() const;
    SelectActiveHoursWizardPage* getSelectActiveHoursWizardPage() const;
    SelectSessionDurationWizardPage* getSelectSessionDurationWizardPage() const;
    SelectExpirationDateWizardPage* getSelectExpirationDateWizardPage() const;
    SelectPasscodeWizardPage* getSelectPasscodeWizardPage() const;
    SelectFolderKeyUserWizardPage* getSelectFolderKeyUserWizardPage() const;
    CreateFolderKeyConfirmationWizardPage* getCreateFolderKeyConfirmationWizardPage() const;

    // The key the fields describe, without folder id, folder name or user; a
    // new creation time and passcode salt on every call.
    std::optional<brel::data::FolderKey> folderKey() const;
    // One key per chosen user, in the user page's order.
    QList<brel::data::FolderKey> folderKeys() const;

    void accept() override;

private:
    int m_folderId;
    QString m_folderName;
    CreateFolderKeyIntroductionWizardPage* m_introductionPage;
    SelectFolderKeyPermissionsWizardPage* m_permissionsPage;
    SelectActiveStatusWizardPage* m_activeStatusPage;
    SelectActiveMonthsWizardPage* m_activeMonthsPage;
    SelectActiveDaysWizardPage* m_activeDaysPage;
    SelectActiveHoursWizardPage* m_activeHoursPage;
    SelectSessionDurationWizardPage* m_sessionDurationPage;
    SelectExpirationDateWizardPage* m_expirationDatePage;
    SelectPasscodeWizardPage* m_passcodePage;
    SelectFolderKeyUserWizardPage* m_userPage;
    CreateFolderKeyConfirmationWizardPage* m_confirmationPage;
};

/*
 * Builds folder keys for chosen users from a wizard's pages and summarises them before Finish.
 * Eleven pages are added in a fixed order, and their choices come back as QWizard fields.
 * folderKey turns them into one key that holds the view and search permission bits and the
 * conditions keycreation::WriteConditions writes. folderKeys copies that key once per selected
 * user and adds folder id, folder name and user, but no owner. The confirmation page and accept
 * both rebuild the key to find out whether WriteConditions can succeed with the current choices.
 */
#include "createfolderkeywizard.h"

#include <QIcon>
#include <QListWidgetItem>
#include <QTextEdit>

#include "folderkeywriter.h"
#include "keycreation.h"
#include "keycreationpages.h"
#include "selectactivedayswizardpage.h"
#include "selectactivehourswizardpage.h"
#include "selectactivemonthswizardpage.h"
#include "selectactivestatuswizardpage.h"
#include "selectexpirationdatewizardpage.h"
#include "selectpasscodewizardpage.h"
#include "selectsessiondurationwizardpage.h"
#include "wizardpages.h"

namespace bd = brel::data;

// m_summary is the text view MakeConfirmationPage returns, and it is refilled on each entry.
CreateFolderKeyConfirmationWizardPage::CreateFolderKeyConfirmationWizardPage(CreateFolderKeyWizard* wizard)
    : QWizardPage(wizard)
    , m_wizard(wizard)
    , m_summary(MakeConfirmationPage(this, tr("CreateFolderKeyConfirmationWizardPageTitle"),
                                     tr("CreateFolderKeyConfirmationWizardPageSubTitle")))
{
}

// Left empty: the default would reset this page's own fields on Back, and the summary is rebuilt
// on the next entry.
void CreateFolderKeyConfirmationWizardPage::cleanupPage() {}

void CreateFolderKeyConfirmationWizardPage::initializePage()
{
    const keycreation::Sentences sentences{
        tr("TranslationD"), tr("TranslationE"), tr("TranslationF"), tr("TranslationG"), tr("TranslationH"),
        tr("TranslationI"), tr("TranslationJ"), tr("TranslationK"), tr("TranslationN"), tr("TranslationO"),
        tr("TranslationP"), tr("TranslationQ"), tr("TranslationR"), tr("TranslationS"), tr("TranslationT"),
        tr("TranslationU"), tr("TranslationV"), tr("TranslationW")};
    // folderKey fails only when WriteConditions fails, so a failure is always shown as a passcode
    // that could not be encoded.
    const std::optional<bd::FolderKey> built = m_wizard->folderKey();
    if (!built) {
        m_summary->setPlainText(keycreation::PasscodeNotEncodedText());
        return;
    }
    const bd::FolderKey& key = *built;
    const std::uint32_t permissions = key.folder_key_security_descriptor().permissions();

    QString granted;
    // Each permission enum value is used as a bit position: shift right, then keep the lowest bit.
    // Example: with view at position p and permissions equal to 1 << p, the test gives 1 and
    // TranslationC is added, while search gives 0 and adds nothing.
    if ((permissions >> FolderKeyProxy::PermissionViewFolderContents & 1u) != 0)
        granted += tr("TranslationC");
    if ((permissions >> FolderKeyProxy::PermissionSearchFolderContents & 1u) != 0)
        granted += tr("TranslationX");
    // TranslationB receives the granted phrases through %1. With none granted, TranslationA is
    // used on its own.
    QString html = granted.isEmpty() ? tr("TranslationA") : tr("TranslationB").arg(granted);
    html += keycreation::ConditionsSummary(key.folder_key_security_descriptor(), sentences, *m_wizard);
    html += keycreation::UsersSummary(m_wizard->getSelectFolderKeyUserWizardPage()->selectedItems(), sentences);
    m_summary->setHtml(html);
}

CreateFolderKeyWizard::CreateFolderKeyWizard(int folderId, const QString& folderName, QWidget* parent)
    : QWizard(parent)
    , m_folderId(folderId)
    , m_folderName(folderName)
{
    // The id is held before the user page is built: it looks up the key
    // holders of this folder while it is constructed.
    m_introductionPage = new CreateFolderKeyIntroductionWizardPage(this);
    // Unlike the document wizard, there is no revision page: the permissions page follows the
    // introduction directly.
    m_permissionsPage = new SelectFolderKeyPermissionsWizardPage(this);
    m_activeStatusPage = new SelectActiveStatusWizardPage(this);
    m_activeMonthsPage = new SelectActiveMonthsWizardPage(this);
    m_activeDaysPage = new SelectActiveDaysWizardPage(this);
    m_activeHoursPage = new SelectActiveHoursWizardPage(this);
    m_sessionDurationPage = new SelectSessionDurationWizardPage(this);
    m_expirationDatePage = new SelectExpirationDateWizardPage(this);
    m_passcodePage = new SelectPasscodeWizardPage(this);
    m_userPage = new SelectFolderKeyUserWizardPage(this);
    m_confirmationPage = new CreateFolderKeyConfirmationWizardPage(this);

    setWindowTitle(tr("CreateFolderKeyWizardTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/folder_key.png")));
    setMinimumSize(800, 600);
    setWizardStyle(QWizard::ModernStyle);
    // Next walks the pages in this order, and QWizard gives them increasing ids in the same order.
    for (QWizardPage* page : std::initializer_list<QWizardPage*>{
             m_introductionPage, m_permissionsPage, m_activeStatusPage, m_activeMonthsPage, m_activeDaysPage,
             m_activeHoursPage, m_sessionDurationPage, m_expirationDatePage, m_passcodePage, m_userPage,
             m_confirmationPage})
        addPage(page);
}

CreateFolderKeyWizard::~CreateFolderKeyWizard() = default;

int CreateFolderKeyWizard::getFolderId() const { return m_folderId; }
QString CreateFolderKeyWizard::getFolderName() const { return m_folderName; }

CreateFolderKeyIntroductionWizardPage* CreateFolderKeyWizard::getCreateFolderKeyIntroductionWizardPage() const { return m_introductionPage; }
SelectFolderKeyPermissionsWizardPage* CreateFolderKeyWizard::getSelectFolderKeyPermissionsWizardPage() const { return m_permissionsPage; }
SelectActiveStatusWizardPage* CreateFolderKeyWizard::getSelectActiveStatusWizardPage() const { return m_activeStatusPage; }
SelectActiveMonthsWizardPage* CreateFolderKeyWizard::getSelectActiveMonthsWizardPage() const { return m_activeMonthsPage; }
SelectActiveDaysWizardPage* CreateFolderKeyWizard::getSelectActiveDaysWizardPage() const { return m_activeDaysPage; }
SelectActiveHoursWizardPage* CreateFolderKeyWizard::getSelectActiveHoursWizardPage() const { return m_activeHoursPage; }
SelectSessionDurationWizardPage* CreateFolderKeyWizard::getSelectSessionDurationWizardPage() const { return m_sessionDurationPage; }
SelectExpirationDateWizardPage* CreateFolderKeyWizard::getSelectExpirationDateWizardPage() const { return m_expirationDatePage; }
SelectPasscodeWizardPage* CreateFolderKeyWizard::getSelectPasscodeWizardPage() const { return m_passcodePage; }
SelectFolderKeyUserWizardPage* CreateFolderKeyWizard::getSelectFolderKeyUserWizardPage() const { return m_userPage; }
CreateFolderKeyConfirmationWizardPage* CreateFolderKeyWizard::getCreateFolderKeyConfirmationWizardPage() const { return m_confirmationPage; }

// Description, properties and a fresh creation date are set once here, before the per-user copies
// are made; no folder id, name or user is set yet.
std::optional<bd::FolderKey> CreateFolderKeyWizard::folderKey() const
{
    bd::FolderKey key;
    FolderKeyWriter writer(key);
    writer.setDescription("");
    writer.setProperties(0);
    writer.setCreationDate(keycreation::CreationDate());
    // A failed WriteConditions discards the whole key, including the fields set above.
    if (!keycreation::WriteConditions(*this, writer, *key.mutable_folder_key_security_descriptor()))
        return std::nullopt;
    // Both permissions are written explicitly from their fields, true or false.
    writer.setPermission(FolderKeyProxy::PermissionViewFolderContents,
                         field(QStringLiteral("permissionViewFolderContents")).toBool());
    writer.setPermission(FolderKeyProxy::PermissionSearchFolderContents,
                         field(QStringLiteral("permissionSearchFolderContents")).toBool());
    return key;
}

// Returns an empty list both when no user is chosen and when folderKey fails.
QList<bd::FolderKey> CreateFolderKeyWizard::folderKeys() const
{
    QList<bd::FolderKey> keys;
    const QList<QListWidgetItem*> items = m_userPage->selectedItems();
    if (items.isEmpty())
        return keys;
    // Built once, so every key of one call shares its creation date and conditions.
    const std::optional<bd::FolderKey> prototype = folderKey();
    if (!prototype)
        return keys;
    for (const QListWidgetItem* item : items) {
        bd::FolderKey key = *prototype;
        FolderKeyWriter writer(key);
        writer.setFolderId(m_folderId);
        writer.setFolderName(m_folderName.toStdString());
        *key.mutable_folder_key_user() = keycreation::KeyUser(keycreation::ItemUser(*item));
        keys.append(key);
    }
    return keys;
}

void CreateFolderKeyWizard::accept()
{
    // A passcode that could not be encoded would leave the key without one.
    if (!folderKey()) {
        keycreation::WarnPasscodeNotEncoded(this);
        return;
    }
    // Reached only when folderKey succeeds; the dialog then closes with QDialog::Accepted.
    QDialog::accept();
}

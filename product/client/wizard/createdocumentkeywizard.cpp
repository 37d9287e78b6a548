/*
 * Builds document keys from the choices on a wizard's pages and shows the owner a summary before
 * Finish. The wizard creates twelve pages and reads their choices back as QWizard fields.
 * currentRevision and revisionSysStart pick the revision, the eight permission fields set bits,
 * and keycreation::WriteConditions writes the rest of the security descriptor. documentKey builds
 * one key without document id, user or owner, and documentKeys copies it once per chosen user and
 * fills those in. Both the confirmation page and accept call documentKey to find out whether the
 * current choices can become a key at all.
 */
#include "createdocumentkeywizard.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QIcon>
#include <QListWidgetItem>
#include <QTextEdit>

#include "documentkeyreader.h"
#include "documentkeywriter.h"
#include "keyconversions.h"
#include "keycreation.h"
#include "keycreationpages.h"
#include "selectactivedayswizardpage.h"
#include "selectactivehourswizardpage.h"
#include "selectactivemonthswizardpage.h"
#include "selectactivestatuswizardpage.h"
#include "selectexpirationdatewizardpage.h"
#include "selectpasscodewizardpage.h"
#include "selectrevisionwizardpage.h"
#include "selectsessiondurationwizardpage.h"
#include "wizardpages.h"

namespace bd = brel::data;

// m_summary is the text view returned by MakeConfirmationPage, and initializePage writes the whole
// summary into it.
CreateDocumentKeyConfirmationWizardPage::CreateDocumentKeyConfirmationWizardPage(CreateDocumentKeyWizard* wizard)
    : QWizardPage(wizard)
    , m_wizard(wizard)
    , m_summary(MakeConfirmationPage(this, tr("CreateDocumentKeyConfirmationWizardPageTitle"),
                                     tr("CreateDocumentKeyConfirmationWizardPageSubTitle")))
{
}

// Overridden to do nothing. The default would reset this page's own fields when going Back, and
// the summary is rebuilt by initializePage on the next entry anyway.
void CreateDocumentKeyConfirmationWizardPage::cleanupPage() {}

void CreateDocumentKeyConfirmationWizardPage::initializePage()
{
    // The eighteen translated phrases fill keycreation::Sentences in its member order, so their
    // order here must match that struct. The folder wizard passes the same set.
    const keycreation::Sentences sentences{
        tr("TranslationD"), tr("TranslationE"), tr("TranslationF"), tr("TranslationG"), tr("TranslationH"),
        tr("TranslationI"), tr("TranslationJ"), tr("TranslationK"), tr("TranslationN"), tr("TranslationO"),
        tr("TranslationP"), tr("TranslationQ"), tr("TranslationR"), tr("TranslationS"), tr("TranslationT"),
        tr("TranslationU"), tr("TranslationV"), tr("TranslationW")};
    // documentKey fails either on an unreadable earlier revision or when WriteConditions fails.
    // revisionReadable tells these two cases apart, so the page shows the matching message in
    // place of a summary.
    const std::optional<bd::DocumentKey> built = m_wizard->documentKey();
    if (!built) {
        m_summary->setPlainText(m_wizard->revisionReadable() ? keycreation::PasscodeNotEncodedText()
                                                             : utils::RevisionNotReadText());
        return;
    }
    const bd::DocumentKey& key = *built;

    QString html = tr("TranslationY");
    // For an earlier revision, the heading is replaced by one naming the revision's time, taken
    // from the revision list's selected row. With no row selected, or with the current revision,
    // the first heading stays.
    if (!field(QStringLiteral("currentRevision")).toBool()) {
        if (const QListWidgetItem* item = m_wizard->getSelectRevisionWizardPage()->revisionHistoryListWidgetItem()) {
            QString text = item->text();
            // The list shows "yyyy-MM-dd hh:mm:ss"; the ISO reader wants the T.
            text.replace(QLatin1Char(' '), QLatin1Char('T'));
            // Every space becomes T, so the list's date-space-time text fits Qt::ISODate. Text
            // that cannot be parsed gives an invalid QDateTime, whose toString is empty.
            const QDateTime revision = QDateTime::fromString(text, Qt::ISODate);
            html = tr("TranslationX").arg(revision.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        }
    }

    // The permissions are read back from the built key rather than from the fields, so the list
    // shows exactly the bits documentKey wrote.
    const DocumentKeyReader reader(key);
    // Listed in the order the owner reads them, not in bit order.
    static const std::pair<DocumentKeyProxy::Permission, const char*> Permissions[] = {
        {DocumentKeyProxy::PermissionViewDocumentContents, QT_TRANSLATE_NOOP("Linguist", "PermissionViewDocumentContents")},
        {DocumentKeyProxy::PermissionExportDocumentContentsToTextFile,
         QT_TRANSLATE_NOOP("Linguist", "PermissionExportDocumentContentsToTextFile")},
        {DocumentKeyProxy::PermissionExportDocumentContentsToPdfFile,
         QT_TRANSLATE_NOOP("Linguist", "PermissionExportDocumentContentsToPdfFile")},
        {DocumentKeyProxy::PermissionUpdateDocument, QT_TRANSLATE_NOOP("Linguist", "PermissionUpdateDocument")},
        {DocumentKeyProxy::PermissionCopyDocumentContentsToClipboard,
         QT_TRANSLATE_NOOP("Linguist", "PermissionCopyDocumentContentsToClipboard")},
        {DocumentKeyProxy::PermissionCopyDocumentContentsFromClipboard,
         QT_TRANSLATE_NOOP("Linguist", "PermissionCopyDocumentContentsFromClipboard")},
        {DocumentKeyProxy::PermissionPrintDocumentContents, QT_TRANSLATE_NOOP("Linguist", "PermissionPrintDocumentContents")},
        {DocumentKeyProxy::PermissionSearchDocumentContents,
         QT_TRANSLATE_NOOP("Linguist", "PermissionSearchDocumentContents")}};
    QString granted;
    // QT_TRANSLATE_NOOP only marks the names for extraction. The translation happens here under
    // the same Linguist context, and each granted permission becomes one list item.
    for (const auto& [permission, text] : Permissions)
        if (reader.permission(permission))
            granted += QStringLiteral("<li>%1</li>").arg(QCoreApplication::translate("Linguist", text));
    // With nothing granted, TranslationA stands alone. Otherwise the items sit between
    // TranslationB and a closing </ul>.
    html += granted.isEmpty() ? tr("TranslationA") : tr("TranslationB") + granted + QStringLiteral("</ul>");

    // Conditions are summarised from the key's descriptor. Users are taken from the user page's
    // current selection, so the summary reflects the choices on every earlier page.
    html += keycreation::ConditionsSummary(key.document_key_security_descriptor(), sentences, *m_wizard);
    html += keycreation::UsersSummary(m_wizard->getSelectDocumentKeyUserWizardPage()->selectedItems(), sentences);
    m_summary->setHtml(html);
}

CreateDocumentKeyWizard::CreateDocumentKeyWizard(int documentId, const QString& documentName, QWidget* parent)
    : QWizard(parent)
    , m_documentId(documentId)
    , m_documentName(documentName)
{
    // The id is held before the user page is built: it looks up the key
    // holders of this document while it is constructed.
    m_introductionPage = new CreateDocumentKeyIntroductionWizardPage(this);
    // Only the revision page is handed the document id; the other pages receive just the wizard.
    m_revisionPage = new SelectRevisionWizardPage(this, documentId);
    m_permissionsPage = new SelectDocumentKeyPermissionsWizardPage(this);
    m_activeStatusPage = new SelectActiveStatusWizardPage(this);
    m_activeMonthsPage = new SelectActiveMonthsWizardPage(this);
    m_activeDaysPage = new SelectActiveDaysWizardPage(this);
    m_activeHoursPage = new SelectActiveHoursWizardPage(this);
    m_sessionDurationPage = new SelectSessionDurationWizardPage(this);
    m_expirationDatePage = new SelectExpirationDateWizardPage(this);
    m_passcodePage = new SelectPasscodeWizardPage(this);
    m_userPage = new SelectDocumentKeyUserWizardPage(this);
    m_confirmationPage = new CreateDocumentKeyConfirmationWizardPage(this);

    setWindowTitle(tr("CreateDocumentKeyWizardTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/key_add.png")));
    setMinimumSize(800, 600);
    setWizardStyle(QWizard::ModernStyle);
    // Pages are shown by Next in the order they are added here, and QWizard gives them increasing
    // ids in the same order.
    for (QWizardPage* page : std::initializer_list<QWizardPage*>{
             m_introductionPage, m_revisionPage, m_permissionsPage, m_activeStatusPage, m_activeMonthsPage,
             m_activeDaysPage, m_activeHoursPage, m_sessionDurationPage, m_expirationDatePage, m_passcodePage,
             m_userPage, m_confirmationPage})
        addPage(page);
}

CreateDocumentKeyWizard::~CreateDocumentKeyWizard() = default;

int CreateDocumentKeyWizard::getDocumentId() const { return m_documentId; }
QString CreateDocumentKeyWizard::getDocumentName() const { return m_documentName; }

CreateDocumentKeyIntroductionWizardPage* CreateDocumentKeyWizard::getCreateDocumentKeyIntroductionWizardPage() const { return m_introductionPage; }
SelectRevisionWizardPage* CreateDocumentKeyWizard::getSelectRevisionWizardPage() const { return m_revisionPage; }
SelectDocumentKeyPermissionsWizardPage* CreateDocumentKeyWizard::getSelectDocumentKeyPermissionsWizardPage() const { return m_permissionsPage; }
SelectActiveStatusWizardPage* CreateDocumentKeyWizard::getSelectActiveStatusWizardPage() const { return m_activeStatusPage; }
SelectActiveMonthsWizardPage* CreateDocumentKeyWizard::getSelectActiveMonthsWizardPage() const { return m_activeMonthsPage; }
SelectActiveDaysWizardPage* CreateDocumentKeyWizard::getSelectActiveDaysWizardPage() const { return m_activeDaysPage; }
SelectActiveHoursWizardPage* CreateDocumentKeyWizard::getSelectActiveHoursWizardPage() const { return m_activeHoursPage; }
SelectSessionDurationWizardPage* CreateDocumentKeyWizard::getSelectSessionDurationWizardPage() const { return m_sessionDurationPage; }
SelectExpirationDateWizardPage* CreateDocumentKeyWizard::getSelectExpirationDateWizardPage() const { return m_expirationDatePage; }
SelectPasscodeWizardPage* CreateDocumentKeyWizard::getSelectPasscodeWizardPage() const { return m_passcodePage; }
SelectDocumentKeyUserWizardPage* CreateDocumentKeyWizard::getSelectDocumentKeyUserWizardPage() const { return m_userPage; }
CreateDocumentKeyConfirmationWizardPage* CreateDocumentKeyWizard::getCreateDocumentKeyConfirmationWizardPage() const { return m_confirmationPage; }

// Stamps a fresh creation date from keycreation::CreationDate on every call, so two calls never
// give byte-identical keys.
std::optional<bd::DocumentKey> CreateDocumentKeyWizard::documentKey() const
{
    const bool currentRevision = field(QStringLiteral("currentRevision")).toBool();
    // For the current revision, sysStart stays empty and KeyRevision decides from the flag.
    const std::string sysStart = currentRevision ? std::string() : field(QStringLiteral("revisionSysStart")).toString().toStdString();

    bd::DocumentKey key;
    DocumentKeyWriter writer(key, proxybits::NoDefaults);
    writer.setDocumentName(m_documentName.toStdString());
    // A nullopt here is exactly the case that revisionReadable reports as false.
    const std::optional<std::string> revision = utils::KeyRevision(currentRevision, sysStart);
    if (!revision)
        return std::nullopt;
    writer.setDocumentRevision(*revision);
    writer.setCreationDate(keycreation::CreationDate());
    // False makes the whole key nullopt. accept and the confirmation page report this case as a
    // passcode that could not be encoded.
    if (!keycreation::WriteConditions(*this, writer, *key.mutable_document_key_security_descriptor()))
        return std::nullopt;

    // Each field name maps to one permission bit. All eight are written, true or false, so the key
    // carries an explicit value for every listed permission whatever the writer started from.
    static const std::pair<const char*, DocumentKeyProxy::Permission> Permissions[] = {
        {"permissionViewDocumentContents", DocumentKeyProxy::PermissionViewDocumentContents},
        {"permissionUpdateDocument", DocumentKeyProxy::PermissionUpdateDocument},
        {"permissionCopyDocumentContentsFromClipboard", DocumentKeyProxy::PermissionCopyDocumentContentsFromClipboard},
        {"permissionCopyDocumentContentsToClipboard", DocumentKeyProxy::PermissionCopyDocumentContentsToClipboard},
        {"permissionExportDocumentContentsToTextFile", DocumentKeyProxy::PermissionExportDocumentContentsToTextFile},
        {"permissionExportDocumentContentsToPdfFile", DocumentKeyProxy::PermissionExportDocumentContentsToPdfFile},
        {"permissionPrintDocumentContents", DocumentKeyProxy::PermissionPrintDocumentContents},
        {"permissionSearchDocumentContents", DocumentKeyProxy::PermissionSearchDocumentContents}};
    for (const auto& [name, permission] : Permissions)
        writer.setPermission(permission, field(QString::fromLatin1(name)).toBool());
    return key;
}

bool CreateDocumentKeyWizard::revisionReadable() const
{
    const bool currentRevision = field(QStringLiteral("currentRevision")).toBool();
    return currentRevision ||
           utils::KeyRevision(false, field(QStringLiteral("revisionSysStart")).toString().toStdString()).has_value();
}

// Returns an empty list both when no user is chosen and when documentKey fails, and the result
// alone cannot tell these apart.
QList<bd::DocumentKey> CreateDocumentKeyWizard::documentKeys() const
{
    QList<bd::DocumentKey> keys;
    const QList<QListWidgetItem*> items = m_userPage->selectedItems();
    if (items.isEmpty())
        return keys;
    // Built once per call, so all keys of one call share the same creation date, conditions and
    // passcode salt.
    const std::optional<bd::DocumentKey> prototype = documentKey();
    if (!prototype)
        return keys;
    // The session user is reduced through KeyUser once, outside the loop, and set as the owner of
    // every copy.
    const bd::User owner = keycreation::KeyUser(keycreation::SessionUser());
    for (const QListWidgetItem* item : items) {
        bd::DocumentKey key = *prototype;
        DocumentKeyWriter writer(key, proxybits::NoDefaults);
        // Description and properties are reset on each copy, and the document id, which the
        // prototype lacks, is added. Example: three chosen users give three keys that differ only
        // in their user record.
        writer.setDescription("");
        writer.setProperties(0);
        writer.setDocumentId(m_documentId);
        writer.setDocumentName(m_documentName.toStdString());
        // A key names its user and owner, nothing more: the owner's password
        // hash and e-mail address must not reach every user he grants a key.
        *key.mutable_document_key_user() = keycreation::KeyUser(keycreation::ItemUser(*item));
        *key.mutable_document_key_owner() = owner;
        keys.append(key);
    }
    return keys;
}

void CreateDocumentKeyWizard::accept()
{
    // Order matters: an unreadable revision also makes documentKey fail, so it is checked first to
    // show the revision warning rather than the passcode one.
    if (!revisionReadable()) {
        utils::WarnRevisionNotRead(this);
        return;
    }
    // A passcode that could not be encoded would leave the key without one.
    if (!documentKey()) {
        keycreation::WarnPasscodeNotEncoded(this);
        return;
    }
    // Reached only when a key can be built; the dialog then closes with QDialog::Accepted.
    QDialog::accept();
}

/*
 * Builds the pages shared by the document and folder key wizards. These are introduction pages
 * with a watermark, permission pages whose check boxes are registered as wizard fields under their
 * object names, and user pages where the owner picks who receives a key. A user page built inside
 * its own wizard first asks the server which users already hold a key on the document or folder,
 * and hands them to the picker as excluded. The document permission page reads the currentRevision
 * field on each entry, so that field must be set before the page is entered.
 */
#include "keycreationpages.h"

#include <array>
#include <cstdint>
#include <string>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWizard>

#include "createdocumentkeywizard.h"
#include "createfolderkeywizard.h"
#include "directrequest.h"
#include "opcode.h"
#include "replyjudgement.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "selectuserswidget.h"

namespace bd = brel::data;

namespace {

// Translation context passed with each document permission text.
const char* const Shared = "Linguist";

void SetIntroduction(QWizardPage* page, const QString& title, const QString& subTitle, const char* watermark)
{
    page->setTitle(title);
    page->setSubTitle(subTitle);
    // Introduction pages carry both a large watermark and the key logo; SetHeader below sets the
    // logo only.
    page->setPixmap(QWizard::WatermarkPixmap, QPixmap(QString::fromLatin1(watermark)));
    page->setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/key_add.png")));
}

void SetHeader(QWizardPage* page, const QString& title, const QString& subTitle, const char* logo)
{
    page->setTitle(title);
    page->setSubTitle(subTitle);
    page->setPixmap(QWizard::LogoPixmap, QPixmap(QString::fromLatin1(logo)));
}

// One permission check box: the field name it registers under, the translation context and text of
// its label, and whether it starts checked.
struct PermissionBox {
    const char* field;
    const char* context;
    const char* text;
    bool checked;
};

// One check box per permission, in the order given, each its own field.
QList<QCheckBox*> AddPermissionBoxes(QWizardPage* page, const PermissionBox* boxes, std::size_t count,
                                     const std::function<void(const QString&, QCheckBox*)>& registerField)
{
    QList<QCheckBox*> made;
    // Constructing the layout with the page as parent makes it the page's layout, so a page calls
    // this once.
    auto* layout = new QVBoxLayout(page);
    for (std::size_t index = 0; index < count; ++index) {
        auto* box = new QCheckBox(QCoreApplication::translate(boxes[index].context, boxes[index].text), page);
        const QString field = QString::fromLatin1(boxes[index].field);
        box->setObjectName(field);
        box->setChecked(boxes[index].checked);
        // The caller registers the field because registerField is protected in QWizardPage; each
        // page passes a lambda that calls its own.
        registerField(field, box);
        layout->addWidget(box);
        made.append(box);
    }
    layout->addStretch();
    // Returned in the order of the table, so callers may pick boxes by index.
    return made;
}

// Every key holder the reply names; nobody when the look-up fails, is
// refused or the request cannot be written.
template <class Reply, class Request, class HolderOf>
QList<int> KeyHolders(common::Opcode opcode, const Request& request, HolderOf holderOf)
{
    Reply reply;
    // Any failure yields an empty list, so the picker then excludes nobody.
    if (!utils::SendDirectly<common::ReplyRule::ErrorCodes>(opcode, request, reply).succeeded())
        return {};
    return holderOf(reply);
}

} // namespace

CreateDocumentKeyIntroductionWizardPage::CreateDocumentKeyIntroductionWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
    SetIntroduction(this, tr("CreateDocumentKeyIntroductionWizardPageTitle"),
                    tr("CreateDocumentKeyIntroductionWizardPageSubTitle"), ":icons/256x256/magic_wand_document_key.png");
}

CreateFolderKeyIntroductionWizardPage::CreateFolderKeyIntroductionWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
    SetIntroduction(this, tr("CreateFolderKeyIntroductionWizardPageTitle"),
                    tr("CreateFolderKeyIntroductionWizardPageSubTitle"), ":icons/256x256/magic_wand_folder_key.png");
}

SelectDocumentKeyPermissionsWizardPage::SelectDocumentKeyPermissionsWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
    static const std::array<PermissionBox, 8> Boxes{{
        {"permissionViewDocumentContents", Shared, QT_TRANSLATE_NOOP("Linguist", "PermissionViewDocumentContents"), true},
        {"permissionUpdateDocument", Shared, QT_TRANSLATE_NOOP("Linguist", "PermissionUpdateDocument"), false},
        {"permissionCopyDocumentContentsFromClipboard", Shared,
         QT_TRANSLATE_NOOP("Linguist", "PermissionCopyDocumentContentsFromClipboard"), false},
        {"permissionCopyDocumentContentsToClipboard", Shared,
         QT_TRANSLATE_NOOP("Linguist", "PermissionCopyDocumentContentsToClipboard"), false},
        {"permissionExportDocumentContentsToTextFile", Shared,
         QT_TRANSLATE_NOOP("Linguist", "PermissionExportDocumentContentsToTextFile"), false},
        {"permissionExportDocumentContentsToPdfFile", Shared,
         QT_TRANSLATE_NOOP("Linguist", "PermissionExportDocumentContentsToPdfFile"), false},
        {"permissionPrintDocumentContents", Shared, QT_TRANSLATE_NOOP("Linguist", "PermissionPrintDocumentContents"), false},
        {"permissionSearchDocumentContents", Shared, QT_TRANSLATE_NOOP("Linguist", "PermissionSearchDocumentContents"), true},
    }};
    SetHeader(this, tr("SelectDocumentKeyPermissionsWizardPageTitle"), tr("SelectDocumentKeyPermissionsWizardPageSubTitle"),
              ":icons/32x32/checkbox.png");
    const QList<QCheckBox*> boxes = AddPermissionBoxes(
        this, Boxes.data(), Boxes.size(), [this](const QString& name, QCheckBox* box) { registerField(name, box); });
    // Indexes 1 and 2 are the update and paste-from-clipboard entries of Boxes; reordering the
    // table must move these too.
    m_updateBox = boxes[1];
    m_pasteBox = boxes[2];
}

void SelectDocumentKeyPermissionsWizardPage::initializePage()
{
    // With the current revision chosen both boxes are left as they are; for an earlier revision
    // they are unchecked and disabled, so such a key cannot be given update or paste here.
    if (field(QStringLiteral("currentRevision")).toBool())
        return;
    for (QCheckBox* box : {m_updateBox, m_pasteBox}) {
        box->setChecked(false);
        box->setEnabled(false);
    }
}

void SelectDocumentKeyPermissionsWizardPage::cleanupPage()
{
    // Going back unchecks and re-enables both, so a later visit with the current revision starts
    // with them unchecked. This replaces QWizardPage's default reset, so the other boxes keep
    // their state.
    for (QCheckBox* box : {m_updateBox, m_pasteBox}) {
        box->setChecked(false);
        box->setEnabled(true);
    }
}

SelectFolderKeyPermissionsWizardPage::SelectFolderKeyPermissionsWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
    static const std::array<PermissionBox, 2> Boxes{{
        {"permissionViewFolderContents", "SelectFolderKeyPermissionsWizardPage",
         QT_TRANSLATE_NOOP("SelectFolderKeyPermissionsWizardPage", "PermissionViewFolderContents"), true},
        {"permissionSearchFolderContents", "SelectFolderKeyPermissionsWizardPage",
         QT_TRANSLATE_NOOP("SelectFolderKeyPermissionsWizardPage", "PermissionSearchFolderContents"), true},
    }};
    SetHeader(this, tr("SelectFolderKeyPermissionsWizardPageTitle"), tr("SelectFolderKeyPermissionsWizardPageSubTitle"),
              ":icons/32x32/checkbox.png");
    AddPermissionBoxes(this, Boxes.data(), Boxes.size(),
                       [this](const QString& name, QCheckBox* box) { registerField(name, box); });
}

// Empty, so Back does not reset the two boxes to the values they had before the page was entered,
// as QWizardPage's default would.
void SelectFolderKeyPermissionsWizardPage::cleanupPage() {}

SelectKeyUserWizardPage::SelectKeyUserWizardPage(QWidget* parent, const QString& title, const QString& subTitle)
    : QWizardPage(parent)
    , m_selectUsersWidget(new SelectUsersWidget(this))
{
    SetHeader(this, title, subTitle, ":icons/32x32/users.png");
    setLayout(m_selectUsersWidget->getLayout());
}

void SelectKeyUserWizardPage::initializeWidgets(const QList<int>& keyHolders)
{
    // Each holder is handed to the picker as excluded before init; a user holding several keys is
    // handed over once per key.
    for (const int holder : keyHolders)
        m_selectUsersWidget->addExcludedUser(holder);
    m_selectUsersWidget->init();
    // Connected once, here; each mode change can re-evaluate completeness through setMode.
    connect(m_selectUsersWidget, &SelectUsersWidget::setMode, this, &SelectKeyUserWizardPage::setMode);
}

QList<QListWidgetItem*> SelectKeyUserWizardPage::selectedItems() const
{
    return m_selectUsersWidget->selectedItems();
}

bool SelectKeyUserWizardPage::isComplete() const
{
    // Next and Finish stay disabled until at least one user is selected.
    return !selectedItems().isEmpty();
}

// Empty, so the selection survives Back.
void SelectKeyUserWizardPage::cleanupPage() {}

void SelectKeyUserWizardPage::setMode(int mode)
{
    const SelectUsersWidget& picker = *m_selectUsersWidget;
    // Only these four modes tell the wizard to ask isComplete again; other modes leave the buttons
    // as they were.
    if (mode == picker.modeHomeGroups || mode == picker.modeUserGroups || mode == picker.modeNoSelectedUsers
        || mode == picker.modeSelectedUsersAvailable)
        emit completeChanged();
}

SelectDocumentKeyUserWizardPage::SelectDocumentKeyUserWizardPage(QWidget* parent)
    : SelectKeyUserWizardPage(parent, tr("SelectDocumentKeyUserWizardPageTitle"),
                              tr("SelectDocumentKeyUserWizardPageSubTitle"))
{
    // The look-up runs once, while the page is built; a parent that is not a document key wizard
    // gives no exclusions.
    const auto* wizard = qobject_cast<const CreateDocumentKeyWizard*>(parent);
    initializeWidgets(wizard != nullptr ? DocumentKeyHolders(wizard->getDocumentId()) : QList<int>());
}

SelectFolderKeyUserWizardPage::SelectFolderKeyUserWizardPage(QWidget* parent)
    : SelectKeyUserWizardPage(parent, tr("SelectFolderKeyUserWizardPageTitle"), tr("SelectFolderKeyUserWizardPageSubTitle"))
{
    const auto* wizard = qobject_cast<const CreateFolderKeyWizard*>(parent);
    // Works as the document page does, keyed by the folder id.
    initializeWidgets(wizard != nullptr ? FolderKeyHolders(wizard->getFolderId()) : QList<int>());
}

QList<int> DocumentKeyHolders(int documentId)
{
    bd::SelectDocumentKeyRequest request;
    request.set_document_key_document_id(documentId);
    // Every key the reply lists adds its user's id, one entry per key.
    return KeyHolders<bd::SelectDocumentKeyReply>(common::SelectDocumentKey, request, [](const bd::SelectDocumentKeyReply& reply) {
        QList<int> holders;
        for (const bd::DocumentKey& key : reply.document_key())
            holders.append(key.document_key_user().user_id());
        return holders;
    });
}

QList<int> FolderKeyHolders(int folderId)
{
    bd::SelectFolderKeyRequest request;
    request.set_folder_key_folder_id(folderId);
    // Works as above, reading folder_key entries.
    return KeyHolders<bd::SelectFolderKeyReply>(common::SelectFolderKey, request, [](const bd::SelectFolderKeyReply& reply) {
        QList<int> holders;
        for (const bd::FolderKey& key : reply.folder_key())
            holders.append(key.folder_key_user().user_id());
        return holders;
    });
}

/*
 * Shows folders, documents, granted folder and document keys, group keys and users as one list. It
 * turns selections, activations, context-menu choices and drags into signals that carry the record
 * stored on the item. Each item type has its own table from identity to item: appendItem fills it,
 * and the model's row-removal and reset notices empty it. Adders use these tables to skip
 * duplicates, and updaters use them to find their item without scanning the rows. Key items are
 * added disabled and are enabled only when the validator's conditions show them usable now;
 * expired keys are dropped. A drop moves a dragged document or folder onto a folder item, or onto
 * free space when it comes from another list.
 */
#include "mainpanelistwidget.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QMouseEvent>
#include <QIcon>
#include <QMenu>

#include "documentbrowserview.h"
#include "documentkeyvalidator.h"
#include "documenttransfer.h"
#include "folderkeyreader.h"
#include "folderkeyvalidator.h"
#include "documentkeyreader.h"
#include "groupkeyreader.h"
#include "linguist.h"
#include "opcode.h"
#include "timezonedatabase.h"
#include "utils.h"

namespace {

// The validator bits that mean the key is off for now. decorateKeyItem shows any of them with the
// inactive tip, apart from a denied view and from expiry.
constexpr std::uint64_t InactiveConditions = KeyNotActive | KeyNotActiveMonth | KeyNotActiveDay | KeyNotActiveNow;

// Last name first: last name "B" and first name "A" give "B, A".
QString UserText(const brel::data::User& user)
{
    return utils::FromUtf8(user.user_last_name()) + QStringLiteral(", ") + utils::FromUtf8(user.user_first_name());
}

// Maps the six indexed item types to slots 0 to 5 of m_indexes. Any other type gives -1, which
// indexOf turns into null, so lookups on that type find nothing.
int Slot(int type)
{
    switch (type) {
    case FolderItem:
        return 0;
    case DocumentItem:
        return 1;
    case FolderKeyItem:
        return 2;
    case DocumentKeyItem:
        return 3;
    case GroupKeyItem:
        return 4;
    case UserItem:
        return 5;
    default:
        return -1;
    }
}

// The identity an item was indexed under, read back from its own record.
int IdentityOf(const QListWidgetItem& item)
{
    // Must give the same number the adder passed to appendItem, or forgetRows cannot find and
    // erase the entry. A folder key is indexed by its folder, a document key by its document and a
    // group key by its group.
    switch (item.type()) {
    case FolderItem:
        return utils::GetItemRecord<brel::data::Folder>(item, FolderItemRole).folder_id();
    case DocumentItem:
        return utils::GetItemRecord<brel::data::Document>(item, DocumentItemRole).document_id();
    case FolderKeyItem:
        return FolderKeyReader(utils::GetItemRecord<brel::data::FolderKey>(item, FolderKeyItemRole)).folderId();
    case DocumentKeyItem:
        return utils::GetItemRecord<brel::data::DocumentKey>(item, DocumentKeyItemRole)
            .document_key_document()
            .document_id();
    case GroupKeyItem:
        return GroupKeyReader(utils::GetItemRecord<brel::data::GroupKey>(item, GroupKeyItemRole)).groupId();
    case UserItem:
        return utils::GetItemRecord<brel::data::User>(item, UserItemRole).user_id();
    // A type without a slot; forgetRows has already skipped these.
    default:
        return 0;
    }
}

// Passed to the key validators. It is one process-wide instance that the ACE singleton creates on
// first use, without locking.
const boost::local_time::tz_database& TimeZones()
{
    return ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->getTimeZoneDatabase();
}

// The parent owns the action. A null icon path gives a text-only action; otherwise the icon is
// also forced visible in menus.
QAction* PaneAction(QObject* parent, const QString& text, const char* icon)
{
    auto* action = icon == nullptr ? new QAction(text, parent) : new QAction(QIcon(QString::fromLatin1(icon)), text, parent);
    if (icon != nullptr)
        action->setIconVisibleInMenu(true);
    return action;
}

} // namespace

// The actions are made once and reused by every context menu. contextMenuEvent sets their data to
// the opcode of the entry they stand for.
MainPaneListWidget::MainPaneListWidget(QWidget* parent)
    : AbstractMainPaneListWidget(parent)
    , m_openAction(PaneAction(this, Linguist::tr("Open"), nullptr))
    , m_copyAction(PaneAction(this, Linguist::tr("Copy"), ":icons/32x32/copy.png"))
    , m_deleteAction(PaneAction(this, Linguist::tr("Delete"), ":icons/32x32/folder_document_delete.png"))
    , m_renameAction(PaneAction(this, Linguist::tr("Rename"), ":icons/32x32/text_field.png"))
    , m_redescribeAction(PaneAction(this, Linguist::tr("Redescribe"), ":icons/32x32/tool_tip.png"))
    , m_openItemKeyringAction(PaneAction(this, tr("OpenItemKeyring"), ":icons/32x32/keys.png"))
{
    setObjectName(QStringLiteral("MainPane"));
    // With single selection, getSelectedListWidgetItem names the one item every slot acts on.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Items leave the list by many roads (deletion, clearing, taking): the
    // model's own notices keep the look-up tables in step with all of them.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { forgetRows(first, last); });
    // A reset, as clear() makes, drops rows without rowsAboutToBeRemoved, so every table is
    // emptied here.
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        for (Index& index : m_indexes)
            index.clear();
    });
    // Activation opens the item the same way the Open menu entry does.
    connect(this, &QListWidget::itemActivated, this, qOverload<QListWidgetItem*>(&MainPaneListWidget::openItem));
    connect(this, &QListWidget::itemSelectionChanged, this, &MainPaneListWidget::itemSelectionChanged);
}

MainPaneListWidget::~MainPaneListWidget()
{
    // The list empties its model after the look-up tables are gone.
    disconnect(model(), nullptr, this, nullptr);
}

// Both overloads share Slot. A null result means the type has no table.
MainPaneListWidget::Index* MainPaneListWidget::indexOf(int type)
{
    const int slot = Slot(type);
    return slot < 0 ? nullptr : &m_indexes[static_cast<std::size_t>(slot)];
}

const MainPaneListWidget::Index* MainPaneListWidget::indexOf(int type) const
{
    const int slot = Slot(type);
    return slot < 0 ? nullptr : &m_indexes[static_cast<std::size_t>(slot)];
}

// For example, (DocumentItem, 42) finds the document item added under id 42. Unknown types and
// identities not in the table give null.
QListWidgetItem* MainPaneListWidget::findItem(int type, int identity) const
{
    const Index* index = indexOf(type);
    if (index == nullptr)
        return nullptr;
    const auto found = index->find(identity);
    return found == index->end() ? nullptr : found->second;
}

// Indexes the item before adding it. An entry already under the same identity is overwritten, so
// adders call findItem first. The type must have a slot, because the result of indexOf is
// dereferenced here.
void MainPaneListWidget::appendItem(QListWidgetItem* item, int identity)
{
    (*indexOf(item->type()))[identity] = item;
    addItem(item);
}

// Runs before rows first..last leave the model, while item(row) still returns them.
void MainPaneListWidget::forgetRows(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        const QListWidgetItem* gone = item(row);
        if (gone == nullptr)
            continue;
        Index* index = indexOf(gone->type());
        if (index == nullptr)
            continue;
        const auto found = index->find(IdentityOf(*gone));
        // The entry is erased only if it still points at this very item. An item that took over
        // the identity therefore keeps its entry.
        if (found != index->end() && found->second == gone)
            index->erase(found);
    }
}

// Adders ignore a record whose identity is already shown, keeping one item per identity. The
// record is stored on the item so later signals can carry it.
void MainPaneListWidget::addFolderItem(const brel::data::Folder& folder)
{
    if (findItem(FolderItem, folder.folder_id()) != nullptr)
        return;
    auto* item = new QListWidgetItem(utils::FromUtf8(folder.folder_name()), nullptr, FolderItem);
    item->setIcon(QIcon(QStringLiteral(":icons/32x32/folder.png")));
    utils::SetItemRecord(*item, FolderItemRole, folder);
    // The description may hold markup; the tool tip shows it as plain text.
    item->setToolTip(utils::AsPlainText(utils::FromUtf8(folder.folder_description())));
    appendItem(item, folder.folder_id());
}

void MainPaneListWidget::addDocumentItem(const brel::data::Document& document)
{
    if (findItem(DocumentItem, document.document_id()) != nullptr)
        return;
    auto* item = new QListWidgetItem(utils::FromUtf8(document.document_name()), nullptr, DocumentItem);
    item->setIcon(QIcon(QStringLiteral(":icons/32x32/document_empty.png")));
    utils::SetItemRecord(*item, DocumentItemRole, document);
    item->setToolTip(utils::AsPlainText(utils::FromUtf8(document.document_description())));
    appendItem(item, document.document_id());
}

void MainPaneListWidget::updateDocumentItem(const brel::data::Document& document)
{
    // Only a document already shown is updated; an unknown id is ignored.
    QListWidgetItem* item = findItem(DocumentItem, document.document_id());
    if (item == nullptr)
        return;
    // A rename or redescription carries only the fields it changes; the rest
    // of the record must survive for later copies, pastes and moves.
    brel::data::Document merged = utils::GetItemRecord<brel::data::Document>(*item, DocumentItemRole);
    // MergeFrom overwrites the singular fields set in the update and appends its repeated ones. A
    // record carrying only a new name therefore keeps the old description.
    merged.MergeFrom(document);
    item->setText(utils::FromUtf8(merged.document_name()));
    item->setToolTip(utils::AsPlainText(utils::FromUtf8(merged.document_description())));
    utils::SetItemRecord(*item, DocumentItemRole, merged);
}

// Only the name field is copied into the stored record. The shortcut signal is emitted even when
// the folder is not in this list.
void MainPaneListWidget::renameFolderItem(const brel::data::Folder& folder)
{
    if (QListWidgetItem* item = findItem(FolderItem, folder.folder_id())) {
        auto record = utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole);
        record.set_folder_name(folder.folder_name());
        utils::SetItemRecord(*item, FolderItemRole, record);
        item->setText(utils::FromUtf8(folder.folder_name()));
    }
    emit renameFolderShortcutItem(folder);
}

// Follows the same pattern as renameFolderItem, but for the description, which also sets the tool
// tip.
void MainPaneListWidget::redescribeFolderItem(const brel::data::Folder& folder)
{
    if (QListWidgetItem* item = findItem(FolderItem, folder.folder_id())) {
        auto record = utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole);
        record.set_folder_description(folder.folder_description());
        utils::SetItemRecord(*item, FolderItemRole, record);
        item->setToolTip(utils::AsPlainText(utils::FromUtf8(folder.folder_description())));
    }
    emit redescribeFolderShortcutItem(folder);
}

// Deleting the item removes its row, and the row-removal notice then drops its table entry. For an
// unknown id findItem gives null, and deleting null does nothing.
void MainPaneListWidget::removeDocumentItem(int documentId)
{
    delete findItem(DocumentItem, documentId);
}

// Removes the folder itself, the folders whose parent it is and the documents directly inside it.
// The rows are scanned rather than the tables, because the children are found by their parent
// field.
void MainPaneListWidget::removeFolderItem(int folderId)
{
    std::vector<QListWidgetItem*> doomed;
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* candidate = item(row);
        if (candidate->type() == FolderItem) {
            const auto folder = utils::GetItemRecord<brel::data::Folder>(*candidate, FolderItemRole);
            if (folder.folder_id() == folderId || folder.folder_parent_id() == folderId)
                doomed.push_back(candidate);
        } else if (candidate->type() == DocumentItem) {
            const auto document = utils::GetItemRecord<brel::data::Document>(*candidate, DocumentItemRole);
            if (document.document_folder_id() == folderId)
                doomed.push_back(candidate);
        }
    }
    // The deletions happen after the scan because each one shifts the rows being walked.
    for (QListWidgetItem* gone : doomed)
        delete gone;
    emit removeFolderShortcutItem(folderId);
}

void MainPaneListWidget::addUserItem(const brel::data::User& user)
{
    if (findItem(UserItem, user.user_id()) != nullptr)
        return;
    auto* item = new QListWidgetItem(UserText(user), nullptr, UserItem);
    item->setIcon(QIcon(QStringLiteral(":icons/32x32/user.png")));
    utils::SetItemRecord(*item, UserItemRole, user);
    appendItem(item, user.user_id());
}

// A group key is indexed and named by its group, so two keys for one group show once.
void MainPaneListWidget::addGroupKeyItem(const brel::data::GroupKey& groupKey)
{
    const GroupKeyReader reader(groupKey);
    const int groupId = reader.groupId();
    if (findItem(GroupKeyItem, groupId) != nullptr)
        return;
    auto* item = new QListWidgetItem(utils::FromUtf8(reader.groupName()), nullptr, GroupKeyItem);
    item->setIcon(QIcon(QStringLiteral(":icons/32x32/users.png")));
    utils::SetItemRecord(*item, GroupKeyItemRole, groupKey);
    appendItem(item, groupId);
}

// A folder key takes its emphasis from a reader property; a document key takes it from bit 0 of
// its properties.
void MainPaneListWidget::addFolderKeyItem(const brel::data::FolderKey& folderKey)
{
    const FolderKeyReader reader(folderKey);
    const FolderKeyValidator validator(folderKey, TimeZones());
    addKeyItem(folderKey, reader.folderId(), utils::FromUtf8(reader.folderName()), ":icons/32x32/folder_lock.png",
               FolderKeyItem, FolderKeyItemRole, validator.conditions,
               reader.property(FolderKeyReader::PropertyEmphasizeName));
}

void MainPaneListWidget::addDocumentKeyItem(const brel::data::DocumentKey& documentKey)
{
    const DocumentKeyValidator validator(documentKey, TimeZones());
    const brel::data::Document& document = documentKey.document_key_document();
    addKeyItem(documentKey, document.document_id(), utils::FromUtf8(document.document_name()),
               ":icons/32x32/document_empty_lock.png", DocumentKeyItem, DocumentKeyItemRole, validator.conditions,
               (documentKey.document_key_properties() & 1U) != 0);
}

// Shared by both key adders. An existing item for the identity is redecorated in place, and its
// stored record is left as it was. An expired key removes any existing item and is never added.
template <class Key>
void MainPaneListWidget::addKeyItem(const Key& key, int identity, const QString& text, const char* icon, int type,
                                    int role, std::uint64_t conditions, bool emphasized)
{
    const bool expired = (conditions & KeyHasExpiredDate) != 0;
    if (QListWidgetItem* item = findItem(type, identity)) {
        if (expired) {
            delete item;
            return;
        }
        // The item is reset to normal weight and disabled first, because decorateKeyItem only ever
        // sets bold and enabled and never clears them.
        QFont font = item->font();
        font.setWeight(QFont::Normal);
        item->setFont(font);
        item->setFlags(Qt::NoItemFlags);
        decorateKeyItem(item, conditions, emphasized);
        return;
    }
    if (expired)
        return;
    auto* item = new QListWidgetItem(text, nullptr, type);
    item->setIcon(QIcon(QString::fromLatin1(icon)));
    utils::SetItemRecord(*item, role, key);
    item->setFlags(Qt::NoItemFlags);
    decorateKeyItem(item, conditions, emphasized);
    appendItem(item, identity);
}

// The first matching condition wins. A denied view shows its tip; otherwise any inactive bit shows
// the inactive tip. In both cases the item keeps the flags the caller gave it. For example,
// conditions with only KeyNotActiveDay set give the inactive tip and a disabled item.
void MainPaneListWidget::decorateKeyItem(QListWidgetItem* item, std::uint64_t conditions, bool emphasized)
{
    if ((conditions & KeyViewPermissionDenied) != 0) {
        item->setToolTip(tr("KeyViewPermissionDenied"));
        return;
    }
    if ((conditions & InactiveConditions) != 0) {
        item->setToolTip(tr("KeyInactive"));
        return;
    }
    // A key usable now must not go on telling the user it is inactive.
    item->setToolTip(QString());
    // Only a key with none of those conditions reaches this point. It is made bold if emphasized,
    // and selectable and enabled.
    if (emphasized) {
        QFont font = item->font();
        font.setWeight(QFont::Bold);
        item->setFont(font);
    }
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

// Refreshes only the weight and the stored record of a document key already shown. The flags and
// tool tip set from the validator stay as they were.
void MainPaneListWidget::updateDocumentKeyItem(const brel::data::DocumentKey& documentKey)
{
    QListWidgetItem* item = findItem(DocumentKeyItem, documentKey.document_key_document().document_id());
    if (item == nullptr)
        return;
    QFont font = item->font();
    font.setWeight((documentKey.document_key_properties() & 1U) != 0 ? QFont::Bold : QFont::Normal);
    item->setFont(font);
    utils::SetItemRecord(*item, DocumentKeyItemRole, documentKey);
}

// Each type emits its own signal with the stored record. No selection, or an unknown type, emits
// noItemSelected.
void MainPaneListWidget::itemSelectionChanged()
{
    const QListWidgetItem* item = getSelectedListWidgetItem();
    if (item == nullptr) {
        emit noItemSelected();
        return;
    }
    switch (item->type()) {
    case FolderItem:
        emit folderItemSelected(utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole));
        break;
    case FolderKeyItem:
        emit folderKeyItemSelected(utils::GetItemRecord<brel::data::FolderKey>(*item, FolderKeyItemRole));
        break;
    case DocumentItem:
        emit documentItemSelected(utils::GetItemRecord<brel::data::Document>(*item, DocumentItemRole));
        break;
    case DocumentKeyItem:
        emit documentKeyItemSelected(utils::GetItemRecord<brel::data::DocumentKey>(*item, DocumentKeyItemRole));
        break;
    case GroupKeyItem:
        emit groupKeyItemSelected(utils::GetItemRecord<brel::data::GroupKey>(*item, GroupKeyItemRole));
        break;
    case UserItem:
        emit userItemSelected(utils::GetItemRecord<brel::data::User>(*item, UserItemRole));
        break;
    default:
        emit noItemSelected();
        break;
    }
}

// Folders, folder keys, group keys and users are first offered as shortcuts and then opened;
// documents and document keys are only opened.
void MainPaneListWidget::openItem(QListWidgetItem* item)
{
    if (item == nullptr)
        return;
    switch (item->type()) {
    case FolderItem: {
        const auto folder = utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole);
        emit addFolderShortcutItem(folder);
        emit openFolder(folder);
        break;
    }
    case FolderKeyItem: {
        const auto key = utils::GetItemRecord<brel::data::FolderKey>(*item, FolderKeyItemRole);
        emit addFolderKeyShortcutItem(key);
        emit openFolderKey(key);
        break;
    }
    case DocumentItem:
        emit openDocument(utils::GetItemRecord<brel::data::Document>(*item, DocumentItemRole));
        break;
    case DocumentKeyItem:
        emit openDocumentKey(utils::GetItemRecord<brel::data::DocumentKey>(*item, DocumentKeyItemRole));
        break;
    case GroupKeyItem: {
        const auto key = utils::GetItemRecord<brel::data::GroupKey>(*item, GroupKeyItemRole);
        emit addGroupKeyShortcutItem(key);
        emit openGroupKey(key);
        break;
    }
    case UserItem: {
        const auto user = utils::GetItemRecord<brel::data::User>(*item, UserItemRole);
        emit addUserShortcutItem(user);
        emit openUser(user);
        break;
    }
    default:
        break;
    }
}

// Only document items can be copied; any other item does nothing.
void MainPaneListWidget::copyItem(QListWidgetItem* item)
{
    if (item != nullptr && item->type() == DocumentItem)
        emit copyDocument(utils::GetItemRecord<brel::data::Document>(*item, DocumentItemRole));
}

// Delete, rename, redescribe and keyring act only on folders and documents; every other type does
// nothing.
void MainPaneListWidget::deleteItem(QListWidgetItem* item)
{
    if (item == nullptr)
        return;
    if (item->type() == FolderItem)
        emit deleteFolder(utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole));
    else if (item->type() == DocumentItem)
        emit deleteDocument(utils::GetItemRecord<brel::data::Document>(*item, DocumentItemRole));
}

void MainPaneListWidget::renameItem(QListWidgetItem* item)
{
    if (item == nullptr)
        return;
    if (item->type() == FolderItem)
        emit renameFolder(utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole));
    else if (item->type() == DocumentItem)
        emit renameDocument(utils::GetItemRecord<brel::data::Document>(*item, DocumentItemRole));
}

void MainPaneListWidget::redescribeItem(QListWidgetItem* item)
{
    if (item == nullptr)
        return;
    if (item->type() == FolderItem)
        emit redescribeFolder(utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole));
    else if (item->type() == DocumentItem)
        emit redescribeDocument(utils::GetItemRecord<brel::data::Document>(*item, DocumentItemRole));
}

void MainPaneListWidget::openItemKeyring(QListWidgetItem* item)
{
    if (item == nullptr)
        return;
    if (item->type() == FolderItem)
        emit openFolderKeyring(utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole));
    else if (item->type() == DocumentItem)
        emit openDocumentKeyring(utils::GetItemRecord<brel::data::Document>(*item, DocumentItemRole));
}

// These overloads act on the selected item, which may be null; the item overloads check for that.
void MainPaneListWidget::openItem()
{
    openItem(getSelectedListWidgetItem());
}

void MainPaneListWidget::copyItem()
{
    copyItem(getSelectedListWidgetItem());
}

void MainPaneListWidget::deleteItem()
{
    deleteItem(getSelectedListWidgetItem());
}

void MainPaneListWidget::renameItem()
{
    renameItem(getSelectedListWidgetItem());
}

void MainPaneListWidget::redescribeItem()
{
    redescribeItem(getSelectedListWidgetItem());
}

void MainPaneListWidget::openItemKeyring()
{
    openItemKeyring(getSelectedListWidgetItem());
}

// Shown for a right click on free space when m_view is a document browser. The menu is built from
// the browser's enabled paste, new-folder and new-document actions, and nothing is shown when none
// of them is enabled.
void MainPaneListWidget::showBrowserMenu(const QPoint& globalPosition)
{
    auto* browser = qobject_cast<DocumentBrowserView*>(m_view);
    if (browser == nullptr)
        return;
    QAction* paste = browser->pasteItemAction();
    QAction* newFolder = browser->newFolderAction();
    QAction* newDocument = browser->newDocumentAction();
    if (!paste->isEnabled() && !newFolder->isEnabled() && !newDocument->isEnabled())
        return;
    QMenu menu(this);
    if (paste->isEnabled()) {
        menu.addAction(paste);
        menu.addSeparator();
    }
    if (newFolder->isEnabled())
        menu.addAction(newFolder);
    if (newDocument->isEnabled())
        menu.addAction(newDocument);
    // The chosen action triggers the browser's own command.
    menu.exec(globalPosition);
}

void MainPaneListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // Without a selection the click landed on free space, because mousePressEvent has just cleared
    // the selection.
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        showBrowserMenu(event->globalPos());
        return;
    }
    QListWidgetItem* item = getSelectedListWidgetItem();
    if (item == nullptr || item->isHidden())
        return;
    for (QAction* action : {m_openAction, m_deleteAction, m_renameAction, m_redescribeAction, m_openItemKeyringAction})
        action->setEnabled(true);

    QMenu menu(this);
    // Each entry stores its opcode in the action's data, and dispatchMenuChoice reads it back.
    const auto entry = [&menu](QAction* action, common::Opcode data) {
        action->setData(data);
        menu.addAction(action);
    };
    switch (item->type()) {
    case FolderItem:
        entry(m_openAction, common::OpenFolder);
        menu.addSeparator();
        entry(m_deleteAction, common::DeleteFolder);
        menu.addSeparator();
        entry(m_renameAction, common::RenameFolder);
        entry(m_redescribeAction, common::RedescribeFolder);
        menu.addSeparator();
        entry(m_openItemKeyringAction, common::SelectFolderKey);
        break;
    case DocumentItem:
        entry(m_openAction, common::OpenDocumentAction);
        menu.addSeparator();
        entry(m_copyAction, common::CopyDocument);
        menu.addSeparator();
        entry(m_deleteAction, common::DeleteDocument);
        menu.addSeparator();
        entry(m_renameAction, common::RenameDocument);
        entry(m_redescribeAction, common::RedescribeDocument);
        menu.addSeparator();
        entry(m_openItemKeyringAction, common::SelectDocumentKey);
        break;
    // A key item offers Open only when its permissions include viewing the contents; otherwise the
    // menu has no entries.
    case FolderKeyItem:
        if (FolderKeyReader(utils::GetItemRecord<brel::data::FolderKey>(*item, FolderKeyItemRole))
                .permission(FolderKeyReader::PermissionViewFolderContents))
            entry(m_openAction, common::OpenFolderKey);
        break;
    case DocumentKeyItem:
        if (DocumentKeyReader(utils::GetItemRecord<brel::data::DocumentKey>(*item, DocumentKeyItemRole))
                .permission(DocumentKeyReader::PermissionViewDocumentContents))
            entry(m_openAction, common::OpenDocumentKeyAction);
        break;
    case GroupKeyItem:
        entry(m_openAction, common::OpenGroupKey);
        break;
    case UserItem:
        entry(m_openAction, common::OpenUser);
        break;
    // Any other type gets no menu.
    default:
        return;
    }
    const QAction* chosen = menu.exec(event->globalPos());
    // The menu ran an event loop: the item may have gone meanwhile.
    if (chosen != nullptr && getSelectedListWidgetItem() == item)
        dispatchMenuChoice(chosen, item);
}

// Maps the opcode in the chosen action back to an item slot. Several opcodes share a slot because
// the slot itself branches on the item type.
void MainPaneListWidget::dispatchMenuChoice(const QAction* chosen, QListWidgetItem* item)
{
    switch (chosen->data().toInt()) {
    case common::CopyDocument:
        copyItem(item);
        break;
    case common::DeleteDocument:
    case common::DeleteFolder:
        deleteItem(item);
        break;
    case common::SelectDocumentKey:
    case common::SelectFolderKey:
        openItemKeyring(item);
        break;
    case common::OpenUser:
    case common::OpenGroupKey:
    case common::OpenFolder:
    case common::OpenFolderKey:
    case common::OpenDocumentAction:
    case common::OpenDocumentKeyAction:
        openItem(item);
        break;
    case common::RedescribeFolder:
    case common::RedescribeDocument:
        redescribeItem(item);
        break;
    case common::RenameFolder:
    case common::RenameDocument:
        renameItem(item);
        break;
    default:
        break;
    }
}

namespace {

// True for data carrying a dragged document or folder in the transfer formats.
bool OffersTransfer(const QMimeData* data)
{
    return data != nullptr && (data->hasFormat(QLatin1String(utils::DocumentTransferFormat))
                               || data->hasFormat(QLatin1String(utils::FolderTransferFormat)));
}

} // namespace

// A press on free space clears the selection, so the context menu and the slots see none. The
// point of a left-button press is kept as the drag start.
void MainPaneListWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (!indexAt(position).isValid())
        clearSelection();
    if (event->button() == Qt::LeftButton)
        m_dragStartPoint = position;
    QListWidget::mousePressEvent(event);
}

void MainPaneListWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The view's own handling would start drags and drag-selections of its own.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // For example, with a start distance of 10, a move from (0,0) to (6,5) has a Manhattan length
    // of 11 and starts a drag.
    if ((event->position().toPoint() - m_dragStartPoint).manhattanLength() > QApplication::startDragDistance())
        performDrag();
}

void MainPaneListWidget::performDrag()
{
    // The item the user pointed at, not the current one: after a press on
    // free space the current item is one the user did not mean to move.
    const QListWidgetItem* item = itemAt(m_dragStartPoint);
    if (item == nullptr)
        return;
    // No drag starts for an item DragData gives no data for.
    utils::TransferMimeData* data = utils::DragData(*item, this);
    if (data == nullptr)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap(item->type() == DocumentItem ? QStringLiteral(":icons/32x32/document_empty.png")
                                                         : QStringLiteral(":icons/32x32/folder.png")));
    // Only a move is offered, and exec does not return until the drag ends.
    drag->exec(Qt::MoveAction);
}

// Accepted only for a transfer offered as a move; dragMoveEvent then narrows where it may land.
void MainPaneListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (OffersTransfer(event->mimeData()) && event->proposedAction() == Qt::MoveAction)
        event->accept();
    else
        event->ignore();
}

// The drag may land on free space or on a folder item; over any other item it is refused.
void MainPaneListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    const QListWidgetItem* item = itemAt(event->position().toPoint());
    if (OffersTransfer(event->mimeData()) && event->proposedAction() == Qt::MoveAction
        && (item == nullptr || item->type() == FolderItem))
        event->accept();
    else
        event->ignore();
}

void MainPaneListWidget::dropEvent(QDropEvent* event)
{
    // Starts ignored so that every early return refuses the drop. The source has to be a list
    // widget, and the drop has to be a move.
    event->ignore();
    const QObject* source = utils::DragSource(event->source(), event->mimeData());
    if (qobject_cast<const QListWidget*>(source) == nullptr || event->proposedAction() != Qt::MoveAction)
        return;
    const QListWidgetItem* item = itemAt(event->position().toPoint());
    // A drop on free space from this same list is refused. From another list it moves without a
    // folder argument.
    if (item == nullptr && source == this)
        return;
    if (item != nullptr && item->type() != FolderItem)
        return;
    // The folder id is read only when a folder item lies under the drop.
    const int folderId = item != nullptr ? utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole).folder_id() : 0;
    const utils::Transfer transfer = utils::ParseTransfer(*event->mimeData());
    if (transfer.document) {
        if (item != nullptr)
            emit moveDocument(*transfer.document, folderId);
        else
            emit moveDocument(*transfer.document);
    } else if (transfer.folder) {
        if (item != nullptr)
            emit moveFolder(*transfer.folder, folderId);
        else
            emit moveFolder(*transfer.folder);
    } else {
        // Data naming neither a document nor a folder leaves the drop ignored.
        return;
    }
    // Accepting tells the drag source that the move was taken.
    event->acceptProposedAction();
}

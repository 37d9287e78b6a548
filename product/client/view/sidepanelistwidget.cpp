#include "sidepanelistwidget.h"

#include <QDropEvent>
#include <QMimeData>

#include "documenttransfer.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QIcon>

#include "folderkeyreader.h"
#include "groupkeyreader.h"
#include "linguist.h"
#include "registry.h"
#include "utils.h"

namespace {

// The identity of a shortcut, read from its record as the row stores it.
int ShortcutIdentity(const QListWidgetItem& item)
{
    switch (item.type()) {
    case FolderItem:
        return utils::GetItemRecord<brel::data::Folder>(item, FolderItemRole).folder_id();
    case FolderKeyItem:
        return utils::GetItemRecord<brel::data::FolderKey>(item, FolderKeyItemRole).folder_key_folder().folder_id();
    case GroupKeyItem:
        return GroupKeyReader(utils::GetItemRecord<brel::data::GroupKey>(item, GroupKeyItemRole)).groupId();
    case UserItem:
        return utils::GetItemRecord<brel::data::User>(item, UserItemRole).user_id();
    default:
        return 0;
    }
}

} // namespace

SidePaneListWidget::SidePaneListWidget(QWidget* parent)
    : AbstractSidePaneListWidget(parent)
{
    setObjectName(QStringLiteral("SidePane"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    brel::data::Folder home;
    home.set_folder_id(ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_folder_id());
    QListWidgetItem* homeFolder = appendShortcut(Linguist::tr("HomeFolder"), ":icons/32x32/home.png", HomeFolderItem);
    utils::SetItemRecord(*homeFolder, FolderItemRole, home);
    appendShortcut(Linguist::tr("HomeGroups"), ":icons/32x32/houses.png", HomeGroupsItem);
    connect(this, &QListWidget::itemClicked, this, &SidePaneListWidget::open);
}

SidePaneListWidget::~SidePaneListWidget() = default;

QListWidgetItem* SidePaneListWidget::appendShortcut(const QString& text, const char* icon, int type)
{
    auto* item = new QListWidgetItem(text, nullptr, type);
    item->setIcon(utils::SharedIcon(icon));
    addItem(item);
    return item;
}

QListWidgetItem* SidePaneListWidget::findShortcut(int type, int identity) const
{
    // The pane holds only what one user opened by hand in one window.
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* candidate = item(row);
        if (candidate->type() == type && ShortcutIdentity(*candidate) == identity)
            return candidate;
    }
    return nullptr;
}

void SidePaneListWidget::open(QListWidgetItem* item)
{
    if (item == nullptr)
        return;
    switch (item->type()) {
    case HomeFolderItem:
        emit folderShortcutItemSelected(utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole));
        emit openHomeFolder();
        break;
    case FolderItem: {
        const auto folder = utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole);
        emit folderShortcutItemSelected(folder);
        emit openFolder(folder);
        break;
    }
    case FolderKeyItem: {
        const auto key = utils::GetItemRecord<brel::data::FolderKey>(*item, FolderKeyItemRole);
        emit folderKeyShortcutItemSelected(key);
        emit openFolderKey(key);
        break;
    }
    case HomeGroupsItem:
        emit groupKeyItemSelected(brel::data::GroupKey());
        emit openHomeGroups();
        break;
    case GroupKeyItem: {
        const auto key = utils::GetItemRecord<brel::data::GroupKey>(*item, GroupKeyItemRole);
        emit groupKeyItemSelected(key);
        emit openGroupKey(key);
        break;
    }
    case UserItem: {
        const auto user = utils::GetItemRecord<brel::data::User>(*item, UserItemRole);
        emit userItemSelected(user);
        emit openUser(user);
        break;
    }
    default:
        break;
    }
}

void SidePaneListWidget::addFolderShortcutItem(const brel::data::Folder& folder)
{
    QListWidgetItem* item = findShortcut(FolderItem, folder.folder_id());
    if (item == nullptr) {
        item = appendShortcut(utils::FromUtf8(folder.folder_name()), ":icons/32x32/folder.png", FolderItem);
        utils::SetItemRecord(*item, FolderItemRole, folder);
        item->setToolTip(utils::AsPlainText(utils::FromUtf8(folder.folder_description())));
    }
    setCurrentItem(item);
}

void SidePaneListWidget::addGroupKeyShortcutItem(const brel::data::GroupKey& groupKey)
{
    const GroupKeyReader reader(groupKey);
    QListWidgetItem* item = findShortcut(GroupKeyItem, reader.groupId());
    if (item == nullptr) {
        item = appendShortcut(utils::FromUtf8(reader.groupName()), ":icons/32x32/users.png", GroupKeyItem);
        utils::SetItemRecord(*item, GroupKeyItemRole, groupKey);
    }
    setCurrentItem(item);
}

void SidePaneListWidget::addUserShortcutItem(const brel::data::User& user)
{
    QListWidgetItem* item = findShortcut(UserItem, user.user_id());
    if (item == nullptr) {
        item = appendShortcut(utils::FromUtf8(user.user_last_name()) + QStringLiteral(", ") + utils::FromUtf8(user.user_first_name()),
                              ":icons/32x32/user.png", UserItem);
        utils::SetItemRecord(*item, UserItemRole, user);
    }
    setCurrentItem(item);
}

void SidePaneListWidget::addFolderKeyShortcutItem(const brel::data::FolderKey& folderKey)
{
    const FolderKeyReader reader(folderKey);
    QListWidgetItem* item = findShortcut(FolderKeyItem, reader.folderId());
    if (item == nullptr) {
        item = appendShortcut(utils::FromUtf8(reader.folderName()), ":icons/32x32/folder_lock.png", FolderKeyItem);
        utils::SetItemRecord(*item, FolderKeyItemRole, folderKey);
    }
    if (reader.inactive())
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    else
        setCurrentItem(item);
}

void SidePaneListWidget::updateFolderKeyShortcutItem(const brel::data::FolderKey& folderKey)
{
    if (QListWidgetItem* item = findShortcut(FolderKeyItem, folderKey.folder_key_folder().folder_id()))
        utils::SetItemRecord(*item, FolderKeyItemRole, folderKey);
}

void SidePaneListWidget::renameFolderShortcutItem(const brel::data::Folder& folder)
{
    if (QListWidgetItem* item = findShortcut(FolderItem, folder.folder_id())) {
        auto record = utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole);
        record.set_folder_name(folder.folder_name());
        item->setText(utils::FromUtf8(folder.folder_name()));
        utils::SetItemRecord(*item, FolderItemRole, record);
    }
}

void SidePaneListWidget::redescribeFolderShortcutItem(const brel::data::Folder& folder)
{
    if (QListWidgetItem* item = findShortcut(FolderItem, folder.folder_id())) {
        auto record = utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole);
        record.set_folder_description(folder.folder_description());
        item->setToolTip(utils::AsPlainText(utils::FromUtf8(folder.folder_description())));
        utils::SetItemRecord(*item, FolderItemRole, record);
    }
}

void SidePaneListWidget::removeFolderShortcutItem(int folderId)
{
    QListWidgetItem* gone = findShortcut(FolderItem, folderId);
    if (gone == nullptr)
        return;
    const bool wasShown = gone->isSelected();
    const QList<QListWidgetItem*> selected = selectedItems();
    QListWidgetItem* shown = selected.size() == 1 && !wasShown ? selected.front() : nullptr;
    delete gone;
    if (!wasShown) {
        // The cursor may have stood on the row that went: the list then
        // selects the cursor's new row, which the window does not show.
        if (shown != nullptr)
            selectionModel()->select(indexFromItem(shown), QItemSelectionModel::ClearAndSelect);
        else
            selectionModel()->clearSelection();
        return;
    }
    // The list makes a neighbour current and selected; new folders,
    // documents, pastes and drops would then go into a folder the user never
    // opened.
    selectionModel()->clear();
    emit currentShortcutRemoved();
}

void SidePaneListWidget::moveFolderShortcutItem(const brel::data::Folder& folder)
{
    if (QListWidgetItem* item = findShortcut(FolderItem, folder.folder_id())) {
        auto record = utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole);
        record.set_folder_parent_id(folder.folder_parent_id());
        utils::SetItemRecord(*item, FolderItemRole, record);
    }
}

QModelIndex SidePaneListWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Every row is one list to the keys, the fixed rows and the shortcuts
    // alike; a greyed shortcut is stepped over, as it takes no click.
    return AbstractSidePaneListWidget::moveCursor(cursorAction, modifiers);
}

QItemSelectionModel::SelectionFlags SidePaneListWidget::selectionCommand(const QModelIndex& index,
                                                                         const QEvent* event) const
{
    // The selected row names the folder the main pane shows, the one new
    // items and pastes go into. The keys move only the cursor; Enter opens
    // the row under it, and only then does it become the selected one.
    if (event != nullptr && event->type() == QEvent::KeyPress)
        return QItemSelectionModel::NoUpdate;
    return AbstractSidePaneListWidget::selectionCommand(index, event);
}

void SidePaneListWidget::keyboardSearch(const QString& search)
{
    // The toolkit selects the row a single-selection list finds by its
    // first letters; here that would move the folder new items go into
    // away from the one shown. Found, the row only takes the cursor.
    setSelectionMode(QAbstractItemView::NoSelection);
    AbstractSidePaneListWidget::keyboardSearch(search);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void SidePaneListWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        AbstractSidePaneListWidget::keyPressEvent(event);
        return;
    }
    // Enter opens the current shortcut as a click does; a greyed one takes
    // no click either.
    event->accept();
    QListWidgetItem* item = currentItem();
    if (item == nullptr || !(item->flags() & Qt::ItemIsEnabled))
        return;
    setCurrentItem(item);
    open(item);
}

void SidePaneListWidget::focusInEvent(QFocusEvent* event)
{
    AbstractSidePaneListWidget::focusInEvent(event);
    // Without a cursor, neither Enter nor the arrows would have a row to
    // start from. The home folder is offered, not selected, so that nothing
    // is made or pasted into a folder the window does not show.
    if (currentItem() == nullptr && count() > 0)
        selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
}

void SidePaneListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

bool SidePaneListWidget::acceptsDrag(const QDropEvent& event) const
{
    const QObject* source = utils::DragSource(event.source(), event.mimeData());
    const QMimeData* data = event.mimeData();
    return qobject_cast<const QListWidget*>(source) != nullptr && source != this
        && event.proposedAction() == Qt::MoveAction && data != nullptr
        && (data->hasFormat(QLatin1String(utils::DocumentTransferFormat))
            || data->hasFormat(QLatin1String(utils::FolderTransferFormat)));
}

namespace {

bool IsFolderRow(const QListWidgetItem* item)
{
    return item != nullptr && (item->type() == HomeFolderItem || item->type() == FolderItem);
}

} // namespace

void SidePaneListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(*event))
        event->accept();
    else
        event->ignore();
}

void SidePaneListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrag(*event) && IsFolderRow(itemAt(event->position().toPoint())))
        event->accept();
    else
        event->ignore();
}

void SidePaneListWidget::dropEvent(QDropEvent* event)
{
    event->ignore();
    const QListWidgetItem* item = itemAt(event->position().toPoint());
    if (!acceptsDrag(*event) || !IsFolderRow(item))
        return;
    const int folderId = utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole).folder_id();
    const utils::Transfer transfer = utils::ParseTransfer(*event->mimeData());
    if (transfer.document)
        emit moveDocument(*transfer.document, folderId);
    else if (transfer.folder)
        emit moveFolder(*transfer.folder, folderId);
    else
        return;
    event->acceptProposedAction();
}

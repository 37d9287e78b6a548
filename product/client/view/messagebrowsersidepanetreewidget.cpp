/*
 * Runs the message browser's left pane: a "Messages" root item with one level of folder items
 * beneath it. The root and every folder item carry a MessageFolder record under
 * MessageFolderItemRole, and the helpers below read folder ids from that record. Clicks, Enter and
 * Space go through itemClicked, which tells the window what to list. The menu slots emit the
 * selected folder's record or id for the window to act on. A message dropped on the root or a
 * folder emits moveMessage. The window's replies drive the add, update and remove slots.
 */
#include "messagebrowsersidepanetreewidget.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeData>

#include "itemtype.h"
#include "messagereader.h"
#include "messagetransfer.h"
#include "registry.h"
#include "utils.h"

namespace {

// The session user's root folder id, read from the registry on every call; it is both the only
// parent whose folders are shown and the parent of every new folder.
int RootFolderId()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_message_folder_id();
}

// Reads the id from the record stored on the item, so callers first make sure the item is a folder
// item or carries a folder record.
int FolderId(const QTreeWidgetItem& item)
{
    return utils::GetItemRecord<brel::data::MessageFolder>(item, 0, MessageFolderItemRole).message_folder_id();
}

// The root item carries a folder record as well as the folder items do, so this accepts both; a
// drop or New Message on "Messages" then targets the root folder.
bool CarriesFolderRecord(const QTreeWidgetItem& item)
{
    return item.data(0, MessageFolderItemRole).metaType() == QMetaType::fromType<brel::data::MessageFolder>();
}

// Built once on first use and shared by every folder item the pane adds.
const QIcon& FolderIcon()
{
    static const QIcon icon(QStringLiteral(":icons/32x32/folder3.png"));
    return icon;
}

} // namespace

// The root item gets a record holding the root folder's id and the session user, so "Messages" can
// act as a folder for New Message and drops.
MessageBrowserSidePaneTreeWidget::MessageBrowserSidePaneTreeWidget(QWidget* parent)
    : AbstractSidePaneTreeWidget(parent)
    , m_rootItem(new QTreeWidgetItem(MessagesItem))
{
    const brel::data::User& user = ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser();
    brel::data::MessageFolder root;
    root.set_message_folder_user_id(user.user_id());
    root.set_message_folder_description(tr("RootMessageFolder").toStdString());
    root.set_message_folder_id(user.user_message_folder_id());
    m_rootItem->setText(0, tr("Messages"));
    m_rootItem->setIcon(0, QIcon(QStringLiteral(":icons/32x32/mails.png")));
    utils::SetItemRecord(*m_rootItem, 0, MessageFolderItemRole, root);

    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setHeaderHidden(true);
    setSortingEnabled(false);
    addTopLevelItem(m_rootItem);
    // Enter and Refresh have something to list before any click.
    setCurrentItem(m_rootItem);
    // Mouse clicks go through the same slot that Enter and Space call, so both ways of choosing a
    // row list it alike.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { itemClicked(item); });
}

MessageBrowserSidePaneTreeWidget::~MessageBrowserSidePaneTreeWidget() = default;

void MessageBrowserSidePaneTreeWidget::hidePane()
{
    hide();
}

void MessageBrowserSidePaneTreeWidget::showPane()
{
    // Each showing starts from "Messages": selected, scrolled to, and opened.
    setCurrentItem(m_rootItem);
    scrollToTop();
    m_rootItem->setExpanded(true);
    show();
}

void MessageBrowserSidePaneTreeWidget::resetPane()
{
    // takeChildren detaches every folder item and qDeleteAll frees them; the root item itself is
    // kept, so m_rootItem stays valid.
    qDeleteAll(m_rootItem->takeChildren());
}

void MessageBrowserSidePaneTreeWidget::newMessage()
{
    // With "Messages" selected the root carries a record too, so this emits the root folder's id;
    // an item without a record emits nothing.
    const QTreeWidgetItem* item = getSelectedTreeWidgetItem();
    if (item == nullptr || !CarriesFolderRecord(*item))
        return;
    emit newMessage(FolderId(*item));
}

void MessageBrowserSidePaneTreeWidget::itemClicked(QTreeWidgetItem* item)
{
    // A null item or one of another type emits nothing, but the root is still expanded.
    if (item != nullptr && item->type() == MessagesItem)
        emit messagesSelected();
    else if (item != nullptr && item->type() == MessageFolderItem)
        emit messageFolderItemSelected(
            utils::GetItemRecord<brel::data::MessageFolder>(*item, 0, MessageFolderItemRole));
    m_rootItem->setExpanded(true);
}

void MessageBrowserSidePaneTreeWidget::newMessageFolder()
{
    // A new folder always goes under the root, whatever is selected, which keeps the tree one
    // level deep.
    emit newMessageFolder(RootFolderId());
}

QTreeWidgetItem* MessageBrowserSidePaneTreeWidget::selectedFolderItem() const
{
    QTreeWidgetItem* item = getSelectedTreeWidgetItem();
    // The root item has type MessagesItem, so it never counts as a selected folder and cannot be
    // edited or deleted from here.
    return item != nullptr && item->type() == MessageFolderItem ? item : nullptr;
}

void MessageBrowserSidePaneTreeWidget::editMessageFolder()
{
    if (const QTreeWidgetItem* item = selectedFolderItem())
        emit editMessageFolder(utils::GetItemRecord<brel::data::MessageFolder>(*item, 0, MessageFolderItemRole));
}

void MessageBrowserSidePaneTreeWidget::deleteMessageFolder()
{
    if (const QTreeWidgetItem* item = selectedFolderItem())
        emit deleteMessageFolder(utils::GetItemRecord<brel::data::MessageFolder>(*item, 0, MessageFolderItemRole));
}

void MessageBrowserSidePaneTreeWidget::addMessageFolderItem(const brel::data::MessageFolder& messageFolder)
{
    // One level of folders: those in a folder of their own are not shown.
    if (messageFolder.message_folder_parent_id() != RootFolderId())
        return;
    auto* item = new QTreeWidgetItem(m_rootItem, MessageFolderItem);
    item->setText(0, utils::FromUtf8(messageFolder.message_folder_name()));
    utils::SetItemRecord(*item, 0, MessageFolderItemRole, messageFolder);
    item->setIcon(0, FolderIcon());
    // The new item is appended as the root's last child (sorting is off) and scrolled into view.
    scrollToItem(item);
}

QTreeWidgetItem* MessageBrowserSidePaneTreeWidget::findFolderItem(int messageFolderId) const
{
    // A linear scan of the root's direct children; the first folder item whose record has the id
    // wins.
    for (int i = 0; i < m_rootItem->childCount(); ++i) {
        QTreeWidgetItem* item = m_rootItem->child(i);
        if (item->type() == MessageFolderItem && FolderId(*item) == messageFolderId)
            return item;
    }
    return nullptr;
}

void MessageBrowserSidePaneTreeWidget::updateMessageFolderItem(const brel::data::MessageFolder& messageFolder)
{
    QTreeWidgetItem* item = findFolderItem(messageFolder.message_folder_id());
    if (item == nullptr)
        return;
    // A rename names only the id and the new name: the rest of the record
    // (its parent, its owner) stays as listed.
    brel::data::MessageFolder merged =
        utils::GetItemRecord<brel::data::MessageFolder>(*item, 0, MessageFolderItemRole);
    merged.MergeFrom(messageFolder);
    // Example: listed {id 7, parent 3, name A} merged with {id 7, name B} gives {id 7, parent 3,
    // name B}; that merged record is what the item now shows and keeps.
    item->setText(0, utils::FromUtf8(merged.message_folder_name()));
    utils::SetItemRecord(*item, 0, MessageFolderItemRole, merged);
}

void MessageBrowserSidePaneTreeWidget::removeMessageFolderItem(int messageFolderId)
{
    QTreeWidgetItem* item = findFolderItem(messageFolderId);
    if (item == nullptr)
        return;
    {
        // Signals the deletion would raise, such as a change of current item, are not emitted
        // while the item goes; the root is then made current with signals on.
        const QSignalBlocker blocker(this);
        delete item;
    }
    setCurrentItem(m_rootItem);
}

void MessageBrowserSidePaneTreeWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The window offers its own actions as this pane's context menu.
    event->accept();
}

bool MessageBrowserSidePaneTreeWidget::acceptsDrag(const QDropEvent& event) const
{
    return event.proposedAction() == Qt::MoveAction && event.mimeData() != nullptr
        && event.mimeData()->hasFormat(QLatin1String(utils::MessageTransferFormat))
        && utils::MessageListSource(event) != nullptr;
}

void MessageBrowserSidePaneTreeWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(*event))
        event->accept();
    else
        event->ignore();
}

void MessageBrowserSidePaneTreeWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrag(*event))
        event->accept();
    else
        event->ignore();
}

void MessageBrowserSidePaneTreeWidget::dropEvent(QDropEvent* event)
{
    // Refused up front so that each early return below leaves the drop refused; only a completed
    // move is accepted.
    event->ignore();
    // Bytes any program may offer under the format are not a move the user
    // made: only a message list pane of this program starts one.
    if (!acceptsDrag(*event))
        return;
    const QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // Only the root and folder items are drop targets.
    if (item == nullptr || (item->type() != MessagesItem && item->type() != MessageFolderItem))
        return;
    const std::optional<brel::data::Message> message = utils::ParseMessageTransfer(event->mimeData());
    if (!message || !CarriesFolderRecord(*item))
        return;
    const int target = FolderId(*item);
    // A drop on the folder the message is in already asks for no move.
    if (MessageReader(*message).folderId() == target)
        return;
    emit moveMessage(*message, target);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void MessageBrowserSidePaneTreeWidget::keyPressEvent(QKeyEvent* event)
{
    // The arrows only move: listing asks the server, so the user chooses the
    // folder first and lists it as a click does.
    const bool lists =
        utils::IsPlainEnter(*event) || (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier);
    // Other keys, and Enter or Space with no current item, keep the base pane's behaviour.
    if (!lists || currentItem() == nullptr) {
        AbstractSidePaneTreeWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Enter or plain Space on the current item does what a click on it does.
    itemClicked(currentItem());
}

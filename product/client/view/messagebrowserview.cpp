/*
 * Runs the message browser window: its actions and modes, the requests it sends and the replies it
 * takes back. Choosing "Messages" or a folder saves or drops pending permission ticks, resets the
 * panes, and sends a folder-tree request and two message selects. Their replies come through
 * receiveReply and listReply in parts that are shown, discarded or merged according to m_listing,
 * m_listingDiscarded, m_listingReadsTree, m_foldersListed and m_lookUp. Change replies go through
 * takeChange, which parses the request, judges the answer and reports a refusal or a lost answer.
 * Every browser gets each change reply, so handlers decide for themselves whether this window
 * asked. Replies can be handled before a send returns, so each send is followed by a QPointer
 * check before the window is used again.
 */
#include "messagebrowserview.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <vector>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolBar>

#include "clock.h"
#include "createmessagedialog.h"
#include "dbid.h"
#include "dbtimestamp.h"
#include "deletemessagefolderreply3.pb.h"
#include "deletemessagefolderrequest3.pb.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "insertmessagefolderreply3.pb.h"
#include "insertmessagefolderrequest3.pb.h"
#include "insertmessageuserrequest3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "itemtype.h"
#include "linguist.h"
#include "messagebrowseroptionsdialog.h"
#include "messagedispatcher.h"
#include "messagereader.h"
#include "messagesearchdialog.h"
#include "messagewriter.h"
#include "movedmessage.h"
#include "opcode.h"
#include "openmessagerequest3.pb.h"
#include "prompter.h"
#include "registry.h"
#include "selectmessagefolderreply3.pb.h"
#include "selectmessagefolderrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "settings.h"
#include "textdocument.h"
#include "textreader.h"
#include "updatemessagefolderreply3.pb.h"
#include "updatemessagefolderrequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserreply3.pb.h"
#include "updatemessageuserrequest3.pb.h"
#include "utils.h"
#include "waitcursor.h"

namespace {

namespace bd = brel::data;

// The logged-in user held by the registry; every request made here is on this user's behalf.
const bd::User& SessionUser()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser();
}

// A message counts as received only when the recipient flag is present and true; an absent flag
// means the user's own message.
bool IsReceived(const bd::Message& message)
{
    return message.has_message_user_is_recipient() && message.message_user_is_recipient();
}

// The session user's folder tree, as a listing and a look-up alike read it.
bd::SelectMessageFolderRequest FolderTreeRequest()
{
    // The parent is the root folder, so the reply holds the one level of folders the side pane
    // shows.
    const bd::User& user = SessionUser();
    bd::SelectMessageFolderRequest folders;
    folders.set_message_folder_user_id(user.user_id());
    folders.set_message_folder_parent_id(user.user_message_folder_id());
    return folders;
}

// Serializes a request and sends it on the window's behalf; a request that
// cannot be serialized is not sent.
template <class Request>
void Send(AbstractMainWindow& window, common::Opcode major, common::Opcode minor, const Request& request)
{
    // A request that fails to serialize is dropped silently; no reply and no warning follow.
    std::string serialized;
    if (request.SerializeToString(&serialized))
        window.sendRequest(major, minor, serialized);
}

template <class Request>
void SendWaiting(AbstractMainWindow& window, common::Opcode major, common::Opcode minor, const Request& request)
{
    // The wait cursor lasts for the whole send, which can include handling the reply.
    utils::WaitCursor waitCursor(true);
    Send(window, major, minor, request);
}

// Sets the session user's folder of a message: the recipient's folder of a
// received copy, the author's of his own message.
void SetFolder(bd::Message& message, int messageFolderId)
{
    // A received message is moved by its recipient entry's folder id, an own message by its own
    // folder id; the row records keep whichever one the server changed.
    if (IsReceived(message))
        message.set_message_user_message_folder_id(messageFolderId);
    else
        message.set_message_folder_id(messageFolderId);
}

} // namespace

// The New submenu is added to the File menu first, and the two New actions use it as their menu.
// m_renderedMessageId starts null, so the first click on any row renders it.
MessageBrowserView::MessageBrowserView(QWidget* parent)
    : AbstractBrowserView(parent)
    , m_newMenu(m_fileMenu->addMenu(Linguist::tr("New")))
    , m_newMessageFolderAction(makeAction(this, "MessageBrowserView",
                                          QT_TRANSLATE_NOOP("MessageBrowserView", "NewMessageFolder"),
                                          QStringLiteral(":icons/32x32/folder3_add.png"), m_newMenu))
    , m_newMessageAction(makeAction(this, "MessageBrowserView", QT_TRANSLATE_NOOP("MessageBrowserView", "NewMessage"),
                                    QStringLiteral(":icons/32x32/mail_add.png"), m_newMenu))
    , m_saveAction(makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "Save"),
                              QStringLiteral(":icons/32x32/floppy_disk.png"), m_fileMenu))
    , m_saveAllAction(makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "SaveAll"),
                                 QStringLiteral(":icons/32x32/floppy_disks.png"), m_fileMenu))
    , m_editMessageFolderAction(makeAction(this, "MessageBrowserView",
                                           QT_TRANSLATE_NOOP("MessageBrowserView", "EditMessageFolder"),
                                           QStringLiteral(":icons/32x32/folder3_edit.png"), m_editMenu))
    , m_editMessageAction(makeAction(this, "MessageBrowserView", QT_TRANSLATE_NOOP("MessageBrowserView", "EditMessage"),
                                     QStringLiteral(":icons/32x32/mail_edit.png"), m_editMenu))
    , m_deleteMessageFolderAction(makeAction(this, "MessageBrowserView",
                                             QT_TRANSLATE_NOOP("MessageBrowserView", "DeleteMessageFolder"),
                                             QStringLiteral(":icons/32x32/folder3_delete.png"), m_editMenu))
    , m_deleteMessageAction(makeAction(this, "MessageBrowserView",
                                       QT_TRANSLATE_NOOP("MessageBrowserView", "DeleteMessage"),
                                       QStringLiteral(":icons/32x32/mail_delete.png"), m_editMenu))
    , m_searchMessagesAction(makeAction(this, "MessageBrowserView",
                                        QT_TRANSLATE_NOOP("MessageBrowserView", "SearchMessages"),
                                        QStringLiteral(":icons/32x32/magnifying_glass.png"), m_editMenu))
    , m_refreshAction(makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "Refresh"),
                                 QStringLiteral(":icons/32x32/refresh.png"), m_viewMenu))
    , m_viewPermissionsAction(makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "ViewPermissions"),
                                         QStringLiteral(":icons/32x32/checkbox.png"), m_viewMenu))
    , m_optionsAction(makeAction(this, "MessageBrowserView", QT_TRANSLATE_NOOP("MessageBrowserView", "Options"),
                                 QStringLiteral(":icons/32x32/window_gear.png"), m_toolsMenu))
    , m_closeAction(makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "Close"), {}, m_fileMenu))
    , m_aboutAction(addAboutAction())
    , m_renderedMessageId(DbId::m_NullId)
{
    // The folder New, Edit and Delete actions go to the side pane, which reads its selection and
    // emits back to this window; the message Edit and Delete actions go to the main pane in the
    // same way.
    connect(m_newMessageFolderAction, &QAction::triggered, m_sidePane,
            qOverload<>(&MessageBrowserSidePaneTreeWidget::newMessageFolder));
    connect(m_newMessageAction, &QAction::triggered, m_sidePane,
            qOverload<>(&MessageBrowserSidePaneTreeWidget::newMessage));
    connect(m_saveAction, &QAction::triggered, this, &MessageBrowserView::saveMessage);
    connect(m_saveAllAction, &QAction::triggered, this, &MessageBrowserView::saveAllMessages);
    connect(m_editMessageFolderAction, &QAction::triggered, m_sidePane,
            qOverload<>(&MessageBrowserSidePaneTreeWidget::editMessageFolder));
    connect(m_editMessageAction, &QAction::triggered, m_mainPane,
            qOverload<>(&MessageBrowserMainPaneTreeWidget::editMessage));
    connect(m_deleteMessageFolderAction, &QAction::triggered, m_sidePane,
            qOverload<>(&MessageBrowserSidePaneTreeWidget::deleteMessageFolder));
    connect(m_deleteMessageAction, &QAction::triggered, m_mainPane,
            qOverload<>(&MessageBrowserMainPaneTreeWidget::deleteMessage));
    connect(m_searchMessagesAction, &QAction::triggered, this, &MessageBrowserView::searchMessages);
    connect(m_refreshAction, &QAction::triggered, this, &MessageBrowserView::viewRefresh);
    connect(m_viewPermissionsAction, &QAction::toggled, this, &MessageBrowserView::viewPermissionsToggled);
    connect(m_optionsAction, &QAction::triggered, this, &MessageBrowserView::toolsOptions);
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);

    // The modes and their action tables are registered before anything else, and
    // setMode(m_modeStart) comes last, once every action has been set up.
    initializeMode();
    connectSignals();
    initializeWindow();
    initializeSidePane();
    initializeMainPane();
    initializeFileMenu();
    initializeEditMenu();
    initializeViewMenu();
    initializeStandardToolBar();
    setMode(m_modeStart);
}

MessageBrowserView::~MessageBrowserView()
{
    Settings settings;
    settings.saveWidgetGeometrySettings(this, Settings::ClassName);
}

void MessageBrowserView::initializeMode()
{
    // Each mode is registered under a name with a second mode passed after it, -1 for the start
    // mode; the value each call returns is the id later passed to setMode.
    m_modeStart = registerMode("modeStart", -1);
    m_modeMessagesSelected = registerMode("modeMessagesSelected", m_modeStart);
    m_modeMessageFolderSelected = registerMode("modeMessageFolderSelected", m_modeMessagesSelected);
    m_modeMessageFolderDeleted = registerMode("modeMessageFolderDeleted", m_modeMessageFolderSelected);
    m_modeMessageSelected = registerMode("modeMessageSelected", m_modeMessageFolderSelected);
    m_modeMessageModified = registerMode("modeMessageModified", m_modeMessageSelected);
    m_modeMessageReverted = registerMode("modeMessageReverted", m_modeMessageModified);
    m_modeMessageDeleted = registerMode("modeMessageDeleted", m_modeMessageSelected);
    m_modeMessageSaved = registerMode("modeMessageSaved", m_modeMessageModified);
    m_modeMessagesSaved = registerMode("modeMessagesSaved", m_modeMessageModified);

    // Short local names keep the table below readable.
    QAction* const newFolder = m_newMessageFolderAction;
    QAction* const newMessage = m_newMessageAction;
    QAction* const save = m_saveAction;
    QAction* const saveAll = m_saveAllAction;
    QAction* const editFolder = m_editMessageFolderAction;
    QAction* const editMessage = m_editMessageAction;
    QAction* const deleteFolder = m_deleteMessageFolderAction;
    QAction* const deleteMessage = m_deleteMessageAction;
    QAction* const search = m_searchMessagesAction;
    QAction* const refresh = m_refreshAction;
    QAction* const permissions = m_viewPermissionsAction;
    // Each entry names a mode, the actions it enables and the actions it disables. For example, a
    // deleted folder disables folder edit, folder delete and search, since the folder they would
    // act on is gone.
    registerEnabled({
        {m_modeStart,
         {refresh, permissions},
         {newFolder, newMessage, save, saveAll, editFolder, editMessage, deleteFolder, deleteMessage, search}},
        {m_modeMessagesSelected, {newFolder, newMessage, search, refresh}, {editFolder}},
        {m_modeMessageFolderSelected, {editFolder, deleteFolder}, {}},
        {m_modeMessageFolderDeleted, {}, {editFolder, deleteFolder, search}},
        {m_modeMessageSelected, {editMessage, deleteMessage}, {editFolder, deleteFolder, refresh}},
        {m_modeMessageModified, {save, saveAll}, {}},
        {m_modeMessageDeleted, {}, {save, editMessage, deleteMessage}},
        {m_modeMessageSaved, {}, {save}},
        {m_modeMessagesSaved, {refresh}, {save, saveAll}},
    });
}

void MessageBrowserView::connectSignals()
{
    using Main = MessageBrowserMainPaneTreeWidget;
    using Side = MessageBrowserSidePaneTreeWidget;
    using View = MessageBrowserView;
    // The window drives the panes through its own signals rather than by calling their slots.
    connect(this, &View::addMessageFolderItem, m_sidePane, &Side::addMessageFolderItem);
    connect(this, &View::addMessageItem, m_mainPane, &Main::addMessageItem);
    connect(this, &View::removeMessageFolderItem, m_sidePane, &Side::removeMessageFolderItem);
    connect(this, &View::removeMessageFolderMessageItems, m_mainPane, &Main::removeMessageFolderMessageItems);
    connect(this, &View::removeMessageItem, m_mainPane, &Main::removeMessageItem);
    connect(this, &View::resetSidePane, m_sidePane, &Side::resetPane);
    connect(this, &View::resetMainPane, m_mainPane, qOverload<int>(&Main::resetPane));
    connect(this, &View::resetMessageViewerPane, this, &View::resetRendering);
    connect(this, &View::showPanes, m_mainPane, &Main::showPane);
    connect(this, &View::showPanes, m_sidePane, &Side::showPane);
    connect(this, &View::updateMessageFolderItem, m_sidePane, &Side::updateMessageFolderItem);
    connect(this, qOverload<const bd::Message&>(&View::updateMessageItem), m_mainPane,
            qOverload<const bd::Message&>(&Main::updateMessageItem));
    connect(this, qOverload<QTreeWidgetItem*, int>(&View::updateMessageItem), m_mainPane,
            qOverload<QTreeWidgetItem*, int>(&Main::updateMessageItem));
    connect(m_sidePane, qOverload<const bd::MessageFolder&>(&Side::deleteMessageFolder), this, &View::deleteMessageFolder);
    connect(m_sidePane, qOverload<const bd::MessageFolder&>(&Side::editMessageFolder), this, &View::editMessageFolder);
    connect(m_sidePane, &Side::messageFolderItemSelected, this, &View::messageFolderItemSelected);
    connect(m_sidePane, &Side::messagesSelected, this, &View::messagesSelected);
    connect(m_sidePane, &Side::moveMessage, this, &View::moveMessage);
    connect(m_sidePane, qOverload<int>(&Side::newMessage), this, &View::newMessage);
    connect(m_sidePane, qOverload<int>(&Side::newMessageFolder), this, &View::newMessageFolder);
    connect(m_mainPane, qOverload<const bd::Message&>(&Main::deleteMessage), this, &View::deleteMessage);
    connect(m_mainPane, qOverload<const bd::Message&>(&Main::editMessage), this, &View::editMessage);
    // A message dropped on this list moves into the folder it shows.
    connect(m_mainPane, &Main::moveMessage, this, &View::moveMessage);
    // The two itemClicked slots run in connection order. messageItemClicked renders and sets
    // m_modeMessageSelected, and messageItemClickedUpdateActions then moves on to a modified or
    // saved mode.
    connect(m_mainPane, &QTreeWidget::itemClicked, this, &View::messageItemClicked);
    connect(m_mainPane, &QTreeWidget::itemDoubleClicked, this, &View::messageItemDoubleClicked);
    connect(m_mainPane, &QTreeWidget::itemClicked, this, &View::messageItemClickedUpdateActions);
    connect(m_mainPane, &Main::currentRowChosen, this, &View::previewMessageItem);
    connect(m_mainPane, &Main::rowOpened, this, &View::openMessageItem);
    connect(m_mainPane, &Main::resetMessageViewerPane, this, &View::resetMessageViewerPane);
    // Any change of selection clears the reader; a click fills it again after this.
    connect(m_mainPane, &QTreeWidget::itemSelectionChanged, m_textReader.data(), &TextReader::clear);
}

void MessageBrowserView::initializeWindow()
{
    m_splitter->addWidget(m_textReader);
    setWindowCaption(tr("MessageBrowserWindowTitle"), QString::fromStdString(MessageDispatcher::getServerName()),
                     QString());
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/folder3_mail.png")));
    m_textReader->setDocument(new TextDocument(m_textReader));
    m_textReader->setReadOnly(true);
    m_textReader->setTextInteractionFlags(Qt::NoTextInteraction);
    Settings settings;
    // Without stored geometry the window opens at 640 by 480, placed at 64, 48.
    settings.restoreWidgetGeometrySettings(this, Settings::ClassName, QSize(640, 480), QPoint(64, 48));
    placeOnScreen();
    // Shared out evenly, the three panes left the list too narrow for the
    // subject and both dates: the list takes most of the width.
    const int width = this->width();
    // For a window 1000 pixels wide this gives 200, 600 and 200.
    m_splitter->setSizes({width / 5, width * 3 / 5, width / 5});
}

void MessageBrowserView::initializeSidePane()
{
    // Right-clicking either pane shows the actions added to it as its menu.
    m_sidePane->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_sidePane->addActions({m_newMessageFolderAction, m_editMessageFolderAction, m_deleteMessageFolderAction});
    m_sidePane->setFocus();
}

void MessageBrowserView::initializeMainPane()
{
    // A double click opens the message instead of expanding the row to its permissions.
    m_mainPane->setExpandsOnDoubleClick(false);
    m_mainPane->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_mainPane->addActions({m_saveAction, m_editMessageAction, m_deleteMessageAction});
}

void MessageBrowserView::initializeFileMenu()
{
    m_saveAction->setIconVisibleInMenu(true);
    m_saveAllAction->setIconVisibleInMenu(true);
    m_fileMenu->insertSeparator(m_saveAction);
    m_fileMenu->insertSeparator(m_closeAction);
    m_saveAction->setShortcuts(QKeySequence::Save);
    m_closeAction->setShortcuts(QKeySequence::Close);
}

void MessageBrowserView::initializeEditMenu()
{
    m_editMenu->insertSeparator(m_deleteMessageFolderAction);
    m_editMenu->insertSeparator(m_searchMessagesAction);
    // Delete acts on the message list only: pressed in the folder tree it
    // must not take the message that happens to be current.
    m_deleteMessageAction->setShortcuts(QKeySequence::Delete);
    // The action belongs to the main pane as well as to the menus, so the shortcut fires only with
    // focus in that pane.
    m_deleteMessageAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_editMessageFolderAction->setShortcut(Qt::Key_F2);
    m_searchMessagesAction->setShortcuts(QKeySequence::Find);
}

void MessageBrowserView::initializeViewMenu()
{
    m_refreshAction->setIconVisibleInMenu(true);
    m_refreshAction->setStatusTip(tr("ViewRefreshStatusTip"));
    m_refreshAction->setShortcuts(QKeySequence::Refresh);
    // Permissions start collapsed; toggling the action expands or collapses every row.
    m_viewPermissionsAction->setCheckable(true);
    m_viewPermissionsAction->setChecked(false);
    m_viewPermissionsAction->setIconVisibleInMenu(true);
    m_viewPermissionsAction->setStatusTip(tr("ViewPermissionsStatusTip"));
    m_viewMenu->insertSeparator(m_viewPermissionsAction);
}

void MessageBrowserView::initializeStandardToolBar()
{
    // The base toolbar is set up first, then each group below is appended with a separator after
    // it, the last group included.
    AbstractViewWindow::initializeStandardToolBar();
    m_newMessageFolderAction->setToolTip(tr("NewMessageFolderToolTip"));
    m_newMessageAction->setToolTip(tr("NewMessageToolTip"));
    m_editMessageFolderAction->setToolTip(tr("EditMessageFolderToolTip"));
    m_editMessageAction->setToolTip(tr("EditMessageToolTip"));
    m_deleteMessageFolderAction->setToolTip(tr("DeleteMessageFolderToolTip"));
    m_deleteMessageAction->setToolTip(tr("DeleteMessageToolTip"));
    const std::initializer_list<QAction*> groups[] = {
        {m_newMessageFolderAction, m_newMessageAction},
        {m_saveAction, m_saveAllAction},
        {m_editMessageFolderAction, m_editMessageAction},
        {m_deleteMessageFolderAction, m_deleteMessageAction},
        {m_refreshAction},
        {m_viewPermissionsAction},
        {m_searchMessagesAction},
        {m_optionsAction},
    };
    for (const std::initializer_list<QAction*>& group : groups) {
        for (QAction* action : group)
            m_standardToolBar->addAction(action);
        m_standardToolBar->addSeparator();
    }
}

// Returns the row's working copy, unsaved ticks included. For an item outside any message row it
// returns an empty message, whose id is 0.
bd::Message MessageBrowserView::getMessage(const QTreeWidgetItem* item) const
{
    const QTreeWidgetItem* row = m_mainPane->getTopLevelItem(item);
    if (row == nullptr)
        return {};
    return utils::GetItemRecord<bd::Message>(*row, 0, EditedRecordRole);
}

// Example: a listing of folder 5 lists folder 5 but not folder 6. All-messages lists every folder,
// and Listing::Nothing lists none.
bool MessageBrowserView::listsFolder(int messageFolderId) const
{
    switch (m_listing) {
    case Listing::AllMessages:
        return true;
    case Listing::OneFolder:
        return m_mainPane->messageFolderId() == messageFolderId;
    default:
        return false;
    }
}

// ---- selections ----

void MessageBrowserView::messagesSelected()
{
    // Read before saving, since saveAllMessages may show a dialog. Mode 1 lists the root folder
    // only; any other mode lists every message.
    const int activationMode = MessageBrowserOptionsDialog::GetActivationMode();
    utils::WaitCursor waitCursor(true);
    // Saving may ask the user and send requests during which the window can be destroyed, so it is
    // checked before each further step.
    const QPointer<MessageBrowserView> self(this);
    saveAllMessages();
    if (!self)
        return;
    const bd::User& user = SessionUser();
    const int rootId = user.user_message_folder_id();
    // Both panes are emptied before the requests go out, so the replies fill clean panes.
    emit resetSidePane();
    emit resetMainPane(rootId);
    emit resetMessageViewerPane();
    // A new listing starts undiscarded and includes the tree, so a failed part clears the side
    // pane too; the tree counts as listed only once its reply is shown.
    m_foldersListed = false;
    m_listing = activationMode == 1 ? Listing::OneFolder : Listing::AllMessages;
    m_listingDiscarded = false;
    m_listingReadsTree = true;

    Send(*this, common::SelectMessageFolder, common::DefaultOpcode, FolderTreeRequest());
    if (!self)
        return;
    // Example: with mode 1 and root folder 12, both selects ask for folder 12; otherwise they ask
    // for no folder and get every message.
    listMessages(activationMode == 1 ? std::optional<int>(rootId) : std::nullopt, m_modeMessagesSelected);
}

void MessageBrowserView::messageFolderItemSelected(const bd::MessageFolder& messageFolder)
{
    utils::WaitCursor waitCursor(true);
    const QPointer<MessageBrowserView> self(this);
    saveAllMessages();
    if (!self)
        return;
    const int folderId = messageFolder.message_folder_id();
    emit resetMainPane(folderId);
    emit resetMessageViewerPane();
    m_listing = Listing::OneFolder;
    m_listingDiscarded = false;
    // A folder listing leaves the tree as it is, so a failed part clears only the main pane.
    m_listingReadsTree = false;

    listMessages(folderId, m_modeMessageFolderSelected);
}

// Asks for the user's own and received messages, of one folder or of all, and
// then enters the mode of that listing.
void MessageBrowserView::listMessages(std::optional<int> folderId, int mode)
{
    // One select reads the user's own messages and one reads the received ones; without a folder
    // id neither names a folder, and all are read. Each reply adds its rows through listReply.
    const QPointer<MessageBrowserView> self(this);
    const bd::User& user = SessionUser();
    bd::SelectMessageRequest messages;
    messages.set_message_user_id(user.user_id());
    if (folderId)
        messages.set_message_folder_id(*folderId);
    Send(*this, common::SelectMessage, common::DefaultOpcode, messages);
    bd::SelectMessageUserRequest received;
    received.set_message_user_user_id(user.user_id());
    if (folderId)
        received.set_message_user_message_folder_id(*folderId);
    Send(*this, common::SelectMessageUser, common::DefaultOpcode, received);
    if (!self)
        return;
    // Rows may already be there when the replies came back during the sends; only then is the list
    // scrolled, cleared of selection and focused.
    if (m_mainPane->topLevelItemCount() > 0) {
        m_mainPane->scrollToTop();
        m_mainPane->clearSelection();
        m_mainPane->setFocus();
    }
    setMode(mode);
}

// Also empties the cached rendering, so the next click reads its conversation afresh.
void MessageBrowserView::resetRendering()
{
    m_textReader->clear();
    m_currentMessage.Clear();
    m_renderedMessageId = DbId::m_NullId;
    m_renderedOwnEntry.clear();
    m_renderedChain.clear();
    nameEditMessageAction();
}

void MessageBrowserView::nameEditMessageAction()
{
    // The Edit action reads as Open for a received message, which opens in a reader rather than an
    // editor.
    const bool received = IsReceived(m_currentMessage);
    m_editMessageAction->setText(received ? tr("OpenMessage") : tr("EditMessage"));
    m_editMessageAction->setToolTip(received ? tr("OpenMessageToolTip") : tr("EditMessageToolTip"));
}

void MessageBrowserView::forgetCurrentMessage(int messageId)
{
    // Only the message being shown is cleared; removing any other row leaves the reader as it is.
    if (m_renderedMessageId == messageId)
        resetRendering();
}

void MessageBrowserView::messageItemClicked(QTreeWidgetItem* treeWidgetItem, int)
{
    QTreeWidgetItem* row = m_mainPane->getTopLevelItem(treeWidgetItem);
    if (row == nullptr)
        return;
    utils::WaitCursor waitCursor(true);
    // The row is refreshed first, so the working copy read next is the current one.
    emit updateMessageItem(row, 0);
    m_currentMessage = getMessage(row);
    nameEditMessageAction();
    // A tick on the current message changes only what its own entry may
    // show: the conversation is drawn from what was read for the first click.
    if (m_renderedMessageId != m_currentMessage.message_id()) {
        m_renderedOwnEntry = FormatMessageReplyContent(m_currentMessage);
        m_renderedChain = getChainText(m_currentMessage, false, false, false, false);
        m_renderedMessageId = m_currentMessage.message_id();
    }
    // The own entry is shown only while canDisplayMessage allows it, so a tick can hide it; the
    // conversation is shown either way.
    const QString own =
        canDisplayMessage(m_currentMessage, false, false, false, false) ? m_renderedOwnEntry : QString();
    // The reader given the rendering bounds it as it shows it, and so
    // knows whether to say that it was simplified.
    const QString joined = joinedMessageChain(own, m_renderedChain);
    bool simplified = false;
    // The bounded text is what the reader shows, and simplified reports whether bounding cut it
    // down.
    const QString whole = utils::BoundedRichText(joined, &simplified);
    m_textReader->clear();
    m_textReader->setHtml(whole);
    tellTextSimplified(simplified);
    // The caches go with m_currentMessage into editMessage: a received copy carries the whole
    // joined text, and an own message carries only the conversation above it.
    if (IsReceived(m_currentMessage))
        m_currentMessage.set_message_chain_cache(joined.toStdString());
    else
        m_currentMessage.set_message_parent_chain_cache(m_renderedChain.toStdString());
    setMode(m_modeMessageSelected);
}

void MessageBrowserView::messageItemClickedUpdateActions(QTreeWidgetItem* treeWidgetItem, int)
{
    enterModifiedMode(treeWidgetItem);
}

void MessageBrowserView::enterModifiedMode(const QTreeWidgetItem* item)
{
    // Example: with no row changed the mode is all-saved; if the clicked row is changed it is
    // modified; if only other rows are changed it is saved.
    if (!m_mainPane->isMessageModified()) {
        setMode(m_modeMessagesSaved);
        return;
    }
    setMode(item != nullptr && m_mainPane->isMessageModified(item) ? m_modeMessageModified : m_modeMessageSaved);
}

void MessageBrowserView::messageItemDoubleClicked(QTreeWidgetItem* treeWidgetItem, int)
{
    const QTreeWidgetItem* row = m_mainPane->getTopLevelItem(treeWidgetItem);
    // Only the message already shown is opened, so what opens is m_currentMessage with the
    // conversation cached by the click.
    if (row == nullptr || getMessage(row).message_id() != m_currentMessage.message_id())
        return;
    editMessage(m_currentMessage);
}

void MessageBrowserView::previewMessageItem(QTreeWidgetItem* treeWidgetItem)
{
    // The same two steps, in the same order, that a click runs.
    messageItemClicked(treeWidgetItem, 0);
    messageItemClickedUpdateActions(treeWidgetItem, 0);
}

void MessageBrowserView::openMessageItem(QTreeWidgetItem* treeWidgetItem)
{
    const QTreeWidgetItem* row = m_mainPane->getTopLevelItem(treeWidgetItem);
    if (row == nullptr)
        return;
    // The row Enter stands on may not be shown yet (the list was just read):
    // it is shown first, so that the window opened gets its conversation.
    if (getMessage(row).message_id() != m_currentMessage.message_id())
        previewMessageItem(treeWidgetItem);
    messageItemDoubleClicked(treeWidgetItem, 0);
}

void MessageBrowserView::viewRefresh()
{
    // Refresh repeats the choice of the side pane's current item; with no current item the panes
    // are shown again.
    const QTreeWidgetItem* item = m_sidePane->currentItem();
    if (item == nullptr)
        emit showPanes();
    else if (item->type() == MessagesItem)
        messagesSelected();
    else if (item->type() == MessageFolderItem)
        messageFolderItemSelected(utils::GetItemRecord<bd::MessageFolder>(*item, 0, MessageFolderItemRole));
    m_mainPane->setFocus();
}

void MessageBrowserView::viewPermissionsToggled(bool checked)
{
    // Expanding shows each message's Permissions row and its check rows.
    if (checked)
        m_mainPane->expandAll();
    else
        m_mainPane->collapseAll();
}

void MessageBrowserView::toolsOptions()
{
    MessageBrowserOptionsDialog dialog(this);
    utils::Prompter::instance().exec(dialog);
}

void MessageBrowserView::closeEvent(QCloseEvent* event)
{
    // Once the unsaved-work prompt was answered with Save or Discard, closing does not ask again.
    if (!m_unsavedSettled)
        saveAllMessages();
    AbstractBrowserView::closeEvent(event);
}

// ---- requests ----

std::optional<std::string> MessageBrowserView::askFolderName(const QString& title, const QString& current)
{
    // Returns nothing when the user cancels or enters only blanks.
    const std::optional<QString> entered =
        utils::Prompter::instance().getText(this, title, tr("MessageFolderName"), QLineEdit::Normal, current);
    if (!entered)
        return std::nullopt;
    // A name of blanks only would be a folder no one can tell from another.
    const QString name = entered->trimmed();
    if (name.isEmpty()) {
        utils::Prompter::warning(this, title, tr("MessageFolderNameIsEmptyWarning"));
        return std::nullopt;
    }
    return name.toStdString();
}

void MessageBrowserView::newMessageFolder(int messageFolderParentId)
{
    const std::optional<std::string> name = askFolderName(tr("NewMessageFolderInputDialog"), QString());
    if (!name)
        return;
    // The whole record is sent without an id; the id the server assigns is taken from the reply in
    // handleInsertMessageFolder.
    bd::InsertMessageFolderRequest request;
    bd::MessageFolder& folder = *request.mutable_message_folder();
    folder.set_message_folder_user_id(SessionUser().user_id());
    folder.set_message_folder_parent_id(messageFolderParentId);
    folder.set_message_folder_name(*name);
    folder.set_message_folder_description(std::string());
    folder.set_message_folder_properties(0);
    // The creation date is the current universal time, in the database's timestamp format.
    folder.set_message_folder_creation_date(DbTimestamp(utils::Clock::universalTime()).toDbString());
    bd::SecurityDescriptor& descriptor = *folder.mutable_message_folder_security_descriptor();
    descriptor.set_active(1);
    descriptor.set_active_region(std::string());
    descriptor.set_active_from("00:00:00");
    descriptor.set_active_to("00:00:00");
    descriptor.set_audits(0);
    descriptor.set_password(std::string());
    descriptor.set_permissions(0);
    descriptor.set_session_duration(0);
    descriptor.set_expiration_date(DbTimestamp::m_MaxTimestamp);
    descriptor.set_expiration_action(0);
    SendWaiting(*this, common::InsertMessageFolder, common::DefaultOpcode, request);
}

void MessageBrowserView::editMessageFolder(const bd::MessageFolder& messageFolder)
{
    const std::optional<std::string> name =
        askFolderName(tr("EditMessageFolderInputDialog"), utils::FromUtf8(messageFolder.message_folder_name()));
    if (!name)
        return;
    // Only the id and the new name are sent; handleUpdateMessageFolder emits this partial record
    // and the side pane merges it into the listed one.
    bd::UpdateMessageFolderRequest request;
    request.mutable_message_folder()->set_message_folder_id(messageFolder.message_folder_id());
    request.mutable_message_folder()->set_message_folder_name(*name);
    SendWaiting(*this, common::UpdateMessageFolder, common::DefaultOpcode, request);
}

void MessageBrowserView::deleteMessageFolder(const bd::MessageFolder& messageFolder)
{
    const QString text = tr("DeleteMessageFolderDialogText") + QStringLiteral("\n\n")
        + utils::FromUtf8(messageFolder.message_folder_name());
    // Cancel is the default, so Enter alone does not delete.
    if (utils::Prompter::instance().message(this, QMessageBox::Question, tr("DeleteMessageFolderDialogTitle"), text,
                                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    bd::DeleteMessageFolderRequest request;
    request.set_message_folder_id(messageFolder.message_folder_id());
    SendWaiting(*this, common::DeleteMessageFolder, common::DefaultOpcode, request);
}

void MessageBrowserView::newMessage(int messageFolderId)
{
    bd::InsertMessageRequest request;
    bd::Message& message = *request.mutable_message();
    // The writer prepares the message for the session user in the given folder; the dialog edits
    // that same message through its pointer, and the request is sent only when the dialog is
    // accepted.
    MessageWriter writer(message, SessionUser());
    writer.setFolderId(messageFolderId);
    {
        CreateMessageDialog dialog(&message, this);
        if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted)
            return;
    }
    SendWaiting(*this, common::InsertMessage, common::DefaultOpcode, request);
}

void MessageBrowserView::editMessage(const bd::Message& message)
{
    bd::OpenMessageRequest request;
    bd::Message& opened = *request.mutable_message();
    // The copy keeps the caches messageItemClicked stored on the current message.
    opened = message;
    // The editor saves the record whole: it starts from the permissions the
    // server holds, never from ticks this window has not saved.
    if (const QTreeWidgetItem* row = m_mainPane->findMessageItem(message.message_id())) {
        // The descriptor is replaced only when the row's stored copy is of this same message.
        const bd::Message stored = utils::GetItemRecord<bd::Message>(*row, 0, StoredRecordRole);
        if (stored.message_id() == message.message_id())
            *opened.mutable_message_security_descriptor() = stored.message_security_descriptor();
    }
    // A received message opens in a reader and an own message in an editor.
    SendWaiting(*this, IsReceived(message) ? common::OpenMessageReader : common::OpenMessageEditor,
                common::DefaultOpcode, request);
}

void MessageBrowserView::handleOpenMessage(const bd::Message& message)
{
    // Only a received copy whose first property bit is set is changed; that bit is cleared and the
    // rest kept. Example: properties 5 become 4.
    if (!IsReceived(message) || !message.has_message_user_properties() || (message.message_user_properties() & 1U) == 0)
        return;
    bd::UpdateMessageUserRequest request;
    bd::Message& change = *request.mutable_message();
    change.set_message_id(message.message_id());
    // The change names the recipient entry by message and session user and carries only the new
    // properties.
    change.set_message_user_message_id(message.message_id());
    change.set_message_user_user_id(SessionUser().user_id());
    change.set_message_user_properties(message.message_user_properties() & ~1U);
    SendWaiting(*this, common::UpdateMessageUser, common::DefaultOpcode, request);
}

void MessageBrowserView::moveMessage(const bd::Message& message, int messageFolderId)
{
    // The request names the message by id only; the audit line of the move
    // names it by the subject of the record this window holds.
    const QTreeWidgetItem* held = m_mainPane->findMessageItem(message.message_id());
    const std::string subject = held != nullptr
        ? utils::GetItemRecord<bd::Message>(*held, 0, StoredRecordRole).message_subject()
        : message.message_subject();
    // Held until the function returns, across the send below.
    const MovedMessage audited(message.message_id(), subject);
    // A received copy moves through the recipient entry, an own message through the message
    // itself. Both carry MoveMessage as the minor code, which sends their replies down
    // handleMoveMessage.
    if (IsReceived(message)) {
        bd::UpdateMessageUserRequest request;
        bd::Message& change = *request.mutable_message();
        change.set_message_id(message.message_id());
        change.set_message_user_message_id(message.message_id());
        change.set_message_user_user_id(SessionUser().user_id());
        change.set_message_user_message_folder_id(messageFolderId);
        SendWaiting(*this, common::UpdateMessageUser, common::MoveMessage, request);
        return;
    }
    bd::UpdateMessageRequest request;
    request.mutable_message()->set_message_id(message.message_id());
    request.mutable_message()->set_message_folder_id(messageFolderId);
    SendWaiting(*this, common::UpdateMessage, common::MoveMessage, request);
}

void MessageBrowserView::deleteMessage(const bd::Message& message)
{
    // The subject is another user's text for a received message: the box
    // shows it as typed.
    const QString text =
        tr("DeleteMessageDialogText") + QStringLiteral("\n\n") + utils::FromUtf8(message.message_subject());
    if (utils::Prompter::instance().message(this, QMessageBox::Question, tr("DeleteMessageDialogTitle"), text,
                                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    // For a received message only the user's own copy is deleted; the message stays with its
    // author.
    if (IsReceived(message)) {
        bd::DeleteMessageUserRequest request;
        request.set_message_user_user_id(SessionUser().user_id());
        request.set_message_user_message_id(message.message_id());
        SendWaiting(*this, common::DeleteMessageUser, common::DefaultOpcode, request);
        return;
    }
    bd::DeleteMessageRequest request;
    request.set_message_id(message.message_id());
    // The server deletes only its author's message and checks whose it is.
    request.set_message_user_id(message.message_user_id());
    request.set_message_subject(message.message_subject());
    SendWaiting(*this, common::DeleteMessage, common::DefaultOpcode, request);
}

void MessageBrowserView::saveMessage()
{
    // Saves the row holding the current item; a received row is never sent, whatever its ticks.
    const QTreeWidgetItem* row = m_mainPane->getTopLevelItem(m_mainPane->currentItem());
    if (row == nullptr)
        return;
    bd::Message edited;
    bd::Message stored;
    if (!m_mainPane->isMessageModified(row, edited, stored) || IsReceived(edited))
        return;
    bd::UpdateMessageRequest request;
    *request.mutable_message() = edited;
    SendWaiting(*this, common::UpdateMessage, common::DefaultOpcode, request);
}

QMessageBox::StandardButton MessageBrowserView::askToSavePermissions(QMessageBox::StandardButtons buttons,
                                                                     QMessageBox::StandardButton defaultButton)
{
    // NoButton means there was nothing to ask about, which callers tell apart from any answer.
    QList<QString> subjects;
    if (!m_mainPane->isMessageModified(subjects))
        return QMessageBox::NoButton;
    // Subjects are text users wrote: one a line, shown as typed.
    return utils::Prompter::instance().message(this, QMessageBox::Question,
                                               tr("SaveModifiedPermissionsConfirmationWindowTitle"),
                                               tr("SaveModifiedPermissionsConfirmation") + QStringLiteral("\n\n")
                                                   + QStringList(subjects).join(QLatin1Char('\n')),
                                               buttons, defaultButton);
}

// Rows are read in display order; received rows are skipped even when their ticks differ.
QList<bd::Message> MessageBrowserView::changedOwnMessages() const
{
    QList<bd::Message> changed;
    for (int i = 0; i < m_mainPane->topLevelItemCount(); ++i) {
        bd::Message edited;
        bd::Message stored;
        if (m_mainPane->isMessageModified(m_mainPane->topLevelItem(i), edited, stored) && !IsReceived(edited))
            changed.append(edited);
    }
    return changed;
}

void MessageBrowserView::sendChangedPermissions()
{
    // Each reply refreshes its row, which may sort it elsewhere: the rows to
    // save are named by id before the first request.
    const QList<bd::Message> changed = changedOwnMessages();
    const QPointer<MessageBrowserView> self(this);
    for (const bd::Message& message : changed) {
        // A reply handled during a send may have destroyed the window, so this is checked before
        // each request.
        if (!self)
            return;
        bd::UpdateMessageRequest request;
        *request.mutable_message() = message;
        SendWaiting(*this, common::UpdateMessage, common::DefaultOpcode, request);
    }
}

void MessageBrowserView::saveAllMessages()
{
    // No throws the ticks away: Enter must keep them.
    const QMessageBox::StandardButton answer =
        askToSavePermissions(QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // NoButton: no row was changed, so nothing is saved and the mode stays.
    if (answer == QMessageBox::NoButton)
        return;
    if (answer != QMessageBox::Yes) {
        // Only the mode changes here; the rows and their ticks are left as they are.
        setMode(m_modeMessageReverted);
        return;
    }
    sendChangedPermissions();
}

AbstractViewWindow::UnsavedWork MessageBrowserView::askUnsavedWork()
{
    // Once settled, the window reports no unsaved work. Any answer but Save or Discard, such as
    // closing the box, counts as Cancel.
    if (m_unsavedSettled)
        return UnsavedWork::None;
    switch (askToSavePermissions(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::NoButton: return UnsavedWork::None;
    case QMessageBox::Save: return UnsavedWork::Save;
    case QMessageBox::Discard: return UnsavedWork::Discard;
    default: return UnsavedWork::Cancel;
    }
}

bool MessageBrowserView::settleUnsavedWork(UnsavedWork answer)
{
    // Save and Discard settle the work, so closeEvent does not ask again.
    m_unsavedSettled = answer == UnsavedWork::Save || answer == UnsavedWork::Discard;
    if (answer == UnsavedWork::Save) {
        const QPointer<MessageBrowserView> self(this);
        sendChangedPermissions();
        // A save the server refused leaves its row changed: the window stays.
        return self && changedOwnMessages().isEmpty();
    }
    // Discard and None let the window go; Cancel keeps it.
    return answer != UnsavedWork::Cancel;
}

void MessageBrowserView::searchMessages()
{
    // "Messages" carries the root folder's record, so the search can run on the root as well as on
    // a folder.
    const QTreeWidgetItem* item = m_sidePane->getSelectedTreeWidgetItem();
    if (item == nullptr
        || item->data(0, MessageFolderItemRole).metaType() != QMetaType::fromType<bd::MessageFolder>())
        return;
    const int folderId = utils::GetItemRecord<bd::MessageFolder>(*item, 0, MessageFolderItemRole).message_folder_id();
    bd::Messages chosen;
    {
        MessageSearchDialog dialog(folderId, SessionUser().user_id(), this);
        if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted)
            return;
        chosen = dialog.selectedMessages();
    }
    const QPointer<MessageBrowserView> self(this);
    // Each chosen message is opened in turn, and the window is checked before each one.
    for (const bd::Message& message : chosen.message()) {
        if (!self)
            return;
        editMessage(message);
    }
}

// ---- replies ----

void MessageBrowserView::receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                      const std::string& request, const common::Ercode majorErcode,
                                      const common::Ercode minorErcode, const std::string& reply)
{
    runAtBusEdge(majorOpcode, [&] {
        // The reply's parts are bundled once for the change handlers.
        const Delivery delivery{majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply};
        switch (majorOpcode) {
        case common::SelectMessageFolder:
        case common::SelectMessage:
        case common::SelectMessageUser:
            // Several browsers may be open: each lists only what it asked for.
            if (isOwnReply(majorOpcode, minorOpcode, request))
                listReply(majorOpcode, minorOpcode, majorErcode, minorErcode, reply);
            break;
        case common::InsertMessageFolder:
            handleInsertMessageFolder(delivery);
            break;
        case common::UpdateMessageFolder:
            handleUpdateMessageFolder(delivery);
            break;
        case common::DeleteMessageFolder:
            handleDeleteMessageFolder(delivery);
            break;
        case common::InsertMessage:
            handleInsertMessage(delivery);
            break;
        case common::UpdateMessage:
            handleUpdateMessage(delivery);
            break;
        case common::UpdateMessageUser:
            handleUpdateMessageUser(delivery);
            break;
        case common::DeleteMessage:
            handleDeleteMessage(delivery);
            break;
        case common::InsertMessageUser:
            handleInsertMessageUser(delivery);
            break;
        case common::DeleteMessageUser:
            handleDeleteMessageUser(delivery);
            break;
        default:
            break;
        }
    });
}

void MessageBrowserView::listReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                   const common::Ercode majorErcode, const common::Ercode minorErcode,
                                   const std::string& reply)
{
    // Listings and the single-message selects sent by handleMoveMessage use the default minor
    // code; a reply under any other minor code is ignored here.
    if (minorOpcode != common::DefaultOpcode)
        return;
    utils::WaitCursor waitCursor(true);
    switch (majorOpcode) {
    case common::SelectMessageFolder: {
        bd::SelectMessageFolderReply list;
        if (!takeListingPart(common::JudgeReply(majorErcode, minorErcode, reply, list)))
            return;
        // During a look-up the folder reply is compared with the tree rather than appended to it.
        if (m_lookUp != LookUp::None) {
            showFoldersAsHeld(list.message_folder());
            break;
        }
        // Folders arriving now mark the tree as listed, which makes later folder changes and lost
        // answers update it.
        m_foldersListed = true;
        for (const bd::MessageFolder& folder : list.message_folder())
            emit addMessageFolderItem(folder);
        break;
    }
    case common::SelectMessage: {
        bd::SelectMessageReply list;
        if (!takeListingPart(common::JudgeReply<common::ReplyRule::ErrorCodes>(majorErcode, minorErcode, reply, list)))
            return;
        addMessageItems(list.message());
        // Rows just added are expanded or collapsed to match the View Permissions action.
        viewPermissionsToggled(m_viewPermissionsAction->isChecked());
        break;
    }
    case common::SelectMessageUser: {
        bd::SelectMessageUserReply list;
        if (!takeListingPart(
                common::JudgeReply<common::ReplyRule::ErrorCodes>(majorErcode, minorErcode, reply, list)))
            return;
        addMessageItems(list.message());
        break;
    }
    default:
        break;
    }
}

bool MessageBrowserView::takeListingPart(const common::ReplyJudgement& judgement)
{
    // During a look-up the outcome is only recorded for lookUp to return. Otherwise, once a
    // listing is discarded, every later part is dropped, and the first failed part discards it.
    const bool read = judgement.succeeded();
    if (m_lookUp != LookUp::None) {
        m_lookUp = read ? LookUp::Read : LookUp::NotRead;
        return read;
    }
    if (m_listingDiscarded)
        return false;
    if (!read)
        discardListing();
    return read;
}

void MessageBrowserView::discardListing()
{
    // A listing comes in parts (folders, own and received messages); half
    // of one reads as messages and folders deleted, so none of it is shown.
    m_listingDiscarded = true;
    if (m_listingReadsTree) {
        emit resetSidePane();
        m_foldersListed = false;
    }
    // The list is emptied but stays on its folder, and its id feeds later checks.
    emit resetMainPane(m_mainPane->messageFolderId());
    emit resetMessageViewerPane();
    m_listing = Listing::Nothing;
    utils::Prompter::warning(this, utils::BoxTitle(this), tr("ListingNotReadEr"));
}

template <class Request>
bool MessageBrowserView::lookUp(common::Opcode majorOpcode, const Request& request)
{
    // The answer comes back on the bus before the send returns.
    const QScopedValueRollback<LookUp> running(m_lookUp, LookUp::Asked);
    SendWaiting(*this, majorOpcode, common::DefaultOpcode, request);
    return m_lookUp == LookUp::Read;
}

void MessageBrowserView::addMessageItems(const google::protobuf::RepeatedPtrField<bd::Message>& messages)
{
    // Outside a look-up every row goes to the pane, which refreshes the ones already listed.
    if (m_lookUp == LookUp::None) {
        m_mainPane->addMessageItems(messages);
        return;
    }
    // The rows listed already may hold ticks not yet saved: only what the
    // list lacks is taken.
    google::protobuf::RepeatedPtrField<bd::Message> fresh;
    for (const bd::Message& message : messages) {
        if (m_mainPane->findMessageItem(message.message_id()) == nullptr)
            *fresh.Add() = message;
    }
    m_mainPane->addMessageItems(fresh);
}

bool MessageBrowserView::readFoldersAgain()
{
    // A tree that was never listed has nothing to correct, and counts as read.
    if (!m_foldersListed)
        return true;
    return lookUp(common::SelectMessageFolder, FolderTreeRequest());
}

void MessageBrowserView::showFoldersAsHeld(const google::protobuf::RepeatedPtrField<bd::MessageFolder>& folders)
{
    // Example: shown folders {3, 4} and a reply holding {4, 5}: 5 is added, 4 updated, and 3
    // removed as gone.
    std::vector<int> shown;
    QTreeWidgetItem* root = m_sidePane->rootItem();
    for (int i = 0; i < root->childCount(); ++i) {
        const QTreeWidgetItem* item = root->child(i);
        if (item->type() == MessageFolderItem)
            shown.push_back(utils::GetItemRecord<bd::MessageFolder>(*item, 0, MessageFolderItemRole).message_folder_id());
    }
    for (const bd::MessageFolder& folder : folders) {
        const auto known = std::find(shown.begin(), shown.end(), folder.message_folder_id());
        if (known == shown.end()) {
            emit addMessageFolderItem(folder);
            continue;
        }
        shown.erase(known);
        emit updateMessageFolderItem(folder);
    }
    // What is left the server no longer holds.
    for (const int gone : shown)
        removeFolder(gone);
}

void MessageBrowserView::reportRefusal(const common::ReplyJudgement& judgement, const QString& clashText,
                                       const QString& referencedText)
{
    const QString title = utils::BoxTitle(this);
    // The clash text is used only when given. The checks run in order: unique clash, reference,
    // message chain, then a generic warning.
    if (!clashText.isEmpty() && judgement.refusedWithSqlc(common::UniqueViolationSqlc))
        utils::Prompter::information(this, title, clashText);
    else if (judgement.refusedWithSqlc(common::ForeignKeyViolationSqlc))
        utils::Prompter::information(this, title,
                                     referencedText.isEmpty() ? tr("CannotDeleteReferencedMessage") : referencedText);
    else if (judgement.refusedWithSqls(common::MessageChainSqls))
        utils::Prompter::information(this, title, tr("CannotDeleteMessageInChain"));
    else
        utils::Prompter::warning(this, title, tr("ChangeNotMadeWarning"));
}

template <class Request, class Reply>
bool MessageBrowserView::takeChange(const Delivery& delivery, Request& change, Reply& answer, const QString& clashText,
                                    const QString& referencedText, bool (*complete)(const Reply&))
{
    // A request that cannot be parsed takes no part in the change.
    if (!change.ParseFromString(delivery.request))
        return false;
    common::ReplyJudgement judgement =
        common::JudgeReply(delivery.majorErcode, delivery.minorErcode, delivery.reply, answer);
    // A success without the data the caller needs is judged as failed, so it takes the lost-answer
    // path.
    if (judgement.succeeded() && complete != nullptr && !complete(answer))
        judgement = common::FailedReply(delivery.majorErcode, delivery.minorErcode);
    if (judgement.succeeded())
        return true;
    const bool own = isOwnReply(delivery.majorOpcode, delivery.minorOpcode, delivery.request);
    // With no usable answer every browser handles the loss; a plain refusal is shown only to the
    // window that asked.
    if (judgement.failed())
        takeLostAnswer(std::is_same_v<Request, bd::InsertMessageFolderRequest> ||
                           std::is_same_v<Request, bd::UpdateMessageFolderRequest> ||
                           std::is_same_v<Request, bd::DeleteMessageFolderRequest>,
                       own);
    else if (own)
        reportRefusal(judgement, clashText, referencedText);
    return false;
}

void MessageBrowserView::takeLostAnswer(bool folderChange, bool own)
{
    const QPointer<MessageBrowserView> self(this);
    // Every browser's tree shows a folder change the server may have made.
    const bool read = folderChange && readFoldersAgain();
    if (!self || !own)
        return;
    const QString title = utils::BoxTitle(this);
    if (!folderChange)
        utils::Prompter::warning(this, title, tr("ChangeNoReplyRefresh"));
    else
        utils::Prompter::warning(this, title, read ? tr("ChangeNoReply") : tr("ChangeNoReplyNotRead"));
}

namespace {

QString FolderClash(const bd::MessageFolder& folder)
{
    // The clash message names the folder that could not be made or renamed.
    return MessageBrowserView::tr("MessageFolderAlreadyExists").arg(utils::FromUtf8(folder.message_folder_name()));
}

} // namespace

void MessageBrowserView::handleInsertMessageFolder(const Delivery& delivery)
{
    bd::InsertMessageFolderRequest inserted;
    bd::InsertMessageFolderReply answer;
    // A folder without the id the server gave it could be neither renamed
    // nor deleted.
    if (!inserted.ParseFromString(delivery.request)
        || !takeChange(delivery, inserted, answer, FolderClash(inserted.message_folder()), {},
                       +[](const bd::InsertMessageFolderReply& r) { return r.has_message_folder_id(); })
        || !m_foldersListed)
        return;
    bd::MessageFolder folder = inserted.message_folder();
    // The listed folder gets the id the server assigned, so it can later be renamed or deleted.
    folder.set_message_folder_id(answer.message_folder_id());
    emit addMessageFolderItem(folder);
}

void MessageBrowserView::handleUpdateMessageFolder(const Delivery& delivery)
{
    bd::UpdateMessageFolderRequest updated;
    bd::UpdateMessageFolderReply answer;
    if (!updated.ParseFromString(delivery.request)
        || !takeChange(delivery, updated, answer, FolderClash(updated.message_folder())))
        return;
    // The side pane merges this partial record into the one it lists.
    emit updateMessageFolderItem(updated.message_folder());
}

void MessageBrowserView::handleDeleteMessageFolder(const Delivery& delivery)
{
    bd::DeleteMessageFolderRequest deleted;
    bd::DeleteMessageFolderReply answer;
    if (!takeChange(delivery, deleted, answer, {}, tr("CannotDeleteNonEmptyMessageFolder")))
        return;
    // A browser that has listed nothing yet has no folder to lose.
    if (!m_foldersListed && m_listing == Listing::Nothing)
        return;
    removeFolder(deleted.message_folder_id());
}

void MessageBrowserView::removeFolder(int messageFolderId)
{
    utils::WaitCursor waitCursor(true);
    // Worked out before the removal: once the listed folder is gone the listing becomes Nothing,
    // and later replies stop adding to it.
    const bool shown = m_listing == Listing::OneFolder && m_mainPane->messageFolderId() == messageFolderId;
    emit removeMessageFolderItem(messageFolderId);
    emit removeMessageFolderMessageItems(messageFolderId);
    if (shown)
        m_listing = Listing::Nothing;
    setMode(m_modeMessageFolderDeleted);
}

void MessageBrowserView::handleInsertMessage(const Delivery& delivery)
{
    bd::InsertMessageRequest inserted;
    bd::InsertMessageReply answer;
    if (!inserted.ParseFromString(delivery.request))
        return;
    common::ReplyJudgement judgement =
        common::JudgeReply(delivery.majorErcode, delivery.minorErcode, delivery.reply, answer);
    // A message without the id the server gave it could not be opened,
    // saved or deleted.
    if (judgement.succeeded() && (!answer.has_message_id() || answer.message_id() == 0))
        judgement = common::FailedReply(delivery.majorErcode, delivery.minorErcode);
    const bool own = isOwnReply(delivery.majorOpcode, delivery.minorOpcode, delivery.request);
    if (judgement.failed()) {
        // Lost on its way back, the answer leaves the message perhaps made:
        // the server is asked what the folder now holds.
        const QPointer<MessageBrowserView> self(this);
        // The wait for the look-up happens here, before any warning is shown.
        const bool readAgain = lookForNewMessages(MessageReader(inserted.message()).folderId());
        if (self && own)
            utils::Prompter::warning(this, utils::BoxTitle(this),
                                     readAgain ? tr("MessageMayHaveBeenCreated")
                                               : tr("MessageMayHaveBeenCreatedNotRead"));
        return;
    }
    if (!judgement.succeeded()) {
        if (own)
            reportRefusal(judgement, {}, {});
        return;
    }
    bd::Message message = inserted.message();
    message.set_message_id(answer.message_id());
    // Only a browser that lists the message's folder adds the row.
    if (listsFolder(MessageReader(message).folderId())) {
        utils::WaitCursor waitCursor(true);
        emit addMessageItem(message);
    }
    if (own) {
        bd::OpenMessageRequest open;
        *open.mutable_message() = message;
        // Only the window that asked opens the new message in an editor.
        Send(*this, common::OpenMessageEditor, common::DefaultOpcode, open);
    }
}

bool MessageBrowserView::lookForNewMessages(int messageFolderId)
{
    // A folder this window does not list needs no reading, and counts as read. Only own messages
    // are selected, and through the look-up path only rows missing from the list are added.
    if (!listsFolder(messageFolderId))
        return true;
    bd::SelectMessageRequest select;
    select.set_message_user_id(SessionUser().user_id());
    select.set_message_folder_id(messageFolderId);
    return lookUp(common::SelectMessage, select);
}

void MessageBrowserView::handleMoveMessage(int messageId, int messageFolderId, bool received)
{
    // A browser listing nothing keeps nothing for a move to change.
    if (m_listing == Listing::Nothing)
        return;
    QTreeWidgetItem* row = m_mainPane->findMessageItem(messageId);
    // Moved out of what is listed: the row goes, and so does its rendering if shown.
    if (!listsFolder(messageFolderId)) {
        if (row != nullptr) {
            forgetCurrentMessage(messageId);
            emit removeMessageItem(messageId);
        }
        return;
    }
    if (row != nullptr) {
        // The row keeps everything but the folder: the request names no more.
        const QSignalBlocker blocker(m_mainPane);
        // Both copies get the new folder, so they go on differing only in their ticks.
        for (const int role : {StoredRecordRole, EditedRecordRole}) {
            bd::Message record = utils::GetItemRecord<bd::Message>(*row, 0, role);
            SetFolder(record, messageFolderId);
            utils::SetItemRecord(*row, 0, role, record);
        }
        // The message shown gets the new folder too, so an edit or move from it starts from there.
        if (m_currentMessage.message_id() == messageId)
            SetFolder(m_currentMessage, messageFolderId);
        return;
    }
    // New to this list: read as the server now has it.
    const bd::User& user = SessionUser();
    // Moved in from a folder not listed: the message is selected by id, and listReply adds its
    // row.
    if (received) {
        bd::SelectMessageUserRequest select;
        select.set_message_user_user_id(user.user_id());
        select.set_message_user_message_id(messageId);
        Send(*this, common::SelectMessageUser, common::DefaultOpcode, select);
    } else {
        bd::SelectMessageRequest select;
        select.set_message_user_id(user.user_id());
        select.set_message_id(messageId);
        Send(*this, common::SelectMessage, common::DefaultOpcode, select);
    }
}

void MessageBrowserView::handleUpdateMessage(const Delivery& delivery)
{
    bd::UpdateMessageRequest updated;
    bd::UpdateMessageReply answer;
    if (!takeChange(delivery, updated, answer))
        return;
    const bd::Message& message = updated.message();
    utils::WaitCursor waitCursor(true);
    if (delivery.minorOpcode == common::MoveMessage) {
        handleMoveMessage(message.message_id(), message.message_folder_id(), false);
        return;
    }
    // Ticks this window has not saved stay on the row.
    m_mainPane->mergeSavedMessageItem(message);
    if (m_currentMessage.message_id() == message.message_id() && m_renderedMessageId == message.message_id()) {
        // What the user reads is the saved message now.
        m_renderedMessageId = DbId::m_NullId;
        if (QTreeWidgetItem* row = m_mainPane->findMessageItem(message.message_id()))
            messageItemClicked(row, 0);
    }
    // With a listing shown, the Save actions follow whether any row still differs.
    if (m_listing != Listing::Nothing)
        enterModifiedMode(m_mainPane->currentItem());
}

void MessageBrowserView::handleUpdateMessageUser(const Delivery& delivery)
{
    bd::UpdateMessageUserRequest updated;
    bd::UpdateMessageUserReply answer;
    if (!takeChange(delivery, updated, answer))
        return;
    const bd::Message& change = updated.message();
    // Another user's copy is no row of this user's lists.
    if (change.message_user_user_id() != SessionUser().user_id())
        return;
    const int messageId = change.message_user_message_id();
    utils::WaitCursor waitCursor(true);
    if (delivery.minorOpcode == common::MoveMessage) {
        handleMoveMessage(messageId, change.message_user_message_folder_id(), true);
        return;
    }
    // Read now: every browser stops showing it as unread.
    if (const QTreeWidgetItem* row = m_mainPane->findMessageItem(messageId)) {
        bd::Message record = utils::GetItemRecord<bd::Message>(*row, 0, StoredRecordRole);
        // The first property bit is now clear, so the row stops showing the message as unread.
        if (change.has_message_user_properties() && (change.message_user_properties() & 1U) == 0)
            m_mainPane->handleOpenMessage(record);
    }
    // The shown message takes the new properties, so a later edit or open starts from them.
    if (m_currentMessage.message_id() == messageId && change.has_message_user_properties())
        m_currentMessage.set_message_user_properties(change.message_user_properties());
}

void MessageBrowserView::handleDeleteMessage(const Delivery& delivery)
{
    bd::DeleteMessageRequest deleted;
    bd::DeleteMessageReply answer;
    // Only a browser that lists the message removes it and changes mode.
    if (!takeChange(delivery, deleted, answer) || m_mainPane->findMessageItem(deleted.message_id()) == nullptr)
        return;
    utils::WaitCursor waitCursor(true);
    forgetCurrentMessage(deleted.message_id());
    emit removeMessageItem(deleted.message_id());
    setMode(m_modeMessageDeleted);
}

void MessageBrowserView::handleInsertMessageUser(const Delivery& delivery)
{
    // Whatever the server answered, the row's To is read again at its next
    // refresh: a lost reply may hide an addressee that was added.
    bd::InsertMessageUserRequest inserted;
    // The addressees are forgotten even if the insert failed or its reply was lost.
    if (inserted.ParseFromString(delivery.request))
        m_mainPane->forgetAddressees(inserted.message().message_user_message_id());
}

void MessageBrowserView::handleDeleteMessageUser(const Delivery& delivery)
{
    bd::DeleteMessageUserRequest deleted;
    bd::DeleteMessageUserReply answer;
    if (!takeChange(delivery, deleted, answer))
        return;
    // An editor that takes an addressee off the user's own message removes
    // that addressee's copy, not the user's row.
    if (deleted.message_user_user_id() != SessionUser().user_id()) {
        m_mainPane->forgetAddressees(deleted.message_user_message_id());
        return;
    }
    // Only a listed copy is removed.
    if (m_mainPane->findMessageItem(deleted.message_user_message_id()) == nullptr)
        return;
    utils::WaitCursor waitCursor(true);
    forgetCurrentMessage(deleted.message_user_message_id());
    emit removeMessageItem(deleted.message_user_message_id());
    setMode(m_modeMessageDeleted);
}

/*
 * Runs a browser window over the server's folders, documents, folder keys, document keys, group
 * keys and users. The side pane holds shortcuts that choose a place, and the main pane lists what
 * is in it. Each user action builds a protobuf request and sends it through the window. Replies
 * come back through receiveReply, which passes listings to listReply and changes to one handler
 * per opcode. Those handlers emit signals that initializeWindow connected to the panes' slots, so
 * the panes add, rename or remove items. switchActions enables the ten item actions in a fixed
 * order after each selection change. Three fields carry state between calls: m_listingFailed hides
 * a partly read listing until the pane is cleared, m_typedOutcome brings a reply's outcome back to
 * the create and rename loops, and m_movingName holds a moved item's name while its update is
 * sent.
 */
#include "documentbrowserview.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include <QApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QKeySequence>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>

#include "createdocumentdialog.h"
#include "createfolderdialog.h"
#include "deletedocumentreply3.pb.h"
#include "documentkeyopener.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "documenttransfer.h"
#include "documentwriter.h"
#include "folderwriter.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "insertfolderreply3.pb.h"
#include "insertfolderrequest3.pb.h"
#include "prompter.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatefolderreply3.pb.h"
#include "updatefolderrequest3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "evcode.h"
#include "folderdocumentsearchdialog.h"
#include "folderkeydocumentsearchdialog.h"
#include "folderkeyopener.h"
#include "folderkeyreader.h"
#include "groupkeyreader.h"
#include "linguist.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "prompter.h"
#include "registry.h"
#include "clock.h"
#include "dbid.h"
#include "directrequest.h"
#include "waitcursor.h"
#include "replyjudgement.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "selectgroupkeyrequest3.pb.h"
#include "selectgroupkeyreply3.pb.h"
#include "selectuserreply3.pb.h"
#include "selectuserrequest3.pb.h"
#include "sessionduration.h"
#include "settings.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "utils.h"

namespace {

// Reads the logged-on user's id from the Registry singleton at each call. Every request below that
// must name the acting user takes the id from here.
std::int32_t SessionUserId()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_id();
}

// The same transfer format that copyDocument writes and pasteItem reads, so clipboardSwitch
// enables Paste only for data this browser can paste.
const char* const DocumentClipboardFormat = utils::DocumentTransferFormat;

// Serializes a request and sends it on the window's behalf; a request that
// cannot be serialized is not sent.
template <class Request>
void Send(AbstractMainWindow& window, common::Opcode major, common::Opcode minor, const Request& request)
{
    std::string serialized;
    if (request.SerializeToString(&serialized))
        window.sendRequest(major, minor, serialized);
}

// Parses a list reply judged by its error codes alone, or nothing.
template <class Reply>
bool TakeList(common::Ercode majorErcode, common::Ercode minorErcode, const std::string& body, Reply& reply)
{
    // The ErrorCodes rule judges the reply by its two error codes and parses the body into reply.
    // The result goes to listed(), which remembers the first failed part of a listing.
    return common::JudgeReply<common::ReplyRule::ErrorCodes>(majorErcode, minorErcode, body, reply).succeeded();
}

} // namespace

// Every action is made in the initializer list with its menu as the last argument. The two New
// actions are placed in m_newMenu, so that submenu must already exist when they are made.
DocumentBrowserView::DocumentBrowserView(QWidget* parent)
    : AbstractBrowserView(parent)
    , m_newMenu(m_fileMenu->addMenu(Linguist::tr("New")))
    , m_newFolderAction(makeAction(this, "DocumentBrowserView", QT_TRANSLATE_NOOP("DocumentBrowserView", "NewFolder"),
                                   QStringLiteral(":icons/32x32/folder_add.png"), m_newMenu))
    , m_newDocumentAction(makeAction(this, "DocumentBrowserView",
                                     QT_TRANSLATE_NOOP("DocumentBrowserView", "NewDocument"),
                                     QStringLiteral(":icons/32x32/document_empty_add.png"), m_newMenu))
    , m_openItemAction(
          makeAction(this, "DocumentBrowserView", QT_TRANSLATE_NOOP("DocumentBrowserView", "OpenItem"), {}, m_fileMenu))
    , m_closeAction(makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "Close"), {}, m_fileMenu))
    , m_copyItemAction(makeAction(this, "DocumentBrowserView", QT_TRANSLATE_NOOP("DocumentBrowserView", "CopyItem"),
                                  QStringLiteral(":icons/32x32/copy.png"), m_editMenu))
    , m_pasteItemAction(makeAction(this, "DocumentBrowserView", QT_TRANSLATE_NOOP("DocumentBrowserView", "PasteItem"),
                                   QStringLiteral(":icons/32x32/clipboard_paste.png"), m_editMenu))
    , m_deleteItemAction(makeAction(this, "DocumentBrowserView",
                                    QT_TRANSLATE_NOOP("DocumentBrowserView", "DeleteItem"),
                                    QStringLiteral(":icons/32x32/folder_document_delete.png"), m_editMenu))
    , m_renameItemAction(makeAction(this, "DocumentBrowserView",
                                    QT_TRANSLATE_NOOP("DocumentBrowserView", "RenameItem"),
                                    QStringLiteral(":icons/32x32/text_field.png"), m_editMenu))
    , m_redescribeItemAction(makeAction(this, "DocumentBrowserView",
                                        QT_TRANSLATE_NOOP("DocumentBrowserView", "RedescribeItem"),
                                        QStringLiteral(":icons/32x32/tool_tip.png"), m_editMenu))
    , m_openItemKeyringAction(makeAction(this, "DocumentBrowserView",
                                         QT_TRANSLATE_NOOP("DocumentBrowserView", "OpenItemKeyring"),
                                         QStringLiteral(":icons/32x32/keys.png"), m_editMenu))
    , m_folderDocumentSearchItemAction(
          makeAction(this, "DocumentBrowserView", QT_TRANSLATE_NOOP("DocumentBrowserView", "FolderDocumentSearchItem"),
                     QStringLiteral(":icons/32x32/magnifying_glass.png"), m_editMenu))
    , m_aboutAction(addAboutAction())
    , m_sessionDuration(new SessionDuration(this))
{
    m_newMenu->setObjectName(QStringLiteral("New"));
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
    connect(m_folderDocumentSearchItemAction, &QAction::triggered, this,
            qOverload<>(&DocumentBrowserView::folderDocumentSearch));
    // The item actions act on the main pane's current item. The pane then emits its specific
    // signals, such as openFolder or deleteDocument, which initializeMainPane routes back to this
    // window.
    connect(m_openItemAction, &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::openItem));
    connect(m_copyItemAction, &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::copyItem));
    connect(m_deleteItemAction, &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::deleteItem));
    connect(m_renameItemAction, &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::renameItem));
    connect(m_redescribeItemAction, &QAction::triggered, m_mainPane,
            qOverload<>(&MainPaneListWidget::redescribeItem));
    connect(m_openItemKeyringAction, &QAction::triggered, m_mainPane,
            qOverload<>(&MainPaneListWidget::openItemKeyring));

    // The calls are qualified, so this class's own versions run. The toolbar is set up last, after
    // the menus have given each action its status tip and its starting enabled state.
    DocumentBrowserView::initializeWindow();
    DocumentBrowserView::initializeSidePane();
    DocumentBrowserView::initializeMainPane();
    DocumentBrowserView::initializeFileMenu();
    DocumentBrowserView::initializeEditMenu();
    // The browser has nothing to offer in these menus.
    m_viewMenuAction->setVisible(false);
    m_toolsMenuAction->setVisible(false);
    DocumentBrowserView::initializeStandardToolBar();
}

DocumentBrowserView::~DocumentBrowserView()
{
    delete m_sessionDuration;
    Settings settings;
    // Geometry is saved under Settings::ClassName, the key that initializeWindow restores from, so
    // the next browser opens where this one was closed.
    settings.saveWidgetGeometrySettings(this, Settings::ClassName);
}

void DocumentBrowserView::initializeWindow()
{
    // The title carries the server name taken from MessageDispatcher, so the user can see which
    // server the listing comes from.
    setWindowCaption(tr("DocumentBrowserWindowTitle"), QString::fromStdString(MessageDispatcher::getServerName()),
                     QString());
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/folder_document.png")));
    // Paste follows the system clipboard: any change there runs clipboardChanged, which enables or
    // disables Paste.
    connect(QApplication::clipboard(), &QClipboard::changed, this, &DocumentBrowserView::clipboardChanged);

    // These connections are the only path from the reply handlers to the panes' items. A handler
    // emits a record, and the pane's slot adds, renames, redescribes or removes the matching item.
    connect(this, &DocumentBrowserView::addFolderItem, m_mainPane, &MainPaneListWidget::addFolderItem);
    connect(this, &DocumentBrowserView::renameFolderItem, m_mainPane, &MainPaneListWidget::renameFolderItem);
    connect(this, &DocumentBrowserView::redescribeFolderItem, m_mainPane, &MainPaneListWidget::redescribeFolderItem);
    connect(this, &DocumentBrowserView::removeFolderItem, m_mainPane, &MainPaneListWidget::removeFolderItem);
    connect(this, &DocumentBrowserView::addDocumentItem, m_mainPane, &MainPaneListWidget::addDocumentItem);
    connect(this, &DocumentBrowserView::updateDocumentItem, m_mainPane, &MainPaneListWidget::updateDocumentItem);
    connect(this, &DocumentBrowserView::removeDocumentItem, m_mainPane, &MainPaneListWidget::removeDocumentItem);
    connect(this, &DocumentBrowserView::addGroupKeyItem, m_mainPane, &MainPaneListWidget::addGroupKeyItem);
    connect(this, &DocumentBrowserView::addUserItem, m_mainPane, &MainPaneListWidget::addUserItem);
    connect(this, &DocumentBrowserView::addFolderKeyItem, m_mainPane, &MainPaneListWidget::addFolderKeyItem);
    // Folder-key updates also go to the side pane. Its shortcut keeps the key as it was last
    // checked, and Search goes by that shortcut.
    connect(this, &DocumentBrowserView::addFolderKeyShortcutItem, m_sidePane,
            &SidePaneListWidget::addFolderKeyShortcutItem);
    connect(this, &DocumentBrowserView::updateFolderKeyShortcutItem, m_sidePane,
            &SidePaneListWidget::updateFolderKeyShortcutItem);
    connect(this, &DocumentBrowserView::addDocumentKeyItem, m_mainPane, &MainPaneListWidget::addDocumentKeyItem);
    connect(this, &DocumentBrowserView::updateDocumentKeyItem, m_mainPane,
            &MainPaneListWidget::updateDocumentKeyItem);

    Settings settings;
    // The size and position given here are used only when nothing was saved for this class.
    settings.restoreWidgetGeometrySettings(this, Settings::ClassName, QSize(640, 480), QPoint(64, 48));
    placeOnScreen();
}

void DocumentBrowserView::initializeSidePane()
{
    // Selecting a side-pane shortcut sets the actions, and opening one fills the main pane. A drop
    // onto a shortcut moves a document or folder there; the int is the folder id of the target.
    connect(m_sidePane, &SidePaneListWidget::folderShortcutItemSelected, this,
            &DocumentBrowserView::folderShortcutItemSelected);
    connect(m_sidePane, &SidePaneListWidget::folderKeyShortcutItemSelected, this,
            &DocumentBrowserView::folderKeyShortcutItemSelected);
    connect(m_sidePane, &SidePaneListWidget::groupKeyItemSelected, this, &DocumentBrowserView::groupKeyItemSelected);
    connect(m_sidePane, &SidePaneListWidget::userItemSelected, this, &DocumentBrowserView::userItemSelected);
    connect(m_sidePane, &SidePaneListWidget::openHomeFolder, this, &DocumentBrowserView::openHomeFolder);
    connect(m_sidePane, &SidePaneListWidget::openFolder, this, &DocumentBrowserView::openFolder);
    connect(m_sidePane, &SidePaneListWidget::openFolderKey, this, &DocumentBrowserView::openFolderKey);
    connect(m_sidePane, &SidePaneListWidget::openHomeGroups, this, &DocumentBrowserView::openHomeGroups);
    connect(m_sidePane, &SidePaneListWidget::openGroupKey, this, &DocumentBrowserView::openGroupKey);
    connect(m_sidePane, &SidePaneListWidget::openUser, this, &DocumentBrowserView::openUser);
    connect(m_sidePane, &SidePaneListWidget::moveDocument, this,
            qOverload<const brel::data::Document&, int>(&DocumentBrowserView::moveDocument));
    connect(m_sidePane, &SidePaneListWidget::moveFolder, this,
            qOverload<const brel::data::Folder&, int>(&DocumentBrowserView::moveFolder));
    connect(m_sidePane, &SidePaneListWidget::currentShortcutRemoved, this,
            &DocumentBrowserView::currentShortcutRemoved);
}

void DocumentBrowserView::initializeMainPane()
{
    // Selections in the main pane only switch actions. Openings fetch a listing or open a key.
    // Edits ask the user for a value and then send an update.
    connect(m_mainPane, &MainPaneListWidget::noItemSelected, this, &DocumentBrowserView::noItemSelected);
    connect(m_mainPane, &MainPaneListWidget::folderItemSelected, this, &DocumentBrowserView::folderItemSelected);
    connect(m_mainPane, &MainPaneListWidget::documentItemSelected, this, &DocumentBrowserView::documentItemSelected);
    connect(m_mainPane, &MainPaneListWidget::groupKeyItemSelected, this, &DocumentBrowserView::groupKeyItemSelected);
    connect(m_mainPane, &MainPaneListWidget::userItemSelected, this, &DocumentBrowserView::userItemSelected);
    connect(m_mainPane, &MainPaneListWidget::folderKeyItemSelected, this,
            &DocumentBrowserView::folderKeyItemSelected);
    connect(m_mainPane, &MainPaneListWidget::documentKeyItemSelected, this,
            &DocumentBrowserView::documentKeyItemSelected);
    connect(m_mainPane, &MainPaneListWidget::openFolder, this, &DocumentBrowserView::openFolder);
    connect(m_mainPane, &MainPaneListWidget::openFolderKeyring, this, &DocumentBrowserView::openFolderKeyring);
    connect(m_mainPane, &MainPaneListWidget::openDocumentKeyring, this, &DocumentBrowserView::openDocumentKeyring);
    connect(m_mainPane, &MainPaneListWidget::openDocument, this, &DocumentBrowserView::openDocument);
    connect(m_mainPane, &MainPaneListWidget::openFolderKey, this, &DocumentBrowserView::openFolderKey);
    connect(m_mainPane, &MainPaneListWidget::openDocumentKey, this, &DocumentBrowserView::openDocumentKey);
    connect(m_mainPane, &MainPaneListWidget::openGroupKey, this, &DocumentBrowserView::openGroupKey);
    connect(m_mainPane, &MainPaneListWidget::openUser, this, &DocumentBrowserView::openUser);

    connect(m_mainPane, &MainPaneListWidget::renameFolder, this, &DocumentBrowserView::renameFolder);
    connect(m_mainPane, &MainPaneListWidget::redescribeFolder, this, &DocumentBrowserView::redescribeFolder);
    connect(m_mainPane, &MainPaneListWidget::deleteFolder, this, &DocumentBrowserView::deleteFolder);
    connect(m_mainPane, &MainPaneListWidget::renameDocument, this, &DocumentBrowserView::renameDocument);
    connect(m_mainPane, &MainPaneListWidget::redescribeDocument, this, &DocumentBrowserView::redescribeDocument);
    connect(m_mainPane, &MainPaneListWidget::deleteDocument, this, &DocumentBrowserView::deleteDocument);
    connect(m_mainPane, &MainPaneListWidget::copyDocument, this, &DocumentBrowserView::copyDocument);
    // Each move comes in two forms. The form with an int carries the target folder id of a drop.
    // The form without one moves into the side pane's current folder (see the one-argument
    // moveFolder).
    connect(m_mainPane, qOverload<const brel::data::Folder&, int>(&MainPaneListWidget::moveFolder), this,
            qOverload<const brel::data::Folder&, int>(&DocumentBrowserView::moveFolder));
    connect(m_mainPane, qOverload<const brel::data::Folder&>(&MainPaneListWidget::moveFolder), this,
            qOverload<const brel::data::Folder&>(&DocumentBrowserView::moveFolder));
    connect(m_mainPane, qOverload<const brel::data::Document&, int>(&MainPaneListWidget::moveDocument), this,
            qOverload<const brel::data::Document&, int>(&DocumentBrowserView::moveDocument));
    connect(m_mainPane, qOverload<const brel::data::Document&>(&MainPaneListWidget::moveDocument), this,
            qOverload<const brel::data::Document&>(&DocumentBrowserView::moveDocument));
    connect(m_newFolderAction, &QAction::triggered, this, &DocumentBrowserView::newFolder);
    connect(m_newDocumentAction, &QAction::triggered, this, &DocumentBrowserView::newDocument);
    connect(m_pasteItemAction, &QAction::triggered, this, &DocumentBrowserView::pasteItem);

    // Shortcuts live in the side pane but are chosen in the main pane, so these signals go from
    // pane to pane without passing through the window.
    connect(m_mainPane, &MainPaneListWidget::addFolderShortcutItem, m_sidePane,
            &SidePaneListWidget::addFolderShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::addGroupKeyShortcutItem, m_sidePane,
            &SidePaneListWidget::addGroupKeyShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::addUserShortcutItem, m_sidePane,
            &SidePaneListWidget::addUserShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::addFolderKeyShortcutItem, m_sidePane,
            &SidePaneListWidget::addFolderKeyShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::renameFolderShortcutItem, m_sidePane,
            &SidePaneListWidget::renameFolderShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::redescribeFolderShortcutItem, m_sidePane,
            &SidePaneListWidget::redescribeFolderShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::removeFolderShortcutItem, m_sidePane,
            &SidePaneListWidget::removeFolderShortcutItem);
    // moveFolderHandler emits this after every successful folder move, so a shortcut to the moved
    // folder follows it.
    connect(this, &DocumentBrowserView::moveFolderShortcutItem, m_sidePane, &SidePaneListWidget::moveFolderShortcutItem);
}

void DocumentBrowserView::initializeFileMenu()
{
    m_newFolderAction->setStatusTip(tr("NewFolderStatusTip"));
    m_newDocumentAction->setStatusTip(tr("NewDocumentStatusTip"));
    m_openItemAction->setStatusTip(tr("OpenItemStatusTip"));
    m_closeAction->setStatusTip(tr("CloseStatusTip"));
    m_fileMenu->insertSeparator(m_openItemAction);
    m_fileMenu->insertSeparator(m_closeAction);
    // New folder, New document and Open start disabled. They only make sense once a place or item
    // is chosen, and the selection slots turn them on.
    for (QAction* action : {m_newFolderAction, m_newDocumentAction, m_openItemAction})
        action->setEnabled(false);
    // The standard New key creates a folder, not a document.
    m_newFolderAction->setShortcuts(QKeySequence::New);
    m_openItemAction->setShortcuts(QKeySequence::Open);
    m_closeAction->setShortcuts(QKeySequence::Close);
}

void DocumentBrowserView::initializeEditMenu()
{
    m_copyItemAction->setStatusTip(tr("CopyItemStatusTip"));
    m_pasteItemAction->setStatusTip(tr("PasteItemStatusTip"));
    m_deleteItemAction->setStatusTip(tr("DeleteItemStatusTip"));
    m_renameItemAction->setStatusTip(tr("RenameItemStatusTip"));
    m_redescribeItemAction->setStatusTip(tr("RedescribeItemStatusTip"));
    m_openItemKeyringAction->setStatusTip(tr("OpenItemKeyringStatusTip"));
    m_folderDocumentSearchItemAction->setStatusTip(tr("FolderDocumentSearchStatusTip"));
    // A separator above each of these four actions splits the edit menu into five groups: copy and
    // paste, delete, rename and redescribe, keyring, and search.
    for (QAction* action : {m_deleteItemAction, m_renameItemAction, m_openItemKeyringAction,
                            m_folderDocumentSearchItemAction})
        m_editMenu->insertSeparator(action);
    // All of these start off. The selection slots below enable the ones that apply.
    for (QAction* action : {m_copyItemAction, m_pasteItemAction, m_deleteItemAction, m_renameItemAction,
                            m_redescribeItemAction, m_openItemKeyringAction, m_folderDocumentSearchItemAction}) {
        action->setIconVisibleInMenu(true);
        action->setEnabled(false);
    }
    m_newFolderAction->setIconVisibleInMenu(true);
    m_newDocumentAction->setIconVisibleInMenu(true);
    m_copyItemAction->setShortcuts(QKeySequence::Copy);
    m_pasteItemAction->setShortcuts(QKeySequence::Paste);
    m_deleteItemAction->setShortcuts(QKeySequence::Delete);
    // Rename has no standard key sequence, so F2 is set directly.
    m_renameItemAction->setShortcut(Qt::Key_F2);
    m_folderDocumentSearchItemAction->setShortcuts(QKeySequence::Find);
}

void DocumentBrowserView::initializeStandardToolBar()
{
    // The base class builds the toolbar. The separators added here follow the edit menu's groups.
    AbstractViewWindow::initializeStandardToolBar();
    m_newFolderAction->setToolTip(tr("NewFolderToolTip"));
    m_newDocumentAction->setToolTip(tr("NewDocumentToolTip"));
    m_copyItemAction->setToolTip(tr("CopyItemToolTip"));
    m_pasteItemAction->setToolTip(tr("PasteItemToolTip"));
    m_deleteItemAction->setToolTip(tr("DeleteItemToolTip"));
    m_renameItemAction->setToolTip(tr("RenameItemToolTip"));
    m_redescribeItemAction->setToolTip(tr("RedescribeItemToolTip"));
    m_openItemKeyringAction->setToolTip(tr("OpenItemKeyringToolTip"));
    m_folderDocumentSearchItemAction->setToolTip(tr("FolderDocumentSearchToolTip"));
    m_standardToolBar->addAction(m_newFolderAction);
    m_standardToolBar->addAction(m_newDocumentAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_copyItemAction);
    m_standardToolBar->addAction(m_pasteItemAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_deleteItemAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_renameItemAction);
    m_standardToolBar->addAction(m_redescribeItemAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_openItemKeyringAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_folderDocumentSearchItemAction);
}

// Takes the open folder from the side pane, where it must be the single selected item and a home
// or folder shortcut. A key, group or user shortcut, or no selection, or several selected items,
// all give false and leave folderId as it was. Callers therefore set it to 0 first.
bool DocumentBrowserView::currentFolderId(int& folderId) const
{
    const QList<QListWidgetItem*> selected = m_sidePane->selectedItems();
    if (selected.size() != 1)
        return false;
    const QListWidgetItem* item = selected.front();
    if (item->type() != HomeFolderItem && item->type() != FolderItem)
        return false;
    folderId = utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole).folder_id();
    return true;
}

// Requests pushed to this window are not acted on.
void DocumentBrowserView::receiveRequest(const common::Opcode, const common::Opcode, const std::string&) {}

void DocumentBrowserView::receiveEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                                       const std::string& event)
{
    // Only timeout events are handled here. They drive the session timer that
    // browseFolderKeyDocuments starts for an opened folder key.
    if (majorEvcode == common::TimeoutEvent)
        runAtBusEdge(majorEvcode, [&] { m_sessionDuration->timeoutEventHandler(minorEvcode, event); });
}

void DocumentBrowserView::receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                       const std::string& request, const common::Ercode majorErcode,
                                       const common::Ercode minorErcode, const std::string& reply)
{
    // Routes each reply by its major opcode. Listings reach listReply only when this window asked
    // for them. Change replies reach every browser's handler, so each browser can update its own
    // panes. The handlers decide through isOwnReply when to tell the user anything.
    runAtBusEdge(majorOpcode, [&] {
        switch (majorOpcode) {
        case common::SelectDocumentKey:
        case common::SelectDocument:
        case common::SelectFolderKey:
        case common::SelectFolder:
        case common::SelectGroupKey:
        case common::SelectUser:
            // Several browsers may be open: each lists only what it asked
            // for, whichever window has the focus when the reply arrives.
            if (isOwnReply(majorOpcode, minorOpcode, request))
                listReply(majorOpcode, minorOpcode, majorErcode, minorErcode, reply);
            break;
        case common::DeleteDocument:
            deleteDocumentReplyHandler(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
            break;
        case common::InsertFolder:
            insertFolderReplyHandler(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
            break;
        case common::InsertDocument:
            insertDocumentReplyHandler(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
            break;
        case common::UpdateFolder:
            updateFolderReplyHandler(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
            break;
        case common::UpdateDocument:
            updateDocumentReplyHandler(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
            break;
        case common::DeleteFolder:
            deleteFolderReplyHandler(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
            break;
        case common::UpdateDocumentKey: {
            // Only the update made while opening a document key is shown. The key record comes
            // from the request, because the main pane updates the item from it and the reply is
            // parsed only for the judgement.
            brel::data::UpdateDocumentKeyReply judged;
            brel::data::UpdateDocumentKeyRequest updated;
            if (minorOpcode == common::OpenDocumentKeyAction
                && common::JudgeReply(majorErcode, minorErcode, reply, judged).succeeded()
                && updated.ParseFromString(request))
                emit updateDocumentKeyItem(updated.document_key());
            break;
        }
        default:
            break;
        }
    });
}

void DocumentBrowserView::listReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                    const common::Ercode majorErcode, const common::Ercode minorErcode,
                                    const std::string& reply)
{
    // Each kind of listing is taken only with the minor opcode its request was sent with. For
    // example, the SelectDocument reply to openDocument carries OpenDocumentAction, so it is not
    // listed here, although the major opcode is the same.
    switch (majorOpcode) {
    case common::SelectDocumentKey: {
        brel::data::SelectDocumentKeyReply list;
        // Every part of a listing goes through listed(). Once one part has failed, later parts of
        // the same listing are dropped as well.
        if (minorOpcode == common::BrowseDocumentKeys && listed(TakeList(majorErcode, minorErcode, reply, list))) {
            for (const brel::data::DocumentKey& key : list.document_key())
                emit addDocumentKeyItem(key);
        }
        break;
    }
    case common::SelectDocument: {
        brel::data::SelectDocumentReply list;
        if (minorOpcode == common::OpenFolder && listed(TakeList(majorErcode, minorErcode, reply, list))) {
            for (const brel::data::Document& document : list.document())
                emit addDocumentItem(document);
        }
        break;
    }
    case common::SelectFolderKey: {
        brel::data::SelectFolderKeyReply list;
        if (minorOpcode == common::BrowseFolderKeys && listed(TakeList(majorErcode, minorErcode, reply, list))) {
            // Each key is listed in the main pane and also pushed to the side pane, so a shortcut
            // to the same key shows the fresh record.
            for (const brel::data::FolderKey& key : list.folder_key()) {
                emit addFolderKeyItem(key);
                emit updateFolderKeyShortcutItem(key);
            }
        }
        break;
    }
    case common::SelectFolder: {
        brel::data::SelectFolderReply list;
        if (minorOpcode == common::OpenFolder && listed(TakeList(majorErcode, minorErcode, reply, list))) {
            for (const brel::data::Folder& folder : list.folder())
                emit addFolderItem(folder);
        }
        break;
    }
    case common::SelectGroupKey: {
        brel::data::SelectGroupKeyReply list;
        // Group keys and users are requested with DefaultOpcode, by openHomeGroups and
        // openGroupKey respectively.
        if (minorOpcode == common::DefaultOpcode && listed(TakeList(majorErcode, minorErcode, reply, list))) {
            for (const brel::data::GroupKey& key : list.group_key())
                emit addGroupKeyItem(key);
        }
        break;
    }
    case common::SelectUser: {
        brel::data::SelectUserReply list;
        if (minorOpcode == common::DefaultOpcode && listed(TakeList(majorErcode, minorErcode, reply, list))) {
            for (const brel::data::User& user : list.user())
                emit addUserItem(user);
        }
        break;
    }
    default:
        break;
    }
}

// Entry i of states applies to actions[i], in this order: new folder, new document, open, copy,
// paste, delete, rename, redescribe, keyring, search. Unchanged leaves that action as it is. A
// shorter list leaves the later actions alone. states must hold at most ten entries, and every
// call in this file passes exactly ten.
void DocumentBrowserView::switchActions(std::initializer_list<Switch> states)
{
    QAction* const actions[] = {m_newFolderAction,    m_newDocumentAction,   m_openItemAction,
                                      m_copyItemAction,     m_pasteItemAction,     m_deleteItemAction,
                                      m_renameItemAction,   m_redescribeItemAction, m_openItemKeyringAction,
                                      m_folderDocumentSearchItemAction};
    std::size_t position = 0;
    for (const Switch state : states) {
        if (state != Switch::Unchanged)
            actions[position]->setEnabled(state == Switch::On);
        ++position;
    }
}

DocumentBrowserView::Switch DocumentBrowserView::clipboardSwitch() const
{
    // On only when the system clipboard, not the selection or the find buffer, holds data in the
    // browser's document format.
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data != nullptr && data->hasFormat(QLatin1String(DocumentClipboardFormat)) ? Switch::On : Switch::Off;
}

DocumentBrowserView::Switch DocumentBrowserView::searchSwitch(const brel::data::FolderKey& folderKey)
{
    // Whether the key's own PermissionSearchFolderContents bit is set, read through
    // FolderKeyReader.
    return FolderKeyReader(folderKey).permission(FolderKeyReader::PermissionSearchFolderContents) ? Switch::On
                                                                                                   : Switch::Off;
}

DocumentBrowserView::Switch DocumentBrowserView::sidePaneSearchSwitch() const
{
    // A plain folder shortcut can always be searched. A folder-key shortcut is searchable by the
    // key record stored on that shortcut, which openFolderKey refreshes with the key as it was
    // checked.
    const QList<QListWidgetItem*> selected = m_sidePane->selectedItems();
    if (selected.size() != 1)
        return Switch::Off;
    switch (selected.front()->type()) {
    case HomeFolderItem:
    case FolderItem:
        return Switch::On;
    case FolderKeyItem:
        return searchSwitch(utils::GetItemRecord<brel::data::FolderKey>(*selected.front(), FolderKeyItemRole));
    default:
        return Switch::Off;
    }
}


void DocumentBrowserView::folderShortcutItemSelected(const brel::data::Folder&)
{
    const Switch on = Switch::On, off = Switch::Off;
    // A folder shortcut is a place to create, paste and search in. Nothing in the main pane is
    // chosen yet, so Open, Copy, Delete, Rename, Redescribe and Keyring are off.
    switchActions({on, on, off, off, clipboardSwitch(), off, off, off, off, on});
}

void DocumentBrowserView::folderKeyShortcutItemSelected(const brel::data::FolderKey& folderKey)
{
    const Switch off = Switch::Off;
    // Inside a key's folder nothing can be created, pasted or edited from here. Only Search may be
    // on, and only if the key allows it.
    switchActions({off, off, off, off, off, off, off, off, off, searchSwitch(folderKey)});
}

void DocumentBrowserView::folderItemSelected(const brel::data::Folder&)
{
    const Switch on = Switch::On, off = Switch::Off;
    // A listed folder can be opened, deleted, renamed, redescribed, and its keyring opened. Copy
    // is for documents only, and Search goes by the side pane, so both are off.
    switchActions({on, on, on, off, off, on, on, on, on, off});
}

void DocumentBrowserView::documentItemSelected(const brel::data::Document&)
{
    const Switch on = Switch::On, off = Switch::Off, same = Switch::Unchanged;
    // New keeps the state the side pane gave it, because selecting a document does not change
    // where new items go. Unlike folders, documents can be copied to the clipboard, so Copy is on.
    switchActions({same, same, on, on, off, on, on, on, on, off});
}

void DocumentBrowserView::folderKeyItemSelected(const brel::data::FolderKey&)
{
    // Search runs on the side pane's choice, a key opened through its
    // conditions and passcode; a key merely listed here has passed neither,
    // so its own bit must not enable a search on another key.
    const Switch on = Switch::On, off = Switch::Off;
    switchActions({off, off, on, off, off, off, off, off, off, sidePaneSearchSwitch()});
}

void DocumentBrowserView::groupKeyItemSelected(const brel::data::GroupKey&)
{
    const Switch on = Switch::On, off = Switch::Off;
    // Group keys, users and document keys can only be opened.
    switchActions({off, off, on, off, off, off, off, off, off, off});
}

void DocumentBrowserView::userItemSelected(const brel::data::User&)
{
    // Takes the group key's switches. The record passed in is never read.
    groupKeyItemSelected(brel::data::GroupKey());
}

void DocumentBrowserView::documentKeyItemSelected(const brel::data::DocumentKey&)
{
    groupKeyItemSelected(brel::data::GroupKey());
}

void DocumentBrowserView::noItemSelected()
{
    // With a folder open, clearing the selection leaves Paste following the clipboard and turns
    // Search on. With a key, group or user open, every item action after the two New ones goes
    // off.
    const Switch off = Switch::Off, same = Switch::Unchanged;
    int folderId = 0;
    if (currentFolderId(folderId))
        switchActions({same, same, off, off, clipboardSwitch(), off, off, off, off, Switch::On});
    else
        switchActions({same, same, off, off, off, off, off, off, off, off});
}

void DocumentBrowserView::clipboardChanged(QClipboard::Mode mode)
{
    // Changes to the selection and the find buffer are ignored.
    if (mode != QClipboard::Clipboard)
        return;
    // A paste lands in the current folder; without one it has nowhere to go.
    int folderId = 0;
    const Switch paste = currentFolderId(folderId) ? clipboardSwitch() : Switch::Off;
    const Switch same = Switch::Unchanged;
    switchActions({same, same, same, same, paste, same, same, same, same, same});
}

// Tells whether one part of a listing may be shown. m_listingFailed stays set until clearMainPane
// resets it. For example, if the folders part of an OpenFolder listing fails and the documents
// part then succeeds, both calls return false, and the warning is shown once.
bool DocumentBrowserView::listed(bool taken)
{
    if (m_listingFailed)
        return false;
    if (taken)
        return true;
    // A listing comes in parts (folders, then documents); half of one reads
    // as a folder whose other items were deleted, so none of it is shown.
    m_listingFailed = true;
    m_mainPane->clear();
    utils::Prompter::warning(this, utils::BoxTitle(this), tr("ListingNotReadEr"));
    return false;
}

void DocumentBrowserView::currentShortcutRemoved()
{
    // The folder shown is gone: nothing is open, so nothing can be made,
    // pasted or searched in it.
    clearMainPane();
    // All ten actions go off, including the two New ones, because no place is open to put anything
    // in.
    const Switch off = Switch::Off;
    switchActions({off, off, off, off, off, off, off, off, off, off});
}

void DocumentBrowserView::clearMainPane()
{
    // Clearing starts a new listing. The failure latch and the key session timer are reset,
    // because the next listing belongs to another place.
    m_listingFailed = false;
    m_sessionDuration->reset();
    // Hiding the pane hands its focus on: a user who opened a folder with
    // Enter goes on with the arrows in the same pane.
    const bool focused = m_mainPane->hasFocus();
    m_mainPane->hide();
    m_mainPane->clear();
    m_mainPane->show();
    if (focused)
        m_mainPane->setFocus(Qt::OtherFocusReason);
}

// Asks first for the child folders and then for the documents, both tagged OpenFolder. The two
// replies fill the pane in turn and share listed()'s latch.
void DocumentBrowserView::openFolder(const brel::data::Folder& folder)
{
    clearMainPane();
    brel::data::SelectFolderRequest folders;
    folders.set_folder_parent_id(folder.folder_id());
    Send(*this, common::SelectFolder, common::OpenFolder, folders);
    brel::data::SelectDocumentRequest documents;
    documents.set_document_folder_id(folder.folder_id());
    Send(*this, common::SelectDocument, common::OpenFolder, documents);
}

void DocumentBrowserView::openHomeFolder()
{
    brel::data::Folder home;
    // The home folder is the session user's user_folder_id from the registry.
    home.set_folder_id(ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_folder_id());
    openFolder(home);
    const Switch on = Switch::On, off = Switch::Off, same = Switch::Unchanged;
    // New folder and New document go on. Copy, Paste and Search keep their state, because the side
    // pane's selection sets those.
    switchActions({on, on, off, same, same, off, off, off, off, same});
}

void DocumentBrowserView::openDocument(const brel::data::Document& document)
{
    brel::data::SelectDocumentRequest request;
    request.set_document_id(document.document_id());
    // The reply is tagged OpenDocumentAction, so this window's listReply does not list it.
    Send(*this, common::SelectDocument, common::OpenDocumentAction, request);
}

void DocumentBrowserView::folderDocumentSearch()
{
    const QList<QListWidgetItem*> selected = m_sidePane->selectedItems();
    if (selected.size() != 1)
        return;
    const QListWidgetItem* item = selected.front();
    // Search runs on the side pane's single selection, not on the main pane's. A folder opens the
    // folder search dialog, and a key shortcut opens the key search dialog.
    runAtBusEdge(common::SelectDocument, [&] {
        switch (item->type()) {
        case HomeFolderItem:
        case FolderItem:
            folderDocumentSearch(utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole));
            break;
        case FolderKeyItem:
            folderKeyDocumentSearch(utils::GetItemRecord<brel::data::FolderKey>(*item, FolderKeyItemRole));
            break;
        default:
            break;
        }
    });
}

void DocumentBrowserView::folderDocumentSearch(const brel::data::Folder& folder)
{
    brel::data::Documents chosen;
    {
        FolderDocumentSearchDialog dialog(folder, this);
        if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted)
            return;
        // The dialog is destroyed at the end of this block, before any chosen document is opened.
        // Each chosen document is then requested by its id.
        chosen = dialog.selectedDocuments();
    }
    for (const brel::data::Document& document : chosen.document())
        openDocument(document);
}

void DocumentBrowserView::folderKeyDocumentSearch(const brel::data::FolderKey& folderKey)
{
    brel::data::DocumentKeys chosen;
    {
        FolderKeyDocumentSearchDialog dialog(folderKey, this);
        // What is chosen after the key's session ended is not opened.
        if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted || m_sessionDuration->isOver())
            return;
        chosen = dialog.selectedDocumentKeys();
    }
    // A key refused by its conditions or passcode has told the user why;
    // the next chosen key is still tried.
    const QPointer<DocumentBrowserView> self(this);
    // self is checked on every round, because opening a key can run the keypad and passcode
    // dialogs, and the window may be closed while they are open.
    for (const brel::data::DocumentKey& key : chosen.document_key()) {
        if (!self)
            return;
        DocumentKeyOpener(key).open(this);
    }
}

void DocumentBrowserView::openFolderKeyring(const brel::data::Folder& folder)
{
    brel::data::SelectFolderKeyRequest request;
    request.set_folder_key_folder_id(folder.folder_id());
    request.set_folder_key_folder_name(folder.folder_name());
    // Keyring listings are tagged OpenFolderKeyring, which listReply does not list here. The
    // folder's name travels with its id.
    Send(*this, common::SelectFolderKey, common::OpenFolderKeyring, request);
}

void DocumentBrowserView::openDocumentKeyring(const brel::data::Document& document)
{
    brel::data::SelectDocumentKeyRequest request;
    request.set_document_key_document_id(document.document_id());
    request.set_document_key_document_name(document.document_name());
    // Like the folder keyring: tagged OpenDocumentKeyring, which is a tag this window's listReply
    // does not list.
    Send(*this, common::SelectDocumentKey, common::OpenDocumentKeyring, request);
}

void DocumentBrowserView::openFolderKey(const brel::data::FolderKey& folderKey)
{
    clearMainPane();
    // alive guards the emit below. The opener can show the keypad, and the window may close while
    // it is open.
    const QPointer<DocumentBrowserView> alive(this);
    // The keypad and the passcode check run under this slot: whatever they
    // throw must end here, not in the pane that emitted the opening.
    runAtBusEdge(common::SelectFolderKey, [&] {
        // The opener's request goes out through this window, so its listing
        // fills this window whichever window is active when it comes back.
        const FolderKeyOpener opener(folderKey);
        if (!opener.open(this) || alive.isNull())
            return;
        // The shortcut keeps the key as it was checked: Search goes by it.
        emit updateFolderKeyShortcutItem(opener.current());
        browseFolderKeyDocuments(opener.current());
    });
}

void DocumentBrowserView::openCheckedFolderKey(const brel::data::FolderKey& folderKey)
{
    clearMainPane();
    runAtBusEdge(common::SelectFolderKey, [&] {
        // The key's documents are browsed only if BrowseCheckedSubFolderKeys reports success.
        if (FolderKeyOpener::BrowseCheckedSubFolderKeys(folderKey, this))
            browseFolderKeyDocuments(folderKey);
    });
}

void DocumentBrowserView::browseFolderKeyDocuments(const brel::data::FolderKey& folderKey)
{
    // Lists the session user's document keys in the key's folder, then starts the key's session
    // timer and sets Search from the key.
    const FolderKeyReader reader(folderKey);
    brel::data::SelectDocumentKeyRequest documents;
    documents.set_document_key_user_id(SessionUserId());
    documents.set_document_folder_id(reader.folderId());
    Send(*this, common::SelectDocumentKey, common::BrowseDocumentKeys, documents);
    // A negative duration from the key is clamped to 0 before the unsigned cast. For example, -5
    // becomes 0 rather than a count near the unsigned maximum.
    m_sessionDuration->initializeStatus(static_cast<unsigned int>(std::max(reader.sessionDuration(), 0)));
    const Switch same = Switch::Unchanged;
    switchActions({same, same, same, same, same, same, same, same, same, searchSwitch(folderKey)});
}

void DocumentBrowserView::openDocumentKey(const brel::data::DocumentKey& documentKey)
{
    runAtBusEdge(common::SelectDocumentKey, [&] { DocumentKeyOpener(documentKey).open(this); });
}

void DocumentBrowserView::openUser(const brel::data::User& user)
{
    // Shows what the session user holds keys for in the other user's home folder: folder keys
    // below it and document keys in it. These are two listings that share listed()'s latch.
    clearMainPane();
    const std::int32_t sessionUserId = SessionUserId();
    brel::data::SelectFolderKeyRequest folders;
    folders.set_folder_parent_id(user.user_folder_id());
    folders.set_folder_key_user_id(sessionUserId);
    Send(*this, common::SelectFolderKey, common::BrowseFolderKeys, folders);
    brel::data::SelectDocumentKeyRequest documents;
    documents.set_document_key_user_id(sessionUserId);
    documents.set_document_folder_id(user.user_folder_id());
    Send(*this, common::SelectDocumentKey, common::BrowseDocumentKeys, documents);
}

void DocumentBrowserView::openGroupKey(const brel::data::GroupKey& groupKey)
{
    clearMainPane();
    brel::data::SelectUserRequest users;
    // Lists the members of the group named by the key.
    users.set_user_group_id(GroupKeyReader(groupKey).groupId());
    Send(*this, common::SelectUser, common::DefaultOpcode, users);
}

void DocumentBrowserView::openHomeGroups()
{
    // Lists the session user's group keys.
    clearMainPane();
    brel::data::SelectGroupKeyRequest groups;
    groups.set_group_key_user_id(SessionUserId());
    Send(*this, common::SelectGroupKey, common::DefaultOpcode, groups);
    const Switch off = Switch::Off, same = Switch::Unchanged;
    // Nothing can be created among groups, so the New actions and Open go off. Copy, Paste and
    // Search keep their state.
    switchActions({off, off, off, same, same, off, off, off, off, same});
}

namespace {

// Converts the clock's local time of day to QTime, truncating fractional seconds to milliseconds.
// With 1,000,000 ticks per second, 123456 ticks gives 123456 * 1000 / 1000000 = 123 ms.
// Multiplying before dividing keeps the milliseconds even when the tick rate is below 1000.
QTime LocalTimeOfDay()
{
    const boost::posix_time::time_duration now = utils::Clock::localTime().time_of_day();
    const auto milliseconds = now.fractional_seconds() * 1000 / boost::posix_time::time_duration::ticks_per_second();
    return QTime(static_cast<int>(now.hours()), static_cast<int>(now.minutes()), static_cast<int>(now.seconds()),
                 static_cast<int>(milliseconds));
}

} // namespace

// A new folder needs an open folder as its parent. The lambda returns the name it sent, or an
// empty string when it sent nothing, and an empty string ends the dialog loop.
void DocumentBrowserView::newFolder()
{
    int parentId = 0;
    if (!currentFolderId(parentId))
        return;
    CreateFolderDialog dialog(this);
    runCreationDialog(dialog, parentId, FolderItem, [&]() -> QString {
        // An empty name is warned about and nothing is sent. The empty return stops
        // runCreationDialog, so the dialog closes.
        if (dialog.getFolderName().isEmpty()) {
            utils::Prompter::warning(this, utils::WithoutMnemonic(tr("NewFolder")), tr("FolderNameIsEmptyWarning"));
            return {};
        }
        brel::data::InsertFolderRequest request;
        brel::data::Folder& folder = *request.mutable_folder();
        const FolderWriter defaults(folder, proxybits::OpenDefaults);
        folder.set_folder_user_id(SessionUserId());
        folder.set_folder_parent_id(parentId);
        folder.set_folder_name(dialog.getFolderName().toStdString());
        folder.set_folder_description(dialog.getFolderDescription().toStdString());
        Send(*this, common::InsertFolder, common::DefaultOpcode, request);
        return dialog.getFolderName();
    });
}

// Same flow as newFolder, for a document placed in the open folder.
void DocumentBrowserView::newDocument()
{
    int folderId = 0;
    if (!currentFolderId(folderId))
        return;
    CreateDocumentDialog dialog(this);
    runCreationDialog(dialog, folderId, DocumentItem, [&]() -> QString {
        if (dialog.getDocumentName().isEmpty()) {
            utils::Prompter::warning(this, utils::WithoutMnemonic(tr("NewDocument")), tr("DocumentNameIsEmptyWarning"));
            return {};
        }
        brel::data::InsertDocumentRequest request;
        brel::data::Document& document = *request.mutable_document();
        const DocumentWriter defaults(document, proxybits::OpenDefaults);
        document.set_document_user_id(SessionUserId());
        document.set_document_folder_id(folderId);
        document.set_document_name(dialog.getDocumentName().toStdString());
        document.set_document_description(dialog.getDocumentDescription().toStdString());
        Send(*this, common::InsertDocument, common::DefaultOpcode, request);
        return dialog.getDocumentName();
    });
}

// The loop ends when the user cancels, when the window is gone, or when send() sent nothing. It
// also ends when no reply was handled by the time send() returned, leaving m_typedOutcome unset.
// Otherwise it ends on success, or on a lost answer whose item turns up when the folder is read
// again. A refusal, or a lost answer whose item is not found, shows the dialog again with its
// text.
void DocumentBrowserView::runCreationDialog(QDialog& dialog, int folderId, int itemType,
                                            const std::function<QString()>& send)
{
    const QPointer<DocumentBrowserView> self(this);
    // A name the server refuses brings the same dialog back with what was
    // typed, so that one word can be changed rather than all retyped.
    while (true) {
        if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted || !self)
            return;
        // Reset so that an outcome left from an earlier round or another request is not taken as
        // this one's.
        m_typedOutcome.reset();
        const QString name = send();
        if (!self || name.isEmpty() || !m_typedOutcome)
            return;
        if (*m_typedOutcome == common::ReplyOutcome::Failed && listedAfterLostAnswer(folderId, itemType, name))
            return;
        if (!self || *m_typedOutcome == common::ReplyOutcome::Success)
            return;
    }
}

// Reads the folder again, warns that the item may have been made, then looks for an item of the
// same type with exactly the name sent. findItems runs after the warning box is closed. A folder
// with a new document's name does not count, because the item type must match too.
bool DocumentBrowserView::listedAfterLostAnswer(int folderId, int itemType, const QString& name)
{
    const QPointer<DocumentBrowserView> self(this);
    // No answer is no refusal: the server may have made the item. What it
    // holds decides, so that the user neither retypes what exists nor loses
    // what does not.
    brel::data::Folder folder;
    folder.set_folder_id(folderId);
    openFolder(folder);
    // openFolder may let the window be destroyed. True is returned then, so the caller's loop
    // stops without touching this window.
    if (!self)
        return true;
    utils::Prompter::warning(this, windowTitle(),
                             (itemType == FolderItem ? tr("FolderMayHaveBeenCreated")
                                                     : tr("DocumentMayHaveBeenCreated"))
                                 .arg(name));
    const QList<QListWidgetItem*> named = m_mainPane->findItems(name, Qt::MatchExactly);
    return std::any_of(named.begin(), named.end(),
                       [itemType](const QListWidgetItem* item) { return item->type() == itemType; });
}

// Returns nullopt when the user cancels, or when the text is empty after trimming, with a warning
// in the second case. Otherwise it returns the trimmed text: "  Budget " becomes "Budget", so
// leading and trailing spaces never reach the server.
std::optional<std::string> DocumentBrowserView::askText(const QString& title, const QString& label,
                                                        const std::string& current, const QString& emptyTitle,
                                                        const QString& emptyText)
{
    const std::optional<QString> entered =
        utils::Prompter::instance().getText(this, title, label, QLineEdit::Normal, utils::FromUtf8(current));
    if (!entered)
        return std::nullopt;
    const QString text = entered->trimmed();
    if (text.isEmpty()) {
        utils::Prompter::warning(this, emptyTitle, emptyText);
        return std::nullopt;
    }
    return text.toStdString();
}

void DocumentBrowserView::renameFolder(const brel::data::Folder& folder)
{
    // The request carries only the id and the new name, so no other field of the listed record is
    // written back.
    renameUntilTaken(tr("RenameFolderDialogWindowTitle"), tr("NewFolderName:"), folder.folder_name(),
                     tr("RenameFolder"), tr("FolderNameIsEmptyWarning"), [&](const std::string& name) {
                         brel::data::UpdateFolderRequest request;
                         request.mutable_folder()->set_folder_id(folder.folder_id());
                         request.mutable_folder()->set_folder_name(name);
                         Send(*this, common::UpdateFolder, common::RenameFolder, request);
                     });
}

// Unlike runCreationDialog, only Refused asks again. A lost answer or an unset outcome ends the
// loop, because reportRefusal has already told the user. The text offered again is the user's last
// entry, not the original name.
void DocumentBrowserView::renameUntilTaken(const QString& title, const QString& label, std::string typed,
                                           const QString& emptyTitle, const QString& emptyText,
                                           const std::function<void(const std::string&)>& send)
{
    const QPointer<DocumentBrowserView> self(this);
    // A name the server refuses is asked for again as typed.
    do {
        const std::optional<std::string> name = askText(title, label, typed, emptyTitle, emptyText);
        if (!name || !self)
            return;
        typed = *name;
        m_typedOutcome.reset();
        send(typed);
    } while (self && m_typedOutcome == common::ReplyOutcome::Refused);
}

void DocumentBrowserView::redescribeFolder(const brel::data::Folder& folder)
{
    // Asked once only. The update reply handler reports a refusal but sets no outcome for
    // redescriptions, so nothing is asked again.
    const std::optional<std::string> description =
        askText(tr("RedescribeFolderDialogWindowTitle"), tr("NewFolderDescription:"), folder.folder_description(),
                tr("RedescribeFolder"), tr("FolderDescriptionIsEmptyWarning"));
    if (!description)
        return;
    brel::data::UpdateFolderRequest request;
    request.mutable_folder()->set_folder_id(folder.folder_id());
    request.mutable_folder()->set_folder_description(*description);
    Send(*this, common::UpdateFolder, common::RedescribeFolder, request);
}

void DocumentBrowserView::renameDocument(const brel::data::Document& document)
{
    renameUntilTaken(tr("RenameDocumentDialogWindowTitle"), tr("NewDocumentName:"), document.document_name(),
                     tr("RenameDocument"), tr("DocumentNameIsEmptyWarning"), [&](const std::string& name) {
                         brel::data::UpdateDocumentRequest request;
                         request.mutable_document()->set_document_id(document.document_id());
                         request.mutable_document()->set_document_name(name);
                         Send(*this, common::UpdateDocument, common::RenameDocument, request);
                     });
}

void DocumentBrowserView::redescribeDocument(const brel::data::Document& document)
{
    const std::optional<std::string> description =
        askText(tr("RedescribeDocumentDialogWindowTitle"), tr("NewDocumentDescription:"),
                document.document_description(), tr("RedescribeDocument"), tr("DocumentDescriptionIsEmptyWarning"));
    if (!description)
        return;
    // Only the description: the listed record may be older than what the
    // server holds, and sending it whole would put back a name or body
    // changed since.
    brel::data::UpdateDocumentRequest request;
    request.mutable_document()->set_document_id(document.document_id());
    request.mutable_document()->set_document_description(*description);
    Send(*this, common::UpdateDocument, common::RedescribeDocument, request);
}

void DocumentBrowserView::deleteFolder(const brel::data::Folder& folder)
{
    const QString text = tr("DeleteFolderConfirmation") + QStringLiteral("\n\n") + utils::FromUtf8(folder.folder_name());
    // Cancel is the default button, so pressing Enter does not delete.
    if (utils::Prompter::instance().message(this, QMessageBox::Question, tr("DeleteFolderWindowTitle"), text,
                                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    // The name travels for the audit line, which is refused without it.
    brel::data::DeleteFolderRequest request;
    request.set_folder_id(folder.folder_id());
    request.set_folder_name(folder.folder_name());
    Send(*this, common::DeleteFolder, common::DefaultOpcode, request);
}

void DocumentBrowserView::deleteDocument(const brel::data::Document& document)
{
    const QString text = tr("DeleteDocumentConfirmation") + QStringLiteral("\n\n") + utils::FromUtf8(document.document_name());
    // Cancel is the default here too. The name goes with the id in the request.
    if (utils::Prompter::instance().message(this, QMessageBox::Question, tr("DeleteDocumentWindowTitle"), text,
                                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    brel::data::DeleteDocumentRequest request;
    request.set_document_id(document.document_id());
    request.set_document_name(document.document_name());
    Send(*this, common::DeleteDocument, common::DefaultOpcode, request);
}

void DocumentBrowserView::copyDocument(const brel::data::Document& document)
{
    std::string bytes;
    // If serialization fails, the clipboard is left as it was.
    if (!document.SerializeToString(&bytes))
        return;
    // The whole document record is stored under the browser's own format. QClipboard::setMimeData
    // takes ownership of the QMimeData.
    auto* data = new QMimeData;
    data->setData(QLatin1String(utils::DocumentTransferFormat),
                  QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void DocumentBrowserView::pasteItem()
{
    int folderId = 0;
    // Pasting needs an open folder whose id is not DbId::m_NullId.
    if (!currentFolderId(folderId) || folderId == DbId::m_NullId)
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr || !data->hasFormat(QLatin1String(utils::DocumentTransferFormat)))
        return;
    // BuildPaste turns the clipboard bytes into an insert request for this folder and user, given
    // the local time of day. Its outcome decides whether the request is sent or which warning is
    // shown.
    const utils::Paste paste = utils::BuildPaste(data->data(QLatin1String(utils::DocumentTransferFormat)), folderId,
                                                 SessionUserId(), LocalTimeOfDay());
    switch (paste.outcome) {
    case utils::PasteOutcome::Pasted:
        Send(*this, common::InsertDocument, common::DefaultOpcode, paste.request);
        break;
    case utils::PasteOutcome::NotADocument:
        utils::Prompter::warning(this, utils::WithoutMnemonic(tr("PasteItem")), tr("PasteIsNoDocumentWarning"));
        break;
    case utils::PasteOutcome::NameTooLong:
        utils::Prompter::warning(this, utils::WithoutMnemonic(tr("PasteItem")), tr("PasteNameTooLongWarning"));
        break;
    }
}

void DocumentBrowserView::moveFolder(const brel::data::Folder& folder)
{
    int folderId = 0;
    // The target is the side pane's open folder. With no folder open, nothing moves.
    if (currentFolderId(folderId))
        moveFolder(folder, folderId);
}

void DocumentBrowserView::moveFolder(const brel::data::Folder& folder, int folderId)
{
    // A folder dropped into itself or below itself would cut its branch off
    // the tree; the server is not asked.
    switch (placeOfFolder(folderId, folder.folder_id())) {
    case FolderPlace::Inside:
        utils::Prompter::warning(this, tr("MoveFolder"), tr("FolderMovedIntoItselfWarning"));
        return;
    case FolderPlace::TooDeep:
        utils::Prompter::warning(this, tr("MoveFolder"), tr("FolderTreeTooDeepWarning"));
        return;
    case FolderPlace::Outside:
        break;
    }
    // The id and the new parent only: the rest of the listed record may be
    // older than the server's (a rename made in another window) and would
    // overwrite it.
    brel::data::UpdateFolderRequest request;
    request.mutable_folder()->set_folder_id(folder.folder_id());
    request.mutable_folder()->set_folder_parent_id(folderId);
    // The update request carries no name, so a refusal reported by the reply handler takes the
    // name from here. The field is cleared as soon as Send returns.
    m_movingName = folder.folder_name();
    Send(*this, common::UpdateFolder, common::MoveFolder, request);
    m_movingName.clear();
}

void DocumentBrowserView::moveDocument(const brel::data::Document& document)
{
    int folderId = 0;
    // As with folders, the target is the open folder, and with none nothing is sent.
    if (currentFolderId(folderId))
        moveDocument(document, folderId);
}

void DocumentBrowserView::moveDocument(const brel::data::Document& document, int folderId)
{
    // The id and the new folder only: a body saved by a key holder or a
    // rename made since the listing must survive the move.
    brel::data::UpdateDocumentRequest request;
    request.mutable_document()->set_document_id(document.document_id());
    request.mutable_document()->set_document_folder_id(folderId);
    // Read by updateDocumentReplyHandler for a refused move, because this request carries no name.
    // The field is cleared right after the send.
    m_movingName = document.document_name();
    Send(*this, common::UpdateDocument, common::MoveDocument, request);
    m_movingName.clear();
}

// Walks up from the target through its parents, one server query each. The walk ends when it meets
// the moved folder (Inside), reaches the home folder, repeats an id or gets a failed or ambiguous
// lookup (all Outside), or passes MaxFolderDepth distinct ids (TooDeep). Example: moving folder 7
// into 12, where 12's parent is 9 and 9's parent is 7, returns Inside on the third step.
DocumentBrowserView::FolderPlace DocumentBrowserView::placeOfFolder(int targetId, int folderId)
{
    const int homeId = ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_folder_id();
    // One round trip per ancestor: a tree deeper than any a user builds, or a
    // server that keeps naming new parents, is not walked to its end.
    std::unordered_set<int> seen;
    // Keeps the wait cursor up for the whole walk of direct queries.
    utils::WaitCursor waitCursor(true);
    int current = targetId;
    while (true) {
        if (current == folderId)
            return FolderPlace::Inside;
        // A cycle on the server ends the walk.
        if (current == homeId || !seen.insert(current).second)
            return FolderPlace::Outside;
        // Checked after the insert, so MaxFolderDepth ids can be walked and one more gives
        // TooDeep.
        if (seen.size() > MaxFolderDepth)
            return FolderPlace::TooDeep;
        brel::data::SelectFolderRequest request;
        request.set_folder_id(current);
        brel::data::SelectFolderReply reply;
        // A lookup that fails or returns other than one folder gives Outside, so the move is sent
        // and the server has the last word.
        if (!utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectFolder, request, reply).succeeded()
            || reply.folder_size() != 1)
            return FolderPlace::Outside;
        current = reply.folder(0).folder_parent_id();
    }
}

// A failed judgement, meaning no answer came, goes to reportLostAnswer. A unique-key refusal with
// clash text shows that text as information. Any other refusal, or a clash without text, shows the
// general warning.
void DocumentBrowserView::reportRefusal(const common::ReplyJudgement& judgement, const QString& clashText)
{
    if (judgement.failed()) {
        reportLostAnswer();
        return;
    }
    if (!clashText.isEmpty() && judgement.refusedWithSqlc(common::UniqueViolationSqlc))
        utils::Prompter::information(this, windowTitle(), clashText);
    else
        utils::Prompter::warning(this, windowTitle(), tr("ChangeNotMadeWarning"));
}

// With no folder open there is nothing to read again, so the message asks the user to open the
// folder once more.
void DocumentBrowserView::reportLostAnswer()
{
    // No answer is no refusal: the server may have made the change, so the
    // folder shown is read again and shows what the server holds.
    const QPointer<DocumentBrowserView> self(this);
    int folderId = 0;
    const bool readAgain = currentFolderId(folderId);
    if (readAgain) {
        brel::data::Folder folder;
        folder.set_folder_id(folderId);
        openFolder(folder);
    }
    if (self)
        utils::Prompter::warning(this, windowTitle(), readAgain ? tr("ChangeMayHaveBeenMade")
                                                                : tr("ChangeMayHaveBeenMadeOpenAgain"));
}

// Every browser that shows the parent folder adds the new folder, with its id from the reply and
// its other fields from the request. Only the browser that sent it records the outcome and reports
// a refusal.
void DocumentBrowserView::insertFolderReplyHandler(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                                   const std::string& request, const common::Ercode majorErcode,
                                                   const common::Ercode minorErcode, const std::string& reply)
{
    brel::data::InsertFolderRequest inserted;
    brel::data::InsertFolderReply answer;
    if (!inserted.ParseFromString(request))
        return;
    const common::ReplyJudgement judgement = common::JudgeReply(majorErcode, minorErcode, reply, answer);
    // The dialog that typed it learns the outcome; a lost answer is told
    // there, once the folder has been read again.
    if (isOwnReply(majorOpcode, minorOpcode, request)) {
        // Set before any report, so runCreationDialog finds it when send() returns.
        m_typedOutcome = judgement.outcome;
        if (judgement.refused())
            reportRefusal(judgement, tr("FolderAlreadyExists").arg(utils::FromUtf8(inserted.folder().folder_name())));
    }
    if (!judgement.succeeded())
        return;
    int folderId = 0;
    if (currentFolderId(folderId) && inserted.folder().folder_parent_id() == folderId) {
        brel::data::Folder folder = inserted.folder();
        folder.set_folder_id(answer.folder_id());
        emit addFolderItem(folder);
    }
}

// Same as insertFolderReplyHandler, for documents: the reply gives the id, the request gives the
// rest, and the sender alone reports.
void DocumentBrowserView::insertDocumentReplyHandler(const common::Opcode majorOpcode,
                                                     const common::Opcode minorOpcode, const std::string& request,
                                                     const common::Ercode majorErcode,
                                                     const common::Ercode minorErcode, const std::string& reply)
{
    brel::data::InsertDocumentRequest inserted;
    brel::data::InsertDocumentReply answer;
    if (!inserted.ParseFromString(request))
        return;
    const common::ReplyJudgement judgement = common::JudgeReply(majorErcode, minorErcode, reply, answer);
    // The dialog that typed it learns the outcome; a lost answer is told
    // there, once the folder has been read again.
    if (isOwnReply(majorOpcode, minorOpcode, request)) {
        m_typedOutcome = judgement.outcome;
        if (judgement.refused())
            reportRefusal(judgement,
                          tr("DocumentAlreadyExists").arg(utils::FromUtf8(inserted.document().document_name())));
    }
    if (!judgement.succeeded())
        return;
    int folderId = 0;
    if (currentFolderId(folderId) && inserted.document().document_folder_id() == folderId) {
        brel::data::Document document = inserted.document();
        document.set_document_id(answer.document_id());
        emit addDocumentItem(document);
    }
}

// A refusal is told only by the sender. A move has no name in its request, so the name comes from
// m_movingName. Only a rename sets m_typedOutcome, so only renames are asked again. On success,
// the signal emitted depends on the minor opcode.
void DocumentBrowserView::updateFolderReplyHandler(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                                   const std::string& request, const common::Ercode majorErcode,
                                                   const common::Ercode minorErcode, const std::string& reply)
{
    brel::data::UpdateFolderRequest updated;
    brel::data::UpdateFolderReply answer;
    if (!updated.ParseFromString(request))
        return;
    const common::ReplyJudgement judgement = common::JudgeReply(majorErcode, minorErcode, reply, answer);
    if (!judgement.succeeded()) {
        if (isOwnReply(majorOpcode, minorOpcode, request)) {
            const std::string& name = minorOpcode == common::MoveFolder ? m_movingName : updated.folder().folder_name();
            reportRefusal(judgement, tr("FolderAlreadyExists").arg(utils::FromUtf8(name)));
            if (minorOpcode == common::RenameFolder)
                m_typedOutcome = judgement.outcome;
        }
        return;
    }
    const brel::data::Folder& folder = updated.folder();
    // The has_ checks keep a request that lacks the field from blanking the listed item.
    if (minorOpcode == common::RedescribeFolder && folder.has_folder_description())
        emit redescribeFolderItem(folder);
    else if (minorOpcode == common::RenameFolder && folder.has_folder_name())
        emit renameFolderItem(folder);
    else if (minorOpcode == common::MoveFolder)
        moveFolderHandler(folder);
}

// The side-pane shortcut follows the move in every case. If the moved folder is the one shown, the
// list is left as it is. A folder moved out of the shown folder is removed. A folder moved into it
// and not yet listed is fetched by id with OpenFolder, so listReply adds it.
void DocumentBrowserView::moveFolderHandler(const brel::data::Folder& folder)
{
    emit moveFolderShortcutItem(folder);
    int folderId = 0;
    if (!currentFolderId(folderId) || folder.folder_id() == folderId)
        return;
    if (folder.folder_parent_id() != folderId) {
        emit removeFolderItem(folder.folder_id());
        return;
    }
    // The move names only the id and the parent: a folder new to this
    // listing is read from the server as it now stands.
    if (m_mainPane->findItem(FolderItem, folder.folder_id()) == nullptr) {
        brel::data::SelectFolderRequest moved;
        moved.set_folder_id(folder.folder_id());
        Send(*this, common::SelectFolder, common::OpenFolder, moved);
    }
}

// Refusals follow the same rules as for folders. On success every browser merges the request's
// fields into its item, and moves get extra handling below.
void DocumentBrowserView::updateDocumentReplyHandler(const common::Opcode majorOpcode,
                                                     const common::Opcode minorOpcode, const std::string& request,
                                                     const common::Ercode majorErcode,
                                                     const common::Ercode minorErcode, const std::string& reply)
{
    brel::data::UpdateDocumentRequest updated;
    brel::data::UpdateDocumentReply answer;
    if (!updated.ParseFromString(request))
        return;
    const common::ReplyJudgement judgement = common::JudgeReply(majorErcode, minorErcode, reply, answer);
    if (!judgement.succeeded()) {
        if (isOwnReply(majorOpcode, minorOpcode, request)) {
            const std::string& name =
                minorOpcode == common::MoveDocument ? m_movingName : updated.document().document_name();
            reportRefusal(judgement, tr("DocumentAlreadyExists").arg(utils::FromUtf8(name)));
            if (minorOpcode == common::RenameDocument)
                m_typedOutcome = judgement.outcome;
        }
        return;
    }
    // Every pane merges what the request carries into its own record.
    emit updateDocumentItem(updated.document());
    if (minorOpcode == common::MoveDocument)
        moveDocumentHandler(updated.document());
}

// With a folder open, a document moved elsewhere is removed from the list. A document moved into
// the folder and not yet listed is fetched by id with OpenFolder, so listReply adds it.
void DocumentBrowserView::moveDocumentHandler(const brel::data::Document& document)
{
    int folderId = 0;
    if (!currentFolderId(folderId))
        return;
    if (document.document_folder_id() != folderId) {
        emit removeDocumentItem(document.document_id());
        return;
    }
    // The move names only the id and the folder: a document new to this
    // listing is read from the server as it now stands.
    if (m_mainPane->findItem(DocumentItem, document.document_id()) == nullptr) {
        brel::data::SelectDocumentRequest moved;
        moved.set_document_id(document.document_id());
        Send(*this, common::SelectDocument, common::OpenFolder, moved);
    }
}

// Every browser removes the folder on success. Only the sender reports a failure. A foreign-key
// refusal is shown as information with the CannotDeleteNonEmptyFolder text, and other refusals go
// through reportRefusal without clash text.
void DocumentBrowserView::deleteFolderReplyHandler(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                                   const std::string& request, const common::Ercode majorErcode,
                                                   const common::Ercode minorErcode, const std::string& reply)
{
    brel::data::DeleteFolderRequest deleted;
    brel::data::DeleteFolderReply answer;
    if (!deleted.ParseFromString(request))
        return;
    const common::ReplyJudgement judgement = common::JudgeReply(majorErcode, minorErcode, reply, answer);
    if (judgement.succeeded()) {
        emit removeFolderItem(deleted.folder_id());
        return;
    }
    if (!isOwnReply(majorOpcode, minorOpcode, request))
        return;
    if (judgement.refusedWithSqlc(common::ForeignKeyViolationSqlc))
        utils::Prompter::information(this, utils::BoxTitle(this), tr("CannotDeleteNonEmptyFolder"));
    else
        reportRefusal(judgement, QString());
}

// Only deletes tagged DefaultOpcode are handled. With no clash text, a refusal gets the general
// warning, and a lost answer leads to the folder being read again.
void DocumentBrowserView::deleteDocumentReplyHandler(const common::Opcode majorOpcode,
                                                     const common::Opcode minorOpcode, const std::string& request,
                                                     const common::Ercode majorErcode,
                                                     const common::Ercode minorErcode, const std::string& reply)
{
    brel::data::DeleteDocumentRequest deleted;
    brel::data::DeleteDocumentReply answer;
    if (minorOpcode != common::DefaultOpcode || !deleted.ParseFromString(request))
        return;
    const common::ReplyJudgement judgement = common::JudgeReply(majorErcode, minorErcode, reply, answer);
    if (judgement.succeeded())
        emit removeDocumentItem(deleted.document_id());
    else if (isOwnReply(majorOpcode, minorOpcode, request))
        reportRefusal(judgement, QString());
}

#pragma once

#include <optional>
#include <string>

#include <QList>
#include <QMessageBox>
#include <QString>

#include "abstractbrowserview.h"
#include "message3.pb.h"
#include "messagebrowsermainpanetreewidget.h"
#include "messagebrowsersidepanetreewidget.h"
#include "messagefolder3.pb.h"
#include "messageviewer.h"
#include "replyjudgement.h"

class QAction;
class QCloseEvent;
class QMenu;
class QTreeWidgetItem;

// The window in which the logged-on user browses his internal messages: his
// message folders on the left, the messages of the chosen one in the middle,
// the conversation of the clicked message on the right. It lists only what
// it asked for itself; changes every window must follow reach it whoever
// asked for them, and a refusal is told only in the window that asked.
class MessageBrowserView
    : public AbstractBrowserView<MessageBrowserMainPaneTreeWidget, MessageBrowserSidePaneTreeWidget>,
      public MessageViewer {
    Q_OBJECT

public:
    explicit MessageBrowserView(QWidget* parent = nullptr);
    ~MessageBrowserView() override;

    // The record of the row's message as the user has ticked it.
    brel::data::Message getMessage(const QTreeWidgetItem* item) const;
    const brel::data::Message& currentMessage() const { return m_currentMessage; }

    // A message opened in a reader: one unread by the user is marked read
    // on the server, and every browser then stops showing it as unread.
    void handleOpenMessage(const brel::data::Message& message);

    UnsavedWork askUnsavedWork() override;
    bool settleUnsavedWork(UnsavedWork answer) override;

signals:
    void showPanes();
    void resetSidePane();
    void resetMainPane(int messageFolderId);
    void resetMessageViewerPane();
    void addMessageItem(const brel::data::Message& message);
    void removeMessageItem(int messageId);
    void addMessageFolderItem(const brel::data::MessageFolder& messageFolder);
    void updateMessageFolderItem(const brel::data::MessageFolder& messageFolder);
    void removeMessageFolderItem(int messageFolderId);
    void removeMessageFolderMessageItems(int messageFolderId);
    void updateMessageItem(const brel::data::Message& message);
    void updateMessageItem(QTreeWidgetItem* item, int column);

public slots:
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;
    void messagesSelected();
    void messageFolderItemSelected(const brel::data::MessageFolder& messageFolder);
    void newMessageFolder(int messageFolderParentId);
    void editMessageFolder(const brel::data::MessageFolder& messageFolder);
    void deleteMessageFolder(const brel::data::MessageFolder& messageFolder);
    void newMessage(int messageFolderId);
    void editMessage(const brel::data::Message& message);
    void moveMessage(const brel::data::Message& message, int messageFolderId);
    void deleteMessage(const brel::data::Message& message);
    void saveMessage();
    void saveAllMessages();
    void searchMessages();
    void messageItemClicked(QTreeWidgetItem* treeWidgetItem, int column);
    void messageItemDoubleClicked(QTreeWidgetItem* treeWidgetItem, int column);
    void messageItemClickedUpdateActions(QTreeWidgetItem* treeWidgetItem, int column);
    // The keyboard's click and double click on a row.
    void previewMessageItem(QTreeWidgetItem* treeWidgetItem);
    void openMessageItem(QTreeWidgetItem* treeWidgetItem);
    void viewRefresh();
    void viewPermissionsToggled(bool checked);
    void toolsOptions();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initializeMode();
    void connectSignals();
    void initializeWindow();
    void initializeSidePane();
    void initializeMainPane();
    void initializeFileMenu();
    void initializeEditMenu();
    void initializeViewMenu();
    void initializeStandardToolBar();
    void listMessages(std::optional<int> folderId, int mode);

    // What the list shows: nothing yet, every message of the user, or the
    // messages of one folder (the main pane's folder id).
    enum class Listing { Nothing, AllMessages, OneFolder };
    bool listsFolder(int messageFolderId) const;

    void listReply(common::Opcode majorOpcode, common::Opcode minorOpcode, common::Ercode majorErcode,
                   common::Ercode minorErcode, const std::string& reply);
    // Whether the answer to a part of a listing, or to a look-up, can be
    // shown. The first part of a listing that cannot throws away what the
    // listing showed and tells the user, once; a look-up that cannot leaves
    // the browser as it was.
    bool takeListingPart(const common::ReplyJudgement& judgement);
    void discardListing();
    // Sends a look-up: a read after a lost answer, which only brings what
    // is shown up to what the server holds. Whether its answer was read.
    template <class Request>
    bool lookUp(common::Opcode majorOpcode, const Request& request);
    void addMessageItems(const google::protobuf::RepeatedPtrField<brel::data::Message>& messages);
    // Reads the user's messages of a listed folder again, adding only those
    // the list lacks: a new message whose answer was lost may be there.
    // False when the list could not be read again.
    bool lookForNewMessages(int messageFolderId);
    // Reads the folder tree again, when one is shown; false when it could
    // not be read.
    bool readFoldersAgain();
    void showFoldersAsHeld(const google::protobuf::RepeatedPtrField<brel::data::MessageFolder>& folders);
    void removeFolder(int messageFolderId);
    // One reply as the bus delivered it.
    struct Delivery {
        common::Opcode majorOpcode;
        common::Opcode minorOpcode;
        const std::string& request;
        common::Ercode majorErcode;
        common::Ercode minorErcode;
        const std::string& reply;
    };
    // Parses the change a reply answers and tells whether it was made; a
    // change refused or lost is told in the window that asked, naming the
    // clash or the reference that stopped it. A reply that lacks what the
    // change must bring back (complete) counts as lost.
    template <class Request, class Reply>
    bool takeChange(const Delivery& delivery, Request& change, Reply& answer, const QString& clashText = {},
                    const QString& referencedText = {}, bool (*complete)(const Reply&) = nullptr);
    void handleInsertMessageFolder(const Delivery& delivery);
    void handleUpdateMessageFolder(const Delivery& delivery);
    void handleDeleteMessageFolder(const Delivery& delivery);
    void handleInsertMessage(const Delivery& delivery);
    void handleUpdateMessage(const Delivery& delivery);
    void handleUpdateMessageUser(const Delivery& delivery);
    void handleDeleteMessage(const Delivery& delivery);
    void handleInsertMessageUser(const Delivery& delivery);
    void handleDeleteMessageUser(const Delivery& delivery);
    // A message now in another folder: only its folder field changes here;
    // one that now belongs to the listed folder is read from the server.
    void handleMoveMessage(int messageId, int messageFolderId, bool received);
    // Tells the user why a change was not made.
    void reportRefusal(const common::ReplyJudgement& judgement, const QString& clashText,
                       const QString& referencedText);
    // A change whose answer was lost may have been made: every browser reads
    // its folders again after a folder change, and the one that asked tells
    // the user so.
    void takeLostAnswer(bool folderChange, bool own);
    // Asks for a folder name; nothing when the user cancelled or left it
    // blank, after saying so.
    std::optional<std::string> askFolderName(const QString& title, const QString& current);
    void resetRendering();
    // Edit for the user's own message, Open for one he received.
    void nameEditMessageAction();
    // Enters the mode that says which rows hold unsaved permissions, judged
    // by the given row (null: the current row).
    void enterModifiedMode(const QTreeWidgetItem* item);
    // Asks whether the ticked permissions are to be saved; NoButton when no
    // row holds any.
    QMessageBox::StandardButton askToSavePermissions(QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton);
    // The own rows whose permissions differ from the server's: received
    // copies carry the author's permissions and are never sent.
    QList<brel::data::Message> changedOwnMessages() const;
    void sendChangedPermissions();
    void forgetCurrentMessage(int messageId);

    QMenu* m_newMenu;
    QAction* m_newMessageFolderAction;
    QAction* m_newMessageAction;
    QAction* m_saveAction;
    QAction* m_saveAllAction;
    QAction* m_editMessageFolderAction;
    QAction* m_editMessageAction;
    QAction* m_deleteMessageFolderAction;
    QAction* m_deleteMessageAction;
    QAction* m_searchMessagesAction;
    QAction* m_refreshAction;
    QAction* m_viewPermissionsAction;
    QAction* m_optionsAction;
    QAction* m_closeAction;
    QAction* m_aboutAction;

    brel::data::Message m_currentMessage;
    // The rendering of the current message, kept so that another click on
    // it (a tick of one of its boxes) asks the server nothing: its own entry
    // whatever its permissions, and the conversation before it.
    int m_renderedMessageId;
    QString m_renderedOwnEntry;
    QString m_renderedChain;

    Listing m_listing = Listing::Nothing;
    // The session closing has had its answer: closing asks nothing more.
    bool m_unsavedSettled = false;
    bool m_foldersListed = false;
    // The listing under way reads the folder tree as well.
    bool m_listingReadsTree = false;
    // A part of the listing could not be read: none of it is shown.
    bool m_listingDiscarded = false;
    // A look-up under way, and what became of its answer.
    enum class LookUp { None, Asked, Read, NotRead };
    LookUp m_lookUp = LookUp::None;

    int m_modeStart;
    int m_modeMessagesSelected;
    int m_modeMessageFolderSelected;
    int m_modeMessageFolderDeleted;
    int m_modeMessageSelected;
    int m_modeMessageModified;
    int m_modeMessageReverted;
    int m_modeMessageDeleted;
    int m_modeMessageSaved;
    int m_modeMessagesSaved;
};

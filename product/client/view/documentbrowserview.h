#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <QClipboard>

#include "abstractbrowserview.h"
#include "document3.pb.h"
#include "documentkey3.pb.h"
#include "folder3.pb.h"
#include "folderkey3.pb.h"
#include "groupkey3.pb.h"
#include "mainpanelistwidget.h"
#include "replyjudgement.h"
#include "sidepanelistwidget.h"
#include "user3.pb.h"

class QAction;
class QDialog;
class QMenu;
class SessionDuration;

// The window in which the logged-on user browses their folders and
// documents: shortcuts on the left, what was opened on the right. It lists
// only what it asked for itself; changes every window must follow reach it
// whoever asked for them.
class DocumentBrowserView : public AbstractBrowserView<MainPaneListWidget, SidePaneListWidget> {
    Q_OBJECT

public:
    // How many folders up a move looks for the folder moved: the walk asks
    // the server once per folder.
    static constexpr std::size_t MaxFolderDepth = 100;

    explicit DocumentBrowserView(QWidget* parent = nullptr);
    ~DocumentBrowserView() override;

    void initializeWindow();
    void initializeSidePane();
    void initializeMainPane();
    void initializeFileMenu();
    void initializeEditMenu();
    void initializeStandardToolBar();

    // The folder the side pane's selection names; false, with folderId
    // untouched, when it names none.
    bool currentFolderId(int& folderId) const;

    // The main pane's menu for an empty selection offers these.
    QAction* newFolderAction() const { return m_newFolderAction; }
    QAction* newDocumentAction() const { return m_newDocumentAction; }
    QAction* pasteItemAction() const { return m_pasteItemAction; }

signals:
    void addFolderItem(const brel::data::Folder& folder);
    void removeFolderItem(int folderId);
    void renameFolderItem(const brel::data::Folder& folder);
    void redescribeFolderItem(const brel::data::Folder& folder);
    void moveFolderShortcutItem(const brel::data::Folder& folder);
    void addDocumentItem(const brel::data::Document& document);
    void removeDocumentItem(int documentId);
    void updateDocumentItem(const brel::data::Document& document);
    void addGroupKeyItem(const brel::data::GroupKey& groupKey);
    void addUserItem(const brel::data::User& user);
    void addFolderKeyItem(const brel::data::FolderKey& folderKey);
    void addFolderKeyShortcutItem(const brel::data::FolderKey& folderKey);
    void updateFolderKeyShortcutItem(const brel::data::FolderKey& folderKey);
    void addDocumentKeyItem(const brel::data::DocumentKey& documentKey);
    void updateDocumentKeyItem(const brel::data::DocumentKey& documentKey);

public slots:
    void receiveEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                      const std::string& event) override;
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;
    void openHomeFolder();
    void noItemSelected();
    void folderItemSelected(const brel::data::Folder& folder);
    void folderShortcutItemSelected(const brel::data::Folder& folder);
    void folderKeyShortcutItemSelected(const brel::data::FolderKey& folderKey);
    void documentItemSelected(const brel::data::Document& document);
    void groupKeyItemSelected(const brel::data::GroupKey& groupKey);
    void userItemSelected(const brel::data::User& user);
    void folderKeyItemSelected(const brel::data::FolderKey& folderKey);
    void documentKeyItemSelected(const brel::data::DocumentKey& documentKey);
    void openFolder(const brel::data::Folder& folder);
    void openFolderKeyring(const brel::data::Folder& folder);
    void openDocument(const brel::data::Document& document);
    void openDocumentKeyring(const brel::data::Document& document);
    void openFolderKey(const brel::data::FolderKey& folderKey);
    // A key the granted folder keys window read and checked when the user
    // asked to open it: opened here without asking for its passcode again.
    void openCheckedFolderKey(const brel::data::FolderKey& folderKey);
    void openDocumentKey(const brel::data::DocumentKey& documentKey);
    void openUser(const brel::data::User& user);
    void openGroupKey(const brel::data::GroupKey& groupKey);
    void openHomeGroups();
    void clipboardChanged(QClipboard::Mode mode);
    void currentShortcutRemoved();
    void folderDocumentSearch();

    // Changes to folders and documents; the panes follow only the replies.
    void newFolder();
    void newDocument();
    void renameFolder(const brel::data::Folder& folder);
    void redescribeFolder(const brel::data::Folder& folder);
    void deleteFolder(const brel::data::Folder& folder);
    void renameDocument(const brel::data::Document& document);
    void redescribeDocument(const brel::data::Document& document);
    void deleteDocument(const brel::data::Document& document);
    void copyDocument(const brel::data::Document& document);
    void moveFolder(const brel::data::Folder& folder);
    void moveFolder(const brel::data::Folder& folder, int folderId);
    void moveDocument(const brel::data::Document& document);
    void moveDocument(const brel::data::Document& document, int folderId);
    void pasteItem();

private:
    // Search and open what the user chose, as if opened in the main pane.
    void folderDocumentSearch(const brel::data::Folder& folder);
    void folderKeyDocumentSearch(const brel::data::FolderKey& folderKey);
    // The replies to changes, which every browser follows in its own
    // current folder; only the browser that asked reports a refusal.
    void insertFolderReplyHandler(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
                                  common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply);
    void insertDocumentReplyHandler(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                    const std::string& request, common::Ercode majorErcode,
                                    common::Ercode minorErcode, const std::string& reply);
    void updateFolderReplyHandler(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
                                  common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply);
    void updateDocumentReplyHandler(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                    const std::string& request, common::Ercode majorErcode,
                                    common::Ercode minorErcode, const std::string& reply);
    void deleteFolderReplyHandler(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
                                  common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply);
    void deleteDocumentReplyHandler(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                    const std::string& request, common::Ercode majorErcode,
                                    common::Ercode minorErcode, const std::string& reply);
    void moveFolderHandler(const brel::data::Folder& folder);
    void moveDocumentHandler(const brel::data::Document& document);
    // Tells the user, in the browser that asked, that a change was refused:
    // the name clash or the state named, or that it was not made at all.
    void reportRefusal(const common::ReplyJudgement& judgement, const QString& clashText);
    void reportLostAnswer();
    // Runs a creation dialog until the server makes what send() asked for
    // or the user gives up; send() returns the name it sent, or nothing.
    void runCreationDialog(QDialog& dialog, int folderId, int itemType, const std::function<QString()>& send);
    // After an insert whose answer was lost: reads the folder again, says
    // the item may have been made, and tells whether it is listed now.
    bool listedAfterLostAnswer(int folderId, int itemType, const QString& name);
    // Asks for a new name or description; nothing when the user cancelled or
    // left it empty, after saying so.
    std::optional<std::string> askText(const QString& title, const QString& label, const std::string& current,
                                       const QString& emptyTitle, const QString& emptyText);
    // Asks for a new name, as askText does, and hands it to send() until the
    // server takes it or the user gives up.
    void renameUntilTaken(const QString& title, const QString& label, std::string typed, const QString& emptyTitle,
                          const QString& emptyText, const std::function<void(const std::string&)>& send);
    // Whether target is folderId itself or lies inside it, looked up on the
    // server up to the home folder, at most MaxFolderDepth folders up.
    enum class FolderPlace { Inside, Outside, TooDeep };
    FolderPlace placeOfFolder(int targetId, int folderId);

    // Takes a list reply this window asked for and fills the main pane.
    void listReply(common::Opcode majorOpcode, common::Opcode minorOpcode, common::Ercode majorErcode,
                   common::Ercode minorErcode, const std::string& reply);
    void clearMainPane();
    // Whether a part of the listing under way was taken; the first part that
    // was not clears the pane and says so, and the later parts are dropped.
    bool listed(bool taken);
    // Sets the ten item actions; the values follow their order in the
    // menus: new folder, new document, open, copy, paste, delete, rename,
    // redescribe, keyring, search. Unchanged leaves one as it is.
    enum class Switch { Off, On, Unchanged };
    void switchActions(std::initializer_list<Switch> states);
    Switch clipboardSwitch() const;
    static Switch searchSwitch(const brel::data::FolderKey& folderKey);
    // Lists the documents of a folder key that passed its checks.
    void browseFolderKeyDocuments(const brel::data::FolderKey& folderKey);
    // Search by what it would run on: the side pane's folder, or its folder
    // key when that key grants searching.
    Switch sidePaneSearchSwitch() const;

    QMenu* m_newMenu;
    QAction* m_newFolderAction;
    QAction* m_newDocumentAction;
    QAction* m_openItemAction;
    QAction* m_closeAction;
    QAction* m_copyItemAction;
    QAction* m_pasteItemAction;
    QAction* m_deleteItemAction;
    QAction* m_renameItemAction;
    QAction* m_redescribeItemAction;
    QAction* m_openItemKeyringAction;
    QAction* m_folderDocumentSearchItemAction;
    QAction* m_aboutAction;
    // The countdown of the folder key whose contents are shown, if it limits
    // the session.
    SessionDuration* m_sessionDuration;
    bool m_listingFailed = false;
    // The name of what this window is moving while its request is on the
    // (synchronous) bus: a move carries no name to report a clash under.
    std::string m_movingName;
    // What the server said to this window's own insert or rename, for the
    // dialog that typed it: unset while no such reply came.
    std::optional<common::ReplyOutcome> m_typedOutcome;
};

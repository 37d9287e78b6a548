#pragma once

#include <string>

#include <QClipboard>

#include "abstractbrowserview.h"
#include "document3.pb.h"
#include "documentkey3.pb.h"
#include "folder3.pb.h"
#include "folderkey3.pb.h"
#include "groupkey3.pb.h"
#include "mainpanelistwidget.h"
#include "sidepanelistwidget.h"
#include "user3.pb.h"

class QAction;
class QMenu;
class SessionDuration;

// The window in which the logged-on user browses their folders and
// documents: shortcuts on the left, what was opened on the right. It lists
// only what it asked for itself; changes every window must follow reach it
// whoever asked for them.
class DocumentBrowserView : public AbstractBrowserView<MainPaneListWidget, SidePaneListWidget> {
    Q_OBJECT

public:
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
    void openDocumentKey(const brel::data::DocumentKey& documentKey);
    void openUser(const brel::data::User& user);
    void openGroupKey(const brel::data::GroupKey& groupKey);
    void openHomeGroups();
    void clipboardChanged(QClipboard::Mode mode);
    void folderDocumentSearch();

private:
    // Search and open what the user chose, as if opened in the main pane.
    void folderDocumentSearch(const brel::data::Folder& folder);
    void folderKeyDocumentSearch(const brel::data::FolderKey& folderKey);
    // Takes a list reply this window asked for and fills the main pane.
    void listReply(common::Opcode majorOpcode, common::Opcode minorOpcode, common::Ercode majorErcode,
                   common::Ercode minorErcode, const std::string& reply);
    void clearMainPane();
    // Sets the ten item actions; the values follow their order in the
    // menus: new folder, new document, open, copy, paste, delete, rename,
    // redescribe, keyring, search. Unchanged leaves one as it is.
    enum class Switch { Off, On, Unchanged };
    void switchActions(std::initializer_list<Switch> states);
    Switch clipboardSwitch() const;
    static Switch searchSwitch(const brel::data::FolderKey& folderKey);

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
};

#pragma once

#include "abstractpanelistwidget.h"
#include "folder3.pb.h"
#include "folderkey3.pb.h"
#include "groupkey3.pb.h"
#include "itemtype.h"
#include "recordmetatypes.h"
#include "user3.pb.h"

// The left pane of the document browser: the home folder and the home groups,
// then a shortcut to each folder, folder key, group key and user opened in
// the window, in the order first opened. A click opens the row again.
class SidePaneListWidget : public AbstractSidePaneListWidget {
    Q_OBJECT

public:
    explicit SidePaneListWidget(QWidget* parent = nullptr);
    ~SidePaneListWidget() override;

signals:
    void folderShortcutItemSelected(const brel::data::Folder& folder);
    void openHomeFolder();
    void openFolder(const brel::data::Folder& folder);
    void folderKeyShortcutItemSelected(const brel::data::FolderKey& folderKey);
    void openFolderKey(const brel::data::FolderKey& folderKey);
    void groupKeyItemSelected(const brel::data::GroupKey& groupKey);
    void openHomeGroups();
    void openGroupKey(const brel::data::GroupKey& groupKey);
    void userItemSelected(const brel::data::User& user);
    void openUser(const brel::data::User& user);
    void moveDocument(const brel::data::Document& document, int folderId);
    void moveFolder(const brel::data::Folder& folder, int folderId);
    // The shortcut that named what the window shows is gone: none is
    // current now.
    void currentShortcutRemoved();

public slots:
    void open(QListWidgetItem* item);
    void addFolderShortcutItem(const brel::data::Folder& folder);
    void addFolderKeyShortcutItem(const brel::data::FolderKey& folderKey);
    void addGroupKeyShortcutItem(const brel::data::GroupKey& groupKey);
    void addUserShortcutItem(const brel::data::User& user);
    void updateFolderKeyShortcutItem(const brel::data::FolderKey& folderKey);
    void renameFolderShortcutItem(const brel::data::Folder& folder);
    void redescribeFolderShortcutItem(const brel::data::Folder& folder);
    void removeFolderShortcutItem(int folderId);
    // A move carries only the id and the new parent.
    void moveFolderShortcutItem(const brel::data::Folder& folder);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void keyboardSearch(const QString& search) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Whether a drag may end here: from another list of this program, as a
    // move, carrying a folder or a document.
    bool acceptsDrag(const QDropEvent& event) const;
    // The first row of that type whose record has that identity.
    QListWidgetItem* findShortcut(int type, int identity) const;
    QListWidgetItem* appendShortcut(const QString& text, const char* icon, int type);
};

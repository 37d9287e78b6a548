/*
 * Declares the document browser's right-hand list widget. It takes records of six kinds through
 * its add, remove, rename, redescribe and update slots, and keeps one identity table per kind in
 * m_indexes, so that findItem and the id-only remove slots never walk the rows. User gestures come
 * back out through the selection, open, copy, delete, rename, redescribe, keyring, shortcut and
 * move signals, each carrying a record. The mouse-press and mouse-move handlers feed
 * m_dragStartPoint to performDrag.
 */
#pragma once

#include <array>
#include <unordered_map>

#include "abstractpanelistwidget.h"
#include "document3.pb.h"
#include "documentkey3.pb.h"
#include "folder3.pb.h"
#include "folderkey3.pb.h"
#include "groupkey3.pb.h"
#include "itemtype.h"
#include "recordmetatypes.h"
#include "user3.pb.h"

// Only pointers to actions are held, so a forward declaration is enough here.
class QAction;

// The right pane of the document browser: whatever the browser opened, one
// item per record, each carrying its own copy of the record. It never talks
// to the server; every gesture ends in a signal to the browser or the side
// pane.
class MainPaneListWidget : public AbstractMainPaneListWidget {
    Q_OBJECT

public:
    explicit MainPaneListWidget(QWidget* parent = nullptr);
    ~MainPaneListWidget() override;

    // The item of that type with that identity, null when the pane holds none.
    QListWidgetItem* findItem(int type, int identity) const;

    // These take the item explicitly; the parameterless slots of the same names below take none.
    void deleteItem(QListWidgetItem* item);
    void renameItem(QListWidgetItem* item);
    void redescribeItem(QListWidgetItem* item);
    void openItemKeyring(QListWidgetItem* item);
    // Drags the item under the last left-button press; none there, no drag.
    void performDrag();
    // The point recorded at the last left-button press, which performDrag uses to find the item to
    // drag.
    QPoint dragStartPoint() const { return m_dragStartPoint; }

signals:
    // One selection signal per record kind, each carrying the record, plus noItemSelected when
    // nothing is selected.
    void noItemSelected();
    void folderItemSelected(const brel::data::Folder& folder);
    void documentItemSelected(const brel::data::Document& document);
    void folderKeyItemSelected(const brel::data::FolderKey& folderKey);
    void documentKeyItemSelected(const brel::data::DocumentKey& documentKey);
    void groupKeyItemSelected(const brel::data::GroupKey& groupKey);
    void userItemSelected(const brel::data::User& user);
    // Shortcut signals exist only for folders, folder keys, group keys and users; documents and
    // document keys have none.
    void addFolderShortcutItem(const brel::data::Folder& folder);
    void addFolderKeyShortcutItem(const brel::data::FolderKey& folderKey);
    void addGroupKeyShortcutItem(const brel::data::GroupKey& groupKey);
    void addUserShortcutItem(const brel::data::User& user);
    void openFolder(const brel::data::Folder& folder);
    void openFolderKey(const brel::data::FolderKey& folderKey);
    void openDocument(const brel::data::Document& document);
    void openDocumentKey(const brel::data::DocumentKey& documentKey);
    void openGroupKey(const brel::data::GroupKey& groupKey);
    void openUser(const brel::data::User& user);
    void copyDocument(const brel::data::Document& document);
    void deleteFolder(const brel::data::Folder& folder);
    void deleteDocument(const brel::data::Document& document);
    void renameFolder(const brel::data::Folder& folder);
    void renameDocument(const brel::data::Document& document);
    void redescribeFolder(const brel::data::Folder& folder);
    void redescribeDocument(const brel::data::Document& document);
    void openFolderKeyring(const brel::data::Folder& folder);
    void openDocumentKeyring(const brel::data::Document& document);
    void renameFolderShortcutItem(const brel::data::Folder& folder);
    void redescribeFolderShortcutItem(const brel::data::Folder& folder);
    void removeFolderShortcutItem(int folderId);
    // One overload names the target folder by id; the other leaves the target to the receiver.
    void moveFolder(const brel::data::Folder& folder, int folderId);
    void moveFolder(const brel::data::Folder& folder);
    void moveDocument(const brel::data::Document& document, int folderId);
    void moveDocument(const brel::data::Document& document);

public slots:
    // The remove slots take only an identity, so they depend on the per-kind tables to find the
    // row.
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
    void addDocumentKeyItem(const brel::data::DocumentKey& documentKey);
    void updateDocumentKeyItem(const brel::data::DocumentKey& documentKey);

    // itemSelectionChanged is the slot behind the selection signals above.
    void itemSelectionChanged();
    void openItem(QListWidgetItem* item);
    void openItem();
    void copyItem(QListWidgetItem* item);
    void copyItem();
    void deleteItem();
    void renameItem();
    void redescribeItem();
    void openItemKeyring();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // One look-up table per kind, identity to item. Adding thousands of rows
    // must not scan the rows already there nor copy their records.
    using Index = std::unordered_map<int, QListWidgetItem*>;
    // Maps an item type to one of the six tables in m_indexes; the const overload serves findItem.
    Index* indexOf(int type);
    const Index* indexOf(int type) const;
    // The identity is passed beside the item so that the table can be keyed without reading the
    // record back from the item.
    void appendItem(QListWidgetItem* item, int identity);
    // Takes a first and a last row, so a whole range of rows leaves the tables in one call.
    void forgetRows(int first, int last);

    // Shared by the key kinds: the record, its identity, display text, icon path, item type and
    // data role, plus a conditions bitmask and an emphasis flag that decorateKeyItem turns into
    // the item's look.
    template <class Key>
    void addKeyItem(const Key& key, int identity, const QString& text, const char* icon, int type,
                    int role, std::uint64_t conditions, bool emphasized);
    void decorateKeyItem(QListWidgetItem* item, std::uint64_t conditions, bool emphasized);
    // Shows the context menu at a global screen position; dispatchMenuChoice then maps the chosen
    // action onto the item.
    void showBrowserMenu(const QPoint& globalPosition);
    void dispatchMenuChoice(const QAction* chosen, QListWidgetItem* item);

    // The menu's actions; dispatchMenuChoice compares the chosen action against these pointers.
    QAction* m_openAction;
    QAction* m_copyAction;
    QAction* m_deleteAction;
    QAction* m_renameAction;
    QAction* m_redescribeAction;
    QAction* m_openItemKeyringAction;
    // Six tables, the same number as the record kinds the add slots accept.
    std::array<Index, 6> m_indexes;
    QPoint m_dragStartPoint;
};

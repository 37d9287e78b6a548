#pragma once

#include "folderkey3.pb.h"
#include "keyringpanetreewidget.h"

// The keys the owner of one folder gave to other users, one row per key,
// in the order they were added; the owner ticks permissions, active status,
// days and months into each row's edited copy.
class FolderKeyringPaneTreeWidget : public KeyringPaneTreeWidget {
    Q_OBJECT

public:
    explicit FolderKeyringPaneTreeWidget(QWidget* parent);
    ~FolderKeyringPaneTreeWidget() override;

    bool isModifiedRow(const QTreeWidgetItem* keyRow) const override;
    // Puts a changed working copy into its row and shows it there.
    void setEditedFolderKey(QTreeWidgetItem* keyRow, const brel::data::FolderKey& folderKey);
    // The keys as the server holds them now, the owner's edits kept on top.
    void rebaseFolderKeys(const std::vector<const brel::data::FolderKey*>& current);

public slots:
    // Appends a key row; the columns fit once the batch is in.
    void addFolderKey(const brel::data::FolderKey& folderKey);
    // The key's row, found by its user, holds this key as stored and edited.
    void updateFolderKey(const brel::data::FolderKey& folderKey);
    void revertFolderKey(const brel::data::FolderKey& folderKeyBase);
    void deleteFolderKey(int userId);
    // A box the owner ticked (mouse or keyboard) goes into the edited copy.
    void folderKeyChanged(QTreeWidgetItem* item, int column);
};

// True for a key row: no parent and tag 0 in the first column.
bool IsFolderKeyTreeWidgetItem(const QTreeWidgetItem* item);
// The key row of any row of the pane.
QTreeWidgetItem* GetFolderKeyTreeWidgetItem(QTreeWidgetItem* item);
// The stored and the edited copy a key row holds; an empty key for none.
brel::data::FolderKey GetFolderKeyBase(QTreeWidgetItem* item);
brel::data::FolderKey GetFolderKey(QTreeWidgetItem* item);

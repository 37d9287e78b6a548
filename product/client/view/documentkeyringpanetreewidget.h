#pragma once

#include "documentkey3.pb.h"
#include "keyringpanetreewidget.h"

// The keys the owner of one document gave to other users, one row per key,
// in the order they were added; the owner ticks permissions, active status,
// days and months into each row's edited copy.
class DocumentKeyringPaneTreeWidget : public KeyringPaneTreeWidget {
    Q_OBJECT

public:
    explicit DocumentKeyringPaneTreeWidget(QWidget* parent);
    ~DocumentKeyringPaneTreeWidget() override;

    bool isModifiedRow(const QTreeWidgetItem* keyRow) const override;
    // Puts a changed working copy into its row and shows it there.
    void setEditedDocumentKey(QTreeWidgetItem* keyRow, const brel::data::DocumentKey& documentKey);
    // The keys as the server holds them now, the owner's edits kept on top.
    void rebaseDocumentKeys(const std::vector<const brel::data::DocumentKey*>& current);

public slots:
    // Appends a key row; the columns fit once the batch is in.
    void addDocumentKey(const brel::data::DocumentKey& documentKey);
    // The key's row, found by its user, holds this key as stored and edited.
    void updateDocumentKey(const brel::data::DocumentKey& documentKey);
    void revertDocumentKey(const brel::data::DocumentKey& documentKeyBase);
    void deleteDocumentKey(int userId);
    // A box the owner ticked (mouse or keyboard) goes into the edited copy.
    void documentKeyChanged(QTreeWidgetItem* item, int column);
};

// True for a key row: no parent and tag 0 in the first column.
bool IsDocumentKeyTreeWidgetItem(const QTreeWidgetItem* item);
// The key row of any row of the pane.
QTreeWidgetItem* GetDocumentKeyTreeWidgetItem(QTreeWidgetItem* item);
// The stored and the edited copy a key row holds; an empty key for none.
brel::data::DocumentKey GetDocumentKeyBase(QTreeWidgetItem* item);
brel::data::DocumentKey GetDocumentKey(QTreeWidgetItem* item);

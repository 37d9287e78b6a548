#pragma once

#include <QHash>
#include <QList>

#include <vector>

#include "keyringrecords.h"
#include "keyspanetreewidget.h"

// What the two keyring panes share: key rows the owner edits by ticking
// their boxes, each holding the key as stored on the server and the edited
// copy, marked with the edit icon while the two differ. Rows are found by
// the user id of their key through an index, and the columns fit once per
// batch of keys, per tick and per View toggle.
class KeyringPaneTreeWidget : public KeysPaneTreeWidget {
    Q_OBJECT

public:
    // A keyring row keeps two copies of its key, so its roles are not those
    // of the granted-keys rows.
    static constexpr int StoredRecordRole = Qt::UserRole;
    static constexpr int EditedRecordRole = Qt::UserRole + 1;
    static constexpr int RowTagRole = Qt::UserRole + 2;

    ~KeyringPaneTreeWidget() override;

    // The first key row of the user; null when the pane has none.
    QTreeWidgetItem* keyRow(int userId) const;
    // The key rows in the order they were added.
    QList<QTreeWidgetItem*> keyRows() const;
    // The key row of the current row; null without one.
    QTreeWidgetItem* currentKeyRow() const;

    // Whether the edited copy's conditions differ from the stored copy's.
    virtual bool isModifiedRow(const QTreeWidgetItem* keyRow) const = 0;

public slots:
    // Fits the columns now; a fit still due for the batch is then dropped.
    void resizeColumnsToContents();

protected:
    KeyringPaneTreeWidget(QWidget* parent, const QStringList& headers, const keyrows::Layout& layout,
                          ShowGroup showGroup);

    // The shared bodies of the document and folder slots.
    template <class Key>
    void addKey(const Key& key);
    template <class Key>
    void updateKey(const Key& key);
    template <class Key>
    void setEditedKey(QTreeWidgetItem* keyRow, const Key& key);
    // Takes the keys as the server holds them now: each row's stored copy
    // becomes the server's key and its edited copy keeps the owner's edits
    // on top; a key without a row gets one, a row without a key goes.
    template <class Key>
    void rebaseKeys(const std::vector<const Key*>& current);
    template <class Key>
    void keyChanged(QTreeWidgetItem* item, int column);
    template <class Key>
    bool differs(const QTreeWidgetItem* keyRow) const;
    void deleteKey(int userId);

private:
    void fitOnceBatchEnds();
    void fitQueued();
    void showEdited(QTreeWidgetItem* keyRow, bool edited);

    // In the order the rows were added, so that the first row of a user is
    // the first of its list.
    QHash<int, QList<QTreeWidgetItem*>> m_rowsByUser;
    bool m_fitQueued = false;
};

// The key row tests the two panes' free functions share.
bool IsKeyringKeyRow(const QTreeWidgetItem* item);
QTreeWidgetItem* GetKeyringKeyRow(QTreeWidgetItem* item);

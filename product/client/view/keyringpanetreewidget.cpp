/*
 * Implements the shared keyring pane. Each top-level row carries its key twice, in
 * StoredRecordRole and EditedRecordRole, and its icon shows whether the two differ. Keys arrive
 * through addKey, updateKey, setEditedKey and rebaseKeys; owner ticks arrive through keyChanged,
 * which writes only the edited copy. m_rowsByUser finds rows by user id. Column fitting after adds
 * waits on one zero-delay timer per batch, and any direct fit cancels it.
 */
#include "keyringpanetreewidget.h"

#include <algorithm>

#include <QIcon>
#include <QSignalBlocker>
#include <QTimer>

#include "itemtype.h"
#include "recordmetatypes.h"

namespace {

const QIcon& EditIcon()
{
    static const QIcon icon(QStringLiteral(":icons/32x32/key_edit.png"));
    return icon;
}

const QIcon& KeyIcon()
{
    static const QIcon icon(QStringLiteral(":icons/32x32/key.png"));
    return icon;
}

QTreeWidgetItem* TopLevel(QTreeWidgetItem* row)
{
    while (row != nullptr && row->parent() != nullptr)
        row = row->parent();
    return row;
}

} // namespace

KeyringPaneTreeWidget::KeyringPaneTreeWidget(QWidget* parent, const QStringList& headers,
                                             const keyrows::Layout& layout, ShowGroup showGroup)
    : KeysPaneTreeWidget(parent, headers, layout, showGroup)
{
}

KeyringPaneTreeWidget::~KeyringPaneTreeWidget() = default;

QTreeWidgetItem* KeyringPaneTreeWidget::keyRow(int userId) const
{
    const auto found = m_rowsByUser.constFind(userId);
    // A user with several rows answers with the first one added; a missing or emptied entry
    // answers null.
    return found == m_rowsByUser.cend() || found->isEmpty() ? nullptr : found->front();
}

QList<QTreeWidgetItem*> KeyringPaneTreeWidget::keyRows() const
{
    QList<QTreeWidgetItem*> rows;
    rows.reserve(topLevelItemCount());
    for (int i = 0; i < topLevelItemCount(); ++i)
        rows.append(topLevelItem(i));
    return rows;
}

QTreeWidgetItem* KeyringPaneTreeWidget::currentKeyRow() const
{
    return TopLevel(currentItem());
}

template <class Key>
void KeyringPaneTreeWidget::addKey(const Key& key)
{
    auto* row = new QTreeWidgetItem();
    {
        // The rows are built before they join the tree, and the pane's own
        // writing is no tick of the owner's.
        const QSignalBlocker quiet(this);
        // One shared value for both copies until the edited one changes.
        const QVariant record = QVariant::fromValue(key);
        // Both roles start with the same key, so differs is false until the owner edits.
        row->setData(0, StoredRecordRole, record);
        row->setData(0, EditedRecordRole, record);
        keyrows::Build(key, row, m_layout);
        keyring::UpdateFont(key, row);
        addTopLevelItem(row);
    }
    // Indexed only after the row joins the tree. A repeat user is appended: with rows a then b for
    // user 7, keyRow(7) stays a.
    m_rowsByUser[keyring::UserId(key)].append(row);
    fitOnceBatchEnds();
}

template <class Key>
void KeyringPaneTreeWidget::updateKey(const Key& key)
{
    QTreeWidgetItem* row = keyRow(keyring::UserId(key));
    if (row == nullptr)
        return;
    {
        const QSignalBlocker quiet(this);
        // Both copies take the given key, which discards any edits; this is why the icon goes back
        // to the plain key.
        utils::SetItemRecord(*row, 0, StoredRecordRole, key);
        utils::SetItemRecord(*row, 0, EditedRecordRole, key);
        row->setIcon(0, KeyIcon());
        keyrows::Refresh(key, row, m_layout);
    }
    resizeColumnsToContents();
}

template <class Key>
void KeyringPaneTreeWidget::setEditedKey(QTreeWidgetItem* keyRow, const Key& key)
{
    {
        const QSignalBlocker quiet(this);
        // Only the edited copy changes; the stored copy stays the baseline that differs compares
        // against.
        utils::SetItemRecord(*keyRow, 0, EditedRecordRole, key);
        keyrows::Refresh(key, keyRow, m_layout);
    }
    showEdited(keyRow, differs<Key>(keyRow));
    resizeColumnsToContents();
}

template <class Key>
void KeyringPaneTreeWidget::rebaseKeys(const std::vector<const Key*>& current)
{
    QList<int> gone;
    // Ids to remove are gathered first, because deleteKey erases entries from m_rowsByUser and
    // would break this iteration.
    for (auto found = m_rowsByUser.cbegin(); found != m_rowsByUser.cend(); ++found) {
        const int userId = found.key();
        if (std::none_of(current.begin(), current.end(),
                         [userId](const Key* key) { return keyring::UserId(*key) == userId; }))
            gone.append(userId);
    }
    for (const int userId : gone) {
        while (keyRow(userId) != nullptr)
            deleteKey(userId);
    }
    for (const Key* key : current) {
        QTreeWidgetItem* row = keyRow(keyring::UserId(*key));
        if (row == nullptr) {
            addKey(*key);
            continue;
        }
        // Both copies are read before either is overwritten, since Rebase needs the old stored
        // copy to see what the owner changed.
        const Key edited = keyring::Rebase(*key, utils::GetItemRecord<Key>(*row, 0, StoredRecordRole),
                                           utils::GetItemRecord<Key>(*row, 0, EditedRecordRole));
        {
            const QSignalBlocker quiet(this);
            utils::SetItemRecord(*row, 0, StoredRecordRole, *key);
            utils::SetItemRecord(*row, 0, EditedRecordRole, edited);
            keyrows::Refresh(edited, row, m_layout);
            keyring::UpdateFont(edited, row);
        }
        showEdited(row, differs<Key>(row));
    }
    // One fit for the whole rebase, which also drops any fit that addKey above queued.
    resizeColumnsToContents();
}

template <class Key>
void KeyringPaneTreeWidget::keyChanged(QTreeWidgetItem* item, int column)
{
    // Only a box the owner ticked, by mouse or keyboard, gets here: the
    // pane's own writing is done with its signals blocked.
    if (item == nullptr || (column != 0 && column != m_layout.activeColumn))
        return;
    const QVariant tagValue = item->data(column, m_layout.tagRole);
    bool converts = false;
    const int tag = tagValue.toInt(&converts);
    // A row without a tag, or with one that does not read as an int, is not a check row.
    if (!tagValue.isValid() || !converts)
        return;
    // A default key only selects the CheckBitOf overload; its value is not read.
    Key edited;
    const std::optional<keyrows::CheckBit> check = keyring::CheckBitOf(edited, tag);
    // Permission bits count only in the first column and active bits only in the active column; a
    // tag met in the other column changes nothing.
    if (!check || (check->permission ? column != 0 : column != m_layout.activeColumn))
        return;
    // The ticked box may sit on a child row, but the record lives on its top-level key row.
    QTreeWidgetItem* row = TopLevel(item);
    edited = utils::GetItemRecord<Key>(*row, 0, EditedRecordRole);
    keyring::WriteCheck(edited, *check, item->checkState(column) == Qt::Checked);
    {
        const QSignalBlocker quiet(this);
        utils::SetItemRecord(*row, 0, EditedRecordRole, edited);
        keyring::UpdateFont(edited, row);
    }
    showEdited(row, differs<Key>(row));
    resizeColumnsToContents();
}

template <class Key>
bool KeyringPaneTreeWidget::differs(const QTreeWidgetItem* keyRow) const
{
    return keyring::Differs(utils::GetItemRecord<Key>(*keyRow, 0, EditedRecordRole),
                            utils::GetItemRecord<Key>(*keyRow, 0, StoredRecordRole));
}

void KeyringPaneTreeWidget::deleteKey(int userId)
{
    // Takes the user's first row. Removing the last one erases the user's entry, so keyRow and
    // rebaseKeys stop seeing that user.
    const auto found = m_rowsByUser.find(userId);
    if (found == m_rowsByUser.end() || found->isEmpty())
        return;
    QTreeWidgetItem* row = found->takeFirst();
    if (found->isEmpty())
        m_rowsByUser.erase(found);
    delete row;
}

void KeyringPaneTreeWidget::showEdited(QTreeWidgetItem* keyRow, bool edited)
{
    // Blocked so that the icon change emits no itemChanged that could pass for a tick.
    const QSignalBlocker quiet(this);
    keyRow->setIcon(0, edited ? EditIcon() : KeyIcon());
}

void KeyringPaneTreeWidget::resizeColumnsToContents()
{
    // Clearing the flag first makes a pending fitQueued return without fitting again.
    m_fitQueued = false;
    KeysPaneTreeWidget::resizeColumnsToContents();
}

void KeyringPaneTreeWidget::fitOnceBatchEnds()
{
    // Keys come in batches (a keyring's opening, the keys a wizard made):
    // the columns fit once the batch is in, not once per key.
    if (m_fitQueued)
        return;
    m_fitQueued = true;
    // A zero-delay timer fires once control returns to the event loop, after the rest of the batch
    // is in.
    QTimer::singleShot(0, this, &KeyringPaneTreeWidget::fitQueued);
}

void KeyringPaneTreeWidget::fitQueued()
{
    if (!m_fitQueued)
        return;
    m_fitQueued = false;
    resizeColumnsToContents();
}

bool IsKeyringKeyRow(const QTreeWidgetItem* item)
{
    if (item == nullptr || item->parent() != nullptr)
        return false;
    const QVariant tag = item->data(0, KeyringPaneTreeWidget::RowTagRole);
    bool converts = false;
    return tag.isValid() && tag.toInt(&converts) == keyrows::KeyRowTag && converts;
}

QTreeWidgetItem* GetKeyringKeyRow(QTreeWidgetItem* item)
{
    return TopLevel(item);
}

// The template bodies exist only in this file, so these two key types are the only ones the panes
// can use; another type needs its own lines here.
template void KeyringPaneTreeWidget::addKey(const brel::data::DocumentKey&);
template void KeyringPaneTreeWidget::addKey(const brel::data::FolderKey&);
template void KeyringPaneTreeWidget::updateKey(const brel::data::DocumentKey&);
template void KeyringPaneTreeWidget::updateKey(const brel::data::FolderKey&);
template void KeyringPaneTreeWidget::setEditedKey(QTreeWidgetItem*, const brel::data::DocumentKey&);
template void KeyringPaneTreeWidget::setEditedKey(QTreeWidgetItem*, const brel::data::FolderKey&);
template void KeyringPaneTreeWidget::rebaseKeys(const std::vector<const brel::data::DocumentKey*>&);
template void KeyringPaneTreeWidget::rebaseKeys(const std::vector<const brel::data::FolderKey*>&);
template void KeyringPaneTreeWidget::keyChanged<brel::data::DocumentKey>(QTreeWidgetItem*, int);
template void KeyringPaneTreeWidget::keyChanged<brel::data::FolderKey>(QTreeWidgetItem*, int);
template bool KeyringPaneTreeWidget::differs<brel::data::DocumentKey>(const QTreeWidgetItem*) const;
template bool KeyringPaneTreeWidget::differs<brel::data::FolderKey>(const QTreeWidgetItem*) const;

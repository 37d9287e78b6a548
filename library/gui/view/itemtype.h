#pragma once

#include <Qt>
#include <QVariant>

// The type of every list and tree item that shows a record; given to the
// item's constructor and read back with type().
enum ItemType : int {
    HomeFolderItem = 2001,
    FolderItem = 2002,
    FolderKeyItem = 2003,
    DocumentItem = 2004,
    DocumentKeyItem = 2005,
    HomeGroupsItem = 2006,
    GroupItem = 2007,
    GroupKeyItem = 2008,
    UserItem = 2009,
    MessagesItem = 2012,
    MessageFolderItem = 2013,
    UserGroupItem = 2014,
};

// The item data role under which an item carries its record, always as a
// variant holding the record type itself.
enum ItemRole : int {
    FolderItemRole = Qt::UserRole + 1,
    FolderKeyItemRole = Qt::UserRole + 2,
    DocumentItemRole = Qt::UserRole + 3,
    DocumentKeyItemRole = Qt::UserRole + 4,
    GroupItemRole = Qt::UserRole + 5,
    GroupKeyItemRole = Qt::UserRole + 6,
    UserItemRole = Qt::UserRole + 7,
    MessageItemRole = Qt::UserRole + 9,
    MessageFolderItemRole = Qt::UserRole + 10,
    UserGroupItemRole = Qt::UserRole + 11,
};

// The rows of the lists whose records the user edits in place (the message
// list, the keyring panes) keep two copies of their record, as last stored
// and as edited, and a row tag that tells what the row is. These roles share
// numbers with ItemRole: such a row carries no record under an ItemRole.
enum RowRole : int {
    StoredRecordRole = Qt::UserRole,
    EditedRecordRole = Qt::UserRole + 1,
    RowTagRole = Qt::UserRole + 2,
};

namespace utils {

// Puts a record into an item (QListWidgetItem, QTreeWidgetItem or
// QStandardItem) under a role. The record type must be a registered meta type.
template <typename Record, typename Item>
void SetItemRecord(Item& item, int role, const Record& record)
{
    item.setData(role, QVariant::fromValue(record));
}

// The record an item carries under a role; an empty record when the item
// carries nothing there or a value of another type.
template <typename Record>
Record GetVariantRecord(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<Record>())
        return Record();
    return value.value<Record>();
}

template <typename Record, typename Item>
Record GetItemRecord(const Item& item, int role)
{
    return GetVariantRecord<Record>(item.data(role));
}

// The same for a tree item, which keeps data per column.
template <typename Record, typename Item>
void SetItemRecord(Item& item, int column, int role, const Record& record)
{
    item.setData(column, role, QVariant::fromValue(record));
}

template <typename Record, typename Item>
Record GetItemRecord(const Item& item, int column, int role)
{
    return GetVariantRecord<Record>(item.data(column, role));
}

} // namespace utils

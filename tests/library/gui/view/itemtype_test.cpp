/*
 * Checks that a record stored on a list or tree widget item with utils::SetItemRecord comes back
 * from utils::GetItemRecord under the same role, and that asking for another record type or
 * another role gives an empty record. Each test registers the record meta types itself before
 * storing anything, so neither depends on the other having run.
 */
#include <QListWidgetItem>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include "itemtype.h"
#include "recordmetatypes.h"

namespace {

TEST(ItemRecords, RoundTripThroughListAndTreeItems)
{
    brel::data::RegisterRecordMetaTypes();
    brel::data::User user;
    user.set_user_id(7);
    user.set_user_last_name("Lee");
    QListWidgetItem item(nullptr, UserItem);
    utils::SetItemRecord(item, UserItemRole, user);
    EXPECT_EQ(item.type(), 2009);
    EXPECT_EQ(utils::GetItemRecord<brel::data::User>(item, UserItemRole).user_last_name(), "Lee");

    QTreeWidgetItem row(MessageFolderItem);
    brel::data::MessageFolder folder;
    folder.set_message_folder_id(3);
    // The tree form also takes a column; the record is stored and read back in column 0.
    utils::SetItemRecord(row, 0, MessageFolderItemRole, folder);
    EXPECT_EQ(utils::GetItemRecord<brel::data::MessageFolder>(row, 0, MessageFolderItemRole)
                  .message_folder_id(),
              3);
}

TEST(ItemRecords, AnotherTypeOrNothingGivesAnEmptyRecord)
{
    brel::data::RegisterRecordMetaTypes();
    brel::data::Folder folder;
    folder.set_folder_id(5);
    QListWidgetItem item(nullptr, FolderItem);
    utils::SetItemRecord(item, FolderItemRole, folder);
    const auto wrongType = utils::GetItemRecord<brel::data::Document>(item, FolderItemRole);
    // An empty record serializes to zero bytes, which is how both mismatches are recognised as the
    // default record.
    EXPECT_EQ(wrongType.ByteSizeLong(), 0u);
    const auto wrongRole = utils::GetItemRecord<brel::data::Folder>(item, DocumentItemRole);
    EXPECT_EQ(wrongRole.ByteSizeLong(), 0u);
}

} // namespace

// The browser's side pane: its two fixed rows, one shortcut per kind and
// identity in the order first opened, and a selected row only clicks and
// openings move.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QSignalSpy>
#include <QTest>

#include "itemtype.h"
#include "sidepanelistwidget.h"

namespace {

namespace bd = brel::data;

// The helpers build records, and Rows flattens the pane into "type:text" strings. In the shown
// rows, 2001 and 2006 are the two fixed rows, 2002 folder shortcuts, 2003 folder keys, 2008 group
// keys and 2009 users. Adding a shortcut of a kind and id already present makes that row current
// instead of adding a row, and its text is left as it was. Keys and typing move only the current
// row, while the selection stays on the row shown. Removing a folder shortcut emits
// currentShortcutRemoved only when that row was current.
bd::Folder Folder(int id, const char* name)
{
    bd::Folder folder;
    folder.set_folder_id(id);
    folder.set_folder_name(name);
    folder.set_folder_description(std::string(name) + " words");
    return folder;
}

// usable picks between two active values. The tests treat the zero one as inactive, giving a
// greyed row. Permissions are the same either way.
bd::FolderKey FolderKey(int folderId, const char* name, bool usable)
{
    bd::FolderKey key;
    key.mutable_folder_key_folder()->set_folder_id(folderId);
    key.mutable_folder_key_folder()->set_folder_name(name);
    auto& d = *key.mutable_folder_key_security_descriptor();
    d.set_active(usable ? 0xfffffU : 0U);
    d.set_permissions(0x1);
    return key;
}

bd::GroupKey GroupKey(int groupId, const char* name)
{
    bd::GroupKey key;
    key.mutable_group_key_group()->set_group_id(groupId);
    key.mutable_group_key_group()->set_group_name(name);
    return key;
}

bd::User User(int id)
{
    bd::User user;
    user.set_user_id(id);
    user.set_user_last_name("Doe");
    user.set_user_first_name("Jane");
    return user;
}

// Pairs each row's item type with its text, so a mismatch shows both the kind and the label.
std::vector<std::string> Rows(const SidePaneListWidget& pane)
{
    std::vector<std::string> rows;
    for (int row = 0; row < pane.count(); ++row)
        rows.push_back(std::to_string(pane.item(row)->type()) + ":" + pane.item(row)->text().toStdString());
    return rows;
}

TEST(SidePane, StartsWithHomeFolderThenHomeGroups)
{
    SidePaneListWidget pane;
    EXPECT_EQ(Rows(pane), (std::vector<std::string>{"2001:Home Folder", "2006:Home Groups"}));
    EXPECT_FALSE(pane.item(0)->icon().isNull());
    EXPECT_FALSE(pane.item(1)->icon().isNull());
}

TEST(SidePane, KeepsOneShortcutPerKindAndIdentityInFirstOpenedOrder)
{
    SidePaneListWidget pane;
    pane.addFolderShortcutItem(Folder(110, "Projects"));
    pane.addGroupKeyShortcutItem(GroupKey(110, "Writers"));
    pane.addUserShortcutItem(User(110));
    pane.addFolderKeyShortcutItem(FolderKey(110, "Shared", true));
    pane.addFolderShortcutItem(Folder(120, "Archive"));
    pane.addFolderShortcutItem(Folder(110, "Projects renamed elsewhere"));
    // Folder 110 already has row 2, so it becomes current again and keeps the name "Projects".
    // Identity is per kind: group key, user and folder key 110 each got their own row.
    EXPECT_EQ(pane.currentRow(), 2);
    pane.addUserShortcutItem(User(110));
    EXPECT_EQ(pane.currentRow(), 4);
    pane.addGroupKeyShortcutItem(GroupKey(110, "Writers"));
    EXPECT_EQ(pane.currentRow(), 3);
    EXPECT_EQ(Rows(pane), (std::vector<std::string>{"2001:Home Folder", "2006:Home Groups", "2002:Projects",
                                                    "2008:Writers", "2009:Doe, Jane", "2003:Shared",
                                                    "2002:Archive"}));
    // The tooltip comes from the folder's description.
    EXPECT_EQ(pane.item(2)->toolTip(), QStringLiteral("Projects words"));
}

TEST(SidePane, ShortcutsOfAKindShareOneIconAcrossPanes)
{
    SidePaneListWidget pane;
    SidePaneListWidget other;
    pane.addFolderShortcutItem(Folder(110, "Projects"));
    pane.addFolderShortcutItem(Folder(120, "Archive"));
    other.addFolderShortcutItem(Folder(130, "Elsewhere"));
    ASSERT_EQ(pane.count(), 4);
    ASSERT_EQ(other.count(), 3);
    // Equal cache keys mean one shared icon object, both within a pane and across panes. The home
    // row's icon is a different one.
    const qint64 folder = pane.item(2)->icon().cacheKey();
    EXPECT_EQ(pane.item(3)->icon().cacheKey(), folder);
    EXPECT_EQ(other.item(2)->icon().cacheKey(), folder);
    EXPECT_EQ(other.item(0)->icon().cacheKey(), pane.item(0)->icon().cacheKey());
    EXPECT_NE(pane.item(0)->icon().cacheKey(), folder);
}

TEST(SidePane, InactiveFolderKeyIsGreyedForGoodAndNeverCurrent)
{
    SidePaneListWidget pane;
    pane.addFolderShortcutItem(Folder(110, "Projects"));
    pane.addFolderKeyShortcutItem(FolderKey(300, "Shared", false));
    // Adding the inactive key does not make it current, so row 2 stays current.
    EXPECT_EQ(pane.currentRow(), 2);
    EXPECT_FALSE(pane.item(3)->flags().testFlag(Qt::ItemIsEnabled));
    pane.addFolderKeyShortcutItem(FolderKey(300, "Shared", true));
    pane.updateFolderKeyShortcutItem(FolderKey(300, "Shared", true));
    // Neither re-adding the key as active nor updating it re-enables the row.
    EXPECT_FALSE(pane.item(3)->flags().testFlag(Qt::ItemIsEnabled));
    pane.addFolderKeyShortcutItem(FolderKey(301, "Other", true));
    EXPECT_EQ(pane.currentRow(), 4);
}

TEST(SidePane, RemovingAFolderDropsOnlyItsFolderShortcut)
{
    SidePaneListWidget pane;
    pane.addFolderShortcutItem(Folder(110, "Projects"));
    pane.addFolderKeyShortcutItem(FolderKey(110, "Shared", true));
    // Only the folder shortcut for 110 goes. The folder key for the same folder 110 stays, and id
    // 0 does not remove the home row.
    pane.removeFolderShortcutItem(110);
    pane.removeFolderShortcutItem(0);
    EXPECT_EQ(Rows(pane), (std::vector<std::string>{"2001:Home Folder", "2006:Home Groups", "2003:Shared"}));
}

struct RemoveCase {
    const char* name;
    int removed;
    // notices is the expected count of currentShortcutRemoved emissions.
    const char* currentAfter;  // nullptr: no row is current or selected
    int notices;
};

class SidePaneRemoval : public ::testing::TestWithParam<RemoveCase> {};

// The current row names the folder the window shows and the one new items
// go into: its removal must not hand that role to a neighbour.
TEST_P(SidePaneRemoval, OnlyTheCurrentShortcutGoingLeavesNoneCurrent)
{
    SidePaneListWidget pane;
    pane.addFolderShortcutItem(Folder(110, "Projects"));
    pane.addFolderShortcutItem(Folder(111, "Archive"));
    // Re-adding 110 moves the current row back from Archive to Projects.
    pane.addFolderShortcutItem(Folder(110, "Projects"));
    ASSERT_EQ(pane.currentItem()->text(), QStringLiteral("Projects"));
    QSignalSpy removed(&pane, &SidePaneListWidget::currentShortcutRemoved);
    pane.removeFolderShortcutItem(GetParam().removed);
    if (GetParam().currentAfter == nullptr) {
        EXPECT_EQ(pane.currentItem(), nullptr);
        EXPECT_TRUE(pane.selectedItems().isEmpty());
    } else {
        ASSERT_NE(pane.currentItem(), nullptr);
        EXPECT_EQ(pane.currentItem()->text(), QString::fromLatin1(GetParam().currentAfter));
        ASSERT_EQ(pane.selectedItems().size(), 1);
        EXPECT_EQ(pane.selectedItems().front(), pane.currentItem());
    }
    EXPECT_EQ(removed.count(), GetParam().notices);
}

// Removing the current shortcut clears both current and selection and emits once. Removing another
// one, or an id with no row, leaves Projects current and emits nothing.
INSTANTIATE_TEST_SUITE_P(Shortcuts, SidePaneRemoval,
                         ::testing::Values(RemoveCase{"TheCurrentOne", 110, nullptr, 1},
                                           RemoveCase{"AnotherOne", 111, "Projects", 0},
                                           RemoveCase{"NoneOfThem", 112, "Projects", 0}),
                         [](const ::testing::TestParamInfo<RemoveCase>& c) { return std::string(c.param.name); });

TEST(SidePane, RenameAndRedescribeFollowTheFolder)
{
    SidePaneListWidget pane;
    pane.addFolderShortcutItem(Folder(110, "Projects"));
    bd::Folder change;
    change.set_folder_id(110);
    change.set_folder_name("Plans");
    pane.renameFolderShortcutItem(change);
    change.set_folder_description("New words");
    pane.redescribeFolderShortcutItem(change);
    // The record stored under FolderItemRole follows both changes, not just the visible text and
    // tooltip.
    const auto record = utils::GetItemRecord<bd::Folder>(*pane.item(2), FolderItemRole);
    EXPECT_EQ(pane.item(2)->text(), QStringLiteral("Plans"));
    EXPECT_EQ(pane.item(2)->toolTip(), QStringLiteral("New words"));
    EXPECT_EQ(record.folder_name(), "Plans");
    EXPECT_EQ(record.folder_description(), "New words");
}

// The fixed rows and the shortcuts are one list to the keys. They move the
// cursor only: the selected row still names the folder shown, nothing opens,
// and a greyed shortcut is stepped over.
TEST(SidePane, ArrowsCrossEveryRowMovingOnlyTheCursor)
{
    SidePaneListWidget pane;
    pane.addFolderShortcutItem(Folder(110, "Projects"));
    pane.addFolderKeyShortcutItem(FolderKey(300, "Shared", false));
    pane.addFolderShortcutItem(Folder(120, "Archive"));
    // Makes Projects both current and selected before any key is pressed.
    pane.setCurrentRow(2);
    pane.show();
    QSignalSpy opened(&pane, &SidePaneListWidget::openFolder);
    QSignalSpy openedHome(&pane, &SidePaneListWidget::openHomeFolder);
    struct Step {
        Qt::Key key;
        int row;
    };
    // Rows are 0 Home Folder, 1 Home Groups, 2 Projects, 3 the greyed key and 4 Archive, so Down
    // from 2 lands on 4.
    for (const Step step : {Step{Qt::Key_Up, 1}, Step{Qt::Key_Up, 0}, Step{Qt::Key_Down, 1}, Step{Qt::Key_Down, 2},
                            Step{Qt::Key_Down, 4}, Step{Qt::Key_Up, 2}, Step{Qt::Key_Home, 0}, Step{Qt::Key_End, 4}}) {
        QTest::keyClick(&pane, step.key);
        EXPECT_EQ(pane.currentRow(), step.row) << "after key " << step.key;
        ASSERT_EQ(pane.selectedItems().size(), 1);
        EXPECT_EQ(pane.selectedItems().front(), pane.item(2));
    }
    EXPECT_EQ(opened.count() + openedHome.count(), 0);
}

// Typing a row's first letters moves the cursor there as the arrows do; it
// must not make that row the folder new items go into.
TEST(SidePane, TypingARowsNameMovesOnlyTheCursor)
{
    SidePaneListWidget pane;
    pane.addFolderShortcutItem(Folder(110, "Projects"));
    pane.show();
    QSignalSpy openedHome(&pane, &SidePaneListWidget::openHomeFolder);
    // "Ho" matches Home Folder at row 0 first. The selection stays on Projects, which became
    // selected when it was added.
    QTest::keyClicks(&pane, QStringLiteral("Ho"));
    EXPECT_EQ(pane.currentRow(), 0);
    ASSERT_EQ(pane.selectedItems().size(), 1);
    EXPECT_EQ(pane.selectedItems().front()->text(), QStringLiteral("Projects"));
    EXPECT_EQ(openedHome.count(), 0);
}

// The keys may leave the cursor on a shortcut that is not the one shown; its
// removal must not hand the shown folder's place to a neighbour.
TEST(SidePane, RemovingTheRowUnderTheCursorLeavesTheShownRowSelected)
{
    SidePaneListWidget pane;
    pane.addFolderShortcutItem(Folder(110, "Projects"));
    pane.addFolderShortcutItem(Folder(111, "Archive"));
    pane.addFolderShortcutItem(Folder(112, "Minutes"));
    pane.setCurrentRow(2);
    pane.show();
    // Down moves the cursor from Projects at row 2 to Archive at row 3, while Projects stays
    // selected.
    QTest::keyClick(&pane, Qt::Key_Down);
    ASSERT_EQ(pane.currentItem()->text(), QStringLiteral("Archive"));
    QSignalSpy removed(&pane, &SidePaneListWidget::currentShortcutRemoved);
    pane.removeFolderShortcutItem(111);
    ASSERT_EQ(pane.selectedItems().size(), 1);
    EXPECT_EQ(pane.selectedItems().front()->text(), QStringLiteral("Projects"));
    // Archive was under the cursor but was not the shown row, so nothing is announced.
    EXPECT_EQ(removed.count(), 0);
}

TEST(SidePane, ClickingARowAnnouncesItThenOpensIt)
{
    SidePaneListWidget pane;
    pane.addFolderShortcutItem(Folder(110, "Projects"));
    std::vector<std::string> order;
    QObject::connect(&pane, &SidePaneListWidget::folderShortcutItemSelected,
                     [&](const bd::Folder& f) { order.push_back("selected " + std::to_string(f.folder_id())); });
    QObject::connect(&pane, &SidePaneListWidget::openHomeFolder, [&] { order.emplace_back("home"); });
    QObject::connect(&pane, &SidePaneListWidget::openFolder,
                     [&](const bd::Folder& f) { order.push_back("open " + std::to_string(f.folder_id())); });
    QObject::connect(&pane, &SidePaneListWidget::groupKeyItemSelected, [&](const bd::GroupKey& k) {
        // ByteSizeLong() of 0 means every field is at its default, i.e. an empty key.
        order.push_back(k.ByteSizeLong() == 0 ? "empty group key" : "group key");
    });
    QObject::connect(&pane, &SidePaneListWidget::openHomeGroups, [&] { order.emplace_back("home groups"); });
    pane.show();
    for (int row : {0, 1, 2})
        QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pane.visualItemRect(pane.item(row)).center());
    // Each fixed row announces an empty record first: folder id 0 for Home Folder and an empty key
    // for Home Groups. Then it opens. A shortcut announces its folder and then opens the same one.
    EXPECT_EQ(order, (std::vector<std::string>{"selected 0", "home", "empty group key", "home groups",
                                               "selected 110", "open 110"}));
}

} // namespace

// The member list of the user-group browser on its own: rows found by user
// id whichever way others left, Remove User offered only for a selected
// row, and the removal asked about by the member's name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QSignalSpy>

#include "itemtype.h"
#include "prompter.h"
#include "usergroupmainpanelistwidget.h"

namespace {

namespace bd = brel::data;

bd::User Member(int id, const char* first, const char* last, const char* middle = "")
{
    bd::User user;
    user.set_user_id(id);
    user.set_user_first_name(first);
    user.set_user_middle_name(middle);
    user.set_user_last_name(last);
    return user;
}

std::vector<std::string> Texts(const QListWidget& list)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list.count(); ++row)
        texts.push_back(list.item(row)->text().toStdString());
    return texts;
}

class UserGroupMainPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pane.addUserItem(Member(3, "Ada", "Archer"));
        pane.addUserItem(Member(9, "Tom", "Thorn", "T."));
        pane.addUserItem(Member(2, "Milo", "Factor"));
    }

    utils::ScriptedPrompter prompter;
    UserGroupMainPaneListWidget pane{nullptr};
};

TEST_F(UserGroupMainPaneTest, ListsMembersByAlphabeticalNameOncePerUserId)
{
    pane.addUserItem(Member(9, "Thomas", "Thorn"));
    EXPECT_EQ(Texts(pane), (std::vector<std::string>{"Archer, Ada", "Thorn, Tom T.", "Factor, Milo"}));
    EXPECT_EQ(pane.item(1)->type(), UserItem);
    EXPECT_EQ(utils::GetItemRecord<bd::User>(*pane.item(1), UserItemRole).user_id(), 9);
}

// Rows leave by several roads; each must leave the index with them, or a
// later add is refused or a later removal deletes a stale pointer.
TEST_F(UserGroupMainPaneTest, TheIndexFollowsEveryRoadARowLeavesBy)
{
    delete pane.takeItem(0);
    pane.removeUserItem(9);
    EXPECT_EQ(Texts(pane), std::vector<std::string>{"Factor, Milo"});
    EXPECT_EQ(pane.findUserItem(3), nullptr);
    EXPECT_EQ(pane.findUserItem(9), nullptr);
    pane.addUserItem(Member(3, "Ada", "Archer"));
    EXPECT_EQ(pane.findUserItem(3), pane.item(1));

    pane.clear();
    pane.removeUserItem(2);
    pane.addUserItem(Member(2, "Milo", "Factor"));
    EXPECT_EQ(Texts(pane), std::vector<std::string>{"Factor, Milo"});
    pane.removeUserItem(0);
    EXPECT_EQ(pane.count(), 1);
}

TEST_F(UserGroupMainPaneTest, FillingTheListSelectsNobodyAndSelectingFollowsTheList)
{
    QSignalSpy selected(&pane, &UserGroupMainPaneListWidget::userSelected);
    QSignalSpy notSelected(&pane, &UserGroupMainPaneListWidget::userNotSelected);
    pane.addUserItem(Member(7, "Ravi", "Reed"));
    EXPECT_EQ(selected.count(), 0);

    pane.item(1)->setSelected(true);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<QListWidgetItem*>(), pane.item(1));
    pane.removeUserItem(9);
    EXPECT_EQ(notSelected.count() + selected.count(), 2);
    EXPECT_EQ(pane.getSelectedListWidgetItem() == nullptr, notSelected.count() == 1);
}

TEST_F(UserGroupMainPaneTest, RemovingAMemberAsksByNameAndOnlyOkSendsTheUserId)
{
    QSignalSpy removed(&pane, qOverload<int>(&UserGroupMainPaneListWidget::deleteUser));
    pane.deleteUser();
    EXPECT_TRUE(prompter.calls.empty());

    pane.item(1)->setSelected(true);
    prompter.buttons = {QMessageBox::Cancel, QMessageBox::Ok};
    pane.deleteUser();
    EXPECT_EQ(removed.count(), 0);
    pane.deleteUser();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toInt(), 9);
    ASSERT_EQ(prompter.calls.size(), 2U);
    EXPECT_EQ(prompter.calls[0].title, QStringLiteral("Delete Group User"));
    EXPECT_EQ(prompter.calls[0].text, QStringLiteral("Delete group user Tom T. Thorn?"));
    // The pane waits for the server: the row stays until the window says.
    EXPECT_EQ(pane.count(), 3);
}

} // namespace

// The user picker against the test server, logged on as the demo user, who
// holds the keys of Editors and Reviewers and keeps the user groups Project
// Team, Book Club and Newcomers.

#include <string>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>

#include "demogroups.h"
#include "demokeys.h"
#include "opcode.h"
#include "pickerfixture.h"
#include "selectgroupkeyrequest3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "selectusergroupuserrequest3.pb.h"
#include "selectusersdialog.h"
#include "selectuserswidget.h"
#include "selectuserrequest3.pb.h"

namespace {

namespace bd = brel::data;
using pickertest::ClickItem;
using pickertest::Texts;

// The six members of Editors and Reviewers other than the session user, in list order by "Last,
// First". Ivory, Ines belongs to both groups: Editors gives Archer, Brook, Crane and Ivory, and
// Reviewers gives Ivory, Reed and Stone, yet she appears once, so the union holds six names rather
// than seven.
const QStringList EditorsAndReviewers = {"Archer, Ada", "Brook, Ben", "Crane, Cleo",
                                         "Ivory, Ines", "Reed, Ravi",  "Stone, Sara"};

// Fetches the user record of a stored account by its id, so that tests hand the dialog the same
// record the server stores. The ids the tests use map to names as follows: 2 is Factor, Milo, 4 is
// Brook, Ben, and 7 is Reed, Ravi.
bd::User StoredUser(const testserver::DemoStore& store, std::int32_t id)
{
    return store.accounts.at(id).user;
}

// Every test starts from a shown, uninitialised dialog. Tests drive it through object names, so
// renaming a child widget in the dialog breaks the lookups here.
class UserPickerTest : public pickertest::PickerFixture {
protected:
    // The base SetUp must run first, because it provides the server and store that the erase below
    // changes.
    void SetUp() override
    {
        PickerFixture::SetUp();
        {
            // These cases are written for the two groups the demo user works
            // in; the group of the two demo accounts serves the browser.
            const std::lock_guard<std::mutex> lock(m_server.storeMutex());
            // The store is edited under the server's store mutex because the server reads the same
            // store. Removing the demo users group's keys leaves the session user holding keys
            // only for Editors and Reviewers, which is what the group-list tests expect.
            std::erase_if(m_store.groupKeys, [](const brel::data::GroupKey& key) {
                return key.group_key_group().group_id() == testserver::DemoUsersGroupId;
            });
        }
        // Showing the dialog before any test runs lets clicks, focus and default-button changes
        // behave as they do for a user.
        m_dialog.show();
    }

    // Looks a child up by its object name. A missing child is recorded as a failure that carries
    // the name, and nullptr is still returned to the caller.
    template <class T>
    T* find(const char* name)
    {
        T* found = m_dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Dereferences the first SelectUsersWidget child without checking it, so the dialog must
    // contain one.
    SelectUsersWidget& widget() { return *m_dialog.findChild<SelectUsersWidget*>(); }
    QListWidget* groups() { return find<QListWidget>("groups"); }
    QListWidget* unselected() { return find<QListWidget>("unselectedUsers"); }
    QListWidget* selected() { return find<QListWidget>("selectedUsers"); }
    // Goes through find, so a misspelled button name is reported by name.
    void click(const char* button) { QTest::mouseClick(find<QAbstractButton>(button), Qt::LeftButton); }
    bool enabled(const char* button) { return find<QAbstractButton>(button)->isEnabled(); }
    // Keeps the ids in the order selectedUsers() returns them. Tests compare the whole vector, so
    // that order is part of what they check.
    std::vector<std::int32_t> selectedIds()
    {
        std::vector<std::int32_t> ids;
        const bd::Users users = m_dialog.selectedUsers();
        for (const bd::User& user : users.user())
            ids.push_back(user.user_id());
        return ids;
    }

    // Has no parent. It is built fresh for every test and lives exactly as long as the fixture.
    SelectUsersDialog m_dialog{nullptr};
};

// Each row of the mode table: what entering the mode writes, from any state
// ('1' on, '0' off, '-' left alone), for the home-groups and user-groups
// buttons' checked state and the six push buttons' enabled state.
struct UserModeRow {
    // Used both as the generated test-name suffix and as the printed parameter.
    const char* name;
    // A pointer to an int member of the widget. The test reads the mode value through it from the
    // live widget, so a row does not depend on which number the widget assigns to each mode.
    int SelectUsersWidget::*mode;
    // Holds one character per control, in the same order as the controls vector built in the test.
    // For example, "100100--" means home groups is checked, user groups is unchecked, include is
    // off, include-all is on, add and add-all are off, and both remove buttons are untouched.
    const char* written;  // home, user, include, includeAll, add, addAll, remove, removeAll
};

// Found by googletest through argument-dependent lookup, so a failing row is shown by its name
// instead of as raw bytes.
void PrintTo(const UserModeRow& row, std::ostream* out)
{
    *out << row.name;
}

class UserModeTable : public UserPickerTest, public ::testing::WithParamInterface<UserModeRow> {};

TEST_P(UserModeTable, EnteringTheModeWritesItsRowAndLeavesTheRestAlone)
{
    // This order must match the character order of UserModeRow::written.
    std::vector<QAbstractButton*> controls;
    for (const char* name : {"homeGroups", "userGroups", "include", "includeAll", "add", "addAll", "remove",
                             "removeAll"})
        controls.push_back(find<QAbstractButton>(name));
    // Emits setMode with the row's mode value and compares the recorded writes with the row. A '-'
    // in the row expects that control to be left as it was.
    EXPECT_EQ(pickertest::Written(controls, 2, [this] { emit widget().setMode(widget().*GetParam().mode); }),
              GetParam().written);
}

// The name generator turns each row into a readable suffix such as
// Modes/UserModeTable.EnteringTheModeWritesItsRowAndLeavesTheRestAlone/UnselectedUsersSelected.
// That row, "----11--", turns on add and add-all only.
INSTANTIATE_TEST_SUITE_P(
    Modes, UserModeTable,
    ::testing::Values(UserModeRow{"NoSource", &SelectUsersWidget::modeNoSource, "00000000"},
                      UserModeRow{"HomeGroups", &SelectUsersWidget::modeHomeGroups, "100100--"},
                      UserModeRow{"UserGroups", &SelectUsersWidget::modeUserGroups, "010100--"},
                      UserModeRow{"NoGroupSelected", &SelectUsersWidget::modeNoGroupSelected, "--0-----"},
                      UserModeRow{"GroupsSelected", &SelectUsersWidget::modeGroupsSelected, "--1-----"},
                      UserModeRow{"GroupsIncluded", &SelectUsersWidget::modeGroupsIncluded, "--0-----"},
                      UserModeRow{"AllGroupsIncluded", &SelectUsersWidget::modeAllGroupsIncluded, "--00----"},
                      UserModeRow{"NoUnselectedUsers", &SelectUsersWidget::modeNoUnselectedUsers, "----00--"},
                      UserModeRow{"UnselectedUsersAvailable", &SelectUsersWidget::modeUnselectedUsersAvailable,
                                  "-----1--"},
                      UserModeRow{"NoUnselectedUserSelected", &SelectUsersWidget::modeNoUnselectedUserSelected,
                                  "----0---"},
                      UserModeRow{"UnselectedUsersSelected", &SelectUsersWidget::modeUnselectedUsersSelected,
                                  "----11--"},
                      UserModeRow{"NoSelectedUsers", &SelectUsersWidget::modeNoSelectedUsers, "------00"},
                      UserModeRow{"SelectedUsersAvailable", &SelectUsersWidget::modeSelectedUsersAvailable,
                                  "-------1"},
                      UserModeRow{"NoSelectedUserSelected", &SelectUsersWidget::modeNoSelectedUserSelected,
                                  "------0-"},
                      UserModeRow{"SelectedUsersSelected", &SelectUsersWidget::modeSelectedUsersSelected,
                                  "------11"}),
    [](const ::testing::TestParamInfo<UserModeRow>& row) { return std::string(row.param.name); });

TEST_F(UserPickerTest, StartsWithNoSourceAndNothingToPress)
{
    for (const char* button : {"include", "includeAll", "add", "addAll", "remove", "removeAll"})
        EXPECT_FALSE(enabled(button)) << button;
    EXPECT_FALSE(find<QRadioButton>("homeGroups")->isChecked());
    // Both lists stay empty until init() asks the server for anything.
    EXPECT_TRUE(groups()->count() == 0 && unselected()->count() == 0);
}

TEST_F(UserPickerTest, InitListsTheGroupsWhoseKeyTheSessionUserHolds)
{
    m_dialog.init();

    // Only two groups appear, because SetUp removed the demo users group's key.
    EXPECT_EQ(Texts(groups()), QStringList({"Editors", "Reviewers"}));
    EXPECT_TRUE(find<QRadioButton>("homeGroups")->isChecked());
    EXPECT_TRUE(enabled("includeAll"));
    EXPECT_FALSE(enabled("include"));
    const auto requests = sent<bd::SelectGroupKeyRequest>(common::SelectGroupKey);
    ASSERT_EQ(requests.size(), 1u);
    // The id 1 is the session user, who holds the keys. The same id leads every exclusion list in
    // the exclusion test.
    EXPECT_EQ(requests[0].group_key_user_id(), 1);
    EXPECT_FALSE(requests[0].has_group_key_group_id());
    EXPECT_EQ(requests[0].exclude_user_id_size(), 0);
}

TEST_F(UserPickerTest, TheUserWaitsUnderTheWaitCursorWhileTheServerAnswers)
{
    std::mutex mutex;
    std::vector<int> shapes;  // the override cursor each request saw
    for (const std::int32_t opcode : {common::SelectGroupKey, common::SelectUserGroup})
        m_server.setHandler(opcode, [&mutex, &shapes](const testserver::Request&) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            const std::lock_guard<std::mutex> lock(mutex);
            shapes.push_back(cursor == nullptr ? -1 : cursor->shape());
            return testserver::Outcome{};
        });

    m_dialog.init();
    click("userGroups");

    // Both requests, the group-key load from init and the user-group load from the click, ran
    // while the wait cursor was up.
    EXPECT_EQ(shapes, std::vector<int>(2, Qt::WaitCursor));
    // The override cursor is gone once the calls have returned.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(UserPickerTest, AMemberOfTwoIncludedGroupsIsListedOnceAndTheSessionUserNever)
{
    m_dialog.init();
    click("includeAll");

    // Including both groups yields six names: Ivory, Ines is listed once although she is a member
    // of both.
    EXPECT_EQ(Texts(unselected()), EditorsAndReviewers);
    EXPECT_EQ(groups()->count(), 0);
    EXPECT_FALSE(enabled("includeAll"));
    EXPECT_TRUE(enabled("addAll"));
    EXPECT_FALSE(enabled("add"));
    // No prompt means no warning was shown.
    EXPECT_TRUE(m_prompter.calls.empty());
}

TEST_F(UserPickerTest, IncludingOneSelectedGroupKeepsTheOthersOnOffer)
{
    m_dialog.init();
    ClickItem(groups(), "Reviewers");
    ASSERT_TRUE(enabled("include"));
    click("include");

    // Only the three Reviewers members are offered, while Editors stays in the group list and
    // include-all stays enabled.
    EXPECT_EQ(Texts(unselected()), QStringList({"Ivory, Ines", "Reed, Ravi", "Stone, Sara"}));
    EXPECT_EQ(Texts(groups()), QStringList({"Editors"}));
    EXPECT_FALSE(enabled("include"));
    EXPECT_TRUE(enabled("includeAll"));
}

TEST_F(UserPickerTest, EveryMemberRequestExcludesTheSessionUserFirstThenTheHostsExclusions)
{
    m_dialog.addExcludedUser(4);
    m_dialog.addExcludedUser(8);
    // This second add of user 4 is a duplicate, so the expected exclusion list below still holds 4
    // only once.
    m_dialog.addExcludedUser(4);
    m_dialog.addExcludedUserGroup(testserver::BookClubUserGroupId);
    m_dialog.addExcludedUserGroup(testserver::NewcomersUserGroupId);
    m_dialog.init();
    click("includeAll");
    click("userGroups");
    click("includeAll");

    // The session user 1 comes first, followed by the host's exclusions in the order they were
    // first added, with the duplicate 4 dropped.
    const std::vector<std::int32_t> expected = {1, 4, 8};
    const auto members = sent<bd::SelectUserRequest>(common::SelectUser);
    // Exactly two SelectUser requests are expected across both include-all clicks.
    ASSERT_EQ(members.size(), 2u);
    for (const bd::SelectUserRequest& request : members) {
        EXPECT_EQ(std::vector<std::int32_t>(request.exclude_user_id().begin(), request.exclude_user_id().end()),
                  expected);
        EXPECT_EQ(request.id_enum_case(), bd::SelectUserRequest::kUserGroupId);
        EXPECT_FALSE(request.has_user_name() || request.has_user_email_address());
        EXPECT_FALSE(request.do_not_exclude_session_user_id() || request.do_not_exclude_administrator_user_id());
    }
    const auto userGroups = sent<bd::SelectUserGroupRequest>(common::SelectUserGroup);
    ASSERT_EQ(userGroups.size(), 1u);
    EXPECT_EQ(userGroups[0].user_group_user_id(), 1);
    // The excluded user groups are passed in the order the host added them, which leaves Project
    // Team as the only user group on offer.
    EXPECT_EQ(std::vector<std::int32_t>(userGroups[0].exclude_group_id().begin(), userGroups[0].exclude_group_id().end()),
              (std::vector<std::int32_t>{testserver::BookClubUserGroupId, testserver::NewcomersUserGroupId}));
    const auto rows = sent<bd::SelectUserGroupUserRequest>(common::SelectUserGroupUser);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].user_group_user_user_group_group_id(), testserver::ProjectTeamUserGroupId);
    EXPECT_EQ(std::vector<std::int32_t>(rows[0].exclude_user_id().begin(), rows[0].exclude_user_id().end()), expected);

    // Project Team alone: the Book Club was never offered.
    EXPECT_EQ(Texts(unselected()), QStringList({"Archer, Ada", "Factor, Milo", "Thorn, Tom"}));
    EXPECT_TRUE(find<QRadioButton>("userGroups")->isChecked());
    // Users 4 (Brook) and 8 (Stone) are left out of the offered list, but adding user 4 directly
    // still selects Brook, Ben.
    m_dialog.addUser(StoredUser(m_store, 4));
    EXPECT_EQ(Texts(selected()), QStringList({"Brook, Ben"}));
}

TEST_F(UserPickerTest, PreselectedUsersStaySelectedAndAreNeverOffered)
{
    // TwoGroupsUserId is Ivory, Ines. m_user is the session user, Demo, Dana, who can be selected
    // explicitly even though the picker never offers her.
    m_dialog.addUser(StoredUser(m_store, testserver::TwoGroupsUserId));
    m_dialog.addUser(m_user);
    m_dialog.init();
    click("includeAll");

    EXPECT_EQ(Texts(selected()), QStringList({"Demo, Dana", "Ivory, Ines"}));
    EXPECT_FALSE(Texts(unselected()).contains("Ivory, Ines"));
    // Five users are offered: the six members minus Ivory, who is already selected.
    EXPECT_EQ(unselected()->count(), 5);
    EXPECT_TRUE(enabled("removeAll"));
}

TEST_F(UserPickerTest, AddMovesTheClickedUsersAndAddAllTheRest)
{
    m_dialog.init();
    click("includeAll");
    ClickItem(unselected(), "Crane, Cleo");
    // The items are clicked in reverse of list order, yet the selected list below comes out sorted
    // as Archer, Crane.
    ClickItem(unselected(), "Archer, Ada");
    ASSERT_TRUE(enabled("add"));
    click("add");

    EXPECT_EQ(Texts(selected()), QStringList({"Archer, Ada", "Crane, Cleo"}));
    EXPECT_EQ(unselected()->count(), 4);
    EXPECT_FALSE(enabled("add"));
    EXPECT_TRUE(enabled("addAll"));
    EXPECT_TRUE(enabled("removeAll"));
    EXPECT_FALSE(enabled("remove"));

    click("addAll");
    EXPECT_EQ(Texts(selected()), EditorsAndReviewers);
    EXPECT_EQ(unselected()->count(), 0);
    EXPECT_FALSE(enabled("addAll"));
    // The ids 3 to 8 follow the list order Archer through Stone.
    EXPECT_EQ(selectedIds(), (std::vector<std::int32_t>{3, 4, 5, 6, 7, 8}));
}

TEST_F(UserPickerTest, RemovePutsUsersBackAndResetKeepsTheSelection)
{
    // Milo Factor is in none of the home groups.
    m_dialog.addUser(StoredUser(m_store, 2));
    // Factor, Milo is preselected, although he belongs to neither home group.
    m_dialog.init();
    ClickItem(groups(), "Editors");
    click("include");
    ClickItem(unselected(), "Brook, Ben");
    click("add");
    ClickItem(selected(), "Factor, Milo");
    ASSERT_TRUE(enabled("remove"));
    // Removing Factor returns him to the offered list, where he sorts between Crane and Ivory,
    // even though no included group contains him.
    click("remove");

    EXPECT_EQ(Texts(unselected()), QStringList({"Archer, Ada", "Crane, Cleo", "Factor, Milo", "Ivory, Ines"}));
    EXPECT_EQ(Texts(selected()), QStringList({"Brook, Ben"}));
    EXPECT_FALSE(enabled("remove"));
    EXPECT_TRUE(enabled("removeAll"));

    // Reset reloads the home groups and clears the offered list, but keeps the current selection.
    click("reset");
    EXPECT_EQ(Texts(groups()), QStringList({"Editors", "Reviewers"}));
    EXPECT_EQ(unselected()->count(), 0);
    EXPECT_EQ(Texts(selected()), QStringList({"Brook, Ben"}));

    // A removed user goes back to the offered list even when no group is included.
    click("removeAll");
    EXPECT_EQ(selected()->count(), 0);
    EXPECT_EQ(Texts(unselected()), QStringList({"Brook, Ben"}));
    EXPECT_FALSE(enabled("removeAll"));
}

TEST_F(UserPickerTest, AddingAUserSelectedMeanwhileLeavesOneItem)
{
    m_dialog.init();
    click("includeAll");
    // Reed, Ravi is selected here by the host while he is still on offer. The add that follows
    // must leave exactly one item for him.
    m_dialog.addUser(StoredUser(m_store, 7));
    ClickItem(unselected(), "Reed, Ravi");
    click("add");

    EXPECT_EQ(Texts(selected()), QStringList({"Reed, Ravi"}));
    EXPECT_FALSE(Texts(unselected()).contains("Reed, Ravi"));
}

TEST_F(UserPickerTest, AGroupWhoseMembersDidNotArriveStaysAndIsNamed)
{
    m_dialog.init();
    // From this point every member request fails.
    breakOperation(common::SelectUser);
    click("includeAll");

    EXPECT_EQ(Texts(groups()), QStringList({"Editors", "Reviewers"}));
    EXPECT_EQ(unselected()->count(), 0);
    // The failed groups stay in the list, none of them selected, so include is off.
    EXPECT_TRUE(groups()->selectedItems().isEmpty());
    EXPECT_FALSE(enabled("include"));
    ASSERT_EQ(m_prompter.calls.size(), 1u);
    EXPECT_EQ(m_prompter.calls[0].icon, QMessageBox::Warning);
    EXPECT_EQ(m_prompter.calls[0].title, QStringLiteral("Warning"));
    // A single warning names every group that failed, joined by ", " in list order.
    EXPECT_EQ(m_prompter.calls[0].text, QStringLiteral("The members of Editors, Reviewers could not be loaded."));

    // Once the server answers again, the same group can be included.
    testserver::GroupService again(m_server, m_store);
    ClickItem(groups(), "Reviewers");
    click("include");
    EXPECT_EQ(Texts(groups()), QStringList({"Editors"}));
    EXPECT_EQ(unselected()->count(), 3);
}

TEST_F(UserPickerTest, AFailedHomeGroupsLoadEmptiesTheListsAndKeepsTheMode)
{
    m_dialog.init();
    click("includeAll");
    // The earlier include-all emptied the group list, and the reload that reset triggers is the
    // request that fails here.
    breakOperation(common::SelectGroupKey);
    click("reset");

    EXPECT_EQ(groups()->count(), 0);
    EXPECT_EQ(unselected()->count(), 0);
    // Include-all goes off once no groups are left to include.
    EXPECT_FALSE(enabled("includeAll"));
}

TEST_F(UserPickerTest, AFailedUserGroupsLoadStillChecksMyGroups)
{
    m_dialog.init();
    breakOperation(common::SelectUserGroup);
    click("userGroups");

    EXPECT_EQ(groups()->count(), 0);
    EXPECT_TRUE(find<QRadioButton>("userGroups")->isChecked());
    // The failed load still leaves user groups checked, with include-all enabled over an empty
    // list. Clicking it then offers nobody and raises no warning.
    EXPECT_TRUE(enabled("includeAll"));
    click("includeAll");
    EXPECT_EQ(unselected()->count(), 0);
    EXPECT_TRUE(m_prompter.calls.empty());
}

// A user who moves with the arrows selects nothing: Enter takes the item he
// stands on, and Tab reaches each list's buttons before the next list.
TEST_F(UserPickerTest, TheKeyboardIncludesAGroupAndAddsAUserWithEnter)
{
    m_dialog.init();
    // Focus changes, and the default button that follows them, only take effect in the active
    // window.
    QApplication::setActiveWindow(&m_dialog);
    auto* ok = find<QPushButton>("ok");
    groups()->setFocus();
    EXPECT_TRUE(find<QPushButton>("include")->isDefault());
    EXPECT_FALSE(ok->isDefault());
    // End makes Reviewers the current item without selecting it, so Return must act on the current
    // item.
    QTest::keyClick(groups(), Qt::Key_End);
    ASSERT_EQ(groups()->currentItem()->text(), QStringLiteral("Reviewers"));
    ASSERT_TRUE(groups()->selectedItems().isEmpty());
    QTest::keyClick(groups(), Qt::Key_Return);
    EXPECT_EQ(Texts(unselected()), QStringList({"Ivory, Ines", "Reed, Ravi", "Stone, Sara"}));
    EXPECT_EQ(Texts(groups()), QStringList({"Editors"}));
    EXPECT_TRUE(m_dialog.isVisible()) << "Enter in a list pressed OK";

    // Space selects as before; Tab then goes to Include, not to another list.
    QTest::keyClick(groups(), Qt::Key_Space);
    ASSERT_TRUE(enabled("include"));
    // The tab order runs from the group list to include, then include-all, then the offered list.
    QTest::keyClick(groups(), Qt::Key_Tab);
    EXPECT_EQ(m_dialog.focusWidget(), find<QPushButton>("include"));
    QTest::keyClick(m_dialog.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(m_dialog.focusWidget(), find<QPushButton>("includeAll"));
    QTest::keyClick(m_dialog.focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(m_dialog.focusWidget(), unselected());
    EXPECT_TRUE(find<QPushButton>("add")->isDefault());

    QTest::keyClick(unselected(), Qt::Key_Home);
    // Home then Down makes the second offered user, Reed, the current item. A keypad Enter adds
    // him just as Return would.
    QTest::keyClick(unselected(), Qt::Key_Down);
    QTest::keyClick(unselected(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Texts(selected()), QStringList({"Reed, Ravi"}));
    EXPECT_EQ(Texts(unselected()), QStringList({"Ivory, Ines", "Stone, Sara"}));

    // Out of the lists, Enter is OK's again.
    selected()->setFocus();
    // With focus in the selected list, OK becomes the default button again, so Return accepts the
    // dialog.
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(find<QPushButton>("add")->isDefault());
    QTest::keyClick(selected(), Qt::Key_Return);
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_EQ(selectedIds(), std::vector<std::int32_t>{7});
}

TEST_F(UserPickerTest, OkAcceptsAnEmptySelection)
{
    m_dialog.init();
    click("ok");

    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog.selectedUsers().user_size(), 0);
    // An empty selection is still accepted, and its message serializes to no bytes.
    EXPECT_TRUE(m_dialog.selectedUsers().SerializeAsString().empty());
}

} // namespace

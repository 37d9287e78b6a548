// The "My Groups" window through the whole client against the test server,
// logged on as the demo user, who keeps Project Team (Ada Archer, Tom Thorn,
// Milo Factor), Book Club (Uma Vale, Ben Brook) and the empty Newcomers.
// Every dialog is answered through the prompter; every change is checked
// where the user sees it and where the server keeps it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include "applicationcomponent.h"
#include "connector.h"
#include "deleteusergrouprequest3.pb.h"
#include "deleteusergroupuserrequest3.pb.h"
#include "demogroups.h"
#include "executiveconnector.h"
#include "insertusergrouprequest3.pb.h"
#include "insertusergroupuserrequest3.pb.h"
#include "itemtype.h"
#include "opcode.h"
#include "selectusergrouprequest3.pb.h"
#include "selectusersdialog.h"
#include "selectuserrequest3.pb.h"
#include "serverreplies.h"
#include "updateusergrouprequest3.pb.h"
#include "usergroupbrowserview.h"
#include "windowharness.h"

namespace {

namespace bd = brel::data;
using testserver::BookClubUserGroupId;
using testserver::NewcomersUserGroupId;
using testserver::ProjectTeamUserGroupId;
using Names = std::vector<std::string>;

// The groups in the order every window lists them at first; a new group is expected to come after
// these.
const Names AllGroups = {"Project Team", "Book Club", "Newcomers"};
// Project Team's members as the list shows them, last name first; their user ids are 3, 9 and 2,
// in this order.
const Names ProjectTeam = {"Archer, Ada", "Thorn, Tom", "Factor, Milo"};
// The five toolbar actions by object name; Enabled() writes one character per entry, in this
// order.
const char* const Actions[] = {"NewUserGroup", "NewUser", "EditUserGroup", "DeleteUserGroup", "DeleteUser"};

Names Texts(const QListWidget* list)
{
    Names texts;
    for (int row = 0; row < list->count(); ++row)
        texts.push_back(list->item(row)->text().toStdString());
    return texts;
}

// Reads only column 0 of the top-level rows.
Names Texts(const QTreeWidget* tree)
{
    Names texts;
    for (int row = 0; row < tree->topLevelItemCount(); ++row)
        texts.push_back(tree->topLevelItem(row)->text(0).toStdString());
    return texts;
}

// The member list and the group tree are found by object name, and are null when the window has no
// such child.
QListWidget* Members(UserGroupBrowserView* window)
{
    return window->findChild<QListWidget*>(QStringLiteral("MainPane"));
}

QTreeWidget* Groups(UserGroupBrowserView* window)
{
    return window->findChild<QTreeWidget*>(QStringLiteral("SidePane"));
}

// Returns null unless exactly one row has the name, so a duplicated name counts as not found.
QTreeWidgetItem* GroupRow(UserGroupBrowserView* window, const char* name)
{
    const QList<QTreeWidgetItem*> found = Groups(window)->findItems(QString::fromUtf8(name), Qt::MatchExactly);
    return found.size() == 1 ? found.front() : nullptr;
}

// Returns an empty record when the row is missing. Otherwise it returns the record kept on the row
// under UserGroupItemRole, which can differ from the row's text, as the markup case shows.
bd::UserGroup GroupRecord(UserGroupBrowserView* window, const char* name)
{
    QTreeWidgetItem* row = GroupRow(window, name);
    return row == nullptr ? bd::UserGroup() : utils::GetItemRecord<bd::UserGroup>(*row, 0, UserGroupItemRole);
}

// A click on the row, as the user selects a group.
void SelectGroup(UserGroupBrowserView* window, const char* name)
{
    // On a missing row the ASSERT ends only this helper; the calling test goes on and fails later
    // on its own checks.
    QTreeWidgetItem* row = GroupRow(window, name);
    ASSERT_NE(row, nullptr) << name;
    QTreeWidget* tree = Groups(window);
    // Clicks the centre of the row in the viewport, so the selection goes through the same signals
    // a user's click does.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
}

void SelectMember(UserGroupBrowserView* window, const char* name)
{
    QListWidget* list = Members(window);
    const QList<QListWidgetItem*> found = list->findItems(QString::fromUtf8(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

// The five actions' enabled states, '1' or '0' each, in the toolbar's order.
std::string Enabled(UserGroupBrowserView* window)
{
    std::string states;
    for (const char* name : Actions) {
        const QAction* action = window->findChild<QAction*>(QString::fromLatin1(name));
        // '?' marks an action the window lacks. For example, "11110" means every action is on
        // except DeleteUser.
        states += action == nullptr ? '?' : (action->isEnabled() ? '1' : '0');
    }
    return states;
}

// Answers a group dialog as a user who types a name and a description.
// Answers the group dialog as a user who types once; should a refusal bring
// the dialog back, the user cancels it.
std::function<int(QDialog&)> Type(const QString& name, const QString& description)
{
    // The flag is shared, so every copy of the returned function sees the same answered state.
    // std::exchange returns the old value, so the first call types and accepts and every later
    // call rejects.
    auto answered = std::make_shared<bool>(false);
    return [name, description, answered](QDialog& dialog) {
        if (std::exchange(*answered, true))
            return static_cast<int>(QDialog::Rejected);
        dialog.findChild<QLineEdit*>(QStringLiteral("groupName"))->setText(name);
        dialog.findChild<QLineEdit*>(QStringLiteral("groupDescription"))->setText(description);
        return static_cast<int>(QDialog::Accepted);
    };
}

// Answers the picker as a user who picks these users, in this order.
std::function<int(QDialog&)> Pick(std::vector<bd::User> users)
{
    // Any other dialog is rejected. The picker receives each user through addUser in the given
    // order, which sets the order of the insert requests.
    return [users](QDialog& dialog) {
        auto* picker = qobject_cast<SelectUsersDialog*>(&dialog);
        if (picker == nullptr)
            return static_cast<int>(QDialog::Rejected);
        for (const bd::User& user : users)
            picker->addUser(user);
        return static_cast<int>(QDialog::Accepted);
    };
}

class UserGroupBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
        // Keeps each request leaving through the executive connector, with its minor opcode and
        // body, for requests() to parse.
        QObject::connect(client.application().getExecutiveConnector(), &Connector::deliverRequest,
                         [this](const common::Opcode major, const common::Opcode minor, const std::string& body) {
                             sent.emplace_back(major, minor, body);
                         });
    }

    // The window the console's command opened, or null when it opened none
    // or several.
    UserGroupBrowserView* open()
    {
        // Windows that existed before the command are set aside, so a second open() returns only
        // the window it created.
        const std::vector<UserGroupBrowserView*> before = client.windows<UserGroupBrowserView>();
        client.prompter().calls.clear();
        // Returns null when the command did not run.
        if (!client.trigger("UserGroupBrowser"))
            return nullptr;
        // From here on only the windows' own requests count.
        sent.clear();
        std::vector<UserGroupBrowserView*> opened;
        for (UserGroupBrowserView* window : client.windows<UserGroupBrowserView>()) {
            if (std::find(before.begin(), before.end(), window) == before.end())
                opened.push_back(window);
        }
        // Also returns null when the command created no window or more than one, and every test
        // asserts on that result.
        return opened.size() == 1 ? opened.front() : nullptr;
    }

    // The bodies of the bus requests of one operation, parsed, in order;
    // each must have left with the default minor opcode.
    template <class Request>
    std::vector<Request> requests(common::Opcode major) const
    {
        std::vector<Request> bodies;
        for (const auto& [opcode, minor, body] : sent) {
            if (opcode != major)
                continue;
            // Each kept body must parse. A failed parse still leaves a default record, so the
            // count of requests stays right.
            EXPECT_EQ(minor, common::DefaultOpcode);
            bodies.emplace_back();
            EXPECT_TRUE(bodies.back().ParseFromString(body));
        }
        return bodies;
    }

    template <class Request>
    std::vector<Request> serverRequests(common::Opcode major)
    {
        std::vector<Request> bodies;
        // Unlike sent, the server's log is not cleared by open(), so it also holds the requests
        // made while the windows opened, such as their group reads.
        for (const testserver::Request& request : client.server().requests()) {
            if (request.majorOpcode == major) {
                bodies.emplace_back();
                EXPECT_TRUE(bodies.back().ParseFromString(request.body));
            }
        }
        return bodies;
    }

    bd::User storedUser(std::int32_t id)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // at() throws for an unknown account id.
        return client.store().accounts.at(id).user;
    }

    std::vector<std::int32_t> storedMembers(std::int32_t groupId)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        std::vector<std::int32_t> ids;
        // Returns the member ids in the store's order, for checks that compare whole sequences.
        for (const bd::UserGroupUser& row : client.store().userGroupUsers) {
            if (row.user_group().user_group_group_id() == groupId)
                ids.push_back(row.user().user_id());
        }
        return ids;
    }

    std::vector<utils::ScriptedPrompter::Call> boxes() { return client.prompter().messages(); }

    harness::WindowHarness client;
    std::vector<std::tuple<int, int, std::string>> sent;
};

TEST_F(UserGroupBrowserTest, EachRequestOpensAnotherWindowListingTheGroupsAndTheFirstGroupsMembers)
{
    {
        // The session user in his own group is never shown as a member.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // Adds the session user, account 1, as a member by copying the first stored membership row
        // and replacing its user. The windows must still list only the three Project Team members.
        bd::UserGroupUser self = client.store().userGroupUsers.front();
        *self.mutable_user() = client.store().accounts.at(1).user;
        client.store().userGroupUsers.push_back(self);
    }
    // Each command opens a separate top-level window.
    UserGroupBrowserView* first = open();
    UserGroupBrowserView* second = open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    for (UserGroupBrowserView* window : {first, second}) {
        EXPECT_EQ(window->parent(), nullptr);
        EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("My Groups")));
        EXPECT_EQ(Texts(Groups(window)), AllGroups);
        EXPECT_EQ(Texts(Members(window)), ProjectTeam);
        EXPECT_EQ(window->listedUserGroupId(), ProjectTeamUserGroupId);
        // A group is selected, no member yet: Remove User waits for one.
        EXPECT_EQ(Enabled(window), "11110");
    }
    // One group read per window, each asking for the groups of user 1.
    const auto asked = serverRequests<bd::SelectUserGroupRequest>(common::SelectUserGroup);
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[0].user_group_user_id(), 1);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UserGroupBrowserTest, RemoveUserFollowsTheSelectedMemberNotTheRowsBeingFilled)
{
    UserGroupBrowserView* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Enabled(window), "11110");
    // Selecting a member turns Remove User on, and clearing the selection turns it off again.
    SelectMember(window, "Thorn, Tom");
    EXPECT_EQ(Enabled(window), "11111");
    Members(window)->clearSelection();
    EXPECT_EQ(Enabled(window), "11110");
    // Switching to the empty Newcomers group leaves no member to select, so Remove User stays off.
    SelectGroup(window, "Newcomers");
    EXPECT_TRUE(Texts(Members(window)).empty());
    EXPECT_EQ(Enabled(window), "11110");
}

TEST_F(UserGroupBrowserTest, WithoutGroupsOnlyNewGroupIsOffered)
{
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // With no groups stored, the tree is empty, no group is listed and only New Group is on.
        client.store().userGroups.clear();
    }
    UserGroupBrowserView* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Groups(window)->topLevelItemCount(), 0);
    EXPECT_EQ(Enabled(window), "10000");
    EXPECT_FALSE(window->listedUserGroupId().has_value());
    // New User asks for a group first.
    ASSERT_TRUE(window->findChild<QAction*>(QStringLiteral("NewUser")) != nullptr);
    // A disabled action ignores trigger(), so the signal is emitted directly to reach the handler,
    // which answers with a single message box.
    emit window->findChild<QAction*>(QStringLiteral("NewUser"))->triggered();
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("There are no user groups!"));
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Please create a user group."));
}

// Entering a mode writes "enabled" into the five actions: '1' on, '0' off,
// '-' left as it was. Each mode is entered from all off and from all on.
struct ModeCase {
    // The index passed both to setMode and to getModeName.
    int mode;
    const char* name;
    // One character per entry of Actions: '1' means turned on, '0' turned off, and '-' left as it
    // was.
    const char* written;
};

void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << c.name;
}

class UserGroupModeTest : public UserGroupBrowserTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(UserGroupModeTest, EnteringTheModeSetsItsActionsAndLeavesTheOthers)
{
    UserGroupBrowserView* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getModeName(GetParam().mode), GetParam().name);
    std::string fromOff;
    std::string fromOn;
    // The mode is entered once with every action off and once with every action on. Each run
    // records '-' where the mode kept an action's state and the new state where it changed it.
    for (const bool before : {false, true}) {
        for (const char* name : Actions)
            window->findChild<QAction*>(QString::fromLatin1(name))->setEnabled(before);
        window->setMode(GetParam().mode);
        std::string& written = before ? fromOn : fromOff;
        for (const char* name : Actions) {
            const bool now = window->findChild<QAction*>(QString::fromLatin1(name))->isEnabled();
            written += now == before ? '-' : (now ? '1' : '0');
        }
    }
    std::string written;
    // An action the mode turns on shows only in the run from off, and one it turns off shows only
    // in the run from on. Taking the first run's mark unless it is '-' therefore rebuilds the
    // table. For modeStart, "1----" and "-0000" give "10000"; for modeUserSelected, "----1" and
    // "-----" give "----1".
    for (std::size_t i = 0; i < fromOff.size(); ++i)
        written += fromOff[i] != '-' ? fromOff[i] : fromOn[i];
    EXPECT_EQ(written, GetParam().written);
    // The About entry belongs to no mode.
    EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("AboutBREL"))->isEnabled());
}

// Modes 5 to 8 set only Remove User; every other mode sets all five actions.
INSTANTIATE_TEST_SUITE_P(
    Table, UserGroupModeTest,
    ::testing::Values(ModeCase{0, "modeStart", "10000"}, ModeCase{1, "modeUserGroupNotInserted", "10000"},
                      ModeCase{2, "modeUserGroupNotSelected", "10000"}, ModeCase{3, "modeUserGroupSelected", "11110"},
                      ModeCase{4, "modeUserGroupDeleted", "10000"}, ModeCase{5, "modeUserNotInserted", "----0"},
                      ModeCase{6, "modeUserNotSelected", "----0"}, ModeCase{7, "modeUserSelected", "----1"},
                      ModeCase{8, "modeUserDeleted", "----0"}),
    [](const ::testing::TestParamInfo<ModeCase>& c) { return std::string(c.param.name); });

struct CreateCase {
    const char* name;
    QString typedName;
    QString typedDescription;
    // Says whether any insert request is expected; the stored name and description are the trimmed
    // texts.
    bool sent;
    std::string storedName;
    std::string storedDescription;
};

void PrintTo(const CreateCase& c, std::ostream* out)
{
    *out << c.name;
}

class UserGroupCreateTest : public UserGroupBrowserTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(UserGroupCreateTest, ANewGroupIsSentTrimmedAndShownAtTheEndOfEveryWindow)
{
    UserGroupBrowserView* asking = open();
    UserGroupBrowserView* other = open();
    ASSERT_NE(asking, nullptr);
    ASSERT_NE(other, nullptr);
    // Both windows are open before the group is made, so the second window must learn of it
    // without asking.
    client.prompter().onDialog = Type(GetParam().typedName, GetParam().typedDescription);
    ASSERT_TRUE(client.trigger("NewUserGroup", asking));

    const auto inserts = requests<bd::InsertUserGroupRequest>(common::InsertUserGroup);
    if (!GetParam().sent) {
        EXPECT_TRUE(inserts.empty());
        EXPECT_EQ(Texts(Groups(asking)), AllGroups);
        return;
    }
    ASSERT_EQ(inserts.size(), 1U);
    const bd::UserGroup& group = inserts[0].user_group();
    // The group id is left unset for the server to assign; the owner is user 1.
    EXPECT_FALSE(group.has_user_group_group_id());
    EXPECT_EQ(group.user_group_user_id(), 1);
    EXPECT_EQ(group.user_group_name(), GetParam().storedName);
    // The description is present in the request even when it is empty.
    EXPECT_TRUE(group.has_user_group_description());
    EXPECT_EQ(group.user_group_description(), GetParam().storedDescription);
    // Only the length of the creation date is checked: 26 characters, a date and time with six
    // fractional digits.
    EXPECT_EQ(group.user_group_creation_date().size(), std::string("2026-01-05 09:30:00.000000").size());

    Names expected = AllGroups;
    expected.push_back(GetParam().storedName);
    for (UserGroupBrowserView* window : {asking, other}) {
        EXPECT_EQ(Texts(Groups(window)), expected);
        // Each window appends the group unselected, with the id the server assigned, and keeps
        // showing Project Team's members.
        QTreeWidgetItem* added = GroupRow(window, GetParam().storedName.c_str());
        ASSERT_NE(added, nullptr);
        EXPECT_FALSE(added->isSelected());
        EXPECT_NE(GroupRecord(window, GetParam().storedName.c_str()).user_group_group_id(), 0);
        EXPECT_EQ(Texts(Members(window)), ProjectTeam);
    }
    EXPECT_TRUE(boxes().empty());
}

// A blank name is trimmed to nothing, so no request is sent.
INSTANTIATE_TEST_SUITE_P(
    Typed, UserGroupCreateTest,
    ::testing::Values(CreateCase{"Trimmed", QStringLiteral("  Choir \t"), QStringLiteral("  we sing  "), true, "Choir",
                                 "we sing"},
                      CreateCase{"EmptyDescriptionIsSent", QStringLiteral("Choir"), QString(), true, "Choir", ""},
                      CreateCase{"BlankNameSendsNothing", QStringLiteral("   "), QStringLiteral("x"), false, "", ""}),
    [](const ::testing::TestParamInfo<CreateCase>& c) { return std::string(c.param.name); });

TEST_F(UserGroupBrowserTest, ARefusedGroupNameComesBackInTheDialogAsTyped)
{
    UserGroupBrowserView* window = open();
    ASSERT_NE(window, nullptr);
    std::vector<std::pair<QString, QString>> shown;
    // The first showing types a name that is already taken. The second showing must hold that name
    // and description as typed, and changes only the name. A third showing would cancel.
    client.prompter().onDialog = [&shown](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("groupName"));
        auto* description = dialog.findChild<QLineEdit*>(QStringLiteral("groupDescription"));
        shown.emplace_back(name->text(), description->text());
        if (shown.size() == 1) {
            name->setText(QStringLiteral("Book Club"));
            description->setText(QStringLiteral("we read"));
        } else if (shown.size() == 2) {
            name->setText(QStringLiteral("Reading Circle"));
        } else {
            return static_cast<int>(QDialog::Rejected);
        }
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(client.trigger("NewUserGroup", window));

    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[1], std::make_pair(QStringLiteral("Book Club"), QStringLiteral("we read")));
    const std::vector<utils::ScriptedPrompter::Call>& calls = client.prompter().calls;
    // The prompts in order: the first dialog, then the message about the refused name with the
    // window's title, then the dialog again.
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[1].kind, utils::ScriptedPrompter::Kind::Message);
    EXPECT_EQ(calls[1].title, window->windowTitle());
    EXPECT_EQ(calls[1].text, QStringLiteral("A group named 'Book Club' already exists."));
    EXPECT_EQ(calls[2].kind, utils::ScriptedPrompter::Kind::Dialog);
    const auto inserts = requests<bd::InsertUserGroupRequest>(common::InsertUserGroup);
    // There are two inserts; the second carries the new name and keeps the description from the
    // first try.
    ASSERT_EQ(inserts.size(), 2U);
    EXPECT_EQ(inserts[1].user_group().user_group_name(), "Reading Circle");
    EXPECT_EQ(inserts[1].user_group().user_group_description(), "we read");
    Names expected = AllGroups;
    expected.push_back("Reading Circle");
    EXPECT_EQ(Texts(Groups(window)), expected);
}

TEST_F(UserGroupBrowserTest, CancellingTheGroupDialogSendsNothing)
{
    UserGroupBrowserView* window = open();
    ASSERT_NE(window, nullptr);
    // Both dialogs cancel, so neither an insert nor an update is sent.
    client.prompter().onDialog = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
    ASSERT_TRUE(client.trigger("NewUserGroup", window));
    ASSERT_TRUE(client.trigger("EditUserGroup", window));
    EXPECT_TRUE(sent.empty());
}

TEST_F(UserGroupBrowserTest, AGroupWithoutIdOrNameOpensNoEditDialog)
{
    UserGroupBrowserView* window = open();
    ASSERT_NE(window, nullptr);
    int dialogs = 0;
    client.prompter().onDialog = [&dialogs](QDialog&) {
        ++dialogs;
        return static_cast<int>(QDialog::Rejected);
    };
    // Records with no id, an id of zero or no name open no dialog; the group's own record opens
    // one, which is cancelled here.
    bd::UserGroup noId;
    noId.set_user_group_name("Project Team");
    bd::UserGroup zeroId = noId;
    zeroId.set_user_group_group_id(0);
    bd::UserGroup noName;
    noName.set_user_group_group_id(ProjectTeamUserGroupId);
    for (const bd::UserGroup& group : {noId, zeroId, noName})
        window->editUserGroup(group);
    EXPECT_EQ(dialogs, 0);
    window->editUserGroup(GroupRecord(window, "Project Team"));
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(sent.empty());
}

TEST_F(UserGroupBrowserTest, AnEditIsSentEvenUnchangedAndKeepsOwnerAndDateForLaterMemberRequests)
{
    UserGroupBrowserView* asking = open();
    UserGroupBrowserView* other = open();
    ASSERT_NE(asking, nullptr);
    ASSERT_NE(other, nullptr);
    QString shownName;
    // The dialog is accepted unchanged, and it must have shown the current name.
    client.prompter().onDialog = [&shownName](QDialog& dialog) {
        shownName = dialog.findChild<QLineEdit*>(QStringLiteral("groupName"))->text();
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(client.trigger("EditUserGroup", asking));
    EXPECT_EQ(shownName, QStringLiteral("Project Team"));
    client.prompter().onDialog = Type(QStringLiteral(" Core Team "), QStringLiteral("ships"));
    ASSERT_TRUE(client.trigger("EditUserGroup", asking));

    // Even the unchanged edit is sent. Each update carries the id, name and description, but
    // neither the owner nor the creation date, and no member ids to insert or delete.
    const auto updates = requests<bd::UpdateUserGroupRequest>(common::UpdateUserGroup);
    ASSERT_EQ(updates.size(), 2U);
    EXPECT_EQ(updates[0].user_group().user_group_group_id(), ProjectTeamUserGroupId);
    EXPECT_EQ(updates[0].user_group().user_group_name(), "Project Team");
    EXPECT_TRUE(updates[0].user_group().has_user_group_description());
    EXPECT_FALSE(updates[0].user_group().has_user_group_user_id());
    EXPECT_FALSE(updates[0].user_group().has_user_group_creation_date());
    EXPECT_EQ(updates[0].insert_user_id_size() + updates[0].delete_user_id_size(), 0);
    // The " Core Team " typed in the second edit is sent trimmed.
    EXPECT_EQ(updates[1].user_group().user_group_name(), "Core Team");
    EXPECT_EQ(updates[1].user_group().user_group_description(), "ships");

    // Both windows rename the row and keep the owner and creation date on its record, even though
    // the update carried neither.
    for (UserGroupBrowserView* window : {asking, other}) {
        EXPECT_EQ(Texts(Groups(window)), (Names{"Core Team", "Book Club", "Newcomers"}));
        const bd::UserGroup shown = GroupRecord(window, "Core Team");
        EXPECT_EQ(shown.user_group_description(), "ships");
        EXPECT_EQ(shown.user_group_user_id(), 1);
        EXPECT_EQ(shown.user_group_creation_date(), "2026-01-05 09:30:00");
    }

    // A member added from the other window carries the renamed group, with the kept owner and
    // date, inside the membership request.
    client.prompter().onDialog = Pick({storedUser(7)});
    ASSERT_TRUE(client.trigger("NewUser", other));
    const auto inserts = requests<bd::InsertUserGroupUserRequest>(common::InsertUserGroupUser);
    ASSERT_EQ(inserts.size(), 1U);
    const bd::UserGroup& carried = inserts[0].user_group_user().user_group();
    EXPECT_EQ(carried.user_group_name(), "Core Team");
    EXPECT_EQ(carried.user_group_user_id(), 1);
    EXPECT_EQ(carried.user_group_creation_date(), "2026-01-05 09:30:00");
}

TEST_F(UserGroupBrowserTest, DeletingAGroupAsksFirstAndThenEmptiesTheWindowsThatListedIt)
{
    UserGroupBrowserView* asking = open();
    UserGroupBrowserView* listingBookClub = open();
    ASSERT_NE(asking, nullptr);
    ASSERT_NE(listingBookClub, nullptr);
    // The second window lists Book Club, so the deleted group is not the one it lists.
    SelectGroup(listingBookClub, "Book Club");

    // Cancel sends nothing. The question is titled "Delete User Group" and ends with the group's
    // name.
    client.prompter().buttons = {QMessageBox::Cancel};
    ASSERT_TRUE(client.trigger("DeleteUserGroup", asking));
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Delete User Group"));
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("Are you sure you want to delete this user group?")));
    EXPECT_TRUE(boxes()[0].text.endsWith(QStringLiteral("Project Team")));
    EXPECT_TRUE(sent.empty());

    client.prompter().buttons = {QMessageBox::Ok};
    ASSERT_TRUE(client.trigger("DeleteUserGroup", asking));
    const auto deletes = requests<bd::DeleteUserGroupRequest>(common::DeleteUserGroup);
    ASSERT_EQ(deletes.size(), 1U);
    EXPECT_EQ(deletes[0].user_group_group_id(), ProjectTeamUserGroupId);
    // The server drops the group's member rows together with the group.
    EXPECT_TRUE(storedMembers(ProjectTeamUserGroupId).empty());

    for (UserGroupBrowserView* window : {asking, listingBookClub})
        EXPECT_EQ(Texts(Groups(window)), (Names{"Book Club", "Newcomers"}));
    // The asking window lists no members, selects no group and offers only New Group.
    EXPECT_TRUE(Texts(Members(asking)).empty());
    EXPECT_TRUE(Groups(asking)->selectedItems().isEmpty());
    EXPECT_EQ(Enabled(asking), "10000");
    // The window that listed another group still shows it, selected.
    EXPECT_EQ(Texts(Members(listingBookClub)), (Names{"Vale, Uma", "Brook, Ben"}));
    EXPECT_EQ(Enabled(listingBookClub), "11110");
}

TEST_F(UserGroupBrowserTest, ThePickerLeavesOutTheMembersAndTheGroupButNotTheSessionUserItself)
{
    UserGroupBrowserView* window = open();
    ASSERT_NE(window, nullptr);
    // Both buttons make the picker read users and groups from the server. The dialog is then
    // cancelled, so no change is sent.
    client.prompter().onDialog = [](QDialog& dialog) {
        dialog.findChild<QAbstractButton*>(QStringLiteral("includeAll"))->click();
        dialog.findChild<QAbstractButton*>(QStringLiteral("userGroups"))->click();
        return static_cast<int>(QDialog::Rejected);
    };
    ASSERT_TRUE(client.trigger("NewUser", window));

    // The picker puts the session user first itself; the window adds only
    // the members.
    const auto users = serverRequests<bd::SelectUserRequest>(common::SelectUser);
    ASSERT_FALSE(users.empty());
    // The exclusions in order: session user 1, then the members 3, 9 and 2 in the order they are
    // listed.
    EXPECT_EQ(std::vector<std::int32_t>(users[0].exclude_user_id().begin(), users[0].exclude_user_id().end()),
              (std::vector<std::int32_t>{1, 3, 9, 2}));
    const auto groups = serverRequests<bd::SelectUserGroupRequest>(common::SelectUserGroup);
    ASSERT_FALSE(groups.empty());
    // The last group read excludes the group the window lists.
    EXPECT_EQ(std::vector<std::int32_t>(groups.back().exclude_group_id().begin(), groups.back().exclude_group_id().end()),
              std::vector<std::int32_t>{ProjectTeamUserGroupId});
    EXPECT_TRUE(sent.empty());
}

TEST_F(UserGroupBrowserTest, ThreePickedUsersAreThreeInsertsWithOneCreationDateEachListedOnce)
{
    UserGroupBrowserView* window = open();
    ASSERT_NE(window, nullptr);
    client.prompter().onDialog = Pick({storedUser(7), storedUser(8), storedUser(10)});
    ASSERT_TRUE(client.trigger("NewUser", window));

    const auto inserts = requests<bd::InsertUserGroupUserRequest>(common::InsertUserGroupUser);
    ASSERT_EQ(inserts.size(), 3U);
    // Each request carries the group record exactly as the window holds it, an empty description
    // that is still present, and the first request's creation date, so all three share one date.
    for (const bd::InsertUserGroupUserRequest& insert : inserts) {
        const bd::UserGroupUser& row = insert.user_group_user();
        EXPECT_EQ(row.user_group().SerializeAsString(), GroupRecord(window, "Project Team").SerializeAsString());
        EXPECT_TRUE(row.has_user_group_user_description());
        EXPECT_EQ(row.user_group_user_description(), "");
        EXPECT_EQ(row.user_group_user_creation_date(), inserts[0].user_group_user().user_group_user_creation_date());
    }
    // The requests follow the picked order of users 7, 8 and 10.
    EXPECT_EQ(inserts[1].user_group_user().user().user_id(), 8);
    Names expected = ProjectTeam;
    for (const char* name : {"Reed, Ravi", "Stone, Sara", "Vale, Uma"})
        expected.push_back(name);
    EXPECT_EQ(Texts(Members(window)), expected);
    // The new ids are stored after the three original members, in the picked order.
    EXPECT_EQ(storedMembers(ProjectTeamUserGroupId), (std::vector<std::int32_t>{3, 9, 2, 7, 8, 10}));
    // A confirmed member added again, as a late echo would, is not listed twice.
    emit window->addUserItem(storedUser(7));
    EXPECT_EQ(Texts(Members(window)), expected);
}

TEST_F(UserGroupBrowserTest, RemovingAMemberNamesTheUserAndTakesTheListedGroupNotTheCurrentItem)
{
    UserGroupBrowserView* window = open();
    ASSERT_NE(window, nullptr);
    SelectMember(window, "Archer, Ada");
    // The current item moves to Book Club without selecting it: the rows
    // still show Project Team.
    Groups(window)->setCurrentItem(GroupRow(window, "Book Club"), 0, QItemSelectionModel::NoUpdate);
    ASSERT_EQ(Texts(Members(window)), ProjectTeam);

    client.prompter().buttons = {QMessageBox::Cancel};
    ASSERT_TRUE(client.trigger("DeleteUser", window));
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Delete Group User"));
    // The question names the user first name first, while the list shows "Archer, Ada".
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Delete group user Ada Archer?"));
    EXPECT_TRUE(sent.empty());

    client.prompter().buttons = {QMessageBox::Ok};
    ASSERT_TRUE(client.trigger("DeleteUser", window));
    const auto removals = requests<bd::DeleteUserGroupUserRequest>(common::DeleteUserGroupUser);
    ASSERT_EQ(removals.size(), 1U);
    // The delete names Project Team's id and Ada Archer's user id 3, not Book Club.
    EXPECT_EQ(removals[0].user_group_user_user_group_group_id(), ProjectTeamUserGroupId);
    EXPECT_EQ(removals[0].user_group_user_user_id(), 3);
    EXPECT_EQ(Texts(Members(window)), (Names{"Thorn, Tom", "Factor, Milo"}));
    EXPECT_EQ(storedMembers(ProjectTeamUserGroupId), (std::vector<std::int32_t>{9, 2}));
    // Remove User goes with whatever row the list selects now.
    EXPECT_EQ(Enabled(window).back() == '1', Members(window)->selectedItems().size() == 1);
    // One confirmation box per trigger: the cancelled one and the accepted one.
    EXPECT_EQ(boxes().size(), 2U);
}

TEST_F(UserGroupBrowserTest, MemberChangesLandOnlyInTheWindowsListingThatGroup)
{
    UserGroupBrowserView* teamAsking = open();
    UserGroupBrowserView* teamWatching = open();
    UserGroupBrowserView* club = open();
    ASSERT_NE(teamAsking, nullptr);
    ASSERT_NE(teamWatching, nullptr);
    ASSERT_NE(club, nullptr);
    // The third window lists Book Club, whose members are Uma Vale and Ben Brook.
    SelectGroup(club, "Book Club");
    const Names clubMembers = {"Vale, Uma", "Brook, Ben"};
    ASSERT_EQ(Texts(Members(club)), clubMembers);

    client.prompter().onDialog = Pick({storedUser(7)});
    // Ravi Reed joins Project Team from one window and shows in both windows that list it; Ada
    // Archer joins Book Club from the third window.
    ASSERT_TRUE(client.trigger("NewUser", teamAsking));
    client.prompter().onDialog = Pick({storedUser(3)});
    ASSERT_TRUE(client.trigger("NewUser", club));
    Names team = ProjectTeam;
    team.push_back("Reed, Ravi");
    EXPECT_EQ(Texts(Members(teamAsking)), team);
    EXPECT_EQ(Texts(Members(teamWatching)), team);
    EXPECT_EQ(Texts(Members(club)), (Names{"Vale, Uma", "Brook, Ben", "Archer, Ada"}));

    // Removing Ada from Project Team drops her from both team windows. The club window and the
    // store's Book Club rows (10, 4, 3) keep her.
    SelectMember(teamAsking, "Archer, Ada");
    client.prompter().buttons = {QMessageBox::Ok};
    ASSERT_TRUE(client.trigger("DeleteUser", teamAsking));
    team.erase(team.begin());
    EXPECT_EQ(Texts(Members(teamAsking)), team);
    EXPECT_EQ(Texts(Members(teamWatching)), team);
    EXPECT_EQ(Texts(Members(club)), (Names{"Vale, Uma", "Brook, Ben", "Archer, Ada"}));
    EXPECT_EQ(storedMembers(BookClubUserGroupId), (std::vector<std::int32_t>{10, 4, 3}));
}

// Each refusal or failure is told once, by the window that asked, and
// changes nothing that is shown.
struct RefusalCase {
    const char* name;
    // Prepares the server behind the client's back, then makes the change.
    std::function<void(harness::WindowHarness&, UserGroupBrowserView*)> act;
    // The icon expected on the single message box.
    QMessageBox::Icon icon;
    const char* text;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

// Servers refuse with an error code besides the diagnostics, or with error
// codes (0, 0) and only the diagnostics naming the state.
class UserGroupRefusalTest
    : public UserGroupBrowserTest,
      public ::testing::WithParamInterface<std::tuple<RefusalCase, testserver::RefusalForm>> {};

TEST_P(UserGroupRefusalTest, IsShownOnceByTheAskingWindowAndChangesNothingShown)
{
    const RefusalCase& c = std::get<0>(GetParam());
    UserGroupBrowserView* asking = open();
    UserGroupBrowserView* other = open();
    ASSERT_NE(asking, nullptr);
    ASSERT_NE(other, nullptr);
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // Set under the store mutex; it decides which of the two refusal forms the server uses.
        client.store().refusalForm = std::get<1>(GetParam());
    }
    c.act(client, asking);

    const auto shown = boxes();
    // Exactly one box, with the asking window's title. The other window shows no box, and neither
    // window's lists change.
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].icon, c.icon);
    EXPECT_EQ(shown[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(shown[0].title, asking->windowTitle());
    for (UserGroupBrowserView* window : {asking, other}) {
        EXPECT_EQ(Texts(Groups(window)), AllGroups);
        EXPECT_EQ(Texts(Members(window)), ProjectTeam);
    }
}

// An ASSERT failure here returns from this helper only.
void Confirm(harness::WindowHarness& client, UserGroupBrowserView* window, const char* action)
{
    client.prompter().buttons = {QMessageBox::Ok};
    ASSERT_TRUE(client.trigger(action, window));
}

// A userId of 0 removes the whole group, first its member rows and then its record; any other
// value removes only that user's row in the group.
void DropFromStore(harness::WindowHarness& client, std::int32_t groupId, std::int32_t userId)
{
    const std::lock_guard<std::mutex> lock(client.server().storeMutex());
    std::erase_if(client.store().userGroupUsers, [&](const bd::UserGroupUser& row) {
        return row.user_group().user_group_group_id() == groupId && (userId == 0 || row.user().user_id() == userId);
    });
    if (userId == 0)
        std::erase_if(client.store().userGroups,
                      [&](const bd::UserGroup& group) { return group.user_group_group_id() == groupId; });
}

// Each of the five cases runs with both refusal forms, under names such as "NameInUseByErrorCode".
INSTANTIATE_TEST_SUITE_P(
    Changes, UserGroupRefusalTest,
    ::testing::Combine(::testing::Values(
        RefusalCase{"NameInUse",
                    [](harness::WindowHarness& client, UserGroupBrowserView* window) {
                        // Book Club is already taken, so the server refuses the new group.
                        client.prompter().onDialog = Type(QStringLiteral("Book Club"), QString());
                        ASSERT_TRUE(client.trigger("NewUserGroup", window));
                    },
                    QMessageBox::Information, "A group named 'Book Club' already exists."},
        RefusalCase{"RenameToANameInUse",
                    [](harness::WindowHarness& client, UserGroupBrowserView* window) {
                        // Renaming the listed Project Team to Newcomers collides with an existing
                        // group.
                        client.prompter().onDialog = Type(QStringLiteral("Newcomers"), QString());
                        ASSERT_TRUE(client.trigger("EditUserGroup", window));
                    },
                    QMessageBox::Information, "A group named 'Newcomers' already exists."},
        RefusalCase{"MemberAddedMeanwhile",
                    [](harness::WindowHarness& client, UserGroupBrowserView* window) {
                        bd::User ravi;
                        {
                            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
                            ravi = client.store().accounts.at(7).user;
                        }
                        // The picker offers him; the server has him by then.
                        client.prompter().onDialog = [&client, ravi](QDialog& dialog) {
                            {
                                const std::lock_guard<std::mutex> lock(client.server().storeMutex());
                                // Copies the first stored membership row with Ravi as its user, so
                                // the server already holds the row the client is about to insert.
                                bd::UserGroupUser row = client.store().userGroupUsers.front();
                                *row.mutable_user() = ravi;
                                client.store().userGroupUsers.push_back(row);
                            }
                            return Pick({ravi})(dialog);
                        };
                        ASSERT_TRUE(client.trigger("NewUser", window));
                    },
                    QMessageBox::Information, "Ravi Reed is a member of Project Team already."},
        RefusalCase{"GroupDeletedMeanwhile",
                    [](harness::WindowHarness& client, UserGroupBrowserView* window) {
                        // The group is gone before the confirmed delete reaches the server.
                        DropFromStore(client, ProjectTeamUserGroupId, 0);
                        Confirm(client, window, "DeleteUserGroup");
                        // Removes the confirmation question from the record, leaving only the
                        // refusal for the single-box check.
                        client.prompter().calls.erase(client.prompter().calls.begin());
                    },
                    QMessageBox::Warning, "The change was not made: the server refused it or could not be reached."},
        RefusalCase{"MemberRemovedMeanwhile",
                    [](harness::WindowHarness& client, UserGroupBrowserView* window) {
                        // Tom Thorn, user 9, is removed on the server while the window still lists
                        // him.
                        DropFromStore(client, ProjectTeamUserGroupId, 9);
                        SelectMember(window, "Thorn, Tom");
                        Confirm(client, window, "DeleteUser");
                        client.prompter().calls.erase(client.prompter().calls.begin());
                    },
                    QMessageBox::Warning, "The change was not made: the server refused it or could not be reached."}),
                       ::testing::Values(testserver::RefusalForm::ErrorCode, testserver::RefusalForm::DiagnosticsOnly)),
    [](const ::testing::TestParamInfo<std::tuple<RefusalCase, testserver::RefusalForm>>& c) {
        return std::string(std::get<0>(c.param).name) +
               (std::get<1>(c.param) == testserver::RefusalForm::ErrorCode ? "ByErrorCode" : "ByDiagnostics");
    });

// The server made the change but its answer arrived garbled: no refusal is
// told; the groups and members are read again and show what it holds.
TEST_F(UserGroupBrowserTest, ALostAnswerIsNoRefusalTheListsAreReadAgain)
{
    UserGroupBrowserView* window = open();
    ASSERT_NE(window, nullptr);
    const auto loseAnswersTo = [this](common::Opcode major) {
        client.server().setOverride([major](const testserver::Request& request,
                                            const std::function<testserver::Outcome()>& handlerAnswer) {
            // The server still runs its handler, so the change is made; only the answer for the
            // chosen opcode is garbled.
            testserver::Outcome outcome = handlerAnswer();
            if (request.majorOpcode == major)
                outcome.body = std::string("\xff\xff\xff", 3);
            return outcome;
        });
    };
    loseAnswersTo(common::InsertUserGroupUser);
    client.prompter().onDialog = Pick({storedUser(7)});
    ASSERT_TRUE(client.trigger("NewUser", window));
    // One warning says the change may or may not have been made. The members are read again and
    // show Ravi Reed, whom the server did add.
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes()[0].text.startsWith(
        QStringLiteral("No answer came from the server, so the change may or may not have been made.")));
    Names team = ProjectTeam;
    team.push_back("Reed, Ravi");
    EXPECT_EQ(Texts(Members(window)), team);
    EXPECT_EQ(Texts(Groups(window)), AllGroups);

    // Clears the first box so the second change is counted on its own.
    client.prompter().calls.clear();
    loseAnswersTo(common::InsertUserGroup);
    client.prompter().onDialog = Type(QStringLiteral("Choir"), QString());
    ASSERT_TRUE(client.trigger("NewUserGroup", window));
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("No answer came from the server")));
    Names groups = AllGroups;
    groups.push_back("Choir");
    // The group list is read again and now ends with Choir.
    EXPECT_EQ(Texts(Groups(window)), groups);
    EXPECT_EQ(Texts(Members(window)), team);
}

TEST_F(UserGroupBrowserTest, WithTheServerGoneTheChangeMayHaveBeenMadeAndTheListsStay)
{
    UserGroupBrowserView* window = open();
    ASSERT_NE(window, nullptr);
    // With the server stopped, no answer comes and the lists cannot be read again. The box says
    // both, and the window keeps what it showed.
    client.server().stop();
    client.prompter().onDialog = Type(QStringLiteral("Choir"), QString());
    ASSERT_TRUE(client.trigger("NewUserGroup", window));
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("No answer came from the server")));
    EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("could not be read again")));
    EXPECT_EQ(Texts(Groups(window)), AllGroups);
    EXPECT_EQ(Texts(Members(window)), ProjectTeam);
}

TEST_F(UserGroupBrowserTest, AFailedMemberLookUpIsToldAndOpensNoPicker)
{
    UserGroupBrowserView* window = open();
    ASSERT_NE(window, nullptr);
    // Every member read fails with a database error.
    client.server().setHandler(common::SelectUserGroupUser, [](const testserver::Request&) {
        return testserver::Failure(common::DatabaseExecuteStatementEr);
    });
    int dialogs = 0;
    client.prompter().onDialog = [&dialogs](QDialog&) {
        ++dialogs;
        return static_cast<int>(QDialog::Rejected);
    };
    // Selecting Book Club reports the failure and leaves the member list empty.
    SelectGroup(window, "Book Club");
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("The members of Book Club could not be loaded."));
    EXPECT_TRUE(Texts(Members(window)).empty());
    // New User with no members loaded shows a second box and opens no picker.
    ASSERT_TRUE(client.trigger("NewUser", window));
    EXPECT_EQ(boxes().size(), 2U);

    // A name that reads like markup is shown as it was typed.
    QTreeWidgetItem* newcomers = GroupRow(window, "Newcomers");
    ASSERT_NE(newcomers, nullptr);
    // The row keeps its text "Newcomers", so SelectGroup still finds it, while the record under
    // UserGroupItemRole now carries a name that reads like markup.
    bd::UserGroup marked = GroupRecord(window, "Newcomers");
    marked.set_user_group_name("<b>New</b>");
    utils::SetItemRecord(*newcomers, 0, UserGroupItemRole, marked);
    SelectGroup(window, "Newcomers");
    ASSERT_EQ(boxes().size(), 3U);
    // The message uses the record's name, not the row's text, and shows the markup as characters.
    EXPECT_EQ(boxes()[2].text, QStringLiteral("The members of <b>New</b> could not be loaded."));
    EXPECT_EQ(dialogs, 0);
    // Nothing went out through the connector during the whole test.
    EXPECT_TRUE(sent.empty());
}

TEST_F(UserGroupBrowserTest, AGroupListThatCannotBeReadIsToldAndLeavesNewGroupOnOffer)
{
    // The group read fails before the window opens. open() clears the prompter first, so the one
    // box counted is the load failure.
    client.server().setHandler(common::SelectUserGroup, [](const testserver::Request&) {
        return testserver::Failure(common::DatabaseExecuteStatementEr);
    });
    UserGroupBrowserView* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Your user groups could not be loaded."));
    EXPECT_EQ(Groups(window)->topLevelItemCount(), 0);
    // With no groups listed, only New Group is on.
    EXPECT_EQ(Enabled(window), "10000");
}

TEST_F(UserGroupBrowserTest, TheCloseKeyClosesTheWindowAsFileCloseDoes)
{
    UserGroupBrowserView* window = open();
    ASSERT_NE(window, nullptr);
    auto* close = window->findChild<QAction*>(QStringLiteral("Close"));
    ASSERT_NE(close, nullptr);
    bool inFileMenu = false;
    // The Close action must sit in a menu titled "&File" and carry the platform's standard Close
    // key.
    for (const QObject* holder : close->associatedObjects()) {
        const auto* menu = qobject_cast<const QMenu*>(holder);
        inFileMenu = inFileMenu || (menu != nullptr && menu->title() == QStringLiteral("&File"));
    }
    EXPECT_TRUE(inFileMenu);
    EXPECT_EQ(close->shortcut(), QKeySequence(QKeySequence::Close));

    window->show();
    QApplication::setActiveWindow(window);
    const QPointer<UserGroupBrowserView> watched(window);
    QWidget* focused = window->focusWidget() != nullptr ? window->focusWidget() : window;
    // The key goes to the focused widget, or to the window itself when no widget has focus.
    QTest::keySequence(focused, QKeySequence(QKeySequence::Close));
    // The QPointer becomes null if the window deleted itself; either that or a hidden window
    // passes.
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
}

} // namespace

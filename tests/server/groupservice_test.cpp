// The group selects of the test server over 127.0.0.1, as the pickers and
// the user options send them, logged on as the demo user.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "accountservice.h"
#include "clientlogon.h"
#include "cryptographer.h"
#include "dbid.h"
#include "deleteusergroupreply3.pb.h"
#include "deleteusergrouprequest3.pb.h"
#include "deleteusergroupuserreply3.pb.h"
#include "deleteusergroupuserrequest3.pb.h"
#include "demogroups.h"
#include "demokeys.h"
#include "ercode.h"
#include "groupservice.h"
#include "insertusergroupreply3.pb.h"
#include "insertusergrouprequest3.pb.h"
#include "insertusergroupuserreply3.pb.h"
#include "insertusergroupuserrequest3.pb.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "replyjudgement.h"
#include "selectgroupkeyreply3.pb.h"
#include "selectgroupkeyrequest3.pb.h"
#include "selectusergroupreply3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "selectusergroupuserreply3.pb.h"
#include "selectusergroupuserrequest3.pb.h"
#include "selectuserreply3.pb.h"
#include "selectuserrequest3.pb.h"
#include "serverreplies.h"
#include "updateusergroupreply3.pb.h"
#include "updateusergrouprequest3.pb.h"

namespace {

using namespace testserver;
namespace bd = brel::data;

// Members are built in declaration order, so m_server and m_store exist before m_accounts and
// m_groups take references to them. Each test gets a fresh instance of all of them.
class GroupServiceTest : public ::testing::Test {
protected:
    // The test stops here unless AccountService read its keys and a client connected to the port
    // that m_server.start() reports.
    void SetUp() override
    {
        ASSERT_TRUE(m_accounts.ready());
        ASSERT_TRUE(ConnectClient(m_server.start()));
    }
    // Each test starts its own server, so the client session is dropped here and none carries over
    // into the next test.
    void TearDown() override { ForgetClientSession(); }

    // Fills m_user with the logged-on user, and the tests use m_user.user_id() as the session
    // user's id.
    void logOn() { ASSERT_TRUE(LogOnAsClient(DemoUserName, DemoPassword, m_user)); }

    // One select; the reply parsed, and false unless it came with (0, 0).
    template <class Reply, class Request>
    bool select(common::Opcode major, const Request& request, Reply& reply)
    {
        const std::string body = request.SerializeAsString();
        MessageDispatcher dispatcher(major, common::DefaultOpcode, body);
        // The && chain stops at the first failure, so a reply that comes with error codes is never
        // parsed and `reply` stays as it was passed in.
        return dispatcher.dispatch() && dispatcher.noEr() && reply.ParseFromString(dispatcher.getReply());
    }

    // One change, judged as the user-group browser judges it: only error
    // codes (0, 0) reach its handlers, and then sqlc decides.
    template <class Reply, class Request>
    common::ReplyJudgement change(common::Opcode major, const Request& request, Reply& reply)
    {
        const std::string body = request.SerializeAsString();
        MessageDispatcher dispatcher(major, common::DefaultOpcode, body);
        // A dispatch that fails outright has no codes to judge, so it becomes FailedReply(-1, 1)
        // instead of going through JudgeReply.
        if (!dispatcher.dispatch())
            return common::FailedReply(-1, 1);
        // Both error codes and the raw body go to JudgeReply together with the reply message, so a
        // refusal with codes (0, 0) is told apart by its sqlc.
        return common::JudgeReply(dispatcher.getMajorErcode(), dispatcher.getMinorErcode(), dispatcher.getReply(),
                                  reply);
    }

    // The ids of a user group's members as the server holds them.
    std::vector<std::int32_t> members(std::int32_t groupId)
    {
        std::vector<std::int32_t> ids;
        // Rows are scanned in store order, so the result keeps that order, and the tests compare
        // exact ordered vectors such as {10, 4}.
        for (const bd::UserGroupUser& row : m_store.userGroupUsers) {
            if (row.user_group().user_group_group_id() == groupId)
                ids.push_back(row.user().user_id());
        }
        return ids;
    }

    // Returns a pointer into m_store.userGroups, or nullptr when no group has the id. An insert
    // into that vector can invalidate the pointer, so it should be read before the next change.
    const bd::UserGroup* storedGroup(std::int32_t groupId) const
    {
        for (const bd::UserGroup& group : m_store.userGroups) {
            if (group.user_group_group_id() == groupId)
                return &group;
        }
        return nullptr;
    }

    std::vector<std::int32_t> users(const bd::SelectUserRequest& request)
    {
        bd::SelectUserReply reply;
        // A failed select is recorded without stopping the test, and the untouched reply then
        // yields an empty list.
        EXPECT_TRUE(select(common::SelectUser, request, reply));
        std::vector<std::int32_t> ids;
        for (const bd::User& user : reply.user())
            ids.push_back(user.user_id());
        return ids;
    }

    TestServer m_server;
    // Each test gets its own copy of the demo data, so inserts and deletes made by one test are
    // never seen by another.
    DemoStore m_store = DemoStore::WithDemoData();
    AccountService m_accounts{m_server, m_store, DefaultKeyDirectory()};
    GroupService m_groups{m_server, m_store};
    bd::User m_user;
};

TEST_F(GroupServiceTest, AGroupKeySelectListsOnlyTheGroupsKeyedToThatUser)
{
    logOn();
    bd::SelectGroupKeyRequest request;
    request.set_group_key_user_id(m_user.user_id());
    bd::SelectGroupKeyReply reply;
    ASSERT_TRUE(select(common::SelectGroupKey, request, reply));
    // Both the count and the order are checked: index 0 is matched by group name, while indexes 1
    // and 2 are matched by group id.
    ASSERT_EQ(reply.group_key_size(), 3);
    EXPECT_EQ(reply.group_key(0).group_key_group().group_name(), "Editors");
    EXPECT_EQ(reply.group_key(1).group_key_group().group_id(), ReviewersGroupId);
    EXPECT_EQ(reply.group_key(1).group_key_user().user_id(), 1);
    EXPECT_EQ(reply.group_key(2).group_key_group().group_id(), DemoUsersGroupId);
}

TEST_F(GroupServiceTest, AGroupsUsersComeWithoutTheirPasswordHashes)
{
    logOn();
    bd::SelectUserRequest request;
    request.set_user_group_id(DemoUsersGroupId);
    bd::SelectUserReply reply;
    ASSERT_TRUE(select(common::SelectUser, request, reply));
    ASSERT_EQ(reply.user_size(), 1);
    EXPECT_EQ(reply.user(0).user_id(), 2);
    // The descriptor is still sent, but its password field must be absent, so a listed user never
    // carries the hash.
    EXPECT_TRUE(reply.user(0).has_user_security_descriptor());
    EXPECT_FALSE(reply.user(0).user_security_descriptor().has_password());
}

// byGroup chooses user_group_id over user_id as the key of the request, excluded fills
// exclude_user_id, and listed is the exact ordered list of ids expected back.
struct UserSelectCase {
    const char* name;
    bool byGroup;
    std::int32_t id;
    std::vector<std::int32_t> excluded;
    std::vector<std::int32_t> listed;
};

// gtest finds this overload by argument-dependent lookup and prints a case by its name in failure
// messages instead of dumping its bytes.
void PrintTo(const UserSelectCase& c, std::ostream* out)
{
    *out << c.name;
}

class UserSelectTest : public GroupServiceTest, public ::testing::WithParamInterface<UserSelectCase> {};

TEST_P(UserSelectTest, ListsTheUsersAskedForLessTheExcluded)
{
    logOn();
    bd::SelectUserRequest request;
    // Only one of the two keys is ever set in a single request.
    if (GetParam().byGroup)
        request.set_user_group_id(GetParam().id);
    else
        request.set_user_id(GetParam().id);
    for (const std::int32_t id : GetParam().excluded)
        request.add_exclude_user_id(id);
    EXPECT_EQ(users(request), GetParam().listed);
}

// The lambda turns each case name into the test's name suffix. An id that is both asked for and
// excluded, as 6 is in OneUserExcluded, gives an empty list rather than a refusal, and so does an
// unknown id such as 999.
INSTANTIATE_TEST_SUITE_P(
    Forms, UserSelectTest,
    ::testing::Values(UserSelectCase{"OneUser", false, 1, {}, {1}},
                      UserSelectCase{"OneUserExcluded", false, 6, {6}, {}},
                      UserSelectCase{"NoSuchUser", false, 999, {}, {}},
                      // A group's listing leaves the session user out unless asked not to.
                      UserSelectCase{"Editors", true, EditorsGroupId, {}, {3, 4, 5, 6}},
                      UserSelectCase{"ReviewersLessTheSessionUser", true, ReviewersGroupId, {1}, {6, 7, 8}},
                      UserSelectCase{"EditorsLessSeveral", true, EditorsGroupId, {1, 4, 6}, {3, 5}},
                      UserSelectCase{"NoSuchGroup", true, 999, {}, {}}),
    [](const ::testing::TestParamInfo<UserSelectCase>& c) { return std::string(c.param.name); });

// The two selects run in turn. User groups less Book Club and Newcomers leave only Project Team.
// That group's members less 1 and 9 leave 3 and then 2, in store order.
TEST_F(GroupServiceTest, UserGroupSelectsHonourTheirExclusions)
{
    logOn();
    bd::SelectUserGroupRequest groups;
    groups.set_user_group_user_id(m_user.user_id());
    groups.add_exclude_group_id(BookClubUserGroupId);
    groups.add_exclude_group_id(NewcomersUserGroupId);
    bd::SelectUserGroupReply groupReply;
    ASSERT_TRUE(select(common::SelectUserGroup, groups, groupReply));
    ASSERT_EQ(groupReply.user_group_size(), 1);
    EXPECT_EQ(groupReply.user_group(0).user_group_name(), "Project Team");

    bd::SelectUserGroupUserRequest members;
    members.set_user_group_user_user_group_group_id(ProjectTeamUserGroupId);
    members.add_exclude_user_id(1);
    members.add_exclude_user_id(9);
    bd::SelectUserGroupUserReply memberReply;
    ASSERT_TRUE(select(common::SelectUserGroupUser, members, memberReply));
    std::vector<std::int32_t> ids;
    for (const bd::UserGroupUser& row : memberReply.user_group_user())
        ids.push_back(row.user().user_id());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{3, 2}));
}

// Builds a complete insert owned by user 1, with an empty description and a fixed creation date.
// The tests expect that date to reach the store unchanged.
bd::InsertUserGroupRequest NewGroup(const char* name)
{
    bd::InsertUserGroupRequest request;
    request.mutable_user_group()->set_user_group_user_id(1);
    request.mutable_user_group()->set_user_group_name(name);
    request.mutable_user_group()->set_user_group_description("");
    request.mutable_user_group()->set_user_group_creation_date("2026-02-01 10:00:00.000000");
    return request;
}

// Only the group id and the user id of the nested messages are set, so the server must fill in the
// rest of the listed row itself.
bd::InsertUserGroupUserRequest NewMember(std::int32_t groupId, std::int32_t userId)
{
    bd::InsertUserGroupUserRequest request;
    request.mutable_user_group_user()->mutable_user_group()->set_user_group_group_id(groupId);
    request.mutable_user_group_user()->mutable_user()->set_user_id(userId);
    request.mutable_user_group_user()->set_user_group_user_description("");
    request.mutable_user_group_user()->set_user_group_user_creation_date("2026-02-01 10:00:00.000000");
    return request;
}

TEST_F(GroupServiceTest, ACreatedUserGroupGetsAnIdOfItsOwnAndBelongsToTheSessionUser)
{
    logOn();
    bd::InsertUserGroupReply reply;
    // The new id is read from the reply and looked up in the store. A second insert then has to
    // get a different id.
    ASSERT_TRUE(change(common::InsertUserGroup, NewGroup("Choir"), reply).succeeded());
    const std::int32_t id = reply.user_group_group_id();
    const bd::UserGroup* stored = storedGroup(id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->user_group_name(), "Choir");
    EXPECT_EQ(stored->user_group_user_id(), 1);
    EXPECT_EQ(stored->user_group_creation_date(), "2026-02-01 10:00:00.000000");
    EXPECT_TRUE(members(id).empty());

    bd::InsertUserGroupReply second;
    ASSERT_TRUE(change(common::InsertUserGroup, NewGroup("Band"), second).succeeded());
    EXPECT_NE(second.user_group_group_id(), id);
}

TEST_F(GroupServiceTest, AnAddedMemberIsListedWithTheStoredGroupAndNeverTheSessionUserWhenAskedSo)
{
    logOn();
    bd::InsertUserGroupUserReply added;
    // The same reply object is reused for both inserts, since only the success of each insert is
    // checked.
    ASSERT_TRUE(change(common::InsertUserGroupUser, NewMember(NewcomersUserGroupId, 7), added).succeeded());
    ASSERT_TRUE(change(common::InsertUserGroupUser, NewMember(NewcomersUserGroupId, 1), added).succeeded());

    bd::SelectUserGroupUserRequest request;
    request.set_user_group_user_user_group_group_id(NewcomersUserGroupId);
    // Of the two added members, this flag leaves out user 1. The remaining row must show user 7's
    // last name and the stored group's name, although NewMember sent only the group id.
    request.set_exclude_session_user_id(true);
    bd::SelectUserGroupUserReply listed;
    ASSERT_TRUE(select(common::SelectUserGroupUser, request, listed));
    ASSERT_EQ(listed.user_group_user_size(), 1);
    EXPECT_EQ(listed.user_group_user(0).user().user_last_name(), "Reed");
    EXPECT_EQ(listed.user_group_user(0).user_group().user_group_name(), "Newcomers");
    EXPECT_FALSE(listed.user_group_user(0).user().user_security_descriptor().has_password());

    // With the flag cleared, the same request lists both added rows.
    request.set_exclude_session_user_id(false);
    ASSERT_TRUE(select(common::SelectUserGroupUser, request, listed));
    EXPECT_EQ(listed.user_group_user_size(), 2);
}

TEST_F(GroupServiceTest, AnEditKeepsTheFieldsItDoesNotCarryAndReachesTheMemberRows)
{
    logOn();
    // The update carries only the id, the name and the description. The owner and the creation
    // date must keep their stored values.
    bd::UpdateUserGroupRequest request;
    request.mutable_user_group()->set_user_group_group_id(ProjectTeamUserGroupId);
    request.mutable_user_group()->set_user_group_name("Core Team");
    request.mutable_user_group()->set_user_group_description("the people who ship");
    bd::UpdateUserGroupReply reply;
    ASSERT_TRUE(change(common::UpdateUserGroup, request, reply).succeeded());

    const bd::UserGroup* stored = storedGroup(ProjectTeamUserGroupId);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->user_group_name(), "Core Team");
    EXPECT_EQ(stored->user_group_description(), "the people who ship");
    EXPECT_EQ(stored->user_group_user_id(), 1);
    EXPECT_EQ(stored->user_group_creation_date(), "2026-01-05 09:30:00");
    // Each membership row holds its own copy of the group, so the rename has to be written into
    // every row of Project Team as well.
    for (const bd::UserGroupUser& row : m_store.userGroupUsers) {
        if (row.user_group().user_group_group_id() == ProjectTeamUserGroupId) {
            EXPECT_EQ(row.user_group().user_group_name(), "Core Team");
        }
    }
}

TEST_F(GroupServiceTest, DeletingAUserGroupTakesItsMembershipsAlongAndNoOtherGroups)
{
    logOn();
    bd::DeleteUserGroupRequest request;
    request.set_user_group_group_id(ProjectTeamUserGroupId);
    bd::DeleteUserGroupReply reply;
    // The group row and all of its membership rows must be gone, while Book Club keeps members 10
    // and 4 in the same order.
    ASSERT_TRUE(change(common::DeleteUserGroup, request, reply).succeeded());
    EXPECT_EQ(storedGroup(ProjectTeamUserGroupId), nullptr);
    EXPECT_TRUE(members(ProjectTeamUserGroupId).empty());
    EXPECT_EQ(members(BookClubUserGroupId), (std::vector<std::int32_t>{10, 4}));
}

TEST_F(GroupServiceTest, RemovingAMemberTakesOnlyThatUserOutOfThatGroup)
{
    logOn();
    bd::DeleteUserGroupUserRequest request;
    request.set_user_group_user_user_group_group_id(ProjectTeamUserGroupId);
    request.set_user_group_user_user_id(9);
    bd::DeleteUserGroupUserReply reply;
    // Only the row pairing user 9 with Project Team goes. Project Team keeps 3 and 2, and Book
    // Club is unchanged.
    ASSERT_TRUE(change(common::DeleteUserGroupUser, request, reply).succeeded());
    EXPECT_EQ(members(ProjectTeamUserGroupId), (std::vector<std::int32_t>{3, 2}));
    EXPECT_EQ(members(BookClubUserGroupId), (std::vector<std::int32_t>{10, 4}));
}

// Each refusal as the browser must see it: error codes (0, 0), the state
// packed in sqlc, and the store as it was.
class UserGroupRefusalTest;

// send performs one change against the fixture and returns its judgement, and sqlc is the packed
// state it must be refused with. The class is declared ahead because std::function needs its name.
struct UserGroupRefusal {
    const char* name;
    std::function<common::ReplyJudgement(UserGroupRefusalTest&)> send;
    std::int32_t sqlc;
};

void PrintTo(const UserGroupRefusal& c, std::ostream* out)
{
    *out << c.name;
}

// The using-declaration makes the protected change public, so the lambdas in the cases, which are
// not members, can call it.
class UserGroupRefusalTest : public GroupServiceTest, public ::testing::WithParamInterface<UserGroupRefusal> {
public:
    using GroupServiceTest::change;
};

TEST_P(UserGroupRefusalTest, ComesWithErrorCodesZeroAndThePackedStateAndChangesNothing)
{
    logOn();
    // The group rows are copied by value and later compared serialized, byte for byte, so a change
    // to any field of any row fails the test.
    const std::vector<bd::UserGroup> groups = m_store.userGroups;
    const std::size_t rows = m_store.userGroupUsers.size();
    const common::ReplyJudgement judgement = GetParam().send(*this);
    EXPECT_TRUE(judgement.refusedWithSqlc(GetParam().sqlc));
    EXPECT_EQ(judgement.majorErcode, 0);
    EXPECT_EQ(judgement.minorErcode, 0);
    ASSERT_EQ(m_store.userGroups.size(), groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i)
        EXPECT_EQ(m_store.userGroups[i].SerializeAsString(), groups[i].SerializeAsString());
    EXPECT_EQ(m_store.userGroupUsers.size(), rows);
}

// User 1 already owns Book Club and Newcomers, and Project Team already has member 9, so those
// three cases clash on uniqueness. Deleting group 999, or removing 9 from Book Club, matches no
// row and must carry the state that PackSqlstate makes of "02000".
INSTANTIATE_TEST_SUITE_P(
    Changes, UserGroupRefusalTest,
    ::testing::Values(
        UserGroupRefusal{"NameTheOwnerUsesAlready",
                         [](UserGroupRefusalTest& test) {
                             bd::InsertUserGroupReply reply;
                             return test.change(common::InsertUserGroup,
                                                                                 NewGroup("Book Club"), reply);
                         },
                         common::UniqueViolationSqlc},
        UserGroupRefusal{"MemberAlreadyPresent",
                         [](UserGroupRefusalTest& test) {
                             bd::InsertUserGroupUserReply reply;
                             return test.change(
                                 common::InsertUserGroupUser, NewMember(ProjectTeamUserGroupId, 9), reply);
                         },
                         common::UniqueViolationSqlc},
        UserGroupRefusal{"RenameToAnotherOfTheOwnersNames",
                         [](UserGroupRefusalTest& test) {
                             bd::UpdateUserGroupRequest request;
                             request.mutable_user_group()->set_user_group_group_id(ProjectTeamUserGroupId);
                             request.mutable_user_group()->set_user_group_name("Newcomers");
                             bd::UpdateUserGroupReply reply;
                             return test.change(common::UpdateUserGroup, request,
                                                                                 reply);
                         },
                         common::UniqueViolationSqlc},
        UserGroupRefusal{"DeleteNoSuchGroup",
                         [](UserGroupRefusalTest& test) {
                             bd::DeleteUserGroupRequest request;
                             request.set_user_group_group_id(999);
                             bd::DeleteUserGroupReply reply;
                             return test.change(common::DeleteUserGroup, request,
                                                                                 reply);
                         },
                         PackSqlstate("02000")},
        UserGroupRefusal{"RemoveSomeoneWhoIsNoMember",
                         [](UserGroupRefusalTest& test) {
                             bd::DeleteUserGroupUserRequest request;
                             request.set_user_group_user_user_group_group_id(BookClubUserGroupId);
                             request.set_user_group_user_user_id(9);
                             bd::DeleteUserGroupUserReply reply;
                             return test.change(common::DeleteUserGroupUser,
                                                                                 request, reply);
                         },
                         PackSqlstate("02000")}),
    [](const ::testing::TestParamInfo<UserGroupRefusal>& c) { return std::string(c.param.name); });

TEST_F(GroupServiceTest, EveryRequestIsRecordedAsItArrived)
{
    logOn();
    bd::SelectUserRequest request;
    request.set_user_group_id(EditorsGroupId);
    request.add_exclude_user_id(1);
    users(request);
    // The log is copied, and only its last entry is checked, because logOn and the select before
    // it were recorded too.
    const std::vector<Request> received = m_server.requests();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().majorOpcode, common::SelectUser);
    EXPECT_EQ(received.back().sessionUserId, 1);
    // The body must match the request as serialized, exclusions included, so the log shows exactly
    // what the client sent.
    EXPECT_EQ(received.back().body, request.SerializeAsString());
}

TEST_F(GroupServiceTest, WithoutASessionNothingIsListed)
{
    // No logOn here: the dispatch itself succeeds, but the reply carries ServiceBadSessionIdEr and
    // an empty body.
    bd::SelectUserRequest request;
    request.set_user_id(1);
    const std::string body = request.SerializeAsString();
    MessageDispatcher dispatcher(common::SelectUser, common::DefaultOpcode, body);
    ASSERT_TRUE(dispatcher.dispatch());
    EXPECT_EQ(dispatcher.getMajorErcode(), common::ServiceBadSessionIdEr);
    EXPECT_TRUE(dispatcher.getReply().empty());
}

}  // namespace

// The group selects of the test server over 127.0.0.1, as the pickers and
// the user options send them, logged on as the demo user.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountservice.h"
#include "clientlogon.h"
#include "cryptographer.h"
#include "dbid.h"
#include "demogroups.h"
#include "demokeys.h"
#include "ercode.h"
#include "groupservice.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "selectgroupkeyreply3.pb.h"
#include "selectgroupkeyrequest3.pb.h"
#include "selectusergroupreply3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "selectusergroupuserreply3.pb.h"
#include "selectusergroupuserrequest3.pb.h"
#include "selectuserreply3.pb.h"
#include "selectuserrequest3.pb.h"

namespace {

using namespace testserver;
namespace bd = brel::data;

class GroupServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_accounts.ready());
        ASSERT_TRUE(ConnectClient(m_server.start()));
    }
    void TearDown() override { ForgetClientSession(); }

    void logOn() { ASSERT_TRUE(LogOnAsClient(DemoUserName, DemoPassword, m_user)); }

    // One select; the reply parsed, and false unless it came with (0, 0).
    template <class Reply, class Request>
    bool select(common::Opcode major, const Request& request, Reply& reply)
    {
        const std::string body = request.SerializeAsString();
        MessageDispatcher dispatcher(major, common::DefaultOpcode, body);
        return dispatcher.dispatch() && dispatcher.noEr() && reply.ParseFromString(dispatcher.getReply());
    }

    std::vector<std::int32_t> users(const bd::SelectUserRequest& request)
    {
        bd::SelectUserReply reply;
        EXPECT_TRUE(select(common::SelectUser, request, reply));
        std::vector<std::int32_t> ids;
        for (const bd::User& user : reply.user())
            ids.push_back(user.user_id());
        return ids;
    }

    TestServer m_server;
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
    EXPECT_TRUE(reply.user(0).has_user_security_descriptor());
    EXPECT_FALSE(reply.user(0).user_security_descriptor().has_password());
}

struct UserSelectCase {
    const char* name;
    bool byGroup;
    std::int32_t id;
    std::vector<std::int32_t> excluded;
    std::vector<std::int32_t> listed;
};

void PrintTo(const UserSelectCase& c, std::ostream* out)
{
    *out << c.name;
}

class UserSelectTest : public GroupServiceTest, public ::testing::WithParamInterface<UserSelectCase> {};

TEST_P(UserSelectTest, ListsTheUsersAskedForLessTheExcluded)
{
    logOn();
    bd::SelectUserRequest request;
    if (GetParam().byGroup)
        request.set_user_group_id(GetParam().id);
    else
        request.set_user_id(GetParam().id);
    for (const std::int32_t id : GetParam().excluded)
        request.add_exclude_user_id(id);
    EXPECT_EQ(users(request), GetParam().listed);
}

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

TEST_F(GroupServiceTest, UserGroupSelectsHonourTheirExclusions)
{
    logOn();
    bd::SelectUserGroupRequest groups;
    groups.set_user_group_user_id(m_user.user_id());
    groups.add_exclude_group_id(BookClubUserGroupId);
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

TEST_F(GroupServiceTest, EveryRequestIsRecordedAsItArrived)
{
    logOn();
    bd::SelectUserRequest request;
    request.set_user_group_id(EditorsGroupId);
    request.add_exclude_user_id(1);
    users(request);
    const std::vector<Request> received = m_server.requests();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().majorOpcode, common::SelectUser);
    EXPECT_EQ(received.back().sessionUserId, 1);
    EXPECT_EQ(received.back().body, request.SerializeAsString());
}

TEST_F(GroupServiceTest, WithoutASessionNothingIsListed)
{
    bd::SelectUserRequest request;
    request.set_user_id(1);
    const std::string body = request.SerializeAsString();
    MessageDispatcher dispatcher(common::SelectUser, common::DefaultOpcode, body);
    ASSERT_TRUE(dispatcher.dispatch());
    EXPECT_EQ(dispatcher.getMajorErcode(), common::ServiceBadSessionIdEr);
    EXPECT_TRUE(dispatcher.getReply().empty());
}

}  // namespace

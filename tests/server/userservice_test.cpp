// The session user's own account in the test server: the user look-up in
// its three forms, called directly, and the e-mail address change and the
// option update over 127.0.0.1 as the client sends them.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "accountservice.h"
#include "clientlogon.h"
#include "cryptographer.h"
#include "dbid.h"
#include "demostore.h"
#include "ercode.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "replyjudgement.h"
#include "resetuseremailaddressreply3.pb.h"
#include "resetuseremailaddressrequest3.pb.h"
#include "selectuserreply3.pb.h"
#include "selectuserrequest3.pb.h"
#include "updateuserreply3.pb.h"
#include "updateuserrequest3.pb.h"
#include "userselect.h"
#include "userservice.h"
#include "verifyuseremailaddressresetreply3.pb.h"
#include "verifyuseremailaddressresetrequest3.pb.h"

namespace {

using namespace testserver;

// ---- the look-up --------------------------------------------------------

struct SelectCase {
    // Test name, also used as the case suffix by the name generator below.
    const char* name;
    std::int32_t sessionUserId;
    // Sets the key fields of the request; an empty fill leaves the id case unset.
    std::function<void(brel::data::SelectUserRequest&)> fill;
    // Expected major error code, 0 when the look-up succeeds.
    std::int32_t majorErcode;
    // Expected user ids in reply order, which for groups is ascending because SelectUsers collects
    // them in a set.
    std::vector<std::int32_t> users;
};

class SelectUsersForms : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectUsersForms, FindTheUsersOfTheirKey)
{
    // The cases assume demo accounts 1 and 2 both belong to group 1, as the group expectations
    // show.
    DemoStore store = DemoStore::WithDemoData();
    // A third member of the demo group and one of another group.
    store.accounts[3].user.set_user_id(3);
    store.accounts[3].user.set_user_group_id(1);
    store.accounts[4].user.set_user_id(4);
    store.accounts[4].user.set_user_group_id(7);
    brel::data::SelectUserRequest select;
    GetParam().fill(select);
    Request request;
    request.sessionUserId = GetParam().sessionUserId;
    request.body = select.SerializeAsString();

    // Called directly, with no socket or session handling in between.
    const Outcome outcome = SelectUsers(store, request);
    EXPECT_EQ(outcome.majorErcode, GetParam().majorErcode);
    brel::data::SelectUserReply reply;
    // Even failing cases must yield a body that parses, and then an empty user list.
    ASSERT_TRUE(reply.ParseFromString(outcome.body));
    std::vector<std::int32_t> ids;
    for (const brel::data::User& user : reply.user())
        ids.push_back(user.user_id());
    EXPECT_EQ(ids, GetParam().users);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SelectUsersForms,
    ::testing::Values(
        SelectCase{"TheSessionUserById", 1, [](auto& s) { s.set_user_id(1); }, 0, {1}},
        SelectCase{"AnotherUserById", 1, [](auto& s) { s.set_user_id(2); }, 0, {2}},
        SelectCase{"AnUnknownId", 1, [](auto& s) { s.set_user_id(99); }, 0, {}},
        SelectCase{"AGroupWithoutTheSessionUser", 1, [](auto& s) { s.set_user_group_id(1); }, 0, {2, 3}},
        SelectCase{"AGroupKeepingTheSessionUser", 1,
                   [](auto& s) {
                       s.set_user_group_id(1);
                       // Without this flag the group form drops the session user, as the previous
                       // case shows.
                       s.set_do_not_exclude_session_user_id(true);
                   },
                   0,
                   {1, 2, 3}},
        SelectCase{"AGroupLessTheExcluded", 1,
                   [](auto& s) {
                       s.set_user_group_id(1);
                       // Both 1 and 3 are excluded; 1 would be dropped anyway as the session user,
                       // leaving only 2.
                       s.add_exclude_user_id(1);
                       s.add_exclude_user_id(3);
                   },
                   0,
                   {2}},
        SelectCase{"AnotherGroup", 1, [](auto& s) { s.set_user_group_id(7); }, 0, {4}},
        SelectCase{"NoKey", 1, [](auto&) {}, common::ServiceBadIdEr, {}},
        SelectCase{"NoSession", DbId::m_NullId, [](auto& s) { s.set_user_id(1); }, common::ServiceBadSessionIdEr,
                   {}}),
    [](const ::testing::TestParamInfo<SelectCase>& testInfo) { return std::string(testInfo.param.name); });

// ---- over the wire ------------------------------------------------------

class UserServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each step depends on the one before: the server starts only after the member services
        // were constructed, and log-on fills m_user with the session user's record.
        ASSERT_TRUE(m_accounts.ready());
        ASSERT_TRUE(ConnectClient(m_server.start()));
        ASSERT_TRUE(LogOnAsClient(DemoUserName, DemoPassword, m_user));
    }
    // Drops the client's session so the next test logs on afresh.
    void TearDown() override { ForgetClientSession(); }

    template <class Reply, class Body>
    common::ReplyJudgement send(common::Opcode major, const Body& body, Reply& reply)
    {
        const std::string serialized = body.SerializeAsString();
        MessageDispatcher dispatcher(major, common::DefaultOpcode, serialized);
        // A dispatch that fails at transport level is judged from its error codes alone, with no
        // reply to parse.
        if (!dispatcher.dispatch())
            return common::FailedReply(dispatcher.getMajorErcode(), dispatcher.getMinorErcode());
        return common::JudgeReply(dispatcher.getMajorErcode(), dispatcher.getMinorErcode(), dispatcher.getReply(),
                                  reply);
    }

    std::string askForCode(const std::string& address)
    {
        brel::data::VerifyUserEmailAddressResetRequest verify;
        *verify.mutable_user() = m_user;
        verify.set_user_email_address(address);
        brel::data::VerifyUserEmailAddressResetReply reply;
        // The judgement is ignored: a refused request leaves the reply's code field unset, which
        // the test for a refused pattern checks.
        send(common::VerifyUserEmailAddressReset, verify, reply);
        return reply.user_email_address_reset_authcode();
    }

    common::ReplyJudgement reset(const std::string& address, const std::string& code)
    {
        brel::data::ResetUserEmailAddressRequest request;
        // Takes the user id from the logged-on record, so the request always names the session
        // user.
        request.set_user_id(m_user.user_id());
        request.set_user_email_address(address);
        request.set_user_email_address_reset_authcode(code);
        brel::data::ResetUserEmailAddressReply reply;
        return send(common::ResetUserEmailAddress, request, reply);
    }

    std::string storedAddress()
    {
        // The server thread may be using the store, so reads take the same mutex; account 1 is the
        // demo session user.
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        return m_store.accounts[1].user.user_email_address();
    }

    TestServer m_server;
    // Members are built in declaration order, so the server exists before the services register
    // handlers on it, and the store before the services bind to it.
    DemoStore m_store = DemoStore::WithDemoData();
    AccountService m_accounts{m_server, m_store, DefaultKeyDirectory()};
    UserService m_users{m_server, m_store};
    brel::data::User m_user;
};

TEST_F(UserServiceTest, AnAddressGoesInOnlyWithItsCodeAndOnlyOnce)
{
    ASSERT_EQ(askForCode("dana@example.org"), EmailAddressResetCode);
    // Each of these two is refused for a different reason: a code differing from the issued one,
    // then an address other than the pending one; neither touches the stored address.
    EXPECT_TRUE(reset("dana@example.org", "R5E8M3").refused());
    EXPECT_TRUE(reset("other@example.org", EmailAddressResetCode).refused());
    EXPECT_EQ(storedAddress(), "demo@tessarin.invalid");

    // Both refusals left the pending entry intact, so the right pair still succeeds.
    EXPECT_TRUE(reset("dana@example.org", EmailAddressResetCode).succeeded());
    EXPECT_EQ(storedAddress(), "dana@example.org");
    // The code is spent: a second reset with it is refused.
    EXPECT_TRUE(reset("dana@example.org", EmailAddressResetCode).refused());
}

TEST_F(UserServiceTest, AnAddressAnotherAccountHoldsIsAUniqueViolation)
{
    ASSERT_EQ(askForCode("mfa-demo@tessarin.invalid"), EmailAddressResetCode);
    const common::ReplyJudgement judgement = reset("mfa-demo@tessarin.invalid", EmailAddressResetCode);
    // The clash comes back as a diagnostic with the unique-violation SQLSTATE while the major
    // error code stays 0, and the address is unchanged.
    EXPECT_TRUE(judgement.refusedWithSqls(common::UniqueViolationSqls));
    EXPECT_EQ(judgement.majorErcode, 0);
    EXPECT_EQ(storedAddress(), "demo@tessarin.invalid");
}

TEST_F(UserServiceTest, NoCodeIsIssuedForAnAddressThePatternRefuses)
{
    // The verify handler refuses this address through IsValidEmailAddress, so no code comes back.
    EXPECT_EQ(askForCode("Dana@Example.org"), "");
}

TEST_F(UserServiceTest, AnUpdateChangesOnlyTheSessionUsersOwnOptions)
{
    brel::data::UpdateUserRequest request;
    // The same option bits are sent first for user 2, which is refused, then for the session user
    // 1.
    request.mutable_user()->set_user_id(2);
    request.mutable_user()->set_user_properties(0x6);
    brel::data::UpdateUserReply reply;
    EXPECT_TRUE(send(common::UpdateUser, request, reply).refused());

    request.mutable_user()->set_user_id(1);
    EXPECT_TRUE(send(common::UpdateUser, request, reply).succeeded());
    const std::lock_guard<std::mutex> lock(m_server.storeMutex());
    EXPECT_EQ(m_store.accounts[1].user.user_properties(), 0x6u);
    // User 2 keeps its demo value of 0x1.
    EXPECT_EQ(m_store.accounts[2].user.user_properties(), 0x1u);
    // Both requests count, the refused one included.
    EXPECT_EQ(m_users.updatesReceived(), 2);
}

TEST_F(UserServiceTest, APasswordChangeReachesOnlyTheSessionUsersOwnAccount)
{
    std::string other;
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        // Copied under the lock so the later comparison does not race the server thread.
        other = m_store.accounts[2].user.user_security_descriptor().password();
    }
    brel::data::UpdateUserRequest request;
    request.mutable_user()->set_user_id(2);
    // The server stores the password field as it arrives, so any 64-character string shows which
    // account it lands in.
    request.mutable_user()->mutable_user_security_descriptor()->set_password(std::string(64, 'a'));
    brel::data::UpdateUserReply reply;
    EXPECT_TRUE(send(common::UpdateUser, request, reply).refused());

    request.mutable_user()->set_user_id(1);
    EXPECT_TRUE(send(common::UpdateUser, request, reply).succeeded());
    const std::lock_guard<std::mutex> lock(m_server.storeMutex());
    EXPECT_EQ(m_store.accounts[1].user.user_security_descriptor().password(), std::string(64, 'a'));
    EXPECT_EQ(m_store.accounts[2].user.user_security_descriptor().password(), other);
}

}  // namespace

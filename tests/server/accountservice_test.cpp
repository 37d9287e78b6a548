// The client's log-on handshake, session and dictionary requests against the
// loopback test server, end to end over 127.0.0.1.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "accountservice.h"
#include "clientlogon.h"
#include "authenticateuserclientpkihandler.h"
#include "crypto.h"
#include "cryptographer.h"
#include "insertdictionaryrequest3.pb.h"
#include "message.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "selectdictionaryreply3.pb.h"
#include "selectdictionaryrequest3.pb.h"
#include "verifymultifactorauthenticationauthcodereply3.pb.h"
#include "verifymultifactorauthenticationauthcoderequest3.pb.h"

namespace {

using namespace testserver;

// Each test gets its own server, store and service, so sessions and inserted words never carry
// over between tests.
class AccountServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_accounts.ready());
        ASSERT_TRUE(ConnectClient(m_server.start()));
    }
    // Clears the client's session so the next test does not dispatch under it.
    void TearDown() override { ForgetClientSession(); }

    // Runs the log-on as the client does; returns the dispatcher's verdict
    // and leaves the reply in m_reply.
    bool logOn(const std::string& userName, const std::string& password)
    {
        // Encrypts through the client's own PKI handler, so the server sees exactly what the
        // product sends.
        AuthenticateUserClientPkiHandler handler;
        handler.setUserNameHash(Cryptographer::instance()->hashUserName(userName));
        handler.setUserPasswordHash(Cryptographer::instance()->hashPassword(password));
        brel::data::AuthenticateUserRequest request;
        // encryptRequest signals failure with any non-zero result.
        if (handler.encryptRequest(request) != 0) {
            return false;
        }
        const std::string body = request.SerializeAsString();
        MessageDispatcher dispatcher(common::AuthenticateUser, common::DefaultOpcode, body);
        const bool delivered = dispatcher.dispatch();
        // The error code is kept even when the reply later fails to parse, so refusals can still
        // be checked.
        m_majorErcode = dispatcher.getMajorErcode();
        return delivered && m_reply.ParseFromString(dispatcher.getReply());
    }

    // What the server component does with a successful log-on reply.
    bool installSession() { return InstallSession(m_reply, m_user); }

    TestServer m_server;
    DemoStore m_store = DemoStore::WithDemoData();
    AccountService m_accounts{m_server, m_store, DefaultKeyDirectory()};
    brel::data::AuthenticateUserReply m_reply;
    brel::data::User m_user;
    int m_majorErcode = 0;
};

TEST_F(AccountServiceTest, DemoUserLogsOnAndGetsHisRecordAndASession)
{
    ASSERT_TRUE(logOn(DemoUserName, DemoPassword));
    EXPECT_EQ(m_majorErcode, 0);
    EXPECT_TRUE(m_reply.user_name_found());
    EXPECT_TRUE(m_reply.user_password_decoded());
    EXPECT_TRUE(m_reply.user_session_inserted());
    ASSERT_TRUE(installSession());
    // The demo record is user 1, the id the dictionary tests send.
    EXPECT_EQ(m_user.user_id(), 1);
    EXPECT_EQ(m_user.user_first_name(), "Dana");
    EXPECT_TRUE(m_user.has_user_security_descriptor());
    // The stored password must decode against the client-side hash of the demo password.
    EXPECT_TRUE(DecodePassword(HashPassword(std::string(DemoPassword)), m_user.user_security_descriptor().password()));
    // installSession stored the session id in the dispatcher's static state, and the server must
    // know that id.
    EXPECT_TRUE(m_server.hasSession(MessageDispatcher::getSessionId()));
}

// ercode is the expected major error; nameFound is the expected user_name_found flag in the reply.
struct RefusedCase {
    const char* userName;
    const char* password;
    int ercode;
    bool nameFound;
};

class RefusedLogOn : public AccountServiceTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLogOn, ServerSaysWhyAndOpensNoSession)
{
    // The result is ignored because a refusal may still deliver a parsable reply; the checks read
    // m_majorErcode and m_reply.
    logOn(GetParam().userName, GetParam().password);
    EXPECT_EQ(m_majorErcode, GetParam().ercode);
    EXPECT_EQ(m_reply.user_name_found(), GetParam().nameFound);
    EXPECT_FALSE(m_reply.user_session_inserted());
    // Every refusal happens before openSession, so the counter stays at zero.
    EXPECT_EQ(m_accounts.sessionsOpened(), 0);
}

INSTANTIATE_TEST_SUITE_P(Credentials, RefusedLogOn,
                         ::testing::Values(RefusedCase{"nobody", "demo-password", common::ServiceNoUserFoundEr, false},
                                           RefusedCase{"demo", "wrong", common::ServiceBadPasswordEr, true},
                                           RefusedCase{"Demo", "demo-password", common::ServiceNoUserFoundEr, false}));

TEST_F(AccountServiceTest, SessionCarriesDictionaryRequestsUnderItsKey)
{
    ASSERT_TRUE(LogOnAsClient(DemoUserName, DemoPassword, m_user));

    brel::data::InsertDictionaryRequest insert;
    insert.mutable_dictionary()->set_dictionary_user_id(1);
    insert.mutable_dictionary()->set_dictionary_word("Zwiebelkuchen");
    const std::string insertBody = insert.SerializeAsString();
    MessageDispatcher inserter(common::InsertDictionary, common::DefaultOpcode, insertBody);
    ASSERT_TRUE(inserter.dispatch());
    EXPECT_TRUE(inserter.noEr());

    brel::data::SelectDictionaryRequest select;
    select.set_dictionary_user_id(1);
    const std::string selectBody = select.SerializeAsString();
    MessageDispatcher selector(common::SelectDictionary, common::DefaultOpcode, selectBody);
    ASSERT_TRUE(selector.dispatch());
    brel::data::SelectDictionaryReply words;
    ASSERT_TRUE(words.ParseFromString(selector.getReply()));
    // A count of three with the new word at index 2 means the demo data holds two words for user 1
    // and inserts are appended.
    ASSERT_EQ(words.dictionary_size(), 3);
    EXPECT_EQ(words.dictionary(2).dictionary_word(), "Zwiebelkuchen");
}

TEST_F(AccountServiceTest, MultiFactorCodeIsCheckedForTheSessionUser)
{
    ASSERT_TRUE(LogOnAsClient(MultiFactorUserName, MultiFactorPassword, m_user));
    // The multi-factor user's record has bit 1 of its properties set.
    EXPECT_EQ(m_user.user_properties() & 1u, 1u);

    // A wrong code is tried first; the test expects the right code still to verify afterwards in
    // the same session.
    for (const auto& [code, accepted] : {std::pair<std::string, bool>{"WRONG1", false}, {MultiFactorCode, true}}) {
        brel::data::VerifyMultiFactorAuthenticationAuthcodeRequest check;
        check.set_user_id(m_user.user_id());
        check.set_multi_factor_authentication_authcode(code);
        const std::string body = check.SerializeAsString();
        MessageDispatcher dispatcher(common::VerifyMultiFactorAuthenticationAuthcode, common::DefaultOpcode, body);
        ASSERT_TRUE(dispatcher.dispatch());
        brel::data::VerifyMultiFactorAuthenticationAuthcodeReply reply;
        ASSERT_TRUE(reply.ParseFromString(dispatcher.getReply()));
        EXPECT_EQ(reply.multi_factor_authentication_authcode_verified(), accepted) << code;
    }
}

TEST_F(AccountServiceTest, EndOfSessionClosesItOnTheServer)
{
    ASSERT_TRUE(LogOnAsClient(DemoUserName, DemoPassword, m_user));
    // Read before the terminate dispatch so the id can be checked against the server afterwards.
    const int session = MessageDispatcher::getSessionId();

    const std::string empty;
    MessageDispatcher terminate(common::TerminateUserSession, common::DefaultOpcode, empty);
    ASSERT_TRUE(terminate.dispatch());
    EXPECT_TRUE(terminate.noEr());
    EXPECT_FALSE(m_server.hasSession(session));
}

TEST_F(AccountServiceTest, RequestOfAnUnknownSessionIsRefused)
{
    // No open session has this id, so the server refuses the request with a bad-session error.
    MessageDispatcher::setSessionId(987654);
    brel::data::SelectDictionaryRequest select;
    select.set_dictionary_user_id(1);
    const std::string body = select.SerializeAsString();
    MessageDispatcher dispatcher(common::SelectDictionary, common::DefaultOpcode, body);
    dispatcher.dispatch();
    EXPECT_EQ(dispatcher.getMajorErcode(), common::ServiceBadSessionIdEr);
}

}  // namespace

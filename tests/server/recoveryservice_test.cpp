// The test server's side of user-name and password recovery, driven by the
// client's own handshake handlers over 127.0.0.1: which code it issues to
// whom, and that a reset takes only that code, once.

#include <gtest/gtest.h>

#include <string>

#include "accountservice.h"
#include "clientlogon.h"
#include "crypto.h"
#include "ercode.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "recoveryservice.h"
#include "resetusernameclientpkihandler.h"
#include "resetusernamereply3.pb.h"
#include "verifyusernameresetclientpkihandler.h"

namespace {

using namespace testserver;

// Tests expect a reset for this address to change account 1's stored name, so it must be the demo
// account with id 1.
const std::string DemoAddress = "demo@tessarin.invalid";

// What one dispatched request produced. body holds getReply() even when arrived is false, so
// callers check arrived before parsing it.
struct Answer {
    bool arrived = false;
    common::Ercode majorErcode = common::NullEr;
    std::string body;
};

// Serializes request and sends it through the client's own MessageDispatcher with opcode and
// common::DefaultOpcode. The result is the dispatch result, the reply header's major error code
// and the reply body.
template <class Request>
Answer Send(common::Opcode opcode, const Request& request)
{
    const std::string body = request.SerializeAsString();
    MessageDispatcher dispatcher(opcode, common::DefaultOpcode, body);
    Answer answer;
    answer.arrived = dispatcher.dispatch();
    answer.majorErcode = dispatcher.getMajorErcode();
    answer.body = dispatcher.getReply();
    return answer;
}

class RecoveryServiceTest : public ::testing::Test {
protected:
    // Stops each test before it runs if the recovery keys did not load or the client cannot
    // connect to the port start() returned.
    void SetUp() override
    {
        ASSERT_TRUE(m_recovery.ready());
        ASSERT_TRUE(ConnectClient(m_server.start()));
    }

    // The code the verify step gives the address; empty when it gives none.
    std::string verifyUserName(const std::string& address, common::Ercode* ercode = nullptr)
    {
        // The client's handler builds the encrypted request, so the test runs the same handshake
        // code the client does. An encryption failure returns an empty code without sending
        // anything.
        VerifyUserNameResetClientPkiHandler handler;
        handler.setUserEmailAddress(address);
        brel::data::VerifyUserNameResetRequest request;
        if (handler.encryptRequest(request) != 0)
            return {};
        const Answer answer = Send(common::VerifyUserNameReset, request);
        // The error code is written as soon as an answer came back, before the body is checked, so
        // a refused address still reports why.
        if (ercode != nullptr)
            *ercode = answer.majorErcode;
        brel::data::VerifyUserNameResetReply reply;
        // No answer, a body that does not parse or a reply that does not decrypt all give an empty
        // code.
        if (!answer.arrived || !reply.ParseFromString(answer.body) || handler.decryptReply(reply) != 0)
            return {};
        return handler.getDecryptedUserNameResetAuthcode();
    }

    Answer resetUserName(const std::string& address, const std::string& code, const std::string& name)
    {
        // The new name is sent as HashUserName(name), which is why the tests compare storedName
        // with HashUserName. EXPECT_EQ is used because gtest's ASSERT macros need a void function.
        ResetUserNameClientPkiHandler handler;
        handler.setUserEmailAddress(address);
        handler.setUserNameResetAuthcode(code);
        handler.setUserName(HashUserName(name));
        brel::data::ResetUserNameRequest request;
        EXPECT_EQ(handler.encryptRequest(request), 0);
        return Send(common::ResetUserName, request);
    }

    std::string storedName(std::int32_t id)
    {
        // Takes the mutex the server holds while a handler runs, so this read cannot race a
        // handler on the server thread.
        std::lock_guard lock(m_server.storeMutex());
        return m_store.accounts.at(id).user.user_name();
    }

    TestServer m_server;
    DemoStore m_store = DemoStore::WithDemoData();
    // Declared after m_server and m_store because it keeps references to both, and members are
    // built in declaration order.
    RecoveryService m_recovery{m_server, m_store, DefaultKeyDirectory()};
};

TEST_F(RecoveryServiceTest, KnownAddressGetsTheFlowsCodeUnknownOneAnErrorAndNoCode)
{
    EXPECT_EQ(verifyUserName(DemoAddress), UserNameResetCode);
    common::Ercode ercode = common::NoEr;
    // ercode starts as NoEr, so the check below fails if the unknown address gets no error code at
    // all.
    EXPECT_EQ(verifyUserName("nobody@tessarin.invalid", &ercode), "");
    EXPECT_NE(ercode, common::NoEr);
}

// A reset before any verify fails, and so do another flow's code and a code in the wrong letter
// case. The issued code then works exactly once: a second use is refused even with a different
// name.
TEST_F(RecoveryServiceTest, ResetTakesOnlyTheIssuedCodeAndOnlyOnce)
{
    const std::string before = storedName(1);
    // No code issued yet.
    EXPECT_NE(resetUserName(DemoAddress, UserNameResetCode, "first-name").majorErcode, common::NoEr);
    ASSERT_EQ(verifyUserName(DemoAddress), UserNameResetCode);
    // Another flow's code, and a code that differs in letter case.
    EXPECT_NE(resetUserName(DemoAddress, PasswordResetCode, "first-name").majorErcode, common::NoEr);
    EXPECT_NE(resetUserName(DemoAddress, "n4r8t2", "first-name").majorErcode, common::NoEr);
    EXPECT_EQ(storedName(1), before);

    const Answer done = resetUserName(DemoAddress, UserNameResetCode, "first-name");
    EXPECT_EQ(done.majorErcode, common::NoEr);
    EXPECT_EQ(storedName(1), HashUserName("first-name"));
    EXPECT_NE(resetUserName(DemoAddress, UserNameResetCode, "second-name").majorErcode, common::NoEr);
    EXPECT_EQ(storedName(1), HashUserName("first-name"));
}

TEST_F(RecoveryServiceTest, NameAnotherAccountHoldsIsRefusedAsNotUnique)
{
    ASSERT_EQ(verifyUserName(DemoAddress), UserNameResetCode);
    // The conflict comes back as a normal answer, with major error code NoEr, and the state is
    // named in the reply's diagnostics. The stored name stays the demo hash, and the same code
    // still works afterwards, so a refused reset does not use up the issued code.
    const Answer refused = resetUserName(DemoAddress, UserNameResetCode, MultiFactorUserName);
    brel::data::ResetUserNameReply reply;
    ASSERT_TRUE(reply.ParseFromString(refused.body));
    EXPECT_EQ(refused.majorErcode, common::NoEr);
    EXPECT_EQ(reply.sql_diag_rec().sqls(), "23505");
    EXPECT_EQ(storedName(1), HashUserName(DemoUserName));
    // Its own name again is no conflict.
    EXPECT_EQ(resetUserName(DemoAddress, UserNameResetCode, DemoUserName).majorErcode, common::NoEr);
}

}  // namespace

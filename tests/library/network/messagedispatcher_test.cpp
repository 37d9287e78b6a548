// The client's round trip against the loopback test server.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <string>

#include <ace/Log_Msg.h>

#include "cryptographer.h"
#include "dbid.h"
#include "ercode.h"
#include "message.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "testserver.h"

namespace {

using testserver::Fault;
using testserver::Outcome;
using testserver::Request;
using testserver::TestServer;

// Every handler in this file is installed under this one opcode.
constexpr common::Opcode Echo = common::SelectDocument;

// The dispatcher's server name, port, session id and time limit are static and shared by all
// tests, so SetUp sets them and TearDown puts the session and limit back. The handler is installed
// before the server starts.
class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_server.setHandler(Echo, [this](const Request& request) {
            m_seen = request;
            Outcome outcome;
            outcome.body = "reply to " + request.body;
            return outcome;
        });
        // start returns the port it listens on, or 0 when it could not start.
        ASSERT_NE(m_server.start(), 0);
        MessageDispatcher::setServerName("127.0.0.1");
        ASSERT_TRUE(MessageDispatcher::setServerPort(m_server.port()));
        MessageDispatcher::setSessionId(DbId::m_NullId);
        // A loaded machine may take seconds to encrypt a large reply: only a
        // test that proves the limit against a silent server shortens it.
        MessageDispatcher::setTimeLimitMilliseconds(ProductionLimitMilliseconds);
    }

    void TearDown() override
    {
        // Session tests copy a key into the shared Cryptographer; it is overwritten here so it
        // cannot carry into the next test.
        std::memset(Cryptographer::instance()->getEkey(), 0, 16);
        MessageDispatcher::setSessionId(DbId::m_NullId);
        MessageDispatcher::setTimeLimitMilliseconds(ProductionLimitMilliseconds);
    }

    static constexpr long ProductionLimitMilliseconds = network::RoundTripTimeLimitSeconds * 1000L;
    // Short, so a test of the limit ends soon; only a server that stays
    // silent on purpose is held to it.
    static constexpr long SilenceLimitMilliseconds = 300;

    // Started and stopped with each test; each test may replace the handler or set a fault before
    // dispatching.
    TestServer m_server;
    // A copy of the last request the default handler received, for checks on what reached the
    // server.
    Request m_seen;
};

// No session key is set. "folder 7" is 8 bytes, so the server must count 112 + 8 = 120 bytes, as
// in the frame tests.
TEST_F(RoundTrip, PlainRequestComesBackWithTheServersReply)
{
    const std::string request = "folder 7";
    MessageDispatcher dispatcher(Echo, common::OpenFolder, request);
    ASSERT_TRUE(dispatcher.dispatch());
    EXPECT_TRUE(dispatcher.noEr());
    EXPECT_EQ(dispatcher.getReply(), "reply to folder 7");
    EXPECT_EQ(m_seen.majorOpcode, Echo);
    EXPECT_EQ(m_seen.minorOpcode, common::OpenFolder);
    EXPECT_EQ(m_seen.sessionId, DbId::m_NullId);
    EXPECT_EQ(m_server.lastRequestSize(), 112 + request.size());
}

// openSession fills the key and returns the session id for user 5. With that key copied into the
// Cryptographer, both ends share it; the server must then name user 5, and the dispatcher keeps
// the session id.
TEST_F(RoundTrip, SessionKeyEncryptsBothWaysAndTheReplyNamesTheSession)
{
    testserver::SessionKey key;
    const int session = m_server.openSession(5, key);
    std::memcpy(Cryptographer::instance()->getEkey(), key.data(), key.size());
    MessageDispatcher::setSessionId(session);

    const std::string request = "under the session key";
    MessageDispatcher dispatcher(Echo, common::DefaultOpcode, request);
    ASSERT_TRUE(dispatcher.dispatch());
    EXPECT_EQ(dispatcher.getReply(), "reply to under the session key");
    EXPECT_EQ(m_seen.sessionUserId, 5);
    EXPECT_EQ(MessageDispatcher::getSessionId(), session);
}

// Flipping every bit of the first key byte makes the server fail to authenticate the request. The
// result of dispatch is not asserted; only the error codes and the empty reply count.
TEST_F(RoundTrip, WrongSessionKeyIsRefusedByTheServer)
{
    testserver::SessionKey key;
    MessageDispatcher::setSessionId(m_server.openSession(5, key));
    key[0] ^= 0xff;
    std::memcpy(Cryptographer::instance()->getEkey(), key.data(), key.size());

    const std::string request = "tampered";
    MessageDispatcher dispatcher(Echo, common::DefaultOpcode, request);
    dispatcher.dispatch();
    EXPECT_FALSE(dispatcher.noEr());
    EXPECT_EQ(dispatcher.getMajorErcode(), common::ServiceDecryptionAuthenticationEr);
    EXPECT_TRUE(dispatcher.getReply().empty());
}

// The reply's header names session 42, and because its code verifies, the dispatcher adopts it.
TEST_F(RoundTrip, ReplyWhoseCodeVerifiesReplacesTheSessionIdItsHeaderNames)
{
    m_server.setHandler(Echo, [](const Request&) {
        Outcome outcome;
        outcome.body = "x";
        outcome.sessionId = 42;
        return outcome;
    });
    const std::string request = "q";
    MessageDispatcher dispatcher(Echo, common::DefaultOpcode, request);
    ASSERT_TRUE(dispatcher.dispatch());
    EXPECT_EQ(MessageDispatcher::getSessionId(), 42);
}

// With no body there is no code to verify, so the 42 in the header is ignored and the session
// stays null.
TEST_F(RoundTrip, EmptyReplyIsAcceptedButNamesNoSession)
{
    m_server.setHandler(Echo, [](const Request&) {
        Outcome outcome;
        outcome.sessionId = 42;
        return outcome;
    });
    const std::string request = "q";
    MessageDispatcher dispatcher(Echo, common::DefaultOpcode, request);
    ASSERT_TRUE(dispatcher.dispatch());
    EXPECT_TRUE(dispatcher.noEr());
    EXPECT_TRUE(dispatcher.getReply().empty());
    EXPECT_EQ(MessageDispatcher::getSessionId(), DbId::m_NullId);
}

// A server error and the body beside it come through unchanged and do not make dispatch fail.
TEST_F(RoundTrip, ServerErrorCodesArriveAsTheServerSentThem)
{
    m_server.setHandler(Echo, [](const Request&) {
        Outcome outcome;
        outcome.majorErcode = common::ServiceNoDataFoundEr;
        outcome.minorErcode = 5;
        outcome.body = "diagnostics";
        return outcome;
    });
    const std::string request = "q";
    MessageDispatcher dispatcher(Echo, common::DefaultOpcode, request);
    ASSERT_TRUE(dispatcher.dispatch());
    EXPECT_EQ(dispatcher.getMajorErcode(), common::ServiceNoDataFoundEr);
    EXPECT_EQ(dispatcher.getMinorErcode(), 5);
    EXPECT_EQ(dispatcher.getReply(), "diagnostics");
}

class ReplySizeTest : public RoundTrip, public ::testing::WithParamInterface<std::size_t> {};

// For example, i = 2 gives 262 & 0xff = 6, and i = 251 gives 32881 + 1 = 32882, whose low byte is
// 114. An 8080-byte reply makes a 112 + 8080 = 8192-byte frame, and 8081 goes one byte over.
TEST_P(ReplySizeTest, ArrivesWholeAndLeavesNothingBehindForTheNextReply)
{
    // Bytes that differ from place to place, so a part read twice or out of
    // order cannot pass for the right one.
    std::string large(GetParam(), '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
    }
    std::string next = "next";
    m_server.setHandler(Echo, [&large, &next](const Request& request) {
        Outcome outcome;
        outcome.body = request.body == "large" ? large : next;
        return outcome;
    });
    // Large, small, large: any bytes of the large reply left in a buffer would show up in the
    // small one or in the second large one.
    for (const char* asked : {"large", "next", "large"}) {
        const std::string request = asked;
        MessageDispatcher dispatcher(Echo, common::DefaultOpcode, request);
        ASSERT_TRUE(dispatcher.dispatch()) << asked;
        EXPECT_TRUE(dispatcher.getReply() == (request == "large" ? large : next)) << asked;
    }
}

// Around the read-ahead, the read step and the size of buffers kept for the
// next round trip.
INSTANTIATE_TEST_SUITE_P(Sizes, ReplySizeTest,
                         ::testing::Values(std::size_t{1}, std::size_t{8080}, std::size_t{8081}, std::size_t{8192},
                                           std::size_t{1024 * 1024 + 3}, std::size_t{5 * 1024 * 1024}));

// The server sends the header most significant byte first; the reply must still be read correctly.
TEST_F(RoundTrip, BigEndianPeerIsUnderstood)
{
    m_server.setFault(Fault::BigEndianHeader);
    const std::string request = "q";
    MessageDispatcher dispatcher(Echo, common::DefaultOpcode, request);
    ASSERT_TRUE(dispatcher.dispatch());
    EXPECT_EQ(dispatcher.getReply(), "reply to q");
}

struct FaultCase {
    const char* name;
    Fault fault;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class MisbehavingServer : public RoundTrip, public ::testing::WithParamInterface<FaultCase> {};

// Only NeverAnswer gets the short limit. Every other fault must fail on its own, long before the
// production limit, and no case may leave error codes, reply text or session 42 behind.
TEST_P(MisbehavingServer, EndsInANoReplyFailureWithoutHanging)
{
    // The reply would move us to session 42: a fault that lets any of the
    // broken reply through would show there.
    m_server.setHandler(Echo, [](const Request&) {
        Outcome outcome;
        outcome.body = "reply";
        outcome.sessionId = 42;
        return outcome;
    });
    m_server.setFault(GetParam().fault);
    if (GetParam().fault == Fault::NeverAnswer) {
        MessageDispatcher::setTimeLimitMilliseconds(SilenceLimitMilliseconds);
    }
    const std::string request = "q";
    MessageDispatcher dispatcher(Echo, common::DefaultOpcode, request);

    // A broken reply ends the round trip when it breaks, and silence at the
    // limit in force: neither sits out the production limit.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(dispatcher.dispatch());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(ProductionLimitMilliseconds));

    EXPECT_EQ(dispatcher.getMajorErcode(), common::NullEr);
    EXPECT_EQ(dispatcher.getMinorErcode(), common::NullEr);
    EXPECT_TRUE(dispatcher.getReply().empty());
    // A reply that failed or broke off must not change the session we speak
    // for.
    EXPECT_EQ(MessageDispatcher::getSessionId(), DbId::m_NullId);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MisbehavingServer,
    ::testing::Values(FaultCase{"CloseBeforeHeader", Fault::CloseBeforeHeader},
                      FaultCase{"ShortHeader", Fault::ShortHeader},
                      FaultCase{"PartLongerThanSent", Fault::PartLongerThanSent},
                      FaultCase{"HugePartLength", Fault::HugePartLength}, FaultCase{"BadTag", Fault::BadTag},
                      FaultCase{"PlaintextBody", Fault::PlaintextBody},
                      FaultCase{"WrongByteOrder", Fault::WrongByteOrder},
                      FaultCase{"NeverAnswer", Fault::NeverAnswer}),
    [](const ::testing::TestParamInfo<FaultCase>& c) { return std::string(c.param.name); });

// The frame's log lines, caught while a test runs.
class CaughtLog {
public:
    // Log output goes to m_stream instead of stderr; false means ACE does not delete the stream.
    // The destructor reverses these steps and detaches the stream before m_stream is destroyed.
    CaughtLog()
    {
        ACE_LOG_MSG->msg_ostream(&m_stream, false);
        ACE_LOG_MSG->set_flags(ACE_Log_Msg::OSTREAM);
        ACE_LOG_MSG->clr_flags(ACE_Log_Msg::STDERR);
    }
    ~CaughtLog()
    {
        ACE_LOG_MSG->set_flags(ACE_Log_Msg::STDERR);
        ACE_LOG_MSG->clr_flags(ACE_Log_Msg::OSTREAM);
        ACE_LOG_MSG->msg_ostream(nullptr, false);
    }
    std::string text() const { return m_stream.str(); }

private:
    std::ostringstream m_stream;
};

struct CauseCase {
    const char* name;
    Fault fault;
    const char* cause;
};

class EarlyEnd : public RoundTrip, public ::testing::WithParamInterface<CauseCase> {};

// The log is caught inside its own scope, so output goes back to stderr before the assertions
// report. The expected byte counts follow from the frame sizes: 0 or 40 of the 80 header bytes,
// and 115 of the 112 + 5 = 117 bytes.
TEST_P(EarlyEnd, IsLoggedWithItsRealCause)
{
    // "reply" encrypts to a 5-byte code: a whole reply frame is 117 bytes.
    m_server.setHandler(Echo, [](const Request&) {
        Outcome outcome;
        outcome.body = "reply";
        return outcome;
    });
    m_server.setFault(GetParam().fault);
    if (GetParam().fault == Fault::NeverAnswer) {
        MessageDispatcher::setTimeLimitMilliseconds(SilenceLimitMilliseconds);
    }
    const std::string request = "q";
    MessageDispatcher dispatcher(Echo, common::DefaultOpcode, request);
    std::string log;
    {
        const CaughtLog caught;
        EXPECT_FALSE(dispatcher.dispatch());
        log = caught.text();
    }
    EXPECT_NE(log.find(GetParam().cause), std::string::npos) << log;
    // The error text a failed read left behind earlier is no cause at all.
    EXPECT_EQ(log.find("Resource temporarily unavailable"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EarlyEnd,
    ::testing::Values(
        CauseCase{"ClosedBeforeHeader", Fault::CloseBeforeHeader, "the server closed the connection after 0 of 80 bytes"},
        CauseCase{"ClosedInTheHeader", Fault::ShortHeader, "the server closed the connection after 40 of 80 bytes"},
        CauseCase{"ClosedInTheCode", Fault::PartLongerThanSent,
                  "the server closed the connection after 115 of 117 bytes"},
        CauseCase{"NeverAnswered", Fault::NeverAnswer,
                  "the server did not go on within the time limit of 300 ms, after 0 of 80 bytes"}),
    [](const ::testing::TestParamInfo<CauseCase>& c) { return std::string(c.param.name); });

// With an empty server name there is nothing to connect to: dispatch fails and both error codes
// stay NullEr.
TEST(RoundTripWithoutServer, NoAddressMeansNoReply)
{
    MessageDispatcher::setServerName("");
    const std::string request = "q";
    MessageDispatcher dispatcher(Echo, common::DefaultOpcode, request);
    EXPECT_FALSE(dispatcher.dispatch());
    EXPECT_EQ(dispatcher.getMajorErcode(), common::NullEr);
    EXPECT_EQ(dispatcher.getMinorErcode(), common::NullEr);
}

// The server is destroyed at the end of the block, so its port is released and the connection to
// it is expected to be refused.
TEST(RoundTripWithoutServer, RefusedConnectionMeansNoReply)
{
    std::uint16_t port;
    {
        TestServer gone;
        port = gone.start();
        ASSERT_NE(port, 0);
    }
    MessageDispatcher::setServerName("127.0.0.1");
    ASSERT_TRUE(MessageDispatcher::setServerPort(port));
    const std::string request = "q";
    MessageDispatcher dispatcher(Echo, common::DefaultOpcode, request);
    EXPECT_FALSE(dispatcher.dispatch());
    EXPECT_EQ(dispatcher.getMajorErcode(), common::NullEr);
}

struct PortCase {
    int port;
    bool stored;
};

class ServerPortTest : public ::testing::TestWithParam<PortCase> {};

// 4000 is set first, so a refused port visibly leaves the old value. From the cases, 1023 and
// below, 65536 and -1 are refused, while 1024 up to 65535 are stored.
TEST_P(ServerPortTest, OnlyUnprivilegedPortsAreStoredAndARefusalIsReported)
{
    ASSERT_TRUE(MessageDispatcher::setServerPort(4000));
    EXPECT_EQ(MessageDispatcher::setServerPort(GetParam().port), GetParam().stored);
    EXPECT_EQ(MessageDispatcher::getServerPort(), GetParam().stored ? GetParam().port : 4000);
}

INSTANTIATE_TEST_SUITE_P(Edges, ServerPortTest,
                         ::testing::Values(PortCase{80, false}, PortCase{1023, false}, PortCase{1024, true},
                                           PortCase{65535, true}, PortCase{65536, false}, PortCase{-1, false}));

}  // namespace

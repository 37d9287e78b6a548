// The server road against the loopback test server: which operations travel,
// what a log-on installs, and that a malformed log-on reply installs nothing
// and still answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "accountservice.h"
#include "authenticateuserclientpkihandler.h"
#include "authenticateuserreply3.pb.h"
#include "clock.h"
#include "cryptographer.h"
#include "dbid.h"
#include "messagedispatcher.h"
#include "registry.h"
#include "rewrittenrequest.h"
#include "selectdictionaryreply3.pb.h"
#include "selectdictionaryrequest3.pb.h"
#include "servercomponent.h"
#include "serverpki.h"
#include "updatemessagerequest3.pb.h"

namespace {

using namespace testserver;

// One deliverReply emission as captured: the request's opcodes and body next to the error codes
// and the reply body, so tests can check that each request comes back unchanged with its answer.
struct BusReply {
    int majorOpcode;
    int minorOpcode;
    std::string request;
    int majorErcode;
    int minorErcode;
    std::string reply;
};

// Returns the process-wide Registry singleton; ACE_Null_Mutex means its creation takes no lock.
Registry* TheRegistry() { return ACE_Singleton<Registry, ACE_Null_Mutex>::instance(); }

// Reads exactly 16 bytes from getEkey and reports whether every one of them is zero, so the key
// buffer must hold at least 16 bytes.
bool SessionKeyIsZero() {
    const unsigned char* key = Cryptographer::instance()->getEkey();
    return std::all_of(key, key + 16, [](unsigned char byte) { return byte == 0; });
}

// Starts the loopback server, points MessageDispatcher at it and records each reply the component
// delivers. The session id, creation date, Cryptographer key and Registry are process-wide, so
// they are reset both before and after each test to keep a log-on from carrying over.
class ServerComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The account service must be ready before any log-on is tried; start() returning 0 counts
        // as a failure to start.
        ASSERT_TRUE(m_accounts.ready());
        ASSERT_NE(m_server.start(), 0);
        MessageDispatcher::setServerName("127.0.0.1");
        // setServerPort returns false when it rejects the port, and the test stops at that point.
        ASSERT_TRUE(MessageDispatcher::setServerPort(m_server.port()));
        MessageDispatcher::setSessionId(DbId::m_NullId);
        MessageDispatcher::setSessionCreationDate("");
        Cryptographer::instance()->clear();
        TheRegistry()->clear();
        // The component is the context, so the capture lives only as long as it does; replies are
        // appended in delivery order, which tests index as m_replies[0], m_replies[1].
        QObject::connect(&m_component, &ServerComponent::deliverReply, &m_component,
                         [this](const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                const std::string& request, const common::Ercode majorErcode,
                                const common::Ercode minorErcode, const std::string& reply) {
                             m_replies.push_back({majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply});
                         });
    }
    // Clears the same global state again, so a test that installed a session leaves nothing
    // behind, whatever order the tests run in.
    void TearDown() override {
        Cryptographer::instance()->clear();
        MessageDispatcher::setSessionId(DbId::m_NullId);
        MessageDispatcher::setSessionCreationDate("");
        TheRegistry()->clear();
    }

    // The authenticate-user request exactly as the console builds it.
    static std::string LogOnRequest(const std::string& userName, const std::string& password) {
        AuthenticateUserClientPkiHandler handler;
        handler.setUserNameHash(Cryptographer::instance()->hashUserName(userName));
        handler.setUserPasswordHash(Cryptographer::instance()->hashPassword(password));
        brel::data::AuthenticateUserRequest request;
        // encryptRequest returns 0 on success; EXPECT is used because gtest's ASSERT macros can
        // only be used in functions that return void.
        EXPECT_EQ(handler.encryptRequest(request), 0);
        return request.SerializeAsString();
    }

    // Checks all four things a successful log-on installs: key, session id, creation date and
    // registry user. An empty user message serializes to 0 bytes.
    void expectNothingInstalled() {
        EXPECT_TRUE(SessionKeyIsZero());
        EXPECT_EQ(MessageDispatcher::getSessionId(), DbId::m_NullId);
        EXPECT_EQ(MessageDispatcher::getSessionCreationDate(), "");
        EXPECT_EQ(TheRegistry()->getUser().ByteSizeLong(), 0u);
    }

    // Members are initialized in declaration order, so m_server and m_store must stay declared
    // above m_accounts, which holds references to both.
    TestServer m_server;
    DemoStore m_store = DemoStore::WithDemoData();
    AccountService m_accounts{m_server, m_store, DefaultKeyDirectory()};
    ServerComponent m_component;
    std::vector<BusReply> m_replies;
};

TEST_F(ServerComponentTest, LogOnInstallsKeySessionDateAndUserThenCarriesTheSession) {
    const std::string request = LogOnRequest(DemoUserName, DemoPassword);
    m_component.receiveRequest(common::AuthenticateUser, common::DefaultOpcode, request);

    ASSERT_EQ(m_replies.size(), 1u);
    EXPECT_EQ(m_replies[0].majorErcode, 0);
    EXPECT_EQ(m_replies[0].minorErcode, 0);
    // The reply carries the original request bytes back unchanged, next to the answer.
    EXPECT_EQ(m_replies[0].request, request);
    brel::data::AuthenticateUserReply reply;
    ASSERT_TRUE(reply.ParseFromString(m_replies[0].reply));
    EXPECT_TRUE(reply.user_session_inserted());

    EXPECT_FALSE(SessionKeyIsZero());
    // The installed session id must be one that the loopback server actually holds.
    EXPECT_TRUE(m_server.hasSession(MessageDispatcher::getSessionId()));
    EXPECT_FALSE(MessageDispatcher::getSessionCreationDate().empty());
    EXPECT_EQ(TheRegistry()->getUser().user_id(), 1);
    EXPECT_EQ(TheRegistry()->getUser().user_first_name(), "Dana");

    // The installed key is the server's: a session request goes through.
    brel::data::SelectDictionaryRequest select;
    select.set_dictionary_user_id(1);
    // This select succeeds only if the installed key matches the server's; the minor opcode -4 has
    // to come back unchanged in the reply.
    m_component.receiveRequest(common::SelectDictionary, -4, select.SerializeAsString());
    ASSERT_EQ(m_replies.size(), 2u);
    EXPECT_EQ(m_replies[1].minorOpcode, -4);
    EXPECT_EQ(m_replies[1].majorErcode, 0);
    brel::data::SelectDictionaryReply words;
    ASSERT_TRUE(words.ParseFromString(m_replies[1].reply));
    EXPECT_GT(words.dictionary_size(), 0);
}

TEST_F(ServerComponentTest, RefusedLogOnIsDeliveredAsReceivedAndInstallsNothing) {
    // A wrong password: the server's error code reaches the requester and the reply body still
    // parses, but nothing is installed.
    m_component.receiveRequest(common::AuthenticateUser, common::DefaultOpcode, LogOnRequest("demo", "wrong"));
    ASSERT_EQ(m_replies.size(), 1u);
    EXPECT_EQ(m_replies[0].majorErcode, common::ServiceBadPasswordEr);
    brel::data::AuthenticateUserReply reply;
    ASSERT_TRUE(reply.ParseFromString(m_replies[0].reply));
    EXPECT_TRUE(reply.user_name_found());
    expectNothingInstalled();
}

// A log-on reply the server signs off with (0,0) and all three flags set, but
// whose values are whatever the scenario puts in them.
class MalformedLogOn : public ServerComponentTest {
protected:
    using Values = std::map<std::string, std::string>;

    // The values a log-on accepts; each broken case overwrites one of them. The key is written as
    // \x and 32 hex digits, which give the 16 bytes checked below.
    static Values GoodValues() {
        return {{"server_time_stamp", "2026-12-12 10:00:00"},
                {"encryption_key", "\\x00112233445566778899AABBCCDDEEFF"},
                {"session_id", "4242"},
                {"user_id", "1"}};
    }

    // Replaces the server's AuthenticateUser handler with one that ignores the credentials and
    // answers with every field encrypted by ServerPki. The values and the garbled field name are
    // captured by copy because the handler runs later, when the request arrives.
    void serve(Values values, const std::string& garbled = {}) {
        m_server.setHandler(common::AuthenticateUser, [values, garbled](const Request&) {
            const ServerPki pki(DefaultKeyDirectory());
            brel::data::AuthenticateUserReply reply;
            reply.set_user_name_found(true);
            reply.set_user_password_decoded(true);
            reply.set_user_session_inserted(true);
            // Returns the scenario's text for the field if it has one, otherwise the fallback.
            const auto text = [&](const char* field, const char* fallback) {
                const auto it = values.find(field);
                return it == values.end() ? std::string(fallback) : it->second;
            };
            // Encrypts the field's text and hands the ciphertext and its length to the setter;
            // only the field named by garbled is corrupted.
            const auto seal = [&](const char* field, const char* fallback, auto set) {
                std::string cipher = *pki.encrypt(text(field, fallback));
                if (garbled == field) {
                    cipher[cipher.size() / 2] ^= 0x5A;  // same length, no longer decrypts
                }
                set(cipher, static_cast<std::int32_t>(cipher.size()));
            };
// Stringizes the field for the lookup and pastes its name into the setters; for example,
// SEAL(session_id, "") calls set_encrypted_session_id and set_encrypted_session_id_len.
#define SEAL(field, fallback)                                                           \
    seal(#field, fallback, [&](const std::string& cipher, std::int32_t length) {        \
        reply.set_encrypted_##field(cipher);                                            \
        reply.set_encrypted_##field##_len(length);                                      \
    })
            // The first three fallbacks are empty because GoodValues always supplies them; the
            // other fields keep fixed fallbacks unless a scenario overrides them.
            SEAL(server_time_stamp, "");
            SEAL(encryption_key, "");
            SEAL(session_id, "");
            SEAL(user_id, "1");
            SEAL(user_group_id, "1");
            SEAL(user_name, "demo");
            SEAL(user_last_name, "Demo");
            SEAL(user_first_name, "Dana");
            SEAL(user_middle_name, "");
            SEAL(user_description, "");
            SEAL(user_email_address, "dana@example.com");
            SEAL(user_properties, "0");
            SEAL(user_creation_date, "2026-01-01 00:00:00");
            SEAL(active, "1");
            SEAL(active_region, "Europe/Berlin");
            SEAL(active_from, "1400-01-01 00:00:00");
            SEAL(active_to, "9999-12-31 00:00:00");
            SEAL(audits, "0");
            SEAL(password, "encoded");
            SEAL(permissions, "0");
            SEAL(session_duration, "0");
            SEAL(expiration_date, "9999-12-31 00:00:00");
            SEAL(expiration_action, "0");
            SEAL(user_security_descriptor_password_length, "0");
            SEAL(user_folder_id, "1");
            SEAL(user_message_folder_id, "1");
#undef SEAL
            Outcome outcome;
            outcome.body = reply.SerializeAsString();
            return outcome;
        });
    }
};

TEST_F(MalformedLogOn, WellFormedValuesAreInstalled) {
    // The scenario itself is sound: only the broken field makes a difference.
    serve(GoodValues());
    m_component.receiveRequest(common::AuthenticateUser, common::DefaultOpcode, LogOnRequest("demo", "x"));
    ASSERT_EQ(m_replies.size(), 1u);
    EXPECT_EQ(m_replies[0].majorErcode, 0);
    // The session text "4242" must be parsed as a number and installed as the session id.
    EXPECT_EQ(MessageDispatcher::getSessionId(), 4242);
    EXPECT_EQ(MessageDispatcher::getSessionCreationDate(), "2026-12-12 10:00:00");
    // echo 00112233445566778899AABBCCDDEEFF | xxd -r -p | xxd -i
    const std::array<unsigned char, 16> expected{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                                 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Cryptographer::instance()->getEkey()));
    EXPECT_EQ(TheRegistry()->getUser().user_id(), 1);
}

// Hex digits are read regardless of case: the lowercase text gives the same key, so the last byte
// is still 0xff.
TEST_F(MalformedLogOn, LowerCaseKeyTextGivesTheSameKey) {
    Values values = GoodValues();
    values["encryption_key"] = "\\x00112233445566778899aabbccddeeff";
    serve(values);
    m_component.receiveRequest(common::AuthenticateUser, common::DefaultOpcode, LogOnRequest("demo", "x"));
    ASSERT_EQ(m_replies.size(), 1u);
    EXPECT_EQ(m_replies[0].majorErcode, 0);
    EXPECT_EQ(Cryptographer::instance()->getEkey()[15], 0xff);
}

struct BrokenField {
    const char* name;
    const char* field;
    const char* value;  // null: the field's ciphertext is garbled instead
};

// Runs the MalformedLogOn fixture once for each BrokenField case.
class BrokenLogOnReply : public MalformedLogOn, public ::testing::WithParamInterface<BrokenField> {};

// One broken field in an otherwise good reply must turn the whole log-on into
// ServiceDecryptionAuthenticationEr with minor 1, echo the request, and install none of the four
// values, including those from fields that are well formed.
TEST_P(BrokenLogOnReply, InstallsNothingAndAnswersWithADecryptionFailure) {
    Values values = GoodValues();
    // A null value means the field keeps its good text and its ciphertext is corrupted instead.
    if (GetParam().value != nullptr) {
        values[GetParam().field] = GetParam().value;
        serve(values);
    } else {
        serve(values, GetParam().field);
    }
    const std::string request = LogOnRequest("demo", "x");
    m_component.receiveRequest(common::AuthenticateUser, common::DefaultOpcode, request);

    ASSERT_EQ(m_replies.size(), 1u);
    EXPECT_EQ(m_replies[0].majorOpcode, common::AuthenticateUser);
    EXPECT_EQ(m_replies[0].request, request);
    EXPECT_EQ(m_replies[0].majorErcode, common::ServiceDecryptionAuthenticationEr);
    EXPECT_EQ(m_replies[0].minorErcode, 1);
    expectNothingInstalled();
}

// Keys of 4 and 17 bytes, a 'z' among the hex digits, a session id of 2147483648 (one past the
// largest 32-bit signed int), a non-numeric user id, and two ciphertexts that fail to decrypt.
INSTANTIATE_TEST_SUITE_P(
    Fields, BrokenLogOnReply,
    ::testing::Values(BrokenField{"KeyTooShort", "encryption_key", "\\x00112233"},
                      BrokenField{"KeyTooLong", "encryption_key", "\\x00112233445566778899AABBCCDDEEFF00"},
                      BrokenField{"KeyNotHex", "encryption_key", "\\x0011223344556677889zAABBCCDDEEFF"},
                      BrokenField{"SessionIdNotANumber", "session_id", "42abc"},
                      BrokenField{"SessionIdOutOfRange", "session_id", "2147483648"},
                      BrokenField{"UserIdNotANumber", "user_id", "one"},
                      BrokenField{"KeyDoesNotDecrypt", "encryption_key", nullptr},
                      BrokenField{"UserNameDoesNotDecrypt", "user_name", nullptr}),
    [](const ::testing::TestParamInfo<BrokenField>& fieldCase) { return std::string(fieldCase.param.name); });

// A reply whose session flag is false is passed through byte for byte with (0,0), and nothing is
// installed even though the other two flags are true.
TEST_F(ServerComponentTest, LogOnWithAFalseFlagIsDeliveredUnchangedAndInstallsNothing) {
    brel::data::AuthenticateUserReply sent;
    sent.set_user_name_found(true);
    sent.set_user_password_decoded(true);
    sent.set_user_session_inserted(false);
    const std::string body = sent.SerializeAsString();
    m_server.setHandler(common::AuthenticateUser, [body](const Request&) {
        Outcome outcome;
        outcome.body = body;
        return outcome;
    });
    m_component.receiveRequest(common::AuthenticateUser, common::DefaultOpcode, LogOnRequest("demo", "x"));
    ASSERT_EQ(m_replies.size(), 1u);
    EXPECT_EQ(m_replies[0].majorErcode, 0);
    EXPECT_EQ(m_replies[0].minorErcode, 0);
    EXPECT_EQ(m_replies[0].reply, body);
    expectNothingInstalled();
}

// One broken round trip: the operation, how the server breaks its reply, the error code its
// handler would have sent, and the codes the requester must receive.
struct RoadCase {
    const char* name;
    int majorOpcode;
    Fault fault;
    // What the server's handler answers before the fault breaks its reply.
    int serverMajorErcode;
    int expectedMajorErcode;
    int expectedMinorErcode;
};

class FailedRoundTrip : public ServerComponentTest, public ::testing::WithParamInterface<RoadCase> {};

// Whatever the fault, the requester gets exactly one reply: its opcodes and body are echoed, the
// reply body is empty, and no session state changes.
TEST_P(FailedRoundTrip, StillAnswersTheRequesterWithAnEmptyReply) {
    const int serverMajorErcode = GetParam().serverMajorErcode;
    m_server.setHandler(GetParam().majorOpcode, [serverMajorErcode](const Request&) {
        Outcome outcome;
        outcome.majorErcode = serverMajorErcode;
        // This body never reaches the requester; the test expects an empty reply instead.
        outcome.body = "diagnostics the client never sees whole";
        return outcome;
    });
    // Makes the loopback server break its reply in the way the case names.
    m_server.setFault(GetParam().fault);
    m_component.receiveRequest(GetParam().majorOpcode, -9, "body");
    ASSERT_EQ(m_replies.size(), 1u);
    EXPECT_EQ(m_replies[0].majorOpcode, GetParam().majorOpcode);
    EXPECT_EQ(m_replies[0].minorOpcode, -9);
    EXPECT_EQ(m_replies[0].request, "body");
    EXPECT_EQ(m_replies[0].majorErcode, GetParam().expectedMajorErcode);
    EXPECT_EQ(m_replies[0].minorErcode, GetParam().expectedMinorErcode);
    EXPECT_EQ(m_replies[0].reply, "");
    expectNothingInstalled();
}

// The default road answers every failed round trip with "no reply"; the
// log-on road passes on the error codes of a header that did arrive.
INSTANTIATE_TEST_SUITE_P(
    Roads, FailedRoundTrip,
    ::testing::Values(
        RoadCase{"DefaultRoadClosedBeforeHeader", common::SelectDictionary, Fault::CloseBeforeHeader, 0,
                 common::ServiceNoReplyEr, 1},
        RoadCase{"DefaultRoadShortHeader", common::SelectDictionary, Fault::ShortHeader, 0, common::ServiceNoReplyEr,
                 1},
        RoadCase{"DefaultRoadCutAfterAHeaderSayingNoError", common::SelectDictionary, Fault::PartLongerThanSent, 0,
                 common::ServiceNoReplyEr, 1},
        RoadCase{"DefaultRoadCutAfterAHeaderCarryingAnError", common::SelectDictionary, Fault::PartLongerThanSent,
                 common::ServiceNoDataFoundEr, common::ServiceNoReplyEr, 1},
        RoadCase{"DefaultRoadBadTag", common::SelectDictionary, Fault::BadTag, common::ServiceNoDataFoundEr,
                 common::ServiceNoReplyEr, 1},
        RoadCase{"DefaultRoadPlaintextBody", common::SelectDictionary, Fault::PlaintextBody, 0,
                 common::ServiceNoReplyEr, 1},
        RoadCase{"DeleteCutAfterAHeaderCarryingAnError", common::DeleteMessage, Fault::PartLongerThanSent,
                 common::ServiceNoDataFoundEr, common::ServiceNoReplyEr, 1},
        RoadCase{"LogOnClosedBeforeHeader", common::AuthenticateUser, Fault::CloseBeforeHeader, 0,
                 common::ServiceNoReplyEr, 1},
        RoadCase{"LogOnCutAfterAHeaderCarryingAnError", common::AuthenticateUser, Fault::PartLongerThanSent,
                 common::ServiceBadPasswordEr, common::ServiceBadPasswordEr, 0}),
    [](const ::testing::TestParamInfo<RoadCase>& road) { return std::string(road.param.name); });

// Every operation code there is, from the lowest client-local code to one
// past the highest server operation: only the bus operations of the server
// road reach the server, and each of them comes back as exactly one reply.
std::set<int> ServedOnTheBus() {
    std::set<int> served;
    const std::pair<int, int> ranges[] = {
        {3, 3},    // AuthenticateUser, its own road
        {4, 10},   // TerminateUserSession, the unnamed 5, the document and folder deletes
        {13, 18},  // the message, message-folder and user-group deletes
        {20, 25},  // InsertDictionary to InsertFolder
        {28, 33},  // the message and user-group inserts
        {39, 41},  // SelectDictionary, SelectDocumentKey, SelectDocument
        {43, 46},  // SelectFolderKey, SelectFolder, SelectGroupKey, SelectGroup
        {49, 60},  // SelectMessageFolder to UpdateFolder, with the unnamed 55
        {64, 68},  // UpdateMessageFolder, UpdateMessage (its own road) to UpdateUserGroupUser
    };
    // Expands each inclusive pair into single codes; for example, {4, 10} adds the seven codes 4
    // through 10.
    for (const auto& [first, last] : ranges) {
        for (int major = first; major <= last; ++major) {
            served.insert(major);
        }
    }
    return served;
}

// A lighter fixture with no account service or data store; it counts replies instead of keeping
// them, because only the count matters here.
class ForwardingSet : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_NE(m_server.start(), 0);
        MessageDispatcher::setServerName("127.0.0.1");
        ASSERT_TRUE(MessageDispatcher::setServerPort(m_server.port()));
        MessageDispatcher::setSessionId(DbId::m_NullId);
        Cryptographer::instance()->clear();
        QObject::connect(&m_component, &ServerComponent::deliverReply, &m_component,
                         [this](const common::Opcode, const common::Opcode, const std::string&, const common::Ercode,
                                const common::Ercode, const std::string&) { ++m_replies; });
    }
    TestServer m_server;
    ServerComponent m_component;
    int m_replies = 0;
};

// A served code must send exactly one frame, carrying that major opcode, and produce exactly one
// reply; every other code sends nothing and gets no reply.
TEST_P(ForwardingSet, OnlyTheBusOperationsReachTheServer) {
    const bool served = ServedOnTheBus().count(GetParam()) == 1;
    m_component.receiveRequest(GetParam(), common::DefaultOpcode, "");
    EXPECT_EQ(m_server.requestCount(), served ? 1 : 0);
    EXPECT_EQ(m_replies, served ? 1 : 0);
    if (served) {
        EXPECT_EQ(m_server.lastRequestFrame().majorOpcode, GetParam());
    }
}

// The range is half-open, so the codes run from -57 to 76.
INSTANTIATE_TEST_SUITE_P(EveryCode, ForwardingSet, ::testing::Range(-57, 77),
                         [](const ::testing::TestParamInfo<int>& op) {
                             // gtest names cannot contain '-', so negative codes are named Minus57
                             // and so on, and the others Op0 and up.
                             return (op.param < 0 ? "Minus" : "Op") + std::to_string(std::abs(op.param));
                         });

// Replaces the UpdateMessage handler with one that stores the body the server received. The stored
// body is read and written under a lock because the handler and the test may run on different
// threads.
class MessageUpdate : public ServerComponentTest {
protected:
    void SetUp() override {
        ServerComponentTest::SetUp();
        m_server.setHandler(common::UpdateMessage, [this](const Request& request) {
            std::lock_guard lock(m_mutex);
            m_received = request.body;
            // A default Outcome answers the update without a body.
            return Outcome{};
        });
    }
    std::string received() {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    std::mutex m_mutex;
    std::string m_received;
};

TEST_F(MessageUpdate, IsStampedWithTheTimeItIsSent) {
    using namespace boost::posix_time;
    // The Pin fixes the clock's time while it is in scope, so the stamp is predictable; the
    // caller's older date must be overwritten.
    const utils::Clock::Pin pin(ptime(boost::gregorian::date(2026, 3, 4), time_duration(5, 6, 7) + microseconds(89)));
    brel::data::UpdateMessageRequest update;
    update.mutable_message()->set_message_id(77);
    update.mutable_message()->set_message_modification_date("1999-01-01 00:00:00");
    m_component.receiveRequest(common::UpdateMessage, -2, update.SerializeAsString());

    brel::data::UpdateMessageRequest sent;
    ASSERT_TRUE(sent.ParseFromString(received()));
    EXPECT_EQ(sent.message().message_id(), 77);
    // 05:06:07 and 89 microseconds, as the database text form writes it.
    EXPECT_EQ(sent.message().message_modification_date(), "2026-03-04 05:06:07.000089");
    ASSERT_EQ(m_replies.size(), 1u);
    EXPECT_EQ(m_replies[0].request, received());  // the stamped request travels with the reply
}

// The reply carries the stamped request, not the bytes that were sent. IsRewriteOf recognizes it
// as a rewrite of those bytes only while deliverReply runs and only for the same minor opcode.
TEST_F(MessageUpdate, StandsForTheRequestSentUntilItsReplyHasBeenDelivered) {
    brel::data::UpdateMessageRequest update;
    update.mutable_message()->set_message_id(77);
    const std::string sent = update.SerializeAsString();
    std::vector<bool> standsIn;
    QObject::connect(&m_component, &ServerComponent::deliverReply, &m_component,
                     [&](const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                         const std::string& request, const common::Ercode, const common::Ercode, const std::string&) {
                         standsIn.push_back(RewrittenRequest::IsRewriteOf(majorOpcode, minorOpcode, sent, request));
                         standsIn.push_back(RewrittenRequest::IsRewriteOf(majorOpcode, 1, sent, request));
                     });
    m_component.receiveRequest(common::UpdateMessage, -25, sent);
    ASSERT_EQ(m_replies.size(), 1u);
    // Stamping changed the bytes, so the request that comes back differs from the one sent.
    ASSERT_NE(m_replies[0].request, sent);
    EXPECT_EQ(standsIn, (std::vector<bool>{true, false}));
    // Once the reply has been delivered, the same check is false.
    EXPECT_FALSE(RewrittenRequest::IsRewriteOf(common::UpdateMessage, -25, sent, m_replies[0].request));
}

TEST_F(MessageUpdate, WithoutARecordGetsOneHoldingOnlyTheDate) {
    const utils::Clock::Pin pin(boost::posix_time::ptime(boost::gregorian::date(2026, 3, 4)));
    // An empty body parses as an empty UpdateMessageRequest; a time with no fraction is written
    // without one.
    m_component.receiveRequest(common::UpdateMessage, 1, "");
    brel::data::UpdateMessageRequest sent;
    ASSERT_TRUE(sent.ParseFromString(received()));
    brel::data::Message expected;
    expected.set_message_modification_date("2026-03-04 00:00:00");
    // Comparing the serialized bytes shows that the date is the only field set in the added
    // message.
    EXPECT_EQ(sent.message().SerializeAsString(), expected.SerializeAsString());
}

// Bytes that fail to parse send nothing and get no reply, unlike failed round trips, which still
// answer the requester.
TEST_F(MessageUpdate, UnreadableRequestIsDroppedWithoutReply) {
    m_component.receiveRequest(common::UpdateMessage, 1, "\xff\xff\xff");
    EXPECT_EQ(m_server.requestCount(), 0);
    EXPECT_TRUE(m_replies.empty());
}

}  // namespace

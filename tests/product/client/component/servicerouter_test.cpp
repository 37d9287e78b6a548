/*
 * Tests that ServiceRouter, given replies through receiveReply and requests through
 * receiveRequest, emits an audit event before passing an audited reply on. Audited requests end at
 * their event, and every other code passes through untouched. The fixture connects the router's
 * three Connector signals to lambdas that append an Emitted record to m_out, so each test reads
 * what left the router in emission order. Parameterised suites tie each audited route to its
 * literal opcode, bus minor and line header. The AuditedReplies and AuditRequests arrays must list
 * exactly those routes' majors, because the pass-through sweeps skip only what those arrays hold.
 */
#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "auditbodies.h"
#include "auditfixture.h"
#include "evcode.h"
#include "movedmessage.h"
#include "opcode.h"
#include "servicerouter.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserrequest3.pb.h"

namespace {

using audittest::Bits;
using audittest::SetAuditBits;

// What left the router, in order.
struct Emitted {
    // One of "event", "reply" or "request", after the signal that produced the record.
    std::string kind;
    int major;
    int minor;
    // Holds the line for events, the reply body for replies and the request body for requests.
    std::string text;
    // Only replies fill this and the two ercodes; events and requests leave them empty and zero.
    std::string request = {};
    int majorErcode = 0;
    int minorErcode = 0;
};

class ServiceRouterTest : public audittest::AuditFixture {
protected:
    void SetUp() override
    {
        AuditFixture::SetUp();
        // The signals come from Connector, which ServiceRouter must derive from for these
        // connections to compile. Sender and lambdas live in one thread, so each lambda runs
        // during the emission and m_out keeps the router's order.
        QObject::connect(&m_router, &Connector::deliverEvent,
                         [this](common::Evcode major, common::Evcode minor, const std::string& text) {
                             m_out.push_back({"event", major, minor, text});
                         });
        QObject::connect(&m_router, &Connector::deliverReply,
                         [this](common::Opcode major, common::Opcode minor, const std::string& request,
                                common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply) {
                             // The reply body goes to text and the request it answers goes to
                             // request, so reply checks can compare both.
                             m_out.push_back({"reply", major, minor, reply, request, majorErcode, minorErcode});
                         });
        QObject::connect(&m_router, &Connector::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& request) {
                             m_out.push_back({"request", major, minor, request});
                         });
    }

    // Built with the fixture, before SetUp connects to it.
    ServiceRouter m_router;
    // Tests clear this between steps, so each size assertion counts the emissions of one call
    // only.
    std::vector<Emitted> m_out;
};

namespace body = auditbody;
namespace bd = brel::data;

std::string SavedDocument()
{
    // Request body of an update of document 512 named "Budget"; Applied is its answer.
    return body::UpdateDocument(512, "Budget", "");
}

std::string Applied()
{
    // Reply body carrying return code 1, the successful answer to SavedDocument.
    return body::ReturnCode<bd::UpdateDocumentReply>(1);
}

TEST_F(ServiceRouterTest, FailedRoundTripIsAuditedToo)
{
    // Ercodes -1 and 1 with empty bodies stand for a failed round trip. No audit bits are set
    // here, yet the event still comes out ahead of the reply.
    m_router.receiveReply(common::SelectDocument, common::DefaultOpcode, "", -1, 1, "");
    ASSERT_EQ(m_out.size(), 2U);
    EXPECT_EQ(m_out[0].kind, "event");
    EXPECT_EQ(m_out[0].minor, common::SelectDocumentEvent);
    EXPECT_EQ(m_out[0].text, "");  // nobody logged on: no line, the event all the same
    EXPECT_EQ(m_out[1].kind, "reply");
}

// Without a host name there is no line, but the save still reaches the windows.
TEST_F(ServiceRouterTest, ReplyTravelsWhenTheHostNameCannotBeRead)
{
    // Only the bits Bits({4}) builds are set, enough for this update to be audited.
    SetAuditBits(Bits({4}));
    // From here on no line can be built, so the event comes out with empty text instead of being
    // dropped.
    LogEvent::setHostNameReader(&audittest::BrokenHostName);
    m_router.receiveReply(common::UpdateDocument, common::DefaultOpcode, SavedDocument(), 0, 0, Applied());
    ASSERT_EQ(m_out.size(), 2U);
    EXPECT_EQ(m_out[0].kind, "event");
    EXPECT_EQ(m_out[0].minor, common::UpdateDocumentEvent);
    EXPECT_EQ(m_out[0].text, "");
    EXPECT_EQ(m_out[1].kind, "reply");
    EXPECT_EQ(m_out[1].major, common::UpdateDocument);

    m_out.clear();
    // An audited request under the same broken reader still yields its event and, like every
    // audited request, is not forwarded.
    m_router.receiveRequest(common::LogEventPrintDocument, 1, "");
    ASSERT_EQ(m_out.size(), 1U);
    EXPECT_EQ(m_out[0].kind, "event");
}

// Every audit line starts with this fixed prefix, directly followed by the route's header.
const std::string Head = "CEF:0|Quillmoor Inc|TessarinClient|1.0.0|";

// A route of the router, with the literal codes of the wire and of the bus,
// and bodies its event reads without complaint.
struct ReplyRouteCase {
    const char* name;
    common::Opcode major;
    common::Evcode auditMinor;
    std::function<std::string()> request;
    std::function<std::string()> reply;
    // Class id, name and severity of the event's line.
    const char* header;
};

// Runs the test below once per ReplyRouteCase, with the fixture's capture into m_out.
class ReplyRoute : public ServiceRouterTest, public ::testing::WithParamInterface<ReplyRouteCase> {};

TEST_P(ReplyRoute, AuditsWithItsOwnEventThenPassesTheReplyOn)
{
    // Every audit bit is on, so no route is filtered out by its bit.
    SetAuditBits(0xFFFFFFFFU);
    const ReplyRouteCase& route = GetParam();
    const std::string request = route.request();
    const std::string reply = route.reply();
    // Minor -7 and both bodies are checked on the reply, showing the router hands them back
    // unchanged.
    m_router.receiveReply(route.major, -7, request, 0, 0, reply);
    ASSERT_EQ(m_out.size(), 2U);
    EXPECT_EQ(m_out[0].kind, "event");
    // Every audited reply's event carries major -32, whatever the route.
    EXPECT_EQ(m_out[0].major, -32);
    EXPECT_EQ(m_out[0].minor, route.auditMinor);
    // rfind from position 0 can only match at the start, so this checks that the line begins with
    // Head plus the header.
    EXPECT_EQ(m_out[0].text.rfind(Head + route.header, 0), 0U) << m_out[0].text;
    // Ercodes 0 and 0 make the round trip a success.
    EXPECT_NE(m_out[0].text.find(" outcome=success "), std::string::npos) << m_out[0].text;
    EXPECT_EQ(m_out[1].kind, "reply");
    EXPECT_EQ(m_out[1].major, route.major);
    EXPECT_EQ(m_out[1].minor, -7);
    EXPECT_EQ(m_out[1].request, request);
    EXPECT_EQ(m_out[1].text, reply);

    // A failed round trip is audited under the same minor, and still passes.
    m_out.clear();
    // Same request, now with ercodes -1 and 1 and no reply body.
    m_router.receiveReply(route.major, -7, request, -1, 1, "");
    ASSERT_EQ(m_out.size(), 2U);
    EXPECT_EQ(m_out[0].minor, route.auditMinor);
    EXPECT_EQ(m_out[1].kind, "reply");
    EXPECT_EQ(m_out[1].majorErcode, -1);
    EXPECT_EQ(m_out[1].minorErcode, 1);
}

std::string Empty()
{
    // Body for routes whose event needs nothing from the request or the reply.
    return {};
}

// The last argument turns each case name into its test name. The bus minor cannot be worked out
// from the opcode: UpdateDocument 57 pairs with -48 and UpdateFolder 60 with -52, so every pair is
// spelled out. A case added here needs its major added to AuditedReplies too.
INSTANTIATE_TEST_SUITE_P(
    EveryRoute, ReplyRoute,
    ::testing::Values(
        ReplyRouteCase{"AuthenticateUser", 3, -2, Empty, Empty, "1|authenticate user|4|"},
        ReplyRouteCase{"TerminateUserSession", 4, -45, Empty, Empty, "54|terminate user session|4|"},
        ReplyRouteCase{"DeleteDocument", 7, -8, [] { return body::DeleteDocument(5, "a"); }, Empty, "7|delete document|5|"},
        ReplyRouteCase{"DeleteFolder", 10, -11, [] { return body::DeleteFolder(7, "a"); },
                       [] { return body::ReturnCode<bd::DeleteFolderReply>(1); }, "9|delete folder|5|"},
        ReplyRouteCase{"DeleteMessageDocument", 13, -14, [] { return body::DeleteMessageDocument(40, 5); }, Empty,
                       "14|delete message document|5|"},
        ReplyRouteCase{"DeleteMessage", 15, -15, [] { return body::DeleteMessage(40, "s"); }, Empty,
                       "13|delete message|5|"},
        ReplyRouteCase{"DeleteMessageUser", 16, -16, [] { return body::DeleteMessageUser(40, 3); },
                       [] { return body::ReturnCode<bd::DeleteMessageUserReply>(1); }, "16|delete message user|5|"},
        ReplyRouteCase{"InsertDocumentKey", 21, -23, body::InsertDocumentKey, Empty, "25|insert document key|4|"},
        ReplyRouteCase{"InsertDocument", 22, -22, [] { return body::InsertDocument("a"); },
                       [] { return body::InsertedDocument(5); }, "24|insert document|4|"},
        ReplyRouteCase{"InsertFolderKey", 24, -25, body::InsertFolderKey, Empty, "27|insert folder key|4|"},
        ReplyRouteCase{"InsertFolder", 25, -24, [] { return body::InsertFolder("a"); },
                       [] { return body::InsertedFolder(7); }, "26|insert folder|4|"},
        ReplyRouteCase{"InsertMessageDocument", 28, -28, [] { return body::InsertMessageDocument(40, 5); }, Empty,
                       "31|insert message document|4|"},
        ReplyRouteCase{"InsertMessage", 30, -29, [] { return body::InsertMessage("s"); },
                       [] { return body::InsertedMessage(40); }, "30|insert message|4|"},
        ReplyRouteCase{"InsertMessageUser", 31, -30, [] { return body::InsertMessageUser(40, 3); }, Empty,
                       "33|insert message user|4|"},
        ReplyRouteCase{"SelectDocument", 41, -37, Empty, [] { return body::DocumentIds({5}); }, "41|select document|1|"},
        ReplyRouteCase{"SelectFolder", 44, -39, Empty, [] { return body::FolderIds({7}); }, "43|select folder|1|"},
        ReplyRouteCase{"SelectMessage", 50, -43, Empty, [] { return body::MessageIds({40}); }, "48|select message|1|"},
        ReplyRouteCase{"SelectUser", 54, -44, Empty, [] { return body::UserIds({3}); }, "52|select user|1|"},
        ReplyRouteCase{"UpdateDocument", 57, -48, [] { return body::UpdateDocument(5, "a", ""); },
                       [] { return body::ReturnCode<bd::UpdateDocumentReply>(1); }, "56|update document|4|"},
        ReplyRouteCase{"UpdateFolder", 60, -52, [] { return body::UpdateFolder(7, "a"); },
                       [] { return body::ReturnCode<bd::UpdateFolderReply>(1); }, "58|update folder|4|"},
        ReplyRouteCase{"UpdateMessage", 65, -60, [] { return body::UpdateMessage(40, "s"); }, Empty,
                       "62|update message|4|"}),
    [](const ::testing::TestParamInfo<ReplyRouteCase>& param) { return std::string(param.param.name); });

// A move names the message by id and folder only, as the server expects:
// its line takes the subject from the record the moving window lends for the
// round trip, for the user's own message and for his copy of a received
// one, and the reply goes on naming the request as it was sent.
struct MoveCase {
    const char* name;
    // Either UpdateMessage or UpdateMessageUser; the test builds the request in the message type
    // that opcode carries.
    common::Opcode major;
    bool lent;  // the moving window lends its record
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageMove : public ServiceRouterTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MessageMove, IsAuditedUnderTheSubjectTheMovingWindowHolds)
{
    SetAuditBits(0xFFFFFFFFU);
    const MoveCase& c = GetParam();
    // The moved message names id 40 and folder 9 only, never a subject, so any subject on the line
    // must come from the lent record.
    bd::Message moved;
    moved.set_message_id(40);
    std::string request;
    // A received message moves through its per-user copy, so the user-side fields carry the same
    // id 40, user 1 and folder 9 inside an UpdateMessageUserRequest.
    if (c.major == common::UpdateMessageUser) {
        moved.set_message_user_message_id(40);
        moved.set_message_user_user_id(1);
        moved.set_message_user_message_folder_id(9);
        bd::UpdateMessageUserRequest move;
        *move.mutable_message() = moved;
        ASSERT_TRUE(move.SerializeToString(&request));
    } else {
        moved.set_message_folder_id(9);
        bd::UpdateMessageRequest move;
        *move.mutable_message() = moved;
        ASSERT_TRUE(move.SerializeToString(&request));
    }
    const std::string subject = "Budget";
    // Lives to the end of the test, so when lent, the record for id 40 with subject Budget is in
    // place through both receiveReply calls.
    std::optional<MovedMessage> record;
    if (c.lent)
        record.emplace(40, subject);
    // Minor MoveMessage marks this update as a move; the reply body is empty.
    m_router.receiveReply(c.major, common::MoveMessage, request, 0, 0, "");
    ASSERT_EQ(m_out.size(), 2U);
    EXPECT_EQ(m_out[0].kind, "event");
    // Both opcodes are audited under the event of an update of one's own message.
    EXPECT_EQ(m_out[0].minor, common::UpdateMessageEvent);
    if (c.lent) {
        // Same header as the UpdateMessage reply route; cn1 carries the id from the request and
        // cs1 the subject from the record.
        EXPECT_EQ(m_out[0].text.rfind(Head + "62|update message|4|", 0), 0U) << m_out[0].text;
        EXPECT_NE(m_out[0].text.find("|cn1=40 "), std::string::npos) << m_out[0].text;
        EXPECT_NE(m_out[0].text.find(" cs1=Budget "), std::string::npos) << m_out[0].text;
    } else {
        // Nothing names the message: no line, as for any request without
        // a subject.
        EXPECT_EQ(m_out[0].text, "");
    }
    EXPECT_EQ(m_out[1].kind, "reply");
    // The reply keeps the request as sent, without the subject the line borrowed.
    EXPECT_EQ(m_out[1].request, request);

    // The mark of a received message read is no move: not audited.
    m_out.clear();
    // With DefaultOpcode instead of MoveMessage, the same body passes with no event, even though
    // the record is still lent.
    m_router.receiveReply(common::UpdateMessageUser, common::DefaultOpcode, request, 0, 0, "");
    ASSERT_EQ(m_out.size(), 1U);
    EXPECT_EQ(m_out[0].kind, "reply");
}

// Both majors, each with and without a lent record.
INSTANTIATE_TEST_SUITE_P(Moves, MessageMove,
                         ::testing::Values(MoveCase{"OwnMessage", common::UpdateMessage, true},
                                           MoveCase{"ReceivedMessage", common::UpdateMessageUser, true},
                                           MoveCase{"OwnMessageUnlent", common::UpdateMessage, false},
                                           MoveCase{"ReceivedMessageUnlent", common::UpdateMessageUser, false}),
                         [](const ::testing::TestParamInfo<MoveCase>& param) { return std::string(param.param.name); });

// A request the router audits and keeps: its opcode, bus minor, a readable body and the header of
// its line.
struct RequestRouteCase {
    const char* name;
    common::Opcode major;
    common::Evcode auditMinor;
    std::function<std::string()> request;
    const char* header;
};

class RequestRoute : public ServiceRouterTest, public ::testing::WithParamInterface<RequestRouteCase> {};

TEST_P(RequestRoute, AuditsWithItsOwnEventAndKeepsTheRequest)
{
    SetAuditBits(0xFFFFFFFFU);
    const RequestRouteCase& route = GetParam();
    // Minor 1 with a readable body; the only emission is the event, so the request is not
    // forwarded.
    m_router.receiveRequest(route.major, 1, route.request());
    ASSERT_EQ(m_out.size(), 1U);
    EXPECT_EQ(m_out[0].kind, "event");
    // As for replies, every audited request's event carries major -32.
    EXPECT_EQ(m_out[0].major, -32);
    EXPECT_EQ(m_out[0].minor, route.auditMinor);
    EXPECT_EQ(m_out[0].text.rfind(Head + route.header, 0), 0U) << m_out[0].text;

    // Whatever the body, the request never travels on.
    m_out.clear();
    // Three bytes the event cannot read still give one event under the route's minor, with an
    // empty line, and still nothing is forwarded.
    m_router.receiveRequest(route.major, 1, std::string("\xFF\xFF\xFF", 3));
    ASSERT_EQ(m_out.size(), 1U);
    EXPECT_EQ(m_out[0].kind, "event");
    EXPECT_EQ(m_out[0].minor, route.auditMinor);
    EXPECT_EQ(m_out[0].text, "");
}

template <class Request>
std::string OfDocument()
{
    // Body of an action on document 5 named "a", built as the given LogEvent request type.
    return body::DocumentAction<Request>(5, "a", 1);
}

template <class Request>
std::string OfMessage()
{
    // Body of an action on message 40 with subject "s", built as the given LogEvent request type.
    return body::MessageAction<Request>(40, "s", 1);
}

// A case added here needs its major added to AuditRequests, which the sweep of other requests
// skips.
INSTANTIATE_TEST_SUITE_P(
    EveryRoute, RequestRoute,
    ::testing::Values(
        RequestRouteCase{"CopyDocumentToClipboard", -12, -6, OfDocument<bd::LogEventCopyDocumentToClipboardRequest>,
                         "4|copy document to clipboard|7|"},
        RequestRouteCase{"CopyMessageToClipboard", -13, -7, OfMessage<bd::LogEventCopyMessageToClipboardRequest>,
                         "5|copy message to clipboard|7|"},
        RequestRouteCase{"ExportDocumentToPdfFile", -14, -18, OfDocument<bd::LogEventExportDocumentToPdfFileRequest>,
                         "19|export document to pdf file|7|"},
        RequestRouteCase{"ExportDocumentToTextFile", -15, -19,
                         OfDocument<bd::LogEventExportDocumentToTextFileRequest>, "20|export document to text file|7|"},
        RequestRouteCase{"ExportMessageToPdfFile", -16, -20, OfMessage<bd::LogEventExportMessageToPdfFileRequest>,
                         "21|export message to pdf file|7|"},
        RequestRouteCase{"ExportMessageToTextFile", -17, -21, OfMessage<bd::LogEventExportMessageToTextFileRequest>,
                         "22|export message to text file|7|"},
        RequestRouteCase{"PasteDocumentFromClipboard", -18, -33,
                         OfDocument<bd::LogEventPasteDocumentFromClipboardRequest>, "36|Name|2|"},
        RequestRouteCase{"PasteMessageFromClipboard", -19, -34,
                         OfMessage<bd::LogEventPasteMessageFromClipboardRequest>, "37|paste message from clipboard|2|"},
        RequestRouteCase{"PrintDocument", -20, -35, OfDocument<bd::LogEventPrintDocumentRequest>, "38|print document|7|"},
        RequestRouteCase{"PrintMessage", -21, -36, OfMessage<bd::LogEventPrintMessageRequest>, "39|print message|7|"}),
    [](const ::testing::TestParamInfo<RequestRouteCase>& param) { return std::string(param.param.name); });

// Must hold exactly the majors of the 21 ReplyRoute cases; a code listed here but never routed
// would be skipped by the sweep and go untested.
constexpr common::Opcode AuditedReplies[] = {3, 4, 7, 10, 13, 15, 16, 21, 22, 24, 25, 28, 30, 31, 41, 44, 50, 54, 57, 60, 65};
// The ten RequestRoute majors, -12 to -21.
constexpr common::Opcode AuditRequests[] = {-12, -13, -14, -15, -16, -17, -18, -19, -20, -21};

template <std::size_t N>
bool Holds(const common::Opcode (&codes)[N], common::Opcode code)
{
    // Linear search; N is taken from the array's own length, so the arrays need no separate count.
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

// Every other code, named or not, server operation or client-local.
TEST_F(ServiceRouterTest, EveryOtherReplyPassesUnauditedAndUnchanged)
{
    SetAuditBits(0xFFFFFFFFU);
    // Covers -80 to 100, 181 codes, and tries 160 of them after skipping the 21 audited replies.
    // The audited request codes are among those tried, so arriving as replies they pass unaudited
    // too.
    for (common::Opcode major = -80; major <= 100; ++major) {
        if (Holds(AuditedReplies, major)) {
            continue;
        }
        // Names the major in any failure inside the loop.
        SCOPED_TRACE(major);
        m_out.clear();
        // Every argument differs from the others, so a swapped or dropped field fails one of the
        // checks below.
        m_router.receiveReply(major, 3, "q", 9, 2, "r");
        ASSERT_EQ(m_out.size(), 1U);
        EXPECT_EQ(m_out[0].kind, "reply");
        EXPECT_EQ(m_out[0].major, major);
        EXPECT_EQ(m_out[0].minor, 3);
        EXPECT_EQ(m_out[0].request, "q");
        EXPECT_EQ(m_out[0].majorErcode, 9);
        EXPECT_EQ(m_out[0].minorErcode, 2);
        EXPECT_EQ(m_out[0].text, "r");
    }
}

TEST_F(ServiceRouterTest, EveryOtherRequestClimbsOnUnchanged)
{
    SetAuditBits(0xFFFFFFFFU);
    // Tries 171 codes once the ten audited requests are skipped, audited reply codes included.
    for (common::Opcode major = -80; major <= 100; ++major) {
        if (Holds(AuditRequests, major)) {
            continue;
        }
        SCOPED_TRACE(major);
        m_out.clear();
        // Minor -5 and the body must come back as given, in a single request emission with no
        // event.
        m_router.receiveRequest(major, -5, "body");
        ASSERT_EQ(m_out.size(), 1U);
        EXPECT_EQ(m_out[0].kind, "request");
        EXPECT_EQ(m_out[0].major, major);
        EXPECT_EQ(m_out[0].minor, -5);
        EXPECT_EQ(m_out[0].text, "body");
    }
}

}  // namespace

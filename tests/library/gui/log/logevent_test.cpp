/*
 * Checks the audit events byte for byte. Each parameterized row builds request and reply bodies
 * and runs one event class, either through Reply (server round trips, judged by success and
 * failure counters) or through Action (client actions, judged by one request counter). It then
 * compares the returned line with an expected text whose {cnt}, {server} and {tail} placeholders
 * Expand fills in from the fixture. EventLine also checks that this same line, and only it,
 * reached the log callback, and that the counter matching the written outcome moved. The later
 * suites cover how replies decide the outcome, the error text of each ercode, the log priority of
 * each severity, and rules on duplicate keys, destination, session, user, counters and host name.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "actionlogevents.h"
#include "auditbodies.h"
#include "auditfixture.h"
#include "deletelogevents.h"
#include "insertlogevents.h"
#include "logonlogevents.h"
#include "selectlogevents.h"
#include "updatelogevents.h"

namespace {

using audittest::AuditFixture;
using audittest::Bits;
using audittest::SetAuditBits;
namespace body = auditbody;
namespace bd = brel::data;

// What an event gave: its line, the counter that moved and its new value.
struct Result {
    // Empty when the event wrote nothing.
    std::string line;
    // Stays empty when the counters did not move as the helper expects, which EventLine then
    // reports.
    std::string counted;  // "success", "failure" or "request"
    // The counter's value after the event, not a count from zero: counts carry over from every
    // earlier event of the same class in the process.
    std::uint32_t cnt = 0;
};

// Builds an event from a round trip's opcode, request, two ercodes and reply, calls it once for
// its line, and works out which counter moved. Exactly one of success and failure must have gone
// up by one while the other stayed the same.
template <class Event>
Result Reply(common::Opcode major, const std::string& request, common::Ercode majorErcode,
             common::Ercode minorErcode, const std::string& reply)
{
    // Read before the event is built, because constructing an event is what moves its count
    // (CountersAreKeptPerClassAndOutcome shows this). Read afterwards, the counts would already
    // include this event.
    const OutcomeCounters<Event> before;
    const std::uint32_t successes = before.getSuccessOutcomeCnt();
    const std::uint32_t failures = before.getFailureOutcomeCnt();
    Event event(major, common::DefaultOpcode, request, majorErcode, minorErcode, reply, nullptr);
    // event() returns the line and also writes it through the logging facility, which the
    // fixture's catcher collects.
    Result result{event(), "", 0};
    // For example, 5 successes and 2 failures before and 6 and 2 after give counted "success" and
    // cnt 6.
    if (event.getSuccessOutcomeCnt() == successes + 1 && event.getFailureOutcomeCnt() == failures) {
        result.counted = "success";
        result.cnt = event.getSuccessOutcomeCnt();
    } else if (event.getFailureOutcomeCnt() == failures + 1 && event.getSuccessOutcomeCnt() == successes) {
        result.counted = "failure";
        result.cnt = event.getFailureOutcomeCnt();
    }
    return result;
}

// For client actions, which keep a single request counter: reads RequestCounter<Event> before
// building the event, then requires the event's count to be exactly one higher. Unlike Reply, cnt
// is always taken from the event, even when the counter did not move as expected.
template <class Event>
Result Action(common::Opcode major, const std::string& request)
{
    const std::uint32_t before = RequestCounter<Event>().getCnt();
    // Minor opcode 1 and a null last argument; action events take no ercodes or reply.
    Event event(major, 1, request, nullptr);
    // cnt is filled before the comparison, so a row's {cnt} is expanded from whatever the event
    // reports.
    Result result{event(), "", event.getCnt()};
    if (result.cnt == before + 1) {
        result.counted = "request";
    }
    return result;
}

// With withName false the name field is never set, not set to empty, so a row can check a missing
// name. The id is 0 in both rows that use it.
std::string CopyDocument(bool withName, const std::string& name, int size)
{
    bd::LogEventCopyDocumentToClipboardRequest request;
    request.mutable_document()->set_document_id(0);
    if (withName) {
        request.mutable_document()->set_document_name(name);
    }
    request.set_size(size);
    return request.SerializeAsString();
}

// Only an id, no name: with bit 7 alone the row using this expects no line at all, while the copy
// row with no name still writes one.
std::string ExportDocumentWithoutName()
{
    bd::LogEventExportDocumentToPdfFileRequest request;
    request.mutable_document()->set_document_id(8);
    return request.SerializeAsString();
}

// A folder id and no subject, as moving message 4 into folder 9 sends; the row using it expects no
// line.
std::string MessageMove()
{
    bd::UpdateMessageRequest request;
    request.mutable_message()->set_message_id(4);
    request.mutable_message()->set_message_folder_id(9);
    return request.SerializeAsString();
}

// A refusal as the server words it: error codes (0,0), the state in the
// diagnostics, no return code.
template <class Reply>
std::string Refusal()
{
    // Neither a return code nor error codes, only a state in the diagnostics record. The rows
    // expect outcome=failure from this even where the ercodes are (0,0).
    Reply reply;
    reply.mutable_sql_diag_rec()->set_sqls("23503");
    return reply.SerializeAsString();
}

// One EventLine row: the audit bits for the user, a callable that runs the event once, and the
// expected line, which is empty when no line may be written.
struct LineCase {
    const char* name;
    // Built with Bits; the rows pair a severity bit with that bit plus ten, and without the second
    // bit the line drops names, subjects, descriptions and sizes.
    std::uint32_t audits;
    std::function<Result()> make;
    // "{cnt}" stands for the count the event wrote, "{server}" for dpt, dst
    // and externalId, "{tail}" for shost, spid and suser.
    std::string expected;
};

// gtest finds this overload by argument-dependent lookup and prints a failing row by its name, not
// as the raw bytes of the struct and its std::function.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

std::string Expand(std::string text, const std::string& cnt, const std::string& server, const std::string& tail)
{
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"{cnt}", cnt}, {"{server}", server}, {"{tail}", tail}}) {
        // Server() already ends in a space, which is why the rows write "{server}outcome" with no
        // space between them.
        if (const auto at = text.find(from); at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

// The counter a line's outcome must have moved.
std::string CounterOf(const std::string& line)
{
    // The spaces on both sides keep the match to a whole key and value.
    if (line.find(" outcome=success ") != std::string::npos) {
        return "success";
    }
    if (line.find(" outcome=failure ") != std::string::npos) {
        return "failure";
    }
    // Client action lines carry no outcome key and move only the request counter.
    return "request";
}

// The CEF header up to the device event class id, built from the organization, application name
// and version that AuditFixture sets. Each expected line goes on with the class id, name and
// severity, separated by pipes.
const std::string Head = "CEF:0|Quillmoor Inc|TessarinClient|1.0.0|";

class EventLine : public AuditFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(EventLine, IsWrittenByteForByte)
{
    // Set before make() runs, so the event built inside sees these bits.
    SetAuditBits(GetParam().audits);
    // Runs the event exactly once, so both the line and the one-step counter change belong to this
    // row.
    const Result result = GetParam().make();
    // {cnt} comes from the result, not the row, because the count depends on how many events of
    // the class ran earlier in the process.
    const std::string expected = Expand(GetParam().expected, std::to_string(result.cnt), Server(), Tail());
    EXPECT_EQ(result.line, expected);
    // A row with no line still requires that the event counted: leaving an event unaudited must
    // not skip its count.
    if (expected.empty()) {
        EXPECT_TRUE(m_catcher.lines.empty());
        EXPECT_FALSE(result.counted.empty()) << "an event that writes no line still counts";
    } else {
        // The counter must match what the line says: a line with " outcome=failure " must have
        // moved the failure count, and one with no outcome the request count.
        EXPECT_EQ(result.counted, CounterOf(expected));
        // ASSERT, so front() below is never read from an empty vector; one event writes exactly
        // one line.
        ASSERT_EQ(m_catcher.lines.size(), 1U);
        EXPECT_EQ(m_catcher.lines.front().text, expected);
    }
}

// One written line for each of the 31 event classes, then the edges.
INSTANTIATE_TEST_SUITE_P(
    EveryClass, EventLine,
    ::testing::Values(
        LineCase{"AuthenticateUser", Bits({4, 14}),
                 [] { return Reply<AuthenticateUserLogEvent>(common::AuthenticateUser, "", 0, 0, ""); },
                 Head + "1|authenticate user|4|cnt={cnt} {server}outcome=success {tail}"},
        LineCase{"TerminateUserSession", Bits({4, 14}),
                 [] { return Reply<TerminateUserSessionLogEvent>(common::TerminateUserSession, "", 0, 0, ""); },
                 Head + "54|terminate user session|4|cnt={cnt} {server}outcome=success {tail}"},
        LineCase{"DeleteDocument", Bits({5, 15}),
                 [] { return Reply<DeleteDocumentLogEvent>(common::DeleteDocument, body::DeleteDocument(512, "Budget"), 0, 0, ""); },
                 Head + "7|delete document|5|cn1=512 cn1Label=documentId cnt={cnt} cs1=Budget cs1Label=documentName "
                        "{server}outcome=success {tail}"},
        LineCase{"DeleteFolder", Bits({5, 15}),
                 [] { return Reply<DeleteFolderLogEvent>(common::DeleteFolder, body::DeleteFolder(7, "Old"), 0, 0, body::ReturnCode<bd::DeleteFolderReply>(1)); },
                 Head + "9|delete folder|5|cn1=7 cn1Label=folderId cnt={cnt} cs1=Old cs1Label=folderName "
                        "{server}outcome=success {tail}"},
        LineCase{"DeleteMessageDocument", Bits({5, 15}),
                 [] { return Reply<DeleteMessageDocumentLogEvent>(common::DeleteMessageDocument, body::DeleteMessageDocument(40, 512), 0, 0, ""); },
                 Head + "14|delete message document|5|cn1=40 cn1Label=messageId cn2=512 cn2Label=documentId cnt={cnt} "
                        "{server}outcome=success {tail}"},
        LineCase{"DeleteMessage", Bits({5, 15}),
                 [] { return Reply<DeleteMessageLogEvent>(common::DeleteMessage, body::DeleteMessage(40, "Hello"), 0, 0, ""); },
                 Head + "13|delete message|5|cn1=40 cn1Label=messageId cnt={cnt} cs1=Hello cs1Label=messageSubject "
                        "{server}outcome=success {tail}"},
        LineCase{"DeleteMessageUser", Bits({5, 15}),
                 [] { return Reply<DeleteMessageUserLogEvent>(common::DeleteMessageUser, body::DeleteMessageUser(40, 3), 0, 0, body::ReturnCode<bd::DeleteMessageUserReply>(1)); },
                 Head + "16|delete message user|5|cn1=40 cn1Label=messageId cn2=3 cn2Label=userId cnt={cnt} "
                        "{server}outcome=success {tail}"},
        LineCase{"InsertDocumentKey", Bits({4, 14}),
                 [] { return Reply<InsertDocumentKeyLogEvent>(common::InsertDocumentKey, body::InsertDocumentKey(), 0, 0, ""); },
                 Head + "25|insert document key|4|cn1=512 cn1Label=documentId cn2=3 cn2Label=userId cnt={cnt} cs1=Budget "
                        "cs1Label=documentName cs2=Doe cs2Label=userLastName cs3=Jane cs3Label=userFirstName cs4=Q "
                        "cs4Label=userMiddleName {server}outcome=success {tail}"},
        LineCase{"InsertDocument", Bits({4, 14}),
                 [] { return Reply<InsertDocumentLogEvent>(common::InsertDocument, body::InsertDocument("Budget"), 0, 0, body::InsertedDocument(512)); },
                 Head + "24|insert document|4|cn1=512 cn1Label=documentId cnt={cnt} cs1=Budget cs1Label=documentName "
                        "{server}outcome=success {tail}"},
        LineCase{"InsertFolderKey", Bits({4, 14}),
                 [] { return Reply<InsertFolderKeyLogEvent>(common::InsertFolderKey, body::InsertFolderKey(), 0, 0, ""); },
                 Head + "27|insert folder key|4|cn1=7 cn1Label=folderId cn2=4 cn2Label=userId cnt={cnt} cs1=Plans "
                        "cs1Label=folderName cs2=Doe cs2Label=userLastName cs3=Jane cs3Label=userFirstName cs4=Q "
                        "cs4Label=userMiddleName {server}outcome=success {tail}"},
        LineCase{"InsertFolder", Bits({4, 14}),
                 [] { return Reply<InsertFolderLogEvent>(common::InsertFolder, body::InsertFolder("Plans"), 0, 0, body::InsertedFolder(7)); },
                 Head + "26|insert folder|4|cn1=7 cn1Label=folderId cnt={cnt} cs1=Plans cs1Label=folderName "
                        "{server}outcome=success {tail}"},
        LineCase{"InsertMessageDocument", Bits({4, 14}),
                 [] { return Reply<InsertMessageDocumentLogEvent>(common::InsertMessageDocument, body::InsertMessageDocument(40, 512), 0, 0, ""); },
                 Head + "31|insert message document|4|cn1=40 cn1Label=messageId cn2=512 cn2Label=documentId cnt={cnt} "
                        "{server}outcome=success {tail}"},
        LineCase{"InsertMessage", Bits({4, 14}),
                 [] { return Reply<InsertMessageLogEvent>(common::InsertMessage, body::InsertMessage("Hello"), 0, 0, body::InsertedMessage(40)); },
                 Head + "30|insert message|4|cn1=40 cn1Label=messageId cnt={cnt} cs1=Hello cs1Label=messageSubject "
                        "{server}outcome=success {tail}"},
        LineCase{"InsertMessageUser", Bits({4, 14}),
                 [] { return Reply<InsertMessageUserLogEvent>(common::InsertMessageUser, body::InsertMessageUser(40, 3), 0, 0, ""); },
                 Head + "33|insert message user|4|cn1=40 cn1Label=messageId cn2=3 cn2Label=userId cnt={cnt} "
                        "{server}outcome=success {tail}"},
        LineCase{"SelectDocument", Bits({1, 11}),
                 [] { return Reply<SelectDocumentLogEvent>(common::SelectDocument, "", 0, 0, body::DocumentIds({512, 513})); },
                 Head + "41|select document|1|cnt={cnt} cs1=512, 513 cs1Label=documentIdList {server}outcome=success {tail}"},
        LineCase{"SelectFolder", Bits({1, 11}),
                 [] { return Reply<SelectFolderLogEvent>(common::SelectFolder, "", 0, 0, body::FolderIds({7, 12, -130, 7})); },
                 Head + "43|select folder|1|cnt={cnt} cs1=7, 12, -130, 7 cs1Label=folderIdList {server}outcome=success {tail}"},
        LineCase{"SelectMessage", Bits({1, 11}),
                 [] { return Reply<SelectMessageLogEvent>(common::SelectMessage, "", 0, 0, body::MessageIds({40})); },
                 Head + "48|select message|1|cnt={cnt} cs1=40 cs1Label=messageIdList {server}outcome=success {tail}"},
        LineCase{"SelectUser", Bits({1, 11}),
                 [] { return Reply<SelectUserLogEvent>(common::SelectUser, "", 0, 0, body::UserIds({3, 4})); },
                 Head + "52|select user|1|cnt={cnt} cs1=3, 4 cs1Label=userIdList {server}outcome=success {tail}"},
        LineCase{"UpdateDocument", Bits({4, 14}),
                 [] { return Reply<UpdateDocumentLogEvent>(common::UpdateDocument, body::UpdateDocument(512, "Budget", ""), 0, 0, body::ReturnCode<bd::UpdateDocumentReply>(1)); },
                 Head + "56|update document|4|cn1=512 cn1Label=documentId cnt={cnt} cs1=Budget cs1Label=documentName "
                        "{server}outcome=success {tail}"},
        LineCase{"UpdateFolder", Bits({4, 14}),
                 [] { return Reply<UpdateFolderLogEvent>(common::UpdateFolder, body::UpdateFolder(7, "Plans"), 0, 0, body::ReturnCode<bd::UpdateFolderReply>(1)); },
                 Head + "58|update folder|4|cn1=7 cn1Label=folderId cnt={cnt} cs1=Plans cs1Label=folderName "
                        "{server}outcome=success {tail}"},
        LineCase{"UpdateMessage", Bits({4, 14}),
                 [] { return Reply<UpdateMessageLogEvent>(common::UpdateMessage, body::UpdateMessage(40, "Hello"), 0, 0, ""); },
                 Head + "62|update message|4|cn1=40 cn1Label=messageId cnt={cnt} cs1=Hello cs1Label=messageSubject "
                        "{server}outcome=success {tail}"},
        LineCase{"CopyDocumentToClipboard", Bits({7, 17}),
                 [] { return Action<CopyDocumentToClipboardLogEvent>(common::LogEventCopyDocumentToClipboard, body::DocumentAction<bd::LogEventCopyDocumentToClipboardRequest>(512, "Budget", 12)); },
                 Head + "4|copy document to clipboard|7|cn1=512 cn1Label=documentId cnt={cnt} cs1=Budget "
                        "cs1Label=documentName deviceDirection=1 {server}out=12 {tail}"},
        LineCase{"CopyMessageToClipboard", Bits({7, 17}),
                 [] { return Action<CopyMessageToClipboardLogEvent>(common::LogEventCopyMessageToClipboard, body::MessageAction<bd::LogEventCopyMessageToClipboardRequest>(40, "Hello", 12)); },
                 Head + "5|copy message to clipboard|7|cn1=40 cn1Label=messageId cnt={cnt} cs1=Hello "
                        "cs1Label=messageSubject deviceDirection=1 {server}out=12 {tail}"},
        LineCase{"ExportDocumentToPdfFile", Bits({7, 17}),
                 [] { return Action<ExportDocumentToPdfFileLogEvent>(common::LogEventExportDocumentToPdfFile, body::DocumentAction<bd::LogEventExportDocumentToPdfFileRequest>(512, "Budget", 12)); },
                 Head + "19|export document to pdf file|7|cn1=512 cn1Label=documentId cnt={cnt} cs1=Budget "
                        "cs1Label=documentName deviceDirection=1 {server}out=12 {tail}"},
        LineCase{"ExportDocumentToTextFile", Bits({7, 17}),
                 [] { return Action<ExportDocumentToTextFileLogEvent>(common::LogEventExportDocumentToTextFile, body::DocumentAction<bd::LogEventExportDocumentToTextFileRequest>(512, "Budget", 12)); },
                 Head + "20|export document to text file|7|cn1=512 cn1Label=documentId cnt={cnt} cs1=Budget "
                        "cs1Label=documentName deviceDirection=1 {server}out=12 {tail}"},
        LineCase{"ExportMessageToPdfFile", Bits({7, 17}),
                 [] { return Action<ExportMessageToPdfFileLogEvent>(common::LogEventExportMessageToPdfFile, body::MessageAction<bd::LogEventExportMessageToPdfFileRequest>(40, "Hello", 12)); },
                 Head + "21|export message to pdf file|7|cn1=40 cn1Label=messageId cnt={cnt} cs1=Hello "
                        "cs1Label=messageSubject deviceDirection=1 {server}out=12 {tail}"},
        LineCase{"ExportMessageToTextFile", Bits({7, 17}),
                 [] { return Action<ExportMessageToTextFileLogEvent>(common::LogEventExportMessageToTextFile, body::MessageAction<bd::LogEventExportMessageToTextFileRequest>(40, "Hello", 12)); },
                 Head + "22|export message to text file|7|cn1=40 cn1Label=messageId cnt={cnt} cs1=Hello "
                        "cs1Label=messageSubject deviceDirection=1 {server}out=12 {tail}"},
        LineCase{"PasteDocumentFromClipboard", Bits({2, 12}),
                 [] { return Action<PasteDocumentFromClipboardLogEvent>(common::LogEventPasteDocumentFromClipboard, body::DocumentAction<bd::LogEventPasteDocumentFromClipboardRequest>(512, "Budget", -5)); },
                 Head + "36|Name|2|cn1=512 cn1Label=documentId cnt={cnt} cs1=Budget cs1Label=documentName "
                        "deviceDirection=0 {server}in=-5 {tail}"},
        LineCase{"PasteMessageFromClipboard", Bits({2, 12}),
                 [] { return Action<PasteMessageFromClipboardLogEvent>(common::LogEventPasteMessageFromClipboard, body::MessageAction<bd::LogEventPasteMessageFromClipboardRequest>(40, "Hello", 12)); },
                 Head + "37|paste message from clipboard|2|cn1=40 cn1Label=messageId cnt={cnt} cs1=Hello "
                        "cs1Label=messageSubject deviceDirection=0 {server}in=12 {tail}"},
        LineCase{"PrintDocument", Bits({7, 17}),
                 [] { return Action<PrintDocumentLogEvent>(common::LogEventPrintDocument, body::DocumentAction<bd::LogEventPrintDocumentRequest>(512, "Budget", 12)); },
                 Head + "38|print document|7|cn1=512 cn1Label=documentId cnt={cnt} cs1=Budget cs1Label=documentName "
                        "deviceDirection=1 {server}out=12 {tail}"},
        LineCase{"PrintMessage", Bits({7, 17}),
                 [] { return Action<PrintMessageLogEvent>(common::LogEventPrintMessage, body::MessageAction<bd::LogEventPrintMessageRequest>(40, "Hello", 12)); },
                 Head + "39|print message|7|cn1=40 cn1Label=messageId cnt={cnt} cs1=Hello cs1Label=messageSubject "
                        "deviceDirection=1 {server}out=12 {tail}"}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

// Rows at the limits. An empty name falls back to the description. Bits can give the line without
// the details. There is a failed round trip, the smallest int32 as a null id (written -2147483647
// - 1 because 2147483648 has no int literal), a record without an id listed as 0, empty names left
// out, another user's text escaped, and a paste that bit 7 does not cover.
INSTANTIATE_TEST_SUITE_P(
    Edges, EventLine,
    ::testing::Values(
        LineCase{"UpdateDocumentDescriptionWhenNameEmpty", Bits({4, 14}),
                 [] { return Reply<UpdateDocumentLogEvent>(common::UpdateDocument, body::UpdateDocument(5, "", "a=b"), 0, 0, body::ReturnCode<bd::UpdateDocumentReply>(1)); },
                 Head + "56|update document|4|cn1=5 cn1Label=documentId cnt={cnt} cs1=a\\=b cs1Label=documentDescription "
                        "{server}outcome=success {tail}"},
        LineCase{"UpdateDocumentWithoutDetails", Bits({4}),
                 [] { return Reply<UpdateDocumentLogEvent>(common::UpdateDocument, body::UpdateDocument(512, "Budget", ""), 0, 0, body::ReturnCode<bd::UpdateDocumentReply>(1)); },
                 Head + "56|update document|4|cn1=512 cn1Label=documentId cnt={cnt} {server}outcome=success {tail}"},
        LineCase{"UpdateDocumentFailedWithMessage", Bits({4, 14}),
                 [] { return Reply<UpdateDocumentLogEvent>(common::UpdateDocument, body::UpdateDocument(512, "Budget", ""), 9, 0, ""); },
                 Head + "56|update document|4|cn1=512 cn1Label=documentId cnt={cnt} cs1=Budget cs1Label=documentName "
                        "{server}msg=proto parse from string error outcome=failure reason=9 {tail}"},
        LineCase{"UpdateDocumentNotAudited", Bits({14}),
                 [] { return Reply<UpdateDocumentLogEvent>(common::UpdateDocument, body::UpdateDocument(512, "Budget", ""), 0, 0, body::ReturnCode<bd::UpdateDocumentReply>(1)); },
                 ""},
        LineCase{"UpdateDocumentNullId", Bits({4}),
                 [] { return Reply<UpdateDocumentLogEvent>(common::UpdateDocument, body::UpdateDocument(-2147483647 - 1, "x", ""), 0, 0, body::ReturnCode<bd::UpdateDocumentReply>(1)); },
                 ""},
        LineCase{"MessageMoveWithoutSubjectGivesNoLine", Bits({4}),
                 [] { return Reply<UpdateMessageLogEvent>(common::UpdateMessage, MessageMove(), 0, 0, ""); },
                 ""},
        LineCase{"DeleteFolderWithoutDetails", Bits({5}),
                 [] { return Reply<DeleteFolderLogEvent>(common::DeleteFolder, body::DeleteFolder(0, "Old"), 0, 0, body::ReturnCode<bd::DeleteFolderReply>(1)); },
                 Head + "9|delete folder|5|cn1=0 cn1Label=folderId cnt={cnt} {server}outcome=success {tail}"},
        LineCase{"DeleteMessageUserBothNull", Bits({5}),
                 [] { return Reply<DeleteMessageUserLogEvent>(common::DeleteMessageUser, body::DeleteMessageUser(-2147483647 - 1, -2147483647 - 1), 0, 0, body::ReturnCode<bd::DeleteMessageUserReply>(1)); },
                 ""},
        LineCase{"SelectFolderRecordWithoutIdIsZero", Bits({1}),
                 [] {
                     // The second folder gets no id; the line lists it as 0, so "7, 0".
                     bd::SelectFolderReply reply;
                     reply.add_folder()->set_folder_id(7);
                     reply.add_folder();
                     return Reply<SelectFolderLogEvent>(common::SelectFolder, "", 0, 0, reply.SerializeAsString());
                 },
                 Head + "43|select folder|1|cnt={cnt} cs1=7, 0 cs1Label=folderIdList {server}outcome=success {tail}"},
        LineCase{"SelectFolderFailedRoundTrip", Bits({1, 11}),
                 [] { return Reply<SelectFolderLogEvent>(common::SelectFolder, "", -1, 1, ""); },
                 Head + "43|select folder|1|cnt={cnt} {server}msg=unknown error outcome=failure reason=-1 {tail}"},
        // Names present but empty, and no middle name: the line is written without them.
        LineCase{"InsertDocumentKeyWithoutNames", Bits({4, 14}),
                 [] {
                     // The document name and first name are set to empty strings and the middle
                     // name is never set; the expected line keeps the two ids and only the last
                     // name.
                     bd::InsertDocumentKeyRequest request;
                     auto* key = request.mutable_document_key();
                     key->mutable_document_key_document()->set_document_id(512);
                     key->mutable_document_key_document()->set_document_name("");
                     key->mutable_document_key_user()->set_user_id(3);
                     key->mutable_document_key_user()->set_user_last_name("Doe");
                     key->mutable_document_key_user()->set_user_first_name("");
                     return Reply<InsertDocumentKeyLogEvent>(common::InsertDocumentKey, request.SerializeAsString(), 0, 0, "");
                 },
                 Head + "25|insert document key|4|cn1=512 cn1Label=documentId cn2=3 cn2Label=userId cnt={cnt} cs2=Doe "
                        "cs2Label=userLastName {server}outcome=success {tail}"},
        LineCase{"InsertDocumentFailedWithoutNewId", Bits({4}),
                 [] { return Reply<InsertDocumentLogEvent>(common::InsertDocument, bd::InsertDocumentRequest().SerializeAsString(), -1, 1, ""); },
                 ""},
        LineCase{"TerminateUserSessionRefused", Bits({4, 14}),
                 [] { return Reply<TerminateUserSessionLogEvent>(common::TerminateUserSession, "", 66, 0, ""); },
                 Head + "54|terminate user session|4|cnt={cnt} {server}msg=service bad session id error outcome=failure "
                        "reason=66 {tail}"},
        // A name written by another user: escaped, never a second line.
        LineCase{"CopyDocumentEscapesTheName", Bits({7, 17}),
                 [] { return Action<CopyDocumentToClipboardLogEvent>(common::LogEventCopyDocumentToClipboard, CopyDocument(true, "a=b\\c\nCEF:0|x %s", 12)); },
                 Head + "4|copy document to clipboard|7|cn1=0 cn1Label=documentId cnt={cnt} "
                        "cs1=a\\=b\\\\c\\nCEF:0|x %s cs1Label=documentName deviceDirection=1 {server}out=12 {tail}"},
        LineCase{"CopyDocumentWithoutNameOrDetails", Bits({7}),
                 [] { return Action<CopyDocumentToClipboardLogEvent>(common::LogEventCopyDocumentToClipboard, CopyDocument(false, "", 12)); },
                 Head + "4|copy document to clipboard|7|cn1=0 cn1Label=documentId cnt={cnt} {server}{tail}"},
        LineCase{"PasteNotAuditedByBitSeven", Bits({7, 17}),
                 [] { return Action<PasteDocumentFromClipboardLogEvent>(common::LogEventPasteDocumentFromClipboard, body::DocumentAction<bd::LogEventPasteDocumentFromClipboardRequest>(8, "", -5)); },
                 ""},
        LineCase{"ExportWithoutNameGivesNoLine", Bits({7}),
                 [] { return Action<ExportDocumentToPdfFileLogEvent>(common::LogEventExportDocumentToPdfFile, ExportDocumentWithoutName()); },
                 ""},
        LineCase{"NoUserNoLine", 0,
                 [] { return Reply<AuthenticateUserLogEvent>(common::AuthenticateUser, "", 0, 0, ""); }, ""}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

// The user's audit settings ask for the severity's line but not for its
// details: no event writes the name, subject or description it carries
// (nor the size it moved). The update of a document and the delete of a
// folder have their rows among the edges above.
INSTANTIATE_TEST_SUITE_P(
    WithoutDetails, EventLine,
    ::testing::Values(
        LineCase{"DeleteDocument", Bits({5}),
                 [] { return Reply<DeleteDocumentLogEvent>(common::DeleteDocument, body::DeleteDocument(512, "Budget"), 0, 0, ""); },
                 Head + "7|delete document|5|cn1=512 cn1Label=documentId cnt={cnt} {server}outcome=success {tail}"},
        LineCase{"DeleteDocumentRefused", Bits({5}),
                 [] { return Reply<DeleteDocumentLogEvent>(common::DeleteDocument, body::DeleteDocument(512, "Budget"), 15, 0, ""); },
                 Head + "7|delete document|5|cn1=512 cn1Label=documentId cnt={cnt} {server}outcome=failure reason=15 {tail}"},
        LineCase{"DeleteMessage", Bits({5}),
                 [] { return Reply<DeleteMessageLogEvent>(common::DeleteMessage, body::DeleteMessage(40, "Hello"), 0, 0, ""); },
                 Head + "13|delete message|5|cn1=40 cn1Label=messageId cnt={cnt} {server}outcome=success {tail}"},
        LineCase{"InsertDocumentKey", Bits({4}),
                 [] { return Reply<InsertDocumentKeyLogEvent>(common::InsertDocumentKey, body::InsertDocumentKey(), 0, 0, ""); },
                 Head + "25|insert document key|4|cn1=512 cn1Label=documentId cn2=3 cn2Label=userId cnt={cnt} "
                        "{server}outcome=success {tail}"},
        LineCase{"InsertDocument", Bits({4}),
                 [] { return Reply<InsertDocumentLogEvent>(common::InsertDocument, body::InsertDocument("Budget"), 0, 0, body::InsertedDocument(512)); },
                 Head + "24|insert document|4|cn1=512 cn1Label=documentId cnt={cnt} {server}outcome=success {tail}"},
        LineCase{"InsertFolderKey", Bits({4}),
                 [] { return Reply<InsertFolderKeyLogEvent>(common::InsertFolderKey, body::InsertFolderKey(), 0, 0, ""); },
                 Head + "27|insert folder key|4|cn1=7 cn1Label=folderId cn2=4 cn2Label=userId cnt={cnt} "
                        "{server}outcome=success {tail}"},
        LineCase{"InsertFolder", Bits({4}),
                 [] { return Reply<InsertFolderLogEvent>(common::InsertFolder, body::InsertFolder("Plans"), 0, 0, body::InsertedFolder(7)); },
                 Head + "26|insert folder|4|cn1=7 cn1Label=folderId cnt={cnt} {server}outcome=success {tail}"},
        LineCase{"InsertMessage", Bits({4}),
                 [] { return Reply<InsertMessageLogEvent>(common::InsertMessage, body::InsertMessage("Hello"), 0, 0, body::InsertedMessage(40)); },
                 Head + "30|insert message|4|cn1=40 cn1Label=messageId cnt={cnt} {server}outcome=success {tail}"},
        LineCase{"UpdateDocumentDescription", Bits({4}),
                 [] { return Reply<UpdateDocumentLogEvent>(common::UpdateDocument, body::UpdateDocument(5, "", "Quarter"), 0, 0, body::ReturnCode<bd::UpdateDocumentReply>(1)); },
                 Head + "56|update document|4|cn1=5 cn1Label=documentId cnt={cnt} {server}outcome=success {tail}"},
        LineCase{"UpdateFolderName", Bits({4}),
                 [] { return Reply<UpdateFolderLogEvent>(common::UpdateFolder, body::UpdateFolder(7, "Plans"), 0, 0, body::ReturnCode<bd::UpdateFolderReply>(1)); },
                 Head + "58|update folder|4|cn1=7 cn1Label=folderId cnt={cnt} {server}outcome=success {tail}"},
        LineCase{"UpdateFolderDescription", Bits({4}),
                 [] {
                     // A description and no name: with bit 4 alone neither appears, just as
                     // UpdateFolderName leaves out the name.
                     bd::UpdateFolderRequest request;
                     request.mutable_folder()->set_folder_id(7);
                     request.mutable_folder()->set_folder_description("Quarter");
                     return Reply<UpdateFolderLogEvent>(common::UpdateFolder, request.SerializeAsString(), 0, 0, body::ReturnCode<bd::UpdateFolderReply>(1));
                 },
                 Head + "58|update folder|4|cn1=7 cn1Label=folderId cnt={cnt} {server}outcome=success {tail}"},
        LineCase{"UpdateMessage", Bits({4}),
                 [] { return Reply<UpdateMessageLogEvent>(common::UpdateMessage, body::UpdateMessage(40, "Hello"), 0, 0, ""); },
                 Head + "62|update message|4|cn1=40 cn1Label=messageId cnt={cnt} {server}outcome=success {tail}"},
        LineCase{"CopyDocumentToClipboard", Bits({7}),
                 [] { return Action<CopyDocumentToClipboardLogEvent>(common::LogEventCopyDocumentToClipboard, body::DocumentAction<bd::LogEventCopyDocumentToClipboardRequest>(512, "Budget", 12)); },
                 Head + "4|copy document to clipboard|7|cn1=512 cn1Label=documentId cnt={cnt} {server}{tail}"},
        LineCase{"CopyMessageToClipboard", Bits({7}),
                 [] { return Action<CopyMessageToClipboardLogEvent>(common::LogEventCopyMessageToClipboard, body::MessageAction<bd::LogEventCopyMessageToClipboardRequest>(40, "Hello", 12)); },
                 Head + "5|copy message to clipboard|7|cn1=40 cn1Label=messageId cnt={cnt} {server}{tail}"},
        LineCase{"ExportDocumentToPdfFile", Bits({7}),
                 [] { return Action<ExportDocumentToPdfFileLogEvent>(common::LogEventExportDocumentToPdfFile, body::DocumentAction<bd::LogEventExportDocumentToPdfFileRequest>(512, "Budget", 12)); },
                 Head + "19|export document to pdf file|7|cn1=512 cn1Label=documentId cnt={cnt} {server}{tail}"},
        LineCase{"ExportDocumentToTextFile", Bits({7}),
                 [] { return Action<ExportDocumentToTextFileLogEvent>(common::LogEventExportDocumentToTextFile, body::DocumentAction<bd::LogEventExportDocumentToTextFileRequest>(512, "Budget", 12)); },
                 Head + "20|export document to text file|7|cn1=512 cn1Label=documentId cnt={cnt} {server}{tail}"},
        LineCase{"ExportMessageToPdfFile", Bits({7}),
                 [] { return Action<ExportMessageToPdfFileLogEvent>(common::LogEventExportMessageToPdfFile, body::MessageAction<bd::LogEventExportMessageToPdfFileRequest>(40, "Hello", 12)); },
                 Head + "21|export message to pdf file|7|cn1=40 cn1Label=messageId cnt={cnt} {server}{tail}"},
        LineCase{"ExportMessageToTextFile", Bits({7}),
                 [] { return Action<ExportMessageToTextFileLogEvent>(common::LogEventExportMessageToTextFile, body::MessageAction<bd::LogEventExportMessageToTextFileRequest>(40, "Hello", 12)); },
                 Head + "22|export message to text file|7|cn1=40 cn1Label=messageId cnt={cnt} {server}{tail}"},
        LineCase{"PasteDocumentFromClipboard", Bits({2}),
                 [] { return Action<PasteDocumentFromClipboardLogEvent>(common::LogEventPasteDocumentFromClipboard, body::DocumentAction<bd::LogEventPasteDocumentFromClipboardRequest>(512, "Budget", -5)); },
                 Head + "36|Name|2|cn1=512 cn1Label=documentId cnt={cnt} {server}{tail}"},
        LineCase{"PasteMessageFromClipboard", Bits({2}),
                 [] { return Action<PasteMessageFromClipboardLogEvent>(common::LogEventPasteMessageFromClipboard, body::MessageAction<bd::LogEventPasteMessageFromClipboardRequest>(40, "Hello", 12)); },
                 Head + "37|paste message from clipboard|2|cn1=40 cn1Label=messageId cnt={cnt} {server}{tail}"},
        LineCase{"PrintDocument", Bits({7}),
                 [] { return Action<PrintDocumentLogEvent>(common::LogEventPrintDocument, body::DocumentAction<bd::LogEventPrintDocumentRequest>(512, "Budget", 12)); },
                 Head + "38|print document|7|cn1=512 cn1Label=documentId cnt={cnt} {server}{tail}"},
        LineCase{"PrintMessage", Bits({7}),
                 [] { return Action<PrintMessageLogEvent>(common::LogEventPrintMessage, body::MessageAction<bd::LogEventPrintMessageRequest>(40, "Hello", 12)); },
                 Head + "39|print message|7|cn1=40 cn1Label=messageId cnt={cnt} {server}{tail}"}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

// Whether a change was carried out is read as the windows read its reply: a
// delete or update that the windows take as done is never logged as failed,
// and a refusal they show is never logged as done.
struct OutcomeCase {
    // Names the instantiated test.
    const char* name;
    // Runs one event through Reply and returns what it gave.
    std::function<Result()> make;
    // "success" or "failure", checked both as the outcome key in the line and as the counter that
    // Reply saw move.
    const char* outcome;
};

// Shares AuditFixture's catcher and identity with EventLine; only the outcome is checked here.
class ReplyOutcome : public AuditFixture, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ReplyOutcome, FollowsTheRuleTheWindowsJudgeBy)
{
    // Every bit set, so each event writes its line and the outcome key can be found in it.
    SetAuditBits(0xFFFFFFFFU);
    const Result result = GetParam().make();
    // Spaces around the value keep "success" from matching inside another key or value; the line
    // is printed on failure.
    EXPECT_NE(result.line.find(std::string(" outcome=") + GetParam().outcome + " "), std::string::npos) << result.line;
    EXPECT_EQ(result.counted, GetParam().outcome);
}

// The same ercodes (0,0) get different verdicts depending on the class. DeleteDocument with return
// code 0 is done, while DeleteMessageUser with return code 0 is refused. A diagnostics state means
// refused for either kind. A minor ercode on its own makes select and log-off fail.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyOutcome,
    ::testing::Values(
        // Read by their error codes: the server sets no return code on them.
        OutcomeCase{"DeleteDocumentDoneWithoutReturnCode",
                    [] { return Reply<DeleteDocumentLogEvent>(common::DeleteDocument, body::DeleteDocument(5, "a"), 0, 0, body::ReturnCode<bd::DeleteDocumentReply>(0)); },
                    "success"},
        OutcomeCase{"DeleteMessageDocumentDoneWithoutReturnCode",
                    [] { return Reply<DeleteMessageDocumentLogEvent>(common::DeleteMessageDocument, body::DeleteMessageDocument(40, 5), 0, 0, ""); },
                    "success"},
        OutcomeCase{"DeleteMessageDoneWithoutReturnCode",
                    [] { return Reply<DeleteMessageLogEvent>(common::DeleteMessage, body::DeleteMessage(40, "s"), 0, 0, body::ReturnCode<bd::DeleteMessageReply>(0)); },
                    "success"},
        OutcomeCase{"UpdateMessageDoneWithoutReturnCode",
                    [] { return Reply<UpdateMessageLogEvent>(common::UpdateMessage, body::UpdateMessage(40, "s"), 0, 0, ""); },
                    "success"},
        OutcomeCase{"DeleteMessageRefusedByMinorErcode",
                    [] { return Reply<DeleteMessageLogEvent>(common::DeleteMessage, body::DeleteMessage(40, "s"), 0, 3, ""); },
                    "failure"},
        OutcomeCase{"DeleteDocumentRefusedWithStateButNoErrorCodes",
                    [] { return Reply<DeleteDocumentLogEvent>(common::DeleteDocument, body::DeleteDocument(5, "a"), 0, 0, Refusal<bd::DeleteDocumentReply>()); },
                    "failure"},
        OutcomeCase{"DeleteDocumentFailed",
                    [] { return Reply<DeleteDocumentLogEvent>(common::DeleteDocument, body::DeleteDocument(5, "a"), 15, 0, ""); },
                    "failure"},
        OutcomeCase{"UpdateMessageReplyThatDoesNotParse",
                    [] { return Reply<UpdateMessageLogEvent>(common::UpdateMessage, body::UpdateMessage(40, "s"), 0, 0, std::string("\xFF\xFF", 2)); },
                    "failure"},
        // Read by their return code: (0,0) alone also comes with a refusal.
        OutcomeCase{"DeleteFolderRefused",
                    [] { return Reply<DeleteFolderLogEvent>(common::DeleteFolder, body::DeleteFolder(7, "Old"), 0, 0, Refusal<bd::DeleteFolderReply>()); },
                    "failure"},
        OutcomeCase{"DeleteMessageUserRefused",
                    [] { return Reply<DeleteMessageUserLogEvent>(common::DeleteMessageUser, body::DeleteMessageUser(40, 3), 0, 0, body::ReturnCode<bd::DeleteMessageUserReply>(0)); },
                    "failure"},
        OutcomeCase{"UpdateDocumentRefused",
                    [] { return Reply<UpdateDocumentLogEvent>(common::UpdateDocument, body::UpdateDocument(5, "a", ""), 0, 0, Refusal<bd::UpdateDocumentReply>()); },
                    "failure"},
        OutcomeCase{"UpdateFolderRefused",
                    [] { return Reply<UpdateFolderLogEvent>(common::UpdateFolder, body::UpdateFolder(7, "a"), 0, 0, Refusal<bd::UpdateFolderReply>()); },
                    "failure"},
        OutcomeCase{"InsertDocumentRefused",
                    [] {
                        // A new id together with a diagnostics state is a refusal: the id alone
                        // does not mean the insert was done.
                        bd::InsertDocumentReply reply;
                        reply.set_document_id(9);
                        reply.mutable_sql_diag_rec()->set_sqls("23505");
                        return Reply<InsertDocumentLogEvent>(common::InsertDocument, body::InsertDocument("a"), 0, 0, reply.SerializeAsString());
                    },
                    "failure"},
        OutcomeCase{"InsertMessageDoneWithoutReturnCode",
                    [] {
                        // Only the new id, with no return code and no state, counts as done.
                        bd::InsertMessageReply reply;
                        reply.set_message_id(40);
                        return Reply<InsertMessageLogEvent>(common::InsertMessage, body::InsertMessage("s"), 0, 0, reply.SerializeAsString());
                    },
                    "success"},
        OutcomeCase{"SelectWithMinorErcode",
                    [] { return Reply<SelectUserLogEvent>(common::SelectUser, "", 0, 2, body::UserIds({3})); },
                    "failure"},
        OutcomeCase{"LogOffWithMinorErcode",
                    [] { return Reply<TerminateUserSessionLogEvent>(common::TerminateUserSession, "", 0, 2, ""); },
                    "failure"}),
    [](const ::testing::TestParamInfo<OutcomeCase>& param) { return std::string(param.param.name); });

// The error text of every major ercode the server names, and of the others.
struct ErrorTextCase {
    // The major ercode, passed to the event as is and expected back as reason=.
    common::Ercode ercode;
    // The msg= text expected for that ercode.
    const char* text;
};

class ErrorText : public AuditFixture, public ::testing::WithParamInterface<ErrorTextCase> {};

// Log-off carries no request or reply, so only the ercode shapes msg and reason.
TEST_P(ErrorText, NamesTheServersError)
{
    // Bits 4 and 14, the severity of the log-off line and its details bit.
    SetAuditBits(Bits({4, 14}));
    // A nonzero major ercode makes every row a failure, so the line always carries msg,
    // outcome=failure and reason.
    const Result result = Reply<TerminateUserSessionLogEvent>(common::TerminateUserSession, "", GetParam().ercode, 0, "");
    // Built piece by piece, since the error text and code vary per row.
    EXPECT_EQ(result.line, Head + "54|terminate user session|4|cnt=" + std::to_string(result.cnt) + " " + Server() +
                               "msg=" + GetParam().text + " outcome=failure reason=" +
                               std::to_string(GetParam().ercode) + " " + Tail());
}

// Ercodes with their own text map to it; every other value, including -1, codes in the gaps, 95
// and the smallest int32, gives "unknown error".
INSTANTIATE_TEST_SUITE_P(
    EveryErcode, ErrorText,
    ::testing::Values(
        ErrorTextCase{4, "database execute statement error"}, ErrorTextCase{7, "database prepare statement error"},
        ErrorTextCase{8, "Database runtime error message."}, ErrorTextCase{9, "proto parse from string error"},
        ErrorTextCase{10, "proto serialize to string error"}, ErrorTextCase{15, "service bad document id error"},
        ErrorTextCase{19, "service bad document key id error"}, ErrorTextCase{22, "service bad document sys end error"},
        ErrorTextCase{26, "service bad folder id error"}, ErrorTextCase{30, "service bad folder key id error"},
        ErrorTextCase{35, "service bad group id error"}, ErrorTextCase{39, "service bad group key id error"},
        ErrorTextCase{44, "service bad id error"},
        ErrorTextCase{46, "service bad message document document id error"},
        ErrorTextCase{47, "service bad message document message id error"},
        ErrorTextCase{50, "service bad message folder id error"},
        ErrorTextCase{51, "service bad message folder name error"},
        ErrorTextCase{52, "service bad message folder parent id error"},
        ErrorTextCase{53, "service bad message folder user id error"}, ErrorTextCase{54, "service bad message id error"},
        ErrorTextCase{55, "service bad message subject error"},
        ErrorTextCase{56, "service bad message time differential error"},
        ErrorTextCase{58, "service bad message user id error"},
        ErrorTextCase{59, "service bad message user message id error"},
        ErrorTextCase{60, "service bad message user user id error"}, ErrorTextCase{62, "service bad name error"},
        ErrorTextCase{63, "service bad password error"}, ErrorTextCase{64, "service bad sequence value error"},
        ErrorTextCase{65, "service bad server time zone error"}, ErrorTextCase{66, "service bad session id error"},
        ErrorTextCase{73, "service bad user group group id error"},
        ErrorTextCase{74, "service bad user group id error"}, ErrorTextCase{75, "service bad user id error"},
        ErrorTextCase{80, "service cannot allocate message block error"},
        ErrorTextCase{81, "service decryption authentication error"},
        ErrorTextCase{82, "service encryption authentication error"},
        ErrorTextCase{83, "service insert session record error"},
        ErrorTextCase{85, "service invalid major protocol error"},
        ErrorTextCase{86, "service invalid minor protocol error"}, ErrorTextCase{90, "service no data found error"},
        ErrorTextCase{92, "service no user found error"}, ErrorTextCase{94, "service verify message database error"},
        // Not named by the server, or made by the client.
        ErrorTextCase{-1, "unknown error"}, ErrorTextCase{3, "unknown error"}, ErrorTextCase{5, "unknown error"},
        ErrorTextCase{6, "unknown error"}, ErrorTextCase{84, "unknown error"}, ErrorTextCase{95, "unknown error"},
        ErrorTextCase{-2147483647 - 1, "unknown error"}));

TEST_F(AuditFixture, FirstValueOfAKeyWins)
{
    SetAuditBits(Bits({4}));
    // Built but never called, so only its extension is inspected and no line is written.
    AuthenticateUserLogEvent event(common::AuthenticateUser, 0, "", 0, 0, "", nullptr);
    // The second value for cs9 is dropped: it neither replaces the first nor appears as a second
    // pair.
    event.addKeyValuePair("cs9", std::string("first"));
    event.addKeyValuePair("cs9", std::string("second"));
    // spid is already filled with the process id (see Tail()), so this -1 is dropped as well.
    event.addKeyValuePair("spid", std::int32_t{-1});
    // The trailing space shows the pair is followed by further keys.
    EXPECT_NE(event.extension().find("cs9=first "), std::string::npos);
    EXPECT_EQ(event.extension().find("second"), std::string::npos);
    EXPECT_EQ(event.extension().find("spid=-1"), std::string::npos);
}

// The line names the machine the data went to, not whatever the stored name
// would resolve to now.
TEST_F(AuditFixture, DestinationIsWhereTheLastRoundTripConnected)
{
    // Bit 4 alone gives the authenticate line without details.
    SetAuditBits(Bits({4}));
    MessageDispatcher::setServerName("192.0.2.1");
    MessageDispatcher::setServerPort(4433);
    AuthenticateUserLogEvent event(common::AuthenticateUser, 0, "", 0, 0, "", nullptr);
    // The full line is compared, so a dpt or dst taken from the stored values would show up as a
    // mismatch.
    EXPECT_EQ(event(), Head + "1|authenticate user|4|cnt=" + std::to_string(event.getSuccessOutcomeCnt()) + " dpt=" +
                           std::to_string(m_port) + " dst=127.0.0.1 externalId=77 outcome=success " + Tail());
}

TEST_F(AuditFixture, SessionAndServerAreLeftOutWhenUnknown)
{
    // A round trip to a port nobody listens on any more connects nowhere.
    testserver::TestServer gone;
    // Started only to get a port that was in use a moment ago.
    const std::uint16_t port = gone.start();
    ASSERT_NE(port, 0);
    // Once stopped, nothing listens there, so the dispatch below must fail to connect.
    gone.stop();
    MessageDispatcher::setServerPort(port);
    const std::string request;
    // The request is empty and the opcodes are the same as in ConnectOnce, so only the dead port
    // differs.
    ASSERT_FALSE(MessageDispatcher(common::SelectGroup, common::DefaultOpcode, request).dispatch());
    // A failed round trip clears the connected address and port rather than keeping the fixture's.
    EXPECT_EQ(MessageDispatcher::getConnectedAddress(), "");
    EXPECT_EQ(MessageDispatcher::getConnectedPort(), 0);

    SetAuditBits(Bits({4}));
    // The smallest int32 as session id: together with no connected server, the line below drops
    // dpt, dst and externalId, leaving cnt, outcome and the tail.
    MessageDispatcher::setSessionId(-2147483647 - 1);
    AuthenticateUserLogEvent event(common::AuthenticateUser, 0, "", 0, 0, "", nullptr);
    EXPECT_EQ(event(), Head + "1|authenticate user|4|cnt=" + std::to_string(event.getSuccessOutcomeCnt()) +
                           " outcome=success " + Tail());
}

TEST_F(AuditFixture, UserFallsBackToUsernameThenUnknown)
{
    SetAuditBits(Bits({4}));
    // USER set but empty is passed over, so USERNAME is used.
    setenv("USER", "", 1);
    setenv("USERNAME", "winuser", 1);
    {
        AuthenticateUserLogEvent event(common::AuthenticateUser, 0, "", 0, 0, "", nullptr);
        EXPECT_NE(event.extension().find("suser=winuser"), std::string::npos);
    }
    // With neither variable set the user becomes "unknown".
    unsetenv("USERNAME");
    unsetenv("USER");
    AuthenticateUserLogEvent event(common::AuthenticateUser, 0, "", 0, 0, "", nullptr);
    EXPECT_NE(event.extension().find("suser=unknown"), std::string::npos);
}

TEST_F(AuditFixture, CountersAreKeptPerClassAndOutcome)
{
    // No bits at all, so nothing is written; the counts below move all the same.
    SetAuditBits(0);
    // Each temporary is only constructed and read, never called: construction is what counts, so
    // success already includes this event.
    const auto success = SelectFolderLogEvent(common::SelectFolder, 0, "", 0, 0, "", nullptr).getSuccessOutcomeCnt();
    // Ercode 9 makes this one a failure; its count is read apart from the successes.
    const auto failure = SelectFolderLogEvent(common::SelectFolder, 0, "", 9, 0, "", nullptr).getFailureOutcomeCnt();
    // Another class, to show it keeps counts of its own.
    const auto other = SelectDocumentLogEvent(common::SelectDocument, 0, "", 0, 0, "", nullptr).getSuccessOutcomeCnt();
    // Constructed and called; counts one more success even though no line is written.
    SelectFolderLogEvent(common::SelectFolder, 0, "", 0, 0, "", nullptr)();  // not audited: counted all the same
    // Constructing this one adds the second success, hence success + 2.
    SelectFolderLogEvent event(common::SelectFolder, 0, "", 0, 0, "", nullptr);
    EXPECT_EQ(event.getSuccessOutcomeCnt(), success + 2);
    // The success events leave the failure count where it was.
    EXPECT_EQ(event.getFailureOutcomeCnt(), failure);
    // A failing SelectDocument leaves SelectDocument's success count at its earlier value, and
    // none of the SelectFolder events touched it.
    EXPECT_EQ(SelectDocumentLogEvent(common::SelectDocument, 0, "", 9, 0, "", nullptr).getSuccessOutcomeCnt(), other);
}

// A class of severity 3 exists only here: it shows the error priority.
class SeverityProbe : public RequestLogEvent {
public:
    // A RequestLogEvent built with zeroes and an empty request, whose CEF fields are then set
    // directly so that any severity can be tried, including ones no real class uses.
    explicit SeverityProbe(cef::Severity severity) : RequestLogEvent(0, 0, "")
    {
        // Class id 99 and the name "probe" only make the line recognizable; the tests look at
        // priority and emptiness.
        m_cefDeviceEventClassId = 99;
        m_cefName = "probe";
        m_cefSeverity = severity;
    }
};

struct PriorityCase {
    // The severity tried, also used as the only audit bit set.
    cef::Severity severity;
    // The ACE priority that the caught line must carry.
    ACE_Log_Priority priority;
};

class SeverityPriority : public AuditFixture, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(SeverityPriority, ChoosesTheLogPriority)
{
    // Only the bit equal to the severity, so the line is written without details.
    SetAuditBits(Bits({GetParam().severity}));
    SeverityProbe event(GetParam().severity);
    // ASSERT, so a missing line stops the test before the catcher is read.
    ASSERT_FALSE(event().empty());
    ASSERT_EQ(m_catcher.lines.size(), 1U);
    EXPECT_EQ(m_catcher.lines.front().priority, GetParam().priority);
}

// Severities 1 to 3 and 4 to 6 each rise through info, warning and error; 7 and 9 give warning, 8
// and 10 give error.
INSTANTIATE_TEST_SUITE_P(Severities, SeverityPriority,
                         ::testing::Values(PriorityCase{1, LM_INFO}, PriorityCase{2, LM_WARNING}, PriorityCase{3, LM_ERROR},
                                           PriorityCase{4, LM_INFO}, PriorityCase{5, LM_WARNING}, PriorityCase{6, LM_ERROR},
                                           PriorityCase{7, LM_WARNING}, PriorityCase{8, LM_ERROR},
                                           PriorityCase{9, LM_WARNING}, PriorityCase{10, LM_ERROR}));

TEST_F(AuditFixture, BitsOutsideTheSeveritiesAreNeverConsulted)
{
    // Bits 0, 21 and 31 alone let none of the severities 1 to 10 write a line.
    SetAuditBits(Bits({0, 21, 31}));
    for (cef::Severity severity = 1; severity <= 10; ++severity) {
        // Each probe is built and called at once; an empty line means its severity's bit was not
        // found.
        EXPECT_TRUE(SeverityProbe(severity)().empty()) << severity;
    }
    // All 32 bits set, yet severity 11 still writes nothing: it lies outside the severities the
    // event consults.
    SetAuditBits(0xFFFFFFFFU);
    EXPECT_TRUE(SeverityProbe(11)().empty());
}

TEST_F(AuditFixture, UnreadableHostNameThrowsASystemError)
{
    // TearDown puts back the reader that SetUp saved, so this failing reader does not reach later
    // tests.
    LogEvent::setHostNameReader(&audittest::BrokenHostName);
    // The host name is read while the event is built, so the constructor itself throws; FAIL runs
    // only if it does not.
    try {
        AuthenticateUserLogEvent event(common::AuthenticateUser, 0, "", 0, 0, "", nullptr);
        FAIL() << "no exception";
    } catch (const std::system_error& error) {
        // The system_error carries the errno that BrokenHostName set, EIO.
        EXPECT_EQ(error.code().value(), EIO);
    }
}

}  // namespace

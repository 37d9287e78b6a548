#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "actionlogevents.h"
#include "auditfixture.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "logeventcopydocumenttoclipboardrequest3.pb.h"
#include "logeventexportdocumenttopdffilerequest3.pb.h"
#include "logeventpastedocumentfromclipboardrequest3.pb.h"
#include "insertlogevents.h"
#include "deletelogevents.h"
#include "logonlogevents.h"
#include "selectfolderreply3.pb.h"
#include "selectlogevents.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatelogevents.h"
#include "updatemessagerequest3.pb.h"

namespace {

using audittest::AuditFixture;
using audittest::Bits;
using audittest::SetAuditBits;

// What an event gave: its line and the count it wrote as "cnt".
struct Result {
    std::string line;
    std::uint32_t cnt;
};

template <class Event>
Result Reply(common::Opcode major, const std::string& request, common::Ercode majorErcode,
             common::Ercode minorErcode, const std::string& reply)
{
    Event event(major, common::DefaultOpcode, request, majorErcode, minorErcode, reply, nullptr);
    std::string line = event();
    return {line, majorErcode == 0 ? event.getSuccessOutcomeCnt() : event.getFailureOutcomeCnt()};
}

template <class Event>
Result RefusableReply(common::Opcode major, const std::string& request, common::Ercode majorErcode,
                      common::Ercode minorErcode, const std::string& reply, bool succeeds)
{
    Event event(major, common::DefaultOpcode, request, majorErcode, minorErcode, reply, nullptr);
    std::string line = event();
    return {line, succeeds ? event.getSuccessOutcomeCnt() : event.getFailureOutcomeCnt()};
}

template <class Event>
Result Action(common::Opcode major, const std::string& request)
{
    Event event(major, 1, request, nullptr);
    std::string line = event();
    return {line, event.getCnt()};
}

std::string UpdateDocument(int id, const std::string& name, const std::string& description)
{
    brel::data::UpdateDocumentRequest request;
    request.mutable_document()->set_document_id(id);
    if (!name.empty()) {
        request.mutable_document()->set_document_name(name);
    }
    if (!description.empty()) {
        request.mutable_document()->set_document_description(description);
    }
    return request.SerializeAsString();
}

std::string ChangeReply(int returnCode)
{
    brel::data::UpdateDocumentReply reply;
    reply.set_return_code(returnCode);
    return reply.SerializeAsString();
}

std::string DeleteFolder(int id, const std::string& name)
{
    brel::data::DeleteFolderRequest request;
    request.set_folder_id(id);
    request.set_folder_name(name);
    return request.SerializeAsString();
}

std::string FolderIds(std::initializer_list<int> ids)
{
    brel::data::SelectFolderReply reply;
    for (const int id : ids) {
        reply.add_folder()->set_folder_id(id);
    }
    reply.add_folder();  // a record without its id is listed as 0
    return reply.SerializeAsString();
}

std::string DocumentKey()
{
    brel::data::InsertDocumentKeyRequest request;
    auto* key = request.mutable_document_key();
    key->mutable_document_key_document()->set_document_id(512);
    key->mutable_document_key_document()->set_document_name("Budget");
    auto* user = key->mutable_document_key_user();
    user->set_user_id(3);
    user->set_user_last_name("Doe");
    user->set_user_first_name("");
    return request.SerializeAsString();
}

std::string CopyDocument(bool withName, const std::string& name, int size)
{
    brel::data::LogEventCopyDocumentToClipboardRequest request;
    request.mutable_document()->set_document_id(0);
    if (withName) {
        request.mutable_document()->set_document_name(name);
    }
    request.set_size(size);
    return request.SerializeAsString();
}

std::string PasteDocument()
{
    brel::data::LogEventPasteDocumentFromClipboardRequest request;
    request.mutable_document()->set_document_id(8);
    request.mutable_document()->set_document_name("");
    request.set_size(-5);
    return request.SerializeAsString();
}

std::string ExportDocumentWithoutName()
{
    brel::data::LogEventExportDocumentToPdfFileRequest request;
    request.mutable_document()->set_document_id(8);
    return request.SerializeAsString();
}

std::string DeleteMessageUser(int messageId, int userId)
{
    brel::data::DeleteMessageUserRequest request;
    request.set_message_user_message_id(messageId);
    request.set_message_user_user_id(userId);
    return request.SerializeAsString();
}

std::string MessageMove()
{
    brel::data::UpdateMessageRequest request;
    request.mutable_message()->set_message_id(4);
    request.mutable_message()->set_message_folder_id(9);
    return request.SerializeAsString();
}

struct LineCase {
    const char* name;
    std::uint32_t audits;
    std::function<Result()> make;
    // "{cnt}" stands for the count the event wrote; "{tail}" for shost, spid and suser.
    std::string expected;
};

std::string Expand(std::string text, std::uint32_t cnt)
{
    const auto replace = [&](const std::string& from, const std::string& to) {
        if (const auto at = text.find(from); at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
    };
    replace("{cnt}", std::to_string(cnt));
    replace("{tail}", "shost=testhost spid=" + std::to_string(static_cast<long>(ACE_OS::getpid())) +
                          " suser=auditor");
    return text;
}

const std::string Head = "CEF:0|Quillmoor Inc|TessarinClient|1.0.0|";
const std::string Server = "dpt=4433 dst=127.0.0.1 externalId=77 ";

class EventLine : public AuditFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(EventLine, IsWrittenByteForByte)
{
    SetAuditBits(GetParam().audits);
    const Result result = GetParam().make();
    const std::string expected = Expand(GetParam().expected, result.cnt);
    EXPECT_EQ(result.line, expected);
    if (expected.empty()) {
        EXPECT_TRUE(m_catcher.lines.empty());
    } else {
        ASSERT_EQ(m_catcher.lines.size(), 1U);
        EXPECT_EQ(m_catcher.lines.front().text, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, EventLine,
    ::testing::Values(
        LineCase{"UpdateDocumentWithDetails", Bits({4, 14}),
                 [] { return RefusableReply<UpdateDocumentLogEvent>(common::UpdateDocument, UpdateDocument(512, "Budget", ""), 0, 0, ChangeReply(1), true); },
                 Head + "56|update document|4|cn1=512 cn1Label=documentId cnt={cnt} cs1=Budget cs1Label=documentName " +
                     Server + "outcome=success {tail}"},
        LineCase{"UpdateDocumentDescriptionWhenNameEmpty", Bits({4, 14}),
                 [] { return RefusableReply<UpdateDocumentLogEvent>(common::UpdateDocument, UpdateDocument(5, "", "a=b"), 0, 0, ChangeReply(1), true); },
                 Head + "56|update document|4|cn1=5 cn1Label=documentId cnt={cnt} cs1=a\\=b cs1Label=documentDescription " +
                     Server + "outcome=success {tail}"},
        LineCase{"UpdateDocumentWithoutDetails", Bits({4}),
                 [] { return RefusableReply<UpdateDocumentLogEvent>(common::UpdateDocument, UpdateDocument(512, "Budget", ""), 0, 0, ChangeReply(1), true); },
                 Head + "56|update document|4|cn1=512 cn1Label=documentId cnt={cnt} " + Server + "outcome=success {tail}"},
        // Refused with error codes (0,0) and return code 0: the change was not made.
        LineCase{"UpdateDocumentRefusedIsFailure", Bits({4, 14}),
                 [] { return RefusableReply<UpdateDocumentLogEvent>(common::UpdateDocument, UpdateDocument(512, "Budget", ""), 0, 0, ChangeReply(0), false); },
                 Head + "56|update document|4|cn1=512 cn1Label=documentId cnt={cnt} cs1=Budget cs1Label=documentName " +
                     Server + "outcome=failure {tail}"},
        LineCase{"UpdateDocumentFailedWithMessage", Bits({4, 14}),
                 [] { return RefusableReply<UpdateDocumentLogEvent>(common::UpdateDocument, UpdateDocument(512, "Budget", ""), 9, 0, "", false); },
                 Head + "56|update document|4|cn1=512 cn1Label=documentId cnt={cnt} cs1=Budget cs1Label=documentName " +
                     Server + "msg=proto parse from string error outcome=failure reason=9 {tail}"},
        LineCase{"UpdateDocumentNotAudited", Bits({14}),
                 [] { return RefusableReply<UpdateDocumentLogEvent>(common::UpdateDocument, UpdateDocument(512, "Budget", ""), 0, 0, ChangeReply(1), true); },
                 ""},
        LineCase{"UpdateDocumentNullId", Bits({4}),
                 [] { return RefusableReply<UpdateDocumentLogEvent>(common::UpdateDocument, UpdateDocument(-2147483647 - 1, "x", ""), 0, 0, ChangeReply(1), true); },
                 ""},
        LineCase{"MessageMoveWithoutSubjectGivesNoLine", Bits({4}),
                 [] { return RefusableReply<UpdateMessageLogEvent>(common::UpdateMessage, MessageMove(), 0, 0, ChangeReply(1), true); },
                 ""},
        LineCase{"DeleteFolderRefusedIsFailure", Bits({5, 15}),
                 [] { return RefusableReply<DeleteFolderLogEvent>(common::DeleteFolder, DeleteFolder(7, "Old"), 0, 0, ChangeReply(0), false); },
                 Head + "9|delete folder|5|cn1=7 cn1Label=folderId cnt={cnt} cs1=Old cs1Label=folderName " + Server +
                     "outcome=failure {tail}"},
        LineCase{"DeleteFolderDone", Bits({5}),
                 [] { return RefusableReply<DeleteFolderLogEvent>(common::DeleteFolder, DeleteFolder(0, "Old"), 0, 0, ChangeReply(1), true); },
                 Head + "9|delete folder|5|cn1=0 cn1Label=folderId cnt={cnt} " + Server + "outcome=success {tail}"},
        LineCase{"DeleteMessageUserTwoIds", Bits({5}),
                 [] { return RefusableReply<DeleteMessageUserLogEvent>(common::DeleteMessageUser, DeleteMessageUser(40, 3), 0, 0, ChangeReply(1), true); },
                 Head + "16|delete message user|5|cn1=40 cn1Label=messageId cn2=3 cn2Label=userId cnt={cnt} " + Server +
                     "outcome=success {tail}"},
        LineCase{"DeleteMessageUserBothNull", Bits({5}),
                 [] { return RefusableReply<DeleteMessageUserLogEvent>(common::DeleteMessageUser, DeleteMessageUser(-2147483647 - 1, -2147483647 - 1), 0, 0, ChangeReply(1), true); },
                 ""},
        LineCase{"SelectFolderListsIdsInReplyOrder", Bits({1}),
                 [] { return Reply<SelectFolderLogEvent>(common::SelectFolder, "", 0, 0, FolderIds({7, 12, -130, 7})); },
                 Head + "43|select folder|1|cnt={cnt} cs1=7, 12, -130, 7, 0 cs1Label=folderIdList " + Server +
                     "outcome=success {tail}"},
        LineCase{"SelectFolderFailedRoundTrip", Bits({1, 11}),
                 [] { return Reply<SelectFolderLogEvent>(common::SelectFolder, "", -1, 1, ""); },
                 Head + "43|select folder|1|cnt={cnt} " + Server + "msg=unknown error outcome=failure reason=-1 {tail}"},
        LineCase{"InsertDocumentKeyWithDetails", Bits({4, 14}),
                 [] { return Reply<InsertDocumentKeyLogEvent>(common::InsertDocumentKey, DocumentKey(), 0, 0, ""); },
                 Head + "25|insert document key|4|cn1=512 cn1Label=documentId cn2=3 cn2Label=userId cnt={cnt} cs1=Budget "
                        "cs1Label=documentName cs2=Doe cs2Label=userLastName " + Server + "outcome=success {tail}"},
        LineCase{"InsertDocumentFailedWithoutNewId", Bits({4}),
                 [] { return Reply<InsertDocumentLogEvent>(common::InsertDocument, brel::data::InsertDocumentRequest().SerializeAsString(), -1, 1, ""); },
                 ""},
        LineCase{"AuthenticateUser", Bits({4}),
                 [] { return Reply<AuthenticateUserLogEvent>(common::AuthenticateUser, "", 0, 0, ""); },
                 Head + "1|authenticate user|4|cnt={cnt} " + Server + "outcome=success {tail}"},
        LineCase{"TerminateUserSessionRefused", Bits({4, 14}),
                 [] { return Reply<TerminateUserSessionLogEvent>(common::TerminateUserSession, "", 66, 0, ""); },
                 Head + "54|terminate user session|4|cnt={cnt} " + Server +
                     "msg=service bad session id error outcome=failure reason=66 {tail}"},
        // A name written by another user: escaped, never a second line.
        LineCase{"CopyDocumentEscapesTheName", Bits({7, 17}),
                 [] { return Action<CopyDocumentToClipboardLogEvent>(common::LogEventCopyDocumentToClipboard, CopyDocument(true, "a=b\\c\nCEF:0|x %s", 12)); },
                 Head + "4|copy document to clipboard|7|cn1=0 cn1Label=documentId cnt={cnt} "
                        "cs1=a\\=b\\\\c\\nCEF:0|x %s cs1Label=documentName deviceDirection=1 " + Server + "out=12 {tail}"},
        LineCase{"CopyDocumentWithoutNameOrDetails", Bits({7}),
                 [] { return Action<CopyDocumentToClipboardLogEvent>(common::LogEventCopyDocumentToClipboard, CopyDocument(false, "", 12)); },
                 Head + "4|copy document to clipboard|7|cn1=0 cn1Label=documentId cnt={cnt} " + Server + "{tail}"},
        LineCase{"PasteDocumentReadsName", Bits({2, 12}),
                 [] { return Action<PasteDocumentFromClipboardLogEvent>(common::LogEventPasteDocumentFromClipboard, PasteDocument()); },
                 Head + "36|Name|2|cn1=8 cn1Label=documentId cnt={cnt} deviceDirection=0 " + Server + "in=-5 {tail}"},
        LineCase{"PasteNotAuditedByBitSeven", Bits({7, 17}),
                 [] { return Action<PasteDocumentFromClipboardLogEvent>(common::LogEventPasteDocumentFromClipboard, PasteDocument()); },
                 ""},
        LineCase{"ExportWithoutNameGivesNoLine", Bits({7}),
                 [] { return Action<ExportDocumentToPdfFileLogEvent>(common::LogEventExportDocumentToPdfFile, ExportDocumentWithoutName()); },
                 ""},
        LineCase{"NoUserNoLine", 0,
                 [] { return Reply<AuthenticateUserLogEvent>(common::AuthenticateUser, "", 0, 0, ""); }, ""}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

TEST_F(AuditFixture, FirstValueOfAKeyWins)
{
    SetAuditBits(Bits({4}));
    AuthenticateUserLogEvent event(common::AuthenticateUser, 0, "", 0, 0, "", nullptr);
    event.addKeyValuePair("cs9", std::string("first"));
    event.addKeyValuePair("cs9", std::string("second"));
    event.addKeyValuePair("spid", std::int32_t{-1});
    EXPECT_NE(event.extension().find("cs9=first "), std::string::npos);
    EXPECT_EQ(event.extension().find("second"), std::string::npos);
    EXPECT_EQ(event.extension().find("spid=-1"), std::string::npos);
}

TEST_F(AuditFixture, SessionIdAndServerAreLeftOutWhenUnknown)
{
    SetAuditBits(Bits({4}));
    MessageDispatcher::setSessionId(-2147483647 - 1);
    MessageDispatcher::setServerName("");
    AuthenticateUserLogEvent event(common::AuthenticateUser, 0, "", 0, 0, "", nullptr);
    const std::string line = event();
    EXPECT_EQ(line, Head + "1|authenticate user|4|cnt=" + std::to_string(event.getSuccessOutcomeCnt()) +
                        " outcome=success " + AuditFixture::Tail());
}

TEST_F(AuditFixture, UserFallsBackToUsernameThenUnknown)
{
    SetAuditBits(Bits({4}));
    setenv("USER", "", 1);
    setenv("USERNAME", "winuser", 1);
    {
        AuthenticateUserLogEvent event(common::AuthenticateUser, 0, "", 0, 0, "", nullptr);
        EXPECT_NE(event.extension().find("suser=winuser"), std::string::npos);
    }
    unsetenv("USERNAME");
    unsetenv("USER");
    AuthenticateUserLogEvent event(common::AuthenticateUser, 0, "", 0, 0, "", nullptr);
    EXPECT_NE(event.extension().find("suser=unknown"), std::string::npos);
}

TEST_F(AuditFixture, CountersAreKeptPerClassAndOutcome)
{
    SetAuditBits(0);
    const auto success = SelectFolderLogEvent(common::SelectFolder, 0, "", 0, 0, "", nullptr).getSuccessOutcomeCnt();
    const auto failure = SelectFolderLogEvent(common::SelectFolder, 0, "", 9, 0, "", nullptr).getFailureOutcomeCnt();
    const auto other = SelectDocumentLogEvent(common::SelectDocument, 0, "", 0, 0, "", nullptr).getSuccessOutcomeCnt();
    SelectFolderLogEvent(common::SelectFolder, 0, "", 0, 0, "", nullptr)();  // not audited: counted all the same
    SelectFolderLogEvent event(common::SelectFolder, 0, "", 0, 0, "", nullptr);
    EXPECT_EQ(event.getSuccessOutcomeCnt(), success + 2);
    EXPECT_EQ(event.getFailureOutcomeCnt(), failure);
    EXPECT_EQ(SelectDocumentLogEvent(common::SelectDocument, 0, "", 9, 0, "", nullptr).getSuccessOutcomeCnt(), other);
}

// A class of severity 3 exists only here: it shows the error priority.
class SeverityProbe : public RequestLogEvent {
public:
    explicit SeverityProbe(cef::Severity severity) : RequestLogEvent(0, 0, "")
    {
        m_cefDeviceEventClassId = 99;
        m_cefName = "probe";
        m_cefSeverity = severity;
    }
};

struct PriorityCase {
    cef::Severity severity;
    ACE_Log_Priority priority;
};

class SeverityPriority : public AuditFixture, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(SeverityPriority, ChoosesTheLogPriority)
{
    SetAuditBits(Bits({GetParam().severity}));
    SeverityProbe event(GetParam().severity);
    ASSERT_FALSE(event().empty());
    ASSERT_EQ(m_catcher.lines.size(), 1U);
    EXPECT_EQ(m_catcher.lines.front().priority, GetParam().priority);
}

INSTANTIATE_TEST_SUITE_P(Severities, SeverityPriority,
                         ::testing::Values(PriorityCase{1, LM_INFO}, PriorityCase{2, LM_WARNING}, PriorityCase{3, LM_ERROR},
                                           PriorityCase{4, LM_INFO}, PriorityCase{5, LM_WARNING}, PriorityCase{6, LM_ERROR},
                                           PriorityCase{7, LM_WARNING}, PriorityCase{8, LM_ERROR},
                                           PriorityCase{9, LM_WARNING}, PriorityCase{10, LM_ERROR}));

TEST_F(AuditFixture, BitsOutsideTheSeveritiesAreNeverConsulted)
{
    SetAuditBits(Bits({0, 21, 31}));
    for (cef::Severity severity = 1; severity <= 10; ++severity) {
        EXPECT_TRUE(SeverityProbe(severity)().empty()) << severity;
    }
    SetAuditBits(0xFFFFFFFFU);
    EXPECT_TRUE(SeverityProbe(11)().empty());
}

TEST_F(AuditFixture, UnreadableHostNameThrowsASystemError)
{
    LogEvent::setHostNameReader(&audittest::BrokenHostName);
    try {
        AuthenticateUserLogEvent event(common::AuthenticateUser, 0, "", 0, 0, "", nullptr);
        FAIL() << "no exception";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), EIO);
    }
}

}  // namespace

/*
 * Writes audit lines for select replies of documents, folders, messages and users, listing the ids
 * of the records the server returned. Each constructor sets the CEF class id, name and severity,
 * and judges the reply by its error codes into a parsed reply. It keeps that reply's ids only when
 * the judgement did not fail. handleEvent later uses the kept ids, or parses the raw reply body
 * itself when none were kept, and adds them as one cs1 list. A body that cannot be parsed gives a
 * warning and false.
 */
#include "selectlogevents.h"

#include <vector>

#include <QCoreApplication>

#include "selectdocumentreply3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectuserreply3.pb.h"

namespace {

// The ids in the order of the reply, duplicates kept; nothing when there are none.
void AddIdList(LogEvent& event, const std::string& label, const std::vector<std::int32_t>& ids)
{
    // An empty id list adds neither cs1Label nor cs1, so the line never carries an empty list.
    if (ids.empty()) {
        return;
    }
    event.addKeyValuePair("cs1Label", label);
    event.addKeyValueList("cs1", ids);
}

// The ids of the records in reply order; a record without one counts as 0.
template <class Record, class Id>
std::vector<std::int32_t> ListIds(const google::protobuf::RepeatedPtrField<Record>& records, Id id)
{
    std::vector<std::int32_t> ids;
    ids.reserve(static_cast<std::size_t>(records.size()));
    for (const Record& record : records) {
        // There is one entry per record, in reply order: records with ids 7, none and 7 give the
        // list 7, 0, 7.
        ids.push_back(id(record));
    }
    return ids;
}

std::vector<std::int32_t> Ids(const brel::data::SelectDocumentReply& reply)
{
    return ListIds(reply.document(), [](const brel::data::Document& r) {
        // document_id() is read only when the oneof holds it; otherwise 0 is listed for that
        // record.
        return r.document_id_enum_case() == brel::data::Document::kDocumentId ? r.document_id() : 0;
    });
}

std::vector<std::int32_t> Ids(const brel::data::SelectFolderReply& reply)
{
    return ListIds(reply.folder(), [](const brel::data::Folder& r) {
        return r.folder_id_enum_case() == brel::data::Folder::kFolderId ? r.folder_id() : 0;
    });
}

std::vector<std::int32_t> Ids(const brel::data::SelectMessageReply& reply)
{
    return ListIds(reply.message(), [](const brel::data::Message& r) {
        return r.message_id_enum_case() == brel::data::Message::kMessageId ? r.message_id() : 0;
    });
}

std::vector<std::int32_t> Ids(const brel::data::SelectUserReply& reply)
{
    return ListIds(reply.user(), [](const brel::data::User& r) {
        return r.user_id_enum_case() == brel::data::User::kUserId ? r.user_id() : 0;
    });
}

// The ids the judgement read, or, when it did not read the body (a failed
// round trip), those of the body read now; none when it does not parse.
template <class Reply>
std::optional<std::vector<std::int32_t>> IdsOf(const std::optional<std::vector<std::int32_t>>& read,
                                               const std::string& body)
{
    // Ids already taken from the judged reply are used as they are, and the body is not parsed
    // again.
    if (read) {
        return read;
    }
    Reply reply;
    // This is reached only after a failed judgement. A body that does not parse gives nullopt,
    // which handleEvent turns into a warning and false.
    if (!reply.ParseFromString(body)) {
        return std::nullopt;
    }
    return Ids(reply);
}

// A select reply is parsed once for its line: the judgement keeps what it
// read, and the ids come from that.
template <class Reply>
std::optional<std::vector<std::int32_t>> IdsIfRead(const common::ReplyJudgement& judgement, const Reply& reply)
{
    // After a failed judgement the parsed reply is not used, so nullopt makes handleEvent parse
    // the body anew.
    if (judgement.failed()) {
        return std::nullopt;
    }
    return Ids(reply);
}

}  // namespace

SelectDocumentLogEvent::SelectDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    // The other three select constructors follow the same steps, each with its own class id,
    // translation context and reply type.
    m_cefDeviceEventClassId = 41;
    m_cefName = QCoreApplication::translate("SelectDocumentLogEvent", "Name").toStdString();
    m_cefSeverity = 1;
    // Direct readers of a select take whatever its body carries; on the bus
    // the records count as handed out only when the server reported no error.
    brel::data::SelectDocumentReply parsed;
    // parsed is handed to judge before its ids are read, and its ids are used only when the
    // judgement did not fail.
    const common::ReplyJudgement judgement = judge<common::ReplyRule::ErrorCodes>(parsed);
    m_succeeded = judgement.succeeded();
    m_ids = IdsIfRead(judgement, parsed);
    // cnt takes what count() returns for this outcome, and it is written once, here at
    // construction.
    addKeyValuePair("cnt", count(m_succeeded));
}

SelectDocumentLogEvent::~SelectDocumentLogEvent() = default;

SelectFolderLogEvent::SelectFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 43;
    m_cefName = QCoreApplication::translate("SelectFolderLogEvent", "Name").toStdString();
    m_cefSeverity = 1;
    brel::data::SelectFolderReply parsed;
    const common::ReplyJudgement judgement = judge<common::ReplyRule::ErrorCodes>(parsed);
    m_succeeded = judgement.succeeded();
    m_ids = IdsIfRead(judgement, parsed);
    addKeyValuePair("cnt", count(m_succeeded));
}

SelectFolderLogEvent::~SelectFolderLogEvent() = default;

SelectMessageLogEvent::SelectMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 48;
    m_cefName = QCoreApplication::translate("SelectMessageLogEvent", "Name").toStdString();
    m_cefSeverity = 1;
    brel::data::SelectMessageReply parsed;
    const common::ReplyJudgement judgement = judge<common::ReplyRule::ErrorCodes>(parsed);
    m_succeeded = judgement.succeeded();
    m_ids = IdsIfRead(judgement, parsed);
    addKeyValuePair("cnt", count(m_succeeded));
}

SelectMessageLogEvent::~SelectMessageLogEvent() = default;

SelectUserLogEvent::SelectUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 52;
    m_cefName = QCoreApplication::translate("SelectUserLogEvent", "Name").toStdString();
    m_cefSeverity = 1;
    brel::data::SelectUserReply parsed;
    const common::ReplyJudgement judgement = judge<common::ReplyRule::ErrorCodes>(parsed);
    m_succeeded = judgement.succeeded();
    m_ids = IdsIfRead(judgement, parsed);
    addKeyValuePair("cnt", count(m_succeeded));
}

SelectUserLogEvent::~SelectUserLogEvent() = default;

bool SelectDocumentLogEvent::handleEvent()
{
    // The m_ids set at construction is used when present; otherwise m_reply is parsed here.
    const auto ids = IdsOf<brel::data::SelectDocumentReply>(m_ids, m_reply);
    if (!ids) {
        warn("ParseFromString failed!");
        return false;
    }
    // A body that parses but holds no records still returns true, and the line goes out without a
    // list.
    AddIdList(*this, label("documentIdList"), *ids);
    return true;
}

bool SelectFolderLogEvent::handleEvent()
{
    const auto ids = IdsOf<brel::data::SelectFolderReply>(m_ids, m_reply);
    if (!ids) {
        warn("ParseFromString failed!");
        return false;
    }
    AddIdList(*this, label("folderIdList"), *ids);
    return true;
}

bool SelectMessageLogEvent::handleEvent()
{
    const auto ids = IdsOf<brel::data::SelectMessageReply>(m_ids, m_reply);
    if (!ids) {
        warn("ParseFromString failed!");
        return false;
    }
    AddIdList(*this, label("messageIdList"), *ids);
    return true;
}

bool SelectUserLogEvent::handleEvent()
{
    const auto ids = IdsOf<brel::data::SelectUserReply>(m_ids, m_reply);
    if (!ids) {
        warn("ParseFromString failed!");
        return false;
    }
    AddIdList(*this, label("userIdList"), *ids);
    return true;
}


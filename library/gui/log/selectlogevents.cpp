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
    if (ids.empty()) {
        return;
    }
    event.addKeyValuePair("cs1Label", label);
    event.addKeyValueList("cs1", ids);
}

}  // namespace

SelectDocumentLogEvent::SelectDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 41;
    m_cefName = QCoreApplication::translate("SelectDocumentLogEvent", "Name").toStdString();
    m_cefSeverity = 1;
    // Direct readers of a select take whatever its body carries; on the bus
    // the records count as handed out only when the server reported no error.
    m_succeeded = carriedOut<common::ReplyRule::ErrorCodes, brel::data::SelectDocumentReply>();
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
    m_succeeded = carriedOut<common::ReplyRule::ErrorCodes, brel::data::SelectFolderReply>();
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
    m_succeeded = carriedOut<common::ReplyRule::ErrorCodes, brel::data::SelectMessageReply>();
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
    m_succeeded = carriedOut<common::ReplyRule::ErrorCodes, brel::data::SelectUserReply>();
    addKeyValuePair("cnt", count(m_succeeded));
}

SelectUserLogEvent::~SelectUserLogEvent() = default;
bool SelectDocumentLogEvent::handleEvent()
{
    brel::data::SelectDocumentReply reply;
    if (!reply.ParseFromString(m_reply)) {
        warn("ParseFromString failed!");
        return false;
    }
    std::vector<std::int32_t> ids;
    for (const brel::data::Document& record : reply.document()) {
        ids.push_back(record.document_id_enum_case() == brel::data::Document::kDocumentId ? record.document_id() : 0);
    }
    AddIdList(*this, label("documentIdList"), ids);
    return true;
}

bool SelectFolderLogEvent::handleEvent()
{
    brel::data::SelectFolderReply reply;
    if (!reply.ParseFromString(m_reply)) {
        warn("ParseFromString failed!");
        return false;
    }
    std::vector<std::int32_t> ids;
    for (const brel::data::Folder& record : reply.folder()) {
        ids.push_back(record.folder_id_enum_case() == brel::data::Folder::kFolderId ? record.folder_id() : 0);
    }
    AddIdList(*this, label("folderIdList"), ids);
    return true;
}

bool SelectMessageLogEvent::handleEvent()
{
    brel::data::SelectMessageReply reply;
    if (!reply.ParseFromString(m_reply)) {
        warn("ParseFromString failed!");
        return false;
    }
    std::vector<std::int32_t> ids;
    for (const brel::data::Message& record : reply.message()) {
        ids.push_back(record.message_id_enum_case() == brel::data::Message::kMessageId ? record.message_id() : 0);
    }
    AddIdList(*this, label("messageIdList"), ids);
    return true;
}

bool SelectUserLogEvent::handleEvent()
{
    brel::data::SelectUserReply reply;
    if (!reply.ParseFromString(m_reply)) {
        warn("ParseFromString failed!");
        return false;
    }
    std::vector<std::int32_t> ids;
    for (const brel::data::User& record : reply.user()) {
        ids.push_back(record.user_id_enum_case() == brel::data::User::kUserId ? record.user_id() : 0);
    }
    AddIdList(*this, label("userIdList"), ids);
    return true;
}


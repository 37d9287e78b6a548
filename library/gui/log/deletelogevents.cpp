/*
 * Builds the log lines for deletions of documents, folders and messages, and of the links of a
 * message to a document or a user. Each constructor forwards the opcodes, error codes and both
 * serialized payloads to ReplyLogEvent. It then sets the class id, the translated name and
 * severity 5, stores in m_succeeded what carriedOut reports for the matching reply type, and adds
 * cnt from it. handleEvent parses the request bytes into the matching message and checks that each
 * needed field is present and each id non-null. Only then does it add the ids, plus the name or
 * subject when addEventDetails() allows.
 */
#include "deletelogevents.h"

#include <QCoreApplication>

#include "dbid.h"

#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "deletemessagedocumentreply3.pb.h"
#include "deletemessagedocumentrequest3.pb.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"

DeleteDocumentLogEvent::DeleteDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    // Each class in this file and in the insert family has a different class id; deletions use
    // severity 5 where insertions use 4.
    m_cefDeviceEventClassId = 7;
    // "Name" is translated in the class's own context, so each class has its own catalogue entry
    // for the same source text.
    m_cefName = QCoreApplication::translate("DeleteDocumentLogEvent", "Name").toStdString();
    m_cefSeverity = 5;
    // carriedOut is instantiated on the reply type that matches this request, so keep the two in
    // step when copying this constructor.
    m_succeeded = carriedOut<brel::data::DeleteDocumentReply>();
    // cnt is added in the constructor, so it is already on the event before handleEvent adds any
    // id key.
    addKeyValuePair("cnt", count(m_succeeded));
}

DeleteDocumentLogEvent::~DeleteDocumentLogEvent() = default;

// Same steps as DeleteDocumentLogEvent, as in the three constructors below; only the class id, the
// translation context and the reply type differ.
DeleteFolderLogEvent::DeleteFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 9;
    m_cefName = QCoreApplication::translate("DeleteFolderLogEvent", "Name").toStdString();
    m_cefSeverity = 5;
    m_succeeded = carriedOut<brel::data::DeleteFolderReply>();
    addKeyValuePair("cnt", count(m_succeeded));
}

DeleteFolderLogEvent::~DeleteFolderLogEvent() = default;

DeleteMessageDocumentLogEvent::DeleteMessageDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 14;
    m_cefName = QCoreApplication::translate("DeleteMessageDocumentLogEvent", "Name").toStdString();
    m_cefSeverity = 5;
    m_succeeded = carriedOut<brel::data::DeleteMessageDocumentReply>();
    addKeyValuePair("cnt", count(m_succeeded));
}

DeleteMessageDocumentLogEvent::~DeleteMessageDocumentLogEvent() = default;

DeleteMessageLogEvent::DeleteMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 13;
    m_cefName = QCoreApplication::translate("DeleteMessageLogEvent", "Name").toStdString();
    m_cefSeverity = 5;
    m_succeeded = carriedOut<brel::data::DeleteMessageReply>();
    addKeyValuePair("cnt", count(m_succeeded));
}

DeleteMessageLogEvent::~DeleteMessageLogEvent() = default;

DeleteMessageUserLogEvent::DeleteMessageUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 16;
    m_cefName = QCoreApplication::translate("DeleteMessageUserLogEvent", "Name").toStdString();
    m_cefSeverity = 5;
    m_succeeded = carriedOut<brel::data::DeleteMessageUserReply>();
    addKeyValuePair("cnt", count(m_succeeded));
}

DeleteMessageUserLogEvent::~DeleteMessageUserLogEvent() = default;
// Every check that can return false comes before the first addKeyValuePair, so a rejected request
// adds nothing here. For document_id 42 named "Q3 plan" with details on, the line gains cn1Label,
// cn1=42, cs1Label and cs1=Q3 plan. With details off or an empty name, it gains only the cn1 pair.
bool DeleteDocumentLogEvent::handleEvent()
{
    brel::data::DeleteDocumentRequest request;
    // warn passes the text to qWarning; a parse failure leaves the event without id keys.
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    // Both cases must be set even though the name is logged only with details on, so a request
    // without a name field is rejected either way.
    if (request.document_id_enum_case() != brel::data::DeleteDocumentRequest::kDocumentId) {
        warn("Bad document id!");
        return false;
    }
    if (request.document_name_enum_case() != brel::data::DeleteDocumentRequest::kDocumentName) {
        warn("Bad document name!");
        return false;
    }
    // An id can be present yet null by DbId's rules; such an id is rejected before any key is
    // added.
    if (DbId(request.document_id()).null()) {
        warn("Invalid document id!");
        return false;
    }
    // Any new key passed to label() also belongs in the Labels list of clientlogevent.cpp, so
    // lupdate keeps it. Without a translation, translate returns the key itself.
    addKeyValuePair("cn1Label", label("documentId"));
    // cn values are written as std::int32_t, hence the cast of the id.
    addKeyValuePair("cn1", static_cast<std::int32_t>(request.document_id()));
    // An empty name adds neither cs1Label nor cs1, so the label never stands without its value.
    if (addEventDetails() && !request.document_name().empty()) {
        addKeyValuePair("cs1Label", label("documentName"));
        addKeyValuePair("cs1", request.document_name());
    }
    return true;
}

// Same shape as the document case, with the folder id in cn1 and the folder name in cs1.
bool DeleteFolderLogEvent::handleEvent()
{
    brel::data::DeleteFolderRequest request;
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    if (request.folder_id_enum_case() != brel::data::DeleteFolderRequest::kFolderId) {
        warn("Bad folder id!");
        return false;
    }
    if (request.folder_name_enum_case() != brel::data::DeleteFolderRequest::kFolderName) {
        warn("Bad folder name!");
        return false;
    }
    if (DbId(request.folder_id()).null()) {
        warn("Invalid folder id!");
        return false;
    }
    addKeyValuePair("cn1Label", label("folderId"));
    addKeyValuePair("cn1", static_cast<std::int32_t>(request.folder_id()));
    if (addEventDetails() && !request.folder_name().empty()) {
        addKeyValuePair("cs1Label", label("folderName"));
        addKeyValuePair("cs1", request.folder_name());
    }
    return true;
}

// Same shape again, with the message subject as the detail.
bool DeleteMessageLogEvent::handleEvent()
{
    brel::data::DeleteMessageRequest request;
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    if (request.message_id_enum_case() != brel::data::DeleteMessageRequest::kMessageId) {
        warn("Bad message id!");
        return false;
    }
    if (request.message_subject_enum_case() != brel::data::DeleteMessageRequest::kMessageSubject) {
        warn("Bad message subject!");
        return false;
    }
    if (DbId(request.message_id()).null()) {
        warn("Invalid message id!");
        return false;
    }
    addKeyValuePair("cn1Label", label("messageId"));
    addKeyValuePair("cn1", static_cast<std::int32_t>(request.message_id()));
    if (addEventDetails() && !request.message_subject().empty()) {
        addKeyValuePair("cs1Label", label("messageSubject"));
        addKeyValuePair("cs1", request.message_subject());
    }
    return true;
}

// A link deletion logs two ids, the message in cn1 and the document in cn2, and no detail text, so
// addEventDetails() is not consulted.
bool DeleteMessageDocumentLogEvent::handleEvent()
{
    brel::data::DeleteMessageDocumentRequest request;
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    if (request.message_document_message_id_enum_case() != brel::data::DeleteMessageDocumentRequest::kMessageDocumentMessageId) {
        warn("Bad message document message id!");
        return false;
    }
    if (request.message_document_document_id_enum_case() != brel::data::DeleteMessageDocumentRequest::kMessageDocumentDocumentId) {
        warn("Bad message document document id!");
        return false;
    }
    // Both ids are checked before either pair is added, so from here cn1 and cn2 are added
    // together or not at all; the user link below works the same way.
    if (DbId(request.message_document_message_id()).null()) {
        warn("Invalid message id!");
        return false;
    }
    if (DbId(request.message_document_document_id()).null()) {
        warn("Invalid document id!");
        return false;
    }
    addKeyValuePair("cn1Label", label("messageId"));
    addKeyValuePair("cn1", static_cast<std::int32_t>(request.message_document_message_id()));
    addKeyValuePair("cn2Label", label("documentId"));
    addKeyValuePair("cn2", static_cast<std::int32_t>(request.message_document_document_id()));
    return true;
}

bool DeleteMessageUserLogEvent::handleEvent()
{
    brel::data::DeleteMessageUserRequest request;
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    if (request.message_user_message_id_enum_case() != brel::data::DeleteMessageUserRequest::kMessageUserMessageId) {
        warn("Bad message user message id!");
        return false;
    }
    if (request.message_user_user_id_enum_case() != brel::data::DeleteMessageUserRequest::kMessageUserUserId) {
        warn("Bad message user user id!");
        return false;
    }
    if (DbId(request.message_user_message_id()).null()) {
        warn("Invalid message id!");
        return false;
    }
    if (DbId(request.message_user_user_id()).null()) {
        warn("Invalid user id!");
        return false;
    }
    addKeyValuePair("cn1Label", label("messageId"));
    addKeyValuePair("cn1", static_cast<std::int32_t>(request.message_user_message_id()));
    addKeyValuePair("cn2Label", label("userId"));
    addKeyValuePair("cn2", static_cast<std::int32_t>(request.message_user_user_id()));
    return true;
}


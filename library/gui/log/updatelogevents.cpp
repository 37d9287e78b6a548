/*
 * Writes audit lines for updates of documents, folders and messages, naming the changed record by
 * the id in the request the client sent. Each constructor sets the CEF class id, name and severity
 * 4, takes the outcome from carriedOut on the matching reply type, and writes cnt from count() for
 * that outcome. handleEvent parses m_request and checks that the record is present with a set,
 * non-null id, then writes the id as cn1. With event details it also adds a name or a description
 * as cs1.
 */
#include "updatelogevents.h"

#include <QCoreApplication>

#include "dbid.h"

#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatefolderreply3.pb.h"
#include "updatefolderrequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"

UpdateDocumentLogEvent::UpdateDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 56;
    m_cefName = QCoreApplication::translate("UpdateDocumentLogEvent", "Name").toStdString();
    m_cefSeverity = 4;
    // The editor reads this reply by its error codes, the document browser
    // also by its return code: the line follows the stricter reader.
    m_succeeded = carriedOut<brel::data::UpdateDocumentReply>();
    // cnt is written in the constructor, so the count is taken once per event, from the outcome
    // set just above.
    addKeyValuePair("cnt", count(m_succeeded));
}

UpdateDocumentLogEvent::~UpdateDocumentLogEvent() = default;

UpdateFolderLogEvent::UpdateFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 58;
    m_cefName = QCoreApplication::translate("UpdateFolderLogEvent", "Name").toStdString();
    m_cefSeverity = 4;
    m_succeeded = carriedOut<brel::data::UpdateFolderReply>();
    addKeyValuePair("cnt", count(m_succeeded));
}

UpdateFolderLogEvent::~UpdateFolderLogEvent() = default;

UpdateMessageLogEvent::UpdateMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 62;
    m_cefName = QCoreApplication::translate("UpdateMessageLogEvent", "Name").toStdString();
    m_cefSeverity = 4;
    m_succeeded = carriedOut<brel::data::UpdateMessageReply>();
    addKeyValuePair("cnt", count(m_succeeded));
}

UpdateMessageLogEvent::~UpdateMessageLogEvent() = default;
bool UpdateDocumentLogEvent::handleEvent()
{
    // Only the request is read here; the record's id and name come from what the client sent.
    brel::data::UpdateDocumentRequest request;
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    if (!request.has_document()) {
        warn("Bad document!");
        return false;
    }
    const brel::data::Document& document = request.document();
    // The oneof must hold the id. An unset id fails the event rather than being logged as 0.
    if (document.document_id_enum_case() != brel::data::Document::kDocumentId) {
        warn("Bad document id!");
        return false;
    }
    // A set id that DbId reads as null is rejected too.
    if (DbId(document.document_id()).null()) {
        warn("Invalid document id!");
        return false;
    }
    addKeyValuePair("cn1Label", label("documentId"));
    // cn1 is written before the details check, so the id appears even without event details.
    addKeyValuePair("cn1", static_cast<std::int32_t>(document.document_id()));
    if (addEventDetails()) {
        // The name wins over the description. An empty name with the description "draft" gives
        // cs1Label=documentDescription and cs1=draft; when both are empty, no cs1 is added.
        if (!document.document_name().empty()) {
            addKeyValuePair("cs1Label", label("documentName"));
            addKeyValuePair("cs1", document.document_name());
        } else if (!document.document_description().empty()) {
            addKeyValuePair("cs1Label", label("documentDescription"));
            addKeyValuePair("cs1", document.document_description());
        }
    }
    return true;
}

bool UpdateFolderLogEvent::handleEvent()
{
    brel::data::UpdateFolderRequest request;
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    if (!request.has_folder()) {
        warn("Bad folder!");
        return false;
    }
    const brel::data::Folder& folder = request.folder();
    // The folder is checked the same way as the document above: the folder must be present, and
    // its id must be set and non-null.
    if (folder.folder_id_enum_case() != brel::data::Folder::kFolderId) {
        warn("Bad folder id!");
        return false;
    }
    if (DbId(folder.folder_id()).null()) {
        warn("Invalid folder id!");
        return false;
    }
    addKeyValuePair("cn1Label", label("folderId"));
    addKeyValuePair("cn1", static_cast<std::int32_t>(folder.folder_id()));
    if (addEventDetails()) {
        if (!folder.folder_name().empty()) {
            addKeyValuePair("cs1Label", label("folderName"));
            addKeyValuePair("cs1", folder.folder_name());
        } else if (!folder.folder_description().empty()) {
            addKeyValuePair("cs1Label", label("folderDescription"));
            addKeyValuePair("cs1", folder.folder_description());
        }
    }
    return true;
}

bool UpdateMessageLogEvent::handleEvent()
{
    brel::data::UpdateMessageRequest request;
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    if (!request.has_message()) {
        warn("Bad message!");
        return false;
    }
    const brel::data::Message& message = request.message();
    if (message.message_id_enum_case() != brel::data::Message::kMessageId) {
        warn("Bad message id!");
        return false;
    }
    // Unlike a document or folder name, a message subject must be set in the request, or
    // handleEvent fails.
    if (message.message_subject_enum_case() != brel::data::Message::kMessageSubject) {
        warn("Bad message subject!");
        return false;
    }
    if (DbId(message.message_id()).null()) {
        warn("Invalid message id!");
        return false;
    }
    addKeyValuePair("cn1Label", label("messageId"));
    addKeyValuePair("cn1", static_cast<std::int32_t>(message.message_id()));
    // A subject that is set but empty passes the check above and only leaves cs1 out; there is no
    // fallback to another field.
    if (addEventDetails() && !message.message_subject().empty()) {
        addKeyValuePair("cs1Label", label("messageSubject"));
        addKeyValuePair("cs1", message.message_subject());
    }
    return true;
}

/*
 * Builds the log lines for insertions: documents, folders and messages, document and folder keys
 * given to a user, and links of a message to a document or a user. The constructors mirror the
 * deletion events but use severity 4. They set the class id and the translated name, store in
 * m_succeeded what carriedOut reports for the matching reply type, and add cnt from it.
 * handleEvent reads the ids from the request, or from the reply for new documents, folders and
 * messages, and adds them as cn pairs. On the details path it adds names as cs pairs, partly
 * through the two helpers in the anonymous namespace. cs1 holds the record's name or subject and
 * cs2 to cs4 the user's names, so the slots never collide.
 */
#include "insertlogevents.h"

#include <QCoreApplication>
#include <QtDebug>

#include "dbid.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "insertfolderkeyreply3.pb.h"
#include "insertfolderkeyrequest3.pb.h"
#include "insertfolderreply3.pb.h"
#include "insertfolderrequest3.pb.h"
#include "insertmessagedocumentreply3.pb.h"
#include "insertmessagedocumentrequest3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "insertmessageuserreply3.pb.h"
#include "insertmessageuserrequest3.pb.h"
#include "user3.pb.h"

namespace {

// The names of the user a key is given to: last and first name must be
// present (even empty); the middle name may be left out.
bool HasNamesOfUser(const brel::data::User& user)
{
    // Its callers are the details paths of the two key events; a false return there ends
    // handleEvent with false.
    if (user.user_last_name_enum_case() != brel::data::User::kUserLastName) {
        qWarning("Bad user last name!");
        return false;
    }
    if (user.user_first_name_enum_case() != brel::data::User::kUserFirstName) {
        qWarning("Bad user first name!");
        return false;
    }
    return true;
}

// A free function cannot call the protected ClientLogEvent::label, so the lambda repeats it with
// the same translation context. This keeps these keys on the same catalogue entries. event needs
// only LogEvent's addKeyValuePair.
void AddNamesOfUser(LogEvent& event, const brel::data::User& user)
{
    const auto label = [](const char* key) { return QCoreApplication::translate("ClientLogEvent", key).toStdString(); };
    // Each name is added independently and only if non-empty, so a user with only a first name
    // yields cs3 without cs2.
    if (!user.user_last_name().empty()) {
        event.addKeyValuePair("cs2Label", label("userLastName"));
        event.addKeyValuePair("cs2", user.user_last_name());
    }
    if (!user.user_first_name().empty()) {
        event.addKeyValuePair("cs3Label", label("userFirstName"));
        event.addKeyValuePair("cs3", user.user_first_name());
    }
    // The middle name is optional, so its presence is tested here rather than in HasNamesOfUser.
    // For last name "Roe", first name "Ann" and no middle name, only cs2 and cs3 are added.
    if (user.user_middle_name_enum_case() == brel::data::User::kUserMiddleName && !user.user_middle_name().empty()) {
        event.addKeyValuePair("cs4Label", label("userMiddleName"));
        event.addKeyValuePair("cs4", user.user_middle_name());
    }
}

}  // namespace

// Same steps as the deletion constructors; the insert family uses severity 4 and the class ids 24
// to 27, 30, 31 and 33.
InsertDocumentKeyLogEvent::InsertDocumentKeyLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 25;
    m_cefName = QCoreApplication::translate("InsertDocumentKeyLogEvent", "Name").toStdString();
    m_cefSeverity = 4;
    // carriedOut takes the reply type matching this event; the constructors below differ only in
    // it, the class id and the translation context.
    m_succeeded = carriedOut<brel::data::InsertDocumentKeyReply>();
    addKeyValuePair("cnt", count(m_succeeded));
}

InsertDocumentKeyLogEvent::~InsertDocumentKeyLogEvent() = default;

InsertDocumentLogEvent::InsertDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 24;
    m_cefName = QCoreApplication::translate("InsertDocumentLogEvent", "Name").toStdString();
    m_cefSeverity = 4;
    m_succeeded = carriedOut<brel::data::InsertDocumentReply>();
    addKeyValuePair("cnt", count(m_succeeded));
}

InsertDocumentLogEvent::~InsertDocumentLogEvent() = default;

InsertFolderKeyLogEvent::InsertFolderKeyLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 27;
    m_cefName = QCoreApplication::translate("InsertFolderKeyLogEvent", "Name").toStdString();
    m_cefSeverity = 4;
    m_succeeded = carriedOut<brel::data::InsertFolderKeyReply>();
    addKeyValuePair("cnt", count(m_succeeded));
}

InsertFolderKeyLogEvent::~InsertFolderKeyLogEvent() = default;

InsertFolderLogEvent::InsertFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 26;
    m_cefName = QCoreApplication::translate("InsertFolderLogEvent", "Name").toStdString();
    m_cefSeverity = 4;
    m_succeeded = carriedOut<brel::data::InsertFolderReply>();
    addKeyValuePair("cnt", count(m_succeeded));
}

InsertFolderLogEvent::~InsertFolderLogEvent() = default;

InsertMessageDocumentLogEvent::InsertMessageDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 31;
    m_cefName = QCoreApplication::translate("InsertMessageDocumentLogEvent", "Name").toStdString();
    m_cefSeverity = 4;
    m_succeeded = carriedOut<brel::data::InsertMessageDocumentReply>();
    addKeyValuePair("cnt", count(m_succeeded));
}

InsertMessageDocumentLogEvent::~InsertMessageDocumentLogEvent() = default;

InsertMessageLogEvent::InsertMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 30;
    m_cefName = QCoreApplication::translate("InsertMessageLogEvent", "Name").toStdString();
    m_cefSeverity = 4;
    m_succeeded = carriedOut<brel::data::InsertMessageReply>();
    addKeyValuePair("cnt", count(m_succeeded));
}

InsertMessageLogEvent::~InsertMessageLogEvent() = default;

InsertMessageUserLogEvent::InsertMessageUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 33;
    m_cefName = QCoreApplication::translate("InsertMessageUserLogEvent", "Name").toStdString();
    m_cefSeverity = 4;
    m_succeeded = carriedOut<brel::data::InsertMessageUserReply>();
    addKeyValuePair("cnt", count(m_succeeded));
}

InsertMessageUserLogEvent::~InsertMessageUserLogEvent() = default;
// The id checks all precede the cn pairs, but the name checks come after them. With details on, a
// request lacking the document name or the user's names returns false after cn1 and cn2 are
// already on the event.
bool InsertDocumentKeyLogEvent::handleEvent()
{
    brel::data::InsertDocumentKeyRequest request;
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    // Checking presence first gives each missing part its own warning; an unset submessage would
    // otherwise read as protobuf's default instance.
    if (!request.has_document_key()) {
        warn("Bad document key!");
        return false;
    }
    const auto& key = request.document_key();
    if (!key.has_document_key_document()) {
        warn("Bad document key document!");
        return false;
    }
    if (!key.has_document_key_user()) {
        warn("Bad document key user!");
        return false;
    }
    // References into request, which lives until the method returns.
    const brel::data::Document& record = key.document_key_document();
    const brel::data::User& user = key.document_key_user();
    // Both ids must be present and non-null before anything is logged: the document goes in cn1,
    // the user in cn2.
    if (record.document_id_enum_case() != brel::data::Document::kDocumentId) {
        warn("Bad document id!");
        return false;
    }
    if (user.user_id_enum_case() != brel::data::User::kUserId) {
        warn("Bad user id!");
        return false;
    }
    if (DbId(record.document_id()).null()) {
        warn("Invalid document id!");
        return false;
    }
    if (DbId(user.user_id()).null()) {
        warn("Invalid user id!");
        return false;
    }
    addKeyValuePair("cn1Label", label("documentId"));
    addKeyValuePair("cn1", static_cast<std::int32_t>(record.document_id()));
    addKeyValuePair("cn2Label", label("userId"));
    addKeyValuePair("cn2", static_cast<std::int32_t>(user.user_id()));
    // With details off, the method ends here with true and the name fields are neither checked nor
    // logged, so a request without them is accepted.
    if (!addEventDetails()) {
        return true;
    }
    if (record.document_name_enum_case() != brel::data::Document::kDocumentName) {
        warn("Bad document name!");
        return false;
    }
    // HasNamesOfUser issues its own qWarning, so no warn call is needed here.
    if (!HasNamesOfUser(user)) {
        return false;
    }
    if (!record.document_name().empty()) {
        addKeyValuePair("cs1Label", label("documentName"));
        addKeyValuePair("cs1", record.document_name());
    }
    // The user names land in cs2 to cs4, leaving cs1 to the document name added above.
    AddNamesOfUser(*this, user);
    return true;
}

// Same sequence as InsertDocumentKeyLogEvent with a folder in place of the document: folder id in
// cn1, user id in cn2, folder name in cs1.
bool InsertFolderKeyLogEvent::handleEvent()
{
    brel::data::InsertFolderKeyRequest request;
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    if (!request.has_folder_key()) {
        warn("Bad folder key!");
        return false;
    }
    const auto& key = request.folder_key();
    if (!key.has_folder_key_folder()) {
        warn("Bad folder key folder!");
        return false;
    }
    if (!key.has_folder_key_user()) {
        warn("Bad folder key user!");
        return false;
    }
    const brel::data::Folder& record = key.folder_key_folder();
    const brel::data::User& user = key.folder_key_user();
    if (record.folder_id_enum_case() != brel::data::Folder::kFolderId) {
        warn("Bad folder id!");
        return false;
    }
    if (user.user_id_enum_case() != brel::data::User::kUserId) {
        warn("Bad user id!");
        return false;
    }
    if (DbId(record.folder_id()).null()) {
        warn("Invalid folder id!");
        return false;
    }
    if (DbId(user.user_id()).null()) {
        warn("Invalid user id!");
        return false;
    }
    addKeyValuePair("cn1Label", label("folderId"));
    addKeyValuePair("cn1", static_cast<std::int32_t>(record.folder_id()));
    addKeyValuePair("cn2Label", label("userId"));
    addKeyValuePair("cn2", static_cast<std::int32_t>(user.user_id()));
    if (!addEventDetails()) {
        return true;
    }
    if (record.folder_name_enum_case() != brel::data::Folder::kFolderName) {
        warn("Bad folder name!");
        return false;
    }
    if (!HasNamesOfUser(user)) {
        return false;
    }
    if (!record.folder_name().empty()) {
        addKeyValuePair("cs1Label", label("folderName"));
        addKeyValuePair("cs1", record.folder_name());
    }
    AddNamesOfUser(*this, user);
    return true;
}

// The id of the new document comes from the reply and the name from the request. Both payloads
// must therefore parse, and the request must carry a document, even when details are off.
bool InsertDocumentLogEvent::handleEvent()
{
    brel::data::InsertDocumentRequest request;
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    brel::data::InsertDocumentReply reply;
    if (!reply.ParseFromString(m_reply)) {
        warn("ParseFromString failed!");
        return false;
    }
    if (!request.has_document()) {
        warn("Bad document!");
        return false;
    }
    // Only the reply's id is logged. For reply document_id 57 and a request naming "Budget", the
    // line gains cn1=57 and, with details on, cs1=Budget.
    if (reply.document_id_enum_case() != brel::data::InsertDocumentReply::kDocumentId) {
        warn("Bad document id!");
        return false;
    }
    if (DbId(reply.document_id()).null()) {
        warn("Invalid document id!");
        return false;
    }
    addKeyValuePair("cn1Label", label("documentId"));
    addKeyValuePair("cn1", static_cast<std::int32_t>(reply.document_id()));
    // Same early return as the key events: with details off, the result is true with cn1 only.
    if (!addEventDetails()) {
        return true;
    }
    // The name case is checked only on the details path, so its absence fails the event only when
    // details are on.
    const brel::data::Document& document = request.document();
    if (document.document_name_enum_case() != brel::data::Document::kDocumentName) {
        warn("Bad document name!");
        return false;
    }
    if (!document.document_name().empty()) {
        addKeyValuePair("cs1Label", label("documentName"));
        addKeyValuePair("cs1", document.document_name());
    }
    return true;
}

// Unlike the document case, the reply is read first and the request only when details are on. With
// details off, a request that does not parse still gives true with the folder id in cn1.
bool InsertFolderLogEvent::handleEvent()
{
    brel::data::InsertFolderReply reply;
    if (!reply.ParseFromString(m_reply)) {
        warn("ParseFromString failed!");
        return false;
    }
    // A reply without a usable folder id fails the event whatever the details setting.
    if (reply.folder_id_enum_case() != brel::data::InsertFolderReply::kFolderId) {
        warn("Bad folder id!");
        return false;
    }
    if (DbId(reply.folder_id()).null()) {
        warn("Invalid folder id!");
        return false;
    }
    addKeyValuePair("cn1Label", label("folderId"));
    addKeyValuePair("cn1", static_cast<std::int32_t>(reply.folder_id()));
    if (!addEventDetails()) {
        return true;
    }
    // Parsed late because only the folder name comes from the request.
    brel::data::InsertFolderRequest request;
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    if (!request.has_folder()) {
        warn("Bad folder!");
        return false;
    }
    const brel::data::Folder& folder = request.folder();
    if (folder.folder_name_enum_case() != brel::data::Folder::kFolderName) {
        warn("Bad folder name!");
        return false;
    }
    if (!folder.folder_name().empty()) {
        addKeyValuePair("cs1Label", label("folderName"));
        addKeyValuePair("cs1", folder.folder_name());
    }
    return true;
}

// Same order as the folder case: the message id from the reply goes into cn1, and the subject from
// the request goes into cs1 only on the details path.
bool InsertMessageLogEvent::handleEvent()
{
    brel::data::InsertMessageReply reply;
    if (!reply.ParseFromString(m_reply)) {
        warn("ParseFromString failed!");
        return false;
    }
    if (reply.message_id_enum_case() != brel::data::InsertMessageReply::kMessageId) {
        warn("Bad message id!");
        return false;
    }
    if (DbId(reply.message_id()).null()) {
        warn("Invalid message id!");
        return false;
    }
    addKeyValuePair("cn1Label", label("messageId"));
    addKeyValuePair("cn1", static_cast<std::int32_t>(reply.message_id()));
    if (!addEventDetails()) {
        return true;
    }
    brel::data::InsertMessageRequest request;
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    if (!request.has_message()) {
        warn("Bad message!");
        return false;
    }
    const brel::data::Message& message = request.message();
    if (message.message_subject_enum_case() != brel::data::Message::kMessageSubject) {
        warn("Bad message subject!");
        return false;
    }
    if (!message.message_subject().empty()) {
        addKeyValuePair("cs1Label", label("messageSubject"));
        addKeyValuePair("cs1", message.message_subject());
    }
    return true;
}

// A new link between a message and a document is logged by its two ids, the message in cn1 and the
// document in cn2; there is no details path.
bool InsertMessageDocumentLogEvent::handleEvent()
{
    brel::data::InsertMessageDocumentRequest request;
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    if (!request.has_message_document()) {
        warn("Bad message document!");
        return false;
    }
    const brel::data::MessageDocument& link = request.message_document();
    if (link.message_document_message_id_enum_case() != brel::data::MessageDocument::kMessageDocumentMessageId) {
        warn("Bad message document message id!");
        return false;
    }
    if (link.message_document_document_id_enum_case() != brel::data::MessageDocument::kMessageDocumentDocumentId) {
        warn("Bad message document document id!");
        return false;
    }
    // Both ids are checked before either pair is added, so cn1 and cn2 are added together or not
    // at all.
    if (DbId(link.message_document_message_id()).null()) {
        warn("Invalid message id!");
        return false;
    }
    if (DbId(link.message_document_document_id()).null()) {
        warn("Invalid document id!");
        return false;
    }
    addKeyValuePair("cn1Label", label("messageId"));
    addKeyValuePair("cn1", static_cast<std::int32_t>(link.message_document_message_id()));
    addKeyValuePair("cn2Label", label("documentId"));
    addKeyValuePair("cn2", static_cast<std::int32_t>(link.message_document_document_id()));
    return true;
}

// The link to a user is read from the request's message field, whose message_user fields carry the
// two ids.
bool InsertMessageUserLogEvent::handleEvent()
{
    brel::data::InsertMessageUserRequest request;
    if (!request.ParseFromString(m_request)) {
        warn("ParseFromString failed!");
        return false;
    }
    // A missing message field gets its own warning instead of failing later on the id cases.
    if (!request.has_message()) {
        warn("Bad message user!");
        return false;
    }
    const brel::data::Message& addressee = request.message();
    if (addressee.message_user_message_id_enum_case() != brel::data::Message::kMessageUserMessageId) {
        warn("Bad message user message id!");
        return false;
    }
    if (addressee.message_user_user_id_enum_case() != brel::data::Message::kMessageUserUserId) {
        warn("Bad message user user id!");
        return false;
    }
    if (DbId(addressee.message_user_message_id()).null()) {
        warn("Invalid message id!");
        return false;
    }
    if (DbId(addressee.message_user_user_id()).null()) {
        warn("Invalid user id!");
        return false;
    }
    // Message id in cn1 and user id in cn2, matching DeleteMessageUserLogEvent.
    addKeyValuePair("cn1Label", label("messageId"));
    addKeyValuePair("cn1", static_cast<std::int32_t>(addressee.message_user_message_id()));
    addKeyValuePair("cn2Label", label("userId"));
    addKeyValuePair("cn2", static_cast<std::int32_t>(addressee.message_user_user_id()));
    return true;
}

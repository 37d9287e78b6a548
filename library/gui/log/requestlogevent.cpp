/*
 * Builds the audit line for a client-local request from its serialized body. operator() yields a
 * line, formatted with cef::None, only when both auditEvent() and handleEvent() return true, and
 * an empty string otherwise. Subclasses reach the moved record through handleDocument or
 * handleMessage. Each of these rejects the record with a warning when its id is unset, when its
 * name is unset but required, or when DbId reads the id as null. Only then does addMoved write the
 * fields.
 */
#include "requestlogevent.h"

#include "dbid.h"
#include "document3.pb.h"
#include "message3.pb.h"

RequestLogEvent::RequestLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                 const std::string& request, QObject* parent)
    : ClientLogEvent(parent), m_majorOpcode(majorOpcode), m_minorOpcode(minorOpcode), m_request(request)
{
}

RequestLogEvent::~RequestLogEvent() = default;

std::string RequestLogEvent::operator()()
{
    // The && stops early, so handleEvent() is called only when auditEvent() is true.
    if (auditEvent() && handleEvent()) {
        return logEvent(cef::None);
    }
    return {};
}

bool RequestLogEvent::handleDocument(const brel::data::Document& document, std::int32_t size,
                                     NameRequired nameRequired, Direction direction)
{
    if (document.document_id_enum_case() != brel::data::Document::kDocumentId) {
        warn("Bad document id!");
        return false;
    }
    if (nameRequired == NameRequired::Yes &&
        document.document_name_enum_case() != brel::data::Document::kDocumentName) {
        warn("Bad document name!");
        return false;
    }
    // An id that is set but that DbId reads as null still fails the record.
    if (DbId(document.document_id()).null()) {
        warn("Invalid document id!");
        return false;
    }
    // The name is passed even when it was not required; addMoved leaves it out when it is empty.
    addMoved(label("documentId"), document.document_id(), size, direction, label("documentName"),
             document.document_name());
    return true;
}

bool RequestLogEvent::handleMessage(const brel::data::Message& message, std::int32_t size,
                                    NameRequired nameRequired, Direction direction)
{
    if (message.message_id_enum_case() != brel::data::Message::kMessageId) {
        warn("Bad message id!");
        return false;
    }
    if (nameRequired == NameRequired::Yes &&
        message.message_subject_enum_case() != brel::data::Message::kMessageSubject) {
        warn("Bad message subject!");
        return false;
    }
    if (DbId(message.message_id()).null()) {
        warn("Invalid message id!");
        return false;
    }
    addMoved(label("messageId"), message.message_id(), size, direction, label("messageSubject"),
             message.message_subject());
    return true;
}

void RequestLogEvent::addMoved(const std::string& idLabel, std::int32_t id, std::int32_t size, Direction direction,
                               const std::string& nameLabel, const std::string& name)
{
    addKeyValuePair("cn1Label", idLabel);
    addKeyValuePair("cn1", id);
    // The id pair is written in every case; the direction, amount and name need event details.
    if (!addEventDetails()) {
        return;
    }
    // Out gives deviceDirection=1 with the size under "out", and In gives 0 with "in". For
    // example, Out with size 2048 writes deviceDirection=1 and out=2048.
    addKeyValuePair("deviceDirection", static_cast<std::int32_t>(direction == Direction::Out ? 1 : 0));
    addKeyValuePair(direction == Direction::Out ? "out" : "in", size);
    if (!name.empty()) {
        addKeyValuePair("cs1Label", nameLabel);
        addKeyValuePair("cs1", name);
    }
}

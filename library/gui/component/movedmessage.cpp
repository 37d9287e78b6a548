/*
 * Finds the innermost live MovedMessage with a given id and lends its subject. The record stores
 * only the subject's address.
 */
#include "movedmessage.h"

MovedMessage::MovedMessage(const std::int32_t messageId, const std::string& subject)
    : m_messageId(messageId), m_subject(&subject)
{
}

const std::string* MovedMessage::SubjectOf(const std::int32_t messageId)
{
    const MovedMessage* moved = Innermost([&](const MovedMessage& record) { return record.m_messageId == messageId; });
    return moved == nullptr ? nullptr : moved->m_subject;
}

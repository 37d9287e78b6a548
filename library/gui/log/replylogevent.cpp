/*
 * Turns a server reply into one audited log line. The constructor stores the opcodes, request,
 * ercodes and reply, and judges success from the ercodes alone. operator() gates on the audit bit
 * and handleEvent(), then adds the reason and, where details are audited, the translated error
 * text, before handleSuccess() or handleFailure() write the line. Error texts come from a
 * catalogue keyed by major ercode and are translated only when used.
 */
#include "replylogevent.h"

#include <QCoreApplication>

namespace {

// Pairs a major ercode with the catalogue key of its text.
struct ErrorMessage {
    common::Ercode ercode;
    const char* key;
};

// QT_TRANSLATE_NOOP only marks each key for extraction under the ReplyLogEvent context;
// translate() looks it up when it is used. Codes missing here fall back to UnknownErMsg.
constexpr ErrorMessage ErrorMessages[] = {
    {4, QT_TRANSLATE_NOOP("ReplyLogEvent", "DatabaseExecuteStatementErMsg")},
    {7, QT_TRANSLATE_NOOP("ReplyLogEvent", "DatabasePrepareStatementErMsg")},
    {8, QT_TRANSLATE_NOOP("ReplyLogEvent", "DatabaseRuntimeErMsg")},
    {9, QT_TRANSLATE_NOOP("ReplyLogEvent", "ProtoParseFromStringErMsg")},
    {10, QT_TRANSLATE_NOOP("ReplyLogEvent", "ProtoSerializeToStringErMsg")},
    {15, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadDocumentIdErMsg")},
    {19, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadDocumentKeyIdErMsg")},
    {22, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadDocumentSysEndErMsg")},
    {26, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadFolderIdErMsg")},
    {30, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadFolderKeyIdErMsg")},
    {35, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadGroupIdErMsg")},
    {39, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadGroupKeyIdErMsg")},
    {44, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadIdErMsg")},
    {46, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageDocumentDocumentIdErMsg")},
    {47, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageDocumentMessageIdErMsg")},
    {50, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageFolderIdErMsg")},
    {51, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageFolderNameErMsg")},
    {52, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageFolderParentIdErMsg")},
    {53, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageFolderUserIdErMsg")},
    {54, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageIdErMsg")},
    {55, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageSubjectErMsg")},
    {56, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageTimeDifferentialErMsg")},
    {58, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageUserIdErMsg")},
    {59, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageUserMessageIdErMsg")},
    {60, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageUserUserIdErMsg")},
    {62, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadNameErMsg")},
    {63, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadPasswordErMsg")},
    {64, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadSequenceValueErMsg")},
    {65, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadServerTimezoneErMsg")},
    {66, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadSessionIdErMsg")},
    {73, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadUserGroupGroupIdErMsg")},
    {74, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadUserGroupIdErMsg")},
    {75, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadUserIdErMsg")},
    {80, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceCannotAllocateMessageBlockErMsg")},
    {81, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceDecryptionAuthenticationErMsg")},
    {82, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceEncryptionAuthenticationErMsg")},
    {83, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceInsertSessionRecordErMsg")},
    {85, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceInvalidMajorProtocolErMsg")},
    {86, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceInvalidMinorProtocolErMsg")},
    {90, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceNoDataFoundErMsg")},
    {92, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceNoUserFoundErMsg")},
    {94, QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceVerifyMessageDatabaseErMsg")},
};

}  // namespace

// m_succeeded is judged by the ErrorCodes rule with a default diagnostic record and 0, so the
// reply body is not read here; a subclass whose reply has a body overwrites it, as
// AuthenticateUserLogEvent does.
ReplyLogEvent::ReplyLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
                             common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
                             QObject* parent)
    : ClientLogEvent(parent), m_majorOpcode(majorOpcode), m_minorOpcode(minorOpcode), m_request(request),
      m_majorErcode(majorErcode), m_minorErcode(minorErcode), m_reply(reply),
      m_succeeded(common::JudgeParsedReply(common::ReplyRule::ErrorCodes, majorErcode, minorErcode,
                                           brel::data::SQLDiagRec::default_instance(), 0)
                      .succeeded())
{
}

ReplyLogEvent::~ReplyLogEvent() = default;

const char* ReplyLogEvent::errorMessageKey(common::Ercode majorErcode)
{
    // A linear scan in which the first entry with the code wins; the key is returned untranslated.
    for (const ErrorMessage& message : ErrorMessages) {
        if (message.ercode == majorErcode) {
            return message.key;
        }
    }
    return QT_TRANSLATE_NOOP("ReplyLogEvent", "UnknownErMsg");
}

std::string ReplyLogEvent::operator()()
{
    // The audit bit is checked before handleEvent(), so an unaudited severity never runs a
    // subclass's handler; either gate failing returns an empty string and writes nothing.
    if (!auditEvent() || !handleEvent()) {
        return {};
    }
    // Success adds neither reason nor msg; the outcome pair comes later, inside logEvent().
    if (m_succeeded) {
        return handleSuccess();
    }
    // A refusal that came with error codes (0,0) has no reason to name.
    if (m_majorErcode != 0) {
        // For major ercode 26 the line gets reason=26 and, when bit severity + 10 is set, msg with
        // the translated text of that code's key.
        addKeyValuePair("reason", static_cast<std::int32_t>(m_majorErcode));
        if (addEventDetails()) {
            addKeyValuePair("msg", QCoreApplication::translate("ReplyLogEvent", errorMessageKey(m_majorErcode))
                                       .toStdString());
        }
    }
    return handleFailure();
}

// Subclasses may override these to add pairs before calling logEvent(); each returns the full
// line, or an empty one when logEvent() refuses.
std::string ReplyLogEvent::handleSuccess()
{
    return logEvent(cef::Success);
}

std::string ReplyLogEvent::handleFailure()
{
    return logEvent(cef::Failure);
}

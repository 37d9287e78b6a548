#include "replylogevent.h"

#include <QCoreApplication>

namespace {

struct ErrorMessage {
    common::Ercode ercode;
    const char* key;
};

constexpr ErrorMessage ErrorMessages[] = {
    {4, "DatabaseExecuteStatementErMsg"},
    {7, "DatabasePrepareStatementErMsg"},
    {8, "DatabaseRuntimeErMsg"},
    {9, "ProtoParseFromStringErMsg"},
    {10, "ProtoSerializeToStringErMsg"},
    {15, "ServiceBadDocumentIdErMsg"},
    {19, "ServiceBadDocumentKeyIdErMsg"},
    {22, "ServiceBadDocumentSysEndErMsg"},
    {26, "ServiceBadFolderIdErMsg"},
    {30, "ServiceBadFolderKeyIdErMsg"},
    {35, "ServiceBadGroupIdErMsg"},
    {39, "ServiceBadGroupKeyIdErMsg"},
    {44, "ServiceBadIdErMsg"},
    {46, "ServiceBadMessageDocumentDocumentIdErMsg"},
    {47, "ServiceBadMessageDocumentMessageIdErMsg"},
    {50, "ServiceBadMessageFolderIdErMsg"},
    {51, "ServiceBadMessageFolderNameErMsg"},
    {52, "ServiceBadMessageFolderParentIdErMsg"},
    {53, "ServiceBadMessageFolderUserIdErMsg"},
    {54, "ServiceBadMessageIdErMsg"},
    {55, "ServiceBadMessageSubjectErMsg"},
    {56, "ServiceBadMessageTimeDifferentialErMsg"},
    {58, "ServiceBadMessageUserIdErMsg"},
    {59, "ServiceBadMessageUserMessageIdErMsg"},
    {60, "ServiceBadMessageUserUserIdErMsg"},
    {62, "ServiceBadNameErMsg"},
    {63, "ServiceBadPasswordErMsg"},
    {64, "ServiceBadSequenceValueErMsg"},
    {65, "ServiceBadServerTimezoneErMsg"},
    {66, "ServiceBadSessionIdErMsg"},
    {73, "ServiceBadUserGroupGroupIdErMsg"},
    {74, "ServiceBadUserGroupIdErMsg"},
    {75, "ServiceBadUserIdErMsg"},
    {80, "ServiceCannotAllocateMessageBlockErMsg"},
    {81, "ServiceDecryptionAuthenticationErMsg"},
    {82, "ServiceEncryptionAuthenticationErMsg"},
    {83, "ServiceInsertSessionRecordErMsg"},
    {85, "ServiceInvalidMajorProtocolErMsg"},
    {86, "ServiceInvalidMinorProtocolErMsg"},
    {90, "ServiceNoDataFoundErMsg"},
    {92, "ServiceNoUserFoundErMsg"},
    {94, "ServiceVerifyMessageDatabaseErMsg"},
};

}  // namespace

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
    for (const ErrorMessage& message : ErrorMessages) {
        if (message.ercode == majorErcode) {
            return message.key;
        }
    }
    return "UnknownErMsg";
}

std::string ReplyLogEvent::operator()()
{
    if (!auditEvent() || !handleEvent()) {
        return {};
    }
    if (m_succeeded) {
        return handleSuccess();
    }
    // A refusal that came with error codes (0,0) has no reason to name.
    if (m_majorErcode != 0) {
        addKeyValuePair("reason", static_cast<std::int32_t>(m_majorErcode));
        if (addEventDetails()) {
            addKeyValuePair("msg", QCoreApplication::translate("ReplyLogEvent", errorMessageKey(m_majorErcode))
                                       .toStdString());
        }
    }
    return handleFailure();
}

std::string ReplyLogEvent::handleSuccess()
{
    return logEvent(cef::Success);
}

std::string ReplyLogEvent::handleFailure()
{
    return logEvent(cef::Failure);
}

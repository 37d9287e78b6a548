#pragma once

#include <cstdint>

namespace common {

// Error codes travel in (major, minor) pairs on replies; (0, 0) alone is
// success. The server codes are shared with the server and keep their values.
using Ercode = std::int32_t;

inline constexpr Ercode NoEr = 0;
// No reply header has been read yet; a 1 received from the server reads as NoEr.
inline constexpr Ercode NullEr = 1;
// Made by the client, always with minor 1: no usable reply came back.
inline constexpr Ercode ServiceNoReplyEr = -1;

// Sent by the server as the major code.
inline constexpr Ercode DatabaseConnectionEr = 3;
inline constexpr Ercode DatabaseExecuteStatementEr = 4;
inline constexpr Ercode DatabaseInvalidArgumentEr = 5;
inline constexpr Ercode DatabaseNullPointerEr = 6;
inline constexpr Ercode DatabasePrepareStatementEr = 7;
inline constexpr Ercode DatabaseRuntimeEr = 8;
inline constexpr Ercode ProtoParseFromStringEr = 9;
inline constexpr Ercode ProtoSerializeToStringEr = 10;
inline constexpr Ercode ServiceBadDocumentIdEr = 15;
inline constexpr Ercode ServiceBadDocumentKeyIdEr = 19;
inline constexpr Ercode ServiceBadDocumentSysEndEr = 22;
inline constexpr Ercode ServiceBadFolderIdEr = 26;
inline constexpr Ercode ServiceBadFolderKeyIdEr = 30;
inline constexpr Ercode ServiceBadGroupIdEr = 35;
inline constexpr Ercode ServiceBadGroupKeyIdEr = 39;
inline constexpr Ercode ServiceBadIdEr = 44;
inline constexpr Ercode ServiceBadMessageDocumentDocumentIdEr = 46;
inline constexpr Ercode ServiceBadMessageDocumentMessageIdEr = 47;
inline constexpr Ercode ServiceBadMessageFolderIdEr = 50;
inline constexpr Ercode ServiceBadMessageFolderNameEr = 51;
inline constexpr Ercode ServiceBadMessageFolderParentIdEr = 52;
inline constexpr Ercode ServiceBadMessageFolderUserIdEr = 53;
inline constexpr Ercode ServiceBadMessageIdEr = 54;
inline constexpr Ercode ServiceBadMessageSubjectEr = 55;
inline constexpr Ercode ServiceBadMessageTimeDifferentialEr = 56;
inline constexpr Ercode ServiceBadMessageUserIdEr = 58;
inline constexpr Ercode ServiceBadMessageUserMessageIdEr = 59;
inline constexpr Ercode ServiceBadMessageUserUserIdEr = 60;
inline constexpr Ercode ServiceBadNameEr = 62;
inline constexpr Ercode ServiceBadPasswordEr = 63;
inline constexpr Ercode ServiceBadSequenceValueEr = 64;
inline constexpr Ercode ServiceBadServerTimezoneEr = 65;
inline constexpr Ercode ServiceBadSessionIdEr = 66;
inline constexpr Ercode ServiceBadUserGroupGroupIdEr = 73;
inline constexpr Ercode ServiceBadUserGroupIdEr = 74;
inline constexpr Ercode ServiceBadUserIdEr = 75;
inline constexpr Ercode ServiceCannotAllocateMessageBlockEr = 80;
inline constexpr Ercode ServiceDecryptionAuthenticationEr = 81;
inline constexpr Ercode ServiceEncryptionAuthenticationEr = 82;
inline constexpr Ercode ServiceInsertSessionRecordEr = 83;
inline constexpr Ercode ServiceInvalidMajorProtocolEr = 85;
inline constexpr Ercode ServiceInvalidMinorProtocolEr = 86;
inline constexpr Ercode ServiceNoDataFoundEr = 90;
inline constexpr Ercode ServiceNoUserFoundEr = 92;
inline constexpr Ercode ServiceVerifyMessageDatabaseEr = 94;

}  // namespace common

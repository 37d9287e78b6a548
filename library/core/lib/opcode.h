/*
 * Lists the operation codes as 32-bit integers in four groups. These are two general values, the
 * server operations as positive majors, the client-local actions as negative majors, and the
 * negative context minors. No two names in this header share a value, so a code names one
 * operation whichever list it comes from. NewDocumentKeys and NewFolderKeys are each one name used
 * in two roles.
 */
#pragma once

#include <cstdint>

namespace common {

// Operation codes travel in (major, minor) pairs on the bus and in the frame
// header. The server operations are shared with the server and must keep
// their values; the negative codes never leave the process.
using Opcode = std::int32_t;

// General values.
inline constexpr Opcode DefaultOpcode = 1;
// Both general values lie below 3, the lowest server operation, so neither can be taken for one.
inline constexpr Opcode NullOpcode = 2;

// Server operations (major codes).
inline constexpr Opcode AuthenticateUser = 3;
// After the first two, each verb keeps to one run of values: Delete 6 to 18, Insert 20 to 33,
// Reset 35 to 37, Select 39 to 54, Update 56 to 69 and Verify 70 to 75.
inline constexpr Opcode TerminateUserSession = 4;
inline constexpr Opcode DeleteDocumentKey = 6;
inline constexpr Opcode DeleteDocument = 7;
inline constexpr Opcode DeleteDocumentWebpage = 8;
inline constexpr Opcode DeleteFolderKey = 9;
inline constexpr Opcode DeleteFolder = 10;
inline constexpr Opcode DeleteMessageDocument = 13;
inline constexpr Opcode DeleteMessageFolder = 14;
inline constexpr Opcode DeleteMessage = 15;
inline constexpr Opcode DeleteMessageUser = 16;
inline constexpr Opcode DeleteUserGroup = 17;
inline constexpr Opcode DeleteUserGroupUser = 18;
inline constexpr Opcode InsertDictionary = 20;
inline constexpr Opcode InsertDocumentKey = 21;
inline constexpr Opcode InsertDocument = 22;
inline constexpr Opcode InsertDocumentWebpage = 23;
inline constexpr Opcode InsertFolderKey = 24;
inline constexpr Opcode InsertFolder = 25;
inline constexpr Opcode InsertMessageDocument = 28;
inline constexpr Opcode InsertMessageFolder = 29;
inline constexpr Opcode InsertMessage = 30;
inline constexpr Opcode InsertMessageUser = 31;
inline constexpr Opcode InsertUserGroup = 32;
inline constexpr Opcode InsertUserGroupUser = 33;
inline constexpr Opcode ResetPassword = 35;
inline constexpr Opcode ResetUserEmailAddress = 36;
inline constexpr Opcode ResetUserName = 37;
inline constexpr Opcode SelectDictionary = 39;
inline constexpr Opcode SelectDocumentKey = 40;
inline constexpr Opcode SelectDocument = 41;
inline constexpr Opcode SelectDocumentWebpage = 42;
inline constexpr Opcode SelectFolderKey = 43;
inline constexpr Opcode SelectFolder = 44;
inline constexpr Opcode SelectGroupKey = 45;
inline constexpr Opcode SelectGroup = 46;
inline constexpr Opcode SelectMessageDocument = 48;
inline constexpr Opcode SelectMessageFolder = 49;
inline constexpr Opcode SelectMessage = 50;
inline constexpr Opcode SelectMessageUser = 51;
inline constexpr Opcode SelectUserGroup = 52;
inline constexpr Opcode SelectUserGroupUser = 53;
inline constexpr Opcode SelectUser = 54;
inline constexpr Opcode UpdateDocumentKey = 56;
inline constexpr Opcode UpdateDocument = 57;
inline constexpr Opcode UpdateDocumentWebpage = 58;
inline constexpr Opcode UpdateFolderKey = 59;
inline constexpr Opcode UpdateFolder = 60;
inline constexpr Opcode UpdateMessageFolder = 64;
inline constexpr Opcode UpdateMessage = 65;
inline constexpr Opcode UpdateMessageUser = 66;
inline constexpr Opcode UpdateUserGroup = 67;
inline constexpr Opcode UpdateUserGroupUser = 68;
inline constexpr Opcode UpdateUser = 69;
inline constexpr Opcode VerifyDisableMultiFactorAuthentication = 70;
inline constexpr Opcode VerifyEnableMultiFactorAuthentication = 71;
inline constexpr Opcode VerifyMultiFactorAuthenticationAuthcode = 72;
inline constexpr Opcode VerifyPasswordReset = 73;
inline constexpr Opcode VerifyUserEmailAddressReset = 74;
inline constexpr Opcode VerifyUserNameReset = 75;

// Client-local actions (major codes).
inline constexpr Opcode LogEventCopyDocumentToClipboard = -12;
// The LogEvent codes, -12 to -21, share their action names with AuditEvent minors in evcode.h but
// not their numbers, so neither set can stand for the other.
inline constexpr Opcode LogEventCopyMessageToClipboard = -13;
inline constexpr Opcode LogEventExportDocumentToPdfFile = -14;
inline constexpr Opcode LogEventExportDocumentToTextFile = -15;
inline constexpr Opcode LogEventExportMessageToPdfFile = -16;
inline constexpr Opcode LogEventExportMessageToTextFile = -17;
inline constexpr Opcode LogEventPasteDocumentFromClipboard = -18;
inline constexpr Opcode LogEventPasteMessageFromClipboard = -19;
inline constexpr Opcode LogEventPrintDocument = -20;
inline constexpr Opcode LogEventPrintMessage = -21;
// The New codes run from -26 to -31 without a gap.
inline constexpr Opcode NewDocumentBrowser = -26;
inline constexpr Opcode NewDocumentKeys = -27;
inline constexpr Opcode NewFolderKeys = -28;
inline constexpr Opcode NewMessageBrowser = -29;
// Opens a document through a granted key the opener has just read and
// checked; the body is that key.
inline constexpr Opcode NewDocumentEditor = -30;
inline constexpr Opcode NewUserGroupBrowser = -31;
// OpenMessageEditor and OpenMessageReader, -41 and -43, are majors. The other Open codes, from -33
// to -39 and -44, are context minors.
inline constexpr Opcode OpenMessageEditor = -41;
inline constexpr Opcode OpenMessageReader = -43;
inline constexpr Opcode StartClock = -53;
inline constexpr Opcode StopClock = -54;
inline constexpr Opcode UpdateDocumentEditorOptions = -57;

// Context minors: let a window recognise the reply to its own request.
// NewDocumentKeys (-27) and NewFolderKeys (-28) serve as minors as well.
inline constexpr Opcode SaveDocumentAndClose = -1;
// Context minors take -1 to -6, then scattered values from -22 to -52 that no client-local major
// here uses.
inline constexpr Opcode SaveMessageAndClose = -2;
inline constexpr Opcode CopyDocument = -3;
inline constexpr Opcode DisplayDocumentRevision = -4;
// These two, -5 and -6, are separate from the NewDocumentKeys and NewFolderKeys minors, -27 and
// -28.
inline constexpr Opcode BrowseDocumentKeys = -5;
inline constexpr Opcode BrowseFolderKeys = -6;
inline constexpr Opcode MoveDocument = -22;
inline constexpr Opcode MoveFolder = -23;
inline constexpr Opcode MoveMessage = -25;
inline constexpr Opcode OpenDocumentKeyAction = -33;
inline constexpr Opcode OpenDocumentKeyring = -34;
inline constexpr Opcode OpenDocumentAction = -35;
inline constexpr Opcode OpenFolderKey = -36;
inline constexpr Opcode OpenFolderKeyring = -37;
inline constexpr Opcode OpenFolder = -38;
inline constexpr Opcode OpenGroupKey = -39;
inline constexpr Opcode OpenUser = -44;
// Redescribe and Rename each pair a document code with a folder code one apart. RestoreDocument
// has no folder counterpart here.
inline constexpr Opcode RedescribeDocument = -45;
inline constexpr Opcode RedescribeFolder = -46;
inline constexpr Opcode RenameDocument = -48;
inline constexpr Opcode RenameFolder = -49;
inline constexpr Opcode RestoreDocument = -51;
inline constexpr Opcode SelectDocumentRevisions = -52;

}  // namespace common

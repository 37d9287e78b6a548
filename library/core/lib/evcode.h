/*
 * Lists the event codes of the client's bus as 32-bit integers: five major codes, then the minor
 * codes that go with AuditEvent to name the audited action. No two names here share a value.
 */
#pragma once

#include <cstdint>

namespace common {

// Event codes travel in (major, minor) pairs on the bus only.
using Evcode = std::int32_t;

// DefaultEvent is the only positive code here; every other major and every minor is negative.
inline constexpr Evcode DefaultEvent = 1;
inline constexpr Evcode ApplicationStartedEvent = -1;
inline constexpr Evcode TimeoutEvent = -3;
inline constexpr Evcode AuditEvent = -32;
inline constexpr Evcode DocumentEditorOptionsEvent = -47;

// Minor codes of AuditEvent: the audited action.
inline constexpr Evcode AuthenticateUserEvent = -2;
// The minors run from -2 to -60 with gaps, and an unlisted value in that span names no action
// here. Names and values keep one order: alphabetical by name, each value lower than the one
// before.
inline constexpr Evcode CopyDocumentToClipboardEvent = -6;
inline constexpr Evcode CopyMessageToClipboardEvent = -7;
inline constexpr Evcode DeleteDocumentEvent = -8;
inline constexpr Evcode DeleteFolderEvent = -11;
inline constexpr Evcode DeleteMessageDocumentEvent = -14;
inline constexpr Evcode DeleteMessageEvent = -15;
inline constexpr Evcode DeleteMessageUserEvent = -16;
inline constexpr Evcode ExportDocumentToPdfFileEvent = -18;
inline constexpr Evcode ExportDocumentToTextFileEvent = -19;
inline constexpr Evcode ExportMessageToPdfFileEvent = -20;
inline constexpr Evcode ExportMessageToTextFileEvent = -21;
inline constexpr Evcode InsertDocumentEvent = -22;
inline constexpr Evcode InsertDocumentKeyEvent = -23;
inline constexpr Evcode InsertFolderEvent = -24;
inline constexpr Evcode InsertFolderKeyEvent = -25;
inline constexpr Evcode InsertMessageDocumentEvent = -28;
inline constexpr Evcode InsertMessageEvent = -29;
inline constexpr Evcode InsertMessageUserEvent = -30;
inline constexpr Evcode PasteDocumentFromClipboardEvent = -33;
inline constexpr Evcode PasteMessageFromClipboardEvent = -34;
inline constexpr Evcode PrintDocumentEvent = -35;
inline constexpr Evcode PrintMessageEvent = -36;
inline constexpr Evcode SelectDocumentEvent = -37;
inline constexpr Evcode SelectFolderEvent = -39;
inline constexpr Evcode SelectMessageEvent = -43;
inline constexpr Evcode SelectUserEvent = -44;
inline constexpr Evcode TerminateUserSessionEvent = -45;
inline constexpr Evcode UpdateDocumentEvent = -48;
inline constexpr Evcode UpdateFolderEvent = -52;
inline constexpr Evcode UpdateMessageEvent = -60;

}  // namespace common

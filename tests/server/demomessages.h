#pragma once

#include <cstdint>
#include <vector>

namespace testserver {

struct DemoStore;

// A conversation for the message views, on top of the demo content: "mfa-demo"
// (user 2) writes to "demo" (user 1) with Cora Copley on Cc; user 1 replies;
// user 2 answers everyone, with Nico (who has a first name only) on Cc. The
// three messages grant different permissions, so that every content filter
// leaves out a different part of the conversation:
//   opening   view, copy, text, PDF, print, search, reply, reply all, forward
//   reply     view, copy, print, reply               (no text or PDF export)
//   answer    view, text, PDF, reply, reply all, forward  (no copy, no print)
// The reply was created a quarter of a second after a whole second.
inline constexpr std::int32_t CcUserId = 11;
inline constexpr std::int32_t FirstNameOnlyUserId = 12;
inline constexpr std::int32_t ConversationOpeningId = 3101;  // user 2 to user 1, Cc user 11, unread
inline constexpr std::int32_t ConversationReplyId = 3102;    // user 1 to user 2
inline constexpr std::int32_t ConversationAnswerId = 3103;   // user 2 to user 1, Cc user 12, unread
inline constexpr std::uint32_t ConversationOpeningPermissions = 0x7F9;
inline constexpr std::uint32_t ConversationReplyPermissions = 0x149;
inline constexpr std::uint32_t ConversationAnswerPermissions = 0x731;

void AddDemoConversation(DemoStore& store);

// The demo user's draft (DraftMessageId) addressed To "mfa-demo" (user 2)
// and Cc Ada Archer (user 3), with his Plan attached, to which both hold a
// key; and a second document of his own, Budget, in his home folder, to
// which only user 2 holds a key, so that attaching it leaves Ada without one.
inline constexpr std::int32_t DraftToUserId = 2;
inline constexpr std::int32_t DraftCcUserId = 3;
inline constexpr std::int32_t DemoBudgetDocumentId = 1003;
void AddDemoAddressedDraft(DemoStore& store);

// Fills a message folder with count messages of the folder's owner, each
// addressed To user 2, with distinct subjects and dates; returns their ids
// in the order made.
std::vector<std::int32_t> AddGeneratedMessages(DemoStore& store, std::int32_t messageFolderId, int count);

}  // namespace testserver

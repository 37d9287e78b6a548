#pragma once

#include <cstdint>

namespace testserver {

struct DemoStore;

// The demo content, so that a window can be tried against the test server
// without first making everything by hand. "demo" (user 1) owns a home
// folder with a subfolder and two documents; "mfa-demo" (user 2) has given
// the demo user a key to one of his documents and one to his home folder,
// and has sent him a message with that document attached. The message went
// To him and Ada Archer (user 3) with Ben Brook (user 4) on Cc; it carries
// as well the minutes, to which the demo user holds no key, and the vault
// memo, whose key asks for a passcode.
inline constexpr std::int32_t DemoHomeFolderId = 100;        // user 1's user_folder_id
inline constexpr std::int32_t DemoProjectsFolderId = 110;    // under the home folder
inline constexpr std::int32_t DemoWelcomeDocumentId = 1001;  // in the home folder
inline constexpr std::int32_t DemoPlanDocumentId = 1002;     // in the projects folder
inline constexpr std::int32_t OtherHomeFolderId = 200;       // user 2's user_folder_id
inline constexpr std::int32_t OtherNotesDocumentId = 2001;   // keyed to user 1
// Its name reads like markup, as another user may well type it.
inline constexpr std::int32_t OtherMinutesDocumentId = 2002; // keyed to nobody, in his archive
inline constexpr const char* OtherMinutesDocumentName = "Minutes <draft>";
inline constexpr std::int32_t ReceivedSecondToUserId = 3;
inline constexpr std::int32_t ReceivedCcUserId = 4;
inline constexpr std::int32_t DemoRootMessageFolderId = 101; // user 1's user_message_folder_id
inline constexpr std::int32_t DemoArchiveMessageFolderId = 102;
inline constexpr std::int32_t OtherRootMessageFolderId = 201;
inline constexpr std::int32_t ReceivedMessageId = 3001;      // user 2 to user 1, unread
inline constexpr std::int32_t DraftMessageId = 3002;         // user 1's own
inline constexpr const char* WelcomeWebpageUrl = "https://tessarin.invalid/guide";
// Stored in a form QUrl writes differently ("https://tessarin.invalid/User
// Guide"): only the stored text and its hash name this record.
inline constexpr const char* WelcomeUserGuideUrl = "https://Tessarin.invalid/User%20Guide";
// Not secure: the client never lists it.
inline constexpr const char* WelcomeInsecureUrl = "http://tessarin.invalid/plain";

void AddDemoContent(DemoStore& store);

}  // namespace testserver

#pragma once

#include <cstdint>

namespace testserver {

struct DemoStore;

// What "mfa-demo" (user 2) opened to "demo" (user 1) beyond his home folder
// and his notes, so that the document browser has keys of every kind to
// show: the key to home group 1, to which both demo users belong; keys to
// sub-folders of his home folder, one of which holds a keyed sub-folder and a
// keyed document and limits its session to 90 minutes; and, both as folder
// and as document keys, one key for each reason a key cannot be used now.
// The conditions that depend on the date are reckoned from the clock when
// the data is made, so they hold whatever the day.
inline constexpr std::int32_t DemoUsersGroupId = 1;
inline constexpr std::int32_t SharedFolderId = 210;        // in user 2's home; session of 5400 s
inline constexpr std::int32_t SharedDraftsFolderId = 211;  // in the shared folder, keyed too
inline constexpr std::int32_t SharedAgendaDocumentId = 2101;  // in the shared folder, keyed
inline constexpr std::int32_t OffSeasonFolderId = 220;     // not active this month
inline constexpr std::int32_t AfterHoursFolderId = 221;    // outside its active hours
inline constexpr std::int32_t ExpiredFolderId = 222;       // expired, never listed
inline constexpr std::int32_t PrivateFolderId = 223;       // no view permission
inline constexpr std::int32_t HighlightsFolderId = 224;    // emphasized
inline constexpr std::int32_t VaultFolderId = 225;         // passcode
inline constexpr std::int32_t OffSeasonDocumentId = 2020;
inline constexpr std::int32_t AfterHoursDocumentId = 2021;
inline constexpr std::int32_t ExpiredDocumentId = 2022;
inline constexpr std::int32_t PrivateDocumentId = 2023;
inline constexpr std::int32_t HighlightsDocumentId = 2024;
inline constexpr std::int32_t VaultDocumentId = 2025;
// In a folder of user 2 that user 1 holds no key to, so the browsers of
// user 2's home list them not; the granted-keys windows list every key.
inline constexpr std::int32_t ArchiveFolderId = 230;
inline constexpr std::int32_t SwitchedOffDocumentId = 2030;  // active status off
inline constexpr std::int32_t OffTodayDocumentId = 2031;     // not active on this weekday
inline constexpr std::int32_t OvernightDocumentId = 2032;    // hours over midnight, closed now
inline constexpr std::int32_t LapsedDocumentId = 2033;       // expired and outside its hours
inline constexpr std::int32_t UnsignedDocumentId = 2034;     // its owner has no first name
inline constexpr const char* DemoKeyPasscode = "2468";
inline constexpr std::uint32_t SharedSessionSeconds = 5400;

// What "demo" (user 1) gave on his own Plan document and Projects folder:
// keys for "mfa-demo" (user 2), for Ada Archer (user 3) and for a user the
// server knows by id alone, without a name; the keyring windows list them.
inline constexpr std::int32_t NamelessUserId = 11;
inline constexpr std::int32_t GivenKeyHolders[] = {2, 3, NamelessUserId};

void AddDemoKeys(DemoStore& store);

// Takes the document keys above out of the store again, for cases written
// for other keys in the same folders.
void RemoveDemoDocumentKeys(DemoStore& store);

// Takes the keys "demo" gave on Plan and Projects out of the store again,
// for cases that give keys on them themselves.
void RemoveGivenKeys(DemoStore& store);

}  // namespace testserver

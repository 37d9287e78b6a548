#pragma once

#include <cstdint>

namespace testserver {

struct DemoStore;

// The demo groups, so that the pickers have someone to offer. "demo"
// (user 1) holds the keys of two groups, Editors and Reviewers; a third,
// Board, is keyed to nobody he knows. Eight more users belong to them, one
// of them (Ines Ivory) to both of his groups. He also keeps two user groups
// of his own, Project Team and Book Club, and Newcomers, which has no members
// yet.
inline constexpr std::int32_t EditorsGroupId = 10;
inline constexpr std::int32_t ReviewersGroupId = 11;
inline constexpr std::int32_t BoardGroupId = 12;
inline constexpr std::int32_t ProjectTeamUserGroupId = 20;
inline constexpr std::int32_t BookClubUserGroupId = 21;
inline constexpr std::int32_t NewcomersUserGroupId = 22;
// The user in both of the demo user's groups.
inline constexpr std::int32_t TwoGroupsUserId = 6;
// The first and last of the added users' ids.
inline constexpr std::int32_t FirstGroupUserId = 3;
inline constexpr std::int32_t LastGroupUserId = 10;

void AddDemoGroups(DemoStore& store);

}  // namespace testserver

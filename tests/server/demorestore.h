#pragma once

#include <cstdint>

namespace testserver {

struct DemoStore;

// Documents the demo user deleted, to be brought back with the restore
// wizard. All three were deleted the day before the store was built (by the
// clock then): one after two changes, so it has three revisions; one whose
// folder has gone since; one from the home folder.
inline constexpr std::int32_t DeletedBudgetDocumentId = 1101;   // three revisions, from the projects folder
inline constexpr std::int32_t DeletedOrphanDocumentId = 1102;   // its folder no longer exists
inline constexpr std::int32_t DeletedHomeDocumentId = 1103;     // from the home folder
inline constexpr std::int32_t GoneFolderId = 150;

// Needs the demo content (AddDemoContent) in the store first.
void AddDemoRestore(DemoStore& store);

}  // namespace testserver

#pragma once

#include <cstdint>

namespace testserver {

struct DemoStore;

// Content worth searching, on top of the demo content: documents of user 1
// with varied names, bodies and dates in nested folders under his home
// folder; documents of user 2 keyed to user 1 in his home folder and a
// subfolder of it; and messages in both users' message folders.
inline constexpr std::int32_t SearchReportsFolderId = 6101;    // under user 1's home folder
inline constexpr std::int32_t SearchArchiveFolderId = 6102;    // under Reports
inline constexpr std::int32_t SearchSharedFolderId = 6111;     // under user 2's home folder
inline constexpr std::int32_t SearchBudgetDocumentId = 6201;   // user 1's home folder
inline constexpr std::int32_t SearchQuarterlyDocumentId = 6202; // Reports
inline constexpr std::int32_t SearchDraftDocumentId = 6203;    // Reports, created at 23:30 UTC on New Year's Eve
inline constexpr std::int32_t SearchAnnualDocumentId = 6204;   // Archive
inline constexpr std::int32_t SearchContractDocumentId = 6211; // user 2's home folder, keyed to user 1
inline constexpr std::int32_t SearchAnnexDocumentId = 6212;    // Shared, keyed to user 1
inline constexpr std::int32_t SearchInvoiceDocumentId = 6213;  // Shared, keyed to user 2 himself
inline constexpr std::int32_t SearchMinutesMessageId = 6401;   // user 1 to user 2
inline constexpr std::int32_t SearchReplyMessageId = 6402;     // user 2 to user 1

void AddDemoSearch(DemoStore& store);

}  // namespace testserver

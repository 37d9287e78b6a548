#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cef {

using Severity = std::int32_t;
inline constexpr Severity NullSeverity = 0;

using ClassId = std::int32_t;
inline constexpr ClassId NullClassId = 0;

enum Outcome : std::int32_t {
    Failure = 0,
    Success = 1,
    None = 2,  // requests: no outcome key
};

// Escapes one extension value. Line breaks are escaped as well: a document
// name or subject chosen by another user must never start a line of its own
// in the log.
std::string extension(std::string_view value);

}  // namespace cef

#pragma once

#include <array>
#include <optional>
#include <string>

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace utils {

// The time texts a server or the zone table hands us are checked against
// these strict forms before any date-library reader sees them: Boost's
// readers take a character such as '/' for a digit and overflow on it.

// A signed duration "[+|-]h:mm:ss[.fraction]": one to four hour digits (hours
// of 24 or more carry into the following days), minutes and seconds 00 to 59,
// one to nine fraction digits of which the first six count. Nothing else is
// read, not even surrounding blanks; nullopt for every other text.
std::optional<boost::posix_time::time_duration> ReadDurationText(std::string const& text);

// A day rule of the zone table, "n;d;m": three numbers of one or two digits,
// the first one optionally negative. Only the form is checked here; the date
// library's range checks of weekday and month follow.
using DayRuleNumbers = std::array<int, 3>;
std::optional<DayRuleNumbers> ReadDayRuleText(std::string const& text);
bool IsDayRuleText(std::string const& text);

}  // namespace utils

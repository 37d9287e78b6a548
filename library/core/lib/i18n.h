#pragma once

#include <string>

namespace i18n {

// The locale every date and time of the client is written in ("C", so %p
// gives AM or PM whatever the user's locale).
std::string GetLocale();

// The abbreviation in force now in the region chosen at log-on; "" before
// log-on or when that region is not in the time-zone table.
std::string GetTimeZoneAbbrev();

}  // namespace i18n

#pragma once

#include <string>

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace utils {

// Writes an instant with a Boost time-facet format on a stream in the
// classic "C" locale, so that every date the client shows or sends reads the
// same whatever the user's locale. Special values print as the date library
// names them ("not-a-date-time"); an instant whose calendar date lies outside
// the years the date library can hold gives "".
std::string FormatPosixTime(boost::posix_time::ptime const& time, char const* format);

// Writes a duration with a Boost time-facet duration format, as above.
std::string FormatTimeDuration(boost::posix_time::time_duration const& duration, char const* format);

}  // namespace utils

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace utils {

// Nearly every date the client reads or writes is the database's own text,
// "YYYY-MM-DD hh:mm:ss" with ".ffffff" only when the fraction is not zero,
// and a listing carries several per row. That one form is read and written
// at fixed offsets; every other accepted form goes through the full reader.

// The instant of a text in the database's form (a fraction of one to six
// digits) whose date is a real one from 1400 on. Nothing for any other text:
// only the full reader may judge it, so that what it accepts, refuses and
// logs stays the same.
std::optional<boost::posix_time::ptime> ReadDbText(std::string_view text);

// Every form a user, the database or the server hands us: optional quotes,
// the date with or without hyphens, an optional time with or without
// separators and with up to twelve fraction digits (cut to six), an ignored
// trailing Z. Not-a-date-time when the text does not read; an impossible
// date is also logged as a warning.
boost::posix_time::ptime ReadTimestampText(std::string const& text);

// "%Y-%m-%d %H:%M:%S", then "%F" when `withFraction`: the same text as the
// classic-locale time facet writes for every instant, without building a
// stream, a locale and a facet for each one.
std::string WriteDbText(boost::posix_time::ptime const& time, bool withFraction);

}  // namespace utils

#pragma once

#include <optional>
#include <string>

#include <boost/date_time/local_time/local_time_types.hpp>
#include <boost/date_time/local_time/tz_database.hpp>

namespace fuzzsupport {

// The time-zone table read the way the loader once read it: each line first
// split by Boost's list tokenizer for the strict check of its number fields,
// then handed on its own to Boost's tz_database::load_from_stream. Errors as
// the loader's: std::runtime_error "line <n>: <reason>". The yardstick the
// loader's own reading is held against.
boost::local_time::tz_database ReadZoneTableWithDateLibrary(std::string const& text);

// The first way two tables differ, in words: their regions, or a region's
// names, offsets, rule text, or daylight-saving start and end in any year
// from `firstYear` to `lastYear`; nothing when they agree.
std::optional<std::string> FirstZoneTableDifference(boost::local_time::tz_database const& expected,
                                                    boost::local_time::tz_database const& actual, int firstYear,
                                                    int lastYear);

}  // namespace fuzzsupport

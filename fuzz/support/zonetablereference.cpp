/*
 * Builds a reference reading of a zone table and compares two tables. The reading drops the header
 * line, checks each later line's number columns strictly and loads it alone into a Boost
 * tz_database, turning any failure into a line-numbered error. The comparison checks the region
 * lists first, then each region's zone field by field through Differs. Differs reads a field from
 * both zones and keeps a throw as its text, so throws compare too; the comparison stops at the
 * first difference.
 */
#include "zonetablereference.h"

#include <exception>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <boost/algorithm/string/trim.hpp>
#include <boost/date_time/posix_time/posix_time_io.hpp>
#include <boost/tokenizer.hpp>

#include "timetext.h"

namespace fuzzsupport {

namespace {

// Zero-based field indexes of a table line; the error texts add one, so Offset is reported as
// column 6.
enum Column
{
    DaylightSavingAbbrev = 3,
    Offset = 5,
    Adjustment = 6,
    StartRule = 7,
    StartTime = 8,
    EndRule = 9,
    EndTime = 10,
    ColumnCount = 11
};

void CheckNumberFields(std::string line)
{
    // Trailing white space such as a carriage return is cut first, so the last field does not
    // carry it.
    boost::trim_right(line);
    const boost::tokenizer<boost::escaped_list_separator<char>> tokens(line);
    const std::vector<std::string> fields(tokens.begin(), tokens.end());
    // A line with any other field count is left for load_from_stream to accept or reject.
    if (fields.size() != ColumnCount) {
        return;
    }
    const auto require = [&fields](Column column, bool sound, char const* what) {
        if (!sound) {
            throw std::invalid_argument(std::string("column ") + std::to_string(column + 1) + " is not " + what +
                                        ": \"" + fields[column] + "\"");
        }
    };
    const auto duration = [&fields](Column column) { return utils::ReadDurationText(fields[column]).has_value(); };
    require(Offset, duration(Offset), "a duration");
    // The daylight-saving columns are checked only when the zone names a daylight-saving
    // abbreviation.
    if (!fields[DaylightSavingAbbrev].empty()) {
        require(Adjustment, duration(Adjustment), "a duration");
        require(StartRule, utils::IsDayRuleText(fields[StartRule]), "a day rule");
        require(StartTime, duration(StartTime), "a duration");
        require(EndRule, utils::IsDayRuleText(fields[EndRule]), "a day rule");
        require(EndTime, duration(EndTime), "a duration");
    }
}

// A value, or the text of what it threw, so that a zone whose rules throw
// compares too.
template <typename Value>
struct Outcome
{
    std::optional<Value> value;
    std::string error;

    // Two throws are equal only when their messages match; a value never equals a throw.
    bool operator==(Outcome const&) const = default;
};

template <typename Read>
auto OutcomeOf(Read const& read) -> Outcome<decltype(read())>
{
    try {
        return {read(), {}};
    } catch (std::exception const& error) {
        return {std::nullopt, error.what()};
    }
}

template <typename Value>
std::string Text(Outcome<Value> const& outcome)
{
    if (!outcome.value) {
        return "threw: " + outcome.error;
    }
    std::ostringstream text;
    // Streams the value, so each compared field type needs an operator<<; durations and times get
    // it through Boost's posix_time I/O.
    text << *outcome.value;
    return text.str();
}

template <typename Read>
std::optional<std::string> Differs(char const* what, Read const& read)
{
    // The expected zone is read first, and both reads run even when the first one throws.
    const auto want = OutcomeOf([&read] { return read(true); });
    const auto got = OutcomeOf([&read] { return read(false); });
    if (want == got) {
        return std::nullopt;
    }
    // For example: offset "-04:00:00" instead of "-05:00:00".
    return std::string(what) + " \"" + Text(got) + "\" instead of \"" + Text(want) + "\"";
}

std::optional<std::string> FirstZoneDifference(boost::local_time::time_zone_ptr const& expected,
                                               boost::local_time::time_zone_ptr const& actual, int firstYear,
                                               int lastYear)
{
    // Each reads the expected zone when asked for it, else the actual one.
    const auto zone = [&expected, &actual](bool wanted) { return wanted ? expected : actual; };
    // Each assignment yields the optional, so || stops at the first field that differs and
    // difference keeps that field's text.
    std::optional<std::string> difference;
    (difference = Differs("standard abbreviation", [&](bool w) { return zone(w)->std_zone_abbrev(); })) ||
        (difference = Differs("standard name", [&](bool w) { return zone(w)->std_zone_name(); })) ||
        (difference = Differs("daylight-saving abbreviation", [&](bool w) { return zone(w)->dst_zone_abbrev(); })) ||
        (difference = Differs("daylight-saving name", [&](bool w) { return zone(w)->dst_zone_name(); })) ||
        (difference = Differs("daylight saving", [&](bool w) { return zone(w)->has_dst(); })) ||
        (difference = Differs("offset", [&](bool w) { return zone(w)->base_utc_offset(); })) ||
        (difference = Differs("adjustment", [&](bool w) { return zone(w)->dst_offset(); })) ||
        (difference = Differs("rules", [&](bool w) { return zone(w)->to_posix_string(); }));
    // Runs from firstYear to lastYear inclusive, so 2000 to 2002 checks three years. It stops at
    // the first year that differs, and runs not at all when firstYear exceeds lastYear.
    for (int year = firstYear; !difference && year <= lastYear; ++year) {
        const std::string in = " in " + std::to_string(year);
        (difference = Differs(("start" + in).c_str(), [&](bool w) { return zone(w)->dst_local_start_time(year); })) ||
            (difference = Differs(("end" + in).c_str(), [&](bool w) { return zone(w)->dst_local_end_time(year); }));
    }
    return difference;
}

}  // namespace

boost::local_time::tz_database ReadZoneTableWithDateLibrary(std::string const& text)
{
    std::istringstream table(text);
    boost::local_time::tz_database loaded;
    std::string line;
    // The first line is a header and is dropped, so numbering starts at 2 for the first zone line.
    std::getline(table, line);
    for (int number = 2; std::getline(table, line); ++number) {
        // Each line is loaded alone with its newline restored, so a failure names its own line
        // number.
        std::istringstream one(line + '\n');
        try {
            CheckNumberFields(line);
            loaded.load_from_stream(one);
        } catch (std::exception const& error) {
            throw std::runtime_error("line " + std::to_string(number) + ": " + error.what());
        }
    }
    return loaded;
}

std::optional<std::string> FirstZoneTableDifference(boost::local_time::tz_database const& expected,
                                                    boost::local_time::tz_database const& actual, int firstYear,
                                                    int lastYear)
{
    const std::vector<std::string> regions = expected.region_list();
    // The lists must match in order and names, but the message gives only their counts.
    if (regions != actual.region_list()) {
        return std::string("the regions differ: ") + std::to_string(actual.region_list().size()) + " instead of " +
               std::to_string(regions.size());
    }
    // Because the lists are equal, every region looked up below exists in both tables.
    for (std::string const& region : regions) {
        if (auto difference = FirstZoneDifference(expected.time_zone_from_region(region),
                                                  actual.time_zone_from_region(region), firstYear, lastYear)) {
            return region + ": " + *difference;
        }
    }
    return std::nullopt;
}

}  // namespace fuzzsupport

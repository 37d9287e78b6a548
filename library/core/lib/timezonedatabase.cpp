#include "timezonedatabase.h"

#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <ace/Assert.h>
#include <boost/algorithm/string/trim.hpp>
#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/tokenizer.hpp>

#include "timetext.h"

namespace {

using boost::posix_time::hours;
using boost::posix_time::ptime;
using boost::posix_time::time_duration;

bool WithinADay(time_duration const& duration)
{
    return duration.is_special() || (duration >= hours(-24) && duration <= hours(24));
}

// The loader accepts any duration that fits an int of hours; offsets that
// large overflow the time arithmetic of every later conversion, so a zone
// must keep its offsets within a day and its transitions near their year.
void CheckZone(std::string const& region, boost::local_time::time_zone_ptr const& zone)
{
    bool sound = WithinADay(zone->base_utc_offset());
    if (sound && zone->has_dst()) {
        constexpr int year = 2000;
        const ptime first(boost::gregorian::date(year, 1, 1));
        const auto nearTheYear = [&first](ptime const& transition) {
            return !transition.is_special() && transition > first - hours(24 * 7) &&
                   transition < first + hours(24 * (366 + 7));
        };
        sound = WithinADay(zone->dst_offset()) && nearTheYear(zone->dst_local_start_time(year)) &&
                nearTheYear(zone->dst_local_end_time(year));
    }
    if (!sound) {
        throw std::out_of_range("time-zone table: offsets out of range for region \"" + region + "\"");
    }
}

// The columns the date library's reader turns into numbers.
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

// The reader's own duration reading overflows on a text such as
// "+00:/00000", and its rule reading cannot tell a number that does not fit,
// so each such field must have its strict form before the line goes on.
// The line is split as the reader splits it; a wrong field count is left to
// the reader, which reports it.
void CheckNumberFields(std::string line)
{
    boost::trim_right(line);
    const boost::tokenizer<boost::escaped_list_separator<char>> tokens(line);
    const std::vector<std::string> fields(tokens.begin(), tokens.end());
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
    // Without a daylight-saving abbreviation the reader reads no other column.
    if (!fields[DaylightSavingAbbrev].empty()) {
        require(Adjustment, duration(Adjustment), "a duration");
        require(StartRule, utils::IsDayRuleText(fields[StartRule]), "a day rule");
        require(StartTime, duration(StartTime), "a duration");
        require(EndRule, utils::IsDayRuleText(fields[EndRule]), "a day rule");
        require(EndTime, duration(EndTime), "a duration");
    }
}

}  // namespace

TimeZoneDatabase::TimeZoneDatabase() = default;

TimeZoneDatabase::~TimeZoneDatabase() = default;

void TimeZoneDatabase::loadFromFile(std::string const& fileName)
{
    ACE_ASSERT(!fileName.empty());

    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open the time-zone table \"" + fileName + "\"");
    }
    // Line by line through the date library's own reader, so that an error
    // names the line that caused it. The first line is the header.
    boost::local_time::tz_database loaded;
    std::string line;
    std::getline(file, line);
    for (int number = 2; std::getline(file, line); ++number) {
        // With its line end, so that an empty line reaches the reader too.
        std::istringstream one(line + '\n');
        try {
            CheckNumberFields(line);
            loaded.load_from_stream(one);
        } catch (std::exception const& error) {
            std::ostringstream message;
            message << "time-zone table \"" << fileName << "\", line " << number << ": " << error.what();
            throw std::runtime_error(message.str());
        }
    }
    for (auto const& region : loaded.region_list()) {
        CheckZone(region, loaded.time_zone_from_region(region));
    }
    m_timeZoneDatabase = std::move(loaded);
}

boost::local_time::tz_database const& TimeZoneDatabase::getTimeZoneDatabase() const
{
    return m_timeZoneDatabase;
}

bool TimeZoneDatabase::setDefaultTimeZone(std::string const& region)
{
    m_defaultTimeZoneRegion = region;
    m_defaultTimeZonePtr = m_timeZoneDatabase.time_zone_from_region(region);
    return static_cast<bool>(m_defaultTimeZonePtr);
}

std::string TimeZoneDatabase::getDefaultTimeZoneRegion() const
{
    return m_defaultTimeZoneRegion;
}

boost::local_time::time_zone_ptr TimeZoneDatabase::getDefaultTimeZonePtr() const
{
    ACE_ASSERT(m_defaultTimeZonePtr);
    return m_defaultTimeZonePtr;
}

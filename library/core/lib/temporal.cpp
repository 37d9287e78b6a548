/*
 * Wraps boost time zones and times of day. TimeZone resolves a region id through the shared
 * TimeZoneDatabase singleton and answers abbreviation and summer-time questions. Time ties a time
 * of day to today's local date and a TimeZone, and writes it as UTC or as local time in its own or
 * another zone.
 */
#include "temporal.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "clock.h"
#include "timeformat.h"
#include "timetext.h"
#include "timezonedatabase.h"

namespace {

using boost::local_time::local_date_time;
using boost::posix_time::ptime;
using boost::posix_time::time_duration;

constexpr char UniversalRegionId[] = "Atlantic/Reykjavik";
// A twelve-hour clock with AM or PM, for example 03:07 PM.
constexpr char TimeOfDayFormat[] = "%I:%M %p";

TimeZoneDatabase const& Database()
{
    return *ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
}

}  // namespace

// Any Region other than UniversalRegion takes the database's default region id.
TimeZone::TimeZone(Region region)
    : TimeZone(region == UniversalRegion ? std::string(UniversalRegionId) : Database().getDefaultTimeZoneRegion())
{
}

// An unknown region gives a null time_zone_ptr. The abbreviation and summer-time methods check it
// and then answer "" or false.
TimeZone::TimeZone(std::string const& region)
    : m_region(region)
    , m_timeZone(Database().getTimeZoneDatabase().time_zone_from_region(region))
{
}

std::string TimeZone::getRegion() const
{
    return m_region;
}

boost::local_time::time_zone_ptr TimeZone::getTimeZone() const
{
    return m_timeZone;
}

std::string TimeZone::getTimeZoneStandardAbbrev() const
{
    return m_timeZone ? m_timeZone->std_zone_abbrev() : std::string();
}

std::string TimeZone::getTimeZoneDaylightSavingTimeAbbrev() const
{
    return m_timeZone ? m_timeZone->dst_zone_abbrev() : std::string();
}

bool TimeZone::hasDaylightSavingTime() const
{
    return m_timeZone && m_timeZone->has_dst();
}

std::string TimeZone::getTimeZoneAbbrev() const
{
    if (!hasDaylightSavingTime()) {
        return getTimeZoneStandardAbbrev();
    }
    // The zone's own local date-time decides, so the hours around each
    // change and the zones whose summer spans the new year come out right.
    const local_date_time now(utils::Clock::universalTime(), m_timeZone);
    return now.is_dst() ? getTimeZoneDaylightSavingTimeAbbrev() : getTimeZoneStandardAbbrev();
}

// Both ends come from the summer that starts in the local clock's current year. They are written
// month/day/two-digit year and joined by " - ".
std::string TimeZone::getDaylightSavingTimePeriod() const
{
    if (!hasDaylightSavingTime()) {
        return {};
    }
    const auto year = utils::Clock::localTime().date().year();
    const ptime start = m_timeZone->dst_local_start_time(year);
    ptime end = m_timeZone->dst_local_end_time(year);
    if (!(start < end)) {
        // A summer that spans the new year: the one that starts this year
        // ends in the next.
        end = m_timeZone->dst_local_end_time(year + 1);
    }
    return utils::FormatPosixTime(start, "%m/%d/%y") + " - " + utils::FormatPosixTime(end, "%m/%d/%y");
}

// Example: a southern summer starts late in the year and ends early in it. A January instant is
// before its start but also before its end, so it is inside.
bool TimeZone::daylightSavingTimeContains(ptime const& local) const
{
    if (!hasDaylightSavingTime() || local.is_special()) {
        return false;
    }
    const auto year = local.date().year();
    const ptime start = m_timeZone->dst_local_start_time(year);
    const ptime end = m_timeZone->dst_local_end_time(year);
    if (start < end) {
        return start <= local && local < end;
    }
    // A summer that spans the new year: in force from its start to the end
    // of the year and from the start of the year to its end.
    return start <= local || local < end;
}

Time::Time(int hours, int minutes, int seconds, TimeZone const& zone)
    : Time(time_duration(hours, minutes, seconds), zone)
{
}

// Text that ReadDurationText cannot read becomes not_a_date_time, and the delegated constructor
// turns that into a not_a_date_time local time.
Time::Time(std::string const& text, TimeZone const& zone)
    : Time(utils::ReadDurationText(text).value_or(time_duration(boost::posix_time::not_a_date_time)), zone)
{
}

// m_today is read once here, so a Time keeps the date it was made on. NOT_DATE_TIME_ON_ERROR makes
// a time of day that the zone skips or repeats that day become not_a_date_time instead of
// throwing.
Time::Time(time_duration const& duration, TimeZone const& zone)
    : m_duration(duration)
    , m_timeZone(zone)
    , m_today(utils::Clock::localTime().date())
    , m_naiveDateTime(m_today, duration)
    , m_localDateTime(duration.is_special()
                          ? local_date_time(boost::posix_time::not_a_date_time, zone.getTimeZone())
                          : local_date_time(m_today, duration, zone.getTimeZone(),
                                            local_date_time::NOT_DATE_TIME_ON_ERROR))
{
}

time_duration Time::getTimeDuration() const
{
    return m_duration;
}

TimeZone const& Time::getTimeZone() const
{
    return m_timeZone;
}

std::string Time::getUniversalTime() const
{
    return utils::FormatPosixTime(m_localDateTime.utc_time(), "%H:%M:%S");
}

std::string Time::getLocalTime() const
{
    return utils::FormatPosixTime(m_localDateTime.local_time(), TimeOfDayFormat);
}

std::string Time::getLocalTime(TimeZone const& zone) const
{
    return utils::FormatPosixTime(m_localDateTime.local_time_in(zone.getTimeZone()).local_time(), TimeOfDayFormat);
}

// Compares the zone-free date-times, so 09:30 and 17:15 give "07:45" in either order.
std::string Time::operator-(Time const& other) const
{
    time_duration distance = m_naiveDateTime - other.m_naiveDateTime;
    if (distance.is_negative()) {
        distance = distance.invert_sign();
    }
    return utils::FormatTimeDuration(distance, "%H:%M");
}

// Only the durations are compared, so the same time of day in two zones is equal.
bool Time::operator==(Time const& other) const
{
    return m_duration == other.m_duration;
}

bool Time::operator!=(Time const& other) const
{
    return !(*this == other);
}

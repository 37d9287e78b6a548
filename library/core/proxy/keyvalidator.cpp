#include "keyvalidator.h"

#include <exception>
#include <optional>

#include <ace/Log_Msg.h>
#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/local_time/local_time.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include "clock.h"
#include "dbtimestamp.h"
#include "timetext.h"

namespace keyconditions {

namespace {

using boost::posix_time::ptime;

ptime NowToTheSecond()
{
    const ptime now = utils::Clock::universalTime();
    return ptime(now.date(), boost::posix_time::seconds(now.time_of_day().total_seconds()));
}

// The instant of a time of day on a date of the zone; not-a-date-time when
// the local time falls into the zone's gap or overlap.
ptime Bound(boost::gregorian::date const& day, boost::posix_time::time_duration const& time,
            boost::local_time::time_zone_ptr const& zone)
{
    if (!zone) {
        return ptime(day, time);
    }
    const ptime local(day, time);
    const boost::local_time::local_date_time bound(local.date(), local.time_of_day(), zone,
                                                   boost::local_time::local_date_time::NOT_DATE_TIME_ON_ERROR);
    return bound.is_not_a_date_time() ? ptime(boost::posix_time::not_a_date_time) : bound.utc_time();
}

// The last instant an upper bound covers. A time the clocks skip lasts until
// they jump forward; a time they repeat lasts until its second occurrence.
// Read as "never", such a bound would leave an overnight window open all day.
ptime UpperBound(boost::gregorian::date const& day, boost::posix_time::time_duration const& time,
                 boost::local_time::time_zone_ptr const& zone)
{
    const ptime exact = Bound(day, time, zone);
    if (!exact.is_not_a_date_time() || !zone || !zone->has_dst()) {
        return exact;
    }
    try {
        // Standard time is the later of the two readings of a repeated time.
        return boost::local_time::local_date_time(day, time, zone, false).utc_time();
    } catch (boost::local_time::time_label_invalid const&) {
        return zone->dst_local_start_time(day.year()) - zone->base_utc_offset();
    }
}

} // namespace

bool LocalMonthAndWeekday(int& month, int& weekday)
{
    try {
        const boost::gregorian::date today = utils::Clock::localTime().date();
        month = today.month().as_number();
        weekday = today.day_of_week().as_number();
        return true;
    } catch (std::exception const& error) {
        ACE_ERROR((LM_WARNING, ACE_TEXT("KeyValidator: %C\n"), error.what()));
        return false;
    }
}

bool OutsideActiveHours(std::string const& from, std::string const& to, std::string const& region,
                        boost::local_time::tz_database const& timeZones)
{
    const std::optional<boost::posix_time::time_duration> lowerTime = utils::ReadDurationText(from);
    const std::optional<boost::posix_time::time_duration> upperTime = utils::ReadDurationText(to);
    if (!lowerTime || !upperTime) {
        ACE_ERROR((LM_WARNING, ACE_TEXT("KeyValidator: unreadable active hours \"%C\" to \"%C\"\n"), from.c_str(),
                   to.c_str()));
        return true;
    }
    try {
        // An empty region is looked up like any other and is not held, so the
        // hours are reckoned in UTC.
        const boost::local_time::time_zone_ptr zone = timeZones.time_zone_from_region(region);
        const ptime now = NowToTheSecond();
        const boost::gregorian::date today =
            zone ? boost::local_time::local_date_time(now, zone).local_time().date() : now.date();
        // Both bounds lie on the region's own date and are inclusive.
        const ptime lower = Bound(today, *lowerTime, zone);
        const ptime upper = UpperBound(today, *upperTime, zone);
        const bool afterLower = !lower.is_not_a_date_time() && now >= lower;
        const bool beforeUpper = upper.is_not_a_date_time() || now <= upper;
        if (*lowerTime > *upperTime) {
            // Hours such as 22:00 to 06:00 run over midnight: usable late in
            // the evening and early in the morning.
            return !afterLower && !beforeUpper;
        }
        return !(afterLower && beforeUpper);
    } catch (std::exception const& error) {
        ACE_ERROR((LM_WARNING, ACE_TEXT("KeyValidator: active hours \"%C\" to \"%C\" in \"%C\": %C\n"),
                   from.c_str(), to.c_str(), region.c_str(), error.what()));
        return true;
    }
}

bool Expired(std::string const& expirationDate)
{
    const DbTimestamp expiration(expirationDate);
    if (!expiration.isValid()) {
        ACE_ERROR((LM_WARNING, ACE_TEXT("KeyValidator: unreadable expiration date \"%C\"\n"),
                   expirationDate.c_str()));
        return true;
    }
    return utils::Clock::universalTime() >= expiration.toPosixTime();
}

} // namespace keyconditions

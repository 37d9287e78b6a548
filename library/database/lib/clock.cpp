#include "clock.h"

#include <ctime>
#include <stdexcept>

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace utils {

namespace {

using boost::posix_time::ptime;

// Not-a-date-time while nobody pins the clock.
ptime& PinnedTime()
{
    static ptime pinned;
    return pinned;
}

}  // namespace

ptime Clock::universalTime()
{
    const ptime pinned = PinnedTime();
    if (!pinned.is_special()) {
        return pinned;
    }
    return boost::posix_time::microsec_clock::universal_time();
}

ptime Clock::localTime()
{
    const ptime local = toLocalTime(universalTime());
    if (local.is_special()) {
        throw std::runtime_error("could not convert calendar time to local time");
    }
    return local;
}

ptime Clock::toLocalTime(ptime const& universal)
{
    if (universal.is_special()) {
        return ptime(boost::posix_time::not_a_date_time);
    }
    // A ptime's time of day is never negative, so the fraction splits off
    // cleanly and the whole seconds count exactly, also before 1970.
    const auto fraction = universal.time_of_day().fractional_seconds();
    const ptime whole = universal - boost::posix_time::microseconds(fraction);
    const ptime epoch(boost::gregorian::date(1970, 1, 1));
    const std::time_t seconds = static_cast<std::time_t>((whole - epoch).total_seconds());

    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return ptime(boost::posix_time::not_a_date_time);
    }
    try {
        const boost::gregorian::date day(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        return ptime(day, boost::posix_time::hours(local.tm_hour) + boost::posix_time::minutes(local.tm_min) +
                              boost::posix_time::seconds(local.tm_sec) + boost::posix_time::microseconds(fraction));
    } catch (std::out_of_range const&) {
        // A local date before 1400 or after 9999, which the date library cannot hold.
        return ptime(boost::posix_time::not_a_date_time);
    }
}

Clock::Pin::Pin(ptime const& universal)
    : m_previous(PinnedTime())
{
    PinnedTime() = universal;
}

Clock::Pin::~Pin()
{
    PinnedTime() = m_previous;
}

}  // namespace utils

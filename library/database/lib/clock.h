#pragma once

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace utils {

// The process-wide source of "now". Timestamps of new records, times of day
// and key conditions all read it, so a test can pin the present moment
// instead of racing the machine clock.
class Clock
{
public:
    // The present UTC instant, to the microsecond.
    static boost::posix_time::ptime universalTime();

    // The present moment in the machine's local time zone (the C library's
    // conversion, with its daylight-saving rules). Throws std::runtime_error
    // "could not convert calendar time to local time" when the C library
    // cannot convert it.
    static boost::posix_time::ptime localTime();

    // Converts a UTC instant to the machine's local time through the C
    // library, keeping the fraction of the second; instants before 1970 are
    // converted like any other. Not-a-date-time when the instant is special
    // or the local date cannot be represented.
    static boost::posix_time::ptime toLocalTime(boost::posix_time::ptime const& universal);

    // Holds "now" at the given UTC instant while it lives; the previous
    // source comes back when it is destroyed. Pins nest.
    class Pin
    {
    public:
        explicit Pin(boost::posix_time::ptime const& universal);
        ~Pin();
        Pin(Pin const&) = delete;
        Pin& operator=(Pin const&) = delete;

    private:
        boost::posix_time::ptime m_previous;
    };
};

}  // namespace utils

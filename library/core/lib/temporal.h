#pragma once

#include <string>

#include <boost/date_time/local_time/local_date_time.hpp>
#include <boost/date_time/local_time/local_time_types.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

// A region ID with its zone from the process-wide time-zone database; the
// zone is null when the table does not hold the region. The zone queries of
// an unknown region answer "", false or "" rather than fail.
class TimeZone
{
public:
    enum Region
    {
        // "Atlantic/Reykjavik": UTC without daylight-saving time.
        UniversalRegion = 0,
        // The region chosen at log-on.
        DefaultRegion = 1
    };

    explicit TimeZone(Region region);
    explicit TimeZone(std::string const& region);

    std::string getRegion() const;
    boost::local_time::time_zone_ptr getTimeZone() const;

    std::string getTimeZoneStandardAbbrev() const;
    std::string getTimeZoneDaylightSavingTimeAbbrev() const;
    bool hasDaylightSavingTime() const;
    // The abbreviation in force at this moment.
    std::string getTimeZoneAbbrev() const;
    // This year's period as "%m/%d/%y - %m/%d/%y"; "" when the zone has none.
    // A summer that spans the turn of the year is the one that starts this
    // year, so its end lies in the next.
    std::string getDaylightSavingTimePeriod() const;
    // Whether a local date-time of the zone lies in daylight-saving time of
    // its own year.
    bool daylightSavingTimeContains(boost::posix_time::ptime const& local) const;

private:
    std::string m_region;
    boost::local_time::time_zone_ptr m_timeZone;
};

// A time of day in a zone, laid on today's date (the machine's local date).
// A time of day that today falls into the zone's spring-forward gap or
// fall-back overlap has no instant: its texts read "not-a-date-time".
class Time
{
public:
    // A negative part makes the whole duration negative: (1, -30, 0) is
    // minus one hour and thirty minutes.
    Time(int hours, int minutes, int seconds, TimeZone const& zone);
    // "hh:mm:ss" with an optional sign and fraction (the strict duration
    // text). A text of any other form gives a Time without duration or
    // instant, whose texts read "not-a-date-time"; it never throws.
    Time(std::string const& text, TimeZone const& zone);

    boost::posix_time::time_duration getTimeDuration() const;
    TimeZone const& getTimeZone() const;

    std::string getUniversalTime() const;
    std::string getLocalTime() const;
    // A zone without a zone of its own (an unknown region) shows UTC.
    std::string getLocalTime(TimeZone const& zone) const;

    // The distance between the two times of day as "%H:%M", without sign.
    std::string operator-(Time const& other) const;
    bool operator==(Time const& other) const;
    bool operator!=(Time const& other) const;

private:
    Time(boost::posix_time::time_duration const& duration, TimeZone const& zone);

    boost::posix_time::time_duration m_duration;
    // A copy: callers hand in temporaries.
    TimeZone m_timeZone;
    boost::gregorian::date m_today;
    boost::posix_time::ptime m_naiveDateTime;
    boost::local_time::local_date_time m_localDateTime;
};

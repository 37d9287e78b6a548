#pragma once

#include <string>

#include <boost/date_time/local_time/local_date_time.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/date_time/time_zone_base.hpp>
#include <boost/shared_ptr.hpp>

// A UTC instant with microsecond resolution, as the database keeps it. Every
// date on the wire is the database text of one.
class DbTimestamp
{
public:
    using TimeZonePtr = boost::shared_ptr<boost::date_time::time_zone_base<boost::posix_time::ptime, char>>;

    // The open start and the open end of a range. The end is midnight at the
    // start of the last valid day, not the last valid instant.
    static constexpr char m_MinTimestamp[] = "1400-01-01 00:00:00";
    static constexpr char m_MaxTimestamp[] = "9999-12-31 00:00:00";

    explicit DbTimestamp(boost::posix_time::ptime const& source);
    // A text that does not read as a timestamp gives an invalid one; it never throws.
    explicit DbTimestamp(std::string const& source);

    bool isValid() const;
    bool isMinTimestamp() const;
    bool isMaxTimestamp() const;

    boost::posix_time::ptime toPosixTime() const;
    boost::posix_time::ptime toLocalPosixTime() const;
    boost::local_time::local_date_time toLocalDateTime(TimeZonePtr const& time_zone) const;

    // Every text form is "" for an invalid timestamp.
    std::string toDbString() const;
    std::string toRfcString() const;
    std::string toDisplayString() const;
    std::string toIsoString() const;
    std::string toIsoExtendedString() const;
    std::string toSimpleString() const;

    // A null zone means the machine's own zone. These never throw: a local
    // time that the date library cannot hold gives "".
    std::string toLocalDbString(TimeZonePtr const& zone) const;
    std::string toLocalRfcString(TimeZonePtr const& zone) const;
    std::string toLocalDisplayString(TimeZonePtr const& zone) const;
    std::string toLocalIsoString(TimeZonePtr const& zone) const;
    std::string toLocalIsoExtendedString(TimeZonePtr const& zone) const;
    std::string toLocalSimpleString(TimeZonePtr const& zone) const;
    // "" also on the marker dates, so an open end of a range shows blank.
    std::string toLocalRfcStringExcMinMax(TimeZonePtr const& zone) const;

    friend bool operator==(DbTimestamp const& lhs, DbTimestamp const& rhs);
    friend bool operator<(DbTimestamp const& lhs, DbTimestamp const& rhs);

private:
    // The held instant in local time, not-a-date-time when it cannot be had.
    boost::posix_time::ptime localTime(TimeZonePtr const& zone) const;

    boost::posix_time::ptime m_timestamp;
};

bool operator!=(DbTimestamp const& lhs, DbTimestamp const& rhs);
bool operator<=(DbTimestamp const& lhs, DbTimestamp const& rhs);
bool operator>(DbTimestamp const& lhs, DbTimestamp const& rhs);
bool operator>=(DbTimestamp const& lhs, DbTimestamp const& rhs);

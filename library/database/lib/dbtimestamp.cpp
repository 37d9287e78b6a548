#include "dbtimestamp.h"

#include <exception>
#include <stdexcept>

#include <ace/Assert.h>
#include <ace/Log_Msg.h>
#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/time_formatters.hpp>
#include <boost/date_time/time_parsing.hpp>
#include <boost/format.hpp>
#include <boost/regex.hpp>

#include "clock.h"
#include "timeformat.h"

namespace {

using boost::posix_time::ptime;

constexpr char DbFormat[] = "%Y-%m-%d %H:%M:%S%F";
constexpr char RfcFormat[] = "%Y-%m-%d %H:%M:%S";
constexpr char DisplayFormat[] = "%Y-%m-%d %H:%M:%S%F%Q";

// Every text the server, the database or a user hands us: optional quotes,
// the date with or without hyphens, and an optional time whose parts come
// together, with an optional fraction and an optional (ignored) Z.
boost::regex const& TimestampFormat()
{
    static const boost::regex format(
        R"('?(\d{4})-?(\d{2})-?(\d{2})(?:[T|t|\-| ])?(?:(\d{2})[:|\.]?(\d{2})[:|\.]?(\d{2})(?:\.(\d{1,12}))?[Z|z]?)?'?)");
    return format;
}

ptime PosixTimeDefaultValue(std::string const& source)
{
    boost::smatch parts;
    if (!boost::regex_match(source, parts, TimestampFormat())) {
        return ptime(boost::posix_time::not_a_date_time);
    }
    std::string iso;
    if (!parts[4].matched) {
        iso = (boost::format("%1%%2%%3%T000000") % parts[1] % parts[2] % parts[3]).str();
    } else if (!parts[7].matched) {
        iso = (boost::format("%1%%2%%3%T%4%%5%%6%") % parts[1] % parts[2] % parts[3] % parts[4] % parts[5] % parts[6])
                  .str();
    } else {
        // Microseconds are all the database keeps: further digits are cut, not rounded.
        iso = (boost::format("%1%%2%%3%T%4%%5%%6%.%7%") % parts[1] % parts[2] % parts[3] % parts[4] % parts[5] %
               parts[6] % parts[7].str().substr(0, 6))
                  .str();
    }
    try {
        return boost::date_time::parse_iso_time<ptime>(iso, 'T');
    } catch (std::exception const& error) {
        // An impossible date (month 13, 30 February, a year before 1400).
        ACE_ERROR((LM_WARNING, ACE_TEXT("(%N:%l) PosixTimeDefaultValue: %C\n"), error.what()));
        return ptime(boost::posix_time::not_a_date_time);
    }
}

// Compared as instants: the date of an instant past 9999 cannot even be asked for.
bool OnDay(ptime const& time, boost::gregorian::date const& day)
{
    return !time.is_special() && ptime(day) <= time && time < ptime(day, boost::posix_time::hours(24));
}

// The Boost ISO and simple writers throw for a year the date library cannot
// hold, which a local time near either end of the valid range may reach.
template <typename Writer>
std::string WriteOrEmpty(ptime const& time, Writer writer)
{
    if (time.is_special()) {
        return {};
    }
    try {
        return writer(time);
    } catch (std::out_of_range const&) {
        return {};
    }
}

std::string Write(ptime const& time, char const* format)
{
    return time.is_special() ? std::string() : utils::FormatPosixTime(time, format);
}

}  // namespace

DbTimestamp::DbTimestamp(ptime const& source)
    : m_timestamp(source)
{
    ACE_ASSERT(! source.is_not_a_date_time());
}

DbTimestamp::DbTimestamp(std::string const& source)
    : m_timestamp(PosixTimeDefaultValue(source))
{
}

bool DbTimestamp::isValid() const
{
    static const ptime first(boost::gregorian::date(1400, 1, 1));
    static const ptime end(boost::gregorian::date(9999, 12, 31), boost::posix_time::hours(24));
    return !m_timestamp.is_special() && first <= m_timestamp && m_timestamp < end;
}

bool DbTimestamp::isMinTimestamp() const
{
    return OnDay(m_timestamp, boost::gregorian::date(1400, 1, 1));
}

bool DbTimestamp::isMaxTimestamp() const
{
    return OnDay(m_timestamp, boost::gregorian::date(9999, 12, 31));
}

ptime DbTimestamp::toPosixTime() const
{
    return isValid() ? m_timestamp : ptime(boost::posix_time::not_a_date_time);
}

ptime DbTimestamp::toLocalPosixTime() const
{
    return utils::Clock::toLocalTime(m_timestamp);
}

boost::local_time::local_date_time DbTimestamp::toLocalDateTime(TimeZonePtr const& time_zone) const
{
    ACE_ASSERT(nullptr != time_zone);
    return boost::local_time::local_date_time(m_timestamp, time_zone);
}

ptime DbTimestamp::localTime(TimeZonePtr const& zone) const
{
    if (!zone) {
        return utils::Clock::toLocalTime(m_timestamp);
    }
    try {
        return toLocalDateTime(zone).local_time();
    } catch (std::out_of_range const&) {
        // The zone's daylight-saving rule for a local year before 1400 or
        // after 9999, near the two ends of the valid range.
        return ptime(boost::posix_time::not_a_date_time);
    }
}

std::string DbTimestamp::toDbString() const
{
    return Write(toPosixTime(), DbFormat);
}

std::string DbTimestamp::toRfcString() const
{
    return Write(toPosixTime(), RfcFormat);
}

std::string DbTimestamp::toDisplayString() const
{
    return Write(toPosixTime(), DisplayFormat);
}

std::string DbTimestamp::toIsoString() const
{
    return WriteOrEmpty(toPosixTime(), [](ptime const& time) { return boost::posix_time::to_iso_string(time) + "Z"; });
}

std::string DbTimestamp::toIsoExtendedString() const
{
    return WriteOrEmpty(toPosixTime(),
                        [](ptime const& time) { return boost::posix_time::to_iso_extended_string(time) + "Z"; });
}

std::string DbTimestamp::toSimpleString() const
{
    return WriteOrEmpty(toPosixTime(), [](ptime const& time) { return boost::posix_time::to_simple_string(time); });
}

std::string DbTimestamp::toLocalDbString(TimeZonePtr const& zone) const
{
    return isValid() ? Write(localTime(zone), DbFormat) : std::string();
}

std::string DbTimestamp::toLocalRfcString(TimeZonePtr const& zone) const
{
    return isValid() ? Write(localTime(zone), RfcFormat) : std::string();
}

std::string DbTimestamp::toLocalDisplayString(TimeZonePtr const& zone) const
{
    return isValid() ? Write(localTime(zone), DisplayFormat) : std::string();
}

std::string DbTimestamp::toLocalIsoString(TimeZonePtr const& zone) const
{
    if (!isValid()) {
        return {};
    }
    return WriteOrEmpty(localTime(zone), [](ptime const& time) { return boost::posix_time::to_iso_string(time); });
}

std::string DbTimestamp::toLocalIsoExtendedString(TimeZonePtr const& zone) const
{
    if (!isValid()) {
        return {};
    }
    return WriteOrEmpty(localTime(zone),
                        [](ptime const& time) { return boost::posix_time::to_iso_extended_string(time); });
}

std::string DbTimestamp::toLocalSimpleString(TimeZonePtr const& zone) const
{
    if (!isValid()) {
        return {};
    }
    return WriteOrEmpty(localTime(zone), [](ptime const& time) { return boost::posix_time::to_simple_string(time); });
}

std::string DbTimestamp::toLocalRfcStringExcMinMax(TimeZonePtr const& zone) const
{
    if (isMinTimestamp() || isMaxTimestamp()) {
        return {};
    }
    return toLocalRfcString(zone);
}

// The raw counts order not-a-date-time above every instant and equal to itself.
bool operator==(DbTimestamp const& lhs, DbTimestamp const& rhs)
{
    return lhs.m_timestamp == rhs.m_timestamp;
}

bool operator<(DbTimestamp const& lhs, DbTimestamp const& rhs)
{
    return lhs.m_timestamp < rhs.m_timestamp;
}

bool operator!=(DbTimestamp const& lhs, DbTimestamp const& rhs)
{
    return !(lhs == rhs);
}

bool operator<=(DbTimestamp const& lhs, DbTimestamp const& rhs)
{
    return !(rhs < lhs);
}

bool operator>(DbTimestamp const& lhs, DbTimestamp const& rhs)
{
    return rhs < lhs;
}

bool operator>=(DbTimestamp const& lhs, DbTimestamp const& rhs)
{
    return !(lhs < rhs);
}

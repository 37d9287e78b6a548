#include "dbtimestamp.h"

#include <stdexcept>

#include <ace/Assert.h>
#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/time_formatters.hpp>

#include "clock.h"
#include "dbtimestamptext.h"

namespace {

using boost::posix_time::ptime;

// The database's own text, nearly every text we are handed, is read at fixed
// offsets; every other form, and every text that does not read, goes to the
// full reader, which alone decides what is refused and logged.
ptime PosixTimeDefaultValue(std::string const& source)
{
    if (const auto instant = utils::ReadDbText(source)) {
        return *instant;
    }
    return utils::ReadTimestampText(source);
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

// The display form's zone offset prints nothing for an instant without a
// zone, so it is the database form.
enum class Fraction { Kept, Dropped };

std::string Write(ptime const& time, Fraction fraction)
{
    return time.is_special() ? std::string() : utils::WriteDbText(time, fraction == Fraction::Kept);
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
    return Write(toPosixTime(), Fraction::Kept);
}

std::string DbTimestamp::toRfcString() const
{
    return Write(toPosixTime(), Fraction::Dropped);
}

std::string DbTimestamp::toDisplayString() const
{
    return Write(toPosixTime(), Fraction::Kept);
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
    return isValid() ? Write(localTime(zone), Fraction::Kept) : std::string();
}

std::string DbTimestamp::toLocalRfcString(TimeZonePtr const& zone) const
{
    return isValid() ? Write(localTime(zone), Fraction::Dropped) : std::string();
}

std::string DbTimestamp::toLocalDisplayString(TimeZonePtr const& zone) const
{
    return isValid() ? Write(localTime(zone), Fraction::Kept) : std::string();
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

#pragma once

#include <cstdint>
#include <string>

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/local_time/tz_database.hpp>

#include "activebits.h"

// The conditions under which a key may not be used at this moment; 0 means
// usable. 0x10 is never set.
enum KeyCondition : std::uint64_t {
    KeyNotActive = 0x01,
    KeyNotActiveMonth = 0x02,
    KeyNotActiveDay = 0x04,
    KeyNotActiveNow = 0x08,
    KeyHasExpiredDate = 0x20,
    KeyViewPermissionDenied = 0x40
};

namespace keyconditions {

// The steps of the check that do not depend on the reader's type. None of
// them throws: a key whose dates or times cannot be read is not usable, and
// the reason goes to the log, so that one bad key cannot break a listing.

// The month (1 to 12) and weekday (0 Sunday to 6 Saturday) of the machine's
// local date now; false when the clock cannot be converted.
bool LocalMonthAndWeekday(int& month, int& weekday);

// Whether now lies outside the active hours from and to, read as times of day
// in the region's zone (UTC when the region is empty or the table does not
// hold it), or a bound is not a strict time text. A window whose from is
// later than its to runs over midnight. A lower bound that does not exist on
// the region's date (a daylight-saving gap or overlap) refuses; an upper bound
// in a gap lasts until the clocks jump, one in an overlap until its later
// occurrence, so it never refuses a time its window holds.
bool OutsideActiveHours(std::string const& from, std::string const& to, std::string const& region,
                        boost::local_time::tz_database const& timeZones);

// Whether now (UTC) has reached the stored expiration instant, time of day
// included, or the text is no valid timestamp. A date-only text
// ("YYYY-MM-DD 00:00:00") expires at the start of its day, UTC.
bool Expired(std::string const& expirationDate);

} // namespace keyconditions

// A key's conditions at the moment of construction, read through a key
// reader. The reader is used during construction only and not kept.
template <class Reader>
class KeyValidator
{
public:
    KeyValidator(Reader const& reader, boost::local_time::tz_database const& timeZones)
        : conditions(0)
        , m_timeZones(timeZones)
    {
        using Active = proxybits::Active;
        if (!reader.active(Active::ActiveStatus)) {
            conditions |= KeyNotActive;
        }
        int month = 0;
        int weekday = 0;
        if (keyconditions::LocalMonthAndWeekday(month, weekday)) {
            if (!reader.active(static_cast<typename Reader::Active>(Active::ActiveJanuary + month - 1))) {
                conditions |= KeyNotActiveMonth;
            }
            if (!reader.active(static_cast<typename Reader::Active>(Active::ActiveSunday + weekday))) {
                conditions |= KeyNotActiveDay;
            }
        } else {
            conditions |= KeyNotActiveMonth | KeyNotActiveDay;
        }
        const std::string from = reader.activeFrom();
        const std::string to = reader.activeTo();
        if (from != to && keyconditions::OutsideActiveHours(from, to, reader.activeRegion(), m_timeZones)) {
            conditions |= KeyNotActiveNow;
        }
        if (keyconditions::Expired(reader.expirationDate())) {
            conditions |= KeyHasExpiredDate;
        }
    }

    virtual ~KeyValidator() = default;

    std::uint64_t conditions;

private:
    boost::local_time::tz_database const& m_timeZones;
};

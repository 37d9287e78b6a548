#include "dbtimestamptext.h"

#include <cstddef>
#include <cstdint>
#include <exception>

#include <ace/Log_Msg.h>
#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/time_parsing.hpp>
#include <boost/format.hpp>
#include <boost/regex.hpp>

#include "timeformat.h"

namespace utils {

namespace {

using boost::posix_time::ptime;
using boost::posix_time::time_duration;

// The database keeps microseconds; the fixed-width forms below assume so.
constexpr int FractionDigits = 6;
static_assert(time_duration::num_fractional_digits() == FractionDigits);

// "YYYY-MM-DD hh:mm:ss" and, after it, "." with the fraction digits.
constexpr std::size_t WholeLength = 19;
constexpr std::size_t LongestLength = WholeLength + 1 + FractionDigits;

// Every text the server, the database or a user hands us: optional quotes,
// the date with or without hyphens, and an optional time whose parts come
// together, with an optional fraction and an optional (ignored) Z.
boost::regex const& TimestampFormat()
{
    static const boost::regex format(
        R"('?(\d{4})-?(\d{2})-?(\d{2})(?:[T|t|\-| ])?(?:(\d{2})[:|\.]?(\d{2})[:|\.]?(\d{2})(?:\.(\d{1,12}))?[Z|z]?)?'?)");
    return format;
}

// Only ASCII digits: anything else is left to the full reader.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, std::uint64_t& value)
{
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        if (digit > 9) {
            return false;
        }
        value = value * 10 + digit;
    }
    return true;
}

void WriteDigits(char* out, std::uint64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Days and calendar dates converted by the arithmetic of the proleptic
// Gregorian calendar in eras of 400 years, counted from the first valid day:
// the date library's own conversions, which go through a checked
// year-month-day and a day number each way, cost as much as all the rest of
// reading or writing a text. Every count here is of the valid years, so
// none is negative, and unsigned division by a constant is a multiplication.
struct CivilDate
{
    std::uint64_t year;
    std::uint64_t month;
    std::uint64_t day;
};

constexpr std::uint64_t DaysPerEra = 146097;

// Days since 0000-03-01, so that the leap day ends each year.
constexpr std::uint64_t DaysFromMarchZero(std::uint64_t year, std::uint64_t month, std::uint64_t day)
{
    const std::uint64_t marchYear = month <= 2 ? year - 1 : year;
    const std::uint64_t era = marchYear / 400;
    const std::uint64_t yearOfEra = marchYear - era * 400;
    const std::uint64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::uint64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * DaysPerEra + dayOfEra;
}

constexpr std::uint64_t FirstDay = DaysFromMarchZero(1400, 1, 1);
constexpr std::uint64_t MicrosecondsPerDay = 86400ULL * 1000000;

// The first valid instant, the origin of the counts below.
ptime const& First()
{
    static const ptime first(boost::gregorian::date(1400, 1, 1));
    return first;
}

// The days since the first valid day of a date from 1400 on.
constexpr std::uint64_t DaysSinceFirst(std::uint64_t year, std::uint64_t month, std::uint64_t day)
{
    return DaysFromMarchZero(year, month, day) - FirstDay;
}

constexpr CivilDate FromDaysSinceFirst(std::uint64_t daysSinceFirst)
{
    const std::uint64_t days = daysSinceFirst + FirstDay;
    const std::uint64_t era = days / DaysPerEra;
    const std::uint64_t dayOfEra = days - era * DaysPerEra;
    const std::uint64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::uint64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::uint64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const std::uint64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::uint64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

static_assert(DaysSinceFirst(1970, 1, 1) == 208188);
static_assert(DaysSinceFirst(2000, 3, 1) - DaysSinceFirst(2000, 2, 28) == 2);
static_assert(DaysSinceFirst(1900, 3, 1) - DaysSinceFirst(1900, 2, 28) == 1);
static_assert(FromDaysSinceFirst(DaysSinceFirst(2024, 2, 29)).day == 29);

}  // namespace

std::optional<ptime> ReadDbText(std::string_view text)
{
    if (text.size() < WholeLength || text.size() == WholeLength + 1 || text.size() > LongestLength) {
        return std::nullopt;
    }
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':' ||
        (text.size() > WholeLength && text[WholeLength] != '.')) {
        return std::nullopt;
    }
    std::uint64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0;
    const std::size_t fractionDigits = text.size() > WholeLength ? text.size() - WholeLength - 1 : 0;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second) ||
        !ReadDigits(text, WholeLength + 1, fractionDigits, fraction)) {
        return std::nullopt;
    }
    // An impossible date is the full reader's to refuse and log.
    if (year < 1400 || month < 1 || month > 12 || day < 1 ||
        day > boost::gregorian::gregorian_calendar::end_of_month_day(static_cast<unsigned short>(year),
                                                                     static_cast<unsigned short>(month))) {
        return std::nullopt;
    }
    for (std::size_t i = fractionDigits; i < FractionDigits; ++i) {
        fraction *= 10;
    }
    // Like the full reader, the time of day is added to the date as a duration
    // without range checks, so an hour of 24 is the next day's midnight.
    const std::uint64_t microseconds = DaysSinceFirst(year, month, day) * MicrosecondsPerDay +
                                       ((hour * 60 + minute) * 60 + second) * 1000000 + fraction;
    return First() + boost::posix_time::microseconds(static_cast<std::int64_t>(microseconds));
}

ptime ReadTimestampText(std::string const& text)
{
    boost::smatch parts;
    if (!boost::regex_match(text, parts, TimestampFormat())) {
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
               parts[6] % parts[7].str().substr(0, FractionDigits))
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

std::string WriteDbText(ptime const& time, bool withFraction)
{
    // The facet's own texts for the special values, and its "" for a date
    // the date library cannot hold, are left to it: both are rare.
    constexpr auto ValidMicroseconds =
        static_cast<std::int64_t>((DaysSinceFirst(9999, 12, 31) + 1) * MicrosecondsPerDay);
    const std::int64_t sinceFirst = time.is_special() ? -1 : (time - First()).total_microseconds();
    if (sinceFirst < 0 || sinceFirst >= ValidMicroseconds) {
        return FormatPosixTime(time, withFraction ? "%Y-%m-%d %H:%M:%S%F" : "%Y-%m-%d %H:%M:%S");
    }
    const auto microseconds = static_cast<std::uint64_t>(sinceFirst);
    const CivilDate ymd = FromDaysSinceFirst(microseconds / MicrosecondsPerDay);
    const std::uint64_t microsecondOfDay = microseconds % MicrosecondsPerDay;
    const std::uint64_t secondOfDay = microsecondOfDay / 1000000;
    char text[LongestLength];
    WriteDigits(text, ymd.year, 4);
    text[4] = '-';
    WriteDigits(text + 5, ymd.month, 2);
    text[7] = '-';
    WriteDigits(text + 8, ymd.day, 2);
    text[10] = ' ';
    WriteDigits(text + 11, secondOfDay / 3600, 2);
    text[13] = ':';
    WriteDigits(text + 14, secondOfDay / 60 % 60, 2);
    text[16] = ':';
    WriteDigits(text + 17, secondOfDay % 60, 2);
    const std::uint64_t fraction = microsecondOfDay % 1000000;
    if (!withFraction || fraction == 0) {
        return std::string(text, WholeLength);
    }
    text[WholeLength] = '.';
    WriteDigits(text + WholeLength + 1, fraction, FractionDigits);
    return std::string(text, LongestLength);
}

}  // namespace utils

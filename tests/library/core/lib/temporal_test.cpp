/*
 * Checks TimeZone and Time against the built-in zone table. A TimeZone holds a region text and the
 * zone the loaded database gives for it, with constants for the UTC region and for the default
 * chosen at log-on. A Time holds a time of day in one zone and shows it in UTC or in another zone.
 * Tests pin the current instant with utils::Clock::Pin and, where today's date or this year
 * matters, set the machine's own zone with ScopedTz, because both are taken from the machine's
 * local clock. An unknown region or an unreadable or impossible time gives blank or
 * not-a-date-time rather than an exception.
 */
#include <string>

#include <gtest/gtest.h>

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_io.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "clock.h"
#include "scopedtz.h"
#include "temporal.h"
#include "timezonedatabase.h"
#include "zonetable.h"

namespace {

using boost::gregorian::date;
using boost::posix_time::hours;
using boost::posix_time::minutes;
using boost::posix_time::ptime;
using boost::posix_time::seconds;

// Reads "YYYY-MM-DD HH:MM:SS" into a ptime with no zone attached; most callers pass a UTC instant,
// but the containment cases pass a wall time in the region.
ptime Utc(char const* text)
{
    return boost::posix_time::time_from_string(text);
}

// The built-in table loaded, and the default region put back to "before
// log-on" after each test.
class TemporalTest : public ::testing::Test
{
protected:
    void SetUp() override { LoadedDatabase(); }
    void TearDown() override { LoadedDatabase().setDefaultTimeZone(""); }
};

using TimeZoneTest = TemporalTest;
using TimeTest = TemporalTest;

// Region zero maps to a zone with offset 0, no summer time and the single abbreviation GMT.
TEST_F(TimeZoneTest, RegionZeroIsReykjavikOnUtcWithoutSummerTime)
{
    const TimeZone zone(TimeZone::UniversalRegion);
    EXPECT_EQ(zone.getRegion(), "Atlantic/Reykjavik");
    ASSERT_TRUE(zone.getTimeZone());
    EXPECT_EQ(zone.getTimeZoneStandardAbbrev(), "GMT");
    EXPECT_EQ(zone.getTimeZoneDaylightSavingTimeAbbrev(), "");
    EXPECT_FALSE(zone.hasDaylightSavingTime());
    EXPECT_EQ(zone.getTimeZone()->base_utc_offset(), hours(0));
}

TEST_F(TimeZoneTest, TheDefaultRegionIsTheOneChosenAtLogOn)
{
    // Before any default is set, the default region is "" and has no zone.
    EXPECT_EQ(TimeZone(TimeZone::DefaultRegion).getRegion(), "");
    EXPECT_FALSE(TimeZone(TimeZone::DefaultRegion).getTimeZone());

    LoadedDatabase().setDefaultTimeZone("Europe/Berlin");
    const TimeZone zone(TimeZone::DefaultRegion);
    EXPECT_EQ(zone.getRegion(), "Europe/Berlin");
    // The pointer must be the very zone the database holds for that region.
    EXPECT_EQ(zone.getTimeZone(), LoadedDatabase().getTimeZoneDatabase().time_zone_from_region("Europe/Berlin"));
    EXPECT_EQ(zone.getTimeZoneStandardAbbrev(), "CET");
    EXPECT_EQ(zone.getTimeZoneDaylightSavingTimeAbbrev(), "CEST");
    EXPECT_TRUE(zone.hasDaylightSavingTime());
}

TEST_F(TimeZoneTest, AnUnknownRegionKeepsItsTextAndAnswersBlank)
{
    const utils::Clock::Pin pin(Utc("2021-07-01 12:00:00"));
    // Look-ups are exact and case-sensitive, so the lowercase text finds no zone; the text is kept
    // and every query gives blank or false.
    const TimeZone zone(std::string("europe/berlin"));
    EXPECT_EQ(zone.getRegion(), "europe/berlin");
    EXPECT_FALSE(zone.getTimeZone());
    EXPECT_EQ(zone.getTimeZoneStandardAbbrev(), "");
    EXPECT_EQ(zone.getTimeZoneDaylightSavingTimeAbbrev(), "");
    EXPECT_FALSE(zone.hasDaylightSavingTime());
    EXPECT_EQ(zone.getTimeZoneAbbrev(), "");
    EXPECT_EQ(zone.getDaylightSavingTimePeriod(), "");
    EXPECT_FALSE(zone.daylightSavingTimeContains(Utc("2021-07-01 12:00:00")));
}

// A region, the UTC instant to pin the clock at, and the abbreviation expected at that instant.
struct AbbrevCase
{
    char const* region;
    char const* universal;
    char const* abbrev;
};

class TimeZoneAbbrevTest : public TemporalTest, public ::testing::WithParamInterface<AbbrevCase>
{
};

// The pinned instant is turned into the zone's own local time before the abbreviation is chosen.
// In New York on the spring change day, 06:30 UTC is 01:30 EST and 07:00 UTC is 03:00 EDT. In
// autumn, 05:30 UTC is the first 01:30, still EDT, and 06:00 UTC is the second 01:00, EST. Sydney
// shows its summer abbreviation in January.
TEST_P(TimeZoneAbbrevTest, IsDecidedByTheZonesOwnLocalTime)
{
    const utils::Clock::Pin pin(Utc(GetParam().universal));
    EXPECT_EQ(TimeZone(std::string(GetParam().region)).getTimeZoneAbbrev(), GetParam().abbrev);
}

// TZ=<region> date -d @$(date -u -d '<universal>' +%s) '+%F %T %Z'
INSTANTIATE_TEST_SUITE_P(
    AroundTheChanges, TimeZoneAbbrevTest,
    ::testing::Values(AbbrevCase{"America/New_York", "2021-03-14 06:30:00", "EST"},     // 01:30 EST
                      AbbrevCase{"America/New_York", "2021-03-14 07:00:00", "EDT"},     // 03:00 EDT
                      AbbrevCase{"America/New_York", "2021-11-07 05:30:00", "EDT"},     // first 01:30
                      AbbrevCase{"America/New_York", "2021-11-07 06:00:00", "EST"},     // second 01:00
                      AbbrevCase{"Europe/Berlin", "2021-03-28 00:59:59", "CET"},        // 01:59:59 CET
                      AbbrevCase{"Europe/Berlin", "2021-03-28 01:30:00", "CEST"},       // 03:30 CEST
                      AbbrevCase{"Australia/Sydney", "2021-01-15 00:00:00", "AEDT"},    // southern summer
                      AbbrevCase{"Australia/Sydney", "2021-07-15 00:00:00", "AEST"},
                      AbbrevCase{"Asia/Kolkata", "2021-07-01 00:00:00", "IST"},
                      AbbrevCase{"Atlantic/Reykjavik", "2021-07-01 00:00:00", "GMT"}));

// A region and its summer period for this year, written as mm/dd/yy start - end, or "" for a zone
// without one.
struct PeriodCase
{
    char const* region;
    char const* period;
};

class TimeZonePeriodTest : public TemporalTest, public ::testing::WithParamInterface<PeriodCase>
{
};

// With the machine on UTC, this year is the UTC year. A southern period starts this year and ends
// the next, so Sydney's end date carries the following year.
TEST_P(TimeZonePeriodTest, ShowsTheSummerThatStartsThisYear)
{
    const ScopedTz tz("UTC");
    const utils::Clock::Pin pin(Utc("2021-06-01 12:00:00"));
    EXPECT_EQ(TimeZone(std::string(GetParam().region)).getDaylightSavingTimePeriod(), GetParam().period);
}

// The n-th weekday of each rule in 2021, by python3's calendar module. A
// southern summer starts this year and ends in the next.
INSTANTIATE_TEST_SUITE_P(Regions, TimeZonePeriodTest,
                         ::testing::Values(PeriodCase{"America/New_York", "03/14/21 - 11/07/21"},
                                           PeriodCase{"Europe/Berlin", "03/28/21 - 10/31/21"},
                                           PeriodCase{"America/Godthab", "03/27/21 - 10/30/21"},
                                           PeriodCase{"Asia/Kolkata", ""},
                                           PeriodCase{"Australia/Sydney", "10/03/21 - 04/03/22"},
                                           PeriodCase{"Australia/Lord_Howe", "10/03/21 - 04/03/22"},
                                           PeriodCase{"Pacific/Auckland", "09/26/21 - 04/03/22"},
                                           PeriodCase{"America/Sao_Paulo", "10/17/21 - 02/20/22"}));

TEST_F(TimeZoneTest, ThisYearIsTheMachinesLocalYear)
{
    // 2021-12-31 23:30 UTC is already 2022-01-01 in Berlin.
    const ScopedTz tz(BerlinRules);
    const utils::Clock::Pin pin(Utc("2021-12-31 23:30:00"));
    EXPECT_EQ(TimeZone(std::string("America/New_York")).getDaylightSavingTimePeriod(), "03/13/22 - 11/06/22");
}

// A region, a wall time in that region, and whether summer time covers it.
struct ContainsCase
{
    char const* region;
    char const* local;
    bool contained;
};

class TimeZoneContainsTest : public TemporalTest, public ::testing::WithParamInterface<ContainsCase>
{
};

// Each summer is a half-open span in local wall time, taken from the row's start and end times.
// New York's start at 02:00 counts as summer and its end at 02:00 does not, so 01:59:59 on the
// autumn day is still summer. Sydney's summer spans the turn of the year, so January and late
// December are in it, while its April end at 03:00 is out. A zone without summer time contains
// nothing.
TEST_P(TimeZoneContainsTest, TellsWhetherALocalDateTimeIsInSummerTime)
{
    EXPECT_EQ(TimeZone(std::string(GetParam().region)).daylightSavingTimeContains(Utc(GetParam().local)),
              GetParam().contained);
}

// Local start and end times from each table row's rule and times.
INSTANTIATE_TEST_SUITE_P(
    Regions, TimeZoneContainsTest,
    ::testing::Values(ContainsCase{"America/New_York", "2021-07-01 12:00:00", true},
                      ContainsCase{"America/New_York", "2021-01-01 12:00:00", false},
                      ContainsCase{"America/New_York", "2021-03-14 01:59:59", false},
                      ContainsCase{"America/New_York", "2021-03-14 02:00:00", true},
                      ContainsCase{"America/New_York", "2021-11-07 01:59:59", true},
                      ContainsCase{"America/New_York", "2021-11-07 02:00:00", false},
                      ContainsCase{"Australia/Sydney", "2021-01-15 12:00:00", true},
                      ContainsCase{"Australia/Sydney", "2021-04-04 02:59:59", true},
                      ContainsCase{"Australia/Sydney", "2021-04-04 03:00:00", false},
                      ContainsCase{"Australia/Sydney", "2021-07-15 12:00:00", false},
                      ContainsCase{"Australia/Sydney", "2021-10-03 02:00:00", true},
                      ContainsCase{"Australia/Sydney", "2021-12-31 23:59:59", true},
                      ContainsCase{"Asia/Kolkata", "2021-07-01 12:00:00", false}));

TEST_F(TimeTest, ShowsAWinterMorningInBerlinInUtcAndInNewYork)
{
    const ScopedTz tz(BerlinRules);
    const utils::Clock::Pin pin(Utc("2021-01-15 12:00:00"));
    const TimeZone berlin(std::string("Europe/Berlin"));
    // 09:30 in Berlin in winter is at UTC+1, so the instant is 08:30 UTC, 03:30 in New York at
    // UTC-5 and 14:00 in Kolkata at UTC+5:30.
    const Time time(9, 30, 0, berlin);
    // TZ=America/New_York date -d @$(date -u -d '2021-01-15 08:30:00' +%s) '+%I:%M %p'  -> 03:30 AM
    // TZ=Asia/Kolkata ...  -> 02:00 PM
    EXPECT_EQ(time.getUniversalTime(), "08:30:00");
    // Without an argument the Time's own zone is used, shown on a 12-hour clock with AM or PM.
    EXPECT_EQ(time.getLocalTime(), "09:30 AM");
    EXPECT_EQ(time.getLocalTime(TimeZone(std::string("America/New_York"))), "03:30 AM");
    EXPECT_EQ(time.getLocalTime(TimeZone(std::string("Asia/Kolkata"))), "02:00 PM");
    // A region with no zone shows the time in UTC.
    EXPECT_EQ(time.getLocalTime(TimeZone(std::string("Nowhere/Else"))), "08:30 AM");
    // The duration is the time of day as given in the Time's own zone, not in UTC.
    EXPECT_EQ(time.getTimeDuration(), hours(9) + minutes(30));
}

TEST_F(TimeTest, KeepsItsOwnCopyOfATemporaryZone)
{
    const ScopedTz tz(BerlinRules);
    const utils::Clock::Pin pin(Utc("2021-01-15 12:00:00"));
    // The TimeZone is a temporary that ends with this statement, so the Time must keep its own
    // copy for the checks below.
    const Time time(9, 30, 0, TimeZone(std::string("Europe/Berlin")));
    // date -u -d 'TZ="America/New_York" 2021-01-15 17:00' '+%H:%M:%S'  -> 22:00:00
    const Time parsed(std::string("17:00:00"), TimeZone(std::string("America/New_York")));
    EXPECT_EQ(time.getTimeZone().getRegion(), "Europe/Berlin");
    EXPECT_EQ(time.getTimeZone().getTimeZoneStandardAbbrev(), "CET");
    EXPECT_EQ(parsed.getTimeZone().getRegion(), "America/New_York");
    // 17:00 in New York in winter, at UTC-5, is 22:00 UTC.
    EXPECT_EQ(parsed.getUniversalTime(), "22:00:00");
}

TEST_F(TimeTest, ANegativePartMakesTheWholeDurationNegative)
{
    const TimeZone utc(TimeZone::UniversalRegion);
    // Any negative part negates the whole value: 1 hour and -30 minutes gives -1:30, not 0:30.
    EXPECT_EQ(Time(1, -30, 0, utc).getTimeDuration(), -(hours(1) + minutes(30)));
    EXPECT_EQ(Time(-1, 30, 15, utc).getTimeDuration(), -(hours(1) + minutes(30) + seconds(15)));
    EXPECT_EQ(Time(0, 0, -5, utc).getTimeDuration(), -seconds(5));
}

TEST_F(TimeTest, ReadsDelimitedText)
{
    const TimeZone utc(TimeZone::UniversalRegion);
    // A leading sign and a fraction after a dot are both accepted.
    EXPECT_EQ(Time(std::string("09:30:00"), utc).getTimeDuration(), hours(9) + minutes(30));
    EXPECT_EQ(Time(std::string("09:30:00.5"), utc).getTimeDuration(),
              hours(9) + minutes(30) + boost::posix_time::milliseconds(500));
    EXPECT_EQ(Time(std::string("-01:30:00"), utc).getTimeDuration(), -(hours(1) + minutes(30)));
}

class TimeUnreadableTest : public TemporalTest, public ::testing::WithParamInterface<char const*>
{
};

// A text that is not a time never reaches the date library's reader, which
// overflows on a '/' where a digit belongs; the Time has no instant.
TEST_P(TimeUnreadableTest, HasNoInstantAndNeverThrows)
{
    const ScopedTz tz(BerlinRules);
    const utils::Clock::Pin pin(Utc("2021-01-15 12:00:00"));
    const TimeZone berlin(std::string("Europe/Berlin"));
    // Each text fails the strict form: nothing at all, too few parts, a minute of 61, a trailing
    // blank, a comma before the fraction, letters, or a slash for a digit.
    const Time time(std::string(GetParam()), berlin);
    EXPECT_TRUE(time.getTimeDuration().is_not_a_date_time());
    EXPECT_EQ(time.getUniversalTime(), "not-a-date-time");
    EXPECT_EQ(time.getLocalTime(), "not-a-date-time");
    EXPECT_EQ(time.getLocalTime(TimeZone(std::string("America/New_York"))), "not-a-date-time");
    // Subtracting from a Time with no instant also gives not-a-date-time.
    EXPECT_EQ(time - Time(9, 0, 0, berlin), "not-a-date-time");
}

INSTANTIATE_TEST_SUITE_P(Texts, TimeUnreadableTest,
                         ::testing::Values("", "08:/00000", "+00:/00000", "ab:cd:ef", "09:30", "09:61:00",
                                           "09:30:00 ", "09:30:00,5"));

TEST_F(TimeTest, AnUnknownZoneReadsTheTimeAsUtc)
{
    // Without a zone the time of day is taken as UTC, so both views show 09:30.
    const Time time(9, 30, 0, TimeZone(std::string("Nowhere/Else")));
    EXPECT_EQ(time.getUniversalTime(), "09:30:00");
    EXPECT_EQ(time.getLocalTime(), "09:30 AM");
}

// The machine zone, the UTC noon that pins today, the region, and a local time of day that is
// skipped or repeated on that day.
struct ImpossibleCase
{
    char const* machineZone;
    char const* today;  // UTC noon of the day
    char const* region;
    int hours;
    int minutes;
};

class TimeImpossibleTest : public TemporalTest, public ::testing::WithParamInterface<ImpossibleCase>
{
};

// A skipped wall time has no instant and a repeated one has two, so neither can be shown in UTC or
// in any zone; the time of day itself is still kept.
TEST_P(TimeImpossibleTest, ATimeInTheGapOrTheOverlapHasNoInstant)
{
    // The machine zone decides which local date counts as today, here the change day itself.
    const ScopedTz tz(GetParam().machineZone);
    const utils::Clock::Pin pin(Utc(GetParam().today));
    const TimeZone zone{std::string(GetParam().region)};
    const Time time(GetParam().hours, GetParam().minutes, 0, zone);
    EXPECT_EQ(time.getUniversalTime(), "not-a-date-time");
    EXPECT_EQ(time.getLocalTime(), "not-a-date-time");
    EXPECT_EQ(time.getLocalTime(TimeZone(TimeZone::UniversalRegion)), "not-a-date-time");
    EXPECT_EQ(time.getTimeDuration(), hours(GetParam().hours) + minutes(GetParam().minutes));
}

// New York changes at 02:00, so 02:30 is skipped in spring and 01:30 occurs twice in autumn;
// Berlin skips the hour from 02:00 in spring and repeats it in autumn.
INSTANTIATE_TEST_SUITE_P(
    Changes, TimeImpossibleTest,
    ::testing::Values(ImpossibleCase{NewYorkRules, "2021-03-14 12:00:00", "America/New_York", 2, 30},   // skipped
                      ImpossibleCase{NewYorkRules, "2021-11-07 12:00:00", "America/New_York", 1, 30},   // twice
                      ImpossibleCase{BerlinRules, "2021-03-28 12:00:00", "Europe/Berlin", 2, 30},       // skipped
                      ImpossibleCase{BerlinRules, "2021-10-31 12:00:00", "Europe/Berlin", 2, 30}));     // twice

// 01:59 is standard time at UTC-5 and 03:00 is summer time at UTC-4, so the two instants are one
// minute apart.
TEST_F(TimeTest, TimesBesideTheChangeHaveTheirInstant)
{
    const ScopedTz tz(NewYorkRules);
    const utils::Clock::Pin pin(Utc("2021-03-14 12:00:00"));
    const TimeZone newYork(std::string("America/New_York"));
    // date -u -d 'TZ="America/New_York" 2021-03-14 01:59' '+%H:%M:%S'  -> 06:59:00
    EXPECT_EQ(Time(1, 59, 0, newYork).getUniversalTime(), "06:59:00");
    // ... '2021-03-14 03:00'  -> 07:00:00
    EXPECT_EQ(Time(3, 0, 0, newYork).getUniversalTime(), "07:00:00");
}

TEST_F(TimeTest, TodayIsTheMachinesLocalDate)
{
    // 2021-03-14 03:30 UTC is still 2021-03-13 in New York, the day before the change, so
    // 02:30 exists there: date -u -d 'TZ="America/New_York" 2021-03-13 02:30' '+%H:%M:%S'  -> 07:30:00
    const ScopedTz tz(NewYorkRules);
    const utils::Clock::Pin pin(Utc("2021-03-14 03:30:00"));
    EXPECT_EQ(Time(2, 30, 0, TimeZone(std::string("America/New_York"))).getUniversalTime(), "07:30:00");
}

// Two whole hours, each read in its own zone, and the expected HH:MM distance between them.
struct DistanceCase
{
    int from;
    int to;
    char const* distance;
};

class TimeDistanceTest : public TemporalTest, public ::testing::WithParamInterface<DistanceCase>
{
};

// The distance compares the times of day alone and is the same in either order.
TEST_P(TimeDistanceTest, IsUnsignedAndIgnoresTheZones)
{
    const ScopedTz tz("UTC");
    const utils::Clock::Pin pin(Utc("2021-06-01 12:00:00"));
    const Time from(GetParam().from, 0, 0, TimeZone(std::string("Europe/Berlin")));
    const Time to(GetParam().to, 0, 0, TimeZone(std::string("America/New_York")));
    EXPECT_EQ(to - from, GetParam().distance);
    EXPECT_EQ(from - to, GetParam().distance);
}

// 22 and 6 give 16:00, the plain difference, not the 8 hours across midnight; equal hours give
// 00:00.
INSTANTIATE_TEST_SUITE_P(Hours, TimeDistanceTest,
                         ::testing::Values(DistanceCase{8, 17, "09:00"}, DistanceCase{22, 6, "16:00"},
                                           DistanceCase{9, 9, "00:00"}, DistanceCase{0, 23, "23:00"}));

// 09:00 in Berlin and 09:00 in New York are different instants yet compare equal; one second more
// makes them unequal.
TEST_F(TimeTest, EqualityComparesTheTimesOfDayOnly)
{
    const Time berlin(9, 0, 0, TimeZone(std::string("Europe/Berlin")));
    const Time newYork(9, 0, 0, TimeZone(std::string("America/New_York")));
    const Time later(9, 0, 1, TimeZone(std::string("Europe/Berlin")));
    EXPECT_TRUE(berlin == newYork);
    EXPECT_FALSE(berlin != newYork);
    EXPECT_TRUE(berlin != later);
    EXPECT_FALSE(berlin == later);
}

}  // namespace

/*
 * Tests for utils::Clock. With nothing pinned it reads the machine's UTC clock. A Pin object
 * substitutes a fixed instant while it lives and brings back the previous one when destroyed.
 * localTime and toLocalTime convert through the process zone that ScopedTz sets, including
 * instants before 1970 and local dates the boost date library cannot hold.
 */
#include <gtest/gtest.h>

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_io.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "clock.h"
#include "scopedtz.h"

namespace {

using boost::gregorian::date;
using boost::posix_time::hours;
using boost::posix_time::microseconds;
using boost::posix_time::minutes;
using boost::posix_time::ptime;
using boost::posix_time::seconds;

// Bracketing the call between two machine readings shows that it reads the real clock, without
// depending on its exact value.
TEST(Clock, ReadsTheMachineClockWhenNothingIsPinned)
{
    const ptime before = boost::posix_time::microsec_clock::universal_time();
    const ptime now = utils::Clock::universalTime();
    const ptime after = boost::posix_time::microsec_clock::universal_time();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

// Pins stack: the inner pin hides the outer one, and leaving its scope restores the outer. Once
// both are gone, the real clock returns, which cannot equal the old outer instant.
TEST(Clock, PinsNestAndRestoreThePreviousNow)
{
    const ptime outer(date(2021, 3, 14), hours(6) + microseconds(1));
    const ptime inner(date(1999, 12, 31), hours(23));
    {
        const utils::Clock::Pin pinOuter(outer);
        EXPECT_EQ(utils::Clock::universalTime(), outer);
        {
            const utils::Clock::Pin pinInner(inner);
            EXPECT_EQ(utils::Clock::universalTime(), inner);
        }
        EXPECT_EQ(utils::Clock::universalTime(), outer);
    }
    EXPECT_NE(utils::Clock::universalTime(), outer);
}

TEST(Clock, LocalTimeFollowsTzAndKeepsTheFraction)
{
    const ScopedTz tz(NewYorkRules);
    // TZ=EST5EDT,M3.2.0,M11.1.0 date -d @1625140800 '+%F %T'  -> 2021-07-01 08:00:00
    const utils::Clock::Pin pin(ptime(date(2021, 7, 1), hours(12) + microseconds(250000)));
    // Only the hour moves, 12 to 8 under the four-hour summer offset; the 250000 µs fraction is
    // carried through unchanged.
    EXPECT_EQ(utils::Clock::localTime(), ptime(date(2021, 7, 1), hours(8) + microseconds(250000)));
}

// One conversion case: the zone rule text, the UTC input, and the expected local result. The
// result is not_a_date_time where the local date falls outside the library's range.
struct LocalCase
{
    char const* tz;
    ptime universal;
    ptime local;
};

class ClockToLocalTest : public ::testing::TestWithParam<LocalCase>
{
};

TEST_P(ClockToLocalTest, ConvertsThroughTheCLibraryWithoutThe1970Limit)
{
    const ScopedTz tz(GetParam().tz);
    // toLocalTime reads the zone set by ScopedTz, so each case first installs its own rule.
    const ptime local = utils::Clock::toLocalTime(GetParam().universal);
    EXPECT_EQ(local, GetParam().local) << GetParam().tz << " " << GetParam().universal;
}

// Expected values: TZ=<tz> date -d @$(date -u -d '<universal>' +%s) '+%F %T'
INSTANTIATE_TEST_SUITE_P(
    Instants, ClockToLocalTest,
    ::testing::Values(
        // -14182940 -> 1969-07-20 15:17:40 (the C library applies no summer rule before 1970)
        LocalCase{NewYorkRules, ptime(date(1969, 7, 20), hours(20) + minutes(17) + seconds(40)),
                  ptime(date(1969, 7, 20), hours(15) + minutes(17) + seconds(40))},
        // -17987443200 -> 1400-01-01 01:00:00
        LocalCase{BerlinRules, ptime(date(1400, 1, 1)), ptime(date(1400, 1, 1), hours(1))},
        // -> 1399-12-31 19:00:00: a date the date library cannot hold
        LocalCase{NewYorkRules, ptime(date(1400, 1, 1)), ptime(boost::posix_time::not_a_date_time)},
        // 253402297200 -> +10000-01-01 00:00:00: likewise
        LocalCase{BerlinRules, ptime(date(9999, 12, 31), hours(23)), ptime(boost::posix_time::not_a_date_time)},
        // A fraction before the epoch stays with its own second: -1 s + 0.25 -> 1969-12-31 18:59:59.25
        LocalCase{NewYorkRules, ptime(date(1969, 12, 31), hours(23) + minutes(59) + seconds(59) + microseconds(250000)),
                  ptime(date(1969, 12, 31), hours(18) + minutes(59) + seconds(59) + microseconds(250000))},
        LocalCase{"UTC", ptime(boost::posix_time::not_a_date_time), ptime(boost::posix_time::not_a_date_time)}));

}  // namespace

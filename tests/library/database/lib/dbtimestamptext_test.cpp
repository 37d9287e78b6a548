/*
 * Tests a fixed-width reader and writer of database timestamp text (utils::ReadDbText,
 * utils::WriteDbText) against the general reader, the time-facet formatter and the Boost gregorian
 * calendar. Each read case gives a text and whether the fixed-width reader must accept it. When it
 * accepts, the instant must equal what ReadTimestampText makes of the same text. Each write case
 * is checked against FormatPosixTime with matching format strings. Two exhaustive tests walk every
 * day of chosen 400-year spans through both the writer and the reader. QuietLog mutes ACE's stderr
 * output while reading.
 */
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <ace/Log_Msg.h>
#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_io.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "dbtimestamptext.h"
#include "timeformat.h"

namespace {

using boost::gregorian::date;
using boost::posix_time::hours;
using boost::posix_time::microseconds;
using boost::posix_time::minutes;
using boost::posix_time::ptime;
using boost::posix_time::seconds;

// The full reader logs impossible dates; keep them out of the test output.
class QuietLog
{
public:
    // Clearing STDERR on the process-wide ACE log stops messages reaching stderr while this object
    // lives. The destructor sets the flag again whether or not it was set before construction.
    QuietLog() { ACE_LOG_MSG->clr_flags(ACE_Log_Msg::STDERR); }
    ~QuietLog() { ACE_LOG_MSG->set_flags(ACE_Log_Msg::STDERR); }
    // Copies are deleted so that no copy's destructor can turn stderr logging back on while the
    // original still lives.
    QuietLog(QuietLog const&) = delete;
    QuietLog& operator=(QuietLog const&) = delete;
};

// One read case; PrintTo below names it in failure output.
struct ReadCase
{
    std::string text;
    bool fixedWidth;  // whether the fixed-width reader must take it itself
};

// gtest finds this overload by argument-dependent lookup and uses it to show a failing parameter.
// The quotes make leading or trailing blanks visible.
void PrintTo(ReadCase const& read, std::ostream* out)
{
    *out << '"' << read.text << '"';
}

class DbTimestampTextReadTest : public ::testing::TestWithParam<ReadCase>
{
};

// ReadDbText returns an empty optional for text it will not take. The ASSERT ends the test when
// acceptance differs from the case. Only accepted texts are read a second time by
// ReadTimestampText and compared.
TEST_P(DbTimestampTextReadTest, FixedWidthReaderAgreesWithTheFullReaderOrLeavesTheTextToIt)
{
    // Lives for the whole body, so logging from either reader is muted.
    const QuietLog quiet;
    const std::optional<ptime> fixed = utils::ReadDbText(GetParam().text);
    ASSERT_EQ(fixed.has_value(), GetParam().fixedWidth);
    if (fixed) {
        const ptime full = utils::ReadTimestampText(GetParam().text);
        // On failure, both instants are streamed so the difference shows.
        EXPECT_EQ(*fixed, full) << *fixed << " against " << full;
    }
}

// Accepted shapes: one to six fraction digits, a zero fraction, the year bounds 1400 and 9999, and
// 29 February in leap years, including the century years 2000 and 1600.
INSTANTIATE_TEST_SUITE_P(
    DatabaseTexts, DbTimestampTextReadTest,
    ::testing::Values(ReadCase{"2021-03-14 12:34:56", true}, ReadCase{"2021-03-14 12:34:56.5", true},
                      ReadCase{"2021-03-14 12:34:56.05", true}, ReadCase{"2021-03-14 12:34:56.123", true},
                      ReadCase{"2021-03-14 12:34:56.1234", true}, ReadCase{"2021-03-14 12:34:56.00001", true},
                      ReadCase{"2021-03-14 12:34:56.000001", true}, ReadCase{"2021-03-14 12:34:56.000000", true},
                      ReadCase{"1400-01-01 00:00:00", true}, ReadCase{"9999-12-31 00:00:00", true},
                      ReadCase{"9999-12-31 23:59:59.999999", true}, ReadCase{"1969-12-31 23:59:59.999999", true},
                      ReadCase{"2024-02-29 00:00:00", true}, ReadCase{"2000-02-29 12:00:00", true},
                      ReadCase{"1600-02-29 23:59:59", true}, ReadCase{"2021-04-30 00:00:00", true}));

// An hour, minute or second past its range carries over, in both readers alike.
INSTANTIATE_TEST_SUITE_P(
    CarriedTimes, DbTimestampTextReadTest,
    ::testing::Values(ReadCase{"2021-03-14 24:00:00", true}, ReadCase{"2021-12-31 23:59:60", true},
                      ReadCase{"9999-12-31 24:00:00", true}, ReadCase{"2021-03-14 99:99:99.999999", true}));

// Impossible dates: the full reader refuses and logs them.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, DbTimestampTextReadTest,
    ::testing::Values(ReadCase{"1399-12-31 23:59:59.999999", false}, ReadCase{"0000-01-01 00:00:00", false},
                      ReadCase{"2021-00-10 00:00:00", false}, ReadCase{"2021-13-01 00:00:00", false},
                      ReadCase{"2021-01-00 00:00:00", false}, ReadCase{"2021-04-31 00:00:00", false},
                      ReadCase{"2023-02-29 00:00:00", false}, ReadCase{"1900-02-29 00:00:00", false}));

// More than six fraction digits, a T separator, a zone suffix, quotes, other separators, the basic
// ISO form, a date alone and a missing space: none of these are taken by the fixed-width reader.
INSTANTIATE_TEST_SUITE_P(
    OtherForms, DbTimestampTextReadTest,
    ::testing::Values(ReadCase{"2021-03-14 12:34:56.1234567", false},
                      ReadCase{"2021-03-14 12:34:56.999999999999", false}, ReadCase{"2021-03-14T12:34:56", false},
                      ReadCase{"2021-03-14 12:34:56Z", false}, ReadCase{"'2021-03-14 12:34:56'", false},
                      ReadCase{"2021-03-14 12.34.56", false}, ReadCase{"20210314T123456", false},
                      ReadCase{"2021-03-14", false}, ReadCase{"2021-03-1412:34:56", false}));

// The std::string(pointer, length) constructor keeps the embedded NUL. The 20-byte case is a valid
// 19-character text plus a NUL, so a reader that stopped at the NUL would wrongly accept it. The
// 19-byte case has the NUL where the last seconds digit belongs.
INSTANTIATE_TEST_SUITE_P(
    TrailingJunk, DbTimestampTextReadTest,
    ::testing::Values(ReadCase{"2021-03-14 12:34:56.", false}, ReadCase{"2021-03-14 12:34:56 ", false},
                      ReadCase{"2021-03-14 12:34:56x", false}, ReadCase{"2021-03-14 12:34:56.12a", false},
                      ReadCase{"2021-03-14 12:34:56.1234567890123", false},
                      ReadCase{std::string("2021-03-14 12:34:56\0", 20), false},
                      ReadCase{std::string("2021-03-14 12:34:5\0", 19), false}));

// Each field must have exactly its width and only digits; a sign, a single digit, a comma fraction
// and the empty string are all refused.
INSTANTIATE_TEST_SUITE_P(
    WrongWidths, DbTimestampTextReadTest,
    ::testing::Values(ReadCase{"21-03-14 12:34:56", false}, ReadCase{"02021-03-14 12:34:56", false},
                      ReadCase{"2021-3-14 12:34:56", false}, ReadCase{"2021-03-4 12:34:56", false},
                      ReadCase{"2021-03-14 1:34:56", false}, ReadCase{"2021-03-14 12:34:5", false},
                      ReadCase{"2021-03-14 12:34", false}, ReadCase{"2021/03/14 12:34:56", false},
                      ReadCase{"+021-03-14 12:34:56", false}, ReadCase{"2021-03-14 12:-4:56", false},
                      ReadCase{"2021-03-14 12:34:56,5", false}, ReadCase{"", false}));

// Named, because the date library's own printer throws for the instants
// outside its years.
struct WriteCase
{
    // Used both by PrintTo and by the test-name generator, so it must be a valid gtest name:
    // letters, digits and underscores.
    char const* name;
    ptime time;
};

// Prints only the name, so the ptime is never streamed.
void PrintTo(WriteCase const& write, std::ostream* out)
{
    *out << write.name;
}

class DbTimestampTextWriteTest : public ::testing::TestWithParam<WriteCase>
{
};

// With the fraction flag set, the output must equal both the %F and the %F%Q forms. Boost's %F
// writes fractional seconds only when they are non-zero, so "WholeSecond" gets no dot. With the
// flag clear, whole seconds only are written.
TEST_P(DbTimestampTextWriteTest, FixedWidthWriterWritesWhatTheTimeFacetWrites)
{
    const ptime time = GetParam().time;
    EXPECT_EQ(utils::WriteDbText(time, true), utils::FormatPosixTime(time, "%Y-%m-%d %H:%M:%S%F"));
    EXPECT_EQ(utils::WriteDbText(time, true), utils::FormatPosixTime(time, "%Y-%m-%d %H:%M:%S%F%Q"));
    EXPECT_EQ(utils::WriteDbText(time, false), utils::FormatPosixTime(time, "%Y-%m-%d %H:%M:%S"));
}

// The list includes instants just outside 1400 to 9999 and the three special values. For these,
// WriteDbText must produce whatever FormatPosixTime produces. The last argument turns each case's
// name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Instants, DbTimestampTextWriteTest,
    ::testing::Values(
        WriteCase{"First", ptime(date(1400, 1, 1))},
        WriteCase{"BeforeTheFirst", ptime(date(1400, 1, 1)) - microseconds(1)},
        WriteCase{"Last", ptime(date(9999, 12, 31), hours(24) - microseconds(1))},
        WriteCase{"AfterTheLast", ptime(date(9999, 12, 31), hours(24))},
        WriteCase{"WholeSecond", ptime(date(2021, 3, 14), hours(12) + minutes(34) + seconds(56))},
        WriteCase{"OneMicrosecond", ptime(date(2021, 3, 14), seconds(1) + microseconds(1))},
        WriteCase{"TenMicroseconds", ptime(date(2021, 3, 14), microseconds(10))},
        WriteCase{"HalfASecond", ptime(date(2021, 3, 14), microseconds(500000))},
        WriteCase{"LeapDay", ptime(date(2024, 2, 29), hours(23) + minutes(59) + seconds(59) + microseconds(999999))},
        WriteCase{"Before1970", ptime(date(1969, 12, 31), hours(23))},
        WriteCase{"NotADateTime", ptime(boost::posix_time::not_a_date_time)},
        WriteCase{"PlusInfinity", ptime(boost::posix_time::pos_infin)},
        WriteCase{"MinusInfinity", ptime(boost::posix_time::neg_infin)}),
    [](auto const& instant) { return std::string(instant.param.name); });

// Both fixed-width forms count days themselves, in eras of 400 years: every
// day of more than two whole eras from the first valid year, and of the last
// era up to the last valid day, goes through `check` with its date as
// "YYYY-MM-DD"; it tells whether ours agreed with the date library. The
// first few disagreements are enough.
template <typename Check>
void ForEveryDayOfWholeEras(Check check)
{
    // The count is shared by both spans and checked in the inner loop. Five failures in the first
    // span therefore stop the second span before its first day.
    int wrong = 0;
    // The first span covers 1400 to 2401, more than two 400-year eras. The second, 9600 through
    // 9999, is exactly one era ending on the last valid day.
    for (const auto& [first, last] : {std::pair(date(1400, 1, 1), date(2401, 12, 31)),
                                      std::pair(date(9600, 1, 1), date(9999, 12, 31))}) {
        for (boost::gregorian::day_iterator day(first); *day <= last && wrong < 5; ++day) {
            const auto ymd = day->year_month_day();
            char text[40];
            // For example, 14 March 2021 becomes "2021-03-14". The 40-byte buffer exceeds the 11
            // bytes needed.
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(ymd.year), int(ymd.month), int(ymd.day));
            // check returns false on a disagreement; only these count toward the limit of five.
            if (!check(*day, std::string(text))) {
                ++wrong;
            }
        }
    }
}

TEST(DbTimestampText, WritesEveryDayOfWholeErasAsTheDateLibraryNamesIt)
{
    ForEveryDayOfWholeEras([](date const& day, std::string const& expected) {
        // Midnight with no fraction is written as "YYYY-MM-DD 00:00:00", so only the first ten
        // characters are compared with the expected date.
        const std::string written = utils::WriteDbText(ptime(day), false);
        EXPECT_EQ(written.substr(0, 10), expected);
        // The EXPECT reports the failure. The returned flag lets ForEveryDayOfWholeEras stop after
        // five.
        return written.compare(0, 10, expected) == 0;
    });
}

// Read at its last microsecond, every such day is the instant the date
// library makes of it.
TEST(DbTimestampText, ReadsEveryDayOfWholeErasAsTheDateLibraryCountsIt)
{
    ForEveryDayOfWholeEras([](date const& day, std::string const& text) {
        // 24 hours less one microsecond is 23:59:59.999999, the same time as the text appended
        // below. Any carry into the next day would show up as a mismatch.
        const ptime expected(day, hours(24) - microseconds(1));
        const std::optional<ptime> read = utils::ReadDbText(text + " 23:59:59.999999");
        EXPECT_EQ(read, std::optional<ptime>(expected)) << text;
        return read == std::optional<ptime>(expected);
    });
}

TEST(DbTimestampText, WritesTheDatabaseTextAtFixedWidth)
{
    // Worked example: 60 microseconds are written as ".000060", zero-padded to six digits, and
    // dropped entirely when the flag is false.
    const ptime time(date(1400, 1, 2), hours(3) + minutes(4) + seconds(5) + microseconds(60));
    EXPECT_EQ(utils::WriteDbText(time, true), "1400-01-02 03:04:05.000060");
    EXPECT_EQ(utils::WriteDbText(time, false), "1400-01-02 03:04:05");
    // With the flag set, a zero fraction still writes no dot, as %F does.
    EXPECT_EQ(utils::WriteDbText(ptime(date(9999, 12, 31)), true), "9999-12-31 00:00:00");
}

}  // namespace

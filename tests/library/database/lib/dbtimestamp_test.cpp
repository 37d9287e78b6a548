/*
 * Tests for DbTimestamp, which parses database text as a UTC instant within the range 1400..9999,
 * writes it in several UTC and local forms, and compares timestamps. A parse yields either a valid
 * instant or an invalid timestamp whose every form is empty. Impossible dates log one ACE warning,
 * which CapturedLog diverts into a string. Local forms take either a boost POSIX zone or nullptr
 * for the process zone set by ScopedTz, and the tests require both to agree. Local dates beyond
 * the range print blank instead of throwing.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <ace/Log_Msg.h>
#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/local_time/posix_time_zone.hpp>
#include <boost/date_time/posix_time/posix_time_io.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "dbtimestamp.h"
#include "scopedtz.h"

namespace {

using boost::gregorian::date;
using boost::posix_time::hours;
using boost::posix_time::microseconds;
using boost::posix_time::minutes;
using boost::posix_time::ptime;
using boost::posix_time::seconds;

// Boost writes the offset with the sign of the offset from UTC, unlike POSIX TZ.
DbTimestamp::TimeZonePtr NewYorkZone()
{
    // Each call builds a new zone object, so no zone state is shared between tests.
    return DbTimestamp::TimeZonePtr(new boost::local_time::posix_time_zone("EST-05EDT+01,M3.2.0/02:00,M11.1.0/02:00"));
}

DbTimestamp::TimeZonePtr BerlinZone()
{
    return DbTimestamp::TimeZonePtr(new boost::local_time::posix_time_zone("CET+01CEST+01,M3.5.0/02:00,M10.5.0/03:00"));
}

// Collects what the logging facility writes while it lives.
class CapturedLog
{
public:
    // Sends the calling thread's ACE log output to m_stream instead of stderr. The false argument
    // tells ACE not to delete the stream.
    CapturedLog()
    {
        ACE_LOG_MSG->msg_ostream(&m_stream, false);
        ACE_LOG_MSG->set_flags(ACE_Log_Msg::OSTREAM);
        ACE_LOG_MSG->clr_flags(ACE_Log_Msg::STDERR);
    }
    // Restores stderr and detaches the stream inside the destructor body, which runs before
    // m_stream is destroyed, so no later log write reaches a dead stream.
    ~CapturedLog()
    {
        ACE_LOG_MSG->set_flags(ACE_Log_Msg::STDERR);
        ACE_LOG_MSG->clr_flags(ACE_Log_Msg::OSTREAM);
        ACE_LOG_MSG->msg_ostream(nullptr, false);
    }
    // Copies are deleted because ACE holds a pointer to this object's own stream.
    CapturedLog(CapturedLog const&) = delete;
    CapturedLog& operator=(CapturedLog const&) = delete;

    std::string text() const { return m_stream.str(); }

private:
    std::ostringstream m_stream;
};

struct ParseCase
{
    char const* text;
    char const* db;  // "" for an invalid timestamp
};

// Lets gtest name a failing parameter by its input text.
void PrintTo(ParseCase const& parse, std::ostream* out)
{
    *out << '"' << parse.text << '"';
}

class DbTimestampParseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(DbTimestampParseTest, ReadsTheTextAsUtcOrGivesAnInvalidTimestamp)
{
    // Captured so that invalid inputs' warnings stay off stderr; their content is checked
    // separately.
    const CapturedLog log;
    DbTimestamp timestamp(std::string(GetParam().text));
    EXPECT_EQ(timestamp.toDbString(), GetParam().db);
    // Validity must agree with the expected text: an empty text means invalid.
    EXPECT_EQ(timestamp.isValid(), std::string(GetParam().db) != "");
}

// Expected database texts worked out by hand from the pattern's groups.
INSTANTIATE_TEST_SUITE_P(
    Valid, DbTimestampParseTest,
    ::testing::Values(ParseCase{"1400-01-01 00:00:00", "1400-01-01 00:00:00"},
                      ParseCase{"9999-12-31 00:00:00", "9999-12-31 00:00:00"},
                      ParseCase{"9999-12-31 23:59:59.999999", "9999-12-31 23:59:59.999999"},
                      ParseCase{"2021-03-14 12:34:56", "2021-03-14 12:34:56"},
                      ParseCase{"2021-03-14", "2021-03-14 00:00:00"},
                      ParseCase{"20210314", "2021-03-14 00:00:00"},
                      ParseCase{"2024-02-29", "2024-02-29 00:00:00"}));

// Accepted variants: surrounding quotes, T and Z in either case, other date/time separators or
// none, and dots or bars in the time. Fractions are truncated, not rounded, to six digits, and an
// all-zero fraction is dropped. Hour 24, minute 60 or second 60 rolls into the next unit.
INSTANTIATE_TEST_SUITE_P(
    Lenient, DbTimestampParseTest,
    ::testing::Values(ParseCase{"'2021-03-14 12:34:56Z'", "2021-03-14 12:34:56"},
                      ParseCase{"'2021-03-14 12:34:56'", "2021-03-14 12:34:56"},
                      ParseCase{"2021-03-14T12:34:56Z", "2021-03-14 12:34:56"},
                      ParseCase{"2021-03-14t12:34:56z", "2021-03-14 12:34:56"},
                      ParseCase{"2021-03-14-12:34:56", "2021-03-14 12:34:56"},
                      ParseCase{"2021-03-14|12:34:56", "2021-03-14 12:34:56"},
                      ParseCase{"2021-03-1412:34:56", "2021-03-14 12:34:56"},
                      ParseCase{"2021-03-14 12.34.56", "2021-03-14 12:34:56"},
                      ParseCase{"2021-03-14 12|34|56", "2021-03-14 12:34:56"},
                      ParseCase{"20210314T123456", "2021-03-14 12:34:56"},
                      ParseCase{"2021-03-14 12:34:56.5", "2021-03-14 12:34:56.500000"},
                      ParseCase{"2021-03-14 12:34:56.000", "2021-03-14 12:34:56"},
                      ParseCase{"2021-03-14 12:34:56.1234567", "2021-03-14 12:34:56.123456"},
                      ParseCase{"2021-03-14 12:34:56.999999999999", "2021-03-14 12:34:56.999999"},
                      ParseCase{"2021-03-14 24:00:00", "2021-03-15 00:00:00"},
                      ParseCase{"2021-03-14 12:60:00", "2021-03-14 13:00:00"},
                      ParseCase{"2021-12-31 23:59:60", "2022-01-01 00:00:00"}));

// Rejected: leading or trailing space, missing seconds, a 13-digit fraction (12 digits pass
// above), years outside 1400..9999, impossible months or days, a roll past the maximum, an offset
// suffix, and full-width digits.
INSTANTIATE_TEST_SUITE_P(
    Invalid, DbTimestampParseTest,
    ::testing::Values(ParseCase{"", ""}, ParseCase{"garbage", ""}, ParseCase{" 2021-03-14 12:34:56", ""},
                      ParseCase{"2021-03-14 12:34", ""}, ParseCase{"2021-03-14 12:34:56 ", ""},
                      ParseCase{"2021-03-14 12:34:56.1234567890123", ""}, ParseCase{"10000-01-01", ""},
                      ParseCase{"1399-12-31 23:59:59", ""}, ParseCase{"2021-13-01", ""},
                      ParseCase{"2021-02-29", ""}, ParseCase{"2021-00-10", ""},
                      ParseCase{"9999-12-31 24:00:00", ""}, ParseCase{"2021-03-14 12:34:56+01:00", ""},
                      ParseCase{"２０２１-03-14", ""}));

struct WarningCase
{
    char const* text;
    char const* warning;  // "" when nothing may be logged
};

class DbTimestampWarningTest : public ::testing::TestWithParam<WarningCase>
{
};

// An impossible date that matches the pattern must log exactly one line with the
// PosixTimeDefaultValue prefix, while text that fails the pattern logs nothing. "Exactly one" is
// checked by the first newline being the last character.
TEST_P(DbTimestampWarningTest, AnImpossibleDateIsLoggedOnceAnUnmatchedTextNever)
{
    std::string logged;
    {
        const CapturedLog log;
        EXPECT_FALSE(DbTimestamp(std::string(GetParam().text)).isValid());
        // Copied inside the scope, because the captured text ends with the CapturedLog.
        logged = log.text();
    }
    if (std::string(GetParam().warning).empty()) {
        EXPECT_EQ(logged, "");
    } else {
        EXPECT_NE(logged.find(std::string("PosixTimeDefaultValue: ") + GetParam().warning + "\n"), std::string::npos)
            << logged;
        EXPECT_EQ(logged.find('\n'), logged.size() - 1) << logged;
    }
}

// The texts are the date library's own messages.
INSTANTIATE_TEST_SUITE_P(Texts, DbTimestampWarningTest,
                         ::testing::Values(WarningCase{"1399-01-01", "Year is out of valid range: 1400..9999"},
                                           WarningCase{"2021-13-01", "Month number is out of range 1..12"},
                                           WarningCase{"2021-02-30", "Day of month is not valid for year"},
                                           WarningCase{"2021-03-14 12:34", ""}, WarningCase{"", ""}));

// Both markers are recognized by their day, so noon on the minimum's day still counts as the
// minimum while the next day does not. An invalid timestamp is neither marker.
TEST(DbTimestamp, MarkersAreTheOpenEndsOfARange)
{
    const DbTimestamp min{std::string(DbTimestamp::m_MinTimestamp)};
    const DbTimestamp max{std::string(DbTimestamp::m_MaxTimestamp)};
    EXPECT_STREQ(DbTimestamp::m_MinTimestamp, "1400-01-01 00:00:00");
    EXPECT_STREQ(DbTimestamp::m_MaxTimestamp, "9999-12-31 00:00:00");
    EXPECT_TRUE(min.isValid());
    EXPECT_TRUE(min.isMinTimestamp());
    EXPECT_FALSE(min.isMaxTimestamp());
    EXPECT_EQ(min.toDbString(), DbTimestamp::m_MinTimestamp);
    EXPECT_TRUE(max.isValid());
    EXPECT_TRUE(max.isMaxTimestamp());
    EXPECT_EQ(max.toDbString(), DbTimestamp::m_MaxTimestamp);

    // The maximum marker is tested by its date, so the last valid instant counts too.
    EXPECT_TRUE(DbTimestamp(std::string("9999-12-31 23:59:59.999999")).isMaxTimestamp());
    EXPECT_TRUE(DbTimestamp(std::string("1400-01-01 12:00:00")).isMinTimestamp());
    EXPECT_FALSE(DbTimestamp(std::string("1400-01-02")).isMinTimestamp());
    EXPECT_FALSE(DbTimestamp(std::string("garbage")).isMaxTimestamp());
    EXPECT_FALSE(DbTimestamp(std::string("garbage")).isMinTimestamp());
}

TEST(DbTimestamp, AnInstantPastTheRangeIsHeldButInvalidInEveryForm)
{
    // Hour 24 on the last day rolls past the maximum. The object keeps the instant for ordering,
    // above the last valid microsecond but below an unparsable text. Yet isValid is false,
    // toPosixTime gives not_a_date_time, and every UTC or local form is empty, with or without a
    // zone.
    const DbTimestamp past{std::string("9999-12-31 24:00:00")};
    EXPECT_FALSE(past.isValid());
    EXPECT_TRUE(past.toPosixTime().is_not_a_date_time());
    EXPECT_GT(past, DbTimestamp(std::string("9999-12-31 23:59:59.999999")));
    EXPECT_LT(past, DbTimestamp(std::string("garbage")));
    for (auto const& text : {past.toDbString(), past.toRfcString(), past.toDisplayString(), past.toIsoString(),
                             past.toIsoExtendedString(), past.toSimpleString(), past.toLocalDbString(NewYorkZone()),
                             past.toLocalRfcString(nullptr), past.toLocalDisplayString(nullptr),
                             past.toLocalIsoString(BerlinZone()), past.toLocalIsoExtendedString(nullptr),
                             past.toLocalSimpleString(nullptr), past.toLocalRfcStringExcMinMax(nullptr)}) {
        EXPECT_EQ(text, "");
    }
}

TEST(DbTimestamp, HoldsAnInstantAsGiven)
{
    // Building from a ptime keeps the microseconds exactly. One microsecond before the minimum
    // gives an invalid timestamp with empty text.
    const ptime instant(date(2021, 3, 14), hours(12) + minutes(34) + seconds(56) + microseconds(7));
    const DbTimestamp timestamp(instant);
    EXPECT_EQ(timestamp.toPosixTime(), instant);
    EXPECT_EQ(timestamp.toDbString(), "2021-03-14 12:34:56.000007");
    const DbTimestamp before(ptime(date(1400, 1, 1)) - microseconds(1));
    EXPECT_FALSE(before.isValid());
    EXPECT_EQ(before.toDbString(), "");
}

// Building from not_a_date_time trips an assertion that ends the process; the death test matches
// its message.
TEST(DbTimestampDeathTest, RefusesNotADateTimeAsAnInstant)
{
    EXPECT_DEATH(DbTimestamp{ptime(boost::posix_time::not_a_date_time)},
                 "assertion failed for '! source.is_not_a_date_time\\(\\)'");
}

// Unlike the string forms, toLocalDateTime needs a real zone and asserts on nullptr.
TEST(DbTimestampDeathTest, RefusesANullZoneForALocalDateTime)
{
    const DbTimestamp timestamp{std::string("2021-03-14")};
    EXPECT_DEATH(timestamp.toLocalDateTime(nullptr), "assertion failed for 'nullptr != time_zone'");
}

struct FormCase
{
    char const* name;
    // Pointer to a UTC form with no arguments, so one test body can check every form.
    std::string (DbTimestamp::*form)() const;
    char const* withFraction;  // 2021-03-14 12:34:56.5
    char const* whole;         // 2021-03-14 12:34:56
};

class DbTimestampFormTest : public ::testing::TestWithParam<FormCase>
{
};

// Each UTC form is checked on a half-second instant and a whole-second instant. Rfc drops the
// fraction, and an invalid timestamp yields empty text in every form.
TEST_P(DbTimestampFormTest, WritesTheUtcInstant)
{
    const DbTimestamp withFraction{std::string("2021-03-14 12:34:56.5")};
    const DbTimestamp whole{std::string("2021-03-14 12:34:56")};
    EXPECT_EQ((withFraction.*GetParam().form)(), GetParam().withFraction);
    EXPECT_EQ((whole.*GetParam().form)(), GetParam().whole);
    EXPECT_EQ((DbTimestamp(std::string("nonsense")).*GetParam().form)(), "");
}

// Worked out by hand from each form's definition.
INSTANTIATE_TEST_SUITE_P(
    Forms, DbTimestampFormTest,
    ::testing::Values(
        FormCase{"Db", &DbTimestamp::toDbString, "2021-03-14 12:34:56.500000", "2021-03-14 12:34:56"},
        FormCase{"Rfc", &DbTimestamp::toRfcString, "2021-03-14 12:34:56", "2021-03-14 12:34:56"},
        FormCase{"Display", &DbTimestamp::toDisplayString, "2021-03-14 12:34:56.500000", "2021-03-14 12:34:56"},
        FormCase{"Iso", &DbTimestamp::toIsoString, "20210314T123456.500000Z", "20210314T123456Z"},
        FormCase{"IsoExtended", &DbTimestamp::toIsoExtendedString, "2021-03-14T12:34:56.500000Z",
                 "2021-03-14T12:34:56Z"},
        FormCase{"Simple", &DbTimestamp::toSimpleString, "2021-Mar-14 12:34:56.500000", "2021-Mar-14 12:34:56"}),
    [](auto const& form) { return std::string(form.param.name); });

struct LocalFormCase
{
    char const* name;
    // Pointer to a local form that takes a zone; nullptr selects the process zone.
    std::string (DbTimestamp::*form)(DbTimestamp::TimeZonePtr const&) const;
    char const* text;  // 2021-07-01 12:00:00.25 UTC in New York
};

class DbTimestampLocalFormTest : public ::testing::TestWithParam<LocalFormCase>
{
};

// Under New York rules, passing the zone and passing nullptr must print the same local time, four
// hours behind 12:00 UTC.
TEST_P(DbTimestampLocalFormTest, WritesTheSameLocalTimeFromAZoneAndFromTheMachineZone)
{
    const ScopedTz tz(NewYorkRules);
    const DbTimestamp timestamp{std::string("2021-07-01 12:00:00.25")};
    EXPECT_EQ((timestamp.*GetParam().form)(NewYorkZone()), GetParam().text);
    EXPECT_EQ((timestamp.*GetParam().form)(nullptr), GetParam().text);
}

// TZ=EST5EDT,M3.2.0,M11.1.0 date -d @1625140800 '+%F %T'  -> 2021-07-01 08:00:00, then each form by hand.
INSTANTIATE_TEST_SUITE_P(
    Forms, DbTimestampLocalFormTest,
    ::testing::Values(LocalFormCase{"Db", &DbTimestamp::toLocalDbString, "2021-07-01 08:00:00.250000"},
                      LocalFormCase{"Rfc", &DbTimestamp::toLocalRfcString, "2021-07-01 08:00:00"},
                      LocalFormCase{"Display", &DbTimestamp::toLocalDisplayString, "2021-07-01 08:00:00.250000"},
                      LocalFormCase{"Iso", &DbTimestamp::toLocalIsoString, "20210701T080000.250000"},
                      LocalFormCase{"IsoExtended", &DbTimestamp::toLocalIsoExtendedString,
                                    "2021-07-01T08:00:00.250000"},
                      LocalFormCase{"Simple", &DbTimestamp::toLocalSimpleString, "2021-Jul-01 08:00:00.250000"},
                      LocalFormCase{"RfcExcMinMax", &DbTimestamp::toLocalRfcStringExcMinMax,
                                    "2021-07-01 08:00:00"}),
    [](auto const& form) { return std::string(form.param.name); });

struct TransitionCase
{
    char const* universal;
    char const* local;
};

class DbTimestampTransitionTest : public ::testing::TestWithParam<TransitionCase>
{
};

// Around both seasonal changes, the two zone sources must agree. Local time jumps from 01:59:59
// straight to 03:00:00, and two UTC instants an hour apart both print 01:30:00.
TEST_P(DbTimestampTransitionTest, FollowsTheSummerRuleAcrossTheGapAndTheOverlap)
{
    const ScopedTz tz(NewYorkRules);
    const DbTimestamp timestamp{std::string(GetParam().universal)};
    EXPECT_EQ(timestamp.toLocalRfcString(nullptr), GetParam().local);
    EXPECT_EQ(timestamp.toLocalRfcString(NewYorkZone()), GetParam().local);
}

// TZ=EST5EDT,M3.2.0,M11.1.0 date -d @$(date -u -d '<universal>' +%s) '+%F %T'
INSTANTIATE_TEST_SUITE_P(
    NewYork2021, DbTimestampTransitionTest,
    ::testing::Values(TransitionCase{"2021-03-14 06:59:59", "2021-03-14 01:59:59"},  // last second of EST
                      TransitionCase{"2021-03-14 07:00:00", "2021-03-14 03:00:00"},  // 02:00 to 03:00 skipped
                      TransitionCase{"2021-11-07 05:30:00", "2021-11-07 01:30:00"},  // first 01:30, EDT
                      TransitionCase{"2021-11-07 06:30:00", "2021-11-07 01:30:00"},  // second 01:30, EST
                      TransitionCase{"2021-11-07 07:00:00", "2021-11-07 02:00:00"}));

// Before 1970, the process-zone path must still convert rather than throw, giving 15:17:40 with no
// summer shift. The boost zone applies its summer rule in every year and gives 16:17:40.
TEST(DbTimestampLocal, ConvertsInstantsBefore1970InsteadOfThrowing)
{
    const ScopedTz tz(NewYorkRules);
    const DbTimestamp landing{std::string("1969-07-20 20:17:40")};
    // TZ=EST5EDT,M3.2.0,M11.1.0 date -d @-14182940 '+%F %T'  -> 1969-07-20 15:17:40
    EXPECT_EQ(landing.toLocalRfcString(nullptr), "1969-07-20 15:17:40");
    EXPECT_EQ(landing.toLocalDisplayString(nullptr), "1969-07-20 15:17:40");
    EXPECT_EQ(landing.toLocalPosixTime(), ptime(date(1969, 7, 20), hours(15) + minutes(17) + seconds(40)));
    // The zone's own rule holds in every year: EDT.
    EXPECT_EQ(landing.toLocalRfcString(NewYorkZone()), "1969-07-20 16:17:40");
}

// In Berlin the minimum is one hour ahead and still in 1400, so it prints, though ExcMinMax blanks
// it. In New York the local date falls before 1400, and every form prints blank without an
// exception.
TEST(DbTimestampLocal, TheMinimumMarkerShowsInLocalTimeOrBlankButNeverThrows)
{
    const DbTimestamp min{std::string(DbTimestamp::m_MinTimestamp)};
    {
        const ScopedTz tz(BerlinRules);
        // TZ=CET-1CEST,M3.5.0,M10.5.0/3 date -d @-17987443200 '+%F %T'  -> 1400-01-01 01:00:00
        EXPECT_EQ(min.toLocalRfcString(nullptr), "1400-01-01 01:00:00");
        EXPECT_EQ(min.toLocalRfcString(BerlinZone()), "1400-01-01 01:00:00");
        EXPECT_EQ(min.toLocalRfcStringExcMinMax(nullptr), "");
    }
    {
        // West of UTC the local date is 1399-12-31, which the date library cannot hold.
        const ScopedTz tz(NewYorkRules);
        EXPECT_NO_THROW({
            EXPECT_EQ(min.toLocalRfcString(nullptr), "");
            EXPECT_EQ(min.toLocalDbString(NewYorkZone()), "");
            EXPECT_EQ(min.toLocalSimpleString(nullptr), "");
            EXPECT_EQ(min.toLocalIsoString(NewYorkZone()), "");
            EXPECT_TRUE(min.toLocalPosixTime().is_not_a_date_time());
        });
    }
}

// 23:30 UTC on the last day is already past midnight in Berlin, outside the range, so it prints
// blank. New York, five hours behind, still prints it.
TEST(DbTimestampLocal, TheLastDayShowsBlankWhereItIsAlreadyYear10000)
{
    const ScopedTz tz(BerlinRules);
    const DbTimestamp last{std::string("9999-12-31 23:30:00")};
    EXPECT_NO_THROW({
        EXPECT_EQ(last.toLocalRfcString(nullptr), "");
        EXPECT_EQ(last.toLocalIsoExtendedString(BerlinZone()), "");
    });
    EXPECT_EQ(last.toLocalRfcString(NewYorkZone()), "9999-12-31 18:30:00");
}

// ExcMinMax blanks both marker days at any hour and with either zone source. The day after the
// minimum prints normally in UTC.
TEST(DbTimestampLocal, ExcMinMaxBlanksBothMarkerDatesAtAnyTimeOfDay)
{
    for (char const* text : {"1400-01-01 00:00:00", "1400-01-01 23:00:00", "9999-12-31 00:00:00", "9999-12-31 13:00:00"}) {
        const DbTimestamp marker{std::string(text)};
        EXPECT_EQ(marker.toLocalRfcStringExcMinMax(nullptr), "") << text;
        EXPECT_EQ(marker.toLocalRfcStringExcMinMax(NewYorkZone()), "") << text;
    }
    const ScopedTz tz("UTC");
    EXPECT_EQ(DbTimestamp(std::string("1400-01-02")).toLocalRfcStringExcMinMax(nullptr), "1400-01-02 00:00:00");
}

// Display and database forms must match for the minimum, a one-microsecond fraction, and the last
// instant.
TEST(DbTimestamp, DisplayFormEqualsTheDatabaseForm)
{
    for (char const* text : {"1400-01-01", "2021-03-14 12:34:56.000001", "9999-12-31 23:59:59.999999"}) {
        const DbTimestamp timestamp{std::string(text)};
        EXPECT_EQ(timestamp.toDisplayString(), timestamp.toDbString()) << text;
    }
}

// Ordering compares the held instants. The compact Z form equals the same instant in spaced form.
// Invalid parses all compare equal to each other and above every instant, the maximum marker
// included, so bad1 < bad2 is false.
TEST(DbTimestamp, ComparesRawCountsWithNotADateTimeAboveEveryInstant)
{
    const DbTimestamp early{std::string("2021-03-14 12:00:00")};
    const DbTimestamp late{std::string("2021-03-14 12:00:00.000001")};
    const DbTimestamp bad1{std::string("nonsense")};
    const DbTimestamp bad2{std::string("2021-02-30")};
    EXPECT_LT(early, late);
    EXPECT_LE(early, late);
    EXPECT_GT(late, early);
    EXPECT_GE(late, early);
    EXPECT_NE(early, late);
    EXPECT_EQ(early, DbTimestamp(std::string("20210314T120000Z")));
    EXPECT_EQ(bad1, bad2);
    EXPECT_GT(bad1, DbTimestamp(std::string(DbTimestamp::m_MaxTimestamp)));
    EXPECT_FALSE(bad1 < bad2);
}

}  // namespace

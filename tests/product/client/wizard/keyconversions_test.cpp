/*
 * Checks the pure conversions that turn each key-property choice into its stored form: session
 * seconds, an active-hours window, a revision start, an expiration instant, today's date and a
 * passcode encoding. Most checks are value-parameterized suites in which each case pairs the
 * inputs with the expected stored value. The date tests pin the clock and zone with a
 * wizardtest::PinnedNow that lives for the test body. Passcode results are salted, so they are
 * checked by verifying them through Cryptographer rather than by exact text.
 */
#include <optional>
#include <string>

#include <QDate>
#include <QString>
#include <QTime>

#include <gtest/gtest.h>

#include "cryptographer.h"
#include "keyconversions.h"
#include "wizardtestsupport.h"

namespace {

// One duration rule case: the restricted flag, the spin-box amount, the unit index and the
// expected stored seconds.
struct DurationCase {
    bool restricted;
    std::uint32_t amount;
    std::uint32_t unit;
    std::uint32_t seconds;
};

class SessionDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(SessionDurationTest, StoresSecondsOnlyForARestrictedNonZeroAmount)
{
    const DurationCase& c = GetParam();
    EXPECT_EQ(utils::KeySessionDuration(c.restricted, c.amount, c.unit), c.seconds);
}

// Unit 1 counts hours and unit 0 minutes: 90 hours gives 90*3600 = 324000 and 90 minutes gives
// 5400. 28800 hours gives 103680000, well inside uint32. The table expects unit 7 to give 3600 for
// an amount of 1. An unrestricted flag or a zero amount stores 0.
INSTANTIATE_TEST_SUITE_P(Rule, SessionDurationTest, ::testing::Values(
    DurationCase{true, 90, 1, 324000}, DurationCase{false, 90, 1, 0}, DurationCase{true, 90, 0, 5400},
    DurationCase{true, 0, 1, 0}, DurationCase{true, 28800, 1, 103680000u}, DurationCase{true, 1, 7, 3600}));

// The stored times are compared as "hh:mm:ss" text, and an empty stored region stands for a window
// that is not stored, with both times "00:00:00".
struct HoursCase {
    bool restricted;
    QTime from;
    QTime to;
    const char* region;
    const char* storedFrom;
    const char* storedTo;
    const char* storedRegion;
};

class ActiveHoursTest : public ::testing::TestWithParam<HoursCase> {};

TEST_P(ActiveHoursTest, StoresOnlyAForwardWindowOfSomeLengthInANamedRegion)
{
    const HoursCase& c = GetParam();
    const utils::KeyActiveHours stored =
        utils::ActiveHoursOfKey(c.restricted, c.from, c.to, QString::fromUtf8(c.region));
    EXPECT_EQ(stored.from, c.storedFrom);
    EXPECT_EQ(stored.to, c.storedTo);
    EXPECT_EQ(stored.region, c.storedRegion);
    // The predicate must hold exactly when the conversion keeps a region, so the two cannot
    // disagree about whether a window exists.
    EXPECT_EQ(utils::IsActiveHoursWindow(c.restricted, c.from, c.to, QString::fromUtf8(c.region)),
              std::string(c.storedRegion) != "");
}

// A window is stored only when it is restricted, runs forward, has a valid start and names a
// region. The last case is 1 ms long: it counts as forward, but seconds resolution stores both
// ends as 08:00:00.
INSTANTIATE_TEST_SUITE_P(Rule, ActiveHoursTest, ::testing::Values(
    HoursCase{true, QTime(8, 0), QTime(17, 0), "Europe/Paris", "08:00:00", "17:00:00", "Europe/Paris"},
    HoursCase{true, QTime(9, 0), QTime(9, 0), "Europe/Paris", "00:00:00", "00:00:00", ""},
    HoursCase{true, QTime(17, 0), QTime(8, 0), "Europe/Paris", "00:00:00", "00:00:00", ""},
    HoursCase{false, QTime(8, 0), QTime(17, 0), "Europe/Paris", "00:00:00", "00:00:00", ""},
    HoursCase{true, QTime(8, 0), QTime(17, 0), "", "00:00:00", "00:00:00", ""},
    HoursCase{true, QTime(), QTime(17, 0), "Europe/Paris", "00:00:00", "00:00:00", ""},
    HoursCase{true, QTime(8, 0, 0, 0), QTime(8, 0, 0, 1), "Asia/Tokyo", "08:00:00", "08:00:00", "Asia/Tokyo"}));

// The stored field is the expected result; nullptr means the conversion must return no value.
struct RevisionCase {
    bool current;
    const char* sysStart;
    const char* stored;  // nullptr: refused, nothing may be stored
};

class RevisionTest : public ::testing::TestWithParam<RevisionCase> {};

// An earlier revision whose start is lost or unreadable must not be stored
// as the current-revision marker or as "", which the server reads as no
// pinned revision: the key would open the current text instead.
TEST_P(RevisionTest, StoresTheMarkerOrTheChosenStartAndRefusesAStartThatDoesNotRead)
{
    const std::optional<std::string> stored = utils::KeyRevision(GetParam().current, GetParam().sysStart);
    // The streamed *stored is evaluated only when the expectation fails, that is, when a value
    // exists, and it shows the value that was wrongly kept.
    if (GetParam().stored == nullptr)
        EXPECT_FALSE(stored.has_value()) << *stored;
    else
        EXPECT_EQ(stored, std::optional<std::string>(GetParam().stored));
}

// A current revision stores the marker whatever its start. An earlier start keeps its microseconds
// when already in space form, and an ISO "T...Z" form is rewritten to "2024-03-01 09:15:00".
INSTANTIATE_TEST_SUITE_P(Rule, RevisionTest, ::testing::Values(
    RevisionCase{true, "2024-03-01 09:15:00.123456", "9999-12-31 00:00:00"},
    RevisionCase{true, "", "9999-12-31 00:00:00"},
    RevisionCase{false, "", nullptr},
    RevisionCase{false, "2024-03-01 09:15:00.123456", "2024-03-01 09:15:00.123456"},
    RevisionCase{false, "2024-03-01T09:15:00Z", "2024-03-01 09:15:00"},
    RevisionCase{false, "yesterday", nullptr}));

// The name becomes the test-name suffix, and the zone is a TZ rule string that the pin applies.
struct ExpirationCase {
    const char* name;
    const char* zone;
    QDate chosen;
    const char* stored;
};

class ExpirationTest : public ::testing::TestWithParam<ExpirationCase> {};

// The validator expires a key once UTC reaches the stored instant: the
// chosen day must begin where the owner's calendar begins it, not at UTC
// midnight, which comes hours early west of UTC and hours late east of it.
TEST_P(ExpirationTest, StoresTheUtcInstantTheChosenDayBeginsLocally)
{
    const ExpirationCase& c = GetParam();
    const wizardtest::PinnedNow now("2026-03-01 12:00:00", c.zone);
    EXPECT_EQ(utils::KeyExpirationDate(c.chosen), c.stored);
}

// Each result is local midnight minus the offset. CET-1 is UTC+1, so March 10 begins at 2026-03-09
// 23:00 UTC, and EST5 gives 05:00 UTC. In Berlin, March 29 still starts on winter time (23:00 UTC)
// and March 30 on summer time (22:00 UTC).
INSTANTIATE_TEST_SUITE_P(
    Zones, ExpirationTest,
    ::testing::Values(
        ExpirationCase{"EastOfUtc", "CET-1", QDate(2026, 3, 10), "2026-03-09 23:00:00"},
        ExpirationCase{"WestOfUtc", "EST5", QDate(2026, 3, 10), "2026-03-10 05:00:00"},
        ExpirationCase{"AtUtc", "UTC0", QDate(2026, 3, 10), "2026-03-10 00:00:00"},
        ExpirationCase{"FarWest", "HST10", QDate(2026, 3, 10), "2026-03-10 10:00:00"},
        ExpirationCase{"FarEast", "JST-9", QDate(2026, 3, 10), "2026-03-09 15:00:00"},
        ExpirationCase{"BerlinWinter", BerlinRules, QDate(2026, 3, 29), "2026-03-28 23:00:00"},
        ExpirationCase{"BerlinSummer", BerlinRules, QDate(2026, 3, 30), "2026-03-29 22:00:00"},
        ExpirationCase{"NewYorkSummer", NewYorkRules, QDate(2026, 3, 9), "2026-03-09 04:00:00"},
        ExpirationCase{"NewYorkWinter", NewYorkRules, QDate(2026, 11, 2), "2026-11-02 05:00:00"},
        // Clocks that jump from 00:00 to 01:00 start the day at 01:00.
        ExpirationCase{"MidnightSkipped", "BRT3BRST,M10.3.0/0,M2.3.0/0", QDate(2026, 10, 18), "2026-10-18 03:00:00"}),
    [](const ::testing::TestParamInfo<ExpirationCase>& param) { return std::string(param.param.name); });

TEST(ExpirationInvalidTest, StoresNothingForAnInvalidDate)
{
    // An invalid date stores an empty string rather than an instant.
    EXPECT_EQ(utils::KeyExpirationDate(QDate()), "");
}

struct TodayCase {
    const char* zone;
    QDate today;
};

class TodayTest : public ::testing::TestWithParam<TodayCase> {};

TEST_P(TodayTest, IsTheLocalDateOfThePinnedMoment)
{
    // 23:30 UTC is already 00:30 on March 10 in Berlin, but still March 9 in New York and at UTC.
    const wizardtest::PinnedNow now("2026-03-09 23:30:00", GetParam().zone);
    EXPECT_EQ(utils::Today(), GetParam().today);
}

INSTANTIATE_TEST_SUITE_P(Offsets, TodayTest, ::testing::Values(
    TodayCase{BerlinRules, QDate(2026, 3, 10)}, TodayCase{NewYorkRules, QDate(2026, 3, 9)},
    TodayCase{"UTC0", QDate(2026, 3, 9)}));

// The encoding is 64 characters long. Two encodings of one passcode differ yet both verify, while
// a different passcode fails, which shows that a fresh salt is used.
TEST(KeyPasscodeTest, StoresAFreshlySaltedEncodingThatVerifies)
{
    const Cryptographer* cryptographer = Cryptographer::instance();
    const std::string first = utils::KeyPasscode(true, QStringLiteral("4711")).value();
    const std::string second = utils::KeyPasscode(true, QStringLiteral("4711")).value();
    ASSERT_EQ(first.size(), 64u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(cryptographer->decodePassword(cryptographer->hashPassword("4711"), first));
    EXPECT_TRUE(cryptographer->decodePassword(cryptographer->hashPassword("4711"), second));
    EXPECT_FALSE(cryptographer->decodePassword(cryptographer->hashPassword("4712"), first));
}

TEST(KeyPasscodeTest, NoValidPasscodeStoresNone)
{
    // A passcode that is not valid stores an empty string, a value rather than nullopt.
    EXPECT_EQ(utils::KeyPasscode(false, QStringLiteral("4711")), "");
}

TEST(KeyPasscodeTest, TakesTheTextUpToItsFirstNul)
{
    const Cryptographer* cryptographer = Cryptographer::instance();
    // The five bytes carry an embedded NUL, and only "12" must verify.
    const std::string stored = utils::KeyPasscode(true, QString::fromUtf8("12\0" "34", 5)).value();
    EXPECT_TRUE(cryptographer->decodePassword(cryptographer->hashPassword("12"), stored));
}

TEST(KeyPasscodeTest, AChosenPasscodeThatCannotBeHashedHasNoStoredForm)
{
    // While lockedOut lives, hashing fails and a chosen passcode yields nullopt, which callers can
    // tell apart from the "" stored for no passcode.
    const wizardtest::LockedOutHasher lockedOut;
    EXPECT_EQ(utils::EncodePasscode(QStringLiteral("4711")), std::nullopt);
    EXPECT_EQ(utils::KeyPasscode(true, QStringLiteral("4711")), std::nullopt);
    // No passcode needs no hash.
    EXPECT_EQ(utils::KeyPasscode(false, QStringLiteral("4711")), std::optional<std::string>(""));
}

} // namespace

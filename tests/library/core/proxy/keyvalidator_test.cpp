// Key conditions with the clock pinned and the machine's zone set through TZ.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "clock.h"
#include "documentkeyreader.h"
#include "documentkeyvalidator.h"
#include "folderkeyvalidator.h"
#include "keyvalidator.h"
#include "scopedtz.h"
#include "timezonedatabase.h"
#include "zonetable.h"

namespace {

namespace bd = brel::data;

// Twenty low bits set, so nothing is limited. The cases read bit 0 as the key being switched on,
// bits 1 to 12 as January to December, and bits 15, 16 and 19 as Tuesday, Wednesday and Saturday.
constexpr unsigned Unrestricted = 0xfffff;
// Expiration text far past any pinned moment here. The ExpiryInstants suite confirms that this
// maximum date has not expired.
constexpr char Never[] = "9999-12-31 00:00:00";

// Security descriptor fields of a key, as text and words. The defaults together describe a key
// that passes every check (the "no restriction" row expects 0), so each row names only the field
// it varies, through designated initializers.
struct KeySpec {
    unsigned active = Unrestricted;
    // Equal from and to bounds mean the whole day, so these defaults leave the hours open.
    const char* from = "00:00:00";
    const char* to = "00:00:00";
    // With from equal to to the region never matters, so the empty default is harmless unless a
    // row sets hours.
    const char* region = "";
    const char* expiration = Never;
    // Word 0x1 keeps condition 0x40 clear, while 0x2 alone or 0 raises it, so 0x1 is the bit the
    // document check needs.
    unsigned permissions = 0x1;
};

// Builds a document key whose descriptor holds every KeySpec field. All six setters always run, so
// each field is present even when it holds its default.
bd::DocumentKey MakeDocumentKey(KeySpec const& spec)
{
    bd::DocumentKey key;
    bd::SecurityDescriptor& d = *key.mutable_document_key_security_descriptor();
    d.set_active(spec.active);
    d.set_active_from(spec.from);
    d.set_active_to(spec.to);
    d.set_active_region(spec.region);
    d.set_expiration_date(spec.expiration);
    d.set_permissions(spec.permissions);
    return key;
}

// Runs the full document check once and returns the failing-conditions word. The word is read
// straight off the newly built validator, so TZ and the pinned clock must already be in place when
// this is called.
std::uint64_t Conditions(bd::DocumentKey const& key)
{
    return DocumentKeyValidator(key, LoadedDatabase().getTimeZoneDatabase()).conditions;
}

// Parses "YYYY-MM-DD HH:MM:SS", with an optional fraction as the fraction rows use, into a
// zone-less Boost instant that the rows treat as UTC. Malformed text makes Boost throw, so each
// row's instant must be well formed.
boost::posix_time::ptime Utc(const char* text)
{
    return boost::posix_time::time_from_string(text);
}

// One row of a suite: a label, the TZ text for the machine, the pinned instant in UTC, the key,
// and the exact conditions word expected.
struct ConditionCase {
    const char* what;
    const char* machineZone;
    const char* nowUtc;
    KeySpec key;
    std::uint64_t expected;
};

// Makes gtest print a row by its label in failure output instead of dumping the struct's bytes.
void PrintTo(ConditionCase const& c, std::ostream* out)
{
    *out << c.what;
}

// Parameterized fixture shared by the six suites below. Every row runs the one test that follows.
class KeyConditionTest : public ::testing::TestWithParam<ConditionCase> {};

// The rows tie each condition bit to one check: 0x01 switched off, 0x02 month not allowed, 0x04
// weekday not allowed, 0x08 outside the hours, 0x20 expired, 0x40 no view permission.
TEST_P(KeyConditionTest, GivesTheFailingConditionsOfThisMoment)
{
    // Worked hours case: New York is UTC-5 in January, so 09:00 to 17:00 there spans 14:00 to
    // 22:00 UTC with both ends open; 13:59:59 and 22:00:01 raise 0x08. Likewise 22:00 to 06:00
    // spans 03:00 to 11:00 UTC across midnight.
    const ConditionCase& c = GetParam();
    // Declared first, so it is destroyed last and outlives the pin and the validator. Rows with
    // the UTC0 zone still get New York times through the key's region, not through TZ.
    const ScopedTz zone(c.machineZone);
    // Everything in the validator that asks for "now" sees this one instant. On the spring-forward
    // day the jump is 07:00 UTC, so a to of 02:30 in the gap holds through 07:00:00 and shuts at
    // 07:00:01. On the fall-back day a to of 01:30 lasts to its second occurrence at 06:30 UTC. A
    // from inside either gap or overlap shuts the key all day.
    const utils::Clock::Pin now(Utc(c.nowUtc));
    // Each check reads the instant its own way, as the suites show. Month and weekday use the
    // local date under TZ, hours use the key's region (UTC when it is empty or unknown), and
    // expiry compares the stored text as a UTC instant.
    const std::uint64_t conditions = Conditions(MakeDocumentKey(c.key));
    // Compares the whole word, so a row fails on any extra or missing bit, not just the one it
    // names. For example, "switched off and expired" expects 0x21, that is 0x01 plus 0x20.
    EXPECT_EQ(conditions, c.expected) << c.what;
    // No row in any suite may raise bit 0x10, whatever the key holds.
    EXPECT_EQ(conditions & 0x10, 0u);
}

// Clears one allowance and keeps the other nineteen. The bit must stay below 32 for the shift; the
// rows use 0 to 19.
constexpr unsigned AllBut(unsigned bit)
{
    // AllBut(0) is 0xffffe, which switches the key off. AllBut(15) is 0xf7fff, which drops
    // Tuesday. AllBut(3) clears 0x8 and drops March, the local month at 02:00 UTC on the first of
    // April under New York rules.
    return Unrestricted & ~(1u << bit);
}

// 2026-01-13 is a Tuesday (python3: datetime.date(2026,1,13).strftime('%A')).
// New York keeps EST (UTC-5) in January; in 2026 its clocks skip 02:00 to
// 03:00 on 8 March and repeat 01:00 to 02:00 on 1 November.
INSTANTIATE_TEST_SUITE_P(
    Conditions, KeyConditionTest,
    ::testing::Values(
        ConditionCase{"no restriction", "UTC0", "2026-01-13 12:00:00", {}, 0},
        ConditionCase{"no view permission", "UTC0", "2026-01-13 12:00:00", {.permissions = 0x2}, 0x40},
        ConditionCase{"switched off", "UTC0", "2026-01-13 12:00:00", {.active = AllBut(0)}, 0x01},
        ConditionCase{"switched off and expired", "UTC0", "2026-01-13 12:00:00",
                      {.active = AllBut(0), .expiration = "2026-01-01 00:00:00"}, 0x21},
        ConditionCase{"not in January", "UTC0", "2026-01-13 12:00:00", {.active = AllBut(1)}, 0x02},
        ConditionCase{"not on Tuesday", "UTC0", "2026-01-13 12:00:00", {.active = AllBut(15)}, 0x04},
        // 1 April 02:00 UTC is still 31 March, a Tuesday, in New York.
        ConditionCase{"month by the local date: still March", NewYorkRules, "2026-04-01 02:00:00",
                      {.active = AllBut(4)}, 0},
        ConditionCase{"month by the local date: March off", NewYorkRules, "2026-04-01 02:00:00",
                      {.active = AllBut(3)}, 0x02},
        ConditionCase{"weekday by the local date: Tuesday off", NewYorkRules, "2026-04-01 02:00:00",
                      {.active = AllBut(15)}, 0x04},
        ConditionCase{"weekday by the local date: Wednesday off", NewYorkRules, "2026-04-01 02:00:00",
                      {.active = AllBut(16)}, 0},
        ConditionCase{"Saturday off on a Saturday", "UTC0", "2026-01-17 12:00:00", {.active = AllBut(19)}, 0x04},
        ConditionCase{"December off on 31 December", "UTC0", "2026-12-31 23:59:59", {.active = AllBut(12)}, 0x02},
        ConditionCase{"one second before the hours", "UTC0", "2026-01-13 13:59:59",
                      {.from = "09:00:00", .to = "17:00:00", .region = "America/New_York"}, 0x08},
        ConditionCase{"the first second of the hours", "UTC0", "2026-01-13 14:00:00",
                      {.from = "09:00:00", .to = "17:00:00", .region = "America/New_York"}, 0},
        ConditionCase{"the last second of the hours", "UTC0", "2026-01-13 22:00:00",
                      {.from = "09:00:00", .to = "17:00:00", .region = "America/New_York"}, 0},
        ConditionCase{"one second after the hours", "UTC0", "2026-01-13 22:00:01",
                      {.from = "09:00:00", .to = "17:00:00", .region = "America/New_York"}, 0x08},
        ConditionCase{"equal hours are the whole day", "UTC0", "2026-01-13 03:00:00",
                      {.from = "09:00:00", .to = "09:00:00", .region = "America/New_York"}, 0},
        ConditionCase{"unknown region: hours in UTC, outside", "UTC0", "2026-01-13 08:59:59",
                      {.from = "09:00:00", .to = "17:00:00", .region = "Nowhere/Atlantis"}, 0x08},
        ConditionCase{"unknown region: hours in UTC, inside", "UTC0", "2026-01-13 09:00:00",
                      {.from = "09:00:00", .to = "17:00:00", .region = "Nowhere/Atlantis"}, 0},
        ConditionCase{"overnight hours, late evening", "UTC0", "2026-01-14 04:00:00",
                      {.from = "22:00:00", .to = "06:00:00", .region = "America/New_York"}, 0},
        ConditionCase{"overnight hours, early morning", "UTC0", "2026-01-13 10:00:00",
                      {.from = "22:00:00", .to = "06:00:00", .region = "America/New_York"}, 0},
        ConditionCase{"overnight hours, their first second", "UTC0", "2026-01-14 03:00:00",
                      {.from = "22:00:00", .to = "06:00:00", .region = "America/New_York"}, 0},
        ConditionCase{"overnight hours, their last second", "UTC0", "2026-01-13 11:00:00",
                      {.from = "22:00:00", .to = "06:00:00", .region = "America/New_York"}, 0},
        ConditionCase{"overnight hours, one second after", "UTC0", "2026-01-13 11:00:01",
                      {.from = "22:00:00", .to = "06:00:00", .region = "America/New_York"}, 0x08},
        ConditionCase{"overnight hours, midday", "UTC0", "2026-01-13 17:00:00",
                      {.from = "22:00:00", .to = "06:00:00", .region = "America/New_York"}, 0x08},
        // 16:00 UTC on 8 March is noon EDT.
        ConditionCase{"from inside the spring gap: shut all day", "UTC0", "2026-03-08 16:00:00",
                      {.from = "02:30:00", .to = "17:00:00", .region = "America/New_York"}, 0x08},
        ConditionCase{"to inside the spring gap: shut once the clocks jump", "UTC0", "2026-03-08 16:00:00",
                      {.from = "01:00:00", .to = "02:30:00", .region = "America/New_York"}, 0x08},
        ConditionCase{"to inside the spring gap: open until the clocks jump", "UTC0", "2026-03-08 06:59:59",
                      {.from = "01:00:00", .to = "02:30:00", .region = "America/New_York"}, 0},
        // 17:00 UTC on 1 November is noon EST.
        ConditionCase{"from inside the autumn overlap: shut all day", "UTC0", "2026-11-01 17:00:00",
                      {.from = "01:30:00", .to = "17:00:00", .region = "America/New_York"}, 0x08},
        ConditionCase{"to inside the autumn overlap: shut at noon", "UTC0", "2026-11-01 17:00:00",
                      {.from = "00:30:00", .to = "01:30:00", .region = "America/New_York"}, 0x08},
        // 06:30 UTC is 01:30 EST, the second time the clocks show it.
        ConditionCase{"to inside the autumn overlap: open to its second occurrence", "UTC0",
                      "2026-11-01 06:30:00", {.from = "00:30:00", .to = "01:30:00", .region = "America/New_York"}, 0},
        ConditionCase{"to inside the autumn overlap: shut one second later", "UTC0", "2026-11-01 06:30:01",
                      {.from = "00:30:00", .to = "01:30:00", .region = "America/New_York"}, 0x08},
        // 03:00 UTC on 14 January is 22:00 on 13 January in New York.
        ConditionCase{"bounds lie on the region's own date", "UTC0", "2026-01-14 03:00:00",
                      {.from = "20:00:00", .to = "23:00:00", .region = "America/New_York"}, 0}));

// A key expires at its stored instant, UTC, whatever the machine's zone: a
// date-only text at the start of its day, a text with a time of day at that
// time, not at the start of its day.
INSTANTIATE_TEST_SUITE_P(
    ExpiryInstants, KeyConditionTest,
    ::testing::Values(
        ConditionCase{"date only: the last second before", NewYorkRules, "2026-01-12 23:59:59",
                      {.expiration = "2026-01-13"}, 0},
        ConditionCase{"date only: at its instant", NewYorkRules, "2026-01-13 00:00:00",
                      {.expiration = "2026-01-13"}, 0x20},
        ConditionCase{"date only: after", NewYorkRules, "2026-01-13 00:00:01", {.expiration = "2026-01-13"}, 0x20},
        ConditionCase{"midnight as the wizards store it: before", NewYorkRules, "2026-01-12 23:59:59",
                      {.expiration = "2026-01-13 00:00:00"}, 0},
        ConditionCase{"midnight as the wizards store it: at", NewYorkRules, "2026-01-13 00:00:00",
                      {.expiration = "2026-01-13 00:00:00"}, 0x20},
        ConditionCase{"midnight as the wizards store it: a day after", NewYorkRules, "2026-01-14 12:00:00",
                      {.expiration = "2026-01-13 00:00:00"}, 0x20},
        ConditionCase{"with a time: earlier that day", NewYorkRules, "2026-01-13 00:00:00",
                      {.expiration = "2026-01-13 15:30:00"}, 0},
        ConditionCase{"with a time: the last second before", NewYorkRules, "2026-01-13 15:29:59",
                      {.expiration = "2026-01-13 15:30:00"}, 0},
        ConditionCase{"with a time: at its instant", NewYorkRules, "2026-01-13 15:30:00",
                      {.expiration = "2026-01-13 15:30:00"}, 0x20},
        ConditionCase{"with a time: after", NewYorkRules, "2026-01-13 15:30:01",
                      {.expiration = "2026-01-13 15:30:00"}, 0x20},
        ConditionCase{"with a fraction: just before", "UTC0", "2026-01-13 15:30:00.499999",
                      {.expiration = "2026-01-13 15:30:00.500000"}, 0},
        ConditionCase{"with a fraction: at its instant", "UTC0", "2026-01-13 15:30:00.500000",
                      {.expiration = "2026-01-13 15:30:00.500000"}, 0x20},
        ConditionCase{"the maximum date has not expired", "UTC0", "2026-01-13 12:00:00",
                      {.expiration = "9999-12-31 00:00:00"}, 0},
        ConditionCase{"the minimum date has always expired", "UTC0", "2026-01-13 12:00:00",
                      {.expiration = "1400-01-01 00:00:00"}, 0x20}));

// Hours with an empty region are reckoned in UTC, not in the machine's zone.
INSTANTIATE_TEST_SUITE_P(
    HoursWithoutRegion, KeyConditionTest,
    ::testing::Values(
        ConditionCase{"no region: one second before", NewYorkRules, "2026-01-13 08:59:59",
                      {.from = "09:00:00", .to = "17:00:00"}, 0x08},
        ConditionCase{"no region: the first second", NewYorkRules, "2026-01-13 09:00:00",
                      {.from = "09:00:00", .to = "17:00:00"}, 0},
        ConditionCase{"no region: the last second", NewYorkRules, "2026-01-13 17:00:00",
                      {.from = "09:00:00", .to = "17:00:00"}, 0},
        ConditionCase{"no region: one second after", NewYorkRules, "2026-01-13 17:00:01",
                      {.from = "09:00:00", .to = "17:00:00"}, 0x08},
        ConditionCase{"no region: overnight, late evening", NewYorkRules, "2026-01-13 23:00:00",
                      {.from = "22:00:00", .to = "06:00:00"}, 0},
        ConditionCase{"no region: overnight, midday", NewYorkRules, "2026-01-13 12:00:00",
                      {.from = "22:00:00", .to = "06:00:00"}, 0x08},
        ConditionCase{"no region: equal hours are the whole day", NewYorkRules, "2026-01-13 03:00:00",
                      {.from = "09:00:00", .to = "09:00:00"}, 0}));

// New York's clocks skip from 02:00 EST (07:00 UTC) to 03:00 EDT on 8 March
// 2026. An upper bound in the gap lasts until the clocks jump, overnight
// windows included, so 22:00 to 02:30 is open wherever 22:00 to 01:30 is, and
// neither is open at noon.
INSTANTIATE_TEST_SUITE_P(
    OvernightOnTheSpringForwardDay, KeyConditionTest,
    ::testing::Values(
        ConditionCase{"to 01:30, at 01:00 EST", "UTC0", "2026-03-08 06:00:00",
                      {.from = "22:00:00", .to = "01:30:00", .region = "America/New_York"}, 0},
        ConditionCase{"to 02:30 in the gap, at 01:00 EST", "UTC0", "2026-03-08 06:00:00",
                      {.from = "22:00:00", .to = "02:30:00", .region = "America/New_York"}, 0},
        ConditionCase{"to 01:30, at 01:45 EST", "UTC0", "2026-03-08 06:45:00",
                      {.from = "22:00:00", .to = "01:30:00", .region = "America/New_York"}, 0x08},
        ConditionCase{"to 02:30 in the gap, at 01:45 EST", "UTC0", "2026-03-08 06:45:00",
                      {.from = "22:00:00", .to = "02:30:00", .region = "America/New_York"}, 0},
        ConditionCase{"to 01:30, at 23:00 EDT", "UTC0", "2026-03-09 03:00:00",
                      {.from = "22:00:00", .to = "01:30:00", .region = "America/New_York"}, 0},
        ConditionCase{"to 02:30 in the gap, at 23:00 EDT", "UTC0", "2026-03-09 03:00:00",
                      {.from = "22:00:00", .to = "02:30:00", .region = "America/New_York"}, 0},
        ConditionCase{"to 01:30, at noon", "UTC0", "2026-03-08 16:00:00",
                      {.from = "22:00:00", .to = "01:30:00", .region = "America/New_York"}, 0x08},
        ConditionCase{"to 02:30 in the gap, at noon", "UTC0", "2026-03-08 16:00:00",
                      {.from = "22:00:00", .to = "02:30:00", .region = "America/New_York"}, 0x08},
        ConditionCase{"to 02:30 in the gap, at the jump", "UTC0", "2026-03-08 07:00:00",
                      {.from = "22:00:00", .to = "02:30:00", .region = "America/New_York"}, 0},
        ConditionCase{"to 02:30 in the gap, one second after the jump", "UTC0", "2026-03-08 07:00:01",
                      {.from = "22:00:00", .to = "02:30:00", .region = "America/New_York"}, 0x08}));

// New York's clocks fall back from 02:00 EDT to 01:00 EST on 1 November 2026
// (06:00 UTC): an overnight window ending at 01:30 lasts to the second 01:30.
INSTANTIATE_TEST_SUITE_P(
    OvernightOnTheFallBackDay, KeyConditionTest,
    ::testing::Values(
        ConditionCase{"to 01:30, at the first 01:45 (EDT)", "UTC0", "2026-11-01 05:45:00",
                      {.from = "22:00:00", .to = "01:30:00", .region = "America/New_York"}, 0},
        ConditionCase{"to 01:30, at the second 01:15 (EST)", "UTC0", "2026-11-01 06:15:00",
                      {.from = "22:00:00", .to = "01:30:00", .region = "America/New_York"}, 0},
        ConditionCase{"to 01:30, at the second 01:45 (EST)", "UTC0", "2026-11-01 06:45:00",
                      {.from = "22:00:00", .to = "01:30:00", .region = "America/New_York"}, 0x08},
        ConditionCase{"to 01:30, at noon", "UTC0", "2026-11-01 17:00:00",
                      {.from = "22:00:00", .to = "01:30:00", .region = "America/New_York"}, 0x08}));

// A key that cannot be read is not usable, and the verdict never throws: one
// bad key in a list must not end the listing.
INSTANTIATE_TEST_SUITE_P(
    UnreadableKeys, KeyConditionTest,
    ::testing::Values(
        ConditionCase{"empty expiration date", "UTC0", "2026-01-13 12:00:00", {.expiration = ""}, 0x20},
        ConditionCase{"expiration month 13", "UTC0", "2026-01-13 12:00:00", {.expiration = "2026-13-01"}, 0x20},
        ConditionCase{"expiration on 30 February", "UTC0", "2026-01-13 12:00:00", {.expiration = "2026-02-30"},
                      0x20},
        ConditionCase{"expiration not a date", "UTC0", "2026-01-13 12:00:00", {.expiration = "soon"}, 0x20},
        ConditionCase{"empty from with a region", "UTC0", "2026-01-13 12:00:00",
                      {.from = "", .to = "08:00:00", .region = "America/New_York"}, 0x08},
        ConditionCase{"expiration with a month name", "UTC0", "2026-01-13 12:00:00",
                      {.expiration = "2026-Jan-14"}, 0x20},
        ConditionCase{"expiration with a slash for a digit", "UTC0", "2026-01-13 12:00:00",
                      {.expiration = "2026-01-/4"}, 0x20},
        ConditionCase{"from not a time", "UTC0", "2026-01-13 12:00:00",
                      {.from = "ab:cd:ef", .to = "08:00:00", .region = "America/New_York"}, 0x08},
        ConditionCase{"from with a slash for a digit", "UTC0", "2026-01-13 12:00:00",
                      {.from = "08:/00000", .to = "17:00:00", .region = "America/New_York"}, 0x08},
        ConditionCase{"to with a slash for a digit, no region", "UTC0", "2026-01-13 12:00:00",
                      {.from = "08:00:00", .to = "17:/00000"}, 0x08},
        ConditionCase{"from without seconds", "UTC0", "2026-01-13 12:00:00",
                      {.from = "08:00", .to = "17:00:00"}, 0x08},
        ConditionCase{"from with minutes past 59", "UTC0", "2026-01-13 12:00:00",
                      {.from = "08:75:00", .to = "17:00:00"}, 0x08}));

// SetUp calls LoadedDatabase, so its loading runs before any zone or clock pin in a test body.
class KeyValidatorTest : public ::testing::Test {
protected:
    void SetUp() override { LoadedDatabase(); }
};

// The view check is added by DocumentKeyValidator and is not part of the KeyValidator template
// itself.
TEST_F(KeyValidatorTest, TheTemplateAloneLeavesTheViewPermissionToItsSubclasses)
{
    const ScopedTz zone("UTC0");
    const utils::Clock::Pin now(Utc("2026-01-13 12:00:00"));
    // Permission word 0 lacks the 0x1 bit that the document check needs.
    const bd::DocumentKey key = MakeDocumentKey({.permissions = 0});
    // The bare template given the same key reports nothing, because every other field is at its
    // passing default.
    EXPECT_EQ(KeyValidator<DocumentKeyReader>(DocumentKeyReader(key), LoadedDatabase().getTimeZoneDatabase())
                  .conditions,
              0u);
    // The document validator on that same key raises only 0x40.
    EXPECT_EQ(Conditions(key), 0x40u);
}

// A default DocumentKey has no security descriptor. The check must still return a word and not
// throw.
TEST_F(KeyValidatorTest, AKeyWithoutDescriptorIsRefusedWithoutThrowing)
{
    const ScopedTz zone("UTC0");
    const utils::Clock::Pin now(Utc("2026-01-13 12:00:00"));
    std::uint64_t conditions = 0;
    // Assigned inside EXPECT_NO_THROW, so a throw leaves conditions at 0 and the next expectation
    // fails as well.
    EXPECT_NO_THROW(conditions = Conditions(bd::DocumentKey()));
    // The expected word is 0x67: switched off, month, weekday, expired and no view. Hours (0x08)
    // is not among them.
    EXPECT_EQ(conditions, 0x01u | 0x02u | 0x04u | 0x20u | 0x40u);
}

// A key record as a server sent it, with "08:/00000" for its from: the date
// library's reader multiplies before it checks a character, so '/' overflowed
// a signed integer on its way to the display and the verdict.
TEST_F(KeyValidatorTest, AKeyWhoseFromHasASlashForADigitShowsNoHoursAndIsRefused)
{
    // Raw bytes of the key record. The trailing NUL that a string literal adds is not part of the
    // record.
    static constexpr char Record[] =
        "\xf2\x42\x4c\xc5\x3e\xff\xff\x0f\x00\x92\x3f\x10\x41\x6d\x65\x72\x69\x63\x61\x2f\x4e\x65\x77\x5f"
        "\x59\x6f\x72\x6b\xe2\x3f\x09\x30\x38\x3a\x2f\x30\x30\x30\x30\x30\xb2\x40\x08\x31\x37\x3a\x30\x30"
        "\x3a\x30\x30\xa5\x42\x01\x00\x00\x00\xc2\x43\x13\x39\x39\x39\x39\x2d\x31\x32\x2d\x33\x31\x20\x30"
        "\x30\x3a\x30\x30\x3a\x30\x30";
    bd::DocumentKey key;
    // Parses sizeof minus one bytes, leaving out that trailing NUL. The ASSERT ends the test if
    // parsing fails, so later checks never run on an empty key.
    ASSERT_TRUE(key.ParseFromArray(Record, sizeof(Record) - 1));
    const DocumentKeyReader reader(key);
    // Confirms the reader sees the slash text and the region unchanged, so the verdict below is
    // about exactly those fields.
    ASSERT_EQ(reader.activeFrom(), "08:/00000");
    ASSERT_EQ(reader.activeRegion(), "America/New_York");

    // Zone and pin are set only after the raw-field checks, just before display and verdict, which
    // read the clock.
    const ScopedTz zone("UTC0");
    // 15:00 UTC is 10:00 in New York, inside the hours the key meant.
    const utils::Clock::Pin now(Utc("2026-01-13 15:00:00"));
    // Hours with an unreadable bound show no text, not a partial one.
    EXPECT_EQ(reader.activeHoursDisplay(), "");
    // Only the hours bit is raised. The record's other fields pass, and the unreadable bound shuts
    // the key even though the instant lies inside the hours the key meant.
    EXPECT_EQ(Conditions(key), 0x08u);
}

// Folder keys reuse the document descriptor layout but run their own validator.
TEST_F(KeyValidatorTest, FolderKeysCheckTheirOwnViewPermission)
{
    const ScopedTz zone("UTC0");
    const utils::Clock::Pin now(Utc("2026-01-13 12:00:00"));
    bd::FolderKey key;
    *key.mutable_folder_key_security_descriptor() = MakeDocumentKey({}).document_key_security_descriptor();
    // A copy of the default descriptor, with word 0x1, passes every check.
    EXPECT_EQ(FolderKeyValidator(key, LoadedDatabase().getTimeZoneDatabase()).conditions, 0u);
    // Word 0x40 without the 0x1 bit.
    key.mutable_folder_key_security_descriptor()->set_permissions(0x40);
    // Condition 0x40 is raised, so the folder validator makes its own view check, unlike the bare
    // template.
    EXPECT_EQ(FolderKeyValidator(key, LoadedDatabase().getTimeZoneDatabase()).conditions, 0x40u);
}

} // namespace

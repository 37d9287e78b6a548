/*
 * Tests read-only views over key messages: DocumentKeyReader and FolderKeyReader take a key and
 * answer ids, bit tests on its activity and permission words, revision validity, equality and
 * display texts, while GetFormattedTime is tested on its own. Each test builds a bare protobuf
 * key, sets only the fields it needs and reads them back through a reader. Parameterized suites
 * carry one case per row, and their PrintTo overloads make gtest print a case by its text rather
 * than its bytes. ScopedTz pins the process time zone wherever a date is shown, because display
 * texts depend on it.
 */
#include <stdexcept>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "documentkeyreader.h"
#include "folderkeyreader.h"
#include "scopedtz.h"

namespace {

namespace bd = brel::data;

// Each unset id reads as the smallest 32-bit int, written as -2147483647 - 1 because the literal
// 2147483648 does not fit in an int. An empty activity word counts as inactive, with no weekday
// and no month set.
TEST(DocumentKeyReader, AnEmptyKeyReadsAsNullValues)
{
    const bd::DocumentKey key;
    const DocumentKeyReader reader(key);
    EXPECT_EQ(reader.documentId(), -2147483647 - 1);
    EXPECT_EQ(reader.userId(), -2147483647 - 1);
    EXPECT_EQ(reader.ownerId(), -2147483647 - 1);
    EXPECT_EQ(reader.documentName(), "");
    EXPECT_EQ(reader.password(), "");
    EXPECT_EQ(reader.properties(), 0u);
    EXPECT_EQ(reader.sessionDuration(), 0);
    EXPECT_FALSE(reader.activeOnMonday());
    EXPECT_TRUE(reader.noPermissions());
    EXPECT_TRUE(reader.inactive());
    EXPECT_FALSE(reader.activeDuringWeek());
    EXPECT_FALSE(reader.activeDuringYear());
    EXPECT_FALSE(reader.documentRevisionValid());
    // No word, no range check.
    EXPECT_FALSE(reader.property(static_cast<DocumentKeyProxy::Property>(40)));
}

// Once the properties word is present, position 32 lies past its 32 bits and throws
// std::out_of_range. The position 40 above on a missing word returns false instead.
TEST(DocumentKeyReader, OutOfRangePositionOnAPresentWordThrows)
{
    bd::DocumentKey key;
    key.set_document_key_properties(1);
    EXPECT_THROW(DocumentKeyReader(key).property(static_cast<DocumentKeyProxy::Property>(32)), std::out_of_range);
}

TEST(DocumentKeyReader, InactiveNeedsStatusAWeekdayAMonthAndAPermission)
{
    bd::DocumentKey key;
    bd::SecurityDescriptor& d = *key.mutable_document_key_security_descriptor();
    // Here bit 14 reads as Monday and bit 3 as March, and bit 0 is the status. Losing the
    // permission or the status bit makes the key inactive, even with a weekday and a month still
    // set.
    d.set_active((1u << 0) | (1u << 14) | (1u << 3));
    d.set_permissions(1);
    EXPECT_FALSE(DocumentKeyReader(key).inactive());
    EXPECT_TRUE(DocumentKeyReader(key).activeOnMonday());
    EXPECT_TRUE(DocumentKeyReader(key).activeDuringMarch());
    d.set_permissions(1u << 3);
    EXPECT_FALSE(DocumentKeyReader(key).noPermissions());
    d.set_permissions(0);
    EXPECT_TRUE(DocumentKeyReader(key).inactive());
    d.set_permissions(1);
    d.set_active((1u << 14) | (1u << 3));
    EXPECT_TRUE(DocumentKeyReader(key).inactive());
}

// Permission bit 7 alone counts as no permission, while bit 6 counts.
TEST(FolderKeyReader, OnlyPermissionBitsUpToSixCount)
{
    bd::FolderKey key;
    key.mutable_folder_key_security_descriptor()->set_permissions(1u << 7);
    EXPECT_TRUE(FolderKeyReader(key).noPermissions());
    key.mutable_folder_key_security_descriptor()->set_permissions(1u << 6);
    EXPECT_FALSE(FolderKeyReader(key).noPermissions());
}

struct RevisionCase {
    const char* revision;
    bool valid;
};

void PrintTo(const RevisionCase& c, std::ostream* out)
{
    *out << c.revision;
}

class RevisionTest : public ::testing::TestWithParam<RevisionCase> {};

// A revision on 9999-12-31, at any time of day, does not pin a revision. A real past date does.
// Text that cannot be read, including month 13, pins nothing either.
TEST_P(RevisionTest, OnlyTheMaximumDateMeansTheCurrentRevision)
{
    bd::DocumentKey key;
    key.set_document_key_document_revision(GetParam().revision);
    EXPECT_EQ(DocumentKeyReader(key).documentRevisionValid(), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Revisions, RevisionTest,
                         ::testing::Values(RevisionCase{"9999-12-31 00:00:00", false},
                                           RevisionCase{"9999-12-31 18:30:00", false},
                                           RevisionCase{"2024-05-01 10:00:00", true},
                                           // Unreadable revisions pin the key to nothing.
                                           RevisionCase{"soon", false}, RevisionCase{"", false},
                                           RevisionCase{"2024-13-01 10:00:00", false}));

// Owner, creation date, emphasis and a set-but-empty description leave the readers equal. A
// 60-second session, or an added permission bit 4, makes them differ.
TEST(DocumentKeyReader, EqualityIgnoresOwnerDatesAndEmphasisButNotDurationOrPermissions)
{
    bd::DocumentKey a;
    a.mutable_document_key_document()->set_document_id(5);
    a.mutable_document_key_security_descriptor()->set_permissions(1);
    bd::DocumentKey b = a;
    b.mutable_document_key_owner()->set_user_id(9);
    b.set_document_key_creation_date("2026-01-01 00:00:00");
    b.set_document_key_properties(1);
    b.set_document_key_description("");
    EXPECT_TRUE(DocumentKeyReader(a) == DocumentKeyReader(b));
    b.mutable_document_key_security_descriptor()->set_session_duration(60);
    EXPECT_TRUE(DocumentKeyReader(a) != DocumentKeyReader(b));
    b = a;
    b.mutable_document_key_security_descriptor()->set_permissions(1 | (1u << 4));
    EXPECT_TRUE(DocumentKeyReader(a) != DocumentKeyReader(b));
}

// A name is built only when both first and last names are set, and the middle name is optional.
// Clearing the first name empties the text, and an owner with only a last name shows nothing.
TEST(KeyDisplayTexts, NamesNeedAFirstAndALastName)
{
    bd::DocumentKey key;
    bd::User& user = *key.mutable_document_key_user();
    user.set_user_first_name("Ann");
    user.set_user_middle_name("Marie");
    user.set_user_last_name("Smith");
    EXPECT_EQ(DocumentKeyReader(key).userDisplayName(), "Ann Marie Smith");
    EXPECT_EQ(DocumentKeyReader(key).userDisplayNameAlphabetical(), "Smith, Ann Marie");
    user.set_user_middle_name("");
    EXPECT_EQ(DocumentKeyReader(key).userDisplayName(), "Ann Smith");
    EXPECT_EQ(DocumentKeyReader(key).userDisplayNameAlphabetical(), "Smith, Ann");
    user.set_user_first_name("");
    EXPECT_EQ(DocumentKeyReader(key).userDisplayName(), "");
    key.mutable_document_key_owner()->set_user_last_name("Jones");
    EXPECT_EQ(DocumentKeyReader(key).ownerDisplayName(), "");
}

struct DurationCase {
    int seconds;
    const char* text;
};

void PrintTo(const DurationCase& c, std::ostream* out)
{
    *out << c.seconds;
}

class SessionDurationTest : public ::testing::TestWithParam<DurationCase> {};

// Whole hours show as hours. Anything else shows as whole minutes, rounded down: 5400 seconds is
// 90 minutes and 59 seconds is 0 minutes. Zero and negative durations show nothing.
TEST_P(SessionDurationTest, IsShownInWholeHoursOrElseMinutes)
{
    bd::FolderKey key;
    key.mutable_folder_key_security_descriptor()->set_session_duration(GetParam().seconds);
    EXPECT_EQ(FolderKeyReader(key).sessionDurationDisplay(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Durations, SessionDurationTest,
                         ::testing::Values(DurationCase{3600, "1 hour"}, DurationCase{7200, "2 hours"},
                                           DurationCase{60, "1 minute"}, DurationCase{5400, "90 minutes"},
                                           DurationCase{59, "0 minutes"}, DurationCase{0, ""},
                                           DurationCase{-60, ""}));

struct HoursCase {
    const char* from;
    const char* to;
    const char* text;
};

void PrintTo(const HoursCase& c, std::ostream* out)
{
    *out << c.from << " to " << c.to;
}

class ActiveHoursTest : public ::testing::TestWithParam<HoursCase> {};

// Seconds are dropped, so 06:30:59 shows as 06:30 AM. A span past midnight is shown as given.
// Midnight to midnight, a missing end or an unreadable time shows no hours and must not throw.
TEST_P(ActiveHoursTest, AreShownOnTheTwelveHourClockAndNeverThrow)
{
    bd::DocumentKey key;
    key.mutable_document_key_security_descriptor()->set_active_from(GetParam().from);
    key.mutable_document_key_security_descriptor()->set_active_to(GetParam().to);
    std::string text;
    EXPECT_NO_THROW(text = DocumentKeyReader(key).activeHoursDisplay());
    EXPECT_EQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Hours, ActiveHoursTest,
                         ::testing::Values(HoursCase{"09:00:00", "17:00:00", "09:00 AM - 05:00 PM"},
                                           HoursCase{"00:00:00", "00:00:00", ""},
                                           HoursCase{"08:00:00", "", ""},
                                           HoursCase{"22:00:00", "06:30:59", "10:00 PM - 06:30 AM"},
                                           // Unreadable times show no hours.
                                           HoursCase{"ab:cd", "17:00:00", ""},
                                           HoursCase{"08:/00000", "17:00:00", ""},
                                           HoursCase{"09:00:00", "17:/00000", ""}));

struct TimeCase {
    const char* time;
    const char* text;
};

void PrintTo(const TimeCase& c, std::ostream* out)
{
    *out << c.time;
}

class FormattedTimeTest : public ::testing::TestWithParam<TimeCase> {};

// Hour 24 wraps to 12 AM and -01 to 11 PM. A leading plus sign and a one-digit hour are accepted,
// and up to nine fractional digits are dropped.
TEST_P(FormattedTimeTest, DropsSecondsAndWrapsTheDay)
{
    EXPECT_EQ(GetFormattedTime(GetParam().time), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, FormattedTimeTest,
                         ::testing::Values(TimeCase{"00:00:00", "12:00 AM"}, TimeCase{"09:05:59", "09:05 AM"},
                                           TimeCase{"12:30:00", "12:30 PM"}, TimeCase{"23:59:59", "11:59 PM"},
                                           TimeCase{"24:15:00", "12:15 AM"}, TimeCase{"-01:00:00", "11:00 PM"},
                                           TimeCase{"+07:45:00", "07:45 AM"}, TimeCase{"7:45:00", "07:45 AM"},
                                           TimeCase{"13:15:00.999999999", "01:15 PM"}));

class UnreadableTimeTest : public ::testing::TestWithParam<const char*> {};

// Each of these is refused with std::invalid_argument: missing or misplaced separators, minute or
// second 60, a bare trailing dot, ten fractional digits, surrounding spaces, two signs, an
// overlong hour and a non-ASCII first character.
TEST_P(UnreadableTimeTest, IsRefusedBeforeTheDateLibrarySeesIt)
{
    EXPECT_THROW(GetFormattedTime(GetParam()), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Texts, UnreadableTimeTest,
                         ::testing::Values("", "08:/00000", "/8:00:00", "08:00:/0", "08:00", "8", "08:60:00",
                                           "08:00:60", "08-00-00", "08:00:00.", "08:00:00.1234567890",
                                           " 08:00:00", "08:00:00 ", "+-08:00:00", "12345:00:00",
                                           "\xef\xbc\x90" "8:00:00"));

TEST(KeyDisplayTexts, DatesAreShownInTheMachinesZone)
{
    // A stored 12:00 shows as 14:00 in July, so stored times are read as UTC and shifted by the
    // zone.
    const ScopedTz zone(BerlinRules);
    bd::DocumentKey key;
    key.set_document_key_creation_date("2026-07-01 12:00:00");
    key.set_document_key_document_revision("2026-07-01 12:00:00.250000");
    key.mutable_document_key_security_descriptor()->set_expiration_date("not a date");
    // The reader is built once, yet it sees the changes made to the key afterwards, so it reads
    // the key live and must not outlive it.
    const DocumentKeyReader reader(key);
    EXPECT_EQ(reader.creationDateDisplay(), "2026-07-01 14:00:00");
    EXPECT_EQ(reader.documentRevisionDisplay(), "2026-07-01 14:00:00");
    // The plain display drops the fraction of a second and the tooltip keeps it. An expiry that
    // cannot be read shows nothing.
    EXPECT_EQ(reader.documentRevisionToolTip(), "2026-07-01 14:00:00.250000");
    EXPECT_EQ(reader.expirationDateDisplay(), "");
    key.set_document_key_document_revision("9999-12-31 00:00:00");
    EXPECT_EQ(reader.documentRevisionDisplay(), "");
    key.set_document_key_creation_date("garbage");
    EXPECT_EQ(reader.creationDateDisplay(), "");
}

} // namespace

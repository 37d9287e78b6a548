/*
 * Checks the strict readers for two kinds of zone-table text. utils::ReadDurationText reads signed
 * H:MM:SS durations with an optional fraction. utils::IsDayRuleText and ReadDayRuleText handle
 * three short numbers split by ';'. Readable durations must give both the expected value and what
 * boost::posix_time::duration_from_string gives, while unreadable ones give nullopt. Neighbours
 * builds every one-edit variant of sample texts, so that each reader can be held to a regular
 * expression for its form at every edge.
 */
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/date_time/posix_time/time_parsers.hpp>
#include <boost/regex.hpp>

#include "timetext.h"

namespace {

using boost::posix_time::hours;
using boost::posix_time::microseconds;
using boost::posix_time::minutes;
using boost::posix_time::seconds;
using boost::posix_time::time_duration;

struct DurationCase
{
    char const* text;
    time_duration duration;
};

// Prints the case as its quoted text, so a failure shows which text was read.
void PrintTo(DurationCase const& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class ReadableDurationTest : public ::testing::TestWithParam<DurationCase>
{
};

TEST_P(ReadableDurationTest, GivesItsDuration)
{
    EXPECT_EQ(utils::ReadDurationText(GetParam().text), GetParam().duration);
}

// A text of the strict form means what it meant to the date library's own
// reader, which the zone table was read with before.
TEST_P(ReadableDurationTest, MeansWhatItMeansToTheDateLibrary)
{
    EXPECT_EQ(boost::posix_time::duration_from_string(GetParam().text), GetParam().duration);
}

// Hours take one to four digits and may exceed a day. The sign covers the whole value, zero hours
// included. A fraction of up to nine digits is cut to microseconds.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadableDurationTest,
    ::testing::Values(DurationCase{"09:30:15", hours(9) + minutes(30) + seconds(15)},
                      DurationCase{"9:30:15", hours(9) + minutes(30) + seconds(15)},
                      DurationCase{"00:00:00", time_duration(0, 0, 0)},
                      DurationCase{"24:15:00", hours(24) + minutes(15)},
                      DurationCase{"+05:45:00", hours(5) + minutes(45)},
                      DurationCase{"-03:30:00", -(hours(3) + minutes(30))},
                      DurationCase{"-00:30:00", -minutes(30)},
                      DurationCase{"8760:00:00", hours(8760)},
                      DurationCase{"09:30:00.5", hours(9) + minutes(30) + microseconds(500000)},
                      DurationCase{"09:30:00.000001", hours(9) + minutes(30) + microseconds(1)},
                      // Microseconds are all a duration keeps: cut, not rounded.
                      DurationCase{"09:30:00.123456789", hours(9) + minutes(30) + microseconds(123456)},
                      DurationCase{"-01:00:00.25", -(hours(1) + microseconds(250000))}));

class UnreadableDurationTest : public ::testing::TestWithParam<char const*>
{
};

// Refused, per the list below: a slash for a digit, missing parts, minutes or seconds of 60,
// one-digit minutes, other separators, a comma or a bare dot, ten fraction digits, five hour
// digits, doubled signs, blanks, a suffix, and letters.
TEST_P(UnreadableDurationTest, GivesNothing)
{
    EXPECT_EQ(utils::ReadDurationText(GetParam()), std::nullopt);
}

// What the date library's reader would take, and overflow on, or guess at.
INSTANTIATE_TEST_SUITE_P(Texts, UnreadableDurationTest,
                         ::testing::Values("", "08:/00000", "+00:/00000", "/8:00:00", "08:00:/0", "08:00:00./",
                                           "08:00", "8", "08:60:00", "08:00:60", "08:0:00", "08-00-00", "08.00.00",
                                           "08:00:00,5", "08:00:00.", "08:00:00.1234567890", "12345:00:00",
                                           "--08:00:00", "+-08:00:00", " 08:00:00", "08:00:00\n", "08:00:00Z",
                                           "ab:cd:ef"));

struct RuleCase
{
    char const* text;
    bool readable;
};

void PrintTo(RuleCase const& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class DayRuleTextTest : public ::testing::TestWithParam<RuleCase>
{
};

// Each part is one or two digits and only the first may carry a '-'. The ranges are left to the
// date library, so a month of 13 still reads.
TEST_P(DayRuleTextTest, HasThreeShortNumbers)
{
    EXPECT_EQ(utils::IsDayRuleText(GetParam().text), GetParam().readable);
}

// "2;-0;3" and "+2;0;3" fail because only the first part may have a sign, and only a minus; a
// blank before a digit fails too.
INSTANTIATE_TEST_SUITE_P(Rules, DayRuleTextTest,
                         ::testing::Values(RuleCase{"2;0;3", true}, RuleCase{"-1;6;10", true},
                                           RuleCase{"5;0;13", true},  // the range is the date library's
                                           RuleCase{"", false}, RuleCase{"2;0", false}, RuleCase{"2;0;3;4", false},
                                           RuleCase{"2;0;99999999999", false}, RuleCase{"2;-0;3", false},
                                           RuleCase{"+2;0;3", false}, RuleCase{"2;/;3", false},
                                           RuleCase{"2; 0;3", false}));

// Every text one edit away from the given ones: each character dropped,
// replaced by or preceded by each character of the alphabet, and one added
// at the end.
std::set<std::string> Neighbours(std::vector<std::string> const& texts, std::string const& alphabet)
{
    // The set starts with the texts themselves and drops duplicate variants.
    std::set<std::string> near(texts.begin(), texts.end());
    for (std::string const& text : texts) {
        // at runs up to size(), so the last pass only adds characters at the end.
        for (std::size_t at = 0; at <= text.size(); ++at) {
            if (at < text.size()) {
                // For "ab" with alphabet "x" this adds "b" and "a" by dropping, "xab", "axb" and
                // "abx" by adding, and "xb" and "ax" by replacing.
                near.insert(text.substr(0, at) + text.substr(at + 1));
            }
            for (char c : alphabet) {
                near.insert(text.substr(0, at) + c + text.substr(at));
                if (at < text.size()) {
                    near.insert(text.substr(0, at) + c + text.substr(at + 1));
                }
            }
        }
    }
    return near;
}

// The strict forms were first written as patterns; the hand-written readers
// must take exactly what the patterns took, and for a duration give what the
// date library's reader gives.
TEST(StrictTimeTexts, TakeWhatTheirPatternsTookAroundEveryEdge)
{
    // An optional sign, one to four hour digits, minutes and seconds from 00 to 59, and an
    // optional dot with one to nine digits; regex_match needs the whole text to match.
    const boost::regex durationForm(R"(([+-]?)(\d{1,4}):([0-5]\d):([0-5]\d)(?:\.(\d{1,9}))?)");
    const std::set<std::string> durations = Neighbours(
        {"09:30:15", "+5:45:00", "-1234:59:59.123456789", "0:00:00.5", "-00:30:00", "+02:00:00.000001"},
        "0159+-:./ a");
    int taken = 0;
    for (std::string const& text : durations) {
        const bool matches = boost::regex_match(text, durationForm);
        const std::optional<time_duration> read = utils::ReadDurationText(text);
        // ASSERT stops at the first text where reader and pattern disagree, and prints that text.
        ASSERT_EQ(read.has_value(), matches) << '"' << text << '"';
        if (read) {
            ++taken;
            EXPECT_EQ(*read, boost::posix_time::duration_from_string(text)) << '"' << text << '"';
        }
    }
    // The bounds show that the neighbour set holds many accepted texts and at least one refused
    // one, so the agreement is not trivial.
    EXPECT_GT(taken, 100);
    EXPECT_LT(taken, static_cast<int>(durations.size()));

    // One or two digits per part, with a minus allowed only on the first.
    const boost::regex dayRuleForm(R"(-?\d{1,2};\d{1,2};\d{1,2})");
    const std::set<std::string> rules = Neighbours({"2;0;3", "-1;6;10", "12;34;56", "0;0;0"}, "019-;+ ");
    int rulesTaken = 0;
    for (std::string const& text : rules) {
        const bool matches = boost::regex_match(text, dayRuleForm);
        ASSERT_EQ(utils::IsDayRuleText(text), matches) << '"' << text << '"';
        rulesTaken += matches ? 1 : 0;
    }
    EXPECT_GT(rulesTaken, 20);
    EXPECT_LT(rulesTaken, static_cast<int>(rules.size()));
}

TEST(StrictTimeTexts, ADayRuleGivesItsThreeNumbers)
{
    EXPECT_EQ(utils::ReadDayRuleText("-1;0;10"), (utils::DayRuleNumbers{-1, 0, 10}));
    EXPECT_EQ(utils::ReadDayRuleText("05;6;3"), (utils::DayRuleNumbers{5, 6, 3}));
    // Leading zeros are dropped and "-0" reads as 0.
    EXPECT_EQ(utils::ReadDayRuleText("-0;0;0"), (utils::DayRuleNumbers{0, 0, 0}));
    EXPECT_EQ(utils::ReadDayRuleText("2;0"), std::nullopt);
}

}  // namespace

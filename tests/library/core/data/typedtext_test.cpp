// Codes and addresses as the user types them.

#include <gtest/gtest.h>

#include <string>

#include "typedtext.h"

namespace {

// One typed text and what RemoveWhiteSpace must return for it; name becomes the test's suffix
// through the name generator.
struct StripCase {
    const char* name;
    std::string typed;
    std::string kept;
};

class WhiteSpaceTest : public ::testing::TestWithParam<StripCase> {};

// Only space, tab, line feed, vertical tab, form feed and carriage return are removed. Every other
// byte keeps its place, including NUL and the bytes of multi-byte UTF-8 characters.
TEST_P(WhiteSpaceTest, RemovesTheSixAsciiWhiteSpaceCharactersOnly)
{
    EXPECT_EQ(common::RemoveWhiteSpace(GetParam().typed), GetParam().kept);
}

// The length argument in std::string("a\0b", 3) keeps the NUL and the byte after it, where a plain
// literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, WhiteSpaceTest,
    ::testing::Values(StripCase{"BetweenGroups", "123 456", "123456"},
                      StripCase{"EverySixKinds", " \t12\n34\v\f\r ", "1234"}, StripCase{"Empty", "", ""},
                      StripCase{"OnlyWhiteSpace", " \t\n", ""}, StripCase{"LetterCaseKept", " AbC ", "AbC"},
                      StripCase{"MultiByteLettersKept", "é é", "éé"},
                      // A no-break space is not one of the six: its two bytes stay.
                      StripCase{"NoBreakSpaceKept", "a\xc2\xa0" "b", "a\xc2\xa0" "b"},
                      StripCase{"NulKept", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const ::testing::TestParamInfo<StripCase>& c) { return std::string(c.param.name); });

struct CodeCase {
    const char* name;
    std::string typed;
    std::string expected;
    // What MatchesAuthorizationCode must return for typed against expected.
    bool matches;
};

class AuthorizationCodeTest : public ::testing::TestWithParam<CodeCase> {};

// White space is removed from the typed code only, then compared byte for byte, so letter case
// counts. An empty result never matches, even an empty expected code: "  " becomes empty and
// fails.
TEST_P(AuthorizationCodeTest, MatchesByteForByteAfterWhiteSpaceIsRemoved)
{
    EXPECT_EQ(common::MatchesAuthorizationCode(GetParam().typed, GetParam().expected), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, AuthorizationCodeTest,
    ::testing::Values(CodeCase{"Same", "AB12CD", "AB12CD", true},
                      CodeCase{"SpacesBetweenGroups", "AB 12 CD", "AB12CD", true},
                      CodeCase{"LeadingAndTrailing", "  AB12CD\n", "AB12CD", true},
                      CodeCase{"LetterCaseDiffers", "ab12cd", "AB12CD", false},
                      CodeCase{"Shorter", "AB12C", "AB12CD", false}, CodeCase{"Longer", "AB12CDE", "AB12CD", false},
                      // Nothing is removed from the server's code.
                      CodeCase{"ServerCodeWithSpace", "AB12CD", "AB 12CD", false},
                      CodeCase{"NoCodeGiven", "", "", false}, CodeCase{"BlankForNoCode", "  ", "", false}),
    [](const ::testing::TestParamInfo<CodeCase>& c) { return std::string(c.param.name); });

struct AddressCase {
    const char* name;
    std::string address;
    bool valid;
};

class EmailAddressTest : public ::testing::TestWithParam<AddressCase> {};

// The whole address must match: lower-case ASCII letters, digits and . _ % + - before one @, then
// a domain of lower-case letters, digits, dots and hyphens. It ends with a dot and lower-case
// letters, where one letter is too few and two are enough. Any extra, inner or non-ASCII byte
// fails.
TEST_P(EmailAddressTest, MatchesThePatternAsAWhole)
{
    EXPECT_EQ(common::IsValidEmailAddress(GetParam().address), GetParam().valid);
}

// EmbeddedNul is built with a length, so the NUL and the rest of the address reach the check.
INSTANTIATE_TEST_SUITE_P(
    Addresses, EmailAddressTest,
    ::testing::Values(AddressCase{"Plain", "ann@example.org", true},
                      AddressCase{"EveryLocalCharacter", "a.b_c%d+e-f9@mail-1.example.co", true},
                      AddressCase{"TwoLetterEnding", "x@y.zz", true},
                      AddressCase{"UpperCase", "Ann@example.org", false},
                      AddressCase{"UpperCaseEnding", "ann@example.ORG", false},
                      AddressCase{"OneLetterEnding", "ann@example.o", false},
                      AddressCase{"NoDot", "ann@example", false}, AddressCase{"NoLocalPart", "@example.org", false},
                      AddressCase{"NoDomainBeforeDot", "ann@.org", false},
                      AddressCase{"TwoAtSigns", "ann@b@example.org", false},
                      AddressCase{"DigitInEnding", "ann@example.org2", false},
                      AddressCase{"UnderscoreInDomain", "ann@exa_mple.org", false},
                      AddressCase{"InnerSpace", "ann b@example.org", false},
                      AddressCase{"TrailingLineFeed", "ann@example.org\n", false},
                      AddressCase{"NonAsciiLetter", "ånn@example.org", false},
                      AddressCase{"InvalidUtf8", "ann\xff@example.org", false},
                      AddressCase{"EmbeddedNul", std::string("ann\0@example.org", 16), false},
                      AddressCase{"Empty", "", false}),
    [](const ::testing::TestParamInfo<AddressCase>& c) { return std::string(c.param.name); });

}  // namespace

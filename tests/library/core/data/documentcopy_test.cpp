// The name of a pasted copy of a document.

#include <gtest/gtest.h>

#include "documentcopy.h"

namespace {

// Checks DocumentCopyName, which appends " - Copy (hh:mm:ss.zzz)" with the given time to a
// document name and returns nothing when the result would pass 63 UTF-16 units. Each CopyCase
// names a case, gives the document name and says whether a copy name is expected; the
// parameterized test and one plain test for zero padding run them.
struct CopyCase {
    const char* name;
    QString documentName;
    bool made;
};

// gtest finds this overload by argument-dependent lookup, so failures print the case name instead
// of raw bytes.
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class DocumentCopyName : public ::testing::TestWithParam<CopyCase> {};

TEST_P(DocumentCopyName, FitsInSixtyThreeUnitsOrIsNotMade)
{
    const auto& c = GetParam();
    // The fixed time makes the suffix exactly 22 units, so a 41-unit name reaches 63.
    const auto name = common::DocumentCopyName(c.documentName, QTime(14, 3, 7, 250));
    ASSERT_EQ(name.has_value(), c.made);
    if (c.made) {
        EXPECT_EQ(*name, c.documentName + QStringLiteral(" - Copy (14:03:07.250)"));
        // QString::size counts UTF-16 units, which is why a surrogate pair counts twice against
        // the limit.
        EXPECT_LE(name->size(), 63);
    }
}

// The pattern and the time take 22 units, so names of up to 41 units fit.
INSTANTIATE_TEST_SUITE_P(
    Lengths, DocumentCopyName,
    ::testing::Values(CopyCase{"Short", QStringLiteral("Report"), true},
                      CopyCase{"Empty", QString(), true},
                      CopyCase{"FortyOneUnits", QString(41, QChar('r')), true},
                      CopyCase{"FortyTwoUnits", QString(42, QChar('r')), false},
                      CopyCase{"FiftyUnits", QString(50, QChar('r')), false},
                      // One emoji is two UTF-16 units: 39 + 2 = 41 fits, 40 + 2 does not.
                      CopyCase{"SurrogatePairsCountTwice", QString(39, QChar('r')) + QString::fromUtf8("\xf0\x9f\x98\x80"),
                               true},
                      CopyCase{"SurrogatePairOverTheLimit",
                               QString(40, QChar('r')) + QString::fromUtf8("\xf0\x9f\x98\x80"), false},
                      CopyCase{"PlaceholderInTheNameStaysLiteral", QStringLiteral("%2 %1"), true}),
    [](const ::testing::TestParamInfo<CopyCase>& c) { return std::string(c.param.name); });

TEST(DocumentCopy, MidnightTimeIsWrittenWithLeadingZeros)
{
    // Each part is zero padded, milliseconds to three digits, so 5 ms prints as 005.
    EXPECT_EQ(common::DocumentCopyName(QStringLiteral("A"), QTime(0, 0, 0, 5)),
              std::optional<QString>(QStringLiteral("A - Copy (00:00:00.005)")));
}

}  // namespace

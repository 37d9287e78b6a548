/*
 * Checks the i18n helpers against the loaded zone table: the locale name, and a zone abbreviation
 * that follows the default region and the pinned clock.
 */
#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/date_time/posix_time/time_parsers.hpp>

#include "clock.h"
#include "i18n.h"
#include "timezonedatabase.h"
#include "zonetable.h"

namespace {

class I18nTest : public ::testing::Test
{
protected:
    // The table is loaded before each test, and the default region is reset to "" afterwards, so
    // the next test starts as before log-on.
    void SetUp() override { LoadedDatabase(); }
    void TearDown() override { LoadedDatabase().setDefaultTimeZone(""); }
};

TEST_F(I18nTest, WritesEveryDateInTheClassicLocale)
{
    EXPECT_EQ(i18n::GetLocale(), "C");
}

TEST_F(I18nTest, AbbreviationFollowsTheDefaultRegionAndTheClock)
{
    LoadedDatabase().setDefaultTimeZone("America/New_York");
    {
        // The pin fixes the current instant for this block only; the abbreviation then depends on
        // whether that instant falls in New York's summer time.
        const utils::Clock::Pin pin(boost::posix_time::time_from_string("2021-07-01 12:00:00"));
        EXPECT_EQ(i18n::GetTimeZoneAbbrev(), "EDT");
    }
    {
        const utils::Clock::Pin pin(boost::posix_time::time_from_string("2021-01-15 12:00:00"));
        EXPECT_EQ(i18n::GetTimeZoneAbbrev(), "EST");
    }
}

TEST_F(I18nTest, AbbreviationIsBlankBeforeLogOnAndForAnUnknownRegion)
{
    EXPECT_EQ(i18n::GetTimeZoneAbbrev(), "");
    LoadedDatabase().setDefaultTimeZone("Nowhere/Else");
    EXPECT_EQ(i18n::GetTimeZoneAbbrev(), "");
}

}  // namespace

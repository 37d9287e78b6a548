/*
 * Checks that fuzzsupport::Require aborts with a message naming the check when its condition is
 * false, and returns normally when it is true.
 */
#include <gtest/gtest.h>

#include "require.h"

namespace {

TEST(RequireDeathTest, AFailedCheckSaysWhichBeforeItAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(fuzzsupport::Require(false, "the tables nest no deeper than the bound"),
                 "fuzz check failed: the tables nest no deeper than the bound");
}

TEST(Require, AHeldCheckGoesOn)
{
    fuzzsupport::Require(true, "always");
    SUCCEED();
}

}  // namespace

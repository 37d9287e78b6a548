#include <QtGlobal>

#include <gtest/gtest.h>

#include "guiapplication.h"

namespace {

// The application's quiet message handler still lets a failed assert speak:
// without its text a finding's report names no cause.
TEST(GuiApplicationDeathTest, AFailedAssertPrintsWhatFailed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            fuzzsupport::EnsureGuiApplication();
            qt_assert("rows <= capacity", "somefile.cpp", 42);
        },
        "rows <= capacity.*somefile\\.cpp");
}

TEST(GuiApplicationDeathTest, AFatalMessagePrintsItsText)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            fuzzsupport::EnsureGuiApplication();
            qFatal("the layout ran away");
        },
        "the layout ran away");
}

}  // namespace

#include <string>

#include <QtGlobal>

#include <gtest/gtest.h>

#include "quietmessages.h"

namespace {

// A target without an application (the service router's) installs the quiet
// handler alone: a failed assert must still say what failed, or the finding
// names no cause.
TEST(QuietMessagesDeathTest, AFailedAssertPrintsWhatFailed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            fuzzsupport::InstallQuietMessageHandler();
            qt_assert("bytes <= reply.size()", "router.cpp", 17);
        },
        "bytes <= reply\\.size\\(\\).*router\\.cpp");
}

TEST(QuietMessages, AWarningPrintsNothing)
{
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    fuzzsupport::InstallQuietMessageHandler();
    testing::internal::CaptureStderr();
    qWarning("a body that does not parse");
    qDebug("and a note");
    const std::string printed = testing::internal::GetCapturedStderr();
    qInstallMessageHandler(previous);
    EXPECT_EQ(printed, "");
}

}  // namespace

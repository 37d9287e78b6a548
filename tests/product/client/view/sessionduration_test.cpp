// The countdown of a limited session against a pinned clock: what the status
// bar shows, and when the window is closed.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>

#include <boost/date_time/posix_time/time_parsers.hpp>

#include "clock.h"
#include "sessionduration.h"
#include "utils.h"

namespace {

using boost::posix_time::ptime;
using boost::posix_time::seconds;
using boost::posix_time::time_from_string;

// Each tick re-pins utils::Clock to Start plus an offset and calls the countdown's timeout handler
// directly, so no timer runs and elapsed time is exact. initializeStatus writes the label at once,
// and each tick redraws it from span minus elapsed, truncated to hours and minutes. The cases show
// the window staying open with 61 seconds left and closing with 59 or fewer, and the label turning
// red below 3600 seconds.
const ptime Start = time_from_string("2026-03-11 12:00:00");
// The stylesheets are compared verbatim, spacing included.
const QString Gray = QStringLiteral("QLabel { color : gray}");
const QString Red = QStringLiteral("QLabel { color : red}");

class SessionDurationTest : public ::testing::Test {
protected:
    // The window is shown first, so isVisible() can report the close.
    SessionDurationTest() { window.show(); }

    // The label is found by its object name, so renaming it breaks every test here.
    QLabel* label() const { return window.findChild<QLabel*>(QStringLiteral("SessionDuration")); }
    // The minute tick, at that many seconds after the start.
    void tickAt(long offset)
    {
        // The old pin is destroyed before the new one is built, so only one later pin exists at a
        // time.
        later.reset();
        later.emplace(Start + seconds(offset));
        // Stands in for the timer firing. The id and text are placeholders.
        countdown.timeoutEventHandler(0, std::string());
    }

    // Declared first, so the clock is pinned before the window and countdown are built, and is
    // released only after they are destroyed.
    utils::Clock::Pin pin{Start};
    std::optional<utils::Clock::Pin> later;
    QMainWindow window;
    SessionDuration countdown{&window};
};

// seconds is the span passed to initializeStatus. text and red give the expected label text and
// style.
struct SpanCase {
    const char* name;
    unsigned int seconds;
    const char* text;
    bool red;
};

class SessionDurationSpanTest : public SessionDurationTest, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(SessionDurationSpanTest, StartsWithTheWholeDurationInHoursAndMinutes)
{
    countdown.initializeStatus(GetParam().seconds);
    ASSERT_NE(label(), nullptr);
    EXPECT_EQ(label()->text(), QString::fromLatin1(GetParam().text));
    EXPECT_EQ(label()->styleSheet(), GetParam().red ? Red : Gray);
}

// For example, 3599 seconds is 59 minutes and 59 seconds, shown truncated as 00:59 and red. 28800
// minutes show as 480:00, so hours are not held to two digits.
INSTANTIATE_TEST_SUITE_P(
    Spans, SessionDurationSpanTest,
    ::testing::Values(SpanCase{"NinetyMinutes", 5400, "Session Duration [01:30]", false},
                      SpanCase{"JustUnderAnHour", 3599, "Session Duration [00:59]", true},
                      SpanCase{"OneMinuteOneSecond", 61, "Session Duration [00:01]", true},
                      SpanCase{"UnderAMinute", 59, "Session Duration [00:00]", true},
                      SpanCase{"ExactlyAnHour", 3600, "Session Duration [01:00]", false},
                      // The key wizards allow 28800 minutes.
                      SpanCase{"LongestTheWizardsAllow", 28800U * 60U, "Session Duration [480:00]", false}),
    [](const ::testing::TestParamInfo<SpanCase>& c) { return std::string(c.param.name); });

TEST_F(SessionDurationTest, IsIdleAndEmptyUntilStarted)
{
    ASSERT_NE(label(), nullptr);
    EXPECT_TRUE(label()->text().isEmpty());
    // Without initializeStatus, even a tick ten hours later closes nothing.
    tickAt(10 * 3600);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(SessionDurationTest, EachTickShowsTheTimeLeftTruncatedToMinutes)
{
    countdown.initializeStatus(5400);
    // 5400 minus 1860 leaves 3540 seconds, exactly 59 minutes, which is below an hour and so red.
    tickAt(1860);  // 59 minutes left
    EXPECT_EQ(label()->text(), QStringLiteral("Session Duration [00:59]"));
    EXPECT_EQ(label()->styleSheet(), Red);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(SessionDurationTest, SixtyOneSecondsLeftShowsOneMinuteAndTheNextTickCloses)
{
    countdown.initializeStatus(121);
    tickAt(60);
    EXPECT_EQ(label()->text(), QStringLiteral("Session Duration [00:01]"));
    EXPECT_EQ(label()->styleSheet(), Red);
    EXPECT_TRUE(window.isVisible());
    tickAt(120);
    EXPECT_FALSE(window.isVisible());
    // The label is not refreshed on the way out.
    EXPECT_EQ(label()->text(), QStringLiteral("Session Duration [00:01]"));
}

TEST_F(SessionDurationTest, UnderAMinuteClosesAtTheFirstTick)
{
    countdown.initializeStatus(59);
    EXPECT_TRUE(window.isVisible());
    tickAt(0);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SessionDurationTest, ATickLongAfterTheExpiryCloses)
{
    countdown.initializeStatus(5400);
    // 18000 seconds have passed against a 5400-second span. Elapsed time is measured on the clock,
    // not counted in ticks.
    tickAt(5 * 3600);  // the machine slept
    EXPECT_FALSE(window.isVisible());
}

// Dialogs of the window run on its stack, some without it as their parent:
// the end turns each of them down and the window goes once they are gone.
// A dialog of another window is none of its business.
TEST_F(SessionDurationTest, TheEndTurnsDownTheWindowsDialogsAndClosesAfterThem)
{
    auto* child = new QDialog(&window);
    child->open();
    auto* centre = new QWidget(&window);
    window.setCentralWidget(centre);
    auto parentless = std::make_unique<QDialog>();
    // Ties the parentless dialog to the centre widget, a child of the window, so the end treats it
    // as the window's dialog.
    utils::MarkStartedBy(*parentless, centre);
    parentless->show();
    QMainWindow other;
    QDialog otherDialog;
    utils::MarkStartedBy(otherDialog, &other);
    otherDialog.show();

    countdown.initializeStatus(59);
    tickAt(0);
    // The dialogs are rejected but still exist, so the window waits.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(child->result(), QDialog::Rejected);
    EXPECT_FALSE(child->isVisible());
    EXPECT_EQ(parentless->result(), QDialog::Rejected);
    EXPECT_FALSE(parentless->isVisible());
    EXPECT_TRUE(otherDialog.isVisible());

    delete child;
    QCoreApplication::processEvents();
    // One dialog is still alive, so the window stays open.
    EXPECT_TRUE(window.isVisible());
    parentless.reset();
    QCoreApplication::processEvents();
    // The last dialog is gone, and the queued events let the window close.
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SessionDurationTest, ResetOrZeroStopsTheCountdownAndClearsTheLabel)
{
    countdown.initializeStatus(120);
    countdown.reset();
    EXPECT_TRUE(label()->text().isEmpty());
    tickAt(3600);
    EXPECT_TRUE(window.isVisible());

    countdown.initializeStatus(120);
    // A zero span behaves like reset: label cleared, later ticks ignored.
    countdown.initializeStatus(0);
    EXPECT_TRUE(label()->text().isEmpty());
    tickAt(3600);
    EXPECT_TRUE(window.isVisible());
}

} // namespace

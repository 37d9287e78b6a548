// The minute clock: idle until started, one TimeoutEvent per tick, stopped
// with the bus.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QApplication>
#include <QFile>
#include <QIcon>

#include "applicationcomponent.h"
#include "guitestenvironment.h"
#include "clockcomponent.h"

namespace {

// Fixture that owns a ClockComponent and records each (major, minor) pair it emits through
// deliverEvent, in arrival order, so tests can compare whole sequences; the lambda also requires
// every event body to be empty.
struct ClockFixture : ::testing::Test {
    ClockFixture() {
        // The clock itself is the connection's context object, so the lambda is disconnected when
        // the clock is destroyed.
        QObject::connect(&clock, &ClockComponent::deliverEvent, &clock,
                         [this](const common::Evcode major, const common::Evcode minor, const std::string& event) {
                             events.push_back({major, minor});
                             EXPECT_EQ(event, "");
                         });
    }
    // Looks up a QTimer among the component's QObject children; the result is null if it owns
    // none, which the first test checks before using it.
    QTimer* timer() { return clock.findChild<QTimer*>(); }
    ClockComponent clock;
    std::vector<std::pair<int, int>> events;
};

// The timer exists but is stopped until StartClock arrives. StartClock then makes it a repeating
// 60000 ms timer, one tick per minute, and StopClock stops it again.
TEST_F(ClockFixture, IsIdleUntilStartClockThenTicksEveryMinute) {
    ASSERT_NE(timer(), nullptr);
    EXPECT_FALSE(timer()->isActive());
    // The minor opcode -7 and the body "ignored" show that starting depends on the major opcode
    // alone.
    clock.receiveRequest(common::StartClock, -7, "ignored");
    EXPECT_TRUE(timer()->isActive());
    EXPECT_FALSE(timer()->isSingleShot());
    EXPECT_EQ(timer()->interval(), 60000);

    // Emits timeout through the meta-object system instead of waiting a minute; the emission is
    // synchronous, so the event is already recorded when the next line checks it.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer(), "timeout"));
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{common::TimeoutEvent, common::DefaultEvent}}));

    clock.receiveRequest(common::StopClock, common::DefaultOpcode, "");
    EXPECT_FALSE(timer()->isActive());
}

// Codes next to StopClock and StartClock, and the arbitrary 46, must not start the timer: only the
// exact start code arms it.
TEST_F(ClockFixture, OtherRequestsLeaveTheTimerAlone) {
    clock.receiveRequest(common::StopClock - 1, common::DefaultOpcode, "");
    clock.receiveRequest(common::StartClock + 1, common::DefaultOpcode, "");
    clock.receiveRequest(46, common::DefaultOpcode, "");
    EXPECT_FALSE(timer()->isActive());
}

// connectSignals succeeds when called again, yet one timeout still produces one event, so
// connecting twice does not duplicate the tick.
TEST_F(ClockFixture, ConnectingAgainDoesNotDoubleTheTick) {
    EXPECT_TRUE(clock.connectSignals());
    EXPECT_TRUE(clock.connectSignals());
    ASSERT_TRUE(QMetaObject::invokeMethod(timer(), "timeout"));
    EXPECT_EQ(events.size(), 1u);
}

// The whole application bus, built with no parent, has already started its clock by the time the
// constructor returns.
TEST(ApplicationClockTest, BusStartsTheClockAndStopsItWhenTornDown) {
    auto bus = std::make_unique<ApplicationComponent>(nullptr);
    QTimer* timer = bus->getClockComponent()->findChild<QTimer*>();
    EXPECT_TRUE(timer->isActive());

    std::vector<int> requests;
    // Records the major opcode of every request the system connector delivers; the timer is the
    // context, so this stays connected only while the timer lives.
    QObject::connect(bus->getSystemConnector(), &Connector::deliverRequest, timer,
                     [&requests](const common::Opcode major, const common::Opcode, const std::string&) {
                         requests.push_back(major);
                     });
    // The tick reaches the windows through the whole bus.
    std::vector<int> windowEvents;
    // A single tick must arrive at the executive connector as exactly one TimeoutEvent after
    // passing through the bus.
    QObject::connect(bus->getExecutiveConnector(), &Connector::deliverEvent, timer,
                     [&windowEvents](const common::Evcode major, const common::Evcode, const std::string&) {
                         windowEvents.push_back(major);
                     });
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    EXPECT_EQ(windowEvents, std::vector<int>{common::TimeoutEvent});

    // The top-level widgets are held in QPointer before teardown, so any the bus deletes become
    // null and are not deleted a second time below.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        windows.emplace_back(widget);
    }
    bus.reset();
    // Destroying the bus must send exactly one request to the system connector, and that request
    // must be StopClock.
    EXPECT_EQ(requests, std::vector<int>{common::StopClock});
    for (const QPointer<QWidget>& window : windows) {
        // Deleting a null pointer does nothing, so windows the bus already destroyed are skipped.
        delete window.data();
    }
}

}  // namespace

namespace {

// The window icon is set at start-up from the resource bundle, which linking
// registers before main runs: the icon is there by the time it is read.
TEST(StartUpResourcesTest, WindowIconIsRegisteredBeforeStartUpReadsIt) {
    EXPECT_TRUE(guitest::IconRenders(QIcon(QStringLiteral(":icons/32x32/shield_key.png"))));
    // The three data files under :resources must be registered at the same time as the icon.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":resources/resource.dic")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":resources/resource.aff")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":resources/resource.tmz")));
}

// The check above must be able to fail: an icon made from a path that names
// nothing is not null, yet draws nothing.
TEST(StartUpResourcesTest, AnIconFromAMissingPathDoesNotRender) {
    EXPECT_FALSE(guitest::IconRenders(QIcon(QStringLiteral(":icons/32x32/no_such_icon.png"))));
    EXPECT_FALSE(guitest::IconRenders(QIcon()));
}

}  // namespace

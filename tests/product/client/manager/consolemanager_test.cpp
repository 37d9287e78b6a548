// The console manager opens the first window when start-up is announced,
// and only then.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QApplication>
#include <QPointer>

#include "abstractviewwindow.h"
#include "applicationcomponent.h"

namespace {

std::vector<AbstractViewWindow*> OpenWindows() {
    std::vector<AbstractViewWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<AbstractViewWindow*>(widget); window != nullptr && window->isVisible()) {
            windows.push_back(window);
        }
    }
    return windows;
}

class ConsoleManagerTest : public ::testing::Test {
protected:
    // The bus is reset first, then every view window still shown is deleted, so no window outlives
    // the test and skews the next test's count.
    void TearDown() override {
        m_bus.reset();
        for (AbstractViewWindow* window : OpenWindows()) {
            delete window;
        }
    }
    std::unique_ptr<ApplicationComponent> m_bus;
};

// Constructing the component alone must open exactly one console, and it must have no parent,
// before any event is sent.
TEST_F(ConsoleManagerTest, StartUpOpensOneWiredConsole) {
    m_bus = std::make_unique<ApplicationComponent>(nullptr);
    const std::vector<AbstractViewWindow*> windows = OpenWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->parent(), nullptr);

    // The console sends on the bus and hears from it.
    std::vector<int> seen;
    // The listener is the connection's context object and is destroyed before seen, so the lambda
    // is disconnected before the vector it captures goes away.
    const QObject listener;
    QObject::connect(m_bus->getSystemConnector(), &Connector::deliverRequest, &listener,
                     [&seen](const common::Opcode major, const common::Opcode, const std::string&) {
                         seen.push_back(major);
                     });
    // The major value emitted by the console must reach the system connector's listener unchanged;
    // only the major is recorded, so the minor and payload are not checked here.
    emit windows[0]->deliverRequest(-999, common::DefaultOpcode, std::string());
    EXPECT_EQ(seen, std::vector<int>{-999});
}

// One case gives an event's major and minor code and how many consoles beyond the start-up one
// that event should add.
struct EventCase {
    int major;
    int minor;
    std::size_t consoles;
};

class ConsoleEvent : public ConsoleManagerTest, public ::testing::WithParamInterface<EventCase> {};

// A fresh component already shows one console, so the expected total is 1 plus consoles: {-1, 1,
// 1} expects 2 windows, while another minor ({-1, 2}) or another major (-3, -32) leaves exactly 1.
TEST_P(ConsoleEvent, OnlyTheStartEventOpensAConsole) {
    m_bus = std::make_unique<ApplicationComponent>(nullptr);
    emit m_bus->deliverEvent(GetParam().major, GetParam().minor, std::string());
    EXPECT_EQ(OpenWindows().size(), 1u + GetParam().consoles);
}

INSTANTIATE_TEST_SUITE_P(Events, ConsoleEvent,
                         ::testing::Values(EventCase{-1, 1, 1}, EventCase{-1, 2, 0}, EventCase{-3, 1, 0},
                                           EventCase{-32, 1, 0}));

}  // namespace

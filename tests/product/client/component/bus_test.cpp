// The bus as start-up builds it: who receives what, in which order, and what
// happens when a receiver sends, opens a nested loop or deletes windows while
// a delivery is still under way.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "applicationcomponent.h"
#include "busprobes.h"

namespace {

using namespace bustest;
using ::testing::ElementsAre;

constexpr int Unserved = -999;  // no component acts on it

class BusTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_bus = std::make_unique<ApplicationComponent>(nullptr);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            m_startWindows.push_back(widget);  // the console the bus opened
        }
        m_w1 = new ProbeWindow(m_journal, "w1");
        m_w2 = new ProbeWindow(m_journal, "w2");
        m_m1 = new ProbeManager(m_journal, "m1");
        m_m2 = new ProbeManager(m_journal, "m2");
        m_m1->setParent(m_bus.get());
        m_m2->setParent(m_bus.get());
        ASSERT_TRUE(m_bus->connectAbstractViewManager(m_m1));
        ASSERT_TRUE(m_bus->connectAbstractViewManager(m_m2));
        ASSERT_TRUE(m_bus->connectAbstractViewWindow(m_w1));
        ASSERT_TRUE(m_bus->connectAbstractViewWindow(m_w2));
        m_top = new ProbeComponent(m_journal, "top");
        m_top->setParent(m_bus.get());
        QObject::connect(m_bus->getSystemConnector(), &Connector::deliverRequest, m_top,
                         &ProbeComponent::receiveRequest);
    }
    void TearDown() override {
        delete m_w1.data();
        delete m_w2.data();
        m_bus.reset();
        for (const QPointer<QWidget>& widget : m_startWindows) {
            delete widget.data();
        }
    }

    std::unique_ptr<ApplicationComponent> m_bus;
    std::vector<QPointer<QWidget>> m_startWindows;
    Journal m_journal;
    QPointer<ProbeWindow> m_w1;
    QPointer<ProbeWindow> m_w2;
    ProbeManager* m_m1 = nullptr;
    ProbeManager* m_m2 = nullptr;
    ProbeComponent* m_top = nullptr;
};

TEST_F(BusTest, EventFromTheTopReachesEveryWindowBeforeAnyManager) {
    emit m_bus->deliverEvent(common::TimeoutEvent, common::DefaultEvent, std::string());
    EXPECT_THAT(m_journal, ElementsAre("w1 event -3", "w2 event -3", "m1 event -3", "m2 event -3"));
}

TEST_F(BusTest, WindowRequestClimbsToTheTopBeforeTheManagersSeeIt) {
    m_w1->send(Unserved);
    // Nobody serves it: it reaches the top, then the managers, and nothing
    // comes back down.
    EXPECT_THAT(m_journal, ElementsAre("top request -999", "m1 request -999", "m2 request -999"));
}

TEST_F(BusTest, ManagerTrafficReachesOnlyTheWindows) {
    emit m_m1->deliverEvent(common::AuditEvent, common::DefaultEvent, std::string());
    emit m_m1->deliverReply(46, 1, std::string(), 0, 0, std::string());
    emit m_m1->deliverRequest(Unserved, 1, std::string());
    EXPECT_THAT(m_journal, ElementsAre("w1 event -32", "w2 event -32", "w1 reply 46", "w2 reply 46",
                                       "top request -999"));
}

TEST_F(BusTest, DeliveryIsDepthFirst) {
    // w1 answers the event with a request, which m1 answers with a reply:
    // all of that finishes before w2 sees the event.
    m_w1->action = [this](const std::string& kind, int) {
        if (kind == "event") {
            m_w1->send(Unserved);
        }
    };
    m_m1->action = [this](const std::string& kind, int) {
        if (kind == "request") {
            emit m_m1->deliverReply(Unserved, 1, std::string(), 0, 0, std::string());
        }
    };
    emit m_bus->deliverEvent(common::TimeoutEvent, common::DefaultEvent, std::string());
    EXPECT_THAT(m_journal,
                ElementsAre("w1 event -3", "top request -999", "m1 request -999", "w1 reply -999", "w2 reply -999",
                            "m2 request -999", "w2 event -3", "m1 event -3", "m2 event -3"));
}

TEST_F(BusTest, WindowDeletedByAnEarlierReceiverGetsNothingMore) {
    m_w1->action = [this](const std::string&, int) { delete m_w2.data(); };
    emit m_bus->deliverEvent(common::TimeoutEvent, common::DefaultEvent, std::string());
    EXPECT_TRUE(m_w2.isNull());
    EXPECT_THAT(m_journal, ElementsAre("w1 event -3", "m1 event -3", "m2 event -3"));
}

TEST_F(BusTest, WindowThatDeletesItselfWhileReceivingLeavesTheRestOfTheDeliveryIntact) {
    m_w1->action = [this](const std::string&, int) { delete m_w1.data(); };
    emit m_bus->deliverReply(46, 1, std::string(), 0, 0, std::string());
    EXPECT_TRUE(m_w1.isNull());
    EXPECT_THAT(m_journal, ElementsAre("w1 reply 46", "w2 reply 46", "m1 reply 46", "m2 reply 46"));
}

TEST_F(BusTest, WindowClosedDuringANestedLoopIsNotReachedAfterIt) {
    // As when a receiver opens a modal box: its loop runs, the user closes
    // another window, which deletes itself before the delivery goes on.
    m_w1->action = [this](const std::string&, int) {
        QEventLoop modal;
        QTimer::singleShot(0, m_w2.data(), [this] { m_w2->close(); });
        QTimer::singleShot(0, &modal, [&modal] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            modal.quit();
        });
        modal.exec();
    };
    emit m_bus->deliverReply(46, 1, std::string(), 0, 0, std::string());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_w2.isNull());
    EXPECT_THAT(m_journal, ElementsAre("w1 reply 46", "m1 reply 46", "m2 reply 46"));
}

TEST_F(BusTest, ManagerThatDeletesTheWindowThatAskedIsSafe) {
    // The request came from w1; a manager closes it while w1 is still inside
    // its own send.
    m_m1->action = [this](const std::string& kind, int) {
        if (kind == "request") {
            delete m_w1.data();
        }
    };
    m_w1->send(Unserved);
    EXPECT_TRUE(m_w1.isNull());
    EXPECT_THAT(m_journal, ElementsAre("top request -999", "m1 request -999", "m2 request -999"));
}

}  // namespace

// A receiver that throws while it takes in a reply: the delivery still goes
// on to every later receiver, a window tells its user, a manager logs, and
// nothing reaches the application object. What does reach it (any other
// event handler that throws) ends that one event and is logged.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "abstractapplication.h"
#include "applicationcomponent.h"
#include "busprobes.h"
#include "cryptographer.h"
#include "dbid.h"
#include "linguist.h"
#include "messagedispatcher.h"
#include "prompter.h"
#include "testserver.h"

namespace {

using namespace bustest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Every warning of the program while a test runs.
class CaughtWarnings {
public:
    // Installs keep as the process's message handler and restores the previous one on destruction.
    // The list is static and cleared on construction, so each new instance starts a fresh list
    // that any older instance also sees.
    CaughtWarnings() : m_previous(qInstallMessageHandler(&CaughtWarnings::keep)) { s_lines.clear(); }
    ~CaughtWarnings() { qInstallMessageHandler(m_previous); }
    const std::vector<std::string>& lines() const { return s_lines; }

private:
    // Takes every message type, not only warnings, and ignores the context.
    static void keep(QtMsgType, const QMessageLogContext&, const QString& text) {
        s_lines.push_back(text.toStdString());
    }
    // Static because a Qt message handler is a plain function with no object to reach.
    static inline std::vector<std::string> s_lines;
    QtMessageHandler m_previous;
};

// A window that takes replies the way every real window does: through the
// base's split into processReply and processError.
class SplittingWindow : public AbstractViewWindow {
public:
    SplittingWindow(Journal& journal, std::string name, bool throws)
        : m_journal(journal), m_name(std::move(name)), m_throws(throws) {}
    // Goes through the base's request path, so the test server's answer returns through
    // processReply or processError.
    void ask(int major, const std::string& request) { sendRequest(major, common::DefaultOpcode, request); }

protected:
    void processReply(const common::Opcode major, const common::Opcode, const std::string&,
                      const std::string&) override {
        take("reply", major);
    }
    void processError(const common::Opcode major, const common::Opcode, const std::string&, const common::Ercode,
                      const common::Ercode, const std::string&) override {
        take("error", major);
    }

private:
    // Notes the call before throwing, so the journal shows the window was reached even when it
    // breaks.
    void take(const char* kind, int major) {
        Note(m_journal, m_name, kind, major);
        if (m_throws) {
            throw std::runtime_error(m_name + " could not parse it");
        }
    }
    Journal& m_journal;
    std::string m_name;
    bool m_throws;
};

struct EdgeCase {
    const char* name;
    testserver::Fault fault;
    const char* kind;  // which path of the split the reply takes
};

class ThrowingReceiver : public ::testing::TestWithParam<EdgeCase> {
protected:
    void SetUp() override {
        // Serves SelectDocument with a fixed body. With Fault::CloseBeforeHeader set, the test
        // expects receivers to get the error path instead.
        m_server.setHandler(common::SelectDocument, [](const testserver::Request&) {
            testserver::Outcome outcome;
            outcome.body = "document";
            return outcome;
        });
        m_server.setFault(GetParam().fault);
        // A port of 0 means the server did not start, so the port is only handed to the dispatcher
        // after this check passes.
        ASSERT_NE(m_server.start(), 0);
        MessageDispatcher::setServerName("127.0.0.1");
        ASSERT_TRUE(MessageDispatcher::setServerPort(m_server.port()));
        // Resets the dispatcher's session and the cryptographer before each case.
        MessageDispatcher::setSessionId(DbId::m_NullId);
        Cryptographer::instance()->clear();

        m_bus = std::make_unique<ApplicationComponent>(nullptr);
        // Windows open before the test, such as those the bus made, are remembered so TearDown can
        // delete them.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            m_startWindows.push_back(widget);
        }
        m_breaking = new SplittingWindow(m_journal, "breaking", true);
        m_asking = new SplittingWindow(m_journal, "asking", false);
        ASSERT_TRUE(m_bus->connectAbstractViewWindow(m_breaking));
        ASSERT_TRUE(m_bus->connectAbstractViewWindow(m_asking));
        auto* breakingManager = new ProbeManager(m_journal, "breakingManager");
        auto* laterManager = new ProbeManager(m_journal, "laterManager");
        breakingManager->setParent(m_bus.get());
        laterManager->setParent(m_bus.get());
        // Throws on anything but a request, so it breaks on the reply or the error while still
        // taking the request.
        breakingManager->action = [](const std::string& kind, int) {
            if (kind != "request") {
                throw std::length_error("manager ran out of room");
            }
        };
        ASSERT_TRUE(m_bus->connectAbstractViewManager(breakingManager));
        ASSERT_TRUE(m_bus->connectAbstractViewManager(laterManager));
    }
    void TearDown() override {
        // A QPointer reads null once its window is gone, and deleting null does nothing.
        delete m_breaking.data();
        delete m_asking.data();
        m_bus.reset();
        for (const QPointer<QWidget>& widget : m_startWindows) {
            delete widget.data();
        }
    }

    testserver::TestServer m_server;
    std::unique_ptr<ApplicationComponent> m_bus;
    std::vector<QPointer<QWidget>> m_startWindows;
    Journal m_journal;
    QPointer<SplittingWindow> m_breaking;
    QPointer<SplittingWindow> m_asking;
};

TEST_P(ThrowingReceiver, NeitherStopsTheLaterReceiversNorGoesUnreported) {
    // Records each message box as an entry in calls instead of showing it.
    utils::ScriptedPrompter prompter;
    const CaughtWarnings warnings;
    const std::string request = "document 7";

    EXPECT_NO_THROW(m_asking->ask(common::SelectDocument, request));

    // In the NoReply case kind is "error", so the first expected entry is "breaking error 41".
    const std::string kind = GetParam().kind;
    // The reply comes down while the request is still on its way up: the
    // managers see the request last.
    EXPECT_THAT(m_journal, ElementsAre("breaking " + kind + " 41", "asking " + kind + " 41",
                                       "breakingManager " + kind + " 41", "laterManager " + kind + " 41",
                                       "breakingManager request 41", "laterManager request 41"));
    // The window that broke tells its user; the manager has no window.
    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls[0].icon, QMessageBox::Critical);
    // The title and text are compared with their translated forms, so a missing translation shows
    // up as a mismatch.
    EXPECT_EQ(prompter.calls[0].title, Linguist::tr("Error"));
    const QString told = QCoreApplication::translate("AbstractMainWindow", "ReplyNotTakenIn");
    EXPECT_NE(told, QStringLiteral("ReplyNotTakenIn"));  // from the catalogue, not its key
    EXPECT_EQ(prompter.calls[0].text, told);
    EXPECT_THAT(warnings.lines(), ::testing::Contains(HasSubstr("breaking could not parse it")));
    EXPECT_THAT(warnings.lines(), ::testing::Contains(HasSubstr("manager ran out of room")));
}

// The third argument names each case after its name field, giving the test names Reply and
// NoReply.
INSTANTIATE_TEST_SUITE_P(Paths, ThrowingReceiver,
                         ::testing::Values(EdgeCase{"Reply", testserver::Fault::None, "reply"},
                                           EdgeCase{"NoReply", testserver::Fault::CloseBeforeHeader, "error"}),
                         [](const ::testing::TestParamInfo<EdgeCase>& edge) { return std::string(edge.param.name); });

// An object whose handler throws what it is told to on a user event.
class ThrowingObject : public QObject {
public:
    std::function<void()> raise;
    // Calls raise only for User events, so whatever it throws leaves event() before the base class
    // runs.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            raise();
        }
        return QObject::event(event);
    }
};

class CountingObject : public QObject {
public:
    int users = 0;
    // Claims User events and counts them; every other event goes to the base class.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            ++users;
            return true;
        }
        return QObject::event(event);
    }
};

struct ThrownCase {
    const char* name;
    std::function<void()> raise;
    const char* logged;
};

class ApplicationNotify : public ::testing::TestWithParam<ThrownCase> {};

TEST_P(ApplicationNotify, EndsOnlyTheEventWhoseHandlerThrewAndLogsIt) {
    // The running application must be the program's own AbstractApplication, whose handling of a
    // throwing receiver is under test.
    ASSERT_NE(qobject_cast<AbstractApplication*>(QCoreApplication::instance()), nullptr);
    const CaughtWarnings warnings;
    ThrowingObject thrower;
    thrower.raise = GetParam().raise;
    CountingObject later;

    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&later, new QEvent(QEvent::User));
    // Delivers both posted events in order; later must still get its own event after thrower's
    // handler threw.
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(later.users, 1);
    // Exactly one message must be logged, and it must contain the text expected for the case.
    EXPECT_THAT(warnings.lines(), ElementsAre(HasSubstr(GetParam().logged)));
}

// The logged texts tell the three cases apart: a length_error, any other std::exception, and a
// thrown value that is not an exception at all.
INSTANTIATE_TEST_SUITE_P(
    Exceptions, ApplicationNotify,
    ::testing::Values(ThrownCase{"LengthError", [] { throw std::length_error("too long"); },
                                 "std::length_error: too long"},
                      ThrownCase{"StandardException", [] { throw std::runtime_error("broke"); },
                                 "std::exception: broke"},
                      ThrownCase{"AnythingElse", [] { throw 42; }, "not a standard one"}),
    [](const ::testing::TestParamInfo<ThrownCase>& thrown) { return std::string(thrown.param.name); });

}  // namespace

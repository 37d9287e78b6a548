#include "windowscript.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <QApplication>
#include <QOpenGLContext>
#include <QPointer>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <google/protobuf/stubs/logging.h>

#include "abstractviewwindow.h"
#include "consoleview.h"
#include "guiapplication.h"
#include "registry.h"
#include "smalldictionary.h"
#include "user3.pb.h"
#include "windowharness.h"

namespace windowscript {

namespace {

Registry* TheRegistry()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance();
}

// The session user's record as the log-on left it.
brel::data::User& LoggedOnUser()
{
    static brel::data::User user;
    return user;
}

}  // namespace

void Require(bool condition, const char* reason)
{
    if (!condition) {
        std::fprintf(stderr, "window target: %s\n", reason);
        std::abort();
    }
}

harness::WindowHarness& Client()
{
    // The fuzzer's replies make the parser log on every run.
    static google::protobuf::LogSilencer silencer;
    static harness::WindowHarness* const client = [] {
        fuzzsupport::EnsureGuiApplication();
        fuzzsupport::EnsureZoneTable();
        fuzzsupport::ResetToSmallDictionary();
        auto* made = new harness::WindowHarness(harness::WindowHarness::Dictionary::Caller);
        Require(made->ready(), "the harness did not start");
        // The per-thread surface storage every window reads when it goes is
        // made on first use and dropped at exit in the reverse order of
        // making: made now, it is dropped after the handler below has run.
        QOpenGLContext::currentContext();
        std::atexit([] { delete client; });
        return made;
    }();
    return *client;
}

void CloseWindows()
{
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<AbstractViewWindow*>(widget) != nullptr && qobject_cast<ConsoleView*>(widget) == nullptr)
            windows.emplace_back(widget);
    }
    // Deleted, not closed: an editor with unsaved text would ask.
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    // A shown, hidden or activated window leaves an event in the window
    // system's queue, which only an event loop takes; the targets run none,
    // so without this the queue would grow from run to run. The windows are
    // gone, so their events are dropped unread.
    QCoreApplication::processEvents();
    Settle();
}

int OpenWindowCount()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<AbstractViewWindow*>(widget) != nullptr && widget->isVisible())
            ++count;
    }
    return count;
}

void StartRun(harness::WindowHarness& client)
{
    CloseWindows();

    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store() = testserver::DemoStore::WithDemoData();
    }
    client.server().forgetRequests();
    utils::ScriptedPrompter& prompter = client.prompter();
    prompter.calls.clear();
    prompter.buttons.clear();
    prompter.texts.clear();
    prompter.numbers.clear();
    prompter.fileNames.clear();
    prompter.onDialog = nullptr;
    prompter.onWizard = nullptr;

    if (!client.loggedOn()) {
        Require(client.logOn(), "the demo user could not log on again");
        LoggedOnUser() = TheRegistry()->getUser();
        prompter.onDialog = nullptr;
        prompter.calls.clear();
    } else {
        TheRegistry()->getUser() = LoggedOnUser();
    }
}

void Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void RequireReadyForTheNextStep(harness::WindowHarness& client)
{
    Require(QApplication::activeModalWidget() == nullptr, "a modal dialog was left open");
    Require(QApplication::overrideCursor() == nullptr, "a wait cursor was left set");
    Require(client.console() != nullptr, "the console is gone");
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<AbstractViewWindow*>(widget) != nullptr && widget->isVisible())
            Require(widget->isEnabled(), "a window was left disabled");
    }
}

}  // namespace windowscript

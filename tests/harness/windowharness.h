#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QTemporaryFile>

#include "accountservice.h"
#include "contentservice.h"
#include "demostore.h"
#include "groupservice.h"
#include "prompter.h"
#include "recoveryservice.h"
#include "testserver.h"
#include "userservice.h"

class AbstractViewWindow;
class ApplicationComponent;
class ConsoleView;
class QWidget;

namespace harness {

// The whole client as start-up builds it (the real ApplicationComponent with
// its hubs, routers, server component, clock and view managers, which opens
// the console), against the loopback test server with the demo accounts and
// content on an ephemeral port, every question answered by a scripted
// prompter. A window's test then reads: log on, trigger the console's
// command, find the window, look at what it shows and at what the server
// holds.
//
// The test executable also needs tests/library/gui/guitestenvironment.cpp,
// which makes the headless application, installs the catalogue and keeps the
// settings in a private directory.
class WindowHarness {
public:
    // The spell checker reads the built-in dictionary from temporary files;
    // a caller that installs a dictionary of its own asks for none.
    enum class Dictionary { BuiltIn, Caller };

    explicit WindowHarness(Dictionary dictionary = Dictionary::BuiltIn);
    ~WindowHarness();
    WindowHarness(const WindowHarness&) = delete;
    WindowHarness& operator=(const WindowHarness&) = delete;

    // The server listens, its keys loaded, and start-up opened the console.
    bool ready() const;

    ApplicationComponent& application() const { return *m_application; }
    ConsoleView* console() const;
    utils::ScriptedPrompter& prompter() { return m_prompter; }
    testserver::TestServer& server() { return m_server; }
    // What the server holds; take server().storeMutex() while the server may
    // be answering.
    testserver::DemoStore& store() { return m_store; }
    testserver::UserService& users() { return m_users; }

    // The open windows of one class, in the order the toolkit lists them.
    template <class Window>
    std::vector<Window*> windows() const
    {
        std::vector<Window*> found;
        for (AbstractViewWindow* window : openWindows()) {
            if (auto* match = qobject_cast<Window*>(window))
                found.push_back(match);
        }
        return found;
    }

    // Triggers the window's action of that object name (the console's when no
    // window is given), as a click on its menu entry would; false when the
    // window has no such action or it is disabled.
    bool trigger(const char* action, QWidget* window = nullptr);

    // Answers the next log-on dialog with the user, the password and this
    // server's address; should a refusal bring it back, it is cancelled.
    void answerLogOnDialog(const std::string& userName, const std::string& password);
    // Logs on through the console's Log on command; a multi-factor code, when
    // given, answers the code prompt. True when the console is logged on.
    bool logOn(const std::string& userName = testserver::DemoUserName,
               const std::string& password = testserver::DemoPassword,
               const std::optional<std::string>& multiFactorCode = std::nullopt);
    // Logs off through the console's Log off command, confirming it. True
    // when the console went back to logged off.
    bool logOff();

    // The console's session commands read as logged on.
    bool loggedOn() const;
    // The client holds a session id the server still knows.
    bool serverHoldsSession() const;
    std::int32_t sessionId() const;

private:
    std::vector<AbstractViewWindow*> openWindows() const;
    static void clearSession();

    QTemporaryFile m_dictionary;
    QTemporaryFile m_affixes;
    testserver::TestServer m_server;
    testserver::DemoStore m_store = testserver::DemoStore::WithDemoData();
    testserver::AccountService m_accounts{m_server, m_store, testserver::DefaultKeyDirectory()};
    testserver::ContentService m_content{m_server, m_store};
    testserver::RecoveryService m_recovery{m_server, m_store, testserver::DefaultKeyDirectory()};
    testserver::UserService m_users{m_server, m_store};
    testserver::GroupService m_groups{m_server, m_store};
    std::uint16_t m_port = 0;
    utils::ScriptedPrompter m_prompter;
    std::unique_ptr<ApplicationComponent> m_application;
};

}  // namespace harness

#include "windowharness.h"

#include <memory>
#include <utility>

#include <QAction>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "abstractviewwindow.h"
#include "applicationcomponent.h"
#include "consoleview.h"
#include "cryptographer.h"
#include "dbid.h"
#include "logondialog.h"
#include "messagedispatcher.h"
#include "registry.h"
#include "spellchecker.h"
#include "utils.h"

namespace harness {

namespace {

const QString LoopbackAddress = QStringLiteral("127.0.0.1");

}  // namespace

WindowHarness::WindowHarness(Dictionary dictionary)
{
    // The session lives in process-wide services; a harness starts from none.
    // The spell checker is reset only once it reads this harness's files: an
    // earlier harness's are gone.
    clearSession();
    if (dictionary == Dictionary::BuiltIn) {
        SpellChecker* spelling = SpellChecker::instance();
        spelling->setDictionaryFile(
            utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.dic"), m_dictionary).toStdString());
        spelling->setAffixFile(
            utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.aff"), m_affixes).toStdString());
        spelling->reset();
    }

    // When the accounts are not ready the server is not started and m_port keeps its initial
    // value, which ready() tests against 0.
    if (m_accounts.ready())
        m_port = m_server.start();
    MessageDispatcher::setServerName(LoopbackAddress.toStdString());
    MessageDispatcher::setServerPort(m_port);
    // The application is created last, after the dispatcher knows the server's address and port.
    m_application = std::make_unique<ApplicationComponent>(nullptr);
}

WindowHarness::~WindowHarness()
{
    // Windows are deleted, not closed: closing a logged-on console would ask.
    std::vector<QPointer<AbstractViewWindow>> windows;
    // Pointers are collected before deleting anything, so allWidgets is not walked while widgets
    // vanish.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* window = qobject_cast<AbstractViewWindow*>(widget); window != nullptr && window->isWindow())
            windows.emplace_back(window);
    }
    // Deleting one window can delete another that was its child. The QPointer then reads null, and
    // deleting null does nothing.
    for (const QPointer<AbstractViewWindow>& window : windows)
        delete window.data();
    // This flushes the deleteLater calls posted during the deletions before the application
    // component goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_application.reset();
    m_server.stop();
    clearSession();
    SpellChecker::instance()->reset();
}

void WindowHarness::clearSession()
{
    MessageDispatcher::setSessionId(DbId::m_NullId);
    MessageDispatcher::setSessionCreationDate("");
    Cryptographer::instance()->clear();
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
}

bool WindowHarness::ready() const
{
    // Both conditions must hold: the server is listening on a real port and start-up opened a
    // console.
    return m_port != 0 && console() != nullptr;
}

std::vector<AbstractViewWindow*> WindowHarness::openWindows() const
{
    std::vector<AbstractViewWindow*> found;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* window = qobject_cast<AbstractViewWindow*>(widget);
        // Only visible top-level view windows count; hidden or embedded ones are skipped.
        if (window != nullptr && window->isWindow() && window->isVisible())
            found.push_back(window);
    }
    return found;
}

ConsoleView* WindowHarness::console() const
{
    const std::vector<ConsoleView*> consoles = windows<ConsoleView>();
    // When several consoles exist, the first in allWidgets order is returned.
    return consoles.empty() ? nullptr : consoles.front();
}

bool WindowHarness::trigger(const char* action, QWidget* window)
{
    QWidget* target = window != nullptr ? window : console();
    // The action is found by object name among the target's descendants. With no console, the
    // result is false.
    QAction* found = target != nullptr ? target->findChild<QAction*>(QLatin1String(action)) : nullptr;
    if (found == nullptr || !found->isEnabled())
        return false;
    found->trigger();
    return true;
}

void WindowHarness::answerLogOnDialog(const std::string& userName, const std::string& password)
{
    // The values are copied into locals so the handler owns them after the arguments are gone.
    const quint16 port = m_port;
    const QString name = QString::fromStdString(userName);
    const QString secret = QString::fromStdString(password);
    // Other dialogs still get the answers the test gave before.
    auto others = m_prompter.onDialog;
    // A refused log-on shows the dialog again; a user who typed the wrong
    // password once in a test then cancels it.
    auto answered = std::make_shared<bool>(false);
    m_prompter.onDialog = [=](QDialog& dialog) {
        // Any other dialog goes to the previously installed handler, or is rejected if there was
        // none.
        if (dynamic_cast<LogonDialog*>(&dialog) == nullptr)
            return others ? others(dialog) : static_cast<int>(QDialog::Rejected);
        // std::exchange returns the old flag and sets it, so only the first log-on dialog is
        // filled. A shared_ptr is used because the lambda's captured copies are const and are
        // copied again by the std::function.
        if (std::exchange(*answered, true))
            return static_cast<int>(QDialog::Rejected);
        dialog.findChild<QLineEdit*>(QStringLiteral("userName"))->setText(name);
        dialog.findChild<QLineEdit*>(QStringLiteral("userPassword"))->setText(secret);
        dialog.findChild<QLineEdit*>(QStringLiteral("serverName"))->setText(LoopbackAddress);
        dialog.findChild<QSpinBox*>(QStringLiteral("serverPort"))->setValue(port);
        return static_cast<int>(QDialog::Accepted);
    };
}

bool WindowHarness::logOn(const std::string& userName, const std::string& password,
                          const std::optional<std::string>& multiFactorCode)
{
    answerLogOnDialog(userName, password);
    if (multiFactorCode) {
        // The console asks for the code in a dialog of its own, shown through
        // the seam like every other dialog.
        const QString code = QString::fromStdString(*multiFactorCode);
        auto others = m_prompter.onDialog;
        // This handler sits in front of the log-on handler, so input dialogs are caught first and
        // everything else falls through to it.
        m_prompter.onDialog = [=](QDialog& dialog) {
            auto* input = qobject_cast<QInputDialog*>(&dialog);
            if (input == nullptr)
                return others ? others(dialog) : static_cast<int>(QDialog::Rejected);
            input->setTextValue(code);
            return static_cast<int>(QDialog::Accepted);
        };
    }
    // This is true only when LogOn was enabled and the console ended up in the logged-on state.
    return trigger("LogOn") && loggedOn();
}

bool WindowHarness::logOff()
{
    // The Yes answer is queued before the trigger, so it is waiting when the confirmation box
    // asks.
    m_prompter.buttons.push_back(QMessageBox::Yes);
    return trigger("LogOff") && !loggedOn();
}

bool WindowHarness::loggedOn() const
{
    const ConsoleView* shown = console();
    if (shown == nullptr)
        return false;
    const QAction* logOnAction = shown->findChild<QAction*>(QStringLiteral("LogOn"));
    const QAction* logOffAction = shown->findChild<QAction*>(QStringLiteral("LogOff"));
    // Logged-on state is inferred from the actions: LogOn disabled and LogOff enabled. If either
    // action is missing, the result is false.
    return logOnAction != nullptr && logOffAction != nullptr && !logOnAction->isEnabled() &&
           logOffAction->isEnabled();
}

std::int32_t WindowHarness::sessionId() const
{
    return MessageDispatcher::getSessionId();
}

bool WindowHarness::serverHoldsSession() const
{
    // A null id short-circuits the check, so the server is never asked about it.
    return sessionId() != DbId::m_NullId && m_server.hasSession(sessionId());
}

}  // namespace harness

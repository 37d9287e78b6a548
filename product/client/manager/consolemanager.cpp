#include "consolemanager.h"

#include <optional>
#include <string>

#include <QApplication>

#include "abstractviewwindow.h"
#include "applicationcomponent.h"
#include "busedge.h"
#include "consoleview.h"

namespace {

AbstractViewWindow* OpenConsole(QWidget* parent) {
    auto* console = new ConsoleView(parent);
    console->setObjectName(QStringLiteral("Console"));
    return console;
}

}  // namespace

ConsoleManager::ConsoleManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent), m_applicationComponent(applicationComponent) {}

ConsoleManager::~ConsoleManager() = default;

void ConsoleManager::receiveEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                                  const std::string&) {
    if (majorEvcode != common::ApplicationStartedEvent || minorEvcode != common::DefaultEvent) {
        return;
    }
    const std::optional<std::string> failure = common::RunAtBusEdge([&] {
        AbstractViewWindow* console = OpenConsole(QApplication::activeWindow());
        // A console that missed its wiring is still shown; it only misses the
        // bus traffic that was not connected.
        m_applicationComponent->connectAbstractViewWindow(console);
        console->show();
    });
    if (failure) {
        // Without its first window the program has nothing to offer the user.
        qCritical("ConsoleManager: cannot open the console: %s", failure->c_str());
        QCoreApplication::exit(1);
    }
}

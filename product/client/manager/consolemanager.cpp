#include "consolemanager.h"

#include <QApplication>

#include "abstractviewwindow.h"
#include "applicationcomponent.h"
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
    AbstractViewWindow* console = OpenConsole(QApplication::activeWindow());
    // A console that missed its wiring is still shown; it only misses the
    // bus traffic that was not connected.
    m_applicationComponent->connectAbstractViewWindow(console);
    console->show();
}

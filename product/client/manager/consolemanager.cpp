#include "consolemanager.h"

#include <QApplication>

#include "abstractviewwindow.h"
#include "applicationcomponent.h"

namespace {

// TODO(console): stands in for ConsoleView until the console window lands;
// then ConsoleView(parent) replaces it in OpenConsole and this class goes.
class ConsolePlaceholder : public AbstractViewWindow {
public:
    explicit ConsolePlaceholder(QWidget* parent) : AbstractViewWindow(parent) {
        setObjectName(QStringLiteral("Console"));
        setWindowTitle(QApplication::applicationName());
    }
};

AbstractViewWindow* OpenConsole(QWidget* parent) { return new ConsolePlaceholder(parent); }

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

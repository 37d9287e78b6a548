#include "documentbrowsermanager.h"

#include <optional>
#include <string>

#include "applicationcomponent.h"
#include "busedge.h"
#include "documentbrowserview.h"
#include "opcode.h"

DocumentBrowserManager::DocumentBrowserManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent), m_applicationComponent(applicationComponent) {}

DocumentBrowserManager::~DocumentBrowserManager() = default;

void DocumentBrowserManager::receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                            const std::string&) {
    if (majorOpcode != common::NewDocumentBrowser || minorOpcode != common::DefaultOpcode) {
        return;
    }
    const std::optional<std::string> failure = common::RunAtBusEdge([&] {
        auto* browser = new DocumentBrowserView();
        m_applicationComponent->connectAbstractViewWindow(browser);
        browser->show();
    });
    if (failure) {
        qWarning("DocumentBrowserManager: cannot open a document browser: %s", failure->c_str());
    }
}

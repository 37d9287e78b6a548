/*
 * Opens a fresh document keys window for every NewDocumentKeys request, ignoring the minor opcode
 * and the request bytes. Nothing is looked up first, so repeated requests give repeated windows.
 */
#include "documentkeysmanager.h"

#include <optional>
#include <string>

#include "applicationcomponent.h"
#include "busedge.h"
#include "documentkeysview.h"
#include "opcode.h"

DocumentKeysManager::DocumentKeysManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent), m_applicationComponent(applicationComponent) {}

DocumentKeysManager::~DocumentKeysManager() = default;

void DocumentKeysManager::receiveRequest(const common::Opcode majorOpcode, const common::Opcode,
                                        const std::string&) {
    if (majorOpcode != common::NewDocumentKeys) {
        return;
    }
    // Creating, wiring and showing all run inside RunAtBusEdge, and a reported failure only ends
    // in a warning.
    const std::optional<std::string> failure = common::RunAtBusEdge([&] {
        auto* window = new DocumentKeysView();
        m_applicationComponent->connectAbstractViewWindow(window);
        window->show();
    });
    if (failure) {
        qWarning("DocumentKeysManager: cannot open a document keys window: %s", failure->c_str());
    }
}

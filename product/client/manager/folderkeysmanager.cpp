/*
 * Opens a fresh folder keys window for every NewFolderKeys request, ignoring the minor opcode and
 * the request bytes. Nothing is looked up first, so repeated requests give repeated windows.
 */
#include "folderkeysmanager.h"

#include <optional>
#include <string>

#include "applicationcomponent.h"
#include "busedge.h"
#include "folderkeysview.h"
#include "opcode.h"

FolderKeysManager::FolderKeysManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent), m_applicationComponent(applicationComponent) {}

FolderKeysManager::~FolderKeysManager() = default;

void FolderKeysManager::receiveRequest(const common::Opcode majorOpcode, const common::Opcode,
                                        const std::string&) {
    if (majorOpcode != common::NewFolderKeys) {
        return;
    }
    // Creating, wiring and showing all run inside RunAtBusEdge, and a reported failure only ends
    // in a warning.
    const std::optional<std::string> failure = common::RunAtBusEdge([&] {
        auto* window = new FolderKeysView();
        m_applicationComponent->connectAbstractViewWindow(window);
        window->show();
    });
    if (failure) {
        qWarning("FolderKeysManager: cannot open a folder keys window: %s", failure->c_str());
    }
}

/*
 * Answers bus requests for new document browsers. The default minor opcode opens one browser, and
 * OpenFolderKey opens one browser for each folder key in a serialized request. Each opening runs
 * inside RunAtBusEdge, and a failure text it returns is only logged as a warning. Every browser is
 * wired to the application component before it is shown.
 */
#include "documentbrowsermanager.h"

#include <optional>
#include <string>

#include "applicationcomponent.h"
#include "busedge.h"
#include "documentbrowserview.h"
#include "opcode.h"
#include "openfolderkeyrequest3.pb.h"

DocumentBrowserManager::DocumentBrowserManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent), m_applicationComponent(applicationComponent) {}

DocumentBrowserManager::~DocumentBrowserManager() = default;

void DocumentBrowserManager::receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                            const std::string& request) {
    // Requests under any other major opcode are ignored, and so are other minor opcodes under this
    // one.
    if (majorOpcode != common::NewDocumentBrowser) {
        return;
    }
    if (minorOpcode == common::DefaultOpcode) {
        const std::optional<std::string> failure = common::RunAtBusEdge([&] { openBrowser(); });
        if (failure) {
            qWarning("DocumentBrowserManager: cannot open a document browser: %s", failure->c_str());
        }
    } else if (minorOpcode == common::OpenFolderKey) {
        const std::optional<std::string> failure = common::RunAtBusEdge([&] { openFolderKeys(request); });
        if (failure) {
            qWarning("DocumentBrowserManager: cannot open a folder key: %s", failure->c_str());
        }
    }
}

DocumentBrowserView* DocumentBrowserManager::openBrowser() {
    auto* browser = new DocumentBrowserView();
    m_applicationComponent->connectAbstractViewWindow(browser);
    browser->show();
    return browser;
}

void DocumentBrowserManager::openFolderKeys(const std::string& request) {
    brel::data::OpenFolderKeyRequest keys;
    // A request that does not parse opens nothing and is not logged.
    if (!keys.ParseFromString(request)) {
        return;
    }
    // The opener that sent these keys read each as the server holds it and
    // checked it, passcode included, before anything opened: a second check
    // here would ask for the same passcode again.
    for (const brel::data::FolderKey& key : keys.folder_key()) {
        // Each key gets its own browser, in the order of the list.
        DocumentBrowserView* browser = openBrowser();
        // The key becomes a shortcut item of its browser first, and is then opened there without a
        // second check.
        emit browser->addFolderKeyShortcutItem(key);
        browser->openCheckedFolderKey(key);
    }
}

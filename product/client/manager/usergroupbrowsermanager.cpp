/*
 * Opens a new user-group browser window for each NewUserGroupBrowser request on the bus and
 * ignores every other major opcode. The window is built, connected to the application component
 * and shown inside RunAtBusEdge. A failure text that call returns is only logged as a warning, so
 * the requester hears nothing back.
 */
#include "usergroupbrowsermanager.h"

#include <optional>
#include <string>

#include "applicationcomponent.h"
#include "busedge.h"
#include "opcode.h"
#include "usergroupbrowserview.h"

UserGroupBrowserManager::UserGroupBrowserManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent), m_applicationComponent(applicationComponent) {}

UserGroupBrowserManager::~UserGroupBrowserManager() = default;

void UserGroupBrowserManager::receiveRequest(const common::Opcode majorOpcode, const common::Opcode,
                                             const std::string&) {
    if (majorOpcode != common::NewUserGroupBrowser) {
        return;
    }
    const std::optional<std::string> failure = common::RunAtBusEdge([&] {
        auto* browser = new UserGroupBrowserView();
        m_applicationComponent->connectAbstractViewWindow(browser);
        browser->show();
    });
    if (failure) {
        qWarning("UserGroupBrowserManager: cannot open a user-group browser: %s", failure->c_str());
    }
}

// The user-group browser manager opens a new "My Groups" window, without a
// parent, for every request for one, whatever its minor opcode, and for
// nothing else. Its place among the managers is checked with the document
// browser manager's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applicationcomponent.h"
#include "connector.h"
#include "opcode.h"
#include "usergroupbrowsermanager.h"
#include "usergroupbrowserview.h"
#include "windowharness.h"

namespace {

TEST(UserGroupBrowserManagerTest, EveryRequestForOneOpensAnotherParentlessWindow)
{
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());
    // The window reads the groups while it is built: it needs a session.
    ASSERT_TRUE(client.logOn());
    Connector* executive = client.application().getExecutiveConnector();
    emit executive->deliverRequest(common::NewUserGroupBrowser, common::DefaultOpcode, std::string());
    emit executive->deliverRequest(common::NewUserGroupBrowser, common::BrowseDocumentKeys, std::string());
    emit executive->deliverRequest(common::NewDocumentKeys, common::DefaultOpcode, std::string());
    emit executive->deliverRequest(common::NewMessageBrowser, common::DefaultOpcode, std::string());
    const std::vector<UserGroupBrowserView*> windows = client.windows<UserGroupBrowserView>();
    ASSERT_EQ(windows.size(), 2U);
    EXPECT_NE(windows[0], windows[1]);
    for (UserGroupBrowserView* window : windows) {
        EXPECT_EQ(window->parent(), nullptr);
        EXPECT_TRUE(window->isVisible());
    }
}

} // namespace

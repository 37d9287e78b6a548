// The message browser manager takes its place among the view managers, after
// the document windows' managers, and opens a browser, without a parent, for
// every request of any minor.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <QApplication>
#include <QPointer>

#include "applicationcomponent.h"
#include "viewmanagertest.h"
#include "documenteditormanager.h"
#include "messagebrowsermanager.h"
#include "messagebrowserview.h"
#include "opcode.h"

namespace {

// This returns the message browsers the shared helper reports; the tests read it once, after all
// requests were sent.
std::vector<MessageBrowserView*> Browsers()
{
    return managertest::ShownWindows<MessageBrowserView>();
}

using MessageBrowserManagerTest = managertest::ViewManagerTest;

TEST_F(MessageBrowserManagerTest, StandsAfterTheDocumentEditorManager)
{
    const auto& managers = m_bus->getViewManagers();
    // find_if yields end() when no manager matches, so position then returns managers.size(). The
    // two ASSERT_LT lines turn that case into a failure before the order is compared.
    const auto position = [&](auto isOne) {
        return std::find_if(managers.begin(), managers.end(), isOne) - managers.begin();
    };
    const auto editor = position([](AbstractViewManager* m) { return qobject_cast<DocumentEditorManager*>(m) != nullptr; });
    const auto browser = position([](AbstractViewManager* m) { return qobject_cast<MessageBrowserManager*>(m) != nullptr; });
    ASSERT_LT(browser, static_cast<std::ptrdiff_t>(managers.size()));
    ASSERT_LT(editor, static_cast<std::ptrdiff_t>(managers.size()));
    EXPECT_GT(browser, editor);
}

TEST_F(MessageBrowserManagerTest, EveryRequestOpensAnotherParentlessBrowser)
{
    Connector* executive = m_bus->getExecutiveConnector();
    // Two browser requests with different minors must each add a window. The document-keys request
    // is for another manager and must add no browser, so two are expected.
    emit executive->deliverRequest(common::NewMessageBrowser, common::DefaultOpcode, std::string());
    emit executive->deliverRequest(common::NewMessageBrowser, common::MoveMessage, std::string());
    emit executive->deliverRequest(common::NewDocumentKeys, common::DefaultOpcode, std::string());
    const std::vector<MessageBrowserView*> browsers = Browsers();
    ASSERT_EQ(browsers.size(), 2U);
    EXPECT_EQ(browsers[0]->parent(), nullptr);
    EXPECT_EQ(browsers[1]->parent(), nullptr);
}

} // namespace

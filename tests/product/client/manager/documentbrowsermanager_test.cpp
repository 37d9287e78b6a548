// The document browser manager takes its place among the view managers and
// opens a browser, without a parent, for each plain request and for nothing
// else.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QApplication>
#include <QPointer>

#include "applicationcomponent.h"
#include "managerfixture.h"
#include "consolemanager.h"
#include "documentbrowsermanager.h"
#include "documentbrowserview.h"

namespace {

std::vector<DocumentBrowserView*> Browsers()
{
    return managertest::Shown<DocumentBrowserView>();
}

class DocumentBrowserManagerTest : public managertest::ManagerFixture {};

TEST_F(DocumentBrowserManagerTest, StandsRightAfterTheConsoleManager)
{
    // The order of the view managers is checked: the console manager must come first and the
    // browser manager second, and the size assertion keeps the indexing in range.
    const auto& managers = m_bus->getViewManagers();
    ASSERT_GE(managers.size(), 2U);
    EXPECT_NE(qobject_cast<ConsoleManager*>(managers[0]), nullptr);
    EXPECT_NE(qobject_cast<DocumentBrowserManager*>(managers[1]), nullptr);
}

TEST_F(DocumentBrowserManagerTest, EachPlainRequestOpensAnotherParentlessBrowser)
{
    // Four requests go to the executive connector: two plain NewDocumentBrowser requests, one with
    // BrowseDocumentKeys as minor, and one NewDocumentKeys request. Only the two plain ones may
    // open a browser, hence exactly two.
    Connector* executive = m_bus->getExecutiveConnector();
    emit executive->deliverRequest(common::NewDocumentBrowser, common::DefaultOpcode, std::string());
    emit executive->deliverRequest(common::NewDocumentBrowser, common::DefaultOpcode, std::string());
    emit executive->deliverRequest(common::NewDocumentBrowser, common::BrowseDocumentKeys, std::string());
    emit executive->deliverRequest(common::NewDocumentKeys, common::DefaultOpcode, std::string());
    const std::vector<DocumentBrowserView*> browsers = Browsers();
    ASSERT_EQ(browsers.size(), 2U);
    // Each browser must be top-level, with no parent, rather than attached to the console or to
    // the other browser.
    EXPECT_EQ(browsers[0]->parent(), nullptr);
    EXPECT_EQ(browsers[1]->parent(), nullptr);
}

} // namespace

// The application holds its eleven view managers in one order, the order in
// which they hear each request and reply, and each of them opens its window
// from what travels on the real bus of the whole client.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <QApplication>

#include "abstractviewmanager.h"
#include "abstractviewwindow.h"
#include "applicationcomponent.h"
#include "consoleview.h"
#include "democontent.h"
#include "documentbrowserview.h"
#include "documenteditorview.h"
#include "documentkeyringview.h"
#include "documentkeysview.h"
#include "folderkeyringview.h"
#include "folderkeysview.h"
#include "messagebrowserview.h"
#include "messageeditorview.h"
#include "messagereaderview.h"
#include "opcode.h"
#include "openmessagerequest3.pb.h"
#include "usergroupbrowserview.h"
#include "windowharness.h"

namespace {

namespace bd = brel::data;

// The steps below reach into the fixture, so it is open to them.
class ViewManagers : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
    }

    DocumentBrowserView* browser() const
    {
        const std::vector<DocumentBrowserView*> browsers = client.windows<DocumentBrowserView>();
        return browsers.empty() ? nullptr : browsers.front();
    }

    template <class Record>
    Record stored(const std::map<std::int32_t, Record>& records, std::int32_t id)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return records.at(id);
    }

    // Asks for a message's window as the browser does: the message as it
    // holds it, on the bus.
    void openMessage(common::Opcode opcode, std::int32_t id, bool received)
    {
        bd::OpenMessageRequest open;
        *open.mutable_message() = stored(client.store().messages, id);
        open.mutable_message()->set_message_user_is_recipient(received);
        client.console()->sendRequest(opcode, common::DefaultOpcode, open.SerializeAsString());
    }

    harness::WindowHarness client;
};

struct Step {
    const char* manager;
    const char* window;
    std::function<void(ViewManagers&)> open;
};

TEST_F(ViewManagers, StandInTheirOrderAndEachOpensItsWindowFromTheBus)
{
    const std::vector<Step> steps = {
        {"ConsoleManager", "ConsoleView", [](ViewManagers&) {}},
        {"UserGroupBrowserManager", "UserGroupBrowserView",
         [](ViewManagers& t) { ASSERT_TRUE(t.client.trigger("UserGroupBrowser")); }},
        {"DocumentBrowserManager", "DocumentBrowserView",
         [](ViewManagers& t) { ASSERT_TRUE(t.client.trigger("DocumentBrowser")); }},
        {"DocumentEditorManager", "DocumentEditorView",
         [](ViewManagers& t) {
             ASSERT_NE(t.browser(), nullptr);
             t.browser()->openDocument(t.stored(t.client.store().documents, testserver::DemoWelcomeDocumentId));
         }},
        {"FolderKeyringManager", "FolderKeyringView",
         [](ViewManagers& t) {
             ASSERT_NE(t.browser(), nullptr);
             t.browser()->openFolderKeyring(t.stored(t.client.store().folders, testserver::DemoProjectsFolderId));
         }},
        {"DocumentKeyringManager", "DocumentKeyringView",
         [](ViewManagers& t) {
             ASSERT_NE(t.browser(), nullptr);
             t.browser()->openDocumentKeyring(t.stored(t.client.store().documents, testserver::DemoPlanDocumentId));
         }},
        {"DocumentKeysManager", "DocumentKeysView",
         [](ViewManagers& t) { ASSERT_TRUE(t.client.trigger("DocumentKeys")); }},
        {"FolderKeysManager", "FolderKeysView", [](ViewManagers& t) { ASSERT_TRUE(t.client.trigger("FolderKeys")); }},
        {"MessageBrowserManager", "MessageBrowserView",
         [](ViewManagers& t) { ASSERT_TRUE(t.client.trigger("MessageBrowser")); }},
        {"MessageEditorManager", "MessageEditorView",
         [](ViewManagers& t) { t.openMessage(common::OpenMessageEditor, testserver::DraftMessageId, false); }},
        {"MessageReaderManager", "MessageReaderView",
         [](ViewManagers& t) { t.openMessage(common::OpenMessageReader, testserver::ReceivedMessageId, true); }},
    };

    std::vector<std::string> order;
    for (const AbstractViewManager* manager : client.application().getViewManagers())
        order.emplace_back(manager->metaObject()->className());
    std::vector<std::string> expected;
    for (const Step& step : steps)
        expected.emplace_back(step.manager);
    EXPECT_EQ(order, expected);

    // Every window class the managers open, counted after each step: a step
    // opens one window of its own class and nothing else.
    const auto count = [this]() {
        std::map<std::string, int> shown;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && qobject_cast<AbstractViewWindow*>(widget) != nullptr)
                ++shown[widget->metaObject()->className()];
        }
        return shown;
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.manager);
        std::map<std::string, int> before = count();
        step.open(*this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Start-up opened the console before the first step.
        if (std::string(step.window) != "ConsoleView")
            ++before[step.window];
        EXPECT_EQ(count(), before);
        EXPECT_EQ(count()[step.window], 1);
    }
}

}  // namespace

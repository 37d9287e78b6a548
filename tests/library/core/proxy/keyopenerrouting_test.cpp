// Every window sees every reply on the bus; a key opener's reply must be
// taken only by the window the key was opened from.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "abstractviewwindow.h"
#include "clock.h"
#include "demokeys.h"
#include "documentkeyopener.h"
#include "folderkeyopener.h"
#include "heldkeysserver.h"
#include "opcode.h"
#include "prompter.h"
#include "scopedtz.h"
#include "zonetable.h"

namespace {

namespace bd = brel::data;

using Codes = std::pair<common::Opcode, common::Opcode>;

// Acts on a reply only when it answers a request this window sent, as every
// window of the client does.
class AskingWindow : public AbstractViewWindow {
public:
    std::vector<Codes> acted;

protected:
    void processReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const std::string&) override
    {
        if (isOwnReply(majorOpcode, minorOpcode, request))
            acted.emplace_back(majorOpcode, minorOpcode);
    }
};

// Stands in for the executive hub: each request is answered at once and the
// reply goes down to every window, the asking one among them.
class Hub {
public:
    void attach(AbstractViewWindow& window)
    {
        m_windows.push_back(&window);
        QObject::connect(&window, &AbstractMainWindow::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& request) {
                             for (AbstractViewWindow* each : m_windows)
                                 each->receiveReply(major, minor, request, 0, 0, std::string());
                         });
    }

private:
    std::vector<AbstractViewWindow*> m_windows;
};

class KeyOpenerRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadedDatabase();
        m_keys.start();
        m_hub.attach(m_first);
        m_hub.attach(m_second);
    }

    ScopedTz m_zone{"UTC0"};
    utils::Clock::Pin m_now{boost::posix_time::time_from_string("2026-01-13 12:00:00")};
    // The opener reads the key as the server holds it before it sends.
    heldkeys::HeldKeysServer m_keys;
    utils::ScriptedPrompter m_prompter;
    AskingWindow m_first;
    AskingWindow m_second;
    Hub m_hub;
};

TEST_F(KeyOpenerRoutingTest, OnlyTheWindowADocumentKeyWasOpenedFromTakesTheReply)
{
    const bd::DocumentKey key = m_keys.documentKey(testserver::SharedAgendaDocumentId);

    ASSERT_TRUE(DocumentKeyOpener(key).open(&m_second));

    EXPECT_EQ(m_second.acted, (std::vector<Codes>{{common::NewDocumentEditor, common::OpenDocumentAction}}));
    EXPECT_TRUE(m_first.acted.empty());
}

TEST_F(KeyOpenerRoutingTest, OnlyTheWindowAFolderKeyWasOpenedFromTakesTheReply)
{
    const bd::FolderKey key = m_keys.folderKey(testserver::SharedFolderId);

    ASSERT_TRUE(FolderKeyOpener(key).browseSubFolderKeys(&m_first));
    ASSERT_TRUE(FolderKeyOpener(key).openDocumentBrowser(&m_second));

    EXPECT_EQ(m_first.acted, (std::vector<Codes>{{common::SelectFolderKey, common::BrowseFolderKeys}}));
    EXPECT_EQ(m_second.acted, (std::vector<Codes>{{common::NewDocumentBrowser, common::OpenFolderKey}}));
}

} // namespace

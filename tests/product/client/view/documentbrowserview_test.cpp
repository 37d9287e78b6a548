// The document browser through the whole client: the console's command opens
// it, the side pane lists the home folder, opening folders lists what the
// server holds, and each browser lists only what it asked for.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QToolBar>
#include <QListWidget>
#include <QTest>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "applicationcomponent.h"
#include "connector.h"
#include "consoleview.h"
#include "deletedocumentrequest3.pb.h"
#include "democontent.h"
#include "executiveconnector.h"
#include "documentbrowserview.h"
#include "itemtype.h"
#include "listgestures.h"
#include "mainpanelistwidget.h"
#include "ercode.h"
#include "opcode.h"
#include "selectfolderreply3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "sidepanelistwidget.h"
#include "windowharness.h"

namespace {

using listgestures::Click;
using listgestures::DoubleClick;
using listgestures::Texts;

// Each test gets a ready, logged-on client; openBrowser runs the console's command and hands back
// the window it added, remembering it in known so a second call returns a different browser.
class DocumentBrowserWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
    }

    DocumentBrowserView* openBrowser()
    {
        const std::size_t before = client.windows<DocumentBrowserView>().size();
        if (!client.trigger("DocumentBrowser"))
            return nullptr;
        const std::vector<DocumentBrowserView*> browsers = client.windows<DocumentBrowserView>();
        // The command must add exactly one browser; anything else yields null, which the tests
        // assert against.
        if (browsers.size() != before + 1)
            return nullptr;
        // The browser list is searched for one not yet handed out, so the result does not depend
        // on the order windows() reports.
        for (DocumentBrowserView* browser : browsers) {
            if (std::find(known.begin(), known.end(), browser) == known.end()) {
                known.push_back(browser);
                return browser;
            }
        }
        return nullptr;
    }

    // Both panes are found by object name, giving null if the browser has no child of that name
    // and type.
    static MainPaneListWidget* mainPane(DocumentBrowserView* browser)
    {
        return browser->findChild<MainPaneListWidget*>(QStringLiteral("MainPane"));
    }
    static SidePaneListWidget* sidePane(DocumentBrowserView* browser)
    {
        return browser->findChild<SidePaneListWidget*>(QStringLiteral("SidePane"));
    }

    harness::WindowHarness client;
    std::vector<DocumentBrowserView*> known;
};

TEST_F(DocumentBrowserWindow, ConsoleCommandOpensOneShownBrowserWithTheFixedRows)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    // A new browser's side pane holds only the two fixed rows, and its main pane stays empty until
    // a row is opened.
    EXPECT_EQ(Texts(sidePane(browser)), (std::vector<std::string>{"Home Folder", "Home Groups"}));
    EXPECT_EQ(mainPane(browser)->count(), 0);
    // Only the first two space-separated words of the title are compared; whatever follows them is
    // ignored.
    EXPECT_EQ(browser->windowTitle().section(QLatin1Char(' '), 0, 1), QStringLiteral("Document Browser"));
}

TEST_F(DocumentBrowserWindow, ASecondBrowserOpensDownAndRightOfTheFirstInsideTheScreen)
{
    DocumentBrowserView* first = openBrowser();
    DocumentBrowserView* second = openBrowser();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The cascade step is the style's title-bar height, so the second browser sits one step right
    // and one step down from the first.
    const int step = second->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, second);
    EXPECT_NE(first->pos(), client.console()->pos()) << "the first browser hides the console";
    EXPECT_NE(second->pos(), first->pos());
    EXPECT_EQ(second->pos(), first->pos() + QPoint(step, step));
    // Only the frame sizes are compared with the available screen area, not their positions.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QWidget* window : {static_cast<QWidget*>(client.console()), static_cast<QWidget*>(first),
                                  static_cast<QWidget*>(second)}) {
        EXPECT_LE(window->frameGeometry().width(), available.width());
        EXPECT_LE(window->frameGeometry().height(), available.height());
    }
}

TEST_F(DocumentBrowserWindow, OnlyTheDefaultMinorOpensABrowser)
{
    // Both requests come from the console; the BrowseDocumentKeys minor opens no browser, and only
    // the DefaultOpcode minor opens one.
    emit client.console()->deliverRequest(common::NewDocumentBrowser, common::BrowseDocumentKeys, std::string());
    EXPECT_TRUE(client.windows<DocumentBrowserView>().empty());
    emit client.console()->deliverRequest(common::NewDocumentBrowser, common::DefaultOpcode, std::string());
    EXPECT_EQ(client.windows<DocumentBrowserView>().size(), 1U);
}

TEST_F(DocumentBrowserWindow, IsWiredToTheBus)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    // A wired window's request reaches the server, whose reply comes back to it.
    Click(sidePane(browser), 0);
    EXPECT_EQ(Texts(mainPane(browser)), (std::vector<std::string>{"Projects", "Welcome"}));
}

TEST_F(DocumentBrowserWindow, HomeFolderListsItsFoldersThenDocumentsWithDescriptions)
{
    {
        // Descriptions are set in the store before the browser opens, so the listing reads them
        // from the server and shows them as tooltips.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().folders[testserver::DemoProjectsFolderId].set_folder_description("Current work");
        for (auto& [id, document] : client.store().documents) {
            if (document.document_name() == "Welcome")
                document.set_document_description("Read me first");
        }
    }
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    Click(sidePane(browser), 0);
    MainPaneListWidget* pane = mainPane(browser);
    ASSERT_EQ(pane->count(), 2);
    // Folders are listed first, so row 0 must be the folder and row 1 the document.
    EXPECT_EQ(pane->item(0)->type(), FolderItem);
    EXPECT_EQ(pane->item(1)->type(), DocumentItem);
    EXPECT_EQ(pane->item(0)->toolTip(), QStringLiteral("Current work"));
    EXPECT_EQ(pane->item(1)->toolTip(), QStringLiteral("Read me first"));
    int folderId = -1;
    EXPECT_TRUE(browser->currentFolderId(folderId));
    EXPECT_EQ(folderId, testserver::DemoHomeFolderId);
    // With the home folder open but no main-pane item chosen, creating and searching are on while
    // opening an item is off.
    EXPECT_TRUE(browser->findChild<QAction*>(QStringLiteral("NewFolder"))->isEnabled());
    EXPECT_TRUE(browser->findChild<QAction*>(QStringLiteral("FolderDocumentSearchItem"))->isEnabled());
    EXPECT_FALSE(browser->findChild<QAction*>(QStringLiteral("OpenItem"))->isEnabled());
}

TEST_F(DocumentBrowserWindow, OpeningTheSameFolderThriceKeepsOneCurrentShortcut)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    SidePaneListWidget* side = sidePane(browser);
    // Each round clicks the home folder and opens Projects again; the side pane must keep its two
    // fixed rows plus a single Projects shortcut, current at row 2, rather than gain one per
    // round.
    for (int time = 0; time < 3; ++time) {
        Click(side, 0);
        DoubleClick(mainPane(browser), QStringLiteral("Projects"));
        ASSERT_EQ(side->count(), 3) << "time " << time;
        EXPECT_EQ(side->currentRow(), 2);
        EXPECT_EQ(side->item(2)->text(), QStringLiteral("Projects"));
        EXPECT_EQ(Texts(mainPane(browser)), std::vector<std::string>{"Plan"});
    }
    int folderId = -1;
    EXPECT_TRUE(browser->currentFolderId(folderId));
    EXPECT_EQ(folderId, testserver::DemoProjectsFolderId);
}

// The keyboard alone: a new window focuses its first pane, Enter opens the
// side pane's current shortcut as a click does, and opening a folder keeps
// the focus in the list the user was in, so the arrows go on working.
TEST_F(DocumentBrowserWindow, TheKeysReachEveryPaneAndTheFocusStaysWhereTheUserWas)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    // The focus checks below read QApplication::focusWidget, so the browser is made the active
    // window first.
    QApplication::setActiveWindow(browser);
    SidePaneListWidget* side = sidePane(browser);
    MainPaneListWidget* main = mainPane(browser);
    ASSERT_EQ(QApplication::focusWidget(), side);

    // Return on the side pane opens its current row, the home folder, as a click would.
    QTest::keyClick(side, Qt::Key_Return);
    EXPECT_EQ(Texts(main), (std::vector<std::string>{"Projects", "Welcome"}));
    int folderId = -1;
    EXPECT_TRUE(browser->currentFolderId(folderId));
    EXPECT_EQ(folderId, testserver::DemoHomeFolderId);
    EXPECT_EQ(QApplication::focusWidget(), side);

    QTest::keyClick(side, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), main);
    // Home moves the main pane's cursor to its first row, Projects, which Return then opens.
    QTest::keyClick(main, Qt::Key_Home);
    ASSERT_NE(main->currentItem(), nullptr);
    ASSERT_EQ(main->currentItem()->text(), QStringLiteral("Projects"));
    QTest::keyClick(main, Qt::Key_Return);
    EXPECT_EQ(Texts(main), std::vector<std::string>{"Plan"});
    EXPECT_EQ(QApplication::focusWidget(), main);
    // The key goes to whatever holds focus, so this step also checks that the focus stayed in the
    // main pane after the listing changed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_NE(main->currentItem(), nullptr);
    EXPECT_EQ(main->currentItem()->text(), QStringLiteral("Plan"));

    // The opened folder is the side pane's current shortcut: Enter there
    // opens the home folder only once the user clicked it.
    QTest::keyClick(main, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), side);
    // Row 2, the Projects shortcut, is current in the side pane, so Return opens Projects again
    // and the listing does not change.
    QTest::keyClick(side, Qt::Key_Return);
    EXPECT_EQ(Texts(main), std::vector<std::string>{"Plan"});
    EXPECT_TRUE(browser->currentFolderId(folderId));
    EXPECT_EQ(folderId, testserver::DemoProjectsFolderId);
}

// The home rows and the shortcuts below them are one list to the arrows,
// which move the cursor alone: what is shown, and where new folders go,
// changes only when Enter opens the row under it.
TEST_F(DocumentBrowserWindow, TheArrowsCrossFromTheHomeRowsToTheShortcutsAndEnterOpens)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    SidePaneListWidget* side = sidePane(browser);
    MainPaneListWidget* main = mainPane(browser);
    Click(side, 0);
    DoubleClick(main, QStringLiteral("Projects"));
    ASSERT_EQ(Texts(main), std::vector<std::string>{"Plan"});
    // After Projects is opened, the side pane holds Home Folder, Home Groups and the Projects
    // shortcut, with the shortcut current.
    ASSERT_EQ(side->currentRow(), 2);
    QApplication::setActiveWindow(browser);
    side->setFocus(Qt::TabFocusReason);

    struct Step {
        Qt::Key key;
        const char* row;
    };
    // From Projects at row 2 the cursor goes up to row 1 and row 0, back down to 1 and 2, and up
    // to 1 again; after each step the listing and the current folder stay on Projects.
    for (const Step step : {Step{Qt::Key_Up, "Home Groups"}, Step{Qt::Key_Up, "Home Folder"},
                            Step{Qt::Key_Down, "Home Groups"}, Step{Qt::Key_Down, "Projects"},
                            Step{Qt::Key_Up, "Home Groups"}}) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        ASSERT_NE(side->currentItem(), nullptr);
        EXPECT_EQ(side->currentItem()->text(), QString::fromLatin1(step.row));
        EXPECT_EQ(Texts(main), std::vector<std::string>{"Plan"});
        int folderId = -1;
        EXPECT_TRUE(browser->currentFolderId(folderId));
        EXPECT_EQ(folderId, testserver::DemoProjectsFolderId);
    }
    // Return on Home Groups opens it: the main pane lists the groups and the demo users, and
    // NewFolder turns off.
    QTest::keyClick(side, Qt::Key_Return);
    EXPECT_EQ(Texts(main), (std::vector<std::string>{"Editors", "Reviewers", "Demo Users"}));
    EXPECT_FALSE(browser->findChild<QAction*>(QStringLiteral("NewFolder"))->isEnabled());
}

TEST_F(DocumentBrowserWindow, AListingFillsOnlyTheBrowserThatAskedEvenWhenAnotherIsActive)
{
    DocumentBrowserView* first = openBrowser();
    DocumentBrowserView* second = openBrowser();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The second browser is active while the first one asks, so the listing must go to the browser
    // that asked, not to the active window.
    QApplication::setActiveWindow(second);
    ASSERT_EQ(QApplication::activeWindow(), second);

    Click(sidePane(first), 0);
    EXPECT_EQ(Texts(mainPane(first)), (std::vector<std::string>{"Projects", "Welcome"}));
    EXPECT_EQ(mainPane(second)->count(), 0);

    // And the other way round, with the first active now.
    QApplication::setActiveWindow(first);
    Click(sidePane(second), 0);
    // The reverse run also opens a folder, checking that the first browser's listing is not
    // replaced.
    DoubleClick(mainPane(second), QStringLiteral("Projects"));
    EXPECT_EQ(Texts(mainPane(second)), std::vector<std::string>{"Plan"});
    EXPECT_EQ(Texts(mainPane(first)), (std::vector<std::string>{"Projects", "Welcome"}));
}

TEST_F(DocumentBrowserWindow, ADeletedDocumentLeavesEveryBrowserThatShowsIt)
{
    DocumentBrowserView* first = openBrowser();
    DocumentBrowserView* second = openBrowser();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Click(sidePane(first), 0);
    Click(sidePane(second), 0);
    // Both browsers show the home folder before the delete.
    ASSERT_EQ(mainPane(second)->count(), 2);
    brel::data::DeleteDocumentRequest request;
    // Row 1 of the first browser is the Welcome document; its id is read from the record stored on
    // the item.
    request.set_document_id(
        utils::GetItemRecord<brel::data::Document>(*mainPane(first)->item(1), DocumentItemRole).document_id());
    first->sendRequest(common::DeleteDocument, common::DefaultOpcode, request.SerializeAsString());
    // The delete is sent from the first browser only, yet the document leaves both listings.
    EXPECT_EQ(Texts(mainPane(first)), std::vector<std::string>{"Projects"});
    EXPECT_EQ(Texts(mainPane(second)), std::vector<std::string>{"Projects"});
}

TEST_F(DocumentBrowserWindow, ClearedEmphasisReachesEveryBrowserOnlyForItsOwnMinor)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    brel::data::DocumentKey key;
    key.mutable_document_key_document()->set_document_id(77);
    key.mutable_document_key_document()->set_document_name("Shared");
    // The key is added with properties 1, which the assertion below shows renders the row in bold.
    key.set_document_key_properties(1);
    auto& descriptor = *key.mutable_document_key_security_descriptor();
    descriptor.set_active(0xfffff);
    descriptor.set_expiration_date("9999-12-31 00:00:00");
    descriptor.set_permissions(1);
    emit browser->addDocumentKeyItem(key);
    ASSERT_EQ(mainPane(browser)->count(), 1);
    ASSERT_TRUE(mainPane(browser)->item(0)->font().bold());

    brel::data::UpdateDocumentKeyRequest update;
    *update.mutable_document_key() = key;
    // The same serialized update, with properties 0, is passed as the request of each reply below.
    update.mutable_document_key()->set_document_key_properties(0);
    const std::string request = update.SerializeAsString();
    // Neither a reply with the DefaultOpcode minor nor one with the OpenDocumentKeyAction minor
    // but nonzero code arguments clears the bold; only the OpenDocumentKeyAction reply with zero
    // codes does.
    browser->receiveReply(common::UpdateDocumentKey, common::DefaultOpcode, request, 0, 0, std::string());
    browser->receiveReply(common::UpdateDocumentKey, common::OpenDocumentKeyAction, request, -1, 1, std::string());
    EXPECT_TRUE(mainPane(browser)->item(0)->font().bold());
    browser->receiveReply(common::UpdateDocumentKey, common::OpenDocumentKeyAction, request, 0, 0, std::string());
    EXPECT_FALSE(mainPane(browser)->item(0)->font().bold());
}

TEST_F(DocumentBrowserWindow, AListReplyAskedForByNoBrowserListsNothing)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    // Being the active window is no claim on a listing.
    QApplication::setActiveWindow(browser);
    ASSERT_EQ(QApplication::activeWindow(), browser);
    // The reply answers a home-folder request this browser never sent, so it must be dropped
    // rather than listed.
    brel::data::SelectFolderRequest request;
    request.set_folder_parent_id(testserver::DemoHomeFolderId);
    brel::data::SelectFolderReply reply;
    reply.add_folder()->set_folder_name("Stranger");
    browser->receiveReply(common::SelectFolder, common::OpenFolder, request.SerializeAsString(), 0, 0,
                          reply.SerializeAsString());
    EXPECT_EQ(mainPane(browser)->count(), 0);
}

struct BrokenListingCase {
    // The name becomes the instance's test name; the flags choose which listing request the server
    // fails.
    const char* name;
    bool foldersFail;
    bool documentsFail;
};

class BrokenListing : public DocumentBrowserWindow, public ::testing::WithParamInterface<BrokenListingCase> {};

// Half a folder reads as a folder whose other items were deleted.
TEST_P(BrokenListing, ShowsNothingAndSaysSoOnce)
{
    const BrokenListingCase& c = GetParam();
    // One part refused with error codes, the other a body that does not parse.
    if (c.foldersFail) {
        // The folder request is refused with a database error code in place of the normal reply.
        client.server().setHandler(common::SelectFolder, [](const testserver::Request&) {
            testserver::Outcome outcome;
            outcome.majorErcode = common::DatabaseExecuteStatementEr;
            return outcome;
        });
    }
    if (c.documentsFail) {
        client.server().setHandler(common::SelectDocument, [](const testserver::Request&) {
            testserver::Outcome outcome;
            outcome.body = "\xff\xff\xff";
            return outcome;
        });
    }
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    // Calls from opening the browser are cleared, so the single call counted is the listing's
    // warning.
    client.prompter().calls.clear();
    Click(sidePane(browser), 0);
    EXPECT_EQ(mainPane(browser)->count(), 0);
    // Whether one part fails or both do, exactly one warning is shown, titled as the browser.
    ASSERT_EQ(client.prompter().calls.size(), 1U);
    EXPECT_EQ(client.prompter().calls[0].icon, QMessageBox::Warning);
    EXPECT_EQ(client.prompter().calls[0].title, browser->windowTitle());
    EXPECT_EQ(client.prompter().calls[0].text.toStdString(),
              "The list could not be read from the server, so none of it is shown; please open it again.");
}

// Folders alone, documents alone and both failing together each get their own named instance.
INSTANTIATE_TEST_SUITE_P(Parts, BrokenListing,
                         ::testing::Values(BrokenListingCase{"Folders", true, false},
                                           BrokenListingCase{"Documents", false, true},
                                           BrokenListingCase{"Both", true, true}),
                         [](const ::testing::TestParamInfo<BrokenListingCase>& c) { return std::string(c.param.name); });

TEST_F(DocumentBrowserWindow, OpeningADocumentOrAKeyringLeavesTheListingAlone)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    Click(sidePane(browser), 0);
    std::vector<std::pair<int, int>> sent;
    // Listening on the executive connector records every request crossing the bus, as major and
    // minor pairs in sending order.
    QObject::connect(client.application().getExecutiveConnector(), &Connector::deliverRequest,
                     [&sent](const common::Opcode major, const common::Opcode minor, const std::string&) {
                         sent.emplace_back(major, minor);
                     });
    DoubleClick(mainPane(browser), QStringLiteral("Welcome"));
    // Row 0 is the Projects folder; making it current gives the keyring action a folder whose
    // keyring it opens.
    mainPane(browser)->setCurrentRow(0);
    browser->findChild<QAction*>(QStringLiteral("OpenItemKeyring"))->trigger();
    // Neither open changed the main pane's listing or added a side-pane shortcut; the two fixed
    // rows remain.
    EXPECT_EQ(Texts(mainPane(browser)), (std::vector<std::string>{"Projects", "Welcome"}));
    EXPECT_EQ(sidePane(browser)->count(), 2);
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{common::SelectDocument, common::OpenDocumentAction},
                                                      {common::SelectFolderKey, common::OpenFolderKeyring}}));
}

} // namespace

namespace {

namespace bd = brel::data;

// The ten item actions in menu order.
const char* const ItemActions[] = {"NewFolder",  "NewDocument", "OpenItem",       "CopyItem",
                                   "PasteItem",  "DeleteItem",  "RenameItem",     "RedescribeItem",
                                   "OpenItemKeyring", "FolderDocumentSearchItem"};

// What a slot does to one action: on, off, follows the clipboard, follows
// the folder key's search bit, or leaves it as it was.
enum Effect { On, Off, Clip, Search, Same };

// One row of the enabling table: the slot's name, a call that runs it on a fresh browser, and its
// effect on each action in ItemActions order, so effects[i] belongs to ItemActions[i].
struct EnablingCase {
    const char* slot;
    std::function<void(DocumentBrowserView&, bool searchable)> call;
    std::array<Effect, 10> effects;
};

// Lets gtest print a case by its slot name instead of its bytes.
void PrintTo(const EnablingCase& c, std::ostream* out)
{
    *out << c.slot;
}

bd::FolderKey KeyWithSearch(bool searchable)
{
    bd::FolderKey key;
    // searchable picks between the two permission values the cases use for a key that does or does
    // not allow search.
    key.mutable_folder_key_security_descriptor()->set_permissions(searchable ? 0x41U : 0x1U);
    return key;
}

class ActionEnabling : public ::testing::TestWithParam<EnablingCase> {};

TEST_P(ActionEnabling, FollowsTheSlotsTable)
{
    // Every case runs for all eight mixes of clipboard content, search permission and the actions'
    // starting state; for example, with before true, a Same effect expects true.
    for (const bool clip : {false, true}) {
        for (const bool searchable : {false, true}) {
            for (const bool before : {false, true}) {
                // The clipboard takes ownership of the mime data; clip puts in the empty Document
                // format, and otherwise plain text only.
                QMimeData* data = new QMimeData;
                if (clip)
                    data->setData(QStringLiteral("brel/proto/Document"), QByteArray());
                else
                    data->setText(QStringLiteral("plain"));
                QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
                // A fresh browser per mix keeps one run's selection and action states from
                // reaching the next.
                DocumentBrowserView browser;
                for (const char* name : ItemActions)
                    browser.findChild<QAction*>(QLatin1String(name))->setEnabled(before);
                GetParam().call(browser, searchable);
                for (std::size_t i = 0; i < 10; ++i) {
                    bool expected = before;
                    switch (GetParam().effects[i]) {
                    case On: expected = true; break;
                    case Off: expected = false; break;
                    case Clip: expected = clip; break;
                    case Search: expected = searchable; break;
                    case Same: break;
                    }
                    EXPECT_EQ(browser.findChild<QAction*>(QLatin1String(ItemActions[i]))->isEnabled(), expected)
                        << ItemActions[i] << " clip " << clip << " search " << searchable << " before " << before;
                }
            }
        }
    }
}

// Makes the home folder current without opening it, for cases that need a current folder.
void SelectHomeFolder(DocumentBrowserView& browser)
{
    auto* side = browser.findChild<SidePaneListWidget*>(QStringLiteral("SidePane"));
    // The blocker keeps the side pane silent, so row 0 only becomes current and the home folder is
    // not opened.
    QSignalBlocker quiet(side);
    side->setCurrentRow(0);
}

void SelectFolderKeyShortcut(DocumentBrowserView& browser, const bd::FolderKey& key)
{
    auto* side = browser.findChild<SidePaneListWidget*>(QStringLiteral("SidePane"));
    QSignalBlocker quiet(side);
    // The key is copied and given an active value before being added, and its row is then made
    // current while signals are blocked.
    bd::FolderKey active = key;
    active.mutable_folder_key_security_descriptor()->set_active(0xFFFFFU);
    side->addFolderKeyShortcutItem(active);
    side->setCurrentRow(side->count() - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, ActionEnabling,
    ::testing::Values(
        EnablingCase{"folderShortcutItemSelected", [](auto& b, bool) { b.folderShortcutItemSelected({}); },
                     {On, On, Off, Off, Clip, Off, Off, Off, Off, On}},
        EnablingCase{"folderKeyShortcutItemSelected",
                     [](auto& b, bool s) { b.folderKeyShortcutItemSelected(KeyWithSearch(s)); },
                     {Off, Off, Off, Off, Off, Off, Off, Off, Off, Search}},
        EnablingCase{"folderItemSelected", [](auto& b, bool) { b.folderItemSelected({}); },
                     {On, On, On, Off, Off, On, On, On, On, Off}},
        EnablingCase{"documentItemSelected", [](auto& b, bool) { b.documentItemSelected({}); },
                     {Same, Same, On, On, Off, On, On, On, On, Off}},
        // Search follows the key it would run on, the side pane's, never the
        // listed key's own bit.
        EnablingCase{"folderKeyItemSelected without a side pane key",
                     [](auto& b, bool s) { b.folderKeyItemSelected(KeyWithSearch(s)); },
                     {Off, Off, On, Off, Off, Off, Off, Off, Off, Off}},
        EnablingCase{"folderKeyItemSelected under a side pane key",
                     [](auto& b, bool s) {
                         // The side-pane key carries s and the listed key !s, so Search tracking s
                         // shows that the side pane's key decides.
                         SelectFolderKeyShortcut(b, KeyWithSearch(s));
                         b.folderKeyItemSelected(KeyWithSearch(!s));
                     },
                     {Off, Off, On, Off, Off, Off, Off, Off, Off, Search}},
        EnablingCase{"folderKeyItemSelected under a folder",
                     [](auto& b, bool s) {
                         // Under the home folder, Search is On whatever the listed key's
                         // permission.
                         SelectHomeFolder(b);
                         b.folderKeyItemSelected(KeyWithSearch(s));
                     },
                     {Off, Off, On, Off, Off, Off, Off, Off, Off, On}},
        EnablingCase{"documentKeyItemSelected", [](auto& b, bool) { b.documentKeyItemSelected({}); },
                     {Off, Off, On, Off, Off, Off, Off, Off, Off, Off}},
        EnablingCase{"userItemSelected", [](auto& b, bool) { b.userItemSelected({}); },
                     {Off, Off, On, Off, Off, Off, Off, Off, Off, Off}},
        EnablingCase{"groupKeyItemSelected", [](auto& b, bool) { b.groupKeyItemSelected({}); },
                     {Off, Off, On, Off, Off, Off, Off, Off, Off, Off}},
        EnablingCase{"noItemSelected with a current folder",
                     [](auto& b, bool) {
                         // With the home folder current, PasteItem follows the clipboard and
                         // Search stays on even though nothing is selected.
                         SelectHomeFolder(b);
                         b.noItemSelected();
                     },
                     {Same, Same, Off, Off, Clip, Off, Off, Off, Off, On}},
        EnablingCase{"noItemSelected without a current folder", [](auto& b, bool) { b.noItemSelected(); },
                     {Same, Same, Off, Off, Off, Off, Off, Off, Off, Off}},
        EnablingCase{"clipboardChanged with a current folder",
                     [](auto& b, bool) {
                         // clipboardChanged for the clipboard mode touches only PasteItem; for the
                         // selection mode it changes nothing.
                         SelectHomeFolder(b);
                         b.clipboardChanged(QClipboard::Clipboard);
                     },
                     {Same, Same, Same, Same, Clip, Same, Same, Same, Same, Same}},
        EnablingCase{"clipboardChanged without a current folder",
                     [](auto& b, bool) { b.clipboardChanged(QClipboard::Clipboard); },
                     {Same, Same, Same, Same, Off, Same, Same, Same, Same, Same}},
        EnablingCase{"clipboardChanged for the selection", [](auto& b, bool) { b.clipboardChanged(QClipboard::Selection); },
                     {Same, Same, Same, Same, Same, Same, Same, Same, Same, Same}},
        EnablingCase{"openHomeFolder", [](auto& b, bool) { b.openHomeFolder(); },
                     {On, On, Off, Same, Same, Off, Off, Off, Off, Same}}));

// A bare browser starts with all ten item actions off, while Close is on.
TEST(DocumentBrowserFrame, StartsWithEveryItemActionOffAndItsMenusInOrder)
{
    DocumentBrowserView browser;
    for (const char* name : ItemActions)
        EXPECT_FALSE(browser.findChild<QAction*>(QLatin1String(name))->isEnabled()) << name;
    EXPECT_TRUE(browser.findChild<QAction*>(QStringLiteral("Close"))->isEnabled());
    // Turns actions into names: a separator is "-", an action holding a submenu is the menu's
    // object name, and any other is its own object name.
    auto names = [](const QList<QAction*>& actions) {
        std::vector<std::string> found;
        for (const QAction* action : actions)
            found.push_back(action->isSeparator() ? "-"
                            : action->menu() != nullptr ? action->menu()->objectName().toStdString()
                                                        : action->objectName().toStdString());
        return found;
    };
    EXPECT_EQ(names(browser.findChild<QToolBar*>(QStringLiteral("StandardToolBar"))->actions()),
              (std::vector<std::string>{"NewFolder", "NewDocument", "-", "CopyItem", "PasteItem", "-", "DeleteItem",
                                        "-", "RenameItem", "RedescribeItem", "-", "OpenItemKeyring", "-",
                                        "FolderDocumentSearchItem"}));
    EXPECT_EQ(names(browser.findChild<QMenu*>(QStringLiteral("New"))->actions()),
              (std::vector<std::string>{"NewFolder", "NewDocument"}));
    auto menuHolding = [&browser](const char* action) -> QMenu* {
        // associatedObjects lists the widgets and menus showing the action; the first QMenu among
        // them is returned, or null if there is none.
        for (QObject* holder : browser.findChild<QAction*>(QLatin1String(action))->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(holder))
                return menu;
        }
        return nullptr;
    };
    ASSERT_NE(menuHolding("OpenItem"), nullptr);
    // The menu holding OpenItem starts with the New submenu and ends with Close.
    EXPECT_EQ(names(menuHolding("OpenItem")->actions()),
              (std::vector<std::string>{"New", "-", "OpenItem", "-", "Close"}));
    ASSERT_NE(menuHolding("CopyItem"), nullptr);
    EXPECT_EQ(names(menuHolding("CopyItem")->actions()),
              (std::vector<std::string>{"CopyItem", "PasteItem", "-", "DeleteItem", "-", "RenameItem",
                                        "RedescribeItem", "-", "OpenItemKeyring", "-",
                                        "FolderDocumentSearchItem"}));
}

TEST(DocumentBrowserFrame, SidePaneSelectionNamesTheCurrentFolder)
{
    DocumentBrowserView browser;
    int folderId = 42;
    // With nothing selected, currentFolderId returns false and leaves its argument as it was.
    EXPECT_FALSE(browser.currentFolderId(folderId));
    EXPECT_EQ(folderId, 42);
    auto* side = browser.findChild<SidePaneListWidget*>(QStringLiteral("SidePane"));
    // Row 1, Home Groups, is no folder, so there is still no current folder.
    side->setCurrentRow(1);
    EXPECT_FALSE(browser.currentFolderId(folderId));
    bd::Folder folder;
    folder.set_folder_id(110);
    // Adding a folder shortcut makes it current, so its id becomes the current folder's.
    side->addFolderShortcutItem(folder);
    EXPECT_TRUE(browser.currentFolderId(folderId));
    EXPECT_EQ(folderId, 110);
}

} // namespace

// What other users opened to the logged-on user, through the whole client:
// home groups, a group's users, the keys one user gave, each key's look and
// the checks on opening it, the countdown of a limited folder key, and the
// browsers the manager opens on a list of folder keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "applicationcomponent.h"
#include <boost/date_time/posix_time/time_parsers.hpp>

#include "clock.h"
#include "connector.h"
#include "consoleview.h"
#include "democontent.h"
#include "demokeys.h"
#include "documentbrowserview.h"
#include "documenteditorview.h"
#include "evcode.h"
#include "itemtype.h"
#include "listgestures.h"
#include "mainpanelistwidget.h"
#include "opcode.h"
#include "openfolderkeyrequest3.pb.h"
#include "passcodegestures.h"
#include "sidepanelistwidget.h"
#include "windowharness.h"

namespace {

using boost::posix_time::ptime;
using boost::posix_time::seconds;

// A Wednesday in March, at noon: the demo keys' conditions are made from it.
const ptime Noon = boost::posix_time::time_from_string("2026-03-11 12:00:00");

using listgestures::Click;
using listgestures::DoubleClick;
using listgestures::Texts;
using passcodegestures::TypePasscode;

// Returns the one item whose text matches exactly. It returns null when no item matches and also
// when several share the text, so a caller's null check catches duplicates as well as absences.
QListWidgetItem* Item(QListWidget* list, const char* text)
{
    const QList<QListWidgetItem*> found = list->findItems(QString::fromUtf8(text), Qt::MatchExactly);
    return found.size() == 1 ? found.front() : nullptr;
}

// Each test gets a fresh fixture. Members are built in declaration order, so `pin` fixes the clock
// at Noon before `client` is constructed, and `client` is destroyed before either pin. SetUp then
// requires a ready, logged-on client before any test body runs.
class DocumentBrowserKeys : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, so no test ever runs against a
    // client that is not logged on.
    void SetUp() override
    {
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
    }

    // Snapshots the open browsers, triggers the action, then returns the first browser not in the
    // snapshot. It is null when the trigger fails or no new window appears, so a browser already
    // open is never returned by mistake.
    DocumentBrowserView* openBrowser()
    {
        const std::vector<DocumentBrowserView*> before = client.windows<DocumentBrowserView>();
        if (!client.trigger("DocumentBrowser"))
            return nullptr;
        for (DocumentBrowserView* browser : client.windows<DocumentBrowserView>()) {
            if (std::find(before.begin(), before.end(), browser) == before.end())
                return browser;
        }
        return nullptr;
    }

    // Each pane and label is found by object name among the browser's descendants; callers use the
    // result without a null check.
    static MainPaneListWidget* mainPane(DocumentBrowserView* browser)
    {
        return browser->findChild<MainPaneListWidget*>(QStringLiteral("MainPane"));
    }
    static SidePaneListWidget* sidePane(DocumentBrowserView* browser)
    {
        return browser->findChild<SidePaneListWidget*>(QStringLiteral("SidePane"));
    }
    static QLabel* countdown(DocumentBrowserView* browser)
    {
        return browser->findChild<QLabel*>(QStringLiteral("SessionDuration"));
    }
    // The action must exist under that object name, since its pointer is used without a check.
    static bool enabled(DocumentBrowserView* browser, const char* action)
    {
        return browser->findChild<QAction*>(QString::fromLatin1(action))->isEnabled();
    }

    // Home Groups, the demo users' group, then the user who gave the keys.
    void browseToTheGivingUser(DocumentBrowserView* browser)
    {
        // Row 1 of the side pane is the home groups view, as the first test checks; each double
        // click then goes one level down.
        Click(sidePane(browser), 1);
        DoubleClick(mainPane(browser), QStringLiteral("Demo Users"));
        DoubleClick(mainPane(browser), QStringLiteral("Factor, Milo"));
    }

    // The Shared folder key opened from the keys the other user gave: its
    // shortcut is the side pane's current row, and the side pane has the
    // keys. Null when it is not.
    SidePaneListWidget* focusSharedInTheSidePane(DocumentBrowserView* browser)
    {
        // Opening Shared from the main pane should leave a shortcut named Shared as the side
        // pane's current item. Any other current item, or none, gives null.
        browseToTheGivingUser(browser);
        DoubleClick(mainPane(browser), QStringLiteral("Shared"));
        SidePaneListWidget* side = sidePane(browser);
        if (side->currentItem() == nullptr || side->currentItem()->text() != QStringLiteral("Shared"))
            return nullptr;
        // The browser is made the active window before focusing, so the side pane holds real
        // keyboard focus; a later test checks this through QApplication::focusWidget.
        QApplication::setActiveWindow(browser);
        side->setFocus(Qt::TabFocusReason);
        return side;
    }

    // Two browsers, the first at the keys the other user gave.
    bool openTwoBrowsers(DocumentBrowserView*& first, DocumentBrowserView*& second)
    {
        // Both browsers are opened before either moves. Only the first is navigated, so the second
        // stays at its starting view with an empty main pane, which the active-window test relies
        // on.
        first = openBrowser();
        second = openBrowser();
        if (first == nullptr || second == nullptr)
            return false;
        browseToTheGivingUser(first);
        return true;
    }

    // Reads the record of type Key stored under `role` on the main-pane item named `text`. A
    // missing item gives a default Key, so the caller's has_ assertion fails instead of
    // dereferencing null.
    template <class Key>
    static Key record(DocumentBrowserView* browser, const char* text, int role)
    {
        QListWidgetItem* item = Item(mainPane(browser), text);
        return item == nullptr ? Key() : utils::GetItemRecord<Key>(*item, role);
    }

    // Delivers one timeout event through the executive connector. The countdown tests emplace
    // `later` first, so the browser handles the event at the moved time.
    void tick()
    {
        emit client.application().getExecutiveConnector()->deliverEvent(common::TimeoutEvent, common::DefaultEvent,
                                                                        std::string());
    }

    // Holds the clock at Noon for the whole test; `later` is emplaced only when a test needs a
    // later time.
    utils::Clock::Pin pin{Noon};
    std::optional<utils::Clock::Pin> later;
    harness::WindowHarness client;
};

TEST_F(DocumentBrowserKeys, HomeGroupsLeadToAGroupsUsersAndToTheKeysOneOfThemGave)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    // With a group list shown and nothing selected, none of the item actions apply, so every one
    // is expected disabled.
    Click(sidePane(browser), 1);
    EXPECT_EQ(Texts(mainPane(browser)), (std::vector<std::string>{"Editors", "Reviewers", "Demo Users"}));
    for (const char* action : {"NewFolder", "NewDocument", "OpenItem", "DeleteItem", "RenameItem", "RedescribeItem",
                               "OpenItemKeyring"})
        EXPECT_FALSE(enabled(browser, action)) << action;

    // Opening a group lists its users and appends the group to the side pane as row 2; opening a
    // user appends that user as row 3.
    DoubleClick(mainPane(browser), QStringLiteral("Demo Users"));
    EXPECT_EQ(Texts(mainPane(browser)), std::vector<std::string>{"Factor, Milo"});
    EXPECT_EQ(sidePane(browser)->item(2)->text(), QStringLiteral("Demo Users"));

    DoubleClick(mainPane(browser), QStringLiteral("Factor, Milo"));
    // The folder keys to his home's sub-folders, then the document keys in
    // it; the expired keys are not listed.
    EXPECT_EQ(Texts(mainPane(browser)),
              (std::vector<std::string>{"Shared", "Off Season", "After Hours", "Private", "Highlights", "Vault",
                                        "Notes", "Off Season Memo", "After Hours Memo", "Private Memo",
                                        "Highlights Memo", "Vault Memo"}));
    EXPECT_EQ(sidePane(browser)->item(3)->text(), QStringLiteral("Factor, Milo"));
}

// One expected look per listed key: its tooltip (empty when usable), whether it carries
// Qt::ItemIsEnabled, and whether its font is bold. The bold goes once the key is opened, as a
// later test shows.
struct LookCase {
    const char* name;
    const char* toolTip;
    bool usable;
    bool bold;
};

TEST_F(DocumentBrowserKeys, EachConditionGivesItsKeyItemItsLook)
{
    // Each folder key has a document key with the same condition, so both kinds must show the same
    // tooltip, enabled state and weight.
    const LookCase cases[] = {
        {"Shared", "", true, false},
        {"Off Season", "Key Inactive", false, false},
        {"After Hours", "Key Inactive", false, false},
        {"Private", "View Permission Denied", false, false},
        {"Highlights", "", true, true},
        {"Vault", "", true, false},
        {"Off Season Memo", "Key Inactive", false, false},
        {"After Hours Memo", "Key Inactive", false, false},
        {"Private Memo", "View Permission Denied", false, false},
        {"Highlights Memo", "", true, true},
        {"Vault Memo", "", true, false},
    };
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    browseToTheGivingUser(browser);
    // ASSERT_NE stops at the first missing item, while each EXPECT reports the failing case by
    // name.
    for (const LookCase& look : cases) {
        QListWidgetItem* item = Item(mainPane(browser), look.name);
        ASSERT_NE(item, nullptr) << look.name;
        EXPECT_EQ(item->toolTip(), QString::fromLatin1(look.toolTip)) << look.name;
        EXPECT_EQ((item->flags() & Qt::ItemIsEnabled) != 0, look.usable) << look.name;
        EXPECT_EQ(item->font().bold(), look.bold) << look.name;
    }
}

// `folder` chooses both the role the record is read with and whether openFolderKey or
// openDocumentKey is called; `warning` is the text the single refusal box must carry.
struct RefusalCase {
    const char* name;
    bool folder;
    const char* warning;
};

// Joins the browser fixture with a parameter, so each refusal case gets its own logged-on client.
class DocumentBrowserKeyRefusal : public DocumentBrowserKeys, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DocumentBrowserKeyRefusal, OpeningAnUnusableKeyWarnsAndListsNothing)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    browseToTheGivingUser(browser);
    // The earlier prompt count and search state are recorded so the test can show a refusal adds
    // exactly one box and leaves Search as it was.
    const std::size_t before = client.prompter().calls.size();
    const bool searchBefore = enabled(browser, "FolderDocumentSearchItem");
    if (GetParam().folder) {
        const auto key = record<brel::data::FolderKey>(browser, GetParam().name, FolderKeyItemRole);
        ASSERT_TRUE(key.has_folder_key_folder());
        // The key is opened through the view rather than by double click, because a greyed item
        // takes no click; this exercises the refusal inside the open itself.
        browser->openFolderKey(key);
        // A refused folder key clears the main pane and starts no countdown.
        EXPECT_EQ(mainPane(browser)->count(), 0);
        EXPECT_TRUE(countdown(browser)->text().isEmpty());
        EXPECT_EQ(enabled(browser, "FolderDocumentSearchItem"), searchBefore);
    } else {
        const auto key = record<brel::data::DocumentKey>(browser, GetParam().name, DocumentKeyItemRole);
        ASSERT_TRUE(key.has_document_key_document());
        const int listed = mainPane(browser)->count();
        // A refused document key leaves the listing exactly as it was, with the same count.
        browser->openDocumentKey(key);
        EXPECT_EQ(mainPane(browser)->count(), listed);
    }
    const auto& calls = client.prompter().calls;
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().title, QStringLiteral("Access denied."));
    EXPECT_EQ(calls.back().text, QString::fromLatin1(GetParam().warning));
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, DocumentBrowserKeyRefusal,
    ::testing::Values(RefusalCase{"Off Season", true, "Key not active this month."},
                      RefusalCase{"After Hours", true, "Key not active now."},
                      RefusalCase{"Private", true, "Key view permission denied."},
                      RefusalCase{"Off Season Memo", false, "Key not active this month."},
                      RefusalCase{"After Hours Memo", false, "Key not active now."},
                      RefusalCase{"Private Memo", false, "Key view permission denied."}),
    [](const ::testing::TestParamInfo<RefusalCase>& c) {
        // gtest test names may not contain spaces, so the spaces are dropped; for example "Off
        // Season Memo" becomes "OffSeasonMemo".
        std::string name;
        for (const char* letter = c.param.name; *letter != '\0'; ++letter) {
            if (*letter != ' ')
                name += *letter;
        }
        return name;
    });

TEST_F(DocumentBrowserKeys, AWrongPasscodeIsRefusedAndTheRightOneOpens)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    browseToTheGivingUser(browser);
    const auto key = record<brel::data::FolderKey>(browser, "Vault", FolderKeyItemRole);
    ASSERT_TRUE(key.has_folder_key_folder());

    // The dialog hook types the first passcode, which the test expects to be refused.
    client.prompter().onDialog = TypePasscode("1357");
    std::size_t before = client.prompter().calls.size();
    browser->openFolderKey(key);
    auto& calls = client.prompter().calls;
    // A wrong passcode gives two calls: the passcode dialog first, then the refusal message.
    ASSERT_EQ(calls.size(), before + 2);
    EXPECT_EQ(calls[before].kind, utils::ScriptedPrompter::Kind::Dialog);
    EXPECT_EQ(calls.back().text, QStringLiteral("Incorrect password!"));

    // The right passcode opens: the Vault's one keyed document is listed.
    {
        // The store is changed under its mutex, and the key and document are added before the
        // second attempt, so the server lists them when the key opens.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // The last document key is copied as a template, then given a new document id and name so
        // it does not clash with an existing one.
        brel::data::DocumentKey inside = client.store().documentKeys.back();
        inside.mutable_document_key_document()->set_document_id(testserver::OtherNotesDocumentId + 90);
        inside.mutable_document_key_document()->set_document_name("Combination");
        inside.mutable_document_key_security_descriptor()->set_password("");
        // The Vault document is copied and moved into the Vault folder under the new id, so the
        // new key points at a document inside the Vault.
        brel::data::Document document = client.store().documents.at(testserver::VaultDocumentId);
        document.set_document_id(inside.document_key_document().document_id());
        document.set_document_folder_id(testserver::VaultFolderId);
        document.set_document_name("Combination");
        client.store().documents[document.document_id()] = document;
        client.store().documentKeys.push_back(inside);
    }
    // The second passcode is accepted: only the dialog is recorded, with no message after it, and
    // the Vault lists just the added document.
    client.prompter().onDialog = TypePasscode("2468");
    before = calls.size();
    browser->openFolderKey(key);
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().kind, utils::ScriptedPrompter::Kind::Dialog);
    EXPECT_EQ(Texts(mainPane(browser)), std::vector<std::string>{"Combination"});
}

TEST_F(DocumentBrowserKeys, AFolderKeyListsSubFolderKeysFirstAndStartsItsCountdown)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    browseToTheGivingUser(browser);
    // Search stays off until a folder key that grants it is opened.
    EXPECT_FALSE(enabled(browser, "FolderDocumentSearchItem"));
    DoubleClick(mainPane(browser), QStringLiteral("Shared"));
    // Sub-folder keys come first, then document keys, and the item type tells the two apart.
    EXPECT_EQ(Texts(mainPane(browser)), (std::vector<std::string>{"Drafts", "Agenda"}));
    EXPECT_EQ(mainPane(browser)->item(0)->type(), FolderKeyItem);
    EXPECT_EQ(mainPane(browser)->item(1)->type(), DocumentKeyItem);
    // The label reads hours and minutes; 61 seconds left shows [00:01] in a later test, so [01:30]
    // is an hour and a half. It stays grey while time remains.
    EXPECT_EQ(countdown(browser)->text(), QStringLiteral("Session Duration [01:30]"));
    EXPECT_EQ(countdown(browser)->styleSheet(), QStringLiteral("QLabel { color : gray}"));
    // The key grants searching its folder.
    EXPECT_TRUE(enabled(browser, "FolderDocumentSearchItem"));

    // A folder key without a limit shows no countdown.
    DoubleClick(mainPane(browser), QStringLiteral("Drafts"));
    // Opening Drafts replaces the Shared key, which clears the countdown and also turns Search
    // off.
    EXPECT_TRUE(countdown(browser)->text().isEmpty());
    EXPECT_FALSE(enabled(browser, "FolderDocumentSearchItem"));
}

// A folder key listed under an opened one has passed neither its conditions
// nor its passcode: Search is enabled by, and runs on, the key the side pane
// opened, whatever the listed key's own bit says.
struct SearchKeyCase {
    // `name` becomes the test name. The two flags set whether the opened Shared key and the listed
    // Drafts key grant search.
    const char* name;
    bool openedGrantsSearch;
    bool listedGrantsSearch;
};

class SearchFollowsTheOpenedKey : public DocumentBrowserKeys, public ::testing::WithParamInterface<SearchKeyCase> {};

TEST_P(SearchFollowsTheOpenedKey, EnablesAndRunsOnTheSameKey)
{
    const SearchKeyCase& c = GetParam();
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // Before any browser opens, each of the two keys gets one permission value or the other,
        // chosen by its case flag.
        for (brel::data::FolderKey& key : client.store().folderKeys) {
            const std::int32_t folderId = key.folder_key_folder().folder_id();
            if (folderId == testserver::SharedFolderId || folderId == testserver::SharedDraftsFolderId) {
                const bool search = folderId == testserver::SharedFolderId ? c.openedGrantsSearch : c.listedGrantsSearch;
                key.mutable_folder_key_security_descriptor()->set_permissions(search ? 0x41U : 0x1U);
            }
        }
    }
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    browseToTheGivingUser(browser);
    DoubleClick(mainPane(browser), QStringLiteral("Shared"));
    ASSERT_EQ(Texts(mainPane(browser)), (std::vector<std::string>{"Drafts", "Agenda"}));
    // Selecting the listed Drafts key puts a second key in play, so the test can tell which key
    // Search follows.
    Click(mainPane(browser), 0);
    ASSERT_EQ(mainPane(browser)->selectedItems().size(), 1);

    EXPECT_EQ(enabled(browser, "FolderDocumentSearchItem"), c.openedGrantsSearch);
    QStringList searched;
    // The hook records each dialog's title and rejects it, so the search dialog closes without
    // searching.
    client.prompter().onDialog = [&searched](QDialog& dialog) {
        searched.append(dialog.windowTitle());
        return static_cast<int>(QDialog::Rejected);
    };
    // The trigger succeeds exactly when the opened key grants search, whatever the selected listed
    // key allows.
    EXPECT_EQ(client.trigger("FolderDocumentSearchItem", browser), c.openedGrantsSearch);
    if (c.openedGrantsSearch) {
        ASSERT_EQ(searched.size(), 1);
        // The search dialog's title names the opened folder, Shared, not the selected Drafts.
        EXPECT_TRUE(searched.front().contains(QStringLiteral("Shared"))) << searched.front().toStdString();
    } else {
        EXPECT_TRUE(searched.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bits, SearchFollowsTheOpenedKey,
    ::testing::Values(SearchKeyCase{"OnlyTheListedKeyGrants", false, true},
                      SearchKeyCase{"OnlyTheOpenedKeyGrants", true, false},
                      SearchKeyCase{"BothGrant", true, true}),
    [](const ::testing::TestParamInfo<SearchKeyCase>& param) { return std::string(param.param.name); });

TEST_F(DocumentBrowserKeys, OpeningAnyOtherContainerStopsTheCountdown)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    browseToTheGivingUser(browser);
    DoubleClick(mainPane(browser), QStringLiteral("Shared"));
    ASSERT_FALSE(countdown(browser)->text().isEmpty());
    // Clicking side pane row 0 opens another container, which must clear the countdown at once.
    Click(sidePane(browser), 0);
    EXPECT_TRUE(countdown(browser)->text().isEmpty());
    // The time moves a minute past the session's end, yet the window survives the tick because its
    // countdown was stopped.
    later.emplace(Noon + seconds(testserver::SharedSessionSeconds + 60));
    tick();
    EXPECT_TRUE(browser->isVisible());
}

TEST_F(DocumentBrowserKeys, TheWindowClosesAtTheFirstTickUnderAMinute)
{
    // QPointer becomes null when the browser is deleted, which is how the test sees the window
    // close.
    const QPointer<DocumentBrowserView> browser = openBrowser();
    ASSERT_FALSE(browser.isNull());
    browseToTheGivingUser(browser);
    DoubleClick(mainPane(browser), QStringLiteral("Shared"));
    // With 61 seconds left the label shows [00:01] in red, and the window is still open.
    later.emplace(Noon + seconds(testserver::SharedSessionSeconds - 61));
    tick();
    EXPECT_EQ(countdown(browser)->text(), QStringLiteral("Session Duration [00:01]"));
    EXPECT_EQ(countdown(browser)->styleSheet(), QStringLiteral("QLabel { color : red}"));
    later.reset();
    // With 1 second left, the first tick under a minute closes the window.
    later.emplace(Noon + seconds(testserver::SharedSessionSeconds - 1));
    tick();
    // The deletion happens only when deferred-delete events are dispatched, so they are sent
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browser.isNull());
}

TEST_F(DocumentBrowserKeys, TheCountdownWaitsForAnOpenDialogBeforeClosingTheWindow)
{
    const QPointer<DocumentBrowserView> browser = openBrowser();
    ASSERT_FALSE(browser.isNull());
    browseToTheGivingUser(browser);
    // The Vault Memo record is read before Shared opens, because opening Shared replaces this
    // listing.
    const auto key = record<brel::data::DocumentKey>(browser, "Vault Memo", DocumentKeyItemRole);
    ASSERT_TRUE(key.has_document_key_document());
    DoubleClick(mainPane(browser), QStringLiteral("Shared"));

    bool openDuringDialog = false;
    // The hook runs while the passcode dialog is up. It moves the clock past the end and ticks,
    // then records whether the browser is still open before typing the accepted passcode.
    client.prompter().onDialog = [&](QDialog& dialog) {
        // The time runs out while the keypad is up, and the dialog's own
        // event loop carries out whatever deletion is pending.
        later.emplace(Noon + seconds(testserver::SharedSessionSeconds + 3600));
        tick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openDuringDialog = !browser.isNull() && browser->isVisible();
        return TypePasscode("2468")(dialog);
    };
    // Opening the document key shows the passcode dialog, which runs the hook above.
    browser->openDocumentKey(key);
    EXPECT_TRUE(openDuringDialog);
    // Once the dialog has returned, the delayed close goes through and the browser is deleted.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browser.isNull());
}

// Home Groups lists the keys as they were; the owner switches two of them
// off afterwards. Opening either by double click judges the key as it stands.
TEST_F(DocumentBrowserKeys, AKeyFromHomeGroupsIsJudgedAsItStandsWhenOpened)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    browseToTheGivingUser(browser);
    {
        // The listing was built before these changes. The Shared key's active value and the Notes
        // key's permissions are changed under the store mutex, so only a fresh check when opening
        // can see them.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        for (brel::data::FolderKey& key : client.store().folderKeys) {
            if (key.folder_key_folder().folder_id() == testserver::SharedFolderId)
                key.mutable_folder_key_security_descriptor()->set_active(0xffffe);
        }
        for (brel::data::DocumentKey& key : client.store().documentKeys) {
            if (key.document_key_document().document_id() == testserver::OtherNotesDocumentId)
                key.mutable_document_key_security_descriptor()->set_permissions(0x2);
        }
    }
    const std::size_t before = client.prompter().calls.size();
    const int listed = mainPane(browser)->count();

    // The refused Notes key leaves the listing as it was; the refused Shared key empties it and
    // starts no countdown.
    DoubleClick(mainPane(browser), QStringLiteral("Notes"));
    EXPECT_EQ(mainPane(browser)->count(), listed);
    DoubleClick(mainPane(browser), QStringLiteral("Shared"));
    EXPECT_EQ(mainPane(browser)->count(), 0);
    EXPECT_TRUE(countdown(browser)->text().isEmpty());

    const auto& calls = client.prompter().calls;
    // Exactly two boxes appear, in the order of the double clicks, and no editor window opens.
    ASSERT_EQ(calls.size(), before + 2);
    EXPECT_EQ(calls[before].text, QStringLiteral("Key view permission denied."));
    EXPECT_EQ(calls[before + 1].text, QStringLiteral("Key not active."));
    EXPECT_TRUE(client.windows<DocumentEditorView>().empty());
}

TEST_F(DocumentBrowserKeys, AnOpenedDocumentKeyLosesItsBoldInEveryBrowser)
{
    DocumentBrowserView* first = nullptr;
    DocumentBrowserView* second = nullptr;
    ASSERT_TRUE(openTwoBrowsers(first, second));
    // Both browsers show the giving user's keys, so both lists hold the same bold item.
    browseToTheGivingUser(second);
    ASSERT_TRUE(Item(mainPane(first), "Highlights Memo")->font().bold());
    ASSERT_TRUE(Item(mainPane(second), "Highlights Memo")->font().bold());
    const int listed = mainPane(first)->count();
    // Opening a document key keeps the listing, so the count is unchanged.
    DoubleClick(mainPane(first), QStringLiteral("Highlights Memo"));
    EXPECT_EQ(mainPane(first)->count(), listed);
    EXPECT_FALSE(Item(mainPane(first), "Highlights Memo")->font().bold());
    // The second browser was not used, yet its item also loses its bold.
    EXPECT_FALSE(Item(mainPane(second), "Highlights Memo")->font().bold());
    // The server keeps it opened.
    const std::lock_guard<std::mutex> lock(client.server().storeMutex());
    for (const brel::data::DocumentKey& key : client.store().documentKeys) {
        if (key.document_key_document().document_id() == testserver::HighlightsDocumentId) {
            // The store's copy of the key has the low bit of its properties cleared.
            EXPECT_EQ(key.document_key_properties() & 1U, 0U);
        }
    }
}

TEST_F(DocumentBrowserKeys, AKeysListingFillsTheBrowserThatOpenedItWhicheverIsActive)
{
    DocumentBrowserView* first = nullptr;
    DocumentBrowserView* second = nullptr;
    ASSERT_TRUE(openTwoBrowsers(first, second));
    // The second browser is made active, yet the listing must land in the first one, which made
    // the request.
    QApplication::setActiveWindow(second);
    DoubleClick(mainPane(first), QStringLiteral("Shared"));
    EXPECT_EQ(Texts(mainPane(first)), (std::vector<std::string>{"Drafts", "Agenda"}));
    // The second browser was never navigated, so its main pane stays empty.
    EXPECT_EQ(mainPane(second)->count(), 0);
}

// A greyed shortcut takes no click; Enter on it, when the keys left it
// current, must not open it either.
TEST_F(DocumentBrowserKeys, EnterOnAGreyedShortcutOpensNothing)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    SidePaneListWidget* side = focusSharedInTheSidePane(browser);
    ASSERT_NE(side, nullptr);
    // The key comes again, switched off: its shortcut greys where it stands.
    auto key = utils::GetItemRecord<brel::data::FolderKey>(*side->currentItem(), FolderKeyItemRole);
    key.mutable_folder_key_security_descriptor()->set_active(0);
    emit browser->addFolderKeyShortcutItem(key);
    ASSERT_FALSE(side->currentItem()->flags().testFlag(Qt::ItemIsEnabled));
    ASSERT_EQ(side->currentItem()->text(), QStringLiteral("Shared"));

    // The signal spy, the prompt count and the server request count together show that Return
    // caused no signal, no message and no request.
    QSignalSpy opened(side, &SidePaneListWidget::openFolderKey);
    const std::size_t boxes = client.prompter().calls.size();
    const int requests = client.server().requestCount();
    // Return goes to the focused side pane while its current item is the greyed shortcut.
    QTest::keyClick(side, Qt::Key_Return);
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(client.server().requestCount(), requests);
    EXPECT_EQ(client.prompter().calls.size(), boxes);
    // The main pane still lists what Shared's key opened before.
    EXPECT_EQ(Texts(mainPane(browser)), (std::vector<std::string>{"Drafts", "Agenda"}));
}

// Shows each box as the toolkit does, and closes it with Escape as a user
// would.
class EscapedBoxes : public utils::ScriptedPrompter {
public:
    // Records the call as the scripted prompter does, then queues a zero-delay Escape. The real
    // box's modal loop runs that timer, so the Escape reaches the box once it is shown and closes
    // it.
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        ScriptedPrompter::message(parent, icon, title, text, buttons, defaultButton);
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Escape);
        });
        return Prompter::message(parent, icon, title, text, buttons, defaultButton);
    }
};

// A shortcut refused when opened: once its box is gone, the keys go on in
// the side pane from where they were.
TEST_F(DocumentBrowserKeys, AfterARefusalBoxTheArrowsGoOnInTheSidePane)
{
    DocumentBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    SidePaneListWidget* side = focusSharedInTheSidePane(browser);
    ASSERT_NE(side, nullptr);
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        for (brel::data::FolderKey& key : client.store().folderKeys) {
            if (key.folder_key_folder().folder_id() == testserver::SharedFolderId)
                key.mutable_folder_key_security_descriptor()->set_active(0xffffe);
        }
    }
    {
        // `boxes` lives only for this block, and the one Return must have produced exactly one
        // recorded message.
        EscapedBoxes boxes;
        QTest::keyClick(side, Qt::Key_Return);
        ASSERT_EQ(boxes.messages().size(), 1U);
        EXPECT_EQ(boxes.messages().front().text, QStringLiteral("Key not active."));
    }
    // After the box closes, the browser is made active again and focus must still be on the side
    // pane. Up then moves from Shared to the row above it.
    QApplication::setActiveWindow(browser);
    ASSERT_EQ(QApplication::focusWidget(), side);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(side->currentItem()->text(), QStringLiteral("Factor, Milo"));
}

// Records the browsers in the order they are first shown.
class ShownBrowsers : public QObject {
public:
    // Each browser is recorded on its first Show only, so a second Show cannot add it twice.
    // Returning false lets every event go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* browser = qobject_cast<DocumentBrowserView*>(watched);
        if (browser != nullptr && event->type() == QEvent::Show &&
            std::find(order.begin(), order.end(), browser) == order.end())
            order.push_back(browser);
        return false;
    }
    std::vector<DocumentBrowserView*> order;
};

// The key records as the user holds them, in the order given.
std::string KeyList(testserver::DemoStore& store, std::initializer_list<std::int32_t> folders)
{
    brel::data::OpenFolderKeyRequest request;
    for (const std::int32_t folder : folders) {
        for (const brel::data::FolderKey& key : store.folderKeys) {
            if (key.folder_key_folder().folder_id() == folder && key.folder_key_user().user_id() == 1)
                *request.add_folder_key() = key;
        }
    }
    return request.SerializeAsString();
}

TEST_F(DocumentBrowserKeys, AListOfFolderKeysOpensOneBrowserPerKeyInOrderEvenWithNoneActive)
{
    std::string request;
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        request = KeyList(client.store(),
                          {testserver::SharedFolderId, testserver::OtherHomeFolderId, testserver::SharedDraftsFolderId});
    }
    // With no active window and no browser yet open, every browser must come from the request
    // itself.
    QApplication::setActiveWindow(nullptr);
    ASSERT_TRUE(client.windows<DocumentBrowserView>().empty());
    ShownBrowsers shown;
    // The filter is on the application, so it sees the Show of every browser created while the
    // request is handled.
    qApp->installEventFilter(&shown);
    // The signal is emitted directly, so all the browsers are shown before the filter is removed.
    emit client.console()->deliverRequest(common::NewDocumentBrowser, common::OpenFolderKey, request);
    qApp->removeEventFilter(&shown);

    // Each browser's side pane has three rows, the third naming the opened folder; the user's home
    // folder appears as "Home". Drafts lists nothing.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"Shared", {"Drafts", "Agenda"}},
        {"Home", {"Shared", "Off Season", "After Hours", "Private", "Highlights", "Vault", "Notes", "Off Season Memo",
                  "After Hours Memo", "Private Memo", "Highlights Memo", "Vault Memo"}},
        {"Drafts", {}},
    };
    ASSERT_EQ(shown.order.size(), expected.size());
    EXPECT_EQ(client.windows<DocumentBrowserView>().size(), expected.size());
    // Browsers are compared in the order they were first shown, which must follow the order of the
    // keys in the request.
    for (std::size_t position = 0; position < expected.size(); ++position) {
        DocumentBrowserView* browser = shown.order[position];
        ASSERT_EQ(sidePane(browser)->count(), 3) << position;
        EXPECT_EQ(sidePane(browser)->item(2)->text().toStdString(), expected[position].first);
        EXPECT_EQ(Texts(mainPane(browser)), expected[position].second) << expected[position].first;
    }
}

TEST_F(DocumentBrowserKeys, AKeyListThatDoesNotParseOrHoldsNoKeyOpensNothing)
{
    // The length is given explicitly, so both bytes are kept in the string. The second request is
    // empty, which protobuf parses as a message with no keys.
    emit client.console()->deliverRequest(common::NewDocumentBrowser, common::OpenFolderKey, std::string("\xff\xff", 2));
    emit client.console()->deliverRequest(common::NewDocumentBrowser, common::OpenFolderKey, std::string());
    EXPECT_TRUE(client.windows<DocumentBrowserView>().empty());
}

} // namespace

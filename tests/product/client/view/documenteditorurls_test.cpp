// The web-address dock in the document editor window, through the whole
// client: the window opened from a browser over the bus and the editor
// manager, its View menu, its permissions and its layout options, and what
// reaches the test server.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "documenteditorfixture.h"
#include "executiveconnector.h"
#include "listgestures.h"
#include "prompter.h"
#include "settings.h"
#include "url.h"
#include "urldockwidget.h"
#include "urlgestures.h"
#include "urllistwidget.h"

namespace {

using namespace editorfixture;
using namespace urlgestures;
using listgestures::Click;
using listgestures::Row;
using listgestures::Texts;

// Read by the editor window when it opens: the permission cases below expect a false value to keep
// the dock hidden at opening even when it is enabled. TearDown removes the key so a value set in
// one test cannot shape the windows of the next.
const QString DisplayKey = QStringLiteral("DocumentEditor/Options/UrlAttachmentsDockWidgetDisplay");
const QString AreaKey = QStringLiteral("DocumentEditor/Options/UrlAttachmentsDockWidgetArea");

class EditorUrls : public DocumentEditorViewTest {
protected:
    void SetUp() override
    {
        DocumentEditorViewTest::SetUp();
        // Records the major opcode of every request the client emits on the executive connector,
        // so a test can count what was sent to the test server; the minor opcode and the payload
        // are ignored.
        QObject::connect(client.application().getExecutiveConnector(), &Connector::deliverRequest,
                         [this](const common::Opcode major, const common::Opcode, const std::string&) {
                             sent.push_back(major);
                         });
    }

    void TearDown() override
    {
        // Both option keys go after each test, because several tests set them through
        // Settings::instance() before opening or reconfiguring a window.
        Settings::instance()->remove(DisplayKey);
        Settings::instance()->remove(AreaKey);
    }

    static UrlDockWidget* dock(QWidget* window) { return window->findChild<UrlDockWidget*>(); }

    // Shows the dock through View > URL Attachments, as a user would.
    UrlDockWidget* showDock(DocumentEditorView* window)
    {
        // Each trigger of this action flips the dock's visibility, so this shows it only when it
        // starts hidden, as every caller's dock does here.
        EXPECT_TRUE(client.trigger("ViewUrlAttachments", window));
        EXPECT_TRUE(dock(window)->isVisible());
        // Showing the dock loads its list; clearing the prompts and the recorded opcodes here
        // leaves only what the test's own gestures cause for later assertions.
        client.prompter().calls.clear();
        sent.clear();
        return dock(window);
    }

    // Returns the server's webpage records for one document as (address, description) pairs, as
    // the lookups below use them. This hides the base fixture's stored(int), which returns the
    // whole document.
    std::vector<std::pair<std::string, std::string>> stored(std::int32_t documentId)
    {
        return urlgestures::StoredPages(client, documentId);
    }

    void storePage(std::int32_t documentId, const std::string& url)
    {
        urlgestures::StorePage(client, documentId, url, std::string());
    }

    std::size_t sentOf(common::Opcode major) const
    {
        // Counts repeats too: one Add gesture that sent the insert twice would give 2 and fail the
        // tests that expect 1.
        return static_cast<std::size_t>(std::count(sent.begin(), sent.end(), major));
    }

    std::vector<common::Opcode> sent;
};

TEST_F(EditorUrls, ViewMenuListsTheStoredHttpsAddressesOnceEvenAfterHidingAndShowing)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    QAction* toggle = action(window, "ViewUrlAttachments");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->text(), QStringLiteral("&URL Attachments"));
    EXPECT_EQ(toggle->statusTip(), QStringLiteral("View URL attachments to the document."));
    // The dock exists from the moment the window opens but holds nothing until it is shown.
    EXPECT_FALSE(dock(window)->isVisible());
    EXPECT_EQ(dock(window)->list()->count(), 0);

    UrlDockWidget* urls = showDock(window);
    // With no area key in the settings, the dock goes to the bottom area.
    EXPECT_EQ(window->dockWidgetArea(urls), Qt::BottomDockWidgetArea);
    EXPECT_EQ(urls->windowTitle(), QStringLiteral("URL Attachments for Welcome"));
    EXPECT_EQ(Texts(urls->list()), WelcomeList);

    ASSERT_TRUE(client.trigger("ViewUrlAttachments", window));
    EXPECT_FALSE(urls->isVisible());
    ASSERT_TRUE(client.trigger("ViewUrlAttachments", window));
    EXPECT_TRUE(urls->isVisible());
    EXPECT_EQ(Texts(urls->list()), WelcomeList);
    EXPECT_TRUE(client.prompter().calls.empty());

    // What the window hands on reaches the dock's list.
    emit window->addUrl(Url(QStringLiteral("https://tessarin.invalid/more")));
    EXPECT_EQ(Texts(urls->list()), (std::vector<std::string>{UserGuideText, GuideText, "https://tessarin.invalid/more"}));
}

TEST_F(EditorUrls, TheOwnerAddsThroughTheDialogAndTheServerStoresIt)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    UrlDockWidget* urls = showDock(window);
    client.prompter().onDialog = [](QDialog& dialog) {
        auto* address = dialog.findChild<QLineEdit*>(QStringLiteral("Url"));
        QTest::keyClicks(address, QStringLiteral("tessarin.invalid/faq"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("UrlDescription")), QStringLiteral("Questions"));
        EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("Ok"))->isEnabled());
        return static_cast<int>(QDialog::Accepted);
    };
    QTest::mouseClick(Button(urls, "Add"), Qt::LeftButton);

    // Sent once: the window does not send what the dock already asked for.
    EXPECT_EQ(sentOf(common::InsertDocumentWebpage), 1U);
    EXPECT_EQ(Texts(urls->list()), (std::vector<std::string>{UserGuideText, "https://tessarin.invalid/faq", GuideText}));
    const auto pages = stored(testserver::DemoWelcomeDocumentId);
    EXPECT_NE(std::find(pages.begin(), pages.end(),
                        std::pair<std::string, std::string>{"https://tessarin.invalid/faq", "Questions"}),
              pages.end());
    // Four records now: the three stored for Welcome before the add plus the new one, although the
    // list shows only two of the older ones.
    EXPECT_EQ(pages.size(), 4U);
}

// QUrl writes the stored "https://Tessarin.invalid/User%20Guide" otherwise;
// the window names the record the way the server stored it.
TEST_F(EditorUrls, TheOwnerRemovesAnAddressStoredInAnotherForm)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    UrlDockWidget* urls = showDock(window);
    // Selects the guide row by its text and scripts Ok for the confirmation that Remove raises.
    Click(urls->list(), Row(urls->list(), UserGuideText));
    client.prompter().buttons = {QMessageBox::Ok};
    QTest::mouseClick(Button(urls, "Remove"), Qt::LeftButton);

    EXPECT_EQ(sentOf(common::DeleteDocumentWebpage), 1U);
    EXPECT_EQ(Texts(urls->list()), std::vector<std::string>{GuideText});
    const auto pages = stored(testserver::DemoWelcomeDocumentId);
    // The exact stored spelling of the address must be gone, so the delete reached the server
    // under the form the server holds.
    EXPECT_EQ(std::count_if(pages.begin(), pages.end(),
                            [](const auto& page) { return page.first == testserver::WelcomeUserGuideUrl; }),
              0);
    ASSERT_EQ(client.prompter().calls.size(), 1U);
    // The confirmation shows the address with its space decoded, not in the stored percent-encoded
    // form.
    EXPECT_EQ(client.prompter().calls.front().text, QStringLiteral("Delete webpage (https://tessarin.invalid/User Guide)?"));
}

TEST_F(EditorUrls, AKeyHolderOnlyListsReadsAndOpensHttpsAddresses)
{
    storePage(testserver::OtherNotesDocumentId, "https://notes.invalid/shared");
    storePage(testserver::OtherNotesDocumentId, "http://notes.invalid/plain");
    DocumentEditorView* window = openKeyed(V);
    ASSERT_NE(window, nullptr);
    UrlDockWidget* urls = showDock(window);
    EXPECT_EQ(Texts(urls->list()), std::vector<std::string>{"https://notes.invalid/shared"});
    EXPECT_TRUE(urls->isEnabled());
    ExpectReaderOnly(urls);

    // Nothing a reader could not do through the buttons either, even with
    // the removal confirmed.
    client.prompter().buttons = {QMessageBox::Ok};
    window->newUrl(Url(QStringLiteral("https://notes.invalid/mine")));
    window->removeUrl(urls->list()->item(0));

    // Records the addresses handed to the desktop browser: only the selected https entry opens,
    // not the http address or the malformed one.
    DesktopBrowser browser;
    Click(urls->list(), 0);
    QTest::mouseClick(Button(urls, "Load"), Qt::LeftButton);
    window->loadUrl(Url(QStringLiteral("http://notes.invalid/plain")));
    window->loadUrl(Url(QStringLiteral("https:guide")));

    EXPECT_EQ(browser.opened(), std::vector<QUrl>{QUrl(QStringLiteral("https://notes.invalid/shared"))});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(stored(testserver::OtherNotesDocumentId).size(), 2U);
    EXPECT_EQ(urls->list()->count(), 1);
    EXPECT_TRUE(client.prompter().calls.empty());
}

// ---- refusals ----

struct RefusalCase {
    // Gives the instantiated test its name.
    const char* name;
    testserver::RefusalForm form;
    // Object name of the dock button the case clicks.
    const char* button;
    // The request that must still be sent exactly once, even though the server refuses it.
    common::Opcode major;
    const char* warning;
};

class UrlRefusals : public EditorUrls, public ::testing::WithParamInterface<RefusalCase> {};

// The address went from the server meanwhile, so the server refuses the
// change. Some servers say so by an error code, others by (0, 0) with a
// diagnostic and return_code 0: either way the list stays as the server has
// not changed it, and the owner learns that nothing was done.
TEST_P(UrlRefusals, LeaveTheListAsItWasAndSaySo)
{
    const RefusalCase& c = GetParam();
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    UrlDockWidget* urls = showDock(window);
    {
        // Takes the same mutex as the fixture's store accessors. It selects how the server words
        // its refusal and deletes the guide page, so the Remove or Edit that follows targets a
        // record that no longer exists.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().refusalForm = c.form;
        std::erase_if(client.store().webpages, [](const brel::data::DocumentWebpage& page) {
            return page.document_webpage_url() == testserver::WelcomeUserGuideUrl;
        });
    }
    Click(urls->list(), Row(urls->list(), UserGuideText));
    const QString described = UrlListWidget::urlOf(*Row(urls->list(), UserGuideText)).getDescription();
    client.prompter().buttons = {QMessageBox::Ok};
    // Ok answers the removal confirmation and the text answers the description prompt; each case
    // uses only the one its button asks for.
    client.prompter().texts = {QStringLiteral("Renamed guide")};
    QTest::mouseClick(Button(urls, c.button), Qt::LeftButton);

    EXPECT_EQ(sentOf(c.major), 1U);
    // The dock still lists the guide even though the server no longer has it: a refusal changes
    // nothing locally.
    ASSERT_EQ(Texts(urls->list()), WelcomeList);
    EXPECT_EQ(UrlListWidget::urlOf(*Row(urls->list(), UserGuideText)).getDescription(), described);
    ASSERT_FALSE(client.prompter().calls.empty());
    EXPECT_EQ(client.prompter().calls.back().icon, QMessageBox::Warning);
    EXPECT_EQ(client.prompter().calls.back().text, QString::fromUtf8(c.warning));
}

// Four cases: Remove and Edit, each refused once by error code and once by diagnostics only, each
// with its own warning text.
INSTANTIATE_TEST_SUITE_P(
    BothForms, UrlRefusals,
    ::testing::Values(
        RefusalCase{"RemoveByErrorCode", testserver::RefusalForm::ErrorCode, "Remove", common::DeleteDocumentWebpage,
                    "The web address was not removed: the server refused it or could not be reached."},
        RefusalCase{"RemoveByDiagnostics", testserver::RefusalForm::DiagnosticsOnly, "Remove",
                    common::DeleteDocumentWebpage,
                    "The web address was not removed: the server refused it or could not be reached."},
        RefusalCase{"DescribeByErrorCode", testserver::RefusalForm::ErrorCode, "Edit", common::UpdateDocumentWebpage,
                    "The description was not changed: the server refused it or could not be reached."},
        RefusalCase{"DescribeByDiagnostics", testserver::RefusalForm::DiagnosticsOnly, "Edit",
                    common::UpdateDocumentWebpage,
                    "The description was not changed: the server refused it or could not be reached."}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

TEST_F(EditorUrls, AnAddressNoBrowserOpensIsShownSoItCanBeCopied)
{
    storePage(testserver::OtherNotesDocumentId, "https://notes.invalid/shared/guide");
    DocumentEditorView* window = openKeyed(V);
    ASSERT_NE(window, nullptr);
    UrlDockWidget* urls = showDock(window);
    ASSERT_EQ(urls->list()->count(), 1);
    // With browserOpens false the scripted prompter reports that the address failed to open. The
    // expected calls are the open attempt first, then a warning naming the address.
    client.prompter().browserOpens = false;
    client.prompter().calls.clear();

    Click(urls->list(), 0);
    QTest::mouseClick(Button(urls, "Load"), Qt::LeftButton);

    const auto& calls = client.prompter().calls;
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0].kind, utils::ScriptedPrompter::Kind::Url);
    EXPECT_EQ(calls[1].kind, utils::ScriptedPrompter::Kind::Message);
    EXPECT_EQ(calls[1].icon, QMessageBox::Warning);
    EXPECT_TRUE(calls[1].text.contains(QStringLiteral("could not be opened"))) << calls[1].text.toStdString();
    EXPECT_TRUE(calls[1].text.contains(QStringLiteral("https://notes.invalid/shared/guide")))
        << calls[1].text.toStdString();
}

// ---- permissions and the Display setting ----

struct DockCase {
    const char* name;
    // Chooses between openOwn on the Welcome document and openKeyed on the other user's notes.
    bool owner;
    std::uint32_t permissions;
    bool display;
    bool enabled;
    bool visible;
    bool readOnly;
};

class UrlDockPermissions : public EditorUrls, public ::testing::WithParamInterface<DockCase> {};

TEST_P(UrlDockPermissions, FollowTheViewBitTheOwnerAndTheDisplaySetting)
{
    const DockCase& c = GetParam();
    // Set before the window opens, because the cases expect this value to decide whether the dock
    // is shown at opening.
    Settings::instance()->setValue(DisplayKey, c.display);
    DocumentEditorView* window = c.owner ? openOwn(testserver::DemoWelcomeDocumentId, c.permissions)
                                         : openKeyed(c.permissions);
    ASSERT_NE(window, nullptr);
    UrlDockWidget* urls = dock(window);
    EXPECT_EQ(urls->isEnabled(), c.enabled);
    EXPECT_EQ(action(window, "ViewUrlAttachments")->isEnabled(), c.enabled);
    EXPECT_EQ(urls->isVisible(), c.visible);
    EXPECT_EQ(urls->isReadOnly(), c.readOnly);
    // Drops are accepted exactly when the dock is not read-only.
    EXPECT_EQ(urls->acceptDrops(), !c.readOnly);
    // A dock shown at opening lists at once.
    EXPECT_EQ(urls->list()->count() > 0, c.visible && c.owner);
}

// Windows opened through the key are read-only even when more bits than V are granted, and owners'
// windows never are. The owner with no permissions gets a disabled dock and action, and a false
// Display setting hides an enabled dock.
INSTANTIATE_TEST_SUITE_P(
    OwnAndKeyed, UrlDockPermissions,
    ::testing::Values(DockCase{"OwnNone", true, 0, true, false, false, false},
                      DockCase{"OwnViewHiddenByDefault", true, V, false, true, false, false},
                      DockCase{"OwnViewShown", true, V, true, true, true, false},
                      DockCase{"OwnEverythingShown", true, 0xFFF, true, true, true, false},
                      DockCase{"KeyedViewShown", false, V, true, true, true, true},
                      DockCase{"KeyedEditingShown", false, V | U | CF | CT, true, true, true, true}),
    [](const ::testing::TestParamInfo<DockCase>& param) { return std::string(param.param.name); });

TEST_F(EditorUrls, OptionsMoveTheOwnersDockOnly)
{
    DocumentEditorView* own = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    DocumentEditorView* keyed = openKeyed(V);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(keyed, nullptr);
    // The options dialog is accepted unchanged and a Yes answers the question asked on the way.
    // The preset settings then apply, so the test expects an area value of 4 to move the own dock
    // to the top and show it.
    client.prompter().onDialog = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    client.prompter().buttons.push_back(QMessageBox::Yes);
    Settings::instance()->setValue(AreaKey, 4);
    Settings::instance()->setValue(DisplayKey, true);
    ASSERT_TRUE(client.trigger("Options", own));

    EXPECT_EQ(own->dockWidgetArea(dock(own)), Qt::TopDockWidgetArea);
    EXPECT_TRUE(dock(own)->isVisible());
    EXPECT_EQ(Texts(dock(own)->list()), WelcomeList);
    // The keyed window, not the one Options ran in, keeps the default bottom area and stays
    // hidden.
    EXPECT_EQ(keyed->dockWidgetArea(dock(keyed)), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(dock(keyed)->isVisible());

    // An area the settings cannot name leaves the dock out of the window.
    Settings::instance()->setValue(AreaKey, 3);
    // Each Options run takes one scripted Yes, so the second run needs its own.
    client.prompter().buttons.push_back(QMessageBox::Yes);
    ASSERT_TRUE(client.trigger("Options", own));
    EXPECT_FALSE(dock(own)->isVisible());
    // Leaving the dock out of the window does not make it float on its own either.
    EXPECT_FALSE(dock(own)->isFloating());
}

} // namespace

// The document browser's Search command through the whole client: the
// folder search for the home folder or a folder shortcut, the folder-key
// search for a folder-key shortcut, and what is chosen there opened as the
// main pane would open it, through the bus.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "applicationcomponent.h"
#include "connector.h"
#include "democontent.h"
#include "demokeys.h"
#include "demosearch.h"
#include "documentbrowserview.h"
#include "documenteditorview.h"
#include "documentkeys3.pb.h"
#include "evcode.h"
#include "documents3.pb.h"
#include "folderdocumentsearchdialog.h"
#include "folderkeydocumentsearchdialog.h"
#include "groupkey3.pb.h"
#include "opcode.h"
#include "selectdocumentrequest3.pb.h"
#include "sidepanelistwidget.h"
#include "windowharness.h"

namespace {

namespace bd = brel::data;

// Runs the dialog's search over subfolders and chooses the given rows.
void SearchAndChoose(QDialog& dialog, const std::vector<int>& rows)
{
    // Ticking the subfolders box before Apply makes the search reach below the shown folder; each
    // findChild presumes the dialog builds that widget, as it returns null otherwise.
    dialog.findChild<QCheckBox*>(QStringLiteral("subfolders"))->setChecked(true);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QTest::mouseClick(buttons->button(QDialogButtonBox::Apply), Qt::LeftButton);
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("results"));
    // Rows are clicked one after another at the centre of their first cell, in viewport
    // coordinates, in the order given; whether several clicks leave several rows chosen depends on
    // the table's selection mode.
    for (const int row : rows) {
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }
}

// Each test gets a logged-on client whose store holds the search demo, and one document browser
// whose side pane is already found; the tests then select a side-pane row and run Search.
class BrowserSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            // The store is edited only under the server's store mutex, and the inner block
            // releases it before the client starts talking to the server.
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            // The cases count the search demo's keys alone.
            testserver::RemoveDemoDocumentKeys(client.store());
            testserver::AddDemoSearch(client.store());
        }
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
        ASSERT_TRUE(client.trigger("DocumentBrowser"));
        ASSERT_EQ(client.windows<DocumentBrowserView>().size(), 1U);
        browser = client.windows<DocumentBrowserView>().front();
        sidePane = browser->findChild<SidePaneListWidget*>(QStringLiteral("SidePane"));
        ASSERT_NE(sidePane, nullptr);
    }

    // Clicks the row rather than setting it current, so the side pane handles it as a user's click
    // and the browser opens that item; row 0 is the home folder.
    void select(int row)
    {
        QListWidget* list = sidePane;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // The ids the open requests named, in the order they reached the server.
    template <class Request, class Id>
    std::vector<std::int32_t> opened(std::int32_t majorOpcode, Id id)
    {
        // Scans every request the server logged. It keeps those with the given major opcode and
        // the OpenDocumentAction minor whose body parses as Request, and reads each id through the
        // member-function pointer. For example, opened<SelectDocumentRequest>(SelectDocument,
        // &SelectDocumentRequest::document_id) gives the document ids in arrival order. Bodies
        // that fail to parse are skipped.
        std::vector<std::int32_t> ids;
        for (const testserver::Request& request : client.server().requests()) {
            Request body;
            if (request.majorOpcode == majorOpcode && request.minorOpcode == common::OpenDocumentAction &&
                body.ParseFromString(request.body))
                ids.push_back((body.*id)());
        }
        return ids;
    }
    // The modal dialogs run so far, the log-on dialog among them.
    int dialogsShown()
    {
        // Counts prompter calls of the Dialog kind; the tests compare the count before and after
        // an action, so the log-on dialog drops out of the difference.
        int count = 0;
        for (const auto& call : client.prompter().calls)
            count += call.kind == utils::ScriptedPrompter::Kind::Dialog ? 1 : 0;
        return count;
    }

    harness::WindowHarness client;
    DocumentBrowserView* browser = nullptr;
    SidePaneListWidget* sidePane = nullptr;
};

TEST_F(BrowserSearchTest, ThreeChosenDocumentsSendThreeOpenRequestsInListOrder)
{
    select(0);
    std::vector<std::int32_t> chosen;
    QString title;
    // The prompter calls this for each modal dialog in place of running it; any dialog other than
    // the folder search is rejected, and the search dialog's choice is read before it is accepted.
    client.prompter().onDialog = [&](QDialog& dialog) {
        auto* search = dynamic_cast<FolderDocumentSearchDialog*>(&dialog);
        if (search == nullptr)
            return static_cast<int>(QDialog::Rejected);
        title = dialog.windowTitle();
        // Rows are clicked out of order; the check below compares the requests with the order
        // selectedDocuments reports, whatever order that is.
        SearchAndChoose(dialog, {4, 0, 2});
        const bd::Documents documents = search->selectedDocuments();
        for (const bd::Document& document : documents.document())
            chosen.push_back(document.document_id());
        return static_cast<int>(QDialog::Accepted);
    };

    ASSERT_TRUE(client.trigger("FolderDocumentSearchItem", browser));

    EXPECT_EQ(title, "Search for Documents in 'Home Folder'");
    ASSERT_EQ(chosen.size(), 3U);
    EXPECT_EQ((opened<bd::SelectDocumentRequest>(common::SelectDocument, &bd::SelectDocumentRequest::document_id)),
              chosen);
}

TEST_F(BrowserSearchTest, ACancelledSearchOpensNothing)
{
    select(0);
    // Rows are chosen before rejecting, so a selection alone must not open anything.
    client.prompter().onDialog = [&](QDialog& dialog) {
        SearchAndChoose(dialog, {0});
        return static_cast<int>(QDialog::Rejected);
    };

    const int dialogs = dialogsShown();

    ASSERT_TRUE(client.trigger("FolderDocumentSearchItem", browser));

    // The search dialog was shown once, which keeps the empty request list from passing merely
    // because no dialog ran.
    EXPECT_EQ(dialogsShown(), dialogs + 1);
    EXPECT_TRUE(
        (opened<bd::SelectDocumentRequest>(common::SelectDocument, &bd::SelectDocumentRequest::document_id)).empty());
}

// The Contract key has expired: the opener says so, and the next chosen
// key is still opened.
TEST_F(BrowserSearchTest, AFolderKeySearchOpensEachChosenKeyThroughTheOpener)
{
    bd::FolderKey key;
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // A copy of the first folder key is taken under the lock, so the side pane can be given it
        // after the lock is released.
        key = client.store().folderKeys.front();
        // Every document key for the contract document gets an expiration date the opener treats
        // as passed, giving one refused key among the chosen ones.
        for (bd::DocumentKey& documentKey : client.store().documentKeys) {
            if (documentKey.document_key_document().document_id() == testserver::SearchContractDocumentId)
                documentKey.mutable_document_key_security_descriptor()->set_expiration_date("2001-01-01 00:00:00");
        }
    }
    sidePane->addFolderKeyShortcutItem(key);
    select(sidePane->count() - 1);
    std::vector<std::int32_t> chosen;
    client.prompter().onDialog = [&](QDialog& dialog) {
        auto* search = dynamic_cast<FolderKeyDocumentSearchDialog*>(&dialog);
        if (search == nullptr)
            return static_cast<int>(QDialog::Rejected);
        SearchAndChoose(dialog, {0, 1, 2});
        const bd::DocumentKeys keys = search->selectedDocumentKeys();
        for (const bd::DocumentKey& chosenKey : keys.document_key())
            chosen.push_back(chosenKey.document_key_document().document_id());
        return static_cast<int>(QDialog::Accepted);
    };
    client.prompter().buttons = {QMessageBox::Ok};
    // The opener hands each key it checked to the editor.
    std::vector<std::int32_t> opened;
    // Each key the opener accepts reaches the browser's deliverRequest as a NewDocumentEditor
    // request carrying that key; the minor opcode is ignored.
    QObject::connect(browser, &AbstractMainWindow::deliverRequest,
                     [&opened](common::Opcode major, common::Opcode, const std::string& body) {
                         bd::DocumentKey checked;
                         if (major == common::NewDocumentEditor && checked.ParseFromString(body))
                             opened.push_back(checked.document_key_document().document_id());
                     });

    ASSERT_TRUE(client.trigger("FolderDocumentSearchItem", browser));

    ASSERT_EQ(chosen.size(), 3U);
    // Expected ids are the chosen ones minus the contract document, in the chosen order; for
    // chosen {a, contract, b} it is {a, b}.
    std::vector<std::int32_t> expected;
    for (const std::int32_t id : chosen)
        if (id != testserver::SearchContractDocumentId)
            expected.push_back(id);
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(client.windows<DocumentEditorView>().size(), expected.size());
    int refusals = 0;
    // A bool adds as 0 or 1, so refusals counts the warning message boxes; exactly one is
    // expected, for the expired key.
    for (const auto& call : client.prompter().calls)
        refusals += call.kind == utils::ScriptedPrompter::Kind::Message && call.icon == QMessageBox::Warning;
    EXPECT_EQ(refusals, 1);
}

// The key's session ends while the search dialog is open; what the user
// chooses there afterwards is not opened.
TEST_F(BrowserSearchTest, AFolderKeySearchAnsweredAfterTheSessionsEndOpensNothing)
{
    bd::FolderKey key;
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        bd::FolderKey& stored = client.store().folderKeys.front();
        stored.mutable_folder_key_security_descriptor()->set_session_duration(30);
        key = stored;
    }
    sidePane->addFolderKeyShortcutItem(key);
    // Opening the key starts its countdown.
    select(sidePane->count() - 1);
    // QPointer turns null once the browser object is destroyed, which is how the end of the test
    // sees the window go.
    const QPointer<DocumentBrowserView> alive(browser);
    int chosen = 0;
    client.prompter().onDialog = [&](QDialog& dialog) {
        auto* search = dynamic_cast<FolderKeyDocumentSearchDialog*>(&dialog);
        if (search == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // The timeout event is sent through the executive connector while the dialog is still
        // open, so the session ends before the user's choice comes back.
        emit client.application().getExecutiveConnector()->deliverEvent(common::TimeoutEvent, common::DefaultEvent,
                                                                        std::string());
        SearchAndChoose(dialog, {0, 1});
        chosen = search->selectedDocumentKeys().document_key_size();
        return static_cast<int>(QDialog::Accepted);
    };

    ASSERT_TRUE(client.trigger("FolderDocumentSearchItem", browser));

    EXPECT_EQ(chosen, 2);
    EXPECT_TRUE(client.windows<DocumentEditorView>().empty());
    // deleteLater deletions are run by sending the DeferredDelete events explicitly, which
    // processEvents alone does not do here.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

enum class Shortcut { HomeGroups, GroupKey, User };

std::string ShortcutName(const ::testing::TestParamInfo<Shortcut>& info)
{
    // Indexed by the enum's value, so the names must stay in the enum's order.
    static const char* const names[] = {"HomeGroups", "GroupKey", "User"};
    return names[static_cast<int>(info.param)];
}

class BrowserSearchIgnoresTest : public BrowserSearchTest, public ::testing::WithParamInterface<Shortcut> {};

TEST_P(BrowserSearchIgnoresTest, DoesNothingForAnItemThatIsNoFolder)
{
    switch (GetParam()) {
    case Shortcut::HomeGroups:
        select(1);
        break;
    case Shortcut::GroupKey: {
        bd::GroupKey groupKey;
        groupKey.mutable_group_key_group()->set_group_id(7);
        groupKey.mutable_group_key_group()->set_group_name("Editors");
        sidePane->addGroupKeyShortcutItem(groupKey);
        break;
    }
    case Shortcut::User: {
        bd::User user;
        user.set_user_id(2);
        user.set_user_first_name("Milo");
        user.set_user_last_name("Factor");
        sidePane->addUserShortcutItem(user);
        break;
    }
    }
    // Each case must leave exactly one item selected, the fixed row clicked or the shortcut just
    // added, so the slot sees an item that is no folder.
    ASSERT_EQ(sidePane->selectedItems().size(), 1);
    const int before = client.server().requestCount();
    const int dialogs = dialogsShown();

    // The slot is called directly, so its own check of the selected item is tested apart from
    // whether the action is enabled.
    browser->folderDocumentSearch();

    EXPECT_EQ(dialogsShown(), dialogs);
    EXPECT_EQ(client.server().requestCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Items, BrowserSearchIgnoresTest,
                         ::testing::Values(Shortcut::HomeGroups, Shortcut::GroupKey, Shortcut::User), ShortcutName);

} // namespace

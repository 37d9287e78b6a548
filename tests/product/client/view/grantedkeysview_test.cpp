// "My Document Keyring" and "My Folder Keyring" through the whole client:
// the console opens them, they list what the server granted the demo user,
// nothing in them can be changed, the View actions open and close the
// groups, and a key opens its document or folder only when its conditions
// and passcode allow.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <boost/date_time/posix_time/time_parsers.hpp>

#include "clock.h"
#include "consoleview.h"
#include "demokeys.h"
#include "documentbrowserview.h"
#include "documenteditorview.h"
#include "documentkeyspanetreewidget.h"
#include "documentkeysview.h"
#include "folderkeyspanetreewidget.h"
#include "folderkeysview.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "passcodegestures.h"
#include "openfolderkeyrequest3.pb.h"
#include "passcodedialog.h"
#include "recordmetatypes.h"
#include "selectfolderkeyrequest3.pb.h"
#include "sentrequests.h"
#include "documentkey3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "windowharness.h"

namespace {

namespace bd = brel::data;

// A Wednesday in March, at noon: the demo keys' conditions are made from it.
const boost::posix_time::ptime Noon = boost::posix_time::time_from_string("2026-03-11 12:00:00");

// Drives the document and folder granted-keys windows end to end, through a window harness logged
// on to a test server with the clock pinned. The GrantedKeys fixture opens a window by triggering
// a console command and taking the one window of that type that was not there before. It hooks
// that window's deliverRequest signal, so each request it sends is kept in `sent` as an opcode
// pair and a serialized body. Tests make a row current, trigger an action, and then judge by
// `sent`, the prompter's log, the window lists and the server's store, which they read or edit
// under the store mutex.
struct Sent {
    common::Opcode major;
    common::Opcode minor;
    std::string body;
};

// Fixture shared by every test here: one harness per test, logged on in SetUp, and a log of what
// windows opened through open() sent. The helpers find the keys pane, its rows and its columns,
// and openKey makes a row current and triggers an action on its window.
class GrantedKeys : public ::testing::Test {
protected:
    // A fatal failure here stops the test before its body runs, so no test body works on a harness
    // that is not ready or not logged on.
    void SetUp() override
    {
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
    }

    // Returns the window the command created. The windows of that type are listed before the
    // trigger, and the first one not in that list is recorded and returned. The result is null
    // when the trigger fails or nothing new appears, and tests catch that with ASSERT_NE. The same
    // command run twice yields two different windows, each recorded once.
    template <class Window>
    Window* open(const char* command)
    {
        const std::vector<Window*> before = client.windows<Window>();
        if (!client.trigger(command))
            return nullptr;
        for (Window* window : client.windows<Window>()) {
            if (std::find(before.begin(), before.end(), window) == before.end()) {
                record(window);
                return window;
            }
        }
        return nullptr;
    }

    DocumentKeysView* openDocumentKeys() { return open<DocumentKeysView>("DocumentKeys"); }
    FolderKeysView* openFolderKeys() { return open<FolderKeysView>("FolderKeys"); }

    // What the window sends up the bus.
    void record(AbstractMainWindow* window)
    {
        // Each emission appends one entry in emission order, so sent[0] is the first request after
        // the window opened; requests from windows not opened through open() are never seen.
        QObject::connect(window, &AbstractMainWindow::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& body) {
                             sent.push_back({major, minor, body});
                         });
    }

    // The first KeysPaneTreeWidget under the window. The helpers below dereference it, so the
    // window must have one.
    static QTreeWidget* pane(QWidget* window) { return window->findChild<KeysPaneTreeWidget*>(); }

    // Looks for an exact match in column 1, the key's document or folder name, among top-level key
    // rows only, since findItems does not recurse without MatchRecursive. Zero matches and several
    // matches both give null, so a duplicated name reads as a missing row.
    static QTreeWidgetItem* row(QWidget* window, const char* name)
    {
        const QList<QTreeWidgetItem*> found = pane(window)->findItems(QString::fromUtf8(name), Qt::MatchExactly, 1);
        return found.size() == 1 ? found.front() : nullptr;
    }

    // Returns the text of one column for each top-level key row, top to bottom. The tests read
    // column 1 as the name and column 0 as the owner.
    static std::vector<std::string> column(QWidget* window, int index)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < pane(window)->topLevelItemCount(); ++i)
            texts.push_back(pane(window)->topLevelItem(i)->text(index).toStdString());
        return texts;
    }

    // Every key, group and check row: which are open.
    static std::string openRows(QWidget* window)
    {
        std::string open;
        // The iterator walks every item depth first, and leaf check rows add nothing. For example,
        // an open key row whose three groups are closed, each group holding check rows, gives
        // "+---".
        for (QTreeWidgetItemIterator it(pane(window)); *it; ++it) {
            if ((*it)->childCount() > 0)
                open += (*it)->isExpanded() ? '+' : '-';
        }
        return open;
    }

    // Reads an action's checked state by its object name. The action must exist under the window,
    // or the dereference fails.
    static bool checked(QWidget* window, const char* action)
    {
        return window->findChild<QAction*>(QString::fromLatin1(action))->isChecked();
    }

    // Returns false only when the name does not match exactly one row. Otherwise the result is
    // whether the harness ran the action on this window, not whether anything opened; tests judge
    // that from `sent`, the prompter and the window lists.
    bool openKey(QWidget* window, const char* name, const char* action)
    {
        QTreeWidgetItem* key = row(window, name);
        if (key == nullptr)
            return false;
        pane(window)->setCurrentItem(key);
        return client.trigger(action, window);
    }

    // Declared before the harness, so the clock is pinned before the harness is built and stays
    // pinned until it is destroyed: members are built in order and destroyed in reverse.
    utils::Clock::Pin pin{Noon};
    harness::WindowHarness client;
    // Filled by the signal hooks of recorded windows. Tests clear it between openings so that a
    // count covers only the next opening's requests.
    std::vector<Sent> sent;
};

// Each command gives a new window with no parent. Closing one and flushing deferred deletes
// destroys only that window, as the QPointers show, and the other window keeps its list and stays
// visible.
TEST_F(GrantedKeys, EachCommandOpensAnotherWindowWithItsOwnList)
{
    QPointer<DocumentKeysView> first = openDocumentKeys();
    QPointer<DocumentKeysView> second = openDocumentKeys();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.data(), second.data());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_GT(pane(second)->topLevelItemCount(), 0);
    first->close();
    // Runs pending deleteLater deletions now, without an event loop, so the QPointer can be
    // checked right after close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(pane(second)->topLevelItemCount(), static_cast<int>(column(second, 0).size()));
}

// The expected name column is built from the server's store: the names of user 1's document keys,
// in store order. The window must keep that order rather than sort the rows.
TEST_F(GrantedKeys, RowsKeepTheServersOrderAndNameWhoGrantedEachKey)
{
    std::vector<std::string> documents;
    {
        // The store is shared with the server, so it is read under the server's store mutex. The
        // block ends the lock before the window's read reaches the server.
        std::lock_guard<std::mutex> lock(client.server().storeMutex());
        for (const bd::DocumentKey& key : client.store().documentKeys) {
            if (key.document_key_user().user_id() == 1)
                documents.push_back(key.document_key_document().document_name());
        }
    }
    DocumentKeysView* window = openDocumentKeys();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(column(window, 1), documents);
    // Every owner cell shows the same granting user's name, except the row of Unsigned Memo, whose
    // owner cell is empty.
    std::vector<std::string> owners(documents.size(), "Factor, Milo");
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (documents[i] == "Unsigned Memo")
            owners[i].clear();
    }
    EXPECT_EQ(column(window, 0), owners);
    // A successful read leaves the unread flag off and its label hidden.
    EXPECT_FALSE(window->keysUnread());
    EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("KeysUnreadLabel"))->isVisible());
}

TEST_F(GrantedKeys, NoBoxChangesByMouseOrKeyboard)
{
    DocumentKeysView* window = openDocumentKeys();
    ASSERT_NE(window, nullptr);
    // Days are shown first, so the day check rows are expanded and have rects to click on.
    ASSERT_TRUE(client.trigger("ViewDays", window));
    QTreeWidget* tree = pane(window);
    std::vector<Qt::CheckState> before;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const bool keyRow = (*it)->parent() == nullptr;
        // Key rows are only selectable and enabled, and inner rows only enabled. Neither kind is
        // checkable or editable, so no view gesture can toggle a box. The column 3 check states
        // are kept here to compare after the gestures.
        EXPECT_EQ((*it)->flags(), keyRow ? (Qt::ItemIsSelectable | Qt::ItemIsEnabled) : Qt::ItemIsEnabled);
        before.push_back((*it)->checkState(3));
    }
    QTreeWidgetItem* agenda = row(window, "Agenda");
    ASSERT_NE(agenda, nullptr);
    // The targets are a key row and the first day row under it (group 1 holds the days). Each
    // target gets a click and a double click near the left of column 3, where its box is drawn,
    // and then a space press on that cell.
    for (QTreeWidgetItem* target : {agenda, agenda->child(1)->child(0)}) {
        const QRect cell = tree->visualItemRect(target);
        const QPoint box(tree->header()->sectionViewportPosition(3) + 8, cell.center().y());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, box);
        tree->setCurrentItem(target, 3);
        QTest::keyClick(tree, Qt::Key_Space);
    }
    std::vector<Qt::CheckState> after;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        after.push_back((*it)->checkState(3));
    EXPECT_EQ(after, before);
}

TEST_F(GrantedKeys, EachToggleOpensOnlyItsGroupAndRefreshClosesEverything)
{
    DocumentKeysView* window = openDocumentKeys();
    ASSERT_NE(window, nullptr);
    QTreeWidgetItem* agenda = row(window, "Agenda");
    ASSERT_NE(agenda, nullptr);
    // Spells the Agenda key row and its three groups as four letters, upper case when expanded: K
    // for the key, P for group 0, D for group 1 and M for group 2.
    const auto groups = [agenda] {
        return std::string{agenda->isExpanded() ? 'K' : 'k', agenda->child(0)->isExpanded() ? 'P' : 'p',
                           agenda->child(1)->isExpanded() ? 'D' : 'd', agenda->child(2)->isExpanded() ? 'M' : 'm'};
    };
    EXPECT_EQ(groups(), "kpdm");
    // Trace: ViewMonths opens the key and the months (KpdM), and ViewPermissions adds P. A second
    // ViewMonths closes the months but leaves the key open (KPdm), and ViewDays adds D. So each
    // action toggles only its own group and never closes the key row.
    ASSERT_TRUE(client.trigger("ViewMonths", window));
    EXPECT_EQ(groups(), "KpdM");
    ASSERT_TRUE(client.trigger("ViewPermissions", window));
    EXPECT_EQ(groups(), "KPdM");
    ASSERT_TRUE(client.trigger("ViewMonths", window));
    EXPECT_EQ(groups(), "KPdm");
    ASSERT_TRUE(client.trigger("ViewDays", window));
    EXPECT_EQ(groups(), "KPDm");
    EXPECT_TRUE(checked(window, "ViewDays"));

    // Refresh reads the list again: every View action is unchecked and no row with children is
    // open. The non-empty string proves there were such rows to check.
    ASSERT_TRUE(client.trigger("Refresh", window));
    for (const char* view : {"ViewMonths", "ViewDays", "ViewPermissions"})
        EXPECT_FALSE(checked(window, view)) << view;
    const std::string open = openRows(window);
    EXPECT_FALSE(open.empty());
    EXPECT_EQ(open.find('+'), std::string::npos);
}

TEST_F(GrantedKeys, OpenDocumentWithAMonthRowCurrentOpensThatKeysDocument)
{
    DocumentKeysView* window = openDocumentKeys();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(client.trigger("ViewMonths", window));
    QTreeWidgetItem* agenda = row(window, "Agenda");
    ASSERT_NE(agenda, nullptr);
    // child(2) is the months group, so the current row is its fifth check row, not a key row. The
    // action must walk up to the key that holds that row.
    pane(window)->setCurrentItem(agenda->child(2)->child(4));
    ASSERT_TRUE(client.trigger("OpenDocument", window));
    const std::vector<DocumentEditorView*> editors = client.windows<DocumentEditorView>();
    ASSERT_EQ(editors.size(), 1U);
    EXPECT_EQ(editors.front()->getDocument()->document_id(), testserver::SharedAgendaDocumentId);
    // Exactly one request is sent, the open-editor request with the key as its body. The body
    // parses as a DocumentKey for user 1 and that document.
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(std::make_pair(sent[0].major, sent[0].minor),
              std::make_pair(common::NewDocumentEditor, common::OpenDocumentAction));
    bd::DocumentKey key;
    ASSERT_TRUE(key.ParseFromString(sent[0].body));
    EXPECT_EQ(key.document_key_user().user_id(), 1);
    EXPECT_EQ(key.document_key_document().document_id(), testserver::SharedAgendaDocumentId);
}

TEST_F(GrantedKeys, OpenDocumentWithoutACurrentRowDoesNothing)
{
    DocumentKeysView* window = openDocumentKeys();
    ASSERT_NE(window, nullptr);
    // With no current row, the action still triggers, but it sends nothing and opens no editor.
    pane(window)->setCurrentItem(nullptr);
    ASSERT_TRUE(client.trigger("OpenDocument", window));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(client.windows<DocumentEditorView>().empty());
}

// One refused key: its name as shown in column 1, and the exact text of the warning expected.
struct RefusalCase {
    const char* document;
    const char* warning;
};

class GrantedKeyRefusal : public GrantedKeys, public ::testing::WithParamInterface<RefusalCase> {};

// Exactly one prompter call is added, the refusal message. Nothing is sent and no editor opens, so
// the key is judged before any request goes out.
TEST_P(GrantedKeyRefusal, AKeyThatCannotBeUsedNowWarnsAndSendsNothing)
{
    DocumentKeysView* window = openDocumentKeys();
    ASSERT_NE(window, nullptr);
    const std::size_t before = client.prompter().calls.size();
    ASSERT_TRUE(openKey(window, GetParam().document, "OpenDocument"));
    const auto& calls = client.prompter().calls;
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().title, QStringLiteral("Access denied."));
    EXPECT_EQ(calls.back().text, QString::fromLatin1(GetParam().warning));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(client.windows<DocumentEditorView>().empty());
}

// Each name is a demo key whose conditions fail at the pinned clock. Three keys share the "not
// active now" warning, so this list checks each key's own message, not that the messages differ.
INSTANTIATE_TEST_SUITE_P(Conditions, GrantedKeyRefusal,
                         ::testing::Values(RefusalCase{"Switched Off Memo", "Key not active."},
                                           RefusalCase{"Off Season Memo", "Key not active this month."},
                                           RefusalCase{"Off Today Memo", "Key not active today."},
                                           RefusalCase{"After Hours Memo", "Key not active now."},
                                           RefusalCase{"Overnight Memo", "Key not active now."},
                                           RefusalCase{"Lapsed Memo", "Key not active now."},
                                           RefusalCase{"Expired Memo", "Key has expired."},
                                           RefusalCase{"Private Memo", "Key view permission denied."}));

TEST_F(GrantedKeys, ACancelledPasscodeSendsNothingAndTheRightOneOpens)
{
    DocumentKeysView* window = openDocumentKeys();
    ASSERT_NE(window, nullptr);
    // The hook answers every dialog the prompter shows: a passcode dialog is cancelled, and any
    // other dialog is answered with 0.
    client.prompter().onDialog = [](QDialog& dialog) {
        return dynamic_cast<PasscodeDialog*>(&dialog) != nullptr ? static_cast<int>(QDialog::Rejected) : 0;
    };
    ASSERT_TRUE(openKey(window, "Vault Memo", "OpenDocument"));
    // A cancelled keypad leads to the incorrect-passcode message and no request.
    ASSERT_FALSE(client.prompter().calls.empty());
    EXPECT_EQ(client.prompter().calls.back().title, QStringLiteral("Passcode Dialog"));
    EXPECT_EQ(client.prompter().calls.back().text, QStringLiteral("Incorrect password!"));
    EXPECT_TRUE(sent.empty());

    // The second hook types the passcode into the keypad, presses Return and returns the dialog's
    // own result, so acceptance rests on the dialog checking the digits.
    client.prompter().onDialog = [](QDialog& dialog) {
        if (dynamic_cast<PasscodeDialog*>(&dialog) == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // Qt's digit keys have consecutive codes, so digit d maps to Key_0 + d; for example, '7'
        // gives Key_7. The passcode must consist of digits only.
        for (const char* digit = testserver::DemoKeyPasscode; *digit != '\0'; ++digit)
            QTest::keyClick(&dialog, static_cast<Qt::Key>(Qt::Key_0 + (*digit - '0')));
        QTest::keyClick(&dialog, Qt::Key_Return);
        return dialog.result();
    };
    ASSERT_TRUE(openKey(window, "Vault Memo", "OpenDocument"));
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].minor, common::OpenDocumentAction);
    EXPECT_EQ(client.windows<DocumentEditorView>().size(), 1U);
}

TEST_F(GrantedKeys, OpeningAnEmphasizedKeyClearsOnlyItsEmphasisAndLeavesTheRow)
{
    DocumentKeysView* window = openDocumentKeys();
    ASSERT_NE(window, nullptr);
    QTreeWidgetItem* highlights = row(window, "Highlights Memo");
    ASSERT_NE(highlights, nullptr);
    // The Highlights Memo key is read with properties 1, the emphasis flag. Opening it sends the
    // open-editor request first, then an update that clears the flag.
    const auto read =
        utils::GetItemRecord<bd::DocumentKey>(*highlights, 0, KeysPaneTreeWidget::StoredRecordRole);
    ASSERT_EQ(read.document_key_properties(), 1U);
    ASSERT_TRUE(openKey(window, "Highlights Memo", "OpenDocument"));
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(std::make_pair(sent[0].major, sent[0].minor),
              std::make_pair(common::NewDocumentEditor, common::OpenDocumentAction));
    EXPECT_EQ(std::make_pair(sent[1].major, sent[1].minor),
              std::make_pair(common::UpdateDocumentKey, common::OpenDocumentKeyAction));
    bd::UpdateDocumentKeyRequest update;
    ASSERT_TRUE(update.ParseFromString(sent[1].body));
    EXPECT_EQ(update.document_key().document_key_properties(), 0U);
    // The expected key is the read key with its properties cleared. Only the descriptors are
    // compared, which shows the update clears the flag and leaves the descriptor as it was read.
    bd::DocumentKey expected = read;
    expected.set_document_key_properties(0);
    EXPECT_EQ(update.document_key().document_key_security_descriptor().SerializeAsString(),
              expected.document_key_security_descriptor().SerializeAsString());
    EXPECT_EQ(update.document_key().document_key_document().document_id(), testserver::HighlightsDocumentId);
    // The row shows the key as it was read until Refresh.
    EXPECT_EQ(utils::GetItemRecord<bd::DocumentKey>(*row(window, "Highlights Memo"), 0,
                                                    KeysPaneTreeWidget::StoredRecordRole)
                  .document_key_properties(),
              1U);

    // With `sent` cleared, opening a key read without emphasis sends only its open request and no
    // update.
    sent.clear();
    ASSERT_TRUE(openKey(window, "Agenda", "OpenDocument"));
    ASSERT_EQ(sent.size(), 1U);
}

// The open-folder request carries one folder key, byte for byte the record stored on the row, and
// exactly one browser is added. A refused key opened afterwards sends nothing and ends with the
// not-active-now message.
TEST_F(GrantedKeys, OpenFolderSendsExactlyThatKeyAndOpensOneBrowser)
{
    FolderKeysView* window = openFolderKeys();
    ASSERT_NE(window, nullptr);
    const std::size_t browsers = client.windows<DocumentBrowserView>().size();
    ASSERT_TRUE(openKey(window, "Shared", "OpenFolder"));
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(std::make_pair(sent[0].major, sent[0].minor),
              std::make_pair(common::NewDocumentBrowser, common::OpenFolderKey));
    bd::OpenFolderKeyRequest request;
    ASSERT_TRUE(request.ParseFromString(sent[0].body));
    ASSERT_EQ(request.folder_key_size(), 1);
    const auto shown = utils::GetItemRecord<bd::FolderKey>(*row(window, "Shared"), 0,
                                                           KeysPaneTreeWidget::StoredRecordRole);
    EXPECT_EQ(request.folder_key(0).SerializeAsString(), shown.SerializeAsString());
    EXPECT_EQ(client.windows<DocumentBrowserView>().size(), browsers + 1);

    sent.clear();
    ASSERT_TRUE(openKey(window, "After Hours", "OpenFolder"));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(client.prompter().calls.back().text, QStringLiteral("Key not active now."));
}

// The key is read again among the holder's keys, as this window lists
// them: a server that follows the interfaces takes a folder id for the
// owner's keyring of that folder and would list no key for the holder.
TEST_F(GrantedKeys, OpenFolderReadsTheKeyAgainAmongTheHoldersKeysAndOpensIt)
{
    FolderKeysView* window = openFolderKeys();
    ASSERT_NE(window, nullptr);
    const std::size_t browsers = client.windows<DocumentBrowserView>().size();
    const std::size_t boxes = client.prompter().calls.size();
    // Clears the server's request log, so SentBodies sees only the requests this opening causes.
    client.server().forgetRequests();

    ASSERT_TRUE(openKey(window, "Shared", "OpenFolder"));

    EXPECT_EQ(client.prompter().calls.size(), boxes);
    EXPECT_EQ(client.windows<DocumentBrowserView>().size(), browsers + 1);
    // The first SelectFolderKey read asks by holder id 1, with neither a folder id nor a parent id
    // set.
    const auto reads = testserver::SentBodies<bd::SelectFolderKeyRequest>(client.server(), common::SelectFolderKey);
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.front().folder_key_user_id(), 1);
    EXPECT_FALSE(reads.front().has_folder_key_folder_id());
    EXPECT_FALSE(reads.front().has_folder_parent_id());
}

// One opening reads the key once, and the editor opens from the record whose
// conditions were checked: here the owner takes View away the moment after.
TEST_F(GrantedKeys, OpenDocumentReadsTheKeyOnceAndTheEditorOpensFromTheCheckedKey)
{
    DocumentKeysView* window = openDocumentKeys();
    ASSERT_NE(window, nullptr);
    int reads = 0;
    std::uint32_t checked = 0;
    // The override wraps each request. `answer` builds the reply from the store as it stands; only
    // after that, on each key read, the Agenda key of user 1 loses bit 0 of its permissions. Its
    // permissions at the first read are kept in `checked`. A second read would find the key
    // without View and refuse it, so reads == 1 and an editor showing `checked` together prove
    // that the one checked record reached the editor.
    client.server().setOverride([this, &reads, &checked](const testserver::Request& request,
                                                         const std::function<testserver::Outcome()>& answer) {
        const testserver::Outcome outcome = answer();
        if (request.majorOpcode != common::SelectDocumentKey)
            return outcome;
        ++reads;
        for (bd::DocumentKey& key : client.store().documentKeys) {
            if (key.document_key_document().document_id() == testserver::SharedAgendaDocumentId &&
                key.document_key_user().user_id() == 1) {
                bd::SecurityDescriptor& descriptor = *key.mutable_document_key_security_descriptor();
                if (reads == 1)
                    checked = descriptor.permissions();
                descriptor.set_permissions(descriptor.permissions() & ~1U);
            }
        }
        return outcome;
    });

    ASSERT_TRUE(openKey(window, "Agenda", "OpenDocument"));
    // The hook is removed before the assertions because it refers to this test's locals; later
    // requests then reach the store unaltered.
    client.server().setOverride(nullptr);

    EXPECT_EQ(reads, 1);
    const std::vector<DocumentEditorView*> editors = client.windows<DocumentEditorView>();
    ASSERT_EQ(editors.size(), 1U);
    EXPECT_EQ(editors.front()->getDocument()->document_security_descriptor().permissions(), checked);
    // Bit 0 set in the checked record shows the key allowed viewing when it was read, although the
    // stored copy no longer does.
    EXPECT_EQ(checked & 1U, 1U);
}

TEST_F(GrantedKeys, AListThatCouldNotBeReadIsSaidAndRefreshReadsItAgain)
{
    const std::uint16_t port = client.server().port();
    // With the server stopped, the window opens with an empty pane, the unread flag on and the
    // label's text shown.
    client.server().stop();
    DocumentKeysView* window = openDocumentKeys();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(pane(window)->topLevelItemCount(), 0);
    EXPECT_TRUE(window->keysUnread());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("KeysUnreadLabel"))->text(),
              QStringLiteral("The document keys could not be read. Choose Refresh to try again."));

    // The server restarts on its old port, asserted equal so that the client's address still
    // reaches it, and then Refresh fills the list.
    ASSERT_EQ(client.server().start(port), port);
    ASSERT_TRUE(client.trigger("Refresh", window));
    EXPECT_GT(pane(window)->topLevelItemCount(), 0);
    EXPECT_FALSE(window->keysUnread());
}

TEST_F(GrantedKeys, TheStandardKeysRefreshAndOpen)
{
    const std::uint16_t port = client.server().port();
    // The server is stopped, so the list starts unread and only the standard Refresh shortcut can
    // fill it. The standard Open shortcut then opens the current row's document.
    client.server().stop();
    DocumentKeysView* window = openDocumentKeys();
    ASSERT_NE(window, nullptr);
    // Window shortcuts fire only in the active window, so the test waits for activation before
    // sending key sequences.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_EQ(client.server().start(port), port);
    QTest::keySequence(window, QKeySequence(QKeySequence::Refresh));
    EXPECT_FALSE(window->keysUnread());
    QTreeWidgetItem* agenda = row(window, "Agenda");
    ASSERT_NE(agenda, nullptr);
    pane(window)->setCurrentItem(agenda);
    QTest::keySequence(window, QKeySequence(QKeySequence::Open));
    EXPECT_EQ(client.windows<DocumentEditorView>().size(), 1U);
}

TEST_F(GrantedKeys, AnUnreadableReplyIsSaidLikeNoReply)
{
    // The folder-key read answers with a body the client cannot parse. The window treats that like
    // an unreachable server: the pane stays empty and the unread flag is set.
    client.server().setHandler(common::SelectFolderKey, [](const testserver::Request&) {
        return testserver::Outcome{0, 0, std::string("\xff\xff\xff", 3), {}};
    });
    FolderKeysView* window = openFolderKeys();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(pane(window)->topLevelItemCount(), 0);
    EXPECT_TRUE(window->keysUnread());
}

TEST_F(GrantedKeys, TheCaptionNamesTheServerWhenOneIsSet)
{
    DocumentKeysView* documents = openDocumentKeys();
    FolderKeysView* folders = openFolderKeys();
    ASSERT_TRUE(documents && folders);
    // Each caption ends with the server name in brackets. With an empty name, the suffix is left
    // out.
    EXPECT_EQ(documents->windowTitle(), QStringLiteral("My Document Keyring [127.0.0.1]"));
    EXPECT_EQ(folders->windowTitle(), QStringLiteral("My Folder Keyring [127.0.0.1]"));

    const std::string server = MessageDispatcher::getServerName();
    // The server name is process-wide state that a window reads when it is built, so it is blanked
    // only for this one construction and restored before the check.
    MessageDispatcher::setServerName("");
    DocumentKeysView unnamed;
    MessageDispatcher::setServerName(server);
    EXPECT_EQ(unnamed.windowTitle(), QStringLiteral("My Document Keyring"));
}

// The owner changes the key after the holder's window listed it: the row
// still shows the key as it was, but opening judges it as it stands now.
struct OwnerChange {
    // Label that PrintTo shows when a case fails.
    const char* what;
    // When true, the change applies to user 1's key of the Shared folder instead of the Agenda
    // document key.
    bool folder;
    // Applied to the stored security descriptor; null: the key is taken back.
    void (*change)(bd::SecurityDescriptor&);
    // Exact text of the message the opening must show.
    const char* warning;
};

// Lets gtest print a case as its label and target, such as "expired (folder)", instead of raw
// bytes.
void PrintTo(const OwnerChange& c, std::ostream* out)
{
    *out << c.what << (c.folder ? " (folder)" : " (document)");
}

// ownerChanges edits the store under the store mutex, after the window has listed the key and
// before the opening. When change is null it erases every matching key; otherwise it applies
// change to each matching key's descriptor.
class GrantedKeyChangedSinceListed : public GrantedKeys, public ::testing::WithParamInterface<OwnerChange> {
protected:
    // Agenda and the Shared folder, both usable when the window lists them.
    void ownerChanges()
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        testserver::DemoStore& store = client.store();
        if (GetParam().folder) {
            const auto held = [](const bd::FolderKey& key) {
                return key.folder_key_folder().folder_id() == testserver::SharedFolderId &&
                       key.folder_key_user().user_id() == 1;
            };
            if (GetParam().change == nullptr) {
                std::erase_if(store.folderKeys, held);
                return;
            }
            for (bd::FolderKey& key : store.folderKeys) {
                if (held(key))
                    GetParam().change(*key.mutable_folder_key_security_descriptor());
            }
            return;
        }
        const auto held = [](const bd::DocumentKey& key) {
            return key.document_key_document().document_id() == testserver::SharedAgendaDocumentId &&
                   key.document_key_user().user_id() == 1;
        };
        if (GetParam().change == nullptr) {
            std::erase_if(store.documentKeys, held);
            return;
        }
        for (bd::DocumentKey& key : store.documentKeys) {
            if (held(key))
                GetParam().change(*key.mutable_document_key_security_descriptor());
        }
    }
};

TEST_P(GrantedKeyChangedSinceListed, OpeningRefusesWithTheWarningOfTheKeyAsItStandsNow)
{
    const bool folder = GetParam().folder;
    QWidget* window = folder ? static_cast<QWidget*>(openFolderKeys()) : openDocumentKeys();
    ASSERT_NE(window, nullptr);
    const char* name = folder ? "Shared" : "Agenda";
    ASSERT_NE(row(window, name), nullptr);
    const std::size_t browsers = client.windows<DocumentBrowserView>().size();
    // The row was listed first, so it still shows the key as it was read; the change happens
    // between the listing and the opening.
    ownerChanges();
    // Any dialog is cancelled, so a passcode prompt could not let the key through; exactly one
    // message call is still expected.
    client.prompter().onDialog = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
    const std::size_t before = client.prompter().calls.size();

    ASSERT_TRUE(openKey(window, name, folder ? "OpenFolder" : "OpenDocument"));

    const auto& calls = client.prompter().calls;
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().kind, utils::ScriptedPrompter::Kind::Message);
    EXPECT_EQ(calls.back().title, QStringLiteral("Access denied."));
    EXPECT_EQ(calls.back().text, QString::fromUtf8(GetParam().warning));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(client.windows<DocumentEditorView>().empty());
    EXPECT_EQ(client.windows<DocumentBrowserView>().size(), browsers);
}

INSTANTIATE_TEST_SUITE_P(
    Owner, GrantedKeyChangedSinceListed,
    ::testing::ValuesIn([] {
        // Each change is listed twice, document first and then its folder twin, giving eight
        // cases. Switched off clears bit 0 of active, expired sets a date before the pinned clock,
        // View taken away clears permission bit 0, and a null change takes the key back.
        const OwnerChange changes[] = {
            {"switched off", false, [](bd::SecurityDescriptor& d) { d.set_active(d.active() & ~1U); },
             "Key not active."},
            {"expired", false, [](bd::SecurityDescriptor& d) { d.set_expiration_date("2026-03-01 00:00:00"); },
             "Key has expired."},
            {"View taken away", false, [](bd::SecurityDescriptor& d) { d.set_permissions(d.permissions() & ~1U); },
             "Key view permission denied."},
            {"taken back", false, nullptr, "You no longer hold this key: its owner has taken it back."},
        };
        std::vector<OwnerChange> both;
        for (const OwnerChange& change : changes) {
            both.push_back(change);
            OwnerChange onFolder = change;
            onFolder.folder = true;
            both.push_back(onFolder);
        }
        return both;
    }()));

// A passcode the owner added after the listing is asked for; a cancelled
// keypad opens nothing, the new passcode opens.
TEST_F(GrantedKeys, APasscodeAddedSinceTheListingIsAskedBeforeTheDocumentOpens)
{
    DocumentKeysView* window = openDocumentKeys();
    ASSERT_NE(window, nullptr);
    {
        // Copies the Vault key's passcode onto the stored Agenda key; if several Vault keys match,
        // the last one found wins. The second opening types the demo passcode, so the test relies
        // on Vault's passcode being that one.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        const bd::DocumentKey* vault = nullptr;
        for (const bd::DocumentKey& key : client.store().documentKeys) {
            if (key.document_key_document().document_id() == testserver::VaultDocumentId)
                vault = &key;
        }
        ASSERT_NE(vault, nullptr);
        const std::string passcode = vault->document_key_security_descriptor().password();
        for (bd::DocumentKey& key : client.store().documentKeys) {
            if (key.document_key_document().document_id() == testserver::SharedAgendaDocumentId)
                key.mutable_document_key_security_descriptor()->set_password(passcode);
        }
    }
    std::size_t keypads = 0;
    // Counts the keypads shown and cancels every dialog.
    client.prompter().onDialog = [&keypads](QDialog& dialog) {
        keypads += dynamic_cast<PasscodeDialog*>(&dialog) != nullptr ? 1 : 0;
        return static_cast<int>(QDialog::Rejected);
    };
    ASSERT_TRUE(openKey(window, "Agenda", "OpenDocument"));
    EXPECT_EQ(keypads, 1U);
    EXPECT_EQ(client.prompter().calls.back().text, QStringLiteral("Incorrect password!"));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(client.windows<DocumentEditorView>().empty());

    client.prompter().onDialog = passcodegestures::TypePasscode(testserver::DemoKeyPasscode);
    ASSERT_TRUE(openKey(window, "Agenda", "OpenDocument"));
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(client.windows<DocumentEditorView>().size(), 1U);
}

// One opening asks for the passcode once: the new browser does not check
// the key the granted keys window checked. A cancelled or wrong passcode
// opens no browser at all.
TEST_F(GrantedKeys, OpenFolderAsksTheKeysPasscodeOnceAndARefusedOneOpensNoBrowser)
{
    FolderKeysView* window = openFolderKeys();
    ASSERT_NE(window, nullptr);
    const std::size_t browsers = client.windows<DocumentBrowserView>().size();
    std::size_t keypads = 0;
    // Wraps an answer so that each passcode dialog shown is counted before it is answered. keypads
    // is reset before each opening.
    const auto counting = [&keypads](std::function<int(QDialog&)> answer) {
        return [&keypads, answer](QDialog& dialog) {
            keypads += dynamic_cast<PasscodeDialog*>(&dialog) != nullptr ? 1 : 0;
            return answer(dialog);
        };
    };

    // The empty entry cancels the keypad, and the other entry types a wrong passcode. Each such
    // opening shows exactly one keypad and adds two prompter calls, the keypad and the
    // incorrect-passcode message, and it adds no browser.
    for (const char* refused : {"", "1357"}) {
        keypads = 0;
        client.prompter().onDialog =
            counting(*refused == '\0' ? std::function<int(QDialog&)>([](QDialog&) { return static_cast<int>(QDialog::Rejected); })
                                      : passcodegestures::TypePasscode(refused));
        const std::size_t before = client.prompter().calls.size();
        ASSERT_TRUE(openKey(window, "Vault", "OpenFolder"));
        EXPECT_EQ(keypads, 1U) << refused;
        ASSERT_EQ(client.prompter().calls.size(), before + 2) << refused;
        EXPECT_EQ(client.prompter().calls.back().text, QStringLiteral("Incorrect password!"));
        EXPECT_EQ(client.windows<DocumentBrowserView>().size(), browsers) << refused;
    }

    keypads = 0;
    client.prompter().onDialog = counting(passcodegestures::TypePasscode(testserver::DemoKeyPasscode));
    const std::size_t before = client.prompter().calls.size();
    ASSERT_TRUE(openKey(window, "Vault", "OpenFolder"));
    EXPECT_EQ(keypads, 1U);
    // The right passcode adds only the keypad to the prompter, plus one browser. keypads stays at
    // 1, so the new browser does not ask for the passcode again.
    EXPECT_EQ(client.prompter().calls.size(), before + 1);
    const std::vector<DocumentBrowserView*> opened = client.windows<DocumentBrowserView>();
    ASSERT_EQ(opened.size(), browsers + 1);
}

} // namespace

// The document and folder keyrings through the whole client, against the
// test server: opened from the browser, they list the keys the demo user
// gave; ticks are saved, reverted or offered at closing; keys are created
// and deleted; each property wizard writes its value at once, shows it in
// the row and tells the owner when the server refuses it.

#include <gtest/gtest.h>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QPointer>
#include <QSignalBlocker>
#include <QTemporaryFile>
#include <QTime>
#include <QTimeEdit>
#include <QWizard>

#include "createdocumentkeywizard.h"
#include "democontent.h"
#include "demokeys.h"
#include "documentbrowserview.h"
#include "documentkeyringpanetreewidget.h"
#include "documentkeyringview.h"
#include "folderkeyringpanetreewidget.h"
#include "folderkeyringview.h"
#include "deletedocumentkeyreply3.pb.h"
#include "ercode.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "insertfolderkeyreply3.pb.h"
#include "opcode.h"
#include "recordmetatypes.h"
#include "scopedtz.h"
#include "keycreationpages.h"
#include "selectuserswidget.h"
#include "serverreplies.h"
#include "timezonedatabase.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "updatefolderkeyreply3.pb.h"
#include "utils.h"
#include "windowharness.h"

namespace {

namespace bd = brel::data;

using testserver::DemoPlanDocumentId;
using testserver::DemoProjectsFolderId;
using testserver::NamelessUserId;

// A refusal in the form a server chooses: an error code besides the
// diagnostics, or error codes (0, 0) with only the diagnostics naming it.
template <class Reply>
testserver::Outcome Refusal(testserver::RefusalForm form)
{
    Reply reply;
    reply.mutable_sql_diag_rec()->set_sqlc(testserver::PackSqlstate("23514"));
    reply.mutable_sql_diag_rec()->set_sqls("23514");
    reply.mutable_sql_diag_rec()->set_sqlm("check violation");
    testserver::Outcome outcome = testserver::Answer(reply);
    if (form != testserver::RefusalForm::DiagnosticsOnly) {
        outcome.majorErcode = common::DatabaseExecuteStatementEr;
        outcome.minorErcode = 1;
    }
    return outcome;
}

// A refusal of the operation: a change without a reply message has only
// the error code to refuse with.
testserver::Outcome RefusalOf(common::Opcode major, testserver::RefusalForm form)
{
    switch (major) {
    case common::InsertDocumentKey: return Refusal<bd::InsertDocumentKeyReply>(form);
    case common::UpdateDocumentKey: return Refusal<bd::UpdateDocumentKeyReply>(form);
    case common::DeleteDocumentKey: return Refusal<bd::DeleteDocumentKeyReply>(form);
    case common::InsertFolderKey: return Refusal<bd::InsertFolderKeyReply>(form);
    case common::UpdateFolderKey: return Refusal<bd::UpdateFolderKeyReply>(form);
    default: return testserver::Failure(common::DatabaseExecuteStatementEr);
    }
}

// Three bytes of a field tag that never ends: no reply message parses them.
const std::string Garbled("\xff\xff\xff", 3);

struct Sent {
    common::Opcode major;
    common::Opcode minor;
    std::string body;
};

// Each test starts logged on, with the document browser open and the prompter's log empty. Opened
// keyrings are recorded, so `sent` holds what the client emitted, while the server's request log
// and store show the other side.
class Keyrings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each step needs the one before it: the browser can only be triggered after log-on, and
        // an assertion in SetUp stops the test at the first failure.
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
        ASSERT_TRUE(client.trigger("DocumentBrowser"));
        // The regions the hours wizard offers, as start-up loads them.
        TimeZoneDatabase* zones = ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
        if (zones->getTimeZoneDatabase().region_list().empty()) {
            QTemporaryFile table;
            zones->loadFromFile(
                utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.tmz"), table).toStdString());
        }
        // Takes the first document browser window as the one every helper opens keyrings from.
        browser = client.windows<DocumentBrowserView>().front();
        // Prompts raised during log-on are dropped, so `messages()` in a test sees only that
        // test's prompts.
        client.prompter().calls.clear();
    }

    // Deferred deletions are normally done by the event loop. Flushing them here means a window
    // that scheduled its own deletion on close is gone before a QPointer to it is checked.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the keyring through the browser, as the owner would, and returns the window showing
    // `documentId`. It returns nullptr when none does, as when the key listing cannot be read.
    DocumentKeyringView* openDocumentKeyring(int documentId = DemoPlanDocumentId)
    {
        bd::Document document;
        {
            // The store is shared with the server side, so it is read under `storeMutex`. The
            // document is copied out so the browser call runs without the lock; the server's
            // handlers run under that lock too.
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            document = client.store().documents.at(documentId);
        }
        browser->openDocumentKeyring(document);
        // Matches on document id because several document keyrings can be open at once, as in the
        // deletion test.
        for (DocumentKeyringView* window : client.windows<DocumentKeyringView>()) {
            if (window->getDocumentId() == documentId) {
                record(window);
                return window;
            }
        }
        // A failed open leaves no window to record, so nothing from it lands in `sent`.
        return nullptr;
    }

    // Unlike the document variant, this succeeds only when exactly one folder keyring window
    // exists; any other count gives nullptr.
    FolderKeyringView* openFolderKeyring()
    {
        bd::Folder folder;
        {
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            // `at()` throws if the demo folder is missing from the store, rather than opening a
            // keyring for an empty folder.
            folder = client.store().folders.at(DemoProjectsFolderId);
        }
        browser->openFolderKeyring(folder);
        const std::vector<FolderKeyringView*> windows = client.windows<FolderKeyringView>();
        if (windows.size() != 1)
            return nullptr;
        record(windows.front());
        return windows.front();
    }

    // Records every request the window emits through `deliverRequest`. Requests sent by the
    // browser itself are not recorded.
    void record(AbstractMainWindow* window)
    {
        QObject::connect(window, &AbstractMainWindow::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& body) {
                             sent.push_back({major, minor, body});
                         });
    }

    // Counts recorded client requests with this major opcode, whatever the minor.
    // `serverRequestsOf` counts what reached the server instead.
    std::size_t sentOf(common::Opcode major) const
    {
        return static_cast<std::size_t>(
            std::count_if(sent.begin(), sent.end(), [major](const Sent& s) { return s.major == major; }));
    }

    // Finds the first tree pane under the window; each keyring holds one.
    static KeyringPaneTreeWidget* pane(QWidget* window) { return window->findChild<KeyringPaneTreeWidget*>(); }

    // Makes the user's key row current, so Save, Delete, Revert and the property wizards act on
    // it. With no row for the user it returns nullptr and leaves the selection as it was.
    static QTreeWidgetItem* select(QWidget* window, int userId)
    {
        QTreeWidgetItem* row = pane(window)->keyRow(userId);
        if (row != nullptr)
            pane(window)->setCurrentItem(row);
        return row;
    }

    // Lists column 0 of the key rows in pane order, not sorted; a user whose row has no name gives
    // an empty string.
    static std::vector<std::string> names(QWidget* window)
    {
        std::vector<std::string> found;
        for (QTreeWidgetItem* row : pane(window)->keyRows())
            found.push_back(row->text(0).toStdString());
        return found;
    }

    // Returns the stored descriptor of the user's key on the document. With no such key it returns
    // a default descriptor, whose fields read as zero or empty.
    bd::SecurityDescriptor storedDocumentKey(int userId, int documentId = DemoPlanDocumentId)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        for (const bd::DocumentKey& key : client.store().documentKeys) {
            if (key.document_key_document().document_id() == documentId &&
                key.document_key_user().user_id() == userId)
                return key.document_key_security_descriptor();
        }
        return {};
    }

    // Returns the revision the user's key on Plan is pinned to. When there is no key it returns
    // "(none)", which keeps a missing key apart from any stored revision.
    std::string storedRevision(int userId)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        for (const bd::DocumentKey& key : client.store().documentKeys) {
            if (key.document_key_document().document_id() == DemoPlanDocumentId &&
                key.document_key_user().user_id() == userId)
                return key.document_key_document_revision();
        }
        return "(none)";
    }

    // Looks for the key in the store itself, so it shows what the server kept, not what the window
    // shows.
    bool documentKeyStored(int userId)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return std::any_of(client.store().documentKeys.begin(), client.store().documentKeys.end(),
                           [userId](const bd::DocumentKey& key) {
                               return key.document_key_document().document_id() == DemoPlanDocumentId &&
                                      key.document_key_user().user_id() == userId;
                           });
    }

    // Answers the next wizard with these fields, finished.
    void answerWizard(std::vector<std::pair<const char*, QVariant>> fields)
    {
        // The fields are captured by value because the callback runs later, inside the triggered
        // action. They are set by name and the wizard is accepted without stepping through its
        // pages, so the pages' own checks are not exercised.
        client.prompter().onWizard = [fields](QWizard& wizard) {
            for (const auto& [name, value] : fields)
                wizard.setField(QString::fromLatin1(name), value);
            return static_cast<int>(QDialog::Accepted);
        };
    }

    // Keeps only message boxes from the prompter log, in the order shown; wizard calls are
    // skipped.
    std::vector<QString> messages()
    {
        std::vector<QString> texts;
        for (const auto& call : client.prompter().calls) {
            if (call.kind == utils::ScriptedPrompter::Kind::Message)
                texts.push_back(call.text);
        }
        return texts;
    }

    // The server carries the operation out when applied, but its answer
    // arrives garbled: the client gets no usable reply.
    void loseAnswersTo(common::Opcode major, bool applied = true)
    {
        // The override sees every request; other opcodes get the normal handler's answer
        // unchanged. With `applied` false that handler is never called, so the store stays as it
        // was and the change is lost outright.
        client.server().setOverride(
            [major, applied](const testserver::Request& request,
                             const std::function<testserver::Outcome()>& handlerAnswer) {
                if (request.majorOpcode != major)
                    return handlerAnswer();
                testserver::Outcome outcome;
                if (applied)
                    outcome = handlerAnswer();
                // Zero error codes with a body no reply can parse leave the client unable to tell
                // success from refusal.
                outcome.majorErcode = 0;
                outcome.minorErcode = 0;
                outcome.body = Garbled;
                return outcome;
            });
    }

    void refuse(common::Opcode major, testserver::RefusalForm form)
    {
        // Replaces the handler for this opcode for the rest of the test: every request of it is
        // refused, and the store is never touched.
        client.server().setHandler(major, [major, form](const testserver::Request&) { return RefusalOf(major, form); });
    }

    // Counts the requests that reached the server, which shows whether a failed change was sent
    // again.
    int serverRequestsOf(common::Opcode major)
    {
        int count = 0;
        for (const testserver::Request& request : client.server().requests())
            count += request.majorOpcode == major ? 1 : 0;
        return count;
    }

    // Document-key twin of `documentKeyStored`, bound to the Projects folder.
    bool folderKeyStored(int userId)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return std::any_of(client.store().folderKeys.begin(), client.store().folderKeys.end(),
                           [userId](const bd::FolderKey& key) {
                               return key.folder_key_folder().folder_id() == DemoProjectsFolderId &&
                                      key.folder_key_user().user_id() == userId;
                           });
    }

    // Answers the next creation wizard with these users chosen.
    void chooseUsers(std::vector<int> ids)
    {
        // Users are looked up now, under the lock, and copied into the callback, since the wizard
        // runs later; `at()` throws for an unknown id.
        std::vector<bd::User> users;
        {
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            for (const int id : ids)
                users.push_back(client.store().accounts.at(id).user);
        }
        client.prompter().onWizard = [users](QWizard& wizard) {
            auto* picker = wizard.findChild<SelectUsersWidget*>();
            // A wizard without a user picker is rejected, so the action ends without creating a
            // key.
            if (picker == nullptr)
                return static_cast<int>(QDialog::Rejected);
            for (const bd::User& user : users)
                picker->addUser(user);
            return static_cast<int>(QDialog::Accepted);
        };
    }

    // The client under test, with its server, store and scripted prompter; it lives as long as the
    // fixture.
    harness::WindowHarness client;
    // The browser window found in SetUp; every keyring in these tests is opened from it.
    DocumentBrowserView* browser = nullptr;
    // Requests from recorded keyrings, in emission order; tests clear it between phases to count
    // one phase at a time.
    std::vector<Sent> sent;
};

TEST_F(Keyrings, TheBrowserOpensOneKeyringPerDocumentWithTheKeysTheOwnerGave)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Plan Document Keyring")));
    // Rows follow the pane's order, not alphabetical order, and the third row's name text is
    // empty.
    EXPECT_EQ(names(window), (std::vector<std::string>{"Factor, Milo", "Archer, Ada", ""}));
    // Column 5 of user 3's row shows the session duration as text.
    EXPECT_EQ(pane(window)->keyRows()[1]->text(5), QStringLiteral("90 minutes"));
    EXPECT_FALSE(window->isModified());

    // A second open returns the window already showing Plan instead of making another one.
    EXPECT_EQ(openDocumentKeyring(), window);
    EXPECT_EQ(client.windows<DocumentKeyringView>().size(), 1U);

    FolderKeyringView* folder = openFolderKeyring();
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->windowTitle().startsWith(QStringLiteral("Projects Folder Keyring")));
    // The folder keyring lists the same holders in its own order, with the empty name first.
    EXPECT_EQ(names(folder), (std::vector<std::string>{"", "Archer, Ada", "Factor, Milo"}));
}

TEST_F(Keyrings, SaveWritesTheTickedKeyAndSaveAllOnlyTheChangedOnes)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    QTreeWidgetItem* milo = pane(window)->keyRow(2);
    QTreeWidgetItem* ada = pane(window)->keyRow(3);
    // Each key row has group rows under it. This ticks column 0 of the second row of user 2's
    // first group (Update) and clears column 1 of the seventh row of user 3's second group
    // (Sunday).
    milo->child(0)->child(1)->setCheckState(0, Qt::Checked);  // Update
    ada->child(1)->child(6)->setCheckState(1, Qt::Unchecked);  // Sunday
    ASSERT_TRUE(window->isModified());

    select(window, 2);
    // Save writes only the selected key. User 2's row becomes clean, while the window stays
    // modified by user 3's edit.
    ASSERT_TRUE(client.trigger("Save", window));
    // Update is bit 1 of the permissions word, 0x2, as the later permission test names it too.
    EXPECT_EQ(storedDocumentKey(2).permissions() & 0x2u, 0x2u);
    EXPECT_FALSE(pane(window)->isModifiedRow(milo));
    EXPECT_TRUE(window->isModified());

    sent.clear();
    // Save All sends just one update, for user 3's still-changed key, because user 2's was already
    // saved.
    ASSERT_TRUE(client.trigger("SaveAll", window));
    EXPECT_EQ(sentOf(common::UpdateDocumentKey), 1U);
    // The cleared Sunday box shows in the store as bit 13 of `active` being zero.
    EXPECT_EQ(storedDocumentKey(3).active() & (1u << 13), 0u);
    EXPECT_FALSE(window->isModified());

    // Nothing changed: neither Save nor Save All writes anything.
    sent.clear();
    // With no row modified, Save All and then Save on the still-selected row emit nothing at all.
    ASSERT_TRUE(client.trigger("SaveAll", window));
    ASSERT_TRUE(client.trigger("Save", window));
    EXPECT_TRUE(sent.empty());
}

TEST_F(Keyrings, TheFolderKeyringSavesOnlyChangedKeys)
{
    FolderKeyringView* window = openFolderKeyring();
    ASSERT_NE(window, nullptr);
    // Nothing has been edited yet, so saving the selected folder key sends nothing.
    select(window, 3);
    ASSERT_TRUE(client.trigger("Save", window));
    EXPECT_TRUE(sent.empty());
    // Clearing Search on user 3's folder key makes exactly one update, and the window is clean
    // after it.
    pane(window)->keyRow(3)->child(0)->child(1)->setCheckState(0, Qt::Unchecked);  // Search
    ASSERT_TRUE(client.trigger("Save", window));
    ASSERT_EQ(sentOf(common::UpdateFolderKey), 1U);
    EXPECT_FALSE(window->isModified());
}

TEST_F(Keyrings, RevertAndRevertAllPutTheStoredKeysBackAndSendNothing)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    // Column 1 of a key row is a tick of its own; clearing it marks both keys as changed.
    for (int user : {2, 3})
        pane(window)->keyRow(user)->setCheckState(1, Qt::Unchecked);
    select(window, 2);
    // Selects a group row instead of the key row; Revert still restores user 2's key and leaves
    // user 3's modified.
    pane(window)->setCurrentItem(pane(window)->keyRow(2)->child(1));  // a group row acts on its key
    ASSERT_TRUE(client.trigger("Revert", window));
    EXPECT_EQ(pane(window)->keyRow(2)->checkState(1), Qt::Checked);
    EXPECT_TRUE(pane(window)->isModifiedRow(pane(window)->keyRow(3)));
    ASSERT_TRUE(client.trigger("RevertAll", window));
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(pane(window)->keyRow(3)->checkState(1), Qt::Checked);
    // Revert and Revert All use the keys the window already holds, so no request is emitted.
    EXPECT_TRUE(sent.empty());
}

TEST_F(Keyrings, DeleteAsksFirstAndTheRowGoesWithTheServersKey)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    select(window, 3);
    // Prompt answers are consumed in order. Cancel answers the confirmation, so nothing is sent
    // and one message was shown.
    client.prompter().buttons.push_back(QMessageBox::Cancel);
    ASSERT_TRUE(client.trigger("Delete", window));
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(messages().size(), 1U);
    // The confirmation names the holder first name first, while the row shows surname, first name.
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("Delete document key for Ada Archer?")));

    client.prompter().buttons.push_back(QMessageBox::Ok);
    ASSERT_TRUE(client.trigger("Delete", window));
    // Once confirmed, one delete is sent, the row is gone, two rows are left and the store no
    // longer has the key.
    EXPECT_EQ(sentOf(common::DeleteDocumentKey), 1U);
    EXPECT_EQ(pane(window)->keyRow(3), nullptr);
    EXPECT_EQ(names(window), (std::vector<std::string>{"Factor, Milo", ""}));
    EXPECT_FALSE(documentKeyStored(3));
}

TEST_F(Keyrings, NewInsertsOneKeyPerChosenUserAndRowsComeFromTheReplies)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    // Users 4 and 5 are added straight to the creation wizard's user picker, each looked up under
    // the store lock.
    client.prompter().onWizard = [this](QWizard& wizard) {
        auto& create = static_cast<CreateDocumentKeyWizard&>(wizard);
        for (const int id : {4, 5}) {
            bd::User user;
            {
                const std::lock_guard<std::mutex> lock(client.server().storeMutex());
                user = client.store().accounts.at(id).user;
            }
            create.getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->addUser(user);
        }
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(client.trigger("New", window));
    // One insert per chosen user; two new rows on top of the three listed makes five.
    EXPECT_EQ(sentOf(common::InsertDocumentKey), 2U);
    EXPECT_EQ(names(window).size(), 5U);
    EXPECT_NE(pane(window)->keyRow(4), nullptr);
    EXPECT_NE(pane(window)->keyRow(5), nullptr);
    EXPECT_TRUE(documentKeyStored(5));

    // Another window's insert for this document shows here; an update of
    // the key opener's kind (minor -33) does not.
    bd::InsertDocumentKeyRequest insert;
    *insert.mutable_document_key() = GetDocumentKey(pane(window)->keyRow(4));
    insert.mutable_document_key()->mutable_document_key_user()->set_user_id(6);
    // Sent through the browser, so it is not in `sent`. The keyring still shows the new key as a
    // row for user 6, copied from user 4's key.
    browser->sendRequest(common::InsertDocumentKey, common::DefaultOpcode, insert.SerializeAsString());
    EXPECT_NE(pane(window)->keyRow(6), nullptr);
    bd::UpdateDocumentKeyRequest quiet;
    *quiet.mutable_document_key() = GetDocumentKey(pane(window)->keyRow(6));
    quiet.mutable_document_key()->mutable_document_key_security_descriptor()->set_session_duration(60);
    // The minor opcode `OpenDocumentKeyAction` marks this update. It sets a 60-second session, yet
    // the row keeps 0, so the keyring does not apply updates carrying it.
    browser->sendRequest(common::UpdateDocumentKey, common::OpenDocumentKeyAction, quiet.SerializeAsString());
    EXPECT_EQ(GetDocumentKey(pane(window)->keyRow(6)).document_key_security_descriptor().session_duration(), 0);

    // A cancelled wizard makes no key.
    sent.clear();
    // With no wizard callback the test expects the action to end with nothing emitted.
    client.prompter().onWizard = nullptr;
    ASSERT_TRUE(client.trigger("New", window));
    EXPECT_TRUE(sent.empty());
}

// One row of the hours table: the input for the wizard's hours page, then what the key should
// hold. A null `storedFrom` marks input that must be refused.
struct HoursCase {
    // Used as the test-name suffix, so it must be a valid test identifier.
    const char* name;
    bool restricted;
    QTime from, to;
    // Region text for the combo box; an empty string means leaving it with no selection.
    const char* region;
    // What the key holds afterwards; nothing stored when from is null.
    const char* storedFrom;
    const char* storedTo;
    const char* storedRegion;
    // The refused case gives the start of the one expected message; the other cases show none.
    const char* message;  // the start of the warning, or "" for none
};

class KeyringHours : public Keyrings, public ::testing::WithParamInterface<HoursCase> {};

TEST_P(KeyringHours, AreWrittenAtOnceOrRefusedWithAMessage)
{
    const HoursCase& c = GetParam();
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    select(window, 2);
    client.prompter().onWizard = [&c](QWizard& wizard) {
        // The first `next()` moves past the opening page to the hours page; the second one after
        // the inputs finishes the wizard.
        wizard.next();
        wizard.findChild<QRadioButton*>(QString::fromLatin1(c.restricted ? "restrictedHours" : "unrestrictedHours"))
            ->setChecked(true);
        wizard.findChild<QTimeEdit*>(QStringLiteral("fromTime"))->setTime(c.from);
        {
            // The page keeps To from going before From; the keyring must
            // still store hours over midnight it is handed.
            auto* to = wizard.findChild<QTimeEdit*>(QStringLiteral("toTime"));
            // With signals blocked, the page's handler cannot move To after From, so 22:00 to
            // 06:00 reaches the keyring exactly as entered.
            const QSignalBlocker keep(to);
            to->setTime(c.to);
        }
        auto* region = wizard.findChild<QComboBox*>(QStringLiteral("region"));
        // Index -1 leaves the combo box with no region chosen.
        if (*c.region == '\0')
            region->setCurrentIndex(-1);
        else
            region->setCurrentText(QString::fromLatin1(c.region));
        wizard.next();
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(client.trigger("SetActiveHours", window));
    const bd::SecurityDescriptor stored = storedDocumentKey(2);
    // Refused input sends no update, shows exactly one message starting with the case's text, and
    // the key keeps its stored start of 00:00:00.
    if (c.storedFrom == nullptr) {
        EXPECT_EQ(sentOf(common::UpdateDocumentKey), 0U);
        ASSERT_EQ(messages().size(), 1U);
        EXPECT_TRUE(messages()[0].startsWith(QString::fromLatin1(c.message)));
        EXPECT_EQ(stored.active_from(), "00:00:00");
        return;
    }
    // Accepted input is written at once with one update and no message, and afterwards the window
    // holds no unsaved change.
    EXPECT_EQ(sentOf(common::UpdateDocumentKey), 1U);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(stored.active_from(), c.storedFrom);
    EXPECT_EQ(stored.active_to(), c.storedTo);
    EXPECT_EQ(stored.active_region(), c.storedRegion);
    EXPECT_FALSE(window->isModified());
}

// Example: Equal gives 9:00 at both ends and stores 00:00:00 at each end with no region, the same
// as Unrestricted.
INSTANTIATE_TEST_SUITE_P(
    Keyrings, KeyringHours,
    ::testing::Values(
        HoursCase{"Restricted", true, QTime(8, 0), QTime(17, 30), "Europe/Berlin", "08:00:00", "17:30:00",
                  "Europe/Berlin", ""},
        HoursCase{"Overnight", true, QTime(22, 0), QTime(6, 0), "Asia/Tokyo", "22:00:00", "06:00:00", "Asia/Tokyo",
                  ""},
        HoursCase{"Unrestricted", false, QTime(8, 0), QTime(9, 0), "Europe/Berlin", "00:00:00", "00:00:00", "", ""},
        // Equal ends restrict nothing, as the wizard's last page says.
        HoursCase{"Equal", true, QTime(9, 0), QTime(9, 0), "Europe/Berlin", "00:00:00", "00:00:00", "", ""},
        HoursCase{"NoRegion", true, QTime(8, 0), QTime(9, 0), "", nullptr, nullptr, nullptr,
                  "Choose the time zone of the active hours."}),
    [](const ::testing::TestParamInfo<HoursCase>& param) { return std::string(param.param.name); });

TEST_F(Keyrings, SessionDurationIsStoredInSeconds)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    select(window, 2);
    // Each case gives the amount and unit put into the wizard, then the seconds stored and the
    // text shown in column 5.
    const struct {
        bool restricted;
        int amount;
        int unit;
        int seconds;
        const char* shown;
    } cases[] = {{true, 90, 0, 5400, "90 minutes"}, {true, 2, 1, 7200, "2 hours"}, {false, 5, 1, 0, ""}};
    for (const auto& c : cases) {
        // All cases run in one test on one row, so failures are labelled by their expected
        // seconds.
        SCOPED_TRACE(c.seconds);
        answerWizard({{"restrictedDuration", c.restricted}, {"durationSpinBox", c.amount}, {"durationComboBox", c.unit}});
        ASSERT_TRUE(client.trigger("SetSessionDuration", window));
        EXPECT_EQ(storedDocumentKey(2).session_duration(), c.seconds);
        EXPECT_EQ(pane(window)->keyRow(2)->text(5), QString::fromLatin1(c.shown));
    }
}

TEST_F(Keyrings, ExpirationIsTheStartOfTheChosenDayOnThisMachine)
{
    const struct {
        const char* zone;
        const char* stored;
    } cases[] = {{"Asia/Tokyo", "2027-06-09 15:00:00"}, {"America/New_York", "2027-06-10 04:00:00"}};
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    select(window, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // The machine's time zone changes only inside the loop body, so each case converts the
        // same chosen day.
        const ScopedTz zone(c.zone);
        answerWizard({{"expirationDateCalendar", QDate(2027, 6, 10)}});
        ASSERT_TRUE(client.trigger("SetExpirationDate", window));
        EXPECT_EQ(storedDocumentKey(3).expiration_date(), c.stored);
        // Shown back in local time: the chosen day at midnight.
        EXPECT_TRUE(pane(window)->keyRow(3)->text(6).startsWith(QStringLiteral("2027-06-10 00:00:00")));
    }
}

TEST_F(Keyrings, PasscodeIsSetAndRemoved)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    select(window, 2);
    // Picks a radio button by object name, then sets the named fields. The callback is replaced
    // before each trigger.
    const auto choose = [this](const char* button, std::vector<std::pair<const char*, QVariant>> fields) {
        client.prompter().onWizard = [button, fields](QWizard& wizard) {
            wizard.findChild<QRadioButton*>(QString::fromLatin1(button))->setChecked(true);
            for (const auto& [name, value] : fields)
                wizard.setField(QString::fromLatin1(name), value);
            return static_cast<int>(QDialog::Accepted);
        };
    };
    choose("passcode", {{"passcodeIsValid", true}, {"passcode", QStringLiteral("4711")}});
    ASSERT_TRUE(client.trigger("SetPasscode", window));
    // The test checks only the stored length, 64, not the content.
    EXPECT_EQ(storedDocumentKey(2).password().size(), 64U);
    choose("noPasscode", {});
    ASSERT_TRUE(client.trigger("SetPasscode", window));
    // Choosing no passcode stores an empty one, and neither change shows a message.
    EXPECT_EQ(storedDocumentKey(2).password(), "");
    EXPECT_TRUE(messages().empty());
}

TEST_F(Keyrings, RevisionIsTheCurrentOneOrTheChosenStart)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    select(window, 2);
    // The earliest revision the server lists for the document.
    std::string chosen;
    // `chosen` is captured by reference and read inside the callback, while the wizard still
    // exists.
    client.prompter().onWizard = [&chosen](QWizard& wizard) {
        wizard.next();
        wizard.findChild<QRadioButton*>(QStringLiteral("previousRevision"))->setChecked(true);
        auto* list = wizard.findChild<QListWidget*>(QStringLiteral("revisions"));
        // The last row of the list is taken as the earliest revision. With an empty list the row
        // would be -1, which the `chosen.empty()` check below catches.
        list->setCurrentRow(list->count() - 1);
        chosen = wizard.field(QStringLiteral("revisionSysStart")).toString().toStdString();
        wizard.next();
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(client.trigger("SetRevision", window));
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(storedRevision(2), chosen);
    EXPECT_FALSE(pane(window)->keyRow(2)->text(2).isEmpty());
    // Choosing the current revision stores the fixed value 9999-12-31 00:00:00 rather than any
    // listed revision.
    answerWizard({{"currentRevision", true}});
    ASSERT_TRUE(client.trigger("SetRevision", window));
    EXPECT_EQ(storedRevision(2), "9999-12-31 00:00:00");
}

TEST_F(Keyrings, ARefusedChangeStaysInItsRowAndTheOwnerIsTold)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    // Every update now fails with a bare error code, so the store keeps a session of 0.
    client.server().setHandler(common::UpdateDocumentKey,
                               [](const testserver::Request&) { return testserver::Failure(common::ProtoParseFromStringEr); });
    select(window, 2);
    answerWizard({{"restrictedDuration", true}, {"durationSpinBox", 90}, {"durationComboBox", 0}});
    ASSERT_TRUE(client.trigger("SetSessionDuration", window));
    ASSERT_EQ(messages().size(), 1U);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("The server did not save the key.")));
    QTreeWidgetItem* row = pane(window)->keyRow(2);
    // The refused value stays in the row, which stays modified so it can be saved again.
    EXPECT_EQ(row->text(5), QStringLiteral("90 minutes"));
    EXPECT_TRUE(pane(window)->isModifiedRow(row));
    EXPECT_EQ(storedDocumentKey(2).session_duration(), 0);

    // Closing with Save: refused again, told again, and the window stays.
    const QPointer<DocumentKeyringView> alive(window);
    client.prompter().buttons.push_back(QMessageBox::Save);
    window->close();
    settle();
    ASSERT_FALSE(alive.isNull());
    // Example: the first refusal, the close prompt and the second refusal make 3 messages.
    EXPECT_EQ(messages().size(), 3U);  // the prompt and the refusal
}

TEST_F(Keyrings, TheClosePromptsThreeAnswers)
{
    // Order matters: Save comes last because it changes the stored key. After Cancel the window is
    // still open, so it is closed with Discard before the next round, letting the next open make a
    // fresh window.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Discard, QMessageBox::Save}) {
        SCOPED_TRACE(answer);
        DocumentKeyringView* window = openDocumentKeyring();
        ASSERT_NE(window, nullptr);
        const QPointer<DocumentKeyringView> alive(window);
        pane(window)->keyRow(3)->setCheckState(1, Qt::Unchecked);
        sent.clear();
        client.prompter().calls.clear();
        client.prompter().buttons.push_back(answer);
        window->close();
        settle();
        ASSERT_EQ(messages().size(), 1U);
        EXPECT_EQ(messages()[0], QStringLiteral("Do you want to save your changes?"));
        EXPECT_EQ(alive.isNull(), answer != QMessageBox::Cancel);
        EXPECT_EQ(sentOf(common::UpdateDocumentKey), answer == QMessageBox::Save ? 1U : 0U);
        // Bit 0 of `active` is cleared in the store only when the answer was Save.
        EXPECT_EQ((storedDocumentKey(3).active() & 1u) == 0u, answer == QMessageBox::Save);
        if (alive) {
            client.prompter().buttons.push_back(QMessageBox::Discard);
            window->close();
            settle();
        }
    }
    // Without edits it closes at once.
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    const QPointer<DocumentKeyringView> alive(window);
    client.prompter().calls.clear();
    window->close();
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(messages().empty());
}

TEST_F(Keyrings, LoggingOffOffersTheTicksForSaving)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    const QPointer<DocumentKeyringView> alive(window);
    pane(window)->keyRow(3)->setCheckState(1, Qt::Unchecked);
    // Answers are consumed in the order asked: first the log-off confirmation, then the keyring's
    // save prompt.
    client.prompter().buttons.push_back(QMessageBox::Yes);   // log off
    client.prompter().buttons.push_back(QMessageBox::Save);  // the keyring's ticks
    ASSERT_TRUE(client.trigger("LogOff"));
    settle();
    EXPECT_FALSE(client.loggedOn());
    EXPECT_TRUE(alive.isNull());
    // The unticked key was written before log-off finished and the window was destroyed.
    EXPECT_EQ(storedDocumentKey(3).active() & 1u, 0u);
}

TEST_F(Keyrings, DeletingTheDocumentClosesItsKeyringOnly)
{
    DocumentKeyringView* plan = openDocumentKeyring();
    DocumentKeyringView* welcome = openDocumentKeyring(testserver::DemoWelcomeDocumentId);
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(welcome, nullptr);
    // Welcome has no keys and no edits, so nothing holds its window open.
    EXPECT_TRUE(names(welcome).empty());
    pane(plan)->keyRow(2)->setCheckState(1, Qt::Unchecked);
    const QPointer<DocumentKeyringView> planAlive(plan);
    const QPointer<DocumentKeyringView> welcomeAlive(welcome);
    bd::Document document;
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        document = client.store().documents.at(DemoPlanDocumentId);
    }
    client.prompter().buttons.push_back(QMessageBox::Ok);       // the browser's confirmation
    client.prompter().buttons.push_back(QMessageBox::Discard);  // the keyring's close prompt
    // Plan's keyring has an edit, so its close prompt takes the queued Discard; only Plan's
    // keyring closes.
    browser->deleteDocument(document);
    settle();
    EXPECT_TRUE(planAlive.isNull());
    EXPECT_FALSE(welcomeAlive.isNull());
}

// What the owner does in a keyring, and the change it sends.
enum class Act { Save, Delete, New };

// One refusal or lost-answer case. `form` matters only to the refusal tests; the lost-answer cases
// always pass ErrorCode.
struct ChangeCase {
    const char* name;
    bool folder;
    Act act;
    testserver::RefusalForm form;
};

class KeyringChanges : public Keyrings, public ::testing::WithParamInterface<ChangeCase> {
protected:
    // Returned as QWidget because the shared helpers need only the pane inside.
    QWidget* openKeyring()
    {
        return GetParam().folder ? static_cast<QWidget*>(openFolderKeyring())
                                 : static_cast<QWidget*>(openDocumentKeyring());
    }

    // Maps the case to the opcode its act sends. New falls out of the switch to the insert opcode,
    // as would any other value.
    common::Opcode opcode() const
    {
        const bool folder = GetParam().folder;
        switch (GetParam().act) {
        case Act::Save: return folder ? common::UpdateFolderKey : common::UpdateDocumentKey;
        case Act::Delete: return folder ? common::DeleteFolderKey : common::DeleteDocumentKey;
        case Act::New: break;
        }
        return folder ? common::InsertFolderKey : common::InsertDocumentKey;
    }

    // Ada Archer's key edited and saved, or deleted; or a key made for
    // Dan Dale (user 4).
    void act(QWidget* window)
    {
        // User 3's key is edited and saved, or deleted after confirming, or a key is created for
        // user 4 through the creation wizard.
        switch (GetParam().act) {
        case Act::Save:
            pane(window)->keyRow(3)->setCheckState(1, Qt::Unchecked);
            select(window, 3);
            ASSERT_TRUE(client.trigger("Save", window));
            break;
        case Act::Delete:
            select(window, 3);
            // Confirms the delete prompt, so the request is actually sent.
            client.prompter().buttons.push_back(QMessageBox::Ok);
            ASSERT_TRUE(client.trigger("Delete", window));
            break;
        case Act::New:
            chooseUsers({4});
            ASSERT_TRUE(client.trigger("New", window));
            break;
        }
    }

    bool keyStored(int userId) { return GetParam().folder ? folderKeyStored(userId) : documentKeyStored(userId); }

    // The warning the window gave last.
    QString warning()
    {
        // Gives an empty string when nothing was shown, so the `startsWith` checks fail instead of
        // reading past the end.
        const std::vector<QString> shown = messages();
        return shown.empty() ? QString() : shown.back();
    }
};

// Gives each case its `name` as the test-name suffix in both instantiations.
std::string ChangeCaseName(const ::testing::TestParamInfo<ChangeCase>& param)
{
    return std::string(param.param.name);
}

using KeyringRefusals = KeyringChanges;

// A refusal leaves every row as the server kept it and says so, whether the
// server refused with an error code or with error codes (0, 0) and only a
// diagnostic naming the error.
TEST_P(KeyringRefusals, LeaveTheRowsAsTheServerKeptThemAndSaySo)
{
    const ChangeCase& c = GetParam();
    QWidget* window = openKeyring();
    ASSERT_NE(window, nullptr);
    // Rows are counted before the refusal is armed, so the count below shows that no act added or
    // removed a row.
    const std::size_t rows = names(window).size();
    // The handler is swapped only after the keyring is open, so the listing that opened it still
    // succeeded.
    refuse(opcode(), c.form);
    act(window);
    // Exactly one request reached the server, so a refused change is not retried.
    EXPECT_EQ(serverRequestsOf(opcode()), 1);
    switch (c.act) {
    case Act::Save:
        EXPECT_TRUE(warning().startsWith(QStringLiteral("The server did not save the key.")));
        ASSERT_NE(pane(window)->keyRow(3), nullptr);
        // The refused edit stays as an unsaved change on user 3's row.
        EXPECT_TRUE(pane(window)->isModifiedRow(pane(window)->keyRow(3)));
        break;
    case Act::Delete:
        EXPECT_EQ(warning(), QStringLiteral("The server did not delete the key."));
        EXPECT_NE(pane(window)->keyRow(3), nullptr);
        // A refused delete keeps both the row and the stored key.
        EXPECT_TRUE(keyStored(3));
        break;
    case Act::New:
        EXPECT_EQ(warning(), QStringLiteral("The server did not create the key."));
        // A refused create adds neither a row nor a stored key for user 4.
        EXPECT_EQ(pane(window)->keyRow(4), nullptr);
        EXPECT_FALSE(keyStored(4));
        break;
    }
    EXPECT_EQ(names(window).size(), rows);
}

INSTANTIATE_TEST_SUITE_P(
    BothForms, KeyringRefusals,
    ::testing::Values(
        ChangeCase{"DocumentSaveByErrorCode", false, Act::Save, testserver::RefusalForm::ErrorCode},
        ChangeCase{"DocumentSaveByDiagnostics", false, Act::Save, testserver::RefusalForm::DiagnosticsOnly},
        ChangeCase{"DocumentDeleteByErrorCode", false, Act::Delete, testserver::RefusalForm::ErrorCode},
        ChangeCase{"DocumentDeleteByDiagnostics", false, Act::Delete, testserver::RefusalForm::DiagnosticsOnly},
        ChangeCase{"DocumentNewByErrorCode", false, Act::New, testserver::RefusalForm::ErrorCode},
        ChangeCase{"DocumentNewByDiagnostics", false, Act::New, testserver::RefusalForm::DiagnosticsOnly},
        ChangeCase{"FolderSaveByErrorCode", true, Act::Save, testserver::RefusalForm::ErrorCode},
        ChangeCase{"FolderSaveByDiagnostics", true, Act::Save, testserver::RefusalForm::DiagnosticsOnly},
        // A folder key's deletion has no reply message to carry diagnostics.
        ChangeCase{"FolderDeleteByErrorCode", true, Act::Delete, testserver::RefusalForm::ErrorCode},
        ChangeCase{"FolderNewByErrorCode", true, Act::New, testserver::RefusalForm::ErrorCode},
        ChangeCase{"FolderNewByDiagnostics", true, Act::New, testserver::RefusalForm::DiagnosticsOnly}),
    ChangeCaseName);

using KeyringLostAnswers = KeyringChanges;

// The server made the change but its answer was lost: no refusal is told,
// the keys are read again and the rows show what the server holds.
TEST_P(KeyringLostAnswers, AreNoRefusalTheKeysAreReadAgain)
{
    const ChangeCase& c = GetParam();
    // The override is set after opening, so only the act's answer is lost.
    QWidget* window = openKeyring();
    ASSERT_NE(window, nullptr);
    loseAnswersTo(opcode());
    act(window);
    EXPECT_EQ(serverRequestsOf(opcode()), 1);
    // The message must say the outcome is unknown, even though the server did make the change.
    EXPECT_TRUE(warning().startsWith(
        QStringLiteral("No answer came from the server, so the change may or may not have been made.")))
        << warning().toStdString();
    switch (c.act) {
    case Act::Save:
        ASSERT_NE(pane(window)->keyRow(3), nullptr);
        // The keys are read again, so user 3's row shows the server's unticked state and is no
        // longer modified.
        EXPECT_FALSE(pane(window)->isModifiedRow(pane(window)->keyRow(3)));
        EXPECT_EQ(pane(window)->keyRow(3)->checkState(1), Qt::Unchecked);
        break;
    case Act::Delete:
        EXPECT_EQ(pane(window)->keyRow(3), nullptr);
        EXPECT_FALSE(keyStored(3));
        break;
    case Act::New:
        EXPECT_NE(pane(window)->keyRow(4), nullptr);
        EXPECT_TRUE(keyStored(4));
        break;
    }
}

// Five cases; folder deletion has none in this list.
INSTANTIATE_TEST_SUITE_P(
    Keyrings, KeyringLostAnswers,
    ::testing::Values(ChangeCase{"DocumentSave", false, Act::Save, testserver::RefusalForm::ErrorCode},
                      ChangeCase{"DocumentDelete", false, Act::Delete, testserver::RefusalForm::ErrorCode},
                      ChangeCase{"DocumentNew", false, Act::New, testserver::RefusalForm::ErrorCode},
                      ChangeCase{"FolderSave", true, Act::Save, testserver::RefusalForm::ErrorCode},
                      ChangeCase{"FolderNew", true, Act::New, testserver::RefusalForm::ErrorCode}),
    ChangeCaseName);

TEST_F(Keyrings, ALostAnswerThatCannotBeReadBackSaysSo)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    // With `applied` false the update never reaches the store; the client gets only a garbled
    // answer.
    loseAnswersTo(common::UpdateDocumentKey, false);
    pane(window)->keyRow(3)->setCheckState(1, Qt::Unchecked);
    select(window, 3);
    // The read before the save gets through; the one after the lost answer
    // does not.
    auto selects = std::make_shared<int>(0);
    // Handlers run under the store's lock.
    client.server().setHandler(common::SelectDocumentKey, [this, selects](const testserver::Request&) {
        if (++*selects > 1)
            return testserver::Failure(common::DatabaseExecuteStatementEr);
        bd::SelectDocumentKeyReply reply;
        // The store is read here without taking the lock, because handlers already run under it;
        // locking `storeMutex` again would deadlock.
        for (const bd::DocumentKey& key : client.store().documentKeys) {
            if (key.document_key_document().document_id() == DemoPlanDocumentId)
                *reply.add_document_key() = key;
        }
        return testserver::Answer(reply);
    });
    ASSERT_TRUE(client.trigger("Save", window));
    ASSERT_EQ(messages().size(), 1U);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("No answer came from the server")));
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("could not be read again")));
    // Without a successful re-read, the edit stays on the row as unsaved.
    EXPECT_TRUE(pane(window)->isModifiedRow(pane(window)->keyRow(3)));
}

TEST_F(Keyrings, ARefusedRevisionLeavesTheRowWithTheRevisionTheServerKept)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    select(window, 2);
    // The stored revision and the row's text are taken before the refusal, to compare against
    // afterwards.
    const std::string kept = storedRevision(2);
    const QString shown = pane(window)->keyRow(2)->text(2);
    refuse(common::UpdateDocumentKey, testserver::RefusalForm::DiagnosticsOnly);
    client.prompter().onWizard = [](QWizard& wizard) {
        wizard.next();
        wizard.findChild<QRadioButton*>(QStringLiteral("previousRevision"))->setChecked(true);
        auto* list = wizard.findChild<QListWidget*>(QStringLiteral("revisions"));
        list->setCurrentRow(list->count() - 1);
        wizard.next();
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(client.trigger("SetRevision", window));
    ASSERT_EQ(sentOf(common::UpdateDocumentKey), 1U);
    ASSERT_EQ(messages().size(), 1U);
    QTreeWidgetItem* row = pane(window)->keyRow(2);
    EXPECT_EQ(row->text(2), shown);
    // The key held by the row keeps the server's revision, not the one the owner chose.
    EXPECT_EQ(GetDocumentKey(row).document_key_document_revision(), kept);

    // Nothing of it is sent again.
    sent.clear();
    // The row holds no pending revision, so neither save sends anything.
    ASSERT_TRUE(client.trigger("Save", window));
    ASSERT_TRUE(client.trigger("SaveAll", window));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(storedRevision(2), kept);
}

TEST_F(Keyrings, SaveAllTellsTheRefusedKeysInOneBoxByTheirHolders)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    for (int user : {2, 3})
        pane(window)->keyRow(user)->setCheckState(1, Qt::Unchecked);
    refuse(common::UpdateDocumentKey, testserver::RefusalForm::DiagnosticsOnly);
    // Save All still sends both updates after the first one is refused.
    ASSERT_TRUE(client.trigger("SaveAll", window));
    EXPECT_EQ(sentOf(common::UpdateDocumentKey), 2U);
    // Both refusals come in one box, naming each holder first name first, and both rows stay
    // modified.
    ASSERT_EQ(messages().size(), 1U);
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("Milo Factor"))) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("Ada Archer")));
    for (int user : {2, 3})
        EXPECT_TRUE(pane(window)->isModifiedRow(pane(window)->keyRow(user)));
}

TEST_F(Keyrings, SaveAllStopsAtTheFirstRoundTripWithoutAnswer)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    for (int user : {2, 3})
        pane(window)->keyRow(user)->setCheckState(1, Qt::Unchecked);
    // The first update's answer is lost, and nothing is stored.
    loseAnswersTo(common::UpdateDocumentKey, false);
    ASSERT_TRUE(client.trigger("SaveAll", window));
    // Save All stops after that round trip, so the second key is never sent.
    EXPECT_EQ(sentOf(common::UpdateDocumentKey), 1U);
    ASSERT_EQ(messages().size(), 1U);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("No answer came from the server")));
    // The message names both holders, since neither key is known to be saved.
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("Milo Factor")));
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("Ada Archer")));
    for (int user : {2, 3})
        EXPECT_TRUE(pane(window)->isModifiedRow(pane(window)->keyRow(user)));

    // With the server gone, the read before the first save fails and no
    // key is sent at all.
    client.server().setOverride(nullptr);
    client.server().stop();
    sent.clear();
    client.prompter().calls.clear();
    // The read before the first save already fails, so not a single update is sent.
    ASSERT_TRUE(client.trigger("SaveAll", window));
    EXPECT_EQ(sentOf(common::UpdateDocumentKey), 0U);
    ASSERT_EQ(messages().size(), 1U);
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("Milo Factor")));
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("Ada Archer")));
}

TEST_F(Keyrings, SaveWritesTheOwnersEditsOverTheKeyAsTheServerHoldsItNow)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    // Since the keyring read the keys, the holder's opening cleared the
    // emphasis and another session shortened the session.
    std::uint32_t properties = 0;
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        for (bd::DocumentKey& key : client.store().documentKeys) {
            if (key.document_key_document().document_id() == DemoPlanDocumentId &&
                key.document_key_user().user_id() == 3) {
                key.set_document_key_properties(key.document_key_properties() ^ 1u);
                key.mutable_document_key_security_descriptor()->set_session_duration(600);
                properties = key.document_key_properties();
            }
        }
    }
    // Read after the store edit above, which left the permissions word alone.
    const std::uint32_t permissions = storedDocumentKey(3).permissions();
    QTreeWidgetItem* ada = pane(window)->keyRow(3);
    // Flips Update whatever its current state, so the test does not depend on the demo key's
    // ticks.
    const bool update = ada->child(0)->child(1)->checkState(0) == Qt::Checked;
    ada->child(0)->child(1)->setCheckState(0, update ? Qt::Unchecked : Qt::Checked);  // Update
    select(window, 3);
    ASSERT_TRUE(client.trigger("Save", window));
    EXPECT_TRUE(messages().empty());
    const bd::SecurityDescriptor stored = storedDocumentKey(3);
    // Only bit 1 differs, so the owner's flip lands on the word the server holds.
    EXPECT_EQ(stored.permissions(), permissions ^ 0x2u);
    // The other session's 600 seconds survives the save, and so do the flipped properties below.
    EXPECT_EQ(stored.session_duration(), 600);
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        for (const bd::DocumentKey& key : client.store().documentKeys) {
            if (key.document_key_document().document_id() == DemoPlanDocumentId &&
                key.document_key_user().user_id() == 3) {
                EXPECT_EQ(key.document_key_properties(), properties);
            }
        }
    }
    // The row is refreshed from the server: 600 seconds shows as 10 minutes.
    EXPECT_EQ(pane(window)->keyRow(3)->text(5), QStringLiteral("10 minutes"));
    EXPECT_FALSE(window->isModified());
}

// One word holds every permission: the save puts only the bit the owner
// flipped onto the word the server holds now, so a permission another
// log-on changed in the same word since the listing stays changed.
TEST_F(Keyrings, SaveKeepsAPermissionChangedSinceTheListingInTheSameWord)
{
    constexpr std::uint32_t Update = 1U << 1;
    constexpr std::uint32_t Print = 1U << 11;
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    // The listed word is read before another log-on flips Print in the store.
    const std::uint32_t listed = storedDocumentKey(3).permissions();
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        for (bd::DocumentKey& key : client.store().documentKeys) {
            if (key.document_key_document().document_id() == DemoPlanDocumentId &&
                key.document_key_user().user_id() == 3) {
                bd::SecurityDescriptor& descriptor = *key.mutable_document_key_security_descriptor();
                descriptor.set_permissions(descriptor.permissions() ^ Print);
            }
        }
    }
    QTreeWidgetItem* update = pane(window)->keyRow(3)->child(0)->child(1);
    update->setCheckState(0, update->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    select(window, 3);

    ASSERT_TRUE(client.trigger("Save", window));

    EXPECT_TRUE(messages().empty());
    // Example: listed 0x2 becomes 0x802 on the server; clearing Update then stores 0x800, which is
    // listed ^ Print ^ Update. Writing back the listed word would have lost Print.
    EXPECT_EQ(storedDocumentKey(3).permissions(), listed ^ Print ^ Update);
    EXPECT_FALSE(window->isModified());
}

// Listings that carry keys of other documents or folders, a key without
// any, and a user twice.
TEST_F(Keyrings, OnlyTheKeyringsOwnKeysBecomeRowsOncePerUser)
{
    // The override changes only key listings. Every request still gets the handler's answer, so
    // the store behaves as usual.
    client.server().setOverride([](const testserver::Request& request,
                                   const std::function<testserver::Outcome()>& handlerAnswer) {
        testserver::Outcome outcome = handlerAnswer();
        if (request.majorOpcode == common::SelectDocumentKey) {
            bd::SelectDocumentKeyReply reply;
            // A listing that cannot be parsed, or that is empty, passes through untouched.
            if (!reply.ParseFromString(outcome.body) || reply.document_key_size() == 0)
                return outcome;
            // Adds a key for another document held by user 6, a key with no document held by user
            // 7, and a copy of the first key.
            bd::DocumentKey other = reply.document_key(0);
            other.mutable_document_key_document()->set_document_id(testserver::DemoWelcomeDocumentId);
            other.mutable_document_key_user()->set_user_id(6);
            *reply.add_document_key() = other;
            bd::DocumentKey none = reply.document_key(0);
            none.clear_document_key_document();
            none.mutable_document_key_user()->set_user_id(7);
            *reply.add_document_key() = none;
            *reply.add_document_key() = reply.document_key(0);
            outcome.body = reply.SerializeAsString();
        } else if (request.majorOpcode == common::SelectFolderKey) {
            bd::SelectFolderKeyReply reply;
            if (!reply.ParseFromString(outcome.body) || reply.folder_key_size() == 0)
                return outcome;
            // Adds a key for another folder held by user 6, and a copy of the first key.
            bd::FolderKey other = reply.folder_key(0);
            other.mutable_folder_key_folder()->set_folder_id(DemoProjectsFolderId + 1);
            other.mutable_folder_key_user()->set_user_id(6);
            *reply.add_folder_key() = other;
            *reply.add_folder_key() = reply.folder_key(0);
            outcome.body = reply.SerializeAsString();
        }
        return outcome;
    });
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    // Only Plan's own keys become rows, and the copied key makes no second row.
    EXPECT_EQ(names(window), (std::vector<std::string>{"Factor, Milo", "Archer, Ada", ""}));
    // The read before a save takes the same keys.
    pane(window)->keyRow(2)->setCheckState(1, Qt::Unchecked);
    select(window, 2);
    // The read before the save goes through the same override, and the rows stay the same three.
    ASSERT_TRUE(client.trigger("Save", window));
    EXPECT_EQ(names(window), (std::vector<std::string>{"Factor, Milo", "Archer, Ada", ""}));
    EXPECT_FALSE(window->isModified());

    FolderKeyringView* folder = openFolderKeyring();
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(names(folder), (std::vector<std::string>{"", "Archer, Ada", "Factor, Milo"}));
}

TEST_F(Keyrings, AListingThatCannotBeReadOpensNoKeyringAndSaysSo)
{
    // Two ways a listing fails: a bare error code, and zero error codes with a body no reply
    // parses.
    const std::function<testserver::Outcome()> answers[] = {
        [] { return testserver::Failure(common::DatabaseExecuteStatementEr); },
        [] {
            testserver::Outcome garbled;
            garbled.body = Garbled;
            return garbled;
        },
    };
    for (const auto& answer : answers) {
        // Each round starts with an empty prompt log and fresh handlers for both listings.
        client.prompter().calls.clear();
        client.server().setHandler(common::SelectDocumentKey, [answer](const testserver::Request&) { return answer(); });
        client.server().setHandler(common::SelectFolderKey, [answer](const testserver::Request&) { return answer(); });
        EXPECT_EQ(openDocumentKeyring(), nullptr);
        EXPECT_EQ(openFolderKeyring(), nullptr);
        // Neither keyring opens, and each failure shows one message naming the document or folder.
        ASSERT_EQ(messages().size(), 2U);
        EXPECT_EQ(messages()[0], QStringLiteral("The keys of Plan could not be read from the server, so its keyring "
                                                "was not opened. Please try again."));
        EXPECT_TRUE(messages()[1].startsWith(QStringLiteral("The keys of Projects could not be read")));
    }
}

} // namespace

// The message browser through the whole client: the console's command opens
// it, the folder tree and the lists show what the server holds for the demo
// user, changes reach the server and every open browser, refusals are told
// once, in the browser that asked.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "applicationcomponent.h"
#include "auditlog.h"
#include "consoleview.h"
#include "createmessagedialog.h"
#include "democontent.h"
#include "demomessages.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "documenttransfer.h"
#include "insertmessagefolderreply3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "ercode.h"
#include "insertmessageuserrequest3.pb.h"
#include "itemtype.h"
#include "messagebrowsermainpanetreewidget.h"
#include "nestingdepth.h"
#include "utils.h"
#include "messagebrowsersidepanetreewidget.h"
#include "messagebrowserview.h"
#include "messageeditorview.h"
#include "messagesearchdialog.h"
#include "messagetransfer.h"
#include "opcode.h"
#include "openmessagerequest3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "sentrequests.h"
#include "serverreplies.h"
#include "settings.h"
#include "textreader.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserrequest3.pb.h"
#include "windowharness.h"

namespace {

namespace bd = brel::data;
using testserver::ConversationAnswerId;
using testserver::ConversationOpeningId;
using testserver::ConversationReplyId;
using testserver::DemoArchiveMessageFolderId;
using testserver::DemoRootMessageFolderId;
using testserver::DraftMessageId;
using testserver::ReceivedMessageId;

// Column indexes of the message list these tests read: subjects() reads the subject column, and
// the addressee checks read column 0.
constexpr int SubjectColumn = 2;
constexpr int ToColumn = 0;
// The settings key the activation tests write. SetUp and TearDown both remove it, so a stored mode
// never carries over into another test.
const QString ActivationModeKey = QStringLiteral("MessageBrowser/Options/ActivationMode");

// One request a browser pushed up the bus through deliverRequest, kept together with the sending
// window. This lets tests check which browser asked for an editor or reader.
struct BusRequest {
    AbstractMainWindow* window;
    int major;
    int minor;
    std::string body;
};

class MessageBrowserWindow : public ::testing::Test {
protected:
    // The store is shared with the test server, so this direct write, like every other here, holds
    // storeMutex. The demo conversation is added before logging on, so the server already holds it
    // when the first browser lists.
    void SetUp() override
    {
        {
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            testserver::AddDemoConversation(client.store());
        }
        Settings().remove(ActivationModeKey);
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
    }

    void TearDown() override { Settings().remove(ActivationModeKey); }

    // Triggers the console's command, then takes the first browser not yet in known. The browser
    // is returned only when the count grew by exactly one, and null otherwise. The bus hook is
    // connected before any test step, so no request the window sends is missed.
    MessageBrowserView* openBrowser()
    {
        const std::size_t before = client.windows<MessageBrowserView>().size();
        if (!client.trigger("MessageBrowser"))
            return nullptr;
        for (MessageBrowserView* browser : client.windows<MessageBrowserView>()) {
            if (std::find(known.begin(), known.end(), browser) == known.end()) {
                known.push_back(browser);
                browser->resize(1280, 720);
                // Every request the window sends up the bus, in order.
                QObject::connect(browser, &AbstractMainWindow::deliverRequest, browser,
                                 [this, browser](int major, int minor, const std::string& body) {
                                     busRequests.push_back({browser, major, minor, body});
                                 });
                // A count grown by more or less than one returns null, which the callers'
                // ASSERT_NE turns into a failure.
                return client.windows<MessageBrowserView>().size() == before + 1 ? browser : nullptr;
            }
        }
        return nullptr;
    }

    // Two browsers, both listing everything under "Messages".
    bool openTwoListingAll(MessageBrowserView*& first, MessageBrowserView*& second)
    {
        first = openBrowser();
        second = openBrowser();
        if (first == nullptr || second == nullptr)
            return false;
        selectRoot(first);
        selectRoot(second);
        return true;
    }

    static MessageBrowserMainPaneTreeWidget* mainPane(MessageBrowserView* browser)
    {
        return browser->findChild<MessageBrowserMainPaneTreeWidget*>();
    }
    static MessageBrowserSidePaneTreeWidget* sidePane(MessageBrowserView* browser)
    {
        return browser->findChild<MessageBrowserSidePaneTreeWidget*>();
    }
    static TextReader* viewer(MessageBrowserView* browser) { return browser->findChild<TextReader*>(); }

    // A click inside the row's second column, clear of any check box.
    static QPoint inRow(QTreeWidget* tree, QTreeWidgetItem* item)
    {
        // Scrolling first makes the rectangle valid even for rows below the fold. A row outside
        // the viewport would have an empty rectangle, and the click would land elsewhere.
        tree->scrollToItem(item);
        const QRect rect = tree->visualItemRect(item);
        // For the side pane, which has one column, the click goes to the row's centre. For the
        // message list it goes 4 pixels into column 1, clear of column 0's check box.
        const int x = tree->columnCount() > 1 ? tree->header()->sectionViewportPosition(1) + 4 : rect.center().x();
        return QPoint(x, rect.center().y());
    }
    static void clickItem(QTreeWidget* tree, QTreeWidgetItem* item)
    {
        // This fails the test and returns early, rather than clicking at a null item's rectangle.
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, inRow(tree, item));
    }
    static void selectRoot(MessageBrowserView* browser)
    {
        clickItem(sidePane(browser), sidePane(browser)->rootItem());
    }
    // A shown browser listing everything, its message list holding the keys.
    MessageBrowserView* openListingByKeyboard()
    {
        MessageBrowserView* browser = openBrowser();
        if (browser == nullptr)
            return nullptr;
        browser->show();
        QApplication::setActiveWindow(browser);
        selectRoot(browser);
        mainPane(browser)->setFocus();
        return browser;
    }
    // From the top of the list down onto the message's row, a key at a time.
    static void arrowOnto(MessageBrowserView* browser, int messageId)
    {
        QTreeWidget* list = mainPane(browser);
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < list->indexOfTopLevelItem(row(browser, messageId)); ++i)
            QTest::keyClick(list, Qt::Key_Down);
    }
    // Looks only at the root's direct children and matches exact text. It returns null when no
    // folder has the name.
    static QTreeWidgetItem* folderItem(MessageBrowserView* browser, const QString& name)
    {
        QTreeWidgetItem* root = sidePane(browser)->rootItem();
        for (int i = 0; i < root->childCount(); ++i) {
            if (root->child(i)->text(0) == name)
                return root->child(i);
        }
        return nullptr;
    }
    static void selectFolder(MessageBrowserView* browser, const QString& name)
    {
        clickItem(sidePane(browser), folderItem(browser, name));
    }
    // Sorted so that comparisons with AllOfDemo and the like ignore the order in which the list's
    // replies arrived.
    static std::vector<std::string> subjects(MessageBrowserView* browser)
    {
        std::vector<std::string> texts;
        const QTreeWidget* pane = mainPane(browser);
        for (int i = 0; i < pane->topLevelItemCount(); ++i)
            texts.push_back(pane->topLevelItem(i)->text(SubjectColumn).toStdString());
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    // Kept in tree order, not sorted. Tests that cannot rely on the order of arrival sort the
    // names themselves.
    static std::vector<std::string> folderNames(MessageBrowserView* browser)
    {
        std::vector<std::string> names;
        QTreeWidgetItem* root = sidePane(browser)->rootItem();
        for (int i = 0; i < root->childCount(); ++i)
            names.push_back(root->child(i)->text(0).toStdString());
        return names;
    }
    static QTreeWidgetItem* row(MessageBrowserView* browser, int messageId)
    {
        return mainPane(browser)->findMessageItem(messageId);
    }
    static void clickRow(MessageBrowserView* browser, int messageId)
    {
        clickItem(mainPane(browser), row(browser, messageId));
    }
    // Ticks the permission box of a message row as a click on it would.
    static void tick(MessageBrowserView* browser, int messageId, int place, Qt::CheckState state)
    {
        QTreeWidgetItem* message = row(browser, messageId);
        ASSERT_NE(message, nullptr);
        message->setExpanded(true);
        QTreeWidgetItem* permissions = message->child(0);
        permissions->setExpanded(true);
        QTreeWidgetItem* box = permissions->child(place);
        box->setCheckState(0, state);
        clickItem(mainPane(browser), box);
    }
    // Finds the action by object name. It is null when the browser has no such action, which
    // callers either assert on or would dereference.
    static QAction* action(MessageBrowserView* browser, const char* name)
    {
        return browser->findChild<QAction*>(QString::fromLatin1(name));
    }

    // Counts what the test server received with this major opcode since it started or since its
    // last forgetRequests, across every browser.
    std::size_t serverCount(int major)
    {
        std::size_t count = 0;
        for (const testserver::Request& request : client.server().requests())
            count += request.majorOpcode == major ? 1 : 0;
        return count;
    }
    // Parses every body with the given opcode into the message type. A body that will not parse
    // fails the test, but still leaves a default-built entry in the result.
    template <class Request>
    std::vector<Request> serverBodies(int major)
    {
        std::vector<Request> bodies;
        for (const testserver::Request& request : client.server().requests()) {
            if (request.majorOpcode == major) {
                bodies.emplace_back();
                EXPECT_TRUE(bodies.back().ParseFromString(request.body));
            }
        }
        return bodies;
    }
    // Requests the browsers sent up the bus, in the order they were sent. These include requests
    // for other windows, which never reach the server.
    std::vector<BusRequest> busOf(int major) const
    {
        std::vector<BusRequest> found;
        for (const BusRequest& request : busRequests) {
            if (request.major == major)
                found.push_back(request);
        }
        return found;
    }
    // The texts of the boxes shown so far.
    std::vector<std::string> boxTexts()
    {
        std::vector<std::string> texts;
        for (const utils::ScriptedPrompter::Call& call : client.prompter().calls) {
            if (call.kind == utils::ScriptedPrompter::Kind::Message)
                texts.push_back(call.text.toStdString());
        }
        return texts;
    }
    // Returns a copy, read under the lock. at() throws when the message was erased.
    bd::Message stored(int id)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return client.store().messages.at(id);
    }
    // Matches the stored name exactly, so it also shows that padding typed by the user was trimmed
    // before storing.
    bool storedFolderExists(const std::string& name)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return std::any_of(client.store().messageFolders.begin(), client.store().messageFolders.end(),
                           [&](const auto& entry) { return entry.second.message_folder_name() == name; });
    }

    harness::WindowHarness client;
    std::vector<MessageBrowserView*> known;
    std::vector<BusRequest> busRequests;
};

// Answers the new message dialog with the subject "Budget".
int SubjectBudget(QDialog& dialog)
{
    auto* create = qobject_cast<CreateMessageDialog*>(&dialog);
    if (create == nullptr)
        return int(QDialog::Rejected);
    QTest::keyClicks(create->generalTab()->subjectLineEdit(), QStringLiteral("Budget"));
    return int(QDialog::Accepted);
}

// In sorted order, as subjects() returns it.
const std::vector<std::string> AllOfDemo{"Draft", "Quarterly plan", "RE: Quarterly plan", "RE: RE: Quarterly plan",
                                         "Welcome aboard"};

// Each trigger makes a new top-level window. Before anything is selected, it shows only the
// "Messages" root with no folders and no rows.
TEST_F(MessageBrowserWindow, ConsoleCommandOpensAnotherBrowserEachTimeWithOnlyTheRoot)
{
    MessageBrowserView* first = openBrowser();
    MessageBrowserView* second = openBrowser();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    for (MessageBrowserView* browser : {first, second}) {
        EXPECT_TRUE(browser->isVisible());
        EXPECT_EQ(browser->parent(), nullptr);
        EXPECT_EQ(sidePane(browser)->rootItem()->text(0), QStringLiteral("Messages"));
        EXPECT_EQ(sidePane(browser)->rootItem()->childCount(), 0);
        EXPECT_EQ(mainPane(browser)->topLevelItemCount(), 0);
        EXPECT_TRUE(browser->windowTitle().startsWith(QStringLiteral("Message Browser")));
    }
}

// The actions each mode leaves enabled, parents' values applied first.
struct ModeCase {
    const char* mode;
    // NewMessageFolder, NewMessage, Save, SaveAll, EditMessageFolder,
    // EditMessage, DeleteMessageFolder, DeleteMessage, SearchMessages,
    // Refresh, ViewPermissions.
    std::array<bool, 11> enabled;
};

// Each mode is looked up by name among ids 0 to 9, and a name not found fails the case. Applying
// mode 0 first means a mode is judged as reached from the start, not from the previous case's
// mode.
TEST_F(MessageBrowserWindow, EachModeLeavesTheActionsOfItsTable)
{
    // Named constants keep each row of the table readable against the action list below.
    const bool on = true, off = false;
    const ModeCase cases[] = {
        {"modeStart", {off, off, off, off, off, off, off, off, off, on, on}},
        {"modeMessagesSelected", {on, on, off, off, off, off, off, off, on, on, on}},
        {"modeMessageFolderSelected", {on, on, off, off, on, off, on, off, on, on, on}},
        {"modeMessageFolderDeleted", {on, on, off, off, off, off, off, off, off, on, on}},
        {"modeMessageSelected", {on, on, off, off, off, on, off, on, on, off, on}},
        {"modeMessageModified", {on, on, on, on, off, on, off, on, on, off, on}},
        {"modeMessageReverted", {on, on, on, on, off, on, off, on, on, off, on}},
        {"modeMessageDeleted", {on, on, off, off, off, off, off, off, on, off, on}},
        {"modeMessageSaved", {on, on, off, on, off, on, off, on, on, off, on}},
        {"modeMessagesSaved", {on, on, off, off, off, on, off, on, on, on, on}},
    };
    const char* const actions[] = {"NewMessageFolder", "NewMessage",  "Save",          "SaveAll",
                                   "EditMessageFolder", "EditMessage", "DeleteMessageFolder", "DeleteMessage",
                                   "SearchMessages",   "Refresh",     "ViewPermissions"};
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    for (const ModeCase& mode : cases) {
        SCOPED_TRACE(mode.mode);
        int id = -1;
        for (int candidate = 0; candidate < 10; ++candidate) {
            if (browser->getModeName(candidate) == mode.mode)
                id = candidate;
        }
        ASSERT_NE(id, -1);
        // From the start, as a user would reach the mode.
        browser->setMode(0);
        browser->setMode(id);
        for (std::size_t i = 0; i < std::size(actions); ++i) {
            ASSERT_NE(action(browser, actions[i]), nullptr) << actions[i];
            EXPECT_EQ(action(browser, actions[i])->isEnabled(), mode.enabled[i]) << actions[i];
        }
        // These two are enabled in every mode of the table.
        for (const char* always : {"Options", "Close"})
            EXPECT_TRUE(action(browser, always)->isEnabled()) << always;
    }
}

// What the root lists under each stored activation mode; Draft is moved to
// the Archive first, so that only mode 1 leaves it out.
struct ActivationCase {
    QVariant stored;
    std::vector<std::string> listed;
};

class MessageBrowserActivation : public MessageBrowserWindow,
                                 public ::testing::WithParamInterface<ActivationCase> {};

// Draft is moved to the Archive before the browser opens, so the root's listing can tell mode 1
// apart from the others.
TEST_P(MessageBrowserActivation, RootListsWhatTheModeSays)
{
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().messages.at(DraftMessageId).set_message_folder_id(DemoArchiveMessageFolderId);
    }
    if (GetParam().stored.isValid())
        Settings().setValue(ActivationModeKey, GetParam().stored);
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    selectRoot(browser);
    EXPECT_EQ(subjects(browser), GetParam().listed);
    EXPECT_EQ(folderNames(browser), std::vector<std::string>{"Archive"});
    EXPECT_EQ(browser->getModeName(browser->getMode()), "modeMessagesSelected");
}

const std::vector<std::string> RootFolderOnly{"Quarterly plan", "RE: Quarterly plan", "RE: RE: Quarterly plan",
                                              "Welcome aboard"};

// No stored value, 0, 2 and the text "one" all list every message. Only 1 leaves out what lies in
// the Archive.
INSTANTIATE_TEST_SUITE_P(Modes, MessageBrowserActivation,
                         ::testing::Values(ActivationCase{QVariant(), AllOfDemo}, ActivationCase{0, AllOfDemo},
                                           ActivationCase{1, RootFolderOnly}, ActivationCase{2, AllOfDemo},
                                           ActivationCase{QStringLiteral("one"), AllOfDemo}));

// Selecting a folder lists only the messages whose folder it is, and leaves the folder tree as the
// root's listing built it.
TEST_F(MessageBrowserWindow, AFolderListsItsOwnMessagesAndKeepsTheTree)
{
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().messages.at(DraftMessageId).set_message_folder_id(DemoArchiveMessageFolderId);
    }
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    selectRoot(browser);
    selectFolder(browser, QStringLiteral("Archive"));
    EXPECT_EQ(subjects(browser), std::vector<std::string>{"Draft"});
    EXPECT_EQ(folderNames(browser), std::vector<std::string>{"Archive"});
    EXPECT_EQ(browser->getModeName(browser->getMode()), "modeMessageFolderSelected");
}

// Own and received messages come in two replies; the second sorts its rows
// among the first's. Only the rows on screen once both are listed are looked
// up, not those the second pushed out of sight.
TEST_F(MessageBrowserWindow, TheRootLooksUpTheAddresseesOfTheRowsOnScreenOnly)
{
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        testserver::DemoStore& store = client.store();
        // 100 own messages in the root, so that the list runs far past the viewport.
        testserver::AddGeneratedMessages(store, DemoRootMessageFolderId, 100);
        // The same dates from another user: each received row sorts beside an own one.
        for (const std::int32_t id :
             testserver::AddGeneratedMessages(store, testserver::OtherRootMessageFolderId, 100)) {
            // A received copy for user 1 in the root, with the same creation date as the other
            // user's generated message. This makes it sort next to one of the own rows.
            bd::Message copy;
            copy.set_message_user_message_id(id);
            copy.set_message_user_user_id(1);
            copy.set_message_user_message_folder_id(DemoRootMessageFolderId);
            copy.set_message_user_field(bd::Message::TO);
            copy.set_message_user_creation_date(store.messages.at(id).message_creation_date());
            store.messageUsers.push_back(copy);
        }
    }
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    browser->show();
    QApplication::processEvents();
    // Forgotten here so that only the requests of the root's listing and its look-ups are
    // inspected below.
    client.server().forgetRequests();
    selectRoot(browser);
    QApplication::processEvents();

    MessageBrowserMainPaneTreeWidget* list = mainPane(browser);
    // More than 200 rows: the 100 own, the 100 received and the demo's.
    ASSERT_GT(list->topLevelItemCount(), 200);
    std::size_t lookUps = 0;
    for (const auto& request : serverBodies<bd::SelectMessageUserRequest>(common::SelectMessageUser)) {
        // Requests with no message id are not look-ups of a row, and are skipped.
        if (!request.has_message_user_message_id())
            continue;
        ++lookUps;
        QTreeWidgetItem* looked = row(browser, request.message_user_message_id());
        ASSERT_NE(looked, nullptr);
        const QRect place = list->visualItemRect(looked);
        // A row is on screen when its rectangle is valid and its top lies above the viewport's
        // bottom edge.
        EXPECT_TRUE(place.isValid() && place.top() < list->viewport()->height())
            << request.message_user_message_id() << " was looked up off screen";
    }
    // At least one look-up must have happened, so the loop above cannot pass by finding nothing.
    EXPECT_GT(lookUps, 0U);
}

TEST_F(MessageBrowserWindow, AtItsOpeningSizeTheSubjectAndBothDatesAreInSightBesideALongAddresseeList)
{
    {
        // The opening message goes to nine people.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        testserver::DemoStore& store = client.store();
        // Eight more addressees, users 3 to 10. Each copy goes to that user's own root folder, as
        // read from the store's accounts.
        for (const std::int32_t user : {3, 4, 5, 6, 7, 8, 9, 10}) {
            bd::Message addressee;
            addressee.set_message_user_message_id(ConversationOpeningId);
            addressee.set_message_user_user_id(user);
            addressee.set_message_user_message_folder_id(store.accounts.at(user).user.user_message_folder_id());
            addressee.set_message_user_field(bd::Message::TO);
            addressee.set_message_user_creation_date(
                store.messages.at(ConversationOpeningId).message_creation_date());
            store.messageUsers.push_back(addressee);
        }
    }
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    // Where a new browser opens on a screen of 1280 by 720.
    browser->resize(800, 600);
    browser->show();
    QApplication::processEvents();
    selectRoot(browser);
    QApplication::processEvents();

    MessageBrowserMainPaneTreeWidget* list = mainPane(browser);
    ASSERT_NE(row(browser, ConversationOpeningId), nullptr);
    // The addressee text is longer than 60 characters, long enough to crowd the other columns.
    ASSERT_GT(row(browser, ConversationOpeningId)->text(ToColumn).size(), 60);
    const QHeaderView* heading = list->header();
    // Columns keep their logical order, so the column numbers below mean the same on screen.
    for (int column = 0; column < heading->count(); ++column)
        EXPECT_EQ(heading->visualIndex(column), column) << "the columns keep their order";
    const int width = list->viewport()->width();
    // The subject column and columns 3 and 4 each lie wholly inside the viewport, each at least as
    // wide as its size hint.
    for (const int column : {SubjectColumn, 3, 4}) {
        const int left = heading->sectionViewportPosition(column);
        EXPECT_GE(left, 0) << column;
        EXPECT_LE(left + heading->sectionSize(column), width) << column;
        EXPECT_GE(heading->sectionSize(column), heading->sectionSizeHint(column)) << column;
    }
    // No horizontal scrolling is needed to see them.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
}

TEST_F(MessageBrowserWindow, EachBrowserListsOnlyWhatItAskedFor)
{
    MessageBrowserView* first = openBrowser();
    MessageBrowserView* second = openBrowser();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The second browser is made active before the first lists. The first still shows the whole
    // demo, and the second shows neither rows nor folders.
    second->activateWindow();
    selectRoot(first);
    EXPECT_EQ(subjects(first), AllOfDemo);
    EXPECT_TRUE(subjects(second).empty());
    EXPECT_TRUE(folderNames(second).empty());
}

// One click shows all three bodies of the conversation and fills the chain cache. A second click
// on the same row sends nothing to the server and leaves the text as it was.
TEST_F(MessageBrowserWindow, AClickShowsTheConversationAndAnotherClickOnItAsksTheServerNothing)
{
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    selectRoot(browser);
    clickRow(browser, ConversationAnswerId);
    const QString shown = viewer(browser)->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Then we go ahead.")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Looks good.")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Here is the plan.")));
    EXPECT_EQ(browser->currentMessage().message_id(), ConversationAnswerId);
    EXPECT_FALSE(browser->currentMessage().message_chain_cache().empty());

    const std::size_t asked = client.server().requests().size();
    clickRow(browser, ConversationAnswerId);
    EXPECT_EQ(client.server().requests().size(), asked);
    EXPECT_EQ(viewer(browser)->toPlainText(), shown);

    // An own message carries the chain before it for the editor.
    clickRow(browser, ConversationReplyId);
    // For the user's own reply, the chain cache stays empty and the parent chain cache holds the
    // earlier text, which the editor is given.
    EXPECT_TRUE(browser->currentMessage().message_chain_cache().empty());
    EXPECT_NE(browser->currentMessage().message_parent_chain_cache().find("Here is the plan."), std::string::npos);
}

// A body nested thousands of levels deep shows at once, nested no deeper
// than the bound, every word kept, and the window says so once.
TEST_F(MessageBrowserWindow, AConversationNestedTooDeeplyShowsBoundedWithEveryWord)
{
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // The body is nested as deep as the nesting helper's window level, far past what the
        // reader shows.
        client.store().messages.at(ConversationAnswerId).set_message_body(
            nestingdepth::NestedLists(nestingdepth::WindowLevels).toStdString());
    }
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    selectRoot(browser);
    clickRow(browser, ConversationAnswerId);
    const QTextDocument& shown = *viewer(browser)->document();
    // The reader shows lists no deeper than MaxIndentNesting. Every level's text is kept, and the
    // status bar carries the simplified-text message.
    EXPECT_EQ(nestingdepth::DeepestList(shown), utils::MaxIndentNesting);
    EXPECT_TRUE(nestingdepth::HoldsEveryLevel(shown.toPlainText()));
    EXPECT_TRUE(shown.toPlainText().contains(QStringLiteral("Here is the plan.")));
    EXPECT_EQ(browser->statusBar()->currentMessage(), utils::CatalogueText("Linguist", "TextSimplified"));
}

TEST_F(MessageBrowserWindow, ADoubleClickOpensTheReaderOrTheEditorOnce)
{
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    selectRoot(browser);
    // Each row is clicked, then double-clicked. One editor request, for the own reply, and one
    // reader request, for the received message, must result, each with the chain the opened window
    // needs.
    for (const int id : {ConversationReplyId, ReceivedMessageId}) {
        QTreeWidgetItem* item = row(browser, id);
        ASSERT_NE(item, nullptr);
        const QPoint centre = inRow(mainPane(browser), item);
        QTest::mouseClick(mainPane(browser)->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(mainPane(browser)->viewport(), Qt::LeftButton, {}, centre);
    }
    const std::vector<BusRequest> editors = busOf(common::OpenMessageEditor);
    const std::vector<BusRequest> readers = busOf(common::OpenMessageReader);
    ASSERT_EQ(editors.size(), 1U);
    ASSERT_EQ(readers.size(), 1U);
    bd::OpenMessageRequest editor;
    ASSERT_TRUE(editor.ParseFromString(editors[0].body));
    EXPECT_EQ(editor.message().message_id(), ConversationReplyId);
    EXPECT_FALSE(editor.message().message_parent_chain_cache().empty());
    bd::OpenMessageRequest reader;
    ASSERT_TRUE(reader.ParseFromString(readers[0].body));
    EXPECT_EQ(reader.message().message_id(), ReceivedMessageId);
    EXPECT_FALSE(reader.message().message_chain_cache().empty());
}

TEST_F(MessageBrowserWindow, RefreshListsTheFirstFolderOfANewBrowserAndEnterListsTheFolderTheArrowsReach)
{
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().messages.at(DraftMessageId).set_message_folder_id(DemoArchiveMessageFolderId);
    }
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    browser->show();
    QApplication::setActiveWindow(browser);
    sidePane(browser)->setFocus();
    // A new browser starts with the root current, so Refresh lists everything without a click.
    EXPECT_EQ(sidePane(browser)->currentItem(), sidePane(browser)->rootItem());
    QTest::keySequence(sidePane(browser), QKeySequence(QKeySequence::Refresh));
    EXPECT_EQ(subjects(browser), AllOfDemo);
    EXPECT_EQ(folderNames(browser), std::vector<std::string>{"Archive"});

    sidePane(browser)->setFocus();
    // Down only moves onto "Archive". Return is what lists its single message, Draft, and puts the
    // browser in the folder-selected mode.
    QTest::keyClick(sidePane(browser), Qt::Key_Down);
    EXPECT_EQ(subjects(browser), AllOfDemo) << "moving onto a folder lists nothing yet";
    QTest::keyClick(sidePane(browser), Qt::Key_Return);
    EXPECT_EQ(subjects(browser), std::vector<std::string>{"Draft"});
    EXPECT_EQ(browser->getModeName(browser->getMode()), "modeMessageFolderSelected");

    // Back on "Messages", Space lists it as Enter does.
    sidePane(browser)->setFocus();
    QTest::keyClick(sidePane(browser), Qt::Key_Up);
    QTest::keyClick(sidePane(browser), Qt::Key_Space);
    EXPECT_EQ(subjects(browser), AllOfDemo);
}

// The keyboard's way onto a message: the arrows show it as a click does, and
// Enter opens it as a double click does.
TEST_F(MessageBrowserWindow, TheArrowsShowTheMessageTheyReachAndEnterOpensIt)
{
    MessageBrowserView* browser = openListingByKeyboard();
    ASSERT_NE(browser, nullptr);
    MessageBrowserMainPaneTreeWidget* list = mainPane(browser);
    QAction* edit = action(browser, "EditMessage");
    ASSERT_NE(edit, nullptr);

    arrowOnto(browser, ReceivedMessageId);
    ASSERT_EQ(list->currentItem(), row(browser, ReceivedMessageId));
    EXPECT_EQ(browser->currentMessage().message_id(), ReceivedMessageId);
    EXPECT_FALSE(viewer(browser)->toPlainText().isEmpty());
    // A received message puts the browser in the saved mode, and the edit action reads as opening,
    // not editing.
    EXPECT_EQ(browser->getModeName(browser->getMode()), "modeMessagesSaved");
    EXPECT_EQ(edit->text(), QStringLiteral("&Open Message"));

    // Return opens the received row in a reader, carrying its chain.
    QTest::keyClick(list, Qt::Key_Return);
    const std::vector<BusRequest> readers = busOf(common::OpenMessageReader);
    ASSERT_EQ(readers.size(), 1U);
    bd::OpenMessageRequest reader;
    ASSERT_TRUE(reader.ParseFromString(readers[0].body));
    EXPECT_EQ(reader.message().message_id(), ReceivedMessageId);
    EXPECT_FALSE(reader.message().message_chain_cache().empty());

    // An own message is edited, under the word for it.
    list->setFocus();
    arrowOnto(browser, ConversationReplyId);
    ASSERT_EQ(list->currentItem(), row(browser, ConversationReplyId));
    EXPECT_TRUE(viewer(browser)->toPlainText().contains(QStringLiteral("Here is the plan.")));
    EXPECT_EQ(edit->text(), QStringLiteral("&Edit Message..."));
    // The keypad's Enter, with its modifier, opens an own message in the editor just as Return
    // would.
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    const std::vector<BusRequest> editors = busOf(common::OpenMessageEditor);
    ASSERT_EQ(editors.size(), 1U);
    bd::OpenMessageRequest editor;
    ASSERT_TRUE(editor.ParseFromString(editors[0].body));
    EXPECT_EQ(editor.message().message_id(), ConversationReplyId);
    EXPECT_FALSE(editor.message().message_parent_chain_cache().empty());
}

// Showing a message reads its conversation from the server: a held arrow
// key reads only that of the row it stops on, as one click there would.
TEST_F(MessageBrowserWindow, AHeldArrowShowsOnlyTheMessageItStopsOn)
{
    MessageBrowserView* browser = openListingByKeyboard();
    ASSERT_NE(browser, nullptr);
    MessageBrowserMainPaneTreeWidget* list = mainPane(browser);
    // Home puts the list on row 0, so the presses below walk from the first row to the last.
    QTest::keyClick(list, Qt::Key_Home);
    ASSERT_EQ(list->currentItem(), list->topLevelItem(0));
    const int last = list->topLevelItemCount() - 1;
    ASSERT_GE(last, 2);
    QTreeWidgetItem* bottom = list->topLevelItem(last);

    // What a click on the bottom row costs, in a browser of its own.
    MessageBrowserView* clicked = openBrowser();
    ASSERT_NE(clicked, nullptr);
    selectRoot(clicked);
    // The cost of one click is measured in a second browser, leaving the held-key browser's own
    // state untouched.
    std::size_t asked = client.server().requests().size();
    clickItem(mainPane(clicked), mainPane(clicked)->topLevelItem(last));
    const std::size_t clickCost = client.server().requests().size() - asked;

    // The first press is a step of its own and shows its row; the presses
    // the held key repeats show nothing.
    QApplication::setActiveWindow(browser);
    list->setFocus();
    // The first press is not auto-repeated. It moves to row 1 and may show that row, so the count
    // is taken after it.
    QKeyEvent pressed(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &pressed);
    ASSERT_EQ(list->currentItem(), list->topLevelItem(1));
    asked = client.server().requests().size();
    // Repeats from row 1 to the last row. With last equal to 5, for example, four repeats go to
    // rows 2, 3, 4 and 5.
    for (int i = 1; i < last; ++i) {
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(list, &repeated);
    }
    ASSERT_EQ(list->currentItem(), bottom);
    EXPECT_EQ(client.server().requests().size() - asked, 0U) << "rows passed under a held key were shown";
    // While the key is still held, the bottom row is current but not yet the shown message.
    EXPECT_NE(browser->currentMessage().message_id(), browser->getMessage(bottom).message_id());

    // The release shows the row the key stopped on, at exactly the cost of one click on it.
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &released);
    EXPECT_EQ(client.server().requests().size() - asked, clickCost);
    EXPECT_EQ(browser->currentMessage().message_id(), browser->getMessage(bottom).message_id());
    EXPECT_FALSE(viewer(browser)->toPlainText().isEmpty());
}

TEST_F(MessageBrowserWindow, OpeningAnUnreadMessageMarksItReadOnceAndEveryBrowserFollows)
{
    MessageBrowserView* first = nullptr;
    MessageBrowserView* second = nullptr;
    ASSERT_TRUE(openTwoListingAll(first, second));
    for (MessageBrowserView* browser : {first, second})
        ASSERT_TRUE(row(browser, ConversationOpeningId)->font(SubjectColumn).bold());
    clickRow(second, ConversationOpeningId);
    ASSERT_TRUE(action(second, "EditMessage")->isEnabled());
    action(second, "EditMessage")->trigger();

    // Opening sends exactly one UpdateMessageUser, for user 1's copy of the message, with the low
    // bit of its properties clear. Both browsers then drop the bold.
    const std::vector<bd::UpdateMessageUserRequest> marks = serverBodies<bd::UpdateMessageUserRequest>(common::UpdateMessageUser);
    ASSERT_EQ(marks.size(), 1U);
    EXPECT_EQ(marks[0].message().message_user_message_id(), ConversationOpeningId);
    EXPECT_EQ(marks[0].message().message_user_user_id(), 1);
    EXPECT_EQ(marks[0].message().message_user_properties() & 1U, 0U);
    for (MessageBrowserView* browser : {first, second})
        EXPECT_FALSE(row(browser, ConversationOpeningId)->font(SubjectColumn).bold());

    // Read now: opening it again asks nothing more.
    action(second, "EditMessage")->trigger();
    EXPECT_EQ(serverCount(common::UpdateMessageUser), 1U);
}

TEST_F(MessageBrowserWindow, FoldersAreCreatedRenamedAndDeletedInEveryBrowser)
{
    MessageBrowserView* first = nullptr;
    MessageBrowserView* second = nullptr;
    ASSERT_TRUE(openTwoListingAll(first, second));

    // The padded name is stored trimmed, and both browsers show the new folder after "Archive".
    client.prompter().texts.push_back(QStringLiteral("  Projects  "));
    ASSERT_TRUE(client.trigger("NewMessageFolder", first));
    EXPECT_TRUE(storedFolderExists("Projects"));
    for (MessageBrowserView* browser : {first, second})
        EXPECT_EQ(folderNames(browser), (std::vector<std::string>{"Archive", "Projects"}));

    selectFolder(second, QStringLiteral("Projects"));
    client.prompter().texts.push_back(QStringLiteral("Plans"));
    // A rename made in the second browser reaches the first too.
    ASSERT_TRUE(client.trigger("EditMessageFolder", second));
    for (MessageBrowserView* browser : {first, second})
        EXPECT_EQ(folderNames(browser), (std::vector<std::string>{"Archive", "Plans"}));
    // The renamed folder is still one of the root's: it lists and deletes.
    selectFolder(first, QStringLiteral("Plans"));
    EXPECT_TRUE(subjects(first).empty());

    client.prompter().buttons.push_back(QMessageBox::Ok);
    // The deletion is confirmed once, removed from the store and from both trees, and both
    // browsers move to the folder-deleted mode.
    ASSERT_TRUE(client.trigger("DeleteMessageFolder", first));
    EXPECT_FALSE(storedFolderExists("Plans"));
    for (MessageBrowserView* browser : {first, second}) {
        EXPECT_EQ(folderNames(browser), std::vector<std::string>{"Archive"});
        EXPECT_EQ(browser->getModeName(browser->getMode()), "modeMessageFolderDeleted");
    }
    EXPECT_EQ(boxTexts().size(), 1U) << "only the confirmation was asked";
}

// A folder name the user types and what comes of it: the box told, once.
struct FolderNameCase {
    const char* typed;
    const char* told;  // "" when the folder is made
};

class MessageBrowserFolderNames : public MessageBrowserWindow,
                                  public ::testing::WithParamInterface<FolderNameCase> {};

// The refusal is told once, in the first browser, and neither tree changes. The check that no
// insert request was sent is made only for blank names; a taken name is not checked for it.
TEST_P(MessageBrowserFolderNames, ABlankOrTakenNameIsRefusedInTheAskingWindowOnly)
{
    MessageBrowserView* first = nullptr;
    MessageBrowserView* second = nullptr;
    ASSERT_TRUE(openTwoListingAll(first, second));
    const std::size_t inserts = serverCount(common::InsertMessageFolder);
    client.prompter().texts.push_back(QString::fromUtf8(GetParam().typed));
    ASSERT_TRUE(client.trigger("NewMessageFolder", first));
    const std::vector<std::string> told = boxTexts();
    if (std::string(GetParam().told).empty()) {
        EXPECT_TRUE(told.empty());
        return;
    }
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0], GetParam().told);
    EXPECT_EQ(folderNames(first), std::vector<std::string>{"Archive"});
    EXPECT_EQ(folderNames(second), std::vector<std::string>{"Archive"});
    if (QString::fromUtf8(GetParam().typed).trimmed().isEmpty()) {
        EXPECT_EQ(serverCount(common::InsertMessageFolder), inserts);
    }
}

// Spaces only and empty are both blank. "Archive" is already taken, and "Another" is made with no
// box shown.
INSTANTIATE_TEST_SUITE_P(Names, MessageBrowserFolderNames,
                         ::testing::Values(FolderNameCase{"   ", "Please enter a name for the message folder."},
                                           FolderNameCase{"", "Please enter a name for the message folder."},
                                           FolderNameCase{"Archive", "A message folder named 'Archive' already exists."},
                                           FolderNameCase{"Another", ""}));

// A new folder whose answer did not come back usable: the server may have
// made it all the same. Every browser reads its folders again and shows
// what the server holds; the asking one says the change may or may not have
// been made, or, with the server still out of reach, that the folders could
// not be read again, leaving every tree as it was.
struct LostFolderCase {
    const char* name;
    bool made;             // the server made the folder before its answer was lost
    bool serverGone;       // the server stays out of reach for the reads that follow
    // Builds the reply the insert gets in place of the server's. It is null only for the case
    // where the server is out of reach and no override is installed.
    testserver::Outcome (*answer)();
    const char* told;
};

void PrintTo(const LostFolderCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageBrowserLostFolder : public MessageBrowserWindow,
                                 public ::testing::WithParamInterface<LostFolderCase> {};

TEST_P(MessageBrowserLostFolder, IsToldAsMaybeMadeAndEveryTreeShowsWhatTheServerHolds)
{
    const LostFolderCase& c = GetParam();
    MessageBrowserView* first = nullptr;
    MessageBrowserView* second = nullptr;
    ASSERT_TRUE(openTwoListingAll(first, second));
    const std::size_t rows = mainPane(first)->topLevelItemCount();
    // Every request fails, the insert and the folder reads after it alike.
    if (c.serverGone) {
        client.server().setFault(testserver::Fault::CloseBeforeHeader);
    } else {
        // Requests other than the insert get their normal answer. The insert runs the real handler
        // only when the case says the folder was made, then returns the case's reply.
        client.server().setOverride(
            [&c](const testserver::Request& request, const std::function<testserver::Outcome()>& handlerAnswer) {
                if (request.majorOpcode != common::InsertMessageFolder)
                    return handlerAnswer();
                if (c.made)
                    handlerAnswer();
                return c.answer();
            });
    }
    client.prompter().texts.push_back(QStringLiteral("Projects"));
    ASSERT_TRUE(client.trigger("NewMessageFolder", first));
    // Both are reset right after the trigger, so any later reads see the server as it is.
    client.server().setFault(testserver::Fault::None);
    client.server().setOverride(nullptr);

    EXPECT_EQ(boxTexts(), std::vector<std::string>{c.told});
    // The box's parent is the asking browser, not the other one.
    EXPECT_EQ(client.prompter().calls.back().parent.data(), static_cast<QWidget*>(first));
    const std::vector<std::string> expected =
        c.made ? std::vector<std::string>{"Archive", "Projects"} : std::vector<std::string>{"Archive"};
    for (MessageBrowserView* browser : {first, second}) {
        std::vector<std::string> names = folderNames(browser);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected);
        // The message lists keep their row counts, so only the folders were read again.
        EXPECT_EQ(static_cast<std::size_t>(mainPane(browser)->topLevelItemCount()), rows);
    }
}

// Declared ahead because the cases below name them as function pointers before their definitions
// further down.
testserver::Outcome Unreadable();
testserver::Outcome NoReplyCodes();
testserver::Outcome MadeWithoutId();

const char* const FoldersReadAgain = "No answer came from the server, so the change may or may not have been made. "
                                     "The folders were read again and show what the server holds now.";

INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBrowserLostFolder,
    ::testing::Values(LostFolderCase{"NoIdAfterMaking", true, false, MadeWithoutId, FoldersReadAgain},
                      LostFolderCase{"NoReplyAfterMaking", true, false, NoReplyCodes, FoldersReadAgain},
                      LostFolderCase{"UnreadableNothingMade", false, false, Unreadable, FoldersReadAgain},
                      LostFolderCase{"ServerOutOfReach", false, true, nullptr,
                                     "No answer came from the server, so the change may or may not have been made, "
                                     "and the folders could not be read again. Refresh the list to see what the "
                                     "server holds."}),
    [](const auto& param) { return std::string(param.param.name); });

// A new message whose answer did not come back usable: the server may have
// made it all the same. The asking browser says so, and every browser that
// lists its folder shows it once the server holds it.
struct LostNewMessageCase {
    const char* name;
    bool made;                      // the server made the message before its answer was lost
    testserver::Outcome answer;     // what came back instead of the server's answer
};

void PrintTo(const LostNewMessageCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageBrowserLostNewMessage : public MessageBrowserWindow,
                                     public ::testing::WithParamInterface<LostNewMessageCase> {};

TEST_P(MessageBrowserLostNewMessage, IsToldAsMaybeMadeAndListedWhenTheServerHoldsIt)
{
    const LostNewMessageCase& c = GetParam();
    MessageBrowserView* first = nullptr;
    MessageBrowserView* second = nullptr;
    ASSERT_TRUE(openTwoListingAll(first, second));
    // A tick not yet saved survives the look-up.
    tick(second, DraftMessageId, 0, Qt::Unchecked);
    ASSERT_TRUE(mainPane(second)->isMessageModified());
    client.server().setOverride(
        [&c](const testserver::Request& request, const std::function<testserver::Outcome()>& handlerAnswer) {
            if (request.majorOpcode != common::InsertMessage)
                return handlerAnswer();
            if (c.made)
                handlerAnswer();
            // The reply is built once, when the cases are made, and returned for the insert.
            return c.answer;
        });
    // Every dialog goes through SubjectBudget, so the new message gets the subject "Budget".
    client.prompter().onDialog = SubjectBudget;
    ASSERT_TRUE(client.trigger("NewMessage", first));
    client.server().setOverride(nullptr);

    EXPECT_EQ(boxTexts(), std::vector<std::string>{"No usable answer came back from the server: the message may have "
                                                   "been created. If it was, it is listed in its folder."});
    EXPECT_EQ(client.prompter().calls.back().parent.data(), static_cast<QWidget*>(first));
    std::vector<std::string> expected = AllOfDemo;
    // "Budget" sorts before "Draft", so putting it at the front keeps the expected list sorted, as
    // subjects() returns it.
    if (c.made)
        expected.insert(expected.begin(), "Budget");
    for (MessageBrowserView* browser : {first, second})
        EXPECT_EQ(subjects(browser), expected);
    EXPECT_TRUE(mainPane(second)->isMessageModified()) << "the look-up undid a tick not yet saved";
    // No editor is asked for, since the browser never had a usable id for the message.
    EXPECT_TRUE(busOf(common::OpenMessageEditor).empty());
}

// A body of one byte, which the cases using it expect the browser to find no usable reply in.
testserver::Outcome Unreadable()
{
    testserver::Outcome outcome;
    outcome.body = std::string("\xff", 1);
    return outcome;
}

// Only the error codes are set, and the body stays empty.
testserver::Outcome NoReplyCodes()
{
    testserver::Outcome outcome;
    outcome.majorErcode = common::ServiceNoReplyEr;
    outcome.minorErcode = 1;
    return outcome;
}

// A reply that parses and carries a diagnostics record and a return code, but no id for the new
// message.
testserver::Outcome MadeWithoutId()
{
    bd::InsertMessageReply reply;
    reply.mutable_sql_diag_rec();
    reply.set_return_code(1);
    return testserver::Outcome{0, 0, reply.SerializeAsString(), std::nullopt, false};
}

INSTANTIATE_TEST_SUITE_P(Answers, MessageBrowserLostNewMessage,
                         ::testing::Values(LostNewMessageCase{"UnreadableAfterMaking", true, Unreadable()},
                                           LostNewMessageCase{"NoReplyAfterMaking", true, NoReplyCodes()},
                                           LostNewMessageCase{"NoIdAfterMaking", true, MadeWithoutId()},
                                           LostNewMessageCase{"NoReplyNothingMade", false, NoReplyCodes()}),
                         [](const auto& param) { return std::string(param.param.name); });

// The server stays out of reach after a new message's answer was lost: the
// look-up fails too, and every browser stays as it was, its rows, its ticks
// and its tree, while the asking one says once what may have happened.
TEST_F(MessageBrowserWindow, ALostNewMessageWhoseLookUpFailsLeavesEveryBrowserAsItWas)
{
    MessageBrowserView* first = nullptr;
    MessageBrowserView* second = nullptr;
    ASSERT_TRUE(openTwoListingAll(first, second));
    tick(second, DraftMessageId, 0, Qt::Unchecked);
    ASSERT_TRUE(mainPane(second)->isMessageModified());
    // Earlier boxes are cleared, so the assertion below counts only what this new message causes.
    client.prompter().calls.clear();
    client.server().setFault(testserver::Fault::CloseBeforeHeader);
    client.prompter().onDialog = SubjectBudget;
    ASSERT_TRUE(client.trigger("NewMessage", first));
    client.server().setFault(testserver::Fault::None);

    EXPECT_EQ(boxTexts(), std::vector<std::string>{"No usable answer came back from the server: the message may have "
                                                   "been created, and the list could not be read again. Refresh the "
                                                   "list to see whether it was."});
    EXPECT_EQ(client.prompter().calls.back().parent.data(), static_cast<QWidget*>(first));
    for (MessageBrowserView* browser : {first, second}) {
        EXPECT_EQ(subjects(browser), AllOfDemo);
        EXPECT_EQ(folderNames(browser), std::vector<std::string>{"Archive"});
    }
    EXPECT_TRUE(mainPane(second)->isMessageModified()) << "the failed look-up threw away a tick not yet saved";
    // Each browser still lists what it listed: a new message is added there.
    client.prompter().calls.clear();
    // With the fault cleared, a second new message adds one row to both browsers. They still list
    // the root, even though the failed look-up came between.
    ASSERT_TRUE(client.trigger("NewMessage", first));
    for (MessageBrowserView* browser : {first, second})
        EXPECT_EQ(subjects(browser).size(), AllOfDemo.size() + 1);
}

// Only the major error code is set.
testserver::Outcome RefusedWithCodes()
{
    testserver::Outcome outcome;
    outcome.majorErcode = common::DatabaseExecuteStatementEr;
    return outcome;
}

// From now on the server answers these operations with this instead.
void AnswerInstead(testserver::TestServer& server, std::vector<int> operations, testserver::Outcome (*answer)())
{
    // The operations and the answer are captured by value, so the override stays valid after this
    // function returns.
    server.setOverride([operations, answer](const testserver::Request& request,
                                            const std::function<testserver::Outcome()>& handlerAnswer) {
        if (std::find(operations.begin(), operations.end(), request.majorOpcode) == operations.end())
            return handlerAnswer();
        return answer();
    });
}

// A listing comes in three parts (the folders, the user's own messages and
// his received ones); one that fails, refused or without a usable answer
// (as when the server stalls past the round trip's limit), leaves nothing
// of the listing on screen and is told once, however many parts failed.
struct BrokenListingCase {
    const char* name;
    std::vector<int> failing;       // the parts that fail
    testserver::Outcome (*answer)();  // what comes back for them
    const char* how;                // "Root", "Refresh" or "Folder"
};

void PrintTo(const BrokenListingCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageBrowserBrokenListing : public MessageBrowserWindow,
                                    public ::testing::WithParamInterface<BrokenListingCase> {};

TEST_P(MessageBrowserBrokenListing, ShowsNothingOfItAndSaysSoOnce)
{
    const BrokenListingCase& c = GetParam();
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().messages.at(DraftMessageId).set_message_folder_id(DemoArchiveMessageFolderId);
    }
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    selectRoot(browser);
    ASSERT_EQ(folderNames(browser), std::vector<std::string>{"Archive"});
    ASSERT_EQ(subjects(browser), AllOfDemo);
    ASSERT_TRUE(boxTexts().empty());
    // From here on, only the listed parts fail. The other parts of the same listing are answered
    // normally.
    AnswerInstead(client.server(), c.failing, c.answer);
    const std::string how = c.how;
    if (how == "Root")
        selectRoot(browser);
    else if (how == "Refresh")
        ASSERT_TRUE(client.trigger("Refresh", browser));
    else
        selectFolder(browser, QStringLiteral("Archive"));
    client.server().setOverride(nullptr);

    // Nothing of the failed listing is shown, not even the parts that came back whole.
    EXPECT_EQ(subjects(browser), std::vector<std::string>{});
    // The tree is part of the root's listing; a folder's listing leaves it.
    EXPECT_EQ(folderNames(browser),
              how == "Folder" ? std::vector<std::string>{"Archive"} : std::vector<std::string>{});
    ASSERT_EQ(boxTexts(), std::vector<std::string>{
                              "The list could not be read from the server, so none of it is shown; please open it again."});
    // A warning icon, parented to the browser that listed.
    EXPECT_EQ(client.prompter().calls.back().icon, QMessageBox::Warning);
    EXPECT_EQ(client.prompter().calls.back().parent.data(), static_cast<QWidget*>(browser));

    // Read again, the listing is whole.
    client.prompter().calls.clear();
    // With the override removed, a fresh listing of the root comes back whole and shows no box.
    selectRoot(browser);
    EXPECT_EQ(folderNames(browser), std::vector<std::string>{"Archive"});
    EXPECT_EQ(subjects(browser), AllOfDemo);
    EXPECT_TRUE(boxTexts().empty());
}

// The root and Refresh cases clear the tree too. The folder cases fail only the message parts and
// leave the tree standing.
INSTANTIATE_TEST_SUITE_P(
    Parts, MessageBrowserBrokenListing,
    ::testing::Values(
        BrokenListingCase{"FoldersRefused", {common::SelectMessageFolder}, RefusedWithCodes, "Root"},
        BrokenListingCase{"OwnMessagesUnreadable", {common::SelectMessage}, Unreadable, "Root"},
        BrokenListingCase{"ReceivedMessagesWithoutReply", {common::SelectMessageUser}, NoReplyCodes, "Root"},
        BrokenListingCase{"EveryPartUnreadable",
                          {common::SelectMessageFolder, common::SelectMessage, common::SelectMessageUser},
                          Unreadable, "Root"},
        BrokenListingCase{"ReceivedMessagesWithoutReplyAtRefresh", {common::SelectMessageUser}, NoReplyCodes,
                          "Refresh"},
        BrokenListingCase{"FoldersRefusedAtRefresh", {common::SelectMessageFolder}, RefusedWithCodes, "Refresh"},
        BrokenListingCase{"OwnMessagesOfAFolderRefused", {common::SelectMessage}, RefusedWithCodes, "Folder"},
        BrokenListingCase{"ReceivedMessagesOfAFolderUnreadable", {common::SelectMessageUser}, Unreadable,
                          "Folder"}),
    [](const auto& param) { return std::string(param.param.name); });

// A warning ("01000") or no data ("02000") is no refusal, whether the server
// names it packed, as text or both; an error state ("42501") is.
struct StateCase {
    const char* state;
    bool error;
};

class MessageBrowserStates : public MessageBrowserWindow,
                             public ::testing::WithParamInterface<std::tuple<StateCase, testserver::StateForm>> {
protected:
    // From now on the server's answers to these operations name the state.
    void nameState(std::vector<std::pair<int, int>> diagnosticsFieldOf)
    {
        // Copies the case and the form out of the parameter, so the override can capture them by
        // value.
        const auto [c, form] = GetParam();
        client.server().setOverride([c = c, form = form, diagnosticsFieldOf](const testserver::Request& request,
                                                                  const std::function<testserver::Outcome()>& handlerAnswer) {
            // Each pair names an operation and the diagnostics field in which its answer carries
            // the state.
            for (const auto& [major, field] : diagnosticsFieldOf) {
                if (request.majorOpcode != major)
                    continue;
                // A change refused by its state alone is not made.
                if (c.error && major == common::InsertMessageFolder)
                    return testserver::WithState(testserver::Answer(bd::InsertMessageFolderReply()), field, c.state,
                                                 form);
                // The real answer, with the state written into it in the case's form.
                return testserver::WithState(handlerAnswer(), field, c.state, form);
            }
            return handlerAnswer();
        });
    }
};

TEST_P(MessageBrowserStates, AListingIsShownWholeUnlessItsStateNamesAnError)
{
    const StateCase c = std::get<0>(GetParam());
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    // All three parts of the root's listing carry the state, each in the field given for it here.
    nameState({{common::SelectMessageFolder, 1010}, {common::SelectMessage, 1010}, {common::SelectMessageUser, 1000}});
    selectRoot(browser);
    client.server().setOverride(nullptr);
    const std::string notRead =
        "The list could not be read from the server, so none of it is shown; please open it again.";
    if (c.error) {
        EXPECT_EQ(boxTexts(), std::vector<std::string>{notRead});
        EXPECT_EQ(subjects(browser), std::vector<std::string>{});
        EXPECT_EQ(folderNames(browser), std::vector<std::string>{});
        return;
    }
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    EXPECT_EQ(subjects(browser), AllOfDemo);
    EXPECT_EQ(folderNames(browser), std::vector<std::string>{"Archive"});

    // An empty folder, as a server that reports no data answers for it.
    nameState({{common::SelectMessage, 1010}, {common::SelectMessageUser, 1000}});
    selectFolder(browser, QStringLiteral("Archive"));
    client.server().setOverride(nullptr);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    EXPECT_EQ(subjects(browser), std::vector<std::string>{});
    EXPECT_EQ(folderNames(browser), std::vector<std::string>{"Archive"});
    EXPECT_EQ(browser->getModeName(browser->getMode()), "modeMessageFolderSelected");
}

// An error state leaves the folder unmade and is told once. A warning or no-data state makes the
// folder, and it shows in both browsers.
TEST_P(MessageBrowserStates, ANewFolderIsMadeUnlessItsStateNamesAnError)
{
    const StateCase c = std::get<0>(GetParam());
    MessageBrowserView* first = nullptr;
    MessageBrowserView* second = nullptr;
    ASSERT_TRUE(openTwoListingAll(first, second));
    nameState({{common::InsertMessageFolder, 1000}});
    client.prompter().texts.push_back(QStringLiteral("Projects"));
    ASSERT_TRUE(client.trigger("NewMessageFolder", first));
    client.server().setOverride(nullptr);
    EXPECT_EQ(boxTexts(), c.error ? std::vector<std::string>{"The change was not made: the server refused it or "
                                                             "could not be reached."}
                                  : std::vector<std::string>{});
    const std::vector<std::string> expected =
        c.error ? std::vector<std::string>{"Archive"} : std::vector<std::string>{"Archive", "Projects"};
    for (MessageBrowserView* browser : {first, second}) {
        std::vector<std::string> names = folderNames(browser);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected);
    }
}

// Three states times three forms gives nine cases, named, for example, "State42501" followed by
// the form's name.
INSTANTIATE_TEST_SUITE_P(
    States, MessageBrowserStates,
    ::testing::Combine(::testing::Values(StateCase{"01000", false}, StateCase{"02000", false},
                                         StateCase{"42501", true}),
                       ::testing::Values(testserver::StateForm::Packed, testserver::StateForm::Text,
                                         testserver::StateForm::Both)),
    [](const auto& param) {
        return std::string("State") + std::get<0>(param.param).state +
               testserver::StateFormName(std::get<1>(param.param));
    });

TEST_F(MessageBrowserWindow, ANonEmptyFolderIsRefusedOnceAndRemovesNothing)
{
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().messages.at(DraftMessageId).set_message_folder_id(DemoArchiveMessageFolderId);
    }
    MessageBrowserView* first = nullptr;
    MessageBrowserView* second = nullptr;
    ASSERT_TRUE(openTwoListingAll(first, second));
    selectFolder(first, QStringLiteral("Archive"));
    client.prompter().buttons.push_back(QMessageBox::Ok);
    // Two boxes are shown: the confirmation, then the refusal. The Archive stays in both trees and
    // keeps its Draft.
    ASSERT_TRUE(client.trigger("DeleteMessageFolder", first));
    const std::vector<std::string> told = boxTexts();
    ASSERT_EQ(told.size(), 2U);
    EXPECT_EQ(told[1], "You cannot delete a non-empty message folder.");
    for (MessageBrowserView* browser : {first, second})
        EXPECT_EQ(folderNames(browser), std::vector<std::string>{"Archive"});
    EXPECT_EQ(subjects(first), std::vector<std::string>{"Draft"});
}

TEST_F(MessageBrowserWindow, ANewMessageGoesToTheServerAndOnlyItsBrowserAsksForTheEditor)
{
    MessageBrowserView* first = nullptr;
    MessageBrowserView* second = nullptr;
    ASSERT_TRUE(openTwoListingAll(first, second));
    // The second browser lists the Archive, so the new root message must not appear there.
    selectFolder(second, QStringLiteral("Archive"));
    client.prompter().onDialog = [](QDialog& dialog) {
        auto* create = qobject_cast<CreateMessageDialog*>(&dialog);
        if (create == nullptr)
            return int(QDialog::Rejected);
        QTest::keyClicks(create->generalTab()->subjectLineEdit(), QStringLiteral("Budget"));
        // Accepts only when typing the subject enabled the OK button. Otherwise no insert would be
        // sent and the size check below fails.
        return create->okButton()->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    selectRoot(first);
    ASSERT_TRUE(client.trigger("NewMessage", first));

    const std::vector<bd::InsertMessageRequest> inserts = serverBodies<bd::InsertMessageRequest>(common::InsertMessage);
    ASSERT_EQ(inserts.size(), 1U);
    const bd::Message& sent = inserts[0].message();
    EXPECT_EQ(sent.message_subject(), "Budget");
    EXPECT_EQ(sent.message_folder_id(), DemoRootMessageFolderId);
    EXPECT_EQ(sent.message_user_id(), 1);
    // Only the low eleven permission bits are compared with the value expected for a new message.
    EXPECT_EQ(sent.message_security_descriptor().permissions() & 0x7FFU, 0x381U);
    // No addressee rows are sent with the insert.
    EXPECT_EQ(inserts[0].message_user_size(), 0);

    const std::vector<BusRequest> editors = busOf(common::OpenMessageEditor);
    ASSERT_EQ(editors.size(), 1U);
    // Only the browser that made the message asks for the editor, with the id the server gave it.
    EXPECT_EQ(editors[0].window, first);
    bd::OpenMessageRequest opened;
    ASSERT_TRUE(opened.ParseFromString(editors[0].body));
    EXPECT_NE(opened.message().message_id(), 0);
    EXPECT_EQ(opened.message().message_subject(), "Budget");
    // Only the browser that lists the root folder shows the new row.
    EXPECT_NE(row(first, opened.message().message_id()), nullptr);
    EXPECT_EQ(row(second, opened.message().message_id()), nullptr);
    EXPECT_EQ(subjects(second), std::vector<std::string>{});
}

TEST_F(MessageBrowserWindow, ACancelledNewMessageSendsNothing)
{
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    selectRoot(browser);
    // Rejecting the dialog sends no insert and asks for no editor.
    client.prompter().onDialog = [](QDialog&) { return int(QDialog::Rejected); };
    ASSERT_TRUE(client.trigger("NewMessage", browser));
    EXPECT_EQ(serverCount(common::InsertMessage), 0U);
    EXPECT_TRUE(busOf(common::OpenMessageEditor).empty());
}

TEST_F(MessageBrowserWindow, AMovedMessageKeepsItsRowWholeAndAppearsInTheFolderItNowBelongsTo)
{
    MessageBrowserView* all = nullptr;
    MessageBrowserView* archive = nullptr;
    ASSERT_TRUE(openTwoListingAll(all, archive));
    selectFolder(archive, QStringLiteral("Archive"));
    ASSERT_TRUE(subjects(archive).empty());

    // What a drop of each row on "Archive" asks.
    for (const int id : {DraftMessageId, ReceivedMessageId})
        emit sidePane(all)->moveMessage(all->getMessage(row(all, id)), DemoArchiveMessageFolderId);

    EXPECT_EQ(stored(DraftMessageId).message_folder_id(), DemoArchiveMessageFolderId);
    const std::vector<bd::UpdateMessageUserRequest> moves =
        serverBodies<bd::UpdateMessageUserRequest>(common::UpdateMessageUser);
    ASSERT_EQ(moves.size(), 1U);
    EXPECT_EQ(moves[0].message().message_user_user_id(), 1);
    EXPECT_EQ(moves[0].message().message_user_message_folder_id(), DemoArchiveMessageFolderId);

    // Listing everything, the rows stay as they were but for their folder.
    EXPECT_EQ(subjects(all), AllOfDemo);
    ASSERT_NE(row(all, ReceivedMessageId), nullptr);
    // The received row keeps its sender column and its recipient flag. Only the folder in its
    // record changes.
    EXPECT_EQ(row(all, ReceivedMessageId)->text(1).toStdString(), "Factor, Milo");
    const bd::Message received = all->getMessage(row(all, ReceivedMessageId));
    EXPECT_EQ(received.message_user_message_folder_id(), DemoArchiveMessageFolderId);
    EXPECT_TRUE(received.message_user_is_recipient());
    EXPECT_EQ(all->getMessage(row(all, DraftMessageId)).message_folder_id(), DemoArchiveMessageFolderId);
    // The Archive's list reads both from the server, whole.
    EXPECT_EQ(subjects(archive), (std::vector<std::string>{"Draft", "Welcome aboard"}));

    // Moved back onto the list that shows the root folder.
    selectFolder(all, QStringLiteral("Archive"));
    selectRoot(archive);
    // Moved back to the root through the message list's signal. The browser now listing the
    // Archive keeps only the received message.
    emit mainPane(archive)->moveMessage(all->getMessage(row(all, DraftMessageId)), DemoRootMessageFolderId);
    EXPECT_EQ(stored(DraftMessageId).message_folder_id(), DemoRootMessageFolderId);
    EXPECT_EQ(subjects(all), std::vector<std::string>{"Welcome aboard"});
    EXPECT_EQ(archive->getMessage(row(archive, DraftMessageId)).message_subject(), "Draft");
}

// A drag of a message row as the window's list starts it, dropped through
// the event dispatch of the widget under the pointer; whether the drop was
// taken.
bool DropRow(MessageBrowserView* from, const bd::Message& message, QWidget* onto, QPoint at)
{
    // Owned here, because no QDrag takes the data and it must outlive the three events.
    const std::unique_ptr<QMimeData> data(
        utils::MessageDragData(message, from->findChild<MessageBrowserMainPaneTreeWidget*>()));
    EXPECT_NE(data, nullptr);
    EXPECT_TRUE(onto->acceptDrops()) << "the toolkit would not offer the drop";
    if (data == nullptr)
        return false;
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(onto, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(onto, &move);
    // A refused move event means no drop is offered, as a toolkit drag would see it.
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(onto, &drop);
    return drop.isAccepted();
}

TEST_F(MessageBrowserWindow, ARowDroppedOnAFolderOrOnAnotherBrowsersListMovesThere)
{
    MessageBrowserView* all = nullptr;
    MessageBrowserView* archive = nullptr;
    ASSERT_TRUE(openTwoListingAll(all, archive));
    all->show();
    archive->show();
    selectFolder(archive, QStringLiteral("Archive"));
    ASSERT_TRUE(subjects(archive).empty());

    // The own draft onto the folder tree's "Archive".
    QTreeWidget* folders = sidePane(all);
    const QPoint onArchive = folders->visualItemRect(folderItem(all, QStringLiteral("Archive"))).center();
    // A drop on the tree's "Archive" item moves the own draft in the store.
    EXPECT_TRUE(DropRow(all, all->getMessage(row(all, DraftMessageId)), folders->viewport(), onArchive));
    EXPECT_EQ(stored(DraftMessageId).message_folder_id(), DemoArchiveMessageFolderId);

    // The received message onto the list of the browser showing "Archive".
    QWidget* archiveList = mainPane(archive)->viewport();
    const QPoint inList = archiveList->rect().center();
    // A drop on another browser's list moves a received message into the folder that list shows.
    EXPECT_TRUE(DropRow(all, all->getMessage(row(all, ReceivedMessageId)), archiveList, inList));
    const auto moves = serverBodies<bd::UpdateMessageUserRequest>(common::UpdateMessageUser);
    ASSERT_EQ(moves.size(), 1U);
    EXPECT_EQ(moves[0].message().message_user_message_folder_id(), DemoArchiveMessageFolderId);
    EXPECT_EQ(subjects(archive), (std::vector<std::string>{"Draft", "Welcome aboard"}));

    // Onto the list it came from, or onto the folder it lies in: no move.
    client.server().forgetRequests();
    EXPECT_FALSE(DropRow(archive, archive->getMessage(row(archive, DraftMessageId)), archiveList, inList));
    EXPECT_FALSE(DropRow(all, all->getMessage(row(all, DraftMessageId)), folders->viewport(), onArchive));
    EXPECT_TRUE(client.server().requests().empty());
    EXPECT_TRUE(boxTexts().empty());
}

// A move asks the server for the message id and the new folder only, yet
// its audit line names the message as the browser holds it; the move of a
// received message is audited as well as that of the user's own.
TEST_F(MessageBrowserWindow, EveryMoveWritesOneAuditLineNamingTheMessage)
{
    // The audit log view must exist, or no lines would be written to read.
    const harness::AuditLog log(client);
    ASSERT_NE(log.view(), nullptr);
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    selectRoot(browser);

    const std::pair<int, const char*> moved[] = {{DraftMessageId, "cs1=Draft"},
                                                 {ReceivedMessageId, "cs1=Welcome aboard"}};
    for (const auto& [id, named] : moved) {
        SCOPED_TRACE(named);
        // Counted before each move, so that each move must add exactly one line.
        const int before = log.text().count(QStringLiteral("|update message|"));
        emit sidePane(browser)->moveMessage(browser->getMessage(row(browser, id)), DemoArchiveMessageFolderId);
        const QStringList written = log.linesWith(QStringLiteral("|update message|"));
        ASSERT_EQ(written.size(), before + 1) << log.text().toStdString();
        EXPECT_TRUE(written.back().contains(QString::fromUtf8(named))) << written.back().toStdString();
        EXPECT_TRUE(written.back().contains(QStringLiteral("cn1=%1").arg(id))) << written.back().toStdString();
        EXPECT_TRUE(written.back().contains(QStringLiteral("outcome=success"))) << written.back().toStdString();
    }
    // The server was asked for the move and nothing more.
    const auto own = serverBodies<bd::UpdateMessageRequest>(common::UpdateMessage);
    ASSERT_EQ(own.size(), 1U);
    EXPECT_EQ(own[0].message().message_id(), DraftMessageId);
    EXPECT_EQ(own[0].message().message_folder_id(), DemoArchiveMessageFolderId);
    // The update carries no subject, only the id and the new folder, so the stored subject stays
    // "Draft".
    EXPECT_EQ(own[0].message().message_subject_enum_case(), bd::Message::MESSAGE_SUBJECT_ENUM_NOT_SET);
    const auto received = serverBodies<bd::UpdateMessageUserRequest>(common::UpdateMessageUser);
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received[0].message().message_user_message_folder_id(), DemoArchiveMessageFolderId);
    EXPECT_EQ(received[0].message().message_subject_enum_case(), bd::Message::MESSAGE_SUBJECT_ENUM_NOT_SET);
    EXPECT_EQ(stored(DraftMessageId).message_subject(), "Draft");
}

// A message deleted by the user and what the server and the browsers make of it.
struct DeleteCase {
    int messageId;
    int major;             // the request the browser sends
    const char* told;      // "" when the row goes
    testserver::RefusalForm form = testserver::RefusalForm::AsTheReaderExpects;
};

class MessageBrowserDeletes : public MessageBrowserWindow, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(MessageBrowserDeletes, OwnAndReceivedMessagesGoOrTheRefusalIsToldOnce)
{
    MessageBrowserView* first = nullptr;
    MessageBrowserView* second = nullptr;
    ASSERT_TRUE(openTwoListingAll(first, second));
    clickRow(first, GetParam().messageId);
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().refusalForm = GetParam().form;
    }
    client.prompter().buttons.push_back(QMessageBox::Ok);
    ASSERT_TRUE(client.trigger("DeleteMessage", first));

    // Exactly one delete request of the kind the case names, and none of the other kind.
    EXPECT_EQ(serverCount(common::DeleteMessage), GetParam().major == common::DeleteMessage ? 1U : 0U);
    EXPECT_EQ(serverCount(common::DeleteMessageUser), GetParam().major == common::DeleteMessageUser ? 1U : 0U);
    if (GetParam().major == common::DeleteMessage) {
        // The author's id goes with the message's: servers check whose it is.
        const auto bodies = serverBodies<bd::DeleteMessageRequest>(common::DeleteMessage);
        EXPECT_EQ(bodies[0].message_id(), GetParam().messageId);
        EXPECT_EQ(bodies[0].message_user_id(), 1);
    }
    if (GetParam().major == common::DeleteMessageUser) {
        const auto bodies = serverBodies<bd::DeleteMessageUserRequest>(common::DeleteMessageUser);
        EXPECT_EQ(bodies[0].message_user_user_id(), 1);
        EXPECT_EQ(bodies[0].message_user_message_id(), GetParam().messageId);
    }
    const std::vector<std::string> told = boxTexts();
    ASSERT_GE(told.size(), 1U);
    // The first 45 characters are exactly the question "Are you sure you want to delete this
    // message?", so any text after it is ignored.
    EXPECT_EQ(told[0].substr(0, 45), "Are you sure you want to delete this message?");
    if (std::string(GetParam().told).empty()) {
        EXPECT_EQ(told.size(), 1U);
        for (MessageBrowserView* browser : {first, second})
            EXPECT_EQ(row(browser, GetParam().messageId), nullptr);
        EXPECT_EQ(first->getModeName(first->getMode()), "modeMessageDeleted");
        return;
    }
    ASSERT_EQ(told.size(), 2U);
    EXPECT_EQ(told[1], GetParam().told);
    for (MessageBrowserView* browser : {first, second})
        EXPECT_NE(row(browser, GetParam().messageId), nullptr);
}

// The own draft and the received message go. The reply is refused both with an error code and by
// diagnostics alone. Removing the received opening is refused as referenced.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessageBrowserDeletes,
    ::testing::Values(DeleteCase{DraftMessageId, common::DeleteMessage, ""},
                      DeleteCase{ReceivedMessageId, common::DeleteMessageUser, ""},
                      DeleteCase{ConversationReplyId, common::DeleteMessage,
                                 "You cannot delete a message that another message answers.",
                                 testserver::RefusalForm::ErrorCode},
                      DeleteCase{ConversationReplyId, common::DeleteMessage,
                                 "You cannot delete a message that another message answers.",
                                 testserver::RefusalForm::DiagnosticsOnly},
                      DeleteCase{ConversationOpeningId, common::DeleteMessageUser,
                                 "You cannot delete a referenced message."}));

TEST_F(MessageBrowserWindow, TheDeleteKeyDeletesAMessageOnlyFromTheMessageList)
{
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    selectRoot(browser);
    clickRow(browser, DraftMessageId);
    QApplication::setActiveWindow(browser);
    sidePane(browser)->setFocus();
    // Delete in the folder tree shows no box and deletes nothing.
    QTest::keyClick(sidePane(browser), Qt::Key_Delete);
    EXPECT_TRUE(boxTexts().empty()) << "the folder tree's Delete took the current message";

    client.prompter().buttons.push_back(QMessageBox::Ok);
    mainPane(browser)->setFocus();
    // In the message list, Delete asks once and then removes the draft.
    QTest::keyClick(mainPane(browser), Qt::Key_Delete);
    ASSERT_EQ(boxTexts().size(), 1U);
    EXPECT_EQ(serverCount(common::DeleteMessage), 1U);
    EXPECT_EQ(row(browser, DraftMessageId), nullptr);
}

TEST_F(MessageBrowserWindow, AnotherUsersCopyRemovedLeavesTheAuthorsRow)
{
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        bd::Message copy;
        copy.set_message_user_message_id(DraftMessageId);
        copy.set_message_user_user_id(2);
        copy.set_message_user_message_folder_id(testserver::OtherRootMessageFolderId);
        copy.set_message_user_field(bd::Message::TO);
        client.store().messageUsers.push_back(copy);
    }
    selectRoot(browser);
    // What a message editor sends when it takes an addressee off the
    // user's own message.
    bd::DeleteMessageUserRequest addressee;
    addressee.set_message_user_user_id(2);
    addressee.set_message_user_message_id(DraftMessageId);
    // Removing another user's copy of the draft shows no box and keeps the author's row.
    browser->sendRequest(common::DeleteMessageUser, common::DefaultOpcode, addressee.SerializeAsString());
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_NE(row(browser, DraftMessageId), nullptr);
}

TEST_F(MessageBrowserWindow, AMessageItsAuthorAddressedToHimselfStaysHisOwnForTheEditorTheTicksAndDelete)
{
    {
        // Written elsewhere: the server holds the author's copy as well.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        bd::Message copy;
        copy.set_message_user_message_id(DraftMessageId);
        copy.set_message_user_user_id(1);
        copy.set_message_user_message_folder_id(DemoRootMessageFolderId);
        copy.set_message_user_field(bd::Message::TO);
        copy.set_message_user_properties(1);
        copy.set_message_user_creation_date(client.store().messages.at(DraftMessageId).message_creation_date());
        client.store().messageUsers.push_back(copy);
    }
    MessageBrowserView* first = nullptr;
    MessageBrowserView* second = nullptr;
    ASSERT_TRUE(openTwoListingAll(first, second));
    ASSERT_NE(row(first, DraftMessageId), nullptr);
    // The author's own copy does not make the message a received one.
    EXPECT_FALSE(first->getMessage(row(first, DraftMessageId)).message_user_is_recipient());

    // Saving the untick sends an UpdateMessage, not a copy update, and clears the stored bit.
    tick(first, DraftMessageId, 8, Qt::Unchecked);
    ASSERT_TRUE(client.trigger("Save", first));
    ASSERT_EQ(serverBodies<bd::UpdateMessageRequest>(common::UpdateMessage).size(), 1U);
    EXPECT_EQ(stored(DraftMessageId).message_security_descriptor().permissions() & (1U << 10), 0U);

    const QPoint centre = inRow(mainPane(first), row(first, DraftMessageId));
    QTest::mouseClick(mainPane(first)->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(mainPane(first)->viewport(), Qt::LeftButton, {}, centre);
    // A double click opens the editor, not a reader.
    EXPECT_EQ(busOf(common::OpenMessageEditor).size(), 1U);
    EXPECT_TRUE(busOf(common::OpenMessageReader).empty());

    clickRow(first, DraftMessageId);
    client.prompter().buttons.push_back(QMessageBox::Ok);
    // Deleting sends DeleteMessage alone and removes the message from the store and from both
    // browsers.
    ASSERT_TRUE(client.trigger("DeleteMessage", first));
    EXPECT_EQ(serverCount(common::DeleteMessage), 1U);
    EXPECT_EQ(serverCount(common::DeleteMessageUser), 0U);
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        EXPECT_EQ(client.store().messages.count(DraftMessageId), 0U);
    }
    for (MessageBrowserView* browser : {first, second})
        EXPECT_EQ(row(browser, DraftMessageId), nullptr);
}

TEST_F(MessageBrowserWindow, TheEditorStartsFromTheServersPermissionsAndItsSaveKeepsTheBrowsersTicks)
{
    constexpr std::uint32_t ReplyAllBit = 1U << 9;
    constexpr std::uint32_t ForwardBit = 1U << 10;
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    selectRoot(browser);
    const std::uint32_t held = stored(DraftMessageId).message_security_descriptor().permissions();
    ASSERT_NE(held & ForwardBit, 0U);
    ASSERT_NE(held & ReplyAllBit, 0U);

    // Forward taken away but not saved, and the message opened.
    tick(browser, DraftMessageId, 8, Qt::Unchecked);
    const QPoint centre = inRow(mainPane(browser), row(browser, DraftMessageId));
    QTest::mouseClick(mainPane(browser)->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(mainPane(browser)->viewport(), Qt::LeftButton, {}, centre);
    ASSERT_EQ(client.windows<MessageEditorView>().size(), 1U);
    MessageEditorView* editor = client.windows<MessageEditorView>().front();
    // The editor starts from the permissions the server holds, not from the browser's unsaved
    // untick.
    EXPECT_EQ(editor->getMessage().message_security_descriptor().permissions(), held);

    // Reply to all taken away while the editor is open; then the editor saves.
    tick(browser, DraftMessageId, 7, Qt::Unchecked);
    ASSERT_TRUE(client.trigger("Save", editor));
    ASSERT_EQ(serverBodies<bd::UpdateMessageRequest>(common::UpdateMessage).size(), 1U);
    // The editor's save writes the server's permissions back unchanged. The browser's two unticks
    // stay pending on its row.
    EXPECT_EQ(stored(DraftMessageId).message_security_descriptor().permissions(), held);
    ASSERT_NE(row(browser, DraftMessageId), nullptr);
    EXPECT_TRUE(mainPane(browser)->isMessageModified(row(browser, DraftMessageId))) << "the ticks are lost";
    EXPECT_EQ(browser->getMessage(row(browser, DraftMessageId)).message_security_descriptor().permissions(),
              held & ~ForwardBit & ~ReplyAllBit);

    // They are the browser's to save.
    clickRow(browser, DraftMessageId);
    // The browser's own save then clears both bits in the store.
    ASSERT_TRUE(client.trigger("Save", browser));
    EXPECT_EQ(stored(DraftMessageId).message_security_descriptor().permissions(), held & ~ForwardBit & ~ReplyAllBit);
}

TEST_F(MessageBrowserWindow, SaveSendsTheTickedRowAndSaveAllEveryOwnChangedRow)
{
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    selectRoot(browser);
    // Forward (place 8) on Draft, which grants everything, is taken away.
    tick(browser, DraftMessageId, 8, Qt::Unchecked);
    // An untick puts the browser in the modified mode, and Save returns it to the saved mode.
    EXPECT_EQ(browser->getModeName(browser->getMode()), "modeMessageModified");
    ASSERT_TRUE(client.trigger("Save", browser));
    const auto saved = serverBodies<bd::UpdateMessageRequest>(common::UpdateMessage);
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved[0].message().message_id(), DraftMessageId);
    EXPECT_EQ(saved[0].message().message_subject(), "Draft");
    EXPECT_EQ(stored(DraftMessageId).message_security_descriptor().permissions() & (1U << 10), 0U);
    EXPECT_EQ(browser->getModeName(browser->getMode()), "modeMessagesSaved");

    // Two own rows changed and a received one forced: Save All sends the two.
    tick(browser, DraftMessageId, 0, Qt::Unchecked);
    tick(browser, ConversationReplyId, 5, Qt::Checked);
    {
        QTreeWidgetItem* received = row(browser, ReceivedMessageId)->child(0)->child(1);
        received->setCheckState(0, Qt::Unchecked);
    }
    client.prompter().buttons.push_back(QMessageBox::Yes);
    ASSERT_TRUE(client.trigger("SaveAll", browser));
    const auto all = serverBodies<bd::UpdateMessageRequest>(common::UpdateMessage);
    // Three UpdateMessage bodies in all: the earlier Save and Save All's two own rows. The
    // received row is named in the question but not sent.
    ASSERT_EQ(all.size(), 3U);
    std::vector<int> ids{all[1].message().message_id(), all[2].message().message_id()};
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{DraftMessageId, ConversationReplyId}));
    const std::vector<std::string> told = boxTexts();
    ASSERT_EQ(told.size(), 1U);
    EXPECT_NE(told[0].find("Draft"), std::string::npos);
    EXPECT_NE(told[0].find("Welcome aboard"), std::string::npos) << "the received row is listed as changed";
}

TEST_F(MessageBrowserWindow, SavedPermissionsKeepTheAddresseesUntilAnAddresseeChanges)
{
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    browser->show();
    selectRoot(browser);
    QApplication::processEvents();
    // Draft shows no addressee before the saves.
    ASSERT_EQ(row(browser, DraftMessageId)->text(ToColumn), QString());

    // Save All of two rows, neither of them the one being read, asks the
    // server for the two updates and nothing else.
    row(browser, DraftMessageId)->child(0)->child(0)->setCheckState(0, Qt::Unchecked);
    row(browser, ConversationReplyId)->child(0)->child(5)->setCheckState(0, Qt::Checked);
    client.server().forgetRequests();
    client.prompter().buttons.push_back(QMessageBox::Yes);
    browser->saveAllMessages();
    QApplication::processEvents();
    EXPECT_EQ(serverCount(common::UpdateMessage), 2U);
    // Save All of two rows sends exactly two requests and nothing else, and the reply's row keeps
    // its addressee.
    EXPECT_EQ(client.server().requests().size(), 2U);
    EXPECT_EQ(row(browser, ConversationReplyId)->text(ToColumn).toStdString(), "Factor, Milo");

    // What a message editor sends when it adds an addressee and saves.
    bd::InsertMessageUserRequest addressee;
    *addressee.mutable_message() = browser->getMessage(row(browser, DraftMessageId));
    addressee.mutable_message()->set_message_user_message_id(DraftMessageId);
    addressee.mutable_message()->set_message_user_user_id(3);
    addressee.mutable_message()->set_message_user_field(bd::Message::TO);
    browser->sendRequest(common::InsertMessageUser, common::DefaultOpcode, addressee.SerializeAsString());
    bd::UpdateMessageRequest save;
    *save.mutable_message() = browser->getMessage(row(browser, DraftMessageId));
    browser->sendRequest(common::UpdateMessage, common::DefaultOpcode, save.SerializeAsString());
    QApplication::processEvents();
    // After an addressee is added and the message saved, the draft's row shows the new addressee.
    // No box is shown beyond Save All's question.
    EXPECT_EQ(row(browser, DraftMessageId)->text(ToColumn).toStdString(), "Archer, Ada");
    EXPECT_EQ(boxTexts().size(), 1U) << "only Save All's question";
}

// A change of the user's own message the server does not take: the message
// went meanwhile, the round trip breaks off, or the answer cannot be read.
// The update reaches the server stamped with the time it was sent, and still
// the browser that asked tells the user once, the other browser stays quiet,
// and what the user changed is kept.
enum class Refusal { MessageGone, MessageGoneToldWithoutErrorCode, LostRoundTrip, UnreadableReply };

class MessageBrowserRefusedChanges
    : public MessageBrowserWindow,
      public ::testing::WithParamInterface<std::tuple<const char*, Refusal>> {};

TEST_P(MessageBrowserRefusedChanges, AreToldOnceInTheAskingBrowserAndLoseNothing)
{
    const std::string action = std::get<0>(GetParam());
    const Refusal refusal = std::get<1>(GetParam());
    // Moves need no tick. Saves untick Forward on Draft first, so there is something to save.
    const bool move = action == "Move";
    MessageBrowserView* asking = nullptr;
    MessageBrowserView* other = nullptr;
    ASSERT_TRUE(openTwoListingAll(asking, other));
    if (!move)
        tick(asking, DraftMessageId, 8, Qt::Unchecked);
    // The message is erased from the store, and the refusal is told either with an error code or
    // by diagnostics alone.
    if (refusal == Refusal::MessageGone || refusal == Refusal::MessageGoneToldWithoutErrorCode) {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().messages.erase(DraftMessageId);
        client.store().refusalForm = refusal == Refusal::MessageGone ? testserver::RefusalForm::ErrorCode
                                                                     : testserver::RefusalForm::DiagnosticsOnly;
    } else if (refusal == Refusal::LostRoundTrip) {
        client.server().setFault(testserver::Fault::CloseBeforeHeader);
    } else {
        // Makes the server's answers to UpdateMessage unreadable.
        testserver::BreakOperation(client.server(), common::UpdateMessage);
    }
    client.prompter().calls.clear();
    if (move) {
        emit sidePane(asking)->moveMessage(asking->getMessage(row(asking, DraftMessageId)),
                                           DemoArchiveMessageFolderId);
    } else {
        client.prompter().buttons.push_back(QMessageBox::Yes);  // Save All asks first
        ASSERT_TRUE(client.trigger(action.c_str(), asking));
    }
    client.server().setFault(testserver::Fault::None);

    // Exactly one UpdateMessage goes up the bus, whichever the action.
    ASSERT_EQ(busOf(common::UpdateMessage).size(), 1U);
    const std::vector<std::string> told = boxTexts();
    // Save All's own question comes first, so it shows two boxes against one for the others.
    ASSERT_EQ(told.size(), action == "SaveAll" ? 2U : 1U);
    // A lost answer is no refusal: the change may have been made.
    EXPECT_EQ(told.back(), refusal == Refusal::LostRoundTrip || refusal == Refusal::UnreadableReply
                               ? "No answer came from the server, so the change may or may not have been made. "
                                 "Refresh the list to see what the server holds."
                               : "The change was not made: the server refused it or could not be reached.");
    EXPECT_EQ(client.prompter().calls.back().parent, asking);
    for (MessageBrowserView* browser : {asking, other}) {
        ASSERT_NE(row(browser, DraftMessageId), nullptr);
        // In both browsers the draft is still listed in the root folder.
        EXPECT_EQ(browser->getMessage(row(browser, DraftMessageId)).message_folder_id(), DemoRootMessageFolderId);
    }
    if (!move) {
        EXPECT_TRUE(mainPane(asking)->isMessageModified(row(asking, DraftMessageId))) << "the tick is lost";
        EXPECT_EQ(asking->getModeName(asking->getMode()), "modeMessageModified");
    }
}

// The action's text followed by the refusal's name, for example "SaveAll" followed by
// "LostRoundTrip". The array is indexed by the enum's value, so it must keep the enum's order.
std::string RefusedChangeName(const ::testing::TestParamInfo<std::tuple<const char*, Refusal>>& info)
{
    static const char* const refusals[] = {"MessageGone", "MessageGoneToldWithoutErrorCode", "LostRoundTrip",
                                           "UnreadableReply"};
    return std::string(std::get<0>(info.param)) + refusals[static_cast<int>(std::get<1>(info.param))];
}

// Three actions times four refusals gives twelve cases.
INSTANTIATE_TEST_SUITE_P(
    MovesAndPermissions, MessageBrowserRefusedChanges,
    ::testing::Combine(::testing::Values("Move", "Save", "SaveAll"),
                       ::testing::Values(Refusal::MessageGone, Refusal::MessageGoneToldWithoutErrorCode,
                                         Refusal::LostRoundTrip, Refusal::UnreadableReply)),
    RefusedChangeName);

TEST_F(MessageBrowserWindow, ChangedPermissionsAreOfferedBeforeANewSelectionAndAtClose)
{
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    selectRoot(browser);
    tick(browser, DraftMessageId, 8, Qt::Unchecked);
    client.prompter().buttons.push_back(QMessageBox::No);
    // Answering No to the question on leaving keeps the change unsent.
    selectFolder(browser, QStringLiteral("Archive"));
    EXPECT_EQ(boxTexts().size(), 1U);
    EXPECT_EQ(serverCount(common::UpdateMessage), 0U);

    selectRoot(browser);
    tick(browser, DraftMessageId, 8, Qt::Unchecked);
    client.prompter().buttons.push_back(QMessageBox::Yes);
    // Answering Yes on reselecting the root saves the untick.
    selectRoot(browser);
    EXPECT_EQ(boxTexts().size(), 2U);
    EXPECT_EQ(serverCount(common::UpdateMessage), 1U);
    EXPECT_EQ(stored(DraftMessageId).message_security_descriptor().permissions() & (1U << 10), 0U);

    tick(browser, DraftMessageId, 7, Qt::Unchecked);
    client.prompter().buttons.push_back(QMessageBox::No);
    // Closing with an unsaved untick asks a third time. No closes the window without saving it.
    browser->close();
    EXPECT_EQ(boxTexts().size(), 3U);
    EXPECT_EQ(serverCount(common::UpdateMessage), 1U);
    EXPECT_TRUE(client.windows<MessageBrowserView>().empty());
}

// Enter answers a question with its default button: wherever the browser
// asks about ticked permissions, the default keeps them.
struct TickedQuestionCase {
    const char* name;
    // Answers to the questions before the browser's own.
    std::deque<QMessageBox::StandardButton> before;
    QMessageBox::StandardButton keeps;
};

class MessageBrowserTickedQuestion : public MessageBrowserWindow,
                                     public ::testing::WithParamInterface<TickedQuestionCase> {};

TEST_P(MessageBrowserTickedQuestion, DefaultsToKeepingTheTicks)
{
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    browser->show();
    selectRoot(browser);
    tick(browser, DraftMessageId, 8, Qt::Unchecked);
    client.prompter().calls.clear();
    // The queued answers settle the questions asked before the browser's own. The browser's
    // question takes the default.
    client.prompter().buttons = GetParam().before;

    const std::string way = GetParam().name;
    if (way == "Close")
        browser->close();
    else if (way == "AnotherFolder")
        selectFolder(browser, QStringLiteral("Archive"));
    else
        client.trigger("LogOff");

    // The last question asked is the browser's own. Its default button is the one that keeps the
    // ticks: Yes, or Save when logging off.
    const std::vector<utils::ScriptedPrompter::Call> asked = client.prompter().messages();
    ASSERT_EQ(asked.size(), GetParam().before.size() + 1);
    EXPECT_EQ(asked.back().title,
              QCoreApplication::translate("MessageBrowserView", "SaveModifiedPermissionsConfirmationWindowTitle"));
    EXPECT_EQ(asked.back().defaultButton, GetParam().keeps);
}

INSTANTIATE_TEST_SUITE_P(Ways, MessageBrowserTickedQuestion,
                         ::testing::Values(TickedQuestionCase{"Close", {}, QMessageBox::Yes},
                                           TickedQuestionCase{"AnotherFolder", {}, QMessageBox::Yes},
                                           TickedQuestionCase{"LogOff", {QMessageBox::Yes}, QMessageBox::Save}),
                         [](const auto& c) { return std::string(c.param.name); });

// Logging off asks every window before closing any; a browser with ticked
// permissions is one of them, asked once, and Cancel keeps the session.
struct LogOffCase {
    const char* name;
    QMessageBox::StandardButton answer;
    bool loggedOn;
    bool saved;
};

class MessageBrowserLogOff : public MessageBrowserWindow, public ::testing::WithParamInterface<LogOffCase> {};

TEST_P(MessageBrowserLogOff, TickedPermissionsAreAskedAboutOnceAndSettledAsAnswered)
{
    const LogOffCase& c = GetParam();
    MessageBrowserView* opened = openBrowser();
    ASSERT_NE(opened, nullptr);
    // Log-off may close and delete the browser, so a guarded pointer lets the test see that.
    const QPointer<MessageBrowserView> browser(opened);
    browser->show();
    selectRoot(browser);
    // Forward (place 8) on Draft, which grants everything, is taken away.
    tick(browser, DraftMessageId, 8, Qt::Unchecked);
    client.prompter().calls.clear();
    // Yes answers the log-off question, then the case's answer goes to the browser's question.
    client.prompter().buttons = {QMessageBox::Yes, c.answer};

    ASSERT_TRUE(client.trigger("LogOff"));

    const std::vector<std::string> told = boxTexts();
    // The log-off question, then the browser's, naming the changed message.
    ASSERT_EQ(told.size(), 2U);
    EXPECT_NE(told[1].find("Draft"), std::string::npos);
    EXPECT_EQ(client.loggedOn(), c.loggedOn);
    EXPECT_EQ(serverCount(common::UpdateMessage), c.saved ? 1U : 0U);
    // The stored bit is cleared exactly when the case saves.
    EXPECT_EQ((stored(DraftMessageId).message_security_descriptor().permissions() & (1U << 10)) == 0, c.saved);
    if (c.loggedOn) {
        ASSERT_FALSE(browser.isNull());
        EXPECT_TRUE(browser->isVisible());
        EXPECT_TRUE(mainPane(browser)->isMessageModified()) << "the tick is kept";
        // The answer is forgotten: closing the window later asks again.
        client.prompter().buttons = {QMessageBox::No};
        browser->close();
        EXPECT_EQ(boxTexts().size(), 3U);
    } else {
        // After a completed log-off, the browser is either gone or hidden.
        EXPECT_TRUE(browser.isNull() || !browser->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, MessageBrowserLogOff,
                         ::testing::Values(LogOffCase{"Cancel", QMessageBox::Cancel, true, false},
                                           LogOffCase{"Save", QMessageBox::Save, false, true},
                                           LogOffCase{"Discard", QMessageBox::Discard, false, false}),
                         [](const auto& answer) { return std::string(answer.param.name); });

TEST_F(MessageBrowserWindow, ASaveRedrawsOnlyTheBrowsersWhoseCurrentMessageItIs)
{
    MessageBrowserView* saving = nullptr;
    MessageBrowserView* other = nullptr;
    ASSERT_TRUE(openTwoListingAll(saving, other));
    clickRow(other, ConversationAnswerId);
    const QString reading = viewer(other)->toPlainText();
    tick(saving, DraftMessageId, 0, Qt::Unchecked);
    ASSERT_TRUE(client.trigger("Save", saving));
    // Saving a tick on Draft in one browser leaves the other browser's shown text and current
    // message alone.
    EXPECT_EQ(viewer(other)->toPlainText(), reading);
    EXPECT_EQ(other->currentMessage().message_id(), ConversationAnswerId);
    // The saving browser shows what was saved: Draft without View is not shown.
    EXPECT_FALSE(viewer(saving)->toPlainText().contains(QStringLiteral("Welcome to the demo.")));
}

TEST_F(MessageBrowserWindow, SearchResultsOpenInTheOrderChosen)
{
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    selectRoot(browser);
    std::vector<int> chosen;
    client.prompter().onDialog = [&chosen](QDialog& dialog) {
        auto* search = qobject_cast<MessageSearchDialog*>(&dialog);
        if (search == nullptr)
            return int(QDialog::Rejected);
        search->search();
        auto* results = search->findChild<QTableWidget*>(QStringLiteral("results"));
        if (results == nullptr || results->rowCount() < 2)
            return int(QDialog::Rejected);
        // The rows are chosen last first, then first, so the order of opening can be told from row
        // order.
        results->setSelectionMode(QAbstractItemView::MultiSelection);
        results->selectRow(results->rowCount() - 1);
        results->selectRow(0);
        const bd::Messages selected = search->selectedMessages();
        for (const bd::Message& message : selected.message())
            chosen.push_back(message.message_id());
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(client.trigger("SearchMessages", browser));
    ASSERT_EQ(chosen.size(), 2U);
    std::vector<int> opened;
    for (const BusRequest& request : busRequests) {
        if (request.major != common::OpenMessageEditor && request.major != common::OpenMessageReader)
            continue;
        bd::OpenMessageRequest open;
        ASSERT_TRUE(open.ParseFromString(request.body));
        opened.push_back(open.message().message_id());
    }
    // Editors and readers are asked for in the order chosen, not in row order.
    EXPECT_EQ(opened, chosen);
}

TEST_F(MessageBrowserWindow, ViewPermissionsShowsThePermissionRowsOfTheListedMessages)
{
    MessageBrowserView* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    // With View Permissions checked, listed rows come expanded. Unchecking it collapses them
    // again.
    action(browser, "ViewPermissions")->setChecked(true);
    selectRoot(browser);
    EXPECT_TRUE(row(browser, DraftMessageId)->isExpanded());
    action(browser, "ViewPermissions")->setChecked(false);
    EXPECT_FALSE(row(browser, DraftMessageId)->isExpanded());
}

} // namespace

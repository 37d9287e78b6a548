// The message reader through the whole client: a double click in the message
// browser opens a received message once, after the browsers marked it read;
// the content filters decide what may be copied, exported and printed, each
// such act audited with its size; attachments open through the user's own
// key; Reply, Reply to All and Forward create the answer on the server, open
// it in the message editor and close the reader, or keep it open and say so.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "applicationcomponent.h"
#include "consoleview.h"
#include "contentservice.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "democontent.h"
#include "demokeys.h"
#include "demomessages.h"
#include "documenteditorview.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "logeventcopymessagetoclipboardrequest3.pb.h"
#include "logeventexportmessagetopdffilerequest3.pb.h"
#include "logeventexportmessagetotextfilerequest3.pb.h"
#include "logeventprintmessagerequest3.pb.h"
#include "messagebrowsermainpanetreewidget.h"
#include "messagebrowsersidepanetreewidget.h"
#include "messagebrowserview.h"
#include "messageeditorview.h"
#include "messagereaderview.h"
#include "nestingdepth.h"
#include "opcode.h"
#include "openmessagerequest3.pb.h"
#include "passcodegestures.h"
#include "sentrequests.h"
#include "serverreplies.h"
#include "textreader.h"
#include "utils.h"
#include "windowharness.h"

// Readable texts in a failure's report.
#ifndef TESSARIN_QSTRING_PRINTTO
#define TESSARIN_QSTRING_PRINTTO
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
#endif

namespace {

namespace bd = brel::data;
using passcodegestures::TypePasscode;
using testserver::ConversationAnswerId;
using testserver::ReceivedMessageId;

// Permission bits of a message's security descriptor as these tests set them: View is bit 0 and
// the three answers are bits 8 to 10, so View | Reply is 1 + 256 = 257 and all four together are
// 0x701.
constexpr std::uint32_t View = 1U << 0;
constexpr std::uint32_t Reply = 1U << 8;
constexpr std::uint32_t ReplyAll = 1U << 9;
constexpr std::uint32_t Forward = 1U << 10;

// One request a reader delivered up the bus through deliverRequest, as open() records it. major
// picks the operation and minor its action, and body holds the serialized protobuf that audited()
// and the attachment tests parse or compare.
struct BusRequest {
    int major;
    int minor;
    std::string body;
};

class MessageReaderWindow : public ::testing::Test {
protected:
    // The demo conversation goes into the store before the client logs on, so every lookup the
    // browser and readers make sees it. The store is shared with the server, so the lock is held
    // only around the change. A failed ASSERT here ends the test before its body runs.
    void SetUp() override
    {
        {
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            testserver::AddDemoConversation(client.store());
        }
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
    }

    // Opens the browser at most once per live window. The QPointer turns null if that window is
    // destroyed, and the next call then triggers a new one. It returns nullptr when the trigger
    // fails or no browser window exists.
    MessageBrowserView* browser()
    {
        if (m_browser.isNull()) {
            if (!client.trigger("MessageBrowser") || client.windows<MessageBrowserView>().empty())
                return nullptr;
            m_browser = client.windows<MessageBrowserView>().back();
            // A click on the side pane's root item gives the main pane rows, which doubleClick
            // then finds by message id.
            auto* side = m_browser->findChild<MessageBrowserSidePaneTreeWidget*>();
            click(side, side->rootItem(), 0);
        }
        return m_browser;
    }

    // A fatal ASSERT in a void helper only returns from the helper, so a missing item ends the
    // click, while the calling test goes on with its own checks.
    static void click(QTreeWidget* tree, QTreeWidgetItem* item, int column, bool twice = false)
    {
        ASSERT_NE(item, nullptr);
        tree->scrollToItem(item);
        const QRect rect = tree->visualItemRect(item);
        // The point is four pixels into the column, past its left edge, at the row's vertical
        // centre. The item is scrolled into view first, so the point lies on the viewport.
        const QPoint at(tree->header()->sectionViewportPosition(column) + 4, rect.center().y());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        // The preceding single click selects the row as a real first click would, and the double
        // click then follows at the same point.
        if (twice)
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    // A click and a double click on the message's row in the browser, as a
    // user opens a message; the readers of that message afterwards.
    std::vector<MessageReaderView*> doubleClick(int messageId)
    {
        // EXPECT rather than ASSERT, because a fatal assertion cannot return the vector this
        // helper must give back; without a browser the caller gets an empty list.
        MessageBrowserView* shown = browser();
        EXPECT_NE(shown, nullptr);
        if (shown == nullptr)
            return {};
        auto* list = shown->findChild<MessageBrowserMainPaneTreeWidget*>();
        // Column 1 of the main pane, with both a click and a double click on the row.
        click(list, list->findMessageItem(messageId), 1, true);
        return readersOf(messageId);
    }

    // Only visible readers count, so a reader that was closed but not yet deleted does not show up
    // as open.
    std::vector<MessageReaderView*> readersOf(int messageId)
    {
        std::vector<MessageReaderView*> found;
        for (MessageReaderView* reader : client.windows<MessageReaderView>()) {
            if (reader->isVisible() && reader->getMessage().message_id() == messageId)
                found.push_back(reader);
        }
        return found;
    }

    // The reader of the message, its requests up the bus recorded from here on.
    MessageReaderView* open(int messageId)
    {
        // Anything but exactly one reader yields nullptr, and the tests stop on that with ASSERT.
        const std::vector<MessageReaderView*> readers = doubleClick(messageId);
        if (readers.size() != 1)
            return nullptr;
        MessageReaderView* reader = readers.front();
        reader->resize(1280, 720);
        // The reader is the connection's context, so the lambda is dropped when the reader is
        // destroyed. Requests sent while the reader was opening came before this connection and
        // are not recorded.
        QObject::connect(reader, &AbstractMainWindow::deliverRequest, reader,
                         [this](int major, int minor, const std::string& body) {
                             busRequests.push_back({major, minor, body});
                         });
        return reader;
    }

    // This changes the server's copy only, so it must run before open() for the reader to see it.
    // at() throws if the id is not in the store.
    void setPermissions(int messageId, std::uint32_t permissions)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().messages.at(messageId).mutable_message_security_descriptor()->set_permissions(permissions);
    }

    // The recorded bus requests of one operation, in the order the reader sent them.
    std::vector<BusRequest> busOf(int major) const
    {
        std::vector<BusRequest> found;
        for (const BusRequest& request : busRequests) {
            if (request.major == major)
                found.push_back(request);
        }
        return found;
    }

    // Counts the requests with that major opcode among all the server has received, including
    // those made before a test's own steps unless forgetRequests cleared them.
    std::size_t serverCount(int major)
    {
        std::size_t count = 0;
        for (const testserver::Request& request : client.server().requests())
            count += request.majorOpcode == major ? 1 : 0;
        return count;
    }

    // The position of the first request of that operation the server got.
    std::ptrdiff_t serverPosition(int major)
    {
        // One copy is held, so that begin and the found iterator come from the same vector.
        const std::vector<testserver::Request> requests = client.server().requests();
        return std::find_if(requests.begin(), requests.end(),
                            [major](const testserver::Request& r) { return r.majorOpcode == major; }) -
               requests.begin();
    }

    // Matches the check box label exactly, so a changed label makes this return nullptr.
    static QCheckBox* filter(MessageReaderView* reader, const char* text)
    {
        for (QCheckBox* box : reader->findChildren<QCheckBox*>()) {
            if (box->text() == QString::fromLatin1(text))
                return box;
        }
        return nullptr;
    }
    // Looks actions up by object name, the same names the tests pass to client.trigger.
    static QAction* action(MessageReaderView* reader, const char* name)
    {
        return reader->findChild<QAction*>(QString::fromLatin1(name));
    }
    static QPushButton* button(MessageReaderView* reader, const char* name)
    {
        return reader->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // The text of a named line edit in the reader, such as ReplyToLine or SubjectLine.
    static QString line(MessageReaderView* reader, const char* name)
    {
        return reader->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }
    // The first TextReader under the reader, which is the pane holding the rendered conversation.
    static TextReader* text(MessageReaderView* reader) { return reader->findChild<TextReader*>(); }

    harness::WindowHarness client;
    // Cleared by Qt when the browser window is destroyed; browser() tests it before opening
    // another.
    QPointer<MessageBrowserView> m_browser;
    // Filled in order by the lambda connected in open().
    std::vector<BusRequest> busRequests;
};

// The labels filter() matches against the reader's check boxes, one per content filter.
const char* const CopyFilter = "Copied to the Clipboard";
const char* const TextFilter = "Exported to a Text File";
const char* const PdfFilter = "Exported to a PDF File";
const char* const PrintFilter = "Printed";

// ---- opening and closing ----

TEST_F(MessageReaderWindow, AReceivedMessageOpensOnceAfterTheBrowsersMarkedItRead)
{
    // Opening the browser first lets forgetRequests drop its own requests, so the counts and
    // positions below cover only the double click.
    ASSERT_NE(browser(), nullptr);
    client.server().forgetRequests();
    const std::vector<MessageReaderView*> readers = doubleClick(ReceivedMessageId);
    ASSERT_EQ(readers.size(), 1U);
    // No parent: the reader is a top-level window of its own, not a child of the browser.
    EXPECT_EQ(readers.front()->parent(), nullptr);
    // The reader's own look-ups come after the mark.
    ASSERT_EQ(serverCount(common::UpdateMessageUser), 1U);
    EXPECT_LT(serverPosition(common::UpdateMessageUser), serverPosition(common::SelectMessageDocument));

    // Opened again: the same reader, raised.
    const std::size_t windows = client.windows<MessageReaderView>().size();
    // Equal vectors of pointers: the second double click yields the very same reader object, and
    // the window count below confirms that no new reader was made.
    EXPECT_EQ(doubleClick(ReceivedMessageId), readers);
    EXPECT_EQ(client.windows<MessageReaderView>().size(), windows);
}

TEST_F(MessageReaderWindow, AnOwnMessageOpensNoReader)
{
    // A draft of the user's own yields no visible reader at all.
    EXPECT_TRUE(doubleClick(testserver::DraftMessageId).empty());
    EXPECT_TRUE(client.windows<MessageReaderView>().empty());
}

// Runs the deletion test once for each form in which the server may refuse.
class MessageReaderDeletion : public MessageReaderWindow,
                              public ::testing::WithParamInterface<testserver::RefusalForm> {};

TEST_P(MessageReaderDeletion, OnlyASuccessfulDeleteOfItsMessageClosesTheReader)
{
    // The opening message is answered in its conversation: the server
    // refuses to delete it, with an error code or with its diagnostics alone.
    const QPointer<MessageReaderView> answered(open(testserver::ConversationOpeningId));
    // The welcome message is deleted successfully, while the opening message is refused.
    const QPointer<MessageReaderView> welcome(open(ReceivedMessageId));
    ASSERT_FALSE(answered.isNull());
    ASSERT_FALSE(welcome.isNull());
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // The refusal form is set after both readers are open, so that opening them is not
        // affected.
        client.store().refusalForm = GetParam();
    }
    for (const int id : {testserver::ConversationOpeningId, ReceivedMessageId}) {
        bd::DeleteMessageRequest request;
        request.set_message_id(id);
        {
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            // The request names the message user id the store holds for that message.
            request.set_message_user_id(client.store().messages.at(id).message_user_id());
        }
        std::string serialized;
        ASSERT_TRUE(request.SerializeToString(&serialized));
        // Sent through the browser, as its own Delete sends it, so that any reader closing comes
        // from how the client handles the answer.
        browser()->sendRequest(common::DeleteMessage, common::DefaultOpcode, serialized);
    }
    // Runs pending deleteLater calls, so a reader that was closed and deleted turns its QPointer
    // null before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(answered.isNull());
    EXPECT_TRUE(answered->isVisible());
    // Either destroyed or merely hidden counts as closed.
    EXPECT_TRUE(welcome.isNull() || !welcome->isVisible());
}

INSTANTIATE_TEST_SUITE_P(EitherForm, MessageReaderDeletion,
                         ::testing::Values(testserver::RefusalForm::ErrorCode,
                                           testserver::RefusalForm::DiagnosticsOnly),
                         [](const ::testing::TestParamInfo<testserver::RefusalForm>& param) {
                             // Test names may not contain spaces, so each form gets a fixed name.
                             return std::string(param.param == testserver::RefusalForm::ErrorCode ? "WithErrorCode"
                                                                                                  : "DiagnosticsOnly");
                         });

// The user's copy of a received message deleted, as the browser's Delete
// asks: its reader closes, as when the message itself is deleted. Another
// addressee's copy going, or a deletion the server did not make (refused in
// either form, or its answer lost), leaves the reader open.
struct CopyDeleteCase {
    const char* name;
    int messageId;
    int copyOf;  // the user whose copy is deleted
    testserver::RefusalForm form;
    // When set, BreakOperation makes the server's answer to DeleteMessageUser unusable.
    bool answerLost;
    // The expected outcome: true when the reader must be gone or hidden afterwards.
    bool closes;
};

// Without this overload gtest would print the struct's raw bytes when reporting a failure; the
// case name is printed instead.
void PrintTo(const CopyDeleteCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageReaderCopyDeleted : public MessageReaderWindow, public ::testing::WithParamInterface<CopyDeleteCase> {};

TEST_P(MessageReaderCopyDeleted, ClosesTheReaderOnlyWhenTheUsersOwnCopyWent)
{
    const CopyDeleteCase& c = GetParam();
    const QPointer<MessageReaderView> reader(open(c.messageId));
    ASSERT_FALSE(reader.isNull());
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // Set only after the reader is open, like the refusal form in the deletion test above.
        client.store().refusalForm = c.form;
    }
    if (c.answerLost)
        testserver::BreakOperation(client.server(), common::DeleteMessageUser);
    bd::DeleteMessageUserRequest request;
    // The user whose copy goes, which may be someone other than the logged-on user.
    request.set_message_user_user_id(c.copyOf);
    request.set_message_user_message_id(c.messageId);
    std::string serialized;
    ASSERT_TRUE(request.SerializeToString(&serialized));
    browser()->sendRequest(common::DeleteMessageUser, common::DefaultOpcode, serialized);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Both sides are bools, so one check covers the cases that close and those that stay open.
    EXPECT_EQ(reader.isNull() || !reader->isVisible(), c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, MessageReaderCopyDeleted,
    ::testing::Values(
        CopyDeleteCase{"UsersOwnCopy", ReceivedMessageId, 1, testserver::RefusalForm::AsTheReaderExpects, false, true},
        CopyDeleteCase{"AnotherAddresseesCopy", testserver::ConversationOpeningId, testserver::CcUserId,
                       testserver::RefusalForm::AsTheReaderExpects, false, false},
        // The user answered that message: his copy is still referenced.
        CopyDeleteCase{"RefusedWithErrorCodes", testserver::ConversationOpeningId, 1,
                       testserver::RefusalForm::ErrorCode, false, false},
        CopyDeleteCase{"RefusedByDiagnosticsOnly", testserver::ConversationOpeningId, 1,
                       testserver::RefusalForm::DiagnosticsOnly, false, false},
        CopyDeleteCase{"AnswerLost", ReceivedMessageId, 1, testserver::RefusalForm::AsTheReaderExpects, true, false}),
    [](const auto& param) { return std::string(param.param.name); });

// A deletion the server answered with an error code and no state at all, or
// whose answer was lost, leaves the reader open: the error
// codes decide, not only the diagnostics.
struct UnmadeDeletionCase {
    // major chooses between DeleteMessage and DeleteMessageUser, and answer is what the server
    // returns for that operation in place of its handler.
    const char* name;
    int major;
    testserver::Outcome (*answer)();
};

void PrintTo(const UnmadeDeletionCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageReaderUnmadeDeletion : public MessageReaderWindow,
                                    public ::testing::WithParamInterface<UnmadeDeletionCase> {};

TEST_P(MessageReaderUnmadeDeletion, LeavesTheReaderOpen)
{
    const UnmadeDeletionCase& c = GetParam();
    const QPointer<MessageReaderView> reader(open(ReceivedMessageId));
    ASSERT_FALSE(reader.isNull());
    // Requests of other operations still get the normal handler's answer, so only the chosen
    // deletion is refused or lost.
    client.server().setOverride([&c](const testserver::Request& request,
                                     const std::function<testserver::Outcome()>& handlerAnswer) {
        if (request.majorOpcode != c.major)
            return handlerAnswer();
        return c.answer();
    });
    std::string serialized;
    // Each operation has its own request body: the message with its message user id, or the copy
    // of user 1.
    if (c.major == common::DeleteMessage) {
        bd::DeleteMessageRequest request;
        request.set_message_id(ReceivedMessageId);
        {
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            request.set_message_user_id(client.store().messages.at(ReceivedMessageId).message_user_id());
        }
        ASSERT_TRUE(request.SerializeToString(&serialized));
    } else {
        bd::DeleteMessageUserRequest request;
        request.set_message_user_user_id(1);
        request.set_message_user_message_id(ReceivedMessageId);
        ASSERT_TRUE(request.SerializeToString(&serialized));
    }
    browser()->sendRequest(c.major, common::DefaultOpcode, serialized);
    // The override is removed at once, so later requests, such as any the reader makes while
    // handling the answer, get the normal handlers.
    client.server().setOverride(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(reader.isNull());
    EXPECT_TRUE(reader->isVisible());
}

// An error code alone, with no state attached to the answer.
testserver::Outcome ErrorCodeWithoutState()
{
    return testserver::Failure(common::DatabaseExecuteStatementEr);
}

// ServiceNoReplyEr is the failure the server returns to stand for an answer that never arrived.
testserver::Outcome AnswerLost()
{
    return testserver::Failure(common::ServiceNoReplyEr);
}

// Each case names a deletion that must not close the reader: two for the message itself and one
// for the user's copy.
INSTANTIATE_TEST_SUITE_P(
    Deletions, MessageReaderUnmadeDeletion,
    ::testing::Values(UnmadeDeletionCase{"MessageRefusedByErrorCodeAlone", common::DeleteMessage, ErrorCodeWithoutState},
                      UnmadeDeletionCase{"MessageAnswerLost", common::DeleteMessage, AnswerLost},
                      UnmadeDeletionCase{"CopyRefusedByErrorCodeAlone", common::DeleteMessageUser,
                                         ErrorCodeWithoutState}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- what it shows ----

TEST_F(MessageReaderWindow, ShowsTheBrowsersRenderingWithoutAskingAndAFilterFetchesTheChainAgain)
{
    // The browser is opened before counting, so its own chain reads are already in chainsBefore
    // and only the double click adds to the count.
    ASSERT_NE(browser(), nullptr);
    const std::size_t chainsBefore = serverCount(common::SelectMessage);
    MessageReaderView* reader = open(ConversationAnswerId);
    ASSERT_NE(reader, nullptr);
    // The browser's click read the chain once; the reader reads nothing more.
    EXPECT_EQ(serverCount(common::SelectMessage), chainsBefore + 1);
    const QString shown = text(reader)->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Then we go ahead.")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Here is the plan.")));
    // The message reaches the reader without the chain cache, and the later filter click still
    // fetches the chain from the server.
    EXPECT_FALSE(reader->getMessage().has_message_chain_cache());

    // Checking the text filter makes the reader fetch the chain once more, and this time the parts
    // without text export permission are left out.
    filter(reader, TextFilter)->click();
    EXPECT_EQ(serverCount(common::SelectMessage), chainsBefore + 2);
    // The reply grants no text export: it is left out.
    EXPECT_FALSE(text(reader)->toPlainText().contains(QStringLiteral("Looks good.")));
    EXPECT_TRUE(text(reader)->toPlainText().contains(QStringLiteral("Then we go ahead.")));
}

// A body nested thousands of levels deep shows at once, nested no deeper
// than the bound, every word kept, and the reader says so once: as the
// browser hands it over, and as a filter reads it again.
TEST_F(MessageReaderWindow, AConversationNestedTooDeeplyShowsBoundedWithEveryWord)
{
    {
        // The deep body is stored before the browser opens, so the rendering the browser hands to
        // the reader already holds it.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().messages.at(ConversationAnswerId).set_message_body(
            nestingdepth::NestedLists(nestingdepth::WindowLevels).toStdString());
    }
    ASSERT_NE(browser(), nullptr);
    MessageReaderView* reader = open(ConversationAnswerId);
    ASSERT_NE(reader, nullptr);
    // The status text that reports a simplified body, read from the same catalogue the client
    // uses.
    const QString simplified = utils::CatalogueText("Linguist", "TextSimplified");
    // The first round checks the rendering handed over at opening and ends by checking the text
    // filter. The second round checks that refetched rendering, and its own closing click, which
    // unchecks the filter, is not checked.
    for (const char* step : {"opened", "filtered"}) {
        const QTextDocument& shown = *text(reader)->document();
        EXPECT_EQ(nestingdepth::DeepestList(shown), utils::MaxIndentNesting) << step;
        EXPECT_TRUE(nestingdepth::HoldsEveryLevel(shown.toPlainText())) << step;
        EXPECT_EQ(reader->statusBar()->currentMessage(), simplified) << step;
        // Cleared, so that the next round passes only if the refetch set the message again.
        reader->statusBar()->clearMessage();
        filter(reader, TextFilter)->click();
    }
}

TEST_F(MessageReaderWindow, AConversationTheServerCannotGiveEmptiesThePaneTurnsItsCommandsOffAndIsToldOnce)
{
    MessageReaderView* reader = open(ConversationAnswerId);
    ASSERT_NE(reader, nullptr);
    // With the text filter on, ExportToTextFile is enabled before the failure, so turning it off
    // below is caused by the failed read. Clearing the prompts leaves only what follows to be
    // counted.
    filter(reader, TextFilter)->click();
    ASSERT_TRUE(action(reader, "ExportToTextFile")->isEnabled());
    client.prompter().calls.clear();

    testserver::BreakOperation(client.server(), common::SelectMessage);
    // Checking a second filter makes the reader read the chain again, and this read fails.
    filter(reader, PrintFilter)->click();
    // Not even the message itself: the window shows a whole conversation or
    // nothing, and says so.
    EXPECT_TRUE(text(reader)->toPlainText().isEmpty());
    EXPECT_EQ(text(reader)->textInteractionFlags(), Qt::NoTextInteraction);
    // All six commands go off, ExportToTextFile included, even though its filter is still checked.
    for (const char* name : {"Copy", "SelectAll", "ExportToTextFile", "ExportToPdfFile", "Print", "PrintPreview"})
        EXPECT_FALSE(action(reader, name)->isEnabled()) << name;
    ASSERT_EQ(client.prompter().calls.size(), 1U);
    EXPECT_EQ(client.prompter().calls[0].text, QCoreApplication::translate("Linguist", "ConversationNotRead"));

    // A fresh content service on the same server and store answers chain reads again.
    testserver::ContentService again(client.server(), client.store());
    // This click unchecks the print filter and the chain is read again, so only the text filter's
    // command returns; Copy and Print stay off.
    filter(reader, PrintFilter)->click();
    EXPECT_TRUE(text(reader)->toPlainText().contains(QStringLiteral("Then we go ahead.")));
    EXPECT_TRUE(action(reader, "ExportToTextFile")->isEnabled());
    EXPECT_FALSE(action(reader, "Copy")->isEnabled());
    EXPECT_FALSE(action(reader, "Print")->isEnabled());
    // The recovery adds no prompt: the warning was given once, for the failure.
    EXPECT_EQ(client.prompter().calls.size(), 1U);
}

TEST_F(MessageReaderWindow, ShowsSenderReplyToAllUsersSubjectAndAttachmentsAsTyped)
{
    // Ada stands on Cc as well as on To, and the sender copied himself: a
    // reply to all reaches each of them once, and the line says so.
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // Copies of the last message-user row are added as Cc rows for the second To addressee and
        // for user 2, the sender, each with message id and user overwritten.
        for (const int user : {testserver::ReceivedSecondToUserId, 2}) {
            bd::Message row = client.store().messageUsers.back();
            row.set_message_user_message_id(ReceivedMessageId);
            row.set_message_user_user_id(user);
            row.set_message_user_field(bd::Message::CC);
            client.store().messageUsers.push_back(row);
        }
    }
    MessageReaderView* reader = open(ReceivedMessageId);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(line(reader, "ReplyToLine"), QStringLiteral("Factor, Milo"));
    // The sender, then the second To addressee and the Cc addressee, each once, although the rows
    // added above repeat two of them.
    EXPECT_EQ(line(reader, "ReplyToAllLine"), QStringLiteral("Factor, Milo; Archer, Ada; Brook, Ben"));
    EXPECT_EQ(line(reader, "SubjectLine"), QStringLiteral("Welcome aboard"));
    EXPECT_TRUE(reader->windowTitle().startsWith(QStringLiteral("Welcome aboard")));
    const auto* documents = reader->findChild<QListWidget*>(QStringLiteral("Documents"));
    ASSERT_EQ(documents->count(), 3);
    EXPECT_EQ(documents->item(0)->text(), QStringLiteral("Notes"));
    EXPECT_EQ(documents->item(1)->text(), QString::fromLatin1(testserver::OtherMinutesDocumentName));
    EXPECT_EQ(documents->item(2)->text(), QStringLiteral("Vault Memo"));

    // What a reply to all sends is what the line said.
    button(reader, "ReplyToAll")->click();
    const auto sent = testserver::SentBodies<bd::InsertMessageRequest>(client.server(), common::InsertMessage);
    ASSERT_EQ(sent.size(), 1U);
    std::vector<int> users;
    for (const bd::Message& row : sent[0].message_user())
        users.push_back(row.message_user_user_id());
    // The reply to all carries the sender on To and then each other addressee once, in the order
    // the line showed them.
    EXPECT_EQ(users, (std::vector<int>{2, testserver::ReceivedSecondToUserId, testserver::ReceivedCcUserId}));
}

// A Bcc addressee of a received message is the sender's secret: neither the
// browser's To column, the reader's lines and conversation, nor a reply to all
// show or reach him, whether or not the server's field queries leave him out.
class MessageReaderBcc : public MessageReaderWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(MessageReaderBcc, IsNeitherShownNorAddressed)
{
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // A copy of an existing row, turned into a Bcc row for the Cc demo user on the received
        // message.
        bd::Message row = client.store().messageUsers.back();
        row.set_message_user_message_id(ReceivedMessageId);
        row.set_message_user_user_id(testserver::CcUserId);
        row.set_message_user_field(bd::Message::BCC);
        client.store().messageUsers.push_back(row);
        // When true, the server answers every addressee field whatever field a query asked for, so
        // the client itself must leave the Bcc row out.
        client.store().answersEveryAddresseeField = GetParam();
    }
    // The text that must appear nowhere: in the browser's column, the lines, the conversation, and
    // the reply's users.
    const QString hidden = QStringLiteral("Copley");
    MessageReaderView* reader = open(ReceivedMessageId);
    ASSERT_NE(reader, nullptr);
    // The To column is looked up for the rows on screen.
    browser()->show();
    QApplication::processEvents();
    auto* list = browser()->findChild<MessageBrowserMainPaneTreeWidget*>();
    ASSERT_NE(list->findMessageItem(ReceivedMessageId), nullptr);
    EXPECT_FALSE(list->findMessageItem(ReceivedMessageId)->text(0).contains(hidden));
    EXPECT_TRUE(list->findMessageItem(ReceivedMessageId)->text(0).contains(QStringLiteral("Archer, Ada")))
        << list->findMessageItem(ReceivedMessageId)->text(0).toStdString() << "/" << list->isVisible();
    EXPECT_FALSE(line(reader, "ReplyToAllLine").contains(hidden));
    EXPECT_FALSE(text(reader)->toPlainText().contains(hidden));
    // The conversation drawn anew by a filter leaves him out as well.
    filter(reader, CopyFilter)->click();
    EXPECT_TRUE(text(reader)->toPlainText().contains(QStringLiteral("Archer, Ada")));
    EXPECT_FALSE(text(reader)->toPlainText().contains(hidden));

    button(reader, "ReplyToAll")->click();
    const auto sent = testserver::SentBodies<bd::InsertMessageRequest>(client.server(), common::InsertMessage);
    ASSERT_EQ(sent.size(), 1U);
    std::vector<int> users;
    for (const bd::Message& row : sent[0].message_user())
        users.push_back(row.message_user_user_id());
    // The Bcc user receives no row, and the reply still goes to somebody.
    EXPECT_EQ(std::count(users.begin(), users.end(), testserver::CcUserId), 0);
    EXPECT_FALSE(users.empty());
}

INSTANTIATE_TEST_SUITE_P(EitherServer, MessageReaderBcc, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             // Test names for the server that answers every field and for the one
                             // that answers only the field asked.
                             return std::string(param.param ? "AnsweringEveryField" : "AnsweringTheFieldAsked");
                         });

// A refused look-up parses as an empty list, which would read as a message
// without attachments: the reader says it could not read them.
TEST_F(MessageReaderWindow, AnAttachmentListThatCouldNotBeReadIsToldOverTheOpenReader)
{
    // Every attachment lookup is refused for the whole test, opening included.
    client.server().setHandler(common::SelectMessageDocument, [](const testserver::Request&) {
        return testserver::Failure(common::DatabaseExecuteStatementEr);
    });
    client.prompter().calls.clear();
    MessageReaderView* reader = open(ReceivedMessageId);
    ASSERT_NE(reader, nullptr);
    // Delivers the events posted while the reader opened before the prompts are counted.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(reader->findChild<QListWidget*>(QStringLiteral("Documents"))->count(), 0);
    const auto told = client.prompter().messages();
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0].icon, QMessageBox::Warning);
    // The warning's parent is the reader, so it appears over the window whose list it concerns.
    EXPECT_EQ(told[0].parent, reader);
    EXPECT_TRUE(told[0].text.startsWith(QStringLiteral("The attachments of this message could not be read")))
        << told[0].text.toStdString();
}

struct ButtonsCase {
    const char* name;
    std::uint32_t permissions;
    bool reply;
    bool replyAll;
    bool forward;
};

void PrintTo(const ButtonsCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageReaderButtons : public MessageReaderWindow, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(MessageReaderButtons, FollowTheMessagesAnswerPermissions)
{
    // Set before open(), so the reader reads these permissions when it opens.
    setPermissions(ReceivedMessageId, GetParam().permissions);
    MessageReaderView* reader = open(ReceivedMessageId);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(button(reader, "ReplyTo")->isEnabled(), GetParam().reply);
    EXPECT_EQ(button(reader, "ReplyToAll")->isEnabled(), GetParam().replyAll);
    EXPECT_EQ(button(reader, "ForwardTo")->isEnabled(), GetParam().forward);
    // The menu entries and their keys follow the same permissions.
    EXPECT_EQ(action(reader, "ReplyTo")->isEnabled(), GetParam().reply);
    EXPECT_EQ(action(reader, "ReplyToAll")->isEnabled(), GetParam().replyAll);
    EXPECT_EQ(action(reader, "ForwardTo")->isEnabled(), GetParam().forward);
}

// View alone enables no answer; each answer bit enables exactly its own button and action.
INSTANTIATE_TEST_SUITE_P(Bits, MessageReaderButtons,
                         ::testing::Values(ButtonsCase{"ViewOnly", View, false, false, false},
                                           ButtonsCase{"Reply", View | Reply, true, false, false},
                                           ButtonsCase{"ReplyAll", View | ReplyAll, false, true, false},
                                           ButtonsCase{"Forward", View | Forward, false, false, true},
                                           ButtonsCase{"All", View | Reply | ReplyAll | Forward, true, true, true}),
                         [](const ::testing::TestParamInfo<ButtonsCase>& c) { return std::string(c.param.name); });

// The label of one filter and the commands expected on while that filter alone is checked.
struct FilterCase {
    const char* filter;
    std::vector<const char*> enabled;
};

void PrintTo(const FilterCase& c, std::ostream* out)
{
    *out << c.filter;
}

class MessageReaderFilters : public MessageReaderWindow, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(MessageReaderFilters, EnableTheirCommandsOnlyWhileChecked)
{
    MessageReaderView* reader = open(ReceivedMessageId);
    ASSERT_NE(reader, nullptr);
    // The six commands the filters govern, each off unless its filter allows it.
    const std::vector<const char*> all{"Copy", "SelectAll", "ExportToTextFile", "ExportToPdfFile", "Print",
                                       "PrintPreview"};
    // Every command in all is checked, so a command turned on by the wrong filter fails too. Find
    // and Close stay on whatever the filters are.
    const auto expectEnabled = [&](const std::vector<const char*>& enabled) {
        for (const char* name : all) {
            const bool expected = std::find(enabled.begin(), enabled.end(), name) != enabled.end();
            EXPECT_EQ(action(reader, name)->isEnabled(), expected) << name;
        }
        EXPECT_TRUE(action(reader, "Find")->isEnabled());
        EXPECT_TRUE(action(reader, "Close")->isEnabled());
    };
    expectEnabled({});
    // The first click checks the filter and the second unchecks it, which must turn its commands
    // off again.
    filter(reader, GetParam().filter)->click();
    expectEnabled(GetParam().enabled);
    filter(reader, GetParam().filter)->click();
    expectEnabled({});
}

INSTANTIATE_TEST_SUITE_P(
    EachFilter, MessageReaderFilters,
    ::testing::Values(FilterCase{CopyFilter, {"Copy", "SelectAll"}}, FilterCase{TextFilter, {"ExportToTextFile"}},
                      FilterCase{PdfFilter, {"ExportToPdfFile"}}, FilterCase{PrintFilter, {"Print", "PrintPreview"}}),
    [](const ::testing::TestParamInfo<FilterCase>& c) {
        // gtest names allow only letters, digits and underscores, so the spaces are dropped:
        // "Copied to the Clipboard" becomes "CopiedtotheClipboard".
        std::string name;
        for (const char* letter = c.param.filter; *letter != '\0'; ++letter) {
            if (*letter != ' ')
                name += *letter;
        }
        return name;
    });

TEST_F(MessageReaderWindow, NothingCanBeSelectedUntilTheCopyFilterIsOn)
{
    MessageReaderView* reader = open(ReceivedMessageId);
    ASSERT_NE(reader, nullptr);
    // Before the copy filter is on, the text cannot be selected even by mouse.
    EXPECT_EQ(text(reader)->textInteractionFlags(), Qt::NoTextInteraction);
    filter(reader, CopyFilter)->click();
    EXPECT_EQ(text(reader)->textInteractionFlags(), Qt::TextSelectableByMouse);
}

// ---- audited actions ----

class MessageReaderAudit : public MessageReaderWindow {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the demo conversation exists and at() finds the received
        // message.
        MessageReaderWindow::SetUp();
        // Outside the Basic Multilingual Plane: two UTF-16 code units, one
        // character, four UTF-8 bytes.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().messages.at(ReceivedMessageId).set_message_body("<p>Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x98\x80</p>");
    }

    // The size each audit request of that operation carried, in order.
    template <class Request>
    std::vector<int> audited(int major) const
    {
        std::vector<int> sizes;
        for (const BusRequest& request : busOf(major)) {
            Request parsed;
            EXPECT_TRUE(parsed.ParseFromString(request.body));
            EXPECT_EQ(parsed.message().message_id(), ReceivedMessageId);
            sizes.push_back(parsed.size());
        }
        return sizes;
    }

    // False when the file cannot be opened; otherwise true only if it begins with the five-byte
    // PDF header.
    static bool isPdf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
    }
};

TEST_F(MessageReaderAudit, ExportsAndPrintsAreAuditedWithTheirUtf16LengthAndCancelledOnesNot)
{
    MessageReaderView* reader = open(ReceivedMessageId);
    ASSERT_NE(reader, nullptr);
    // All three filters are checked at once, so every export and print command is enabled.
    for (const char* box : {TextFilter, PdfFilter, PrintFilter})
        filter(reader, box)->click();
    // QString::size counts UTF-16 code units, so a character outside the Basic Multilingual Plane
    // adds 2 to the length the audits must carry.
    const int length = static_cast<int>(text(reader)->toPlainText().size());
    ASSERT_TRUE(text(reader)->toPlainText().contains(QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x98\x80")));
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());

    // Cancelled, each sends nothing.
    for (const char* name : {"ExportToTextFile", "ExportToPdfFile", "Print", "PrintPreview"}) {
        if (std::string(name).starts_with("Print"))
            client.prompter().printAnswers.push_back({QString(), false});
        ASSERT_TRUE(client.trigger(name, reader)) << name;
    }
    // Not one audit for a cancelled action.
    EXPECT_TRUE(busRequests.empty());

    // A queued file name answers the next save dialog, so this export goes through to the file.
    client.prompter().fileNames.push_back(directory.filePath(QStringLiteral("welcome.txt")));
    ASSERT_TRUE(client.trigger("ExportToTextFile", reader));
    EXPECT_EQ(audited<bd::LogEventExportMessageToTextFileRequest>(common::LogEventExportMessageToTextFile),
              std::vector<int>{length});

    const QString pdf = directory.filePath(QStringLiteral("welcome.pdf"));
    client.prompter().fileNames.push_back(pdf);
    ASSERT_TRUE(client.trigger("ExportToPdfFile", reader));
    EXPECT_TRUE(isPdf(pdf));
    EXPECT_EQ(audited<bd::LogEventExportMessageToPdfFileRequest>(common::LogEventExportMessageToPdfFile),
              std::vector<int>{length});

    // A preview printed from counts as a print.
    const QString printed = directory.filePath(QStringLiteral("printed.pdf"));
    const QString previewed = directory.filePath(QStringLiteral("previewed.pdf"));
    // Each print answer gives a PDF path for the print to go to, so the output can be checked on
    // disk.
    client.prompter().printAnswers.push_back({printed, false});
    ASSERT_TRUE(client.trigger("Print", reader));
    client.prompter().printAnswers.push_back({previewed, false});
    ASSERT_TRUE(client.trigger("PrintPreview", reader));
    EXPECT_TRUE(isPdf(printed));
    EXPECT_TRUE(isPdf(previewed));
    EXPECT_EQ(audited<bd::LogEventPrintMessageRequest>(common::LogEventPrintMessage),
              (std::vector<int>{length, length}));
    EXPECT_TRUE(busOf(common::LogEventCopyMessageToClipboard).empty());
}

TEST_F(MessageReaderAudit, ACopyIsAuditedWithTheLengthOfTheSelection)
{
    MessageReaderView* reader = open(ReceivedMessageId);
    ASSERT_NE(reader, nullptr);
    filter(reader, CopyFilter)->click();
    ASSERT_TRUE(client.trigger("SelectAll", reader));
    // selectedText writes a block break as U+2029, one code unit, so the audited size counts
    // paragraph breaks as well as characters.
    const int selected = static_cast<int>(text(reader)->textCursor().selectedText().size());
    ASSERT_GT(selected, 0);
    ASSERT_TRUE(client.trigger("Copy", reader));
    EXPECT_EQ(audited<bd::LogEventCopyMessageToClipboardRequest>(common::LogEventCopyMessageToClipboard),
              std::vector<int>{selected});
}

// ---- attachments ----

class MessageReaderAttachments : public MessageReaderWindow {
protected:
    // The name must match exactly one item. The click selects it first and the double click then
    // opens it.
    void doubleClickDocument(MessageReaderView* reader, const QString& name)
    {
        auto* documents = reader->findChild<QListWidget*>(QStringLiteral("Documents"));
        const QList<QListWidgetItem*> found = documents->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        const QPoint at = documents->visualItemRect(found.front()).center();
        QTest::mouseClick(documents->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(documents->viewport(), Qt::LeftButton, {}, at);
    }

    // Only the editor and key requests, in order, as (major, minor) pairs.
    std::vector<std::pair<int, int>> keyRequests() const
    {
        std::vector<std::pair<int, int>> found;
        for (const BusRequest& request : busRequests) {
            if (request.major == common::NewDocumentEditor || request.major == common::UpdateDocumentKey)
                found.emplace_back(request.major, request.minor);
        }
        return found;
    }
};

TEST_F(MessageReaderAttachments, WithoutAKeyTheBoxNamesTheDocumentAsTyped)
{
    MessageReaderView* reader = open(ReceivedMessageId);
    ASSERT_NE(reader, nullptr);
    QString text;
    QString informative;
    // Both formats start as RichText, so a PlainText result shows that the box itself set it.
    Qt::TextFormat format = Qt::RichText;
    Qt::TextFormat informativeFormat = Qt::RichText;
    // Any dialog that is not a message box is rejected; the message box's texts and formats are
    // captured and it is answered with Ok.
    client.prompter().onDialog = [&](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (box == nullptr)
            return static_cast<int>(QDialog::Rejected);
        text = box->text();
        format = box->textFormat();
        informative = box->informativeText();
        // QMessageBox has no getter for the informative label's format, so the label is found by
        // Qt's own object name.
        informativeFormat = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))->textFormat();
        return static_cast<int>(QMessageBox::Ok);
    };
    const QString name = QString::fromLatin1(testserver::OtherMinutesDocumentName);
    doubleClickDocument(reader, name);
    EXPECT_EQ(text, QStringLiteral("Access denied: ") + name);
    // Plain text, so a document name containing markup shows as typed.
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(informative.contains(QStringLiteral("('") + name + QStringLiteral("')")));
    EXPECT_EQ(informativeFormat, Qt::PlainText);
    EXPECT_TRUE(keyRequests().empty());
}

TEST_F(MessageReaderAttachments, AKeyWhoseConditionFailsShowsTheOpenersWarning)
{
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // A copy of the last attachment row, pointed at the document whose key condition fails.
        bd::MessageDocument attachment = client.store().messageDocuments.back();
        attachment.set_message_document_document_id(testserver::AfterHoursDocumentId);
        client.store().messageDocuments.push_back(attachment);
    }
    MessageReaderView* reader = open(ReceivedMessageId);
    ASSERT_NE(reader, nullptr);
    doubleClickDocument(reader, QStringLiteral("After Hours Memo"));
    const auto& calls = client.prompter().calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().title, QStringLiteral("Access denied."));
    EXPECT_EQ(calls.back().text, QStringLiteral("Key not active now."));
    EXPECT_TRUE(keyRequests().empty());
}

TEST_F(MessageReaderAttachments, ACancelledPasscodeIsRefusedAndTheRightOneOpens)
{
    MessageReaderView* reader = open(ReceivedMessageId);
    ASSERT_NE(reader, nullptr);
    // Without a scripted passcode the first attempt is refused, and no key request is sent.
    doubleClickDocument(reader, QStringLiteral("Vault Memo"));
    ASSERT_FALSE(client.prompter().calls.empty());
    EXPECT_EQ(client.prompter().calls.back().text, QStringLiteral("Incorrect password!"));
    EXPECT_TRUE(keyRequests().empty());

    client.prompter().onDialog = TypePasscode(testserver::DemoKeyPasscode);
    doubleClickDocument(reader, QStringLiteral("Vault Memo"));
    // The right passcode sends only the editor request; unlike the usable key below, no
    // UpdateDocumentKey follows.
    EXPECT_EQ(keyRequests(), (std::vector<std::pair<int, int>>{{common::NewDocumentEditor, common::OpenDocumentAction}}));
}

TEST_F(MessageReaderAttachments, AUsableKeyOpensTheEditorAndClearsTheEmphasisOnce)
{
    MessageReaderView* reader = open(ReceivedMessageId);
    ASSERT_NE(reader, nullptr);
    doubleClickDocument(reader, QStringLiteral("Notes"));
    // First the editor request, then the key update that clears the emphasis, each once.
    EXPECT_EQ(keyRequests(), (std::vector<std::pair<int, int>>{{common::NewDocumentEditor, common::OpenDocumentAction},
                                                               {common::UpdateDocumentKey, common::OpenDocumentKeyAction}}));
    const std::vector<DocumentEditorView*> editors = client.windows<DocumentEditorView>();
    ASSERT_EQ(editors.size(), 1U);
    EXPECT_EQ(editors.front()->getDocument()->document_id(), testserver::OtherNotesDocumentId);
    // The key's permissions, not the owner's, rule the editor.
    EXPECT_EQ(editors.front()->getDocument()->document_security_descriptor().permissions(), 0x1U);
}

// ---- answering ----

struct AnswerCase {
    // The name of both the button and the menu action of one answer, with the parent relation and
    // the (user, field) rows its InsertMessage must carry.
    const char* button;
    bd::Message::rfield relation;
    std::vector<std::pair<int, int>> rows;
    // The key of the answer's menu entry, as common mail programs have it.
    QKeySequence key;
};

void PrintTo(const AnswerCase& c, std::ostream* out)
{
    *out << c.button;
}

class MessageReaderAnswers : public MessageReaderWindow, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageReaderAnswers, CreateTheAnswerAskForItsEditorAndClose)
{
    const QPointer<MessageReaderView> reader(open(ReceivedMessageId));
    ASSERT_FALSE(reader.isNull());
    // Another window is the active one when the answer comes back.
    client.console()->activateWindow();
    QApplication::setActiveWindow(client.console());
    // A second click waiting in the event queue must not run while the
    // first answer is on its way.
    QTimer::singleShot(0, reader.data(), [&] {
        if (!reader.isNull() && reader->isVisible())
            button(reader, GetParam().button)->click();
    });
    button(reader, GetParam().button)->click();

    const auto sent = testserver::SentBodies<bd::InsertMessageRequest>(client.server(), common::InsertMessage);
    ASSERT_EQ(sent.size(), 1U);
    const bd::Message& answer = sent[0].message();
    EXPECT_EQ(answer.message_parent_id(), ReceivedMessageId);
    EXPECT_EQ(answer.message_parent_relation(), GetParam().relation);
    EXPECT_EQ(answer.message_subject(), "RE: Welcome aboard");
    EXPECT_EQ(answer.message_user_id(), 1);
    // The answer goes into the demo root folder and belongs to user 1.
    EXPECT_EQ(answer.message_folder_id(), testserver::DemoRootMessageFolderId);
    std::vector<std::pair<int, int>> rows;
    for (const bd::Message& row : sent[0].message_user())
        rows.emplace_back(row.message_user_user_id(), row.message_user_field());
    EXPECT_EQ(rows, GetParam().rows);

    const std::vector<BusRequest> editorRequests = busOf(common::OpenMessageEditor);
    ASSERT_EQ(editorRequests.size(), 1U);
    bd::OpenMessageRequest opened;
    ASSERT_TRUE(opened.ParseFromString(editorRequests[0].body));
    // The id the server gave the answer, found as the stored message whose parent is the received
    // message.
    std::int32_t created = 0;
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        for (const auto& [id, message] : client.store().messages) {
            if (message.message_parent_id() == ReceivedMessageId)
                created = id;
        }
    }
    EXPECT_NE(created, 0);
    EXPECT_EQ(opened.message().message_id(), created);
    EXPECT_EQ(opened.message().message_subject(), "RE: Welcome aboard");
    // Once the editor is open, the reader is closed.
    EXPECT_TRUE(reader.isNull() || !reader->isVisible());
    const std::vector<MessageEditorView*> editors = client.windows<MessageEditorView>();
    ASSERT_EQ(editors.size(), 1U);
    EXPECT_TRUE(editors.front()->isVisible());
    EXPECT_EQ(editors.front()->getMessage().message_id(), created);

    // Runs the queued second click; the insert count must stay at 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(serverCount(common::InsertMessage), 1U);
}

TEST_P(MessageReaderAnswers, TheMenuEntrysKeyCreatesTheSameAnswer)
{
    const QPointer<MessageReaderView> reader(open(ReceivedMessageId));
    ASSERT_FALSE(reader.isNull());
    QAction* entry = action(reader, GetParam().button);
    ASSERT_NE(entry, nullptr);
    bool inMenu = false;
    // The action must belong to a menu, so its key is offered in the menu bar and not only on the
    // button.
    for (const QObject* holder : entry->associatedObjects())
        inMenu = inMenu || qobject_cast<const QMenu*>(holder) != nullptr;
    EXPECT_TRUE(inMenu);
    // Ampersands mark mnemonics, so they are removed before the action's text is compared with the
    // button's.
    EXPECT_EQ(entry->text().remove(QLatin1Char('&')), button(reader, GetParam().button)->text().remove(QLatin1Char('&')));
    // The reader is shown, made active and given focus on its text, so the window's shortcut can
    // fire.
    reader->show();
    QApplication::setActiveWindow(reader);
    text(reader)->setFocus();

    QTest::keySequence(text(reader), GetParam().key);

    const auto sent = testserver::SentBodies<bd::InsertMessageRequest>(client.server(), common::InsertMessage);
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].message().message_parent_id(), ReceivedMessageId);
    EXPECT_EQ(sent[0].message().message_parent_relation(), GetParam().relation);
    EXPECT_EQ(busOf(common::OpenMessageEditor).size(), 1U);
    EXPECT_TRUE(reader.isNull() || !reader->isVisible());
}

// The keys are Ctrl+R, Ctrl+Shift+R and Ctrl+L. A forward carries no user rows.
INSTANTIATE_TEST_SUITE_P(
    Ways, MessageReaderAnswers,
    ::testing::Values(AnswerCase{"ReplyTo", bd::Message::PARENT_RELATION_REPLY, {{2, bd::Message::TO}},
                                 QKeySequence(Qt::CTRL | Qt::Key_R)},
                      AnswerCase{"ReplyToAll",
                                 bd::Message::PARENT_RELATION_REPLY_ALL,
                                 {{2, bd::Message::TO},
                                  {testserver::ReceivedSecondToUserId, bd::Message::CC},
                                  {testserver::ReceivedCcUserId, bd::Message::CC}},
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
                      AnswerCase{"ForwardTo", bd::Message::PARENT_RELATION_FORWARD, {},
                                 QKeySequence(Qt::CTRL | Qt::Key_L)}),
    [](const ::testing::TestParamInfo<AnswerCase>& c) { return std::string(c.param.button); });

// An answer the server refused, or whose answer came back unusable (lost, or
// made without naming the message), leaves nothing an editor could open or
// send. A refusal says the answer was not created; a lost answer says it may
// have been, for a second click would make a second one.
struct FailedAnswerCase {
    // failInsert breaks InsertMessage on the server, and told is the warning text expected for
    // that failure.
    const char* name;
    std::function<void(testserver::TestServer&)> failInsert;
    const char* told;
};

void PrintTo(const FailedAnswerCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageReaderFailedAnswer : public MessageReaderWindow,
                                  public ::testing::WithParamInterface<FailedAnswerCase> {};

TEST_P(MessageReaderFailedAnswer, KeepsTheReaderOpenAndSaysWhatMayHaveHappened)
{
    const QPointer<MessageReaderView> reader(open(ReceivedMessageId));
    ASSERT_FALSE(reader.isNull());
    // Applied after open(), so the opening requests are not affected.
    GetParam().failInsert(client.server());
    // Each of the three buttons must fail in the same way, one insert each, so the server gets 3
    // in all.
    for (const char* name : {"ReplyTo", "ReplyToAll", "ForwardTo"}) {
        SCOPED_TRACE(name);
        const std::size_t before = client.prompter().calls.size();
        button(reader, name)->click();
        // Runs pending deletions, so a reader closed by mistake turns its QPointer null before the
        // checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(reader.isNull());
        EXPECT_TRUE(reader->isVisible());
        ASSERT_EQ(client.prompter().calls.size(), before + 1);
        EXPECT_EQ(client.prompter().calls.back().icon, QMessageBox::Warning);
        EXPECT_EQ(client.prompter().calls.back().text, QString::fromUtf8(GetParam().told));
    }
    EXPECT_EQ(serverCount(common::InsertMessage), 3U);
    EXPECT_TRUE(busOf(common::OpenMessageEditor).empty());
    EXPECT_TRUE(client.windows<MessageEditorView>().empty());
}

const char* const NotCreated = "The answer could not be created. Please try again.";
const char* const MayHaveBeenCreated =
    "No usable answer came back from the server: the answer may have been created. If it was, it is listed in "
    "the message browser; open it from there rather than answering again.";

// The server answers every insert with this instead.
std::function<void(testserver::TestServer&)> AnswersInsertWith(testserver::Outcome (*answer)())
{
    // Returns a setup step that makes the server answer every InsertMessage with the given
    // outcome.
    return [answer](testserver::TestServer& server) {
        server.setHandler(common::InsertMessage, [answer](const testserver::Request&) { return answer(); });
    };
}

INSTANTIATE_TEST_SUITE_P(
    Replies, MessageReaderFailedAnswer,
    ::testing::Values(
        FailedAnswerCase{"Unreadable",
                         [](testserver::TestServer& server) {
                             // The answer arrives but cannot be read, and the client must say that
                             // the answer may exist.
                             testserver::BreakOperation(server, common::InsertMessage);
                         },
                         MayHaveBeenCreated},
        FailedAnswerCase{"NoReply",
                         AnswersInsertWith([] { return testserver::Failure(common::ServiceNoReplyEr); }),
                         MayHaveBeenCreated},
        FailedAnswerCase{"NamesNoMessage",
                         AnswersInsertWith([] { return testserver::Answer(testserver::Done<bd::InsertMessageReply>()); }),
                         MayHaveBeenCreated},
        FailedAnswerCase{"RefusedWithErrorCode",
                         AnswersInsertWith([] { return testserver::Failure(common::DatabaseExecuteStatementEr); }),
                         NotCreated},
        FailedAnswerCase{"RefusedByStateAlone",
                         AnswersInsertWith([] {
                             // A reply with an empty body, refused only by the state attached to
                             // it.
                             return testserver::WithState(testserver::Answer(bd::InsertMessageReply()), 1000, "42501",
                                                          testserver::StateForm::Both);
                         }),
                         NotCreated}),
    [](const ::testing::TestParamInfo<FailedAnswerCase>& c) { return std::string(c.param.name); });

// ---- desktop habits ----

TEST_F(MessageReaderWindow, StandardKeysRunTheirCommandsOnlyWhileTheFilterAllows)
{
    const QPointer<MessageReaderView> reader(open(ReceivedMessageId));
    ASSERT_FALSE(reader.isNull());
    // Makes the reader active and focuses its text, then sends the first key combination of the
    // platform's binding for the standard key.
    const auto press = [&](QKeySequence::StandardKey key) {
        QApplication::setActiveWindow(reader);
        text(reader)->setFocus();
        QTest::keySequence(text(reader), QKeySequence(QKeySequence(key)[0]));
    };
    // Counts the print dialogs the prompter was asked for; a print blocked by the filter asks for
    // none.
    const auto printsAsked = [&] {
        return std::count_if(client.prompter().calls.begin(), client.prompter().calls.end(),
                             [](const auto& call) { return call.kind == utils::ScriptedPrompter::Kind::Print; });
    };
    press(QKeySequence::Print);
    EXPECT_EQ(printsAsked(), 0);
    filter(reader, PrintFilter)->click();
    // The print dialog is cancelled, so the test counts the dialog and no print output is made.
    client.prompter().printAnswers.push_back({QString(), false});
    press(QKeySequence::Print);
    EXPECT_EQ(printsAsked(), 1);

    // Each key is held by one command and shown with it in the menus.
    std::map<QString, int> holders;
    for (const QAction* action : reader->findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts())
            ++holders[key.toString()];
    }
    for (const QKeySequence::StandardKey key :
         {QKeySequence::Close, QKeySequence::Print, QKeySequence::Copy, QKeySequence::SelectAll, QKeySequence::Find})
        EXPECT_EQ(holders[QKeySequence(key).toString()], 1) << QKeySequence(key).toString().toStdString();

    // The Close key hides or deletes the reader.
    press(QKeySequence::Close);
    EXPECT_TRUE(reader.isNull() || !reader->isVisible());
}

} // namespace

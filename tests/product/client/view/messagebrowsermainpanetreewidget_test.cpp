// The message list pane against the test server's demo conversation: what a
// row shows, who may tick its permissions, what a tick changes, and that the
// To addressees are looked up only for rows the user gets to see.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "democontent.h"
#include "directrequest.h"
#include "itemtype.h"
#include "messagebrowsermainpanetreewidget.h"
#include "messagefixture.h"
#include "opcode.h"
#include "scopedtz.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"

namespace {

namespace bd = brel::data;
using testserver::ConversationAnswerId;
using testserver::ConversationOpeningId;
using testserver::ConversationReplyId;
using testserver::DemoArchiveMessageFolderId;
using testserver::DemoRootMessageFolderId;

// The nine permission rows' bits, in the order of their tags 2 to 10.
constexpr int Bits[] = {0, 3, 4, 5, 6, 7, 8, 9, 10};

// Renders the icon at 32 by 32 in a single pixel format, so two icons compare equal whenever their
// pixels match, whatever file they came from.
QImage Picture(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Reads the row's tag from column 0; the tests expect 0 on a message row, 1 on its Permissions row
// and 2 to 10 on the check rows.
int Tag(const QTreeWidgetItem& item)
{
    return item.data(0, RowTagRole).toInt();
}

// Finds a bit's check row by tag, not by position, mapping tag t to Bits[t - 2]; bit 5 is Bits[3],
// so it is tag 5, the Export to PDF file row. It expects the row's first child to be the
// Permissions row, with children tagged 2 to 10, and returns null if no child has the bit.
QTreeWidgetItem* PermissionRow(const QTreeWidgetItem& row, int bit)
{
    QTreeWidgetItem* permissions = row.child(0);
    for (int i = 0; i < permissions->childCount(); ++i) {
        const int tag = Tag(*permissions->child(i));
        if (Bits[tag - 2] == bit)
            return permissions->child(i);
    }
    return nullptr;
}

// The bits a row's check rows show, found by tag.
std::uint32_t Ticked(const QTreeWidgetItem& row)
{
    // ORs one bit per checked row: View, Copy to clipboard, Print and Reply give bits 0, 3, 6 and
    // 8, which is 0x149. Each of the nine bits must have a row, because the result is
    // dereferenced.
    std::uint32_t bits = 0;
    for (const int bit : Bits) {
        if (PermissionRow(row, bit)->checkState(0) == Qt::Checked)
            bits |= 1U << bit;
    }
    return bits;
}

// Reads the message kept on a row under a role; the tests use EditedRecordRole for the working
// copy that ticks change and StoredRecordRole for the copy they leave alone.
bd::Message Copy(const QTreeWidgetItem& row, int role)
{
    return row.data(0, role).value<bd::Message>();
}

class MessageList : public messagetest::MessageFixture {
protected:
    // Each test gets a new pane, sized 1000 by 600 so rows and columns lay out, and reset before
    // any rows are added.
    void SetUp() override
    {
        MessageFixture::SetUp();
        m_pane = std::make_unique<MessageBrowserMainPaneTreeWidget>();
        m_pane->resize(1000, 600);
        m_pane->resetPane();
    }

    void TearDown() override
    {
        // Releases the pane before the base fixture tears down, the reverse of SetUp's order.
        m_pane.reset();
        MessageFixture::TearDown();
    }

    // What the browser receives for a folder: the user's own messages, then
    // the copies he received there.
    bd::Messages folder(int messageFolderId)
    {
        // Two direct requests, one for the user's own messages and one for the copies received in
        // the folder; a failed send fails the test, but whatever arrived is still returned.
        bd::Messages messages;
        bd::SelectMessageRequest own;
        own.set_message_folder_id(messageFolderId);
        own.set_message_user_id(m_user.user_id());
        bd::SelectMessageReply ownReply;
        EXPECT_TRUE(utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectMessage, own, ownReply).succeeded());
        for (const bd::Message& message : ownReply.message())
            *messages.add_message() = message;
        bd::SelectMessageUserRequest received;
        received.set_message_user_user_id(m_user.user_id());
        received.set_message_user_message_folder_id(messageFolderId);
        bd::SelectMessageUserReply receivedReply;
        EXPECT_TRUE(utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectMessageUser, received,
                                                                    receivedReply)
                        .succeeded());
        for (const bd::Message& message : receivedReply.message())
            *messages.add_message() = message;
        return messages;
    }

    // Takes the message from the root folder's listing, so it has the fields the browser would
    // get; an id that isn't listed fails the test and yields an empty message.
    bd::Message listed(int id)
    {
        const bd::Messages messages = folder(DemoRootMessageFolderId);
        for (const bd::Message& message : messages.message()) {
            if (message.message_id() == id)
                return message;
        }
        ADD_FAILURE() << "message " << id << " is not in the root folder";
        return {};
    }

    // Null when the pane has no top-level row for the id.
    QTreeWidgetItem* row(int id) const { return m_pane->findMessageItem(id); }

    // Shows the pane before the rows go in, since a hidden pane looks no addressees up, as
    // HiddenListLooksNothingUpUntilShown checks.
    void showRoot()
    {
        m_pane->show();
        m_pane->addMessageItems(folder(DemoRootMessageFolderId));
        // The addressees are looked up once the event loop turns.
        QApplication::processEvents();
    }

    std::unique_ptr<MessageBrowserMainPaneTreeWidget> m_pane;
};

// One root-folder row as its user should see it: the icon resource, the five column texts, whether
// Subject and Modified are bold, whether the permission rows are enabled, and the ticked bits.
struct LookCase {
    const char* name;
    int id;
    const char* icon;
    const char* to;
    const char* from;
    const char* subject;
    const char* created;
    const char* modified;
    bool bold;
    bool mayTick;
    std::uint32_t bits;
};

void PrintTo(const LookCase& c, std::ostream* out)
{
    *out << c.name;
}

class RowLook : public MessageList, public ::testing::WithParamInterface<LookCase> {};

TEST_P(RowLook, ShowsTheMessageAsItsUserSeesIt)
{
    // Pins the time zone, so the expected local date texts don't depend on the machine's zone.
    const ScopedTz zone(BerlinRules);
    const LookCase& c = GetParam();
    showRoot();
    const QTreeWidgetItem* item = row(c.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent(), nullptr);
    EXPECT_EQ(item->text(0), QString::fromUtf8(c.to));
    EXPECT_EQ(item->text(1), QString::fromUtf8(c.from));
    EXPECT_EQ(item->text(2), QString::fromUtf8(c.subject));
    EXPECT_EQ(item->text(3), QString::fromUtf8(c.created));
    EXPECT_EQ(item->text(4), QString::fromUtf8(c.modified));
    // The icons are compared by their rendered pixels.
    EXPECT_EQ(Picture(item->icon(0)), Picture(QIcon(QString::fromUtf8(c.icon))));
    for (int column = 0; column < 5; ++column) {
        // Only columns 2 and 4, Subject and Modified, may be bold, and only in cases marked bold;
        // the other columns never are.
        const bool boldColumn = column == 2 || column == 4;
        EXPECT_EQ(item->font(column).bold(), c.bold && boldColumn) << "column " << column;
    }
    EXPECT_EQ(Tag(*item), 0);
    ASSERT_EQ(item->childCount(), 1);
    const QTreeWidgetItem* permissions = item->child(0);
    EXPECT_EQ(permissions->text(0), QStringLiteral("Permissions"));
    EXPECT_EQ(Tag(*permissions), 1);
    EXPECT_FALSE(permissions->isExpanded());
    // The Permissions row and each check row are enabled only when mayTick is set: true for the
    // user's own messages, false for received ones.
    EXPECT_EQ(permissions->flags().testFlag(Qt::ItemIsEnabled), c.mayTick);
    ASSERT_EQ(permissions->childCount(), 9);
    const char* texts[] = {"View", "Copy to clipboard", "Export to text file", "Export to PDF file", "Print",
                           "Search", "Reply", "Reply All", "Forward"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Tag(*permissions->child(i)), i + 2);
        EXPECT_EQ(permissions->child(i)->text(0), QString::fromUtf8(texts[i]));
        EXPECT_EQ(permissions->child(i)->flags().testFlag(Qt::ItemIsEnabled), c.mayTick);
        // The boxes stay checkable even when disabled, so they still show their state.
        EXPECT_TRUE(permissions->child(i)->flags().testFlag(Qt::ItemIsUserCheckable));
    }
    // 0x7F9 is bit 0 plus bits 3 to 10, so all nine rows are ticked; 0x731 is bits 0, 4, 5, 8, 9
    // and 10.
    EXPECT_EQ(Ticked(*item), c.bits);
}

// The draft has no addressee, so its To text is empty; it is also the only case whose creation and
// modification dates differ.
INSTANTIATE_TEST_SUITE_P(
    RootFolder, RowLook,
    ::testing::Values(LookCase{"ReceivedUnreadOpening", ConversationOpeningId, ":icons/32x32/mail_out.png",
                               "Demo, Dana", "Factor, Milo", "Quarterly plan", "2026-03-02 09:15:00", "2026-03-02 09:15:00", true, false,
                               0x7F9},
                      LookCase{"OwnReply", ConversationReplyId, ":icons/32x32/mail_reply.png", "Factor, Milo",
                               "Demo, Dana", "RE: Quarterly plan", "2026-03-02 10:00:00", "2026-03-02 10:00:00", false, true, 0x149},
                      LookCase{"ReceivedUnreadAnswerToAll", ConversationAnswerId, ":icons/32x32/mail_reply_all.png",
                               "Demo, Dana", "Factor, Milo", "RE: RE: Quarterly plan", "2026-03-02 11:30:00", "2026-03-02 11:30:00", true,
                               false, 0x731},
                      LookCase{"OwnDraftToNobody", testserver::DraftMessageId, ":icons/32x32/mail_out.png", "",
                               "Demo, Dana", "Draft", "2026-01-05 10:30:00", "2026-02-10 17:45:00", false, true, 0x7F9}),
    [](const ::testing::TestParamInfo<LookCase>& c) { return std::string(c.param.name); });

TEST_F(MessageList, ForwardShowsItsIconAndAMissingDateShowsEmpty)
{
    m_pane->show();
    bd::Message forward = listed(ConversationReplyId);
    // A new id keeps it from refreshing the listed reply's own row.
    forward.set_message_id(4000);
    forward.set_message_parent_relation(bd::Message::PARENT_RELATION_FORWARD);
    forward.clear_message_creation_date();
    // An absent date and an unparsable one both show as an empty cell.
    forward.set_message_modification_date("not a date");
    m_pane->addMessageItem(forward);
    EXPECT_EQ(Picture(row(4000)->icon(0)), Picture(QIcon(QStringLiteral(":icons/32x32/mail_forward.png"))));
    EXPECT_EQ(row(4000)->text(3), QString());
    EXPECT_EQ(row(4000)->text(4), QString());
    // The newly added row becomes the current item.
    EXPECT_EQ(m_pane->currentItem(), row(4000));
}

TEST_F(MessageList, MessageListedAgainRefreshesItsRowInsteadOfAddingOne)
{
    showRoot();
    const int rows = m_pane->topLevelItemCount();
    bd::Message changed = listed(ConversationReplyId);
    changed.set_message_subject("Changed");
    // The subject changes only in the pane; listing the folder again refreshes the existing row
    // with the server's copy, so the subject reverts and the row count is unchanged.
    m_pane->addMessageItem(changed);
    bd::Messages again = folder(DemoRootMessageFolderId);
    m_pane->addMessageItems(again);
    EXPECT_EQ(m_pane->topLevelItemCount(), rows);
    EXPECT_EQ(row(ConversationReplyId)->text(2), QStringLiteral("RE: Quarterly plan"));
}

struct SortCase {
    int column;
    Qt::SortOrder order;
};

class SortedList : public MessageList, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortedList, TagsAndBitsSurviveTheSortAndTicksReachTheirOwnBit)
{
    showRoot();
    // The rows are expanded, so the sort also has to move the shown check rows.
    for (int i = 0; i < m_pane->topLevelItemCount(); ++i)
        m_pane->topLevelItem(i)->setExpanded(true);
    // Setting the sort indicator sorts the tree; processEvents lets the pane finish reacting
    // before the rows are read.
    m_pane->header()->setSortIndicator(GetParam().column, GetParam().order);
    QApplication::processEvents();
    QTreeWidgetItem* reply = row(ConversationReplyId);
    // The tags travel with their rows, so reading them by tag still gives each message's listed
    // bits after any sort.
    EXPECT_EQ(Ticked(*reply), 0x149u);
    EXPECT_EQ(Ticked(*row(ConversationOpeningId)), 0x7F9u);

    // Tick Export to PDF file (bit 5), wherever the sort put its row.
    PermissionRow(*reply, 5)->setCheckState(0, Qt::Checked);
    // 0x149 | 1 << 5 = 0x169 in the working copy, while the stored copy keeps 0x149.
    EXPECT_EQ(Copy(*reply, EditedRecordRole).message_security_descriptor().permissions(), 0x169u);
    EXPECT_EQ(Copy(*reply, StoredRecordRole).message_security_descriptor().permissions(), 0x149u);
}

// Covers every column once, and column 0 in both orders.
INSTANTIATE_TEST_SUITE_P(EveryColumn, SortedList,
                         ::testing::Values(SortCase{0, Qt::AscendingOrder}, SortCase{0, Qt::DescendingOrder},
                                           SortCase{1, Qt::AscendingOrder}, SortCase{2, Qt::DescendingOrder},
                                           SortCase{3, Qt::AscendingOrder}, SortCase{4, Qt::AscendingOrder}));

TEST_F(MessageList, KeyboardTickReachesTheWorkingCopyAndRefreshDiscardsIt)
{
    showRoot();
    QTreeWidgetItem* reply = row(ConversationReplyId);
    reply->setExpanded(true);
    reply->child(0)->setExpanded(true);
    QTreeWidgetItem* pdf = PermissionRow(*reply, 5);
    m_pane->setFocus();
    // Space on the current checkable row toggles its box, as a user's key would.
    m_pane->setCurrentItem(pdf);
    QTest::keyClick(m_pane.get(), Qt::Key_Space);
    ASSERT_EQ(pdf->checkState(0), Qt::Checked);

    // A modified message is reported for its own row, for a row beneath it, and for the pane as a
    // whole when no row is given.
    EXPECT_TRUE(m_pane->isMessageModified(reply));
    EXPECT_TRUE(m_pane->isMessageModified(pdf));
    EXPECT_TRUE(m_pane->isMessageModified());
    // The list overload appends each modified message's subject after whatever the list already
    // holds.
    QList<QString> subjects{QStringLiteral("kept")};
    EXPECT_TRUE(m_pane->isMessageModified(subjects));
    EXPECT_EQ(subjects, (QList<QString>{QStringLiteral("kept"), QStringLiteral("RE: Quarterly plan")}));
    bd::Message edited;
    bd::Message stored;
    // The overload with two out messages fills in the working copy and the stored copy; given the
    // Permissions row, it finds that row's message.
    EXPECT_TRUE(m_pane->isMessageModified(reply->child(0), edited, stored));
    EXPECT_EQ(edited.message_security_descriptor().permissions(), 0x169u);
    EXPECT_EQ(stored.message_security_descriptor().permissions(), 0x149u);

    // A second Space unticks the box; with both copies equal again, nothing counts as modified.
    QTest::keyClick(m_pane.get(), Qt::Key_Space);
    EXPECT_FALSE(m_pane->isMessageModified());

    QTest::keyClick(m_pane.get(), Qt::Key_Space);
    ASSERT_TRUE(m_pane->isMessageModified());
    // An update reply need not carry every field.
    bd::Message fromServer = listed(ConversationReplyId);
    fromServer.clear_message_parent_relation();
    fromServer.clear_message_creation_date();
    m_pane->updateMessageItem(fromServer);
    EXPECT_FALSE(m_pane->isMessageModified());
    // The pane's own setting of the boxes is no tick: both copies are the
    // message as the server sent it.
    EXPECT_EQ(Copy(*reply, EditedRecordRole).SerializeAsString(), fromServer.SerializeAsString());
    EXPECT_EQ(Copy(*reply, StoredRecordRole).SerializeAsString(), fromServer.SerializeAsString());
    // The pane sets the boxes from the update without the stored and working copies parting, so
    // the PDF box is clear and nothing is modified.
    EXPECT_EQ(pdf->checkState(0), Qt::Unchecked);
}

TEST_F(MessageList, ReceivedMessagesPermissionsCannotBeTicked)
{
    showRoot();
    QTreeWidgetItem* opening = row(ConversationOpeningId);
    opening->setExpanded(true);
    opening->child(0)->setExpanded(true);
    QTreeWidgetItem* view = PermissionRow(*opening, 0);
    // Tries both a mouse click at the row's centre and Space; View is already ticked in 0x7F9,
    // stays ticked, and nothing counts as modified.
    QTest::mouseClick(m_pane->viewport(), Qt::LeftButton, {}, m_pane->visualItemRect(view).center());
    m_pane->setCurrentItem(view);
    QTest::keyClick(m_pane.get(), Qt::Key_Space);
    EXPECT_EQ(view->checkState(0), Qt::Checked);
    EXPECT_FALSE(m_pane->isMessageModified());
}

TEST_F(MessageList, RowsNotBuiltHereAreIgnoredQuietly)
{
    showRoot();
    // stray belongs to no tree, and wrongTag carries a text tag; neither one, nor null, may lead
    // to a message.
    QTreeWidgetItem stray;
    QTreeWidgetItem wrongTag;
    wrongTag.setData(0, RowTagRole, QStringLiteral("two"));
    bd::Message edited;
    edited.set_message_subject("untouched");
    bd::Message stored = edited;
    for (QTreeWidgetItem* item : {static_cast<QTreeWidgetItem*>(nullptr), &stray, &wrongTag}) {
        EXPECT_EQ(m_pane->getTopLevelItem(item), nullptr);
        EXPECT_NO_THROW(m_pane->updateMessageItem(item, 0));
        EXPECT_FALSE(m_pane->isMessageModified(item));
        EXPECT_FALSE(m_pane->isMessageModified(item, edited, stored));
    }
    // On failure the out messages are left as they were passed in.
    EXPECT_EQ(edited.message_subject(), "untouched");
    EXPECT_EQ(stored.message_subject(), "untouched");
}

TEST_F(MessageList, OpeningAReceivedMessageClearsBoldAndTheUnreadBitOfBothCopies)
{
    showRoot();
    const bd::Message opening = listed(ConversationOpeningId);
    // Bit 0 of message_user_properties, which the test treats as unread, is set before opening.
    ASSERT_EQ(opening.message_user_properties() & 1U, 1U);
    // Opening clears the bold and bit 0 in both copies, so the change isn't a pending edit; the
    // unread answer's row stays bold.
    m_pane->handleOpenMessage(opening);
    const QTreeWidgetItem* item = row(ConversationOpeningId);
    EXPECT_FALSE(item->font(2).bold());
    EXPECT_FALSE(item->font(4).bold());
    EXPECT_EQ(Copy(*item, EditedRecordRole).message_user_properties() & 1U, 0U);
    EXPECT_EQ(Copy(*item, StoredRecordRole).message_user_properties() & 1U, 0U);
    EXPECT_FALSE(m_pane->isMessageModified());
    EXPECT_TRUE(row(ConversationAnswerId)->font(2).bold());
}

TEST_F(MessageList, EditAndDeleteActOnAMessageRowOnly)
{
    showRoot();
    QSignalSpy edit(m_pane.get(), qOverload<const bd::Message&>(&MessageBrowserMainPaneTreeWidget::editMessage));
    QSignalSpy remove(m_pane.get(), qOverload<const bd::Message&>(&MessageBrowserMainPaneTreeWidget::deleteMessage));
    QTreeWidgetItem* reply = row(ConversationReplyId);
    reply->setExpanded(true);
    // With the Permissions row current, neither signal is emitted; with the message row current,
    // each signal carries that message.
    m_pane->setCurrentItem(reply->child(0));
    m_pane->editMessage();
    m_pane->deleteMessage();
    EXPECT_EQ(edit.count() + remove.count(), 0);
    m_pane->setCurrentItem(reply);
    m_pane->editMessage();
    m_pane->deleteMessage();
    ASSERT_EQ(edit.count(), 1);
    ASSERT_EQ(remove.count(), 1);
    EXPECT_EQ(edit.front().at(0).value<bd::Message>().message_id(), ConversationReplyId);
    EXPECT_EQ(remove.front().at(0).value<bd::Message>().message_id(), ConversationReplyId);
}

TEST_F(MessageList, MovesAndRemovalsFollowTheShownFolder)
{
    showRoot();
    QSignalSpy reset(m_pane.get(), &MessageBrowserMainPaneTreeWidget::resetMessageViewerPane);
    bd::Message reply = listed(ConversationReplyId);
    reply.set_message_folder_id(DemoArchiveMessageFolderId);
    // A message moved to another folder leaves the root list and resets the viewer pane once;
    // moved back, it reappears.
    m_pane->moveMessageItem(reply);
    EXPECT_EQ(row(ConversationReplyId), nullptr);
    EXPECT_EQ(reset.count(), 1);
    reply.set_message_folder_id(DemoRootMessageFolderId);
    m_pane->moveMessageItem(reply);
    EXPECT_NE(row(ConversationReplyId), nullptr);

    // A received copy lies where its recipient filed it.
    bd::Message opening = listed(ConversationOpeningId);
    // For a received copy, the folder that counts is message_user_message_folder_id, not
    // message_folder_id.
    opening.set_message_user_message_folder_id(DemoArchiveMessageFolderId);
    m_pane->moveMessageItem(opening);
    EXPECT_EQ(row(ConversationOpeningId), nullptr);

    // Removing an id that isn't listed still resets the viewer pane, so the count reaches 2.
    m_pane->removeMessageItem(12345);
    EXPECT_EQ(reset.count(), 2);
    const int before = m_pane->topLevelItemCount();
    // The pane shows root, so removing the archive folder's rows leaves its rows alone.
    m_pane->removeMessageFolderMessageItems(DemoArchiveMessageFolderId);
    EXPECT_EQ(m_pane->topLevelItemCount(), before);

    // Once the pane shows the archive, removing that folder's rows empties it, switches the shown
    // folder to root and resets the viewer a third time.
    m_pane->resetPane(DemoArchiveMessageFolderId);
    m_pane->addMessageItem(reply);
    m_pane->removeMessageFolderMessageItems(DemoArchiveMessageFolderId);
    EXPECT_EQ(m_pane->topLevelItemCount(), 0);
    EXPECT_EQ(m_pane->messageFolderId(), DemoRootMessageFolderId);
    EXPECT_EQ(reset.count(), 3);
    EXPECT_EQ(row(ConversationReplyId), nullptr);
}

TEST_F(MessageList, RemovingTheRowsOfAnotherFolderKeepsTheRest)
{
    showRoot();
    bd::Message filed = listed(ConversationReplyId);
    filed.set_message_id(4001);
    filed.set_message_folder_id(DemoArchiveMessageFolderId);
    m_pane->addMessageItem(filed);
    const int before = m_pane->topLevelItemCount();
    m_pane->removeMessageFolderMessageItems(DemoArchiveMessageFolderId);
    EXPECT_EQ(m_pane->topLevelItemCount(), before - 1);
    EXPECT_EQ(row(4001), nullptr);
    EXPECT_EQ(m_pane->messageFolderId(), DemoRootMessageFolderId);
}

TEST_F(MessageList, AddresseesAreLookedUpOnlyForRowsTheUserGetsToSee)
{
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        // Adds 300 messages to the archive under the store mutex, far more rows than a 400-pixel
        // pane can show.
        testserver::AddGeneratedMessages(m_store, DemoArchiveMessageFolderId, 300);
    }
    m_pane->resetPane(DemoArchiveMessageFolderId);
    m_pane->resize(800, 400);
    m_pane->show();
    const bd::Messages messages = folder(DemoArchiveMessageFolderId);
    ASSERT_EQ(messages.message_size(), 300);
    // sentCount counts the requests sent with an opcode, so the difference from this point counts
    // the pane's own lookups.
    const std::size_t before = sentCount(common::SelectMessageUser);
    m_pane->addMessageItems(messages);
    QApplication::processEvents();
    const int rowHeight = m_pane->visualItemRect(m_pane->topLevelItem(0)).height();
    ASSERT_GT(rowHeight, 0);
    // Counts the rows that fit plus one partial row; a 380-pixel viewport with 20-pixel rows gives
    // 20, so between 19 and 40 lookups are allowed.
    const std::size_t screen = static_cast<std::size_t>(m_pane->viewport()->height() / rowHeight + 1);
    const std::size_t shown = sentCount(common::SelectMessageUser) - before;
    EXPECT_GE(shown, screen - 1);
    EXPECT_LE(shown, 2 * screen);
    EXPECT_EQ(m_pane->topLevelItem(0)->text(0), QStringLiteral("Factor, Milo"));
    // The last row is off screen, so its To text is still empty.
    EXPECT_EQ(m_pane->topLevelItem(299)->text(0), QString());

    // Scrolled to the end, the rows there are looked up once.
    m_pane->verticalScrollBar()->setValue(m_pane->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(m_pane->topLevelItem(299)->text(0), QStringLiteral("Factor, Milo"));
    const std::size_t scrolled = sentCount(common::SelectMessageUser) - before;
    EXPECT_LE(scrolled, 4 * screen);
    m_pane->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(sentCount(common::SelectMessageUser) - before, scrolled);

    // Sorting by To needs them all.
    m_pane->header()->setSortIndicator(0, Qt::AscendingOrder);
    QApplication::processEvents();
    EXPECT_EQ(sentCount(common::SelectMessageUser) - before, 300u);
    for (int i = 0; i < m_pane->topLevelItemCount(); ++i)
        EXPECT_EQ(m_pane->topLevelItem(i)->text(0), QStringLiteral("Factor, Milo"));
}

TEST_F(MessageList, ToColumnFitsTheAddresseesAndThePermissionRowsOnceShown)
{
    showRoot();
    QApplication::processEvents();
    // The To column must be at least as wide as its contents, both before and after the permission
    // rows are expanded.
    EXPECT_GE(m_pane->columnWidth(0), static_cast<QAbstractItemView*>(m_pane.get())->sizeHintForColumn(0));
    QTreeWidgetItem* reply = row(ConversationReplyId);
    reply->setExpanded(true);
    reply->child(0)->setExpanded(true);
    QApplication::processEvents();
    EXPECT_GE(m_pane->columnWidth(0), static_cast<QAbstractItemView*>(m_pane.get())->sizeHintForColumn(0));
}

TEST_F(MessageList, HiddenListLooksNothingUpUntilShown)
{
    // The +1 is folder()'s own SelectMessageUser request for the received copies, sent before the
    // pane adds any rows.
    const std::size_t before = sentCount(common::SelectMessageUser) + 1;  // the select of the received copies
    m_pane->addMessageItems(folder(DemoRootMessageFolderId));
    EXPECT_EQ(sentCount(common::SelectMessageUser), before);
    m_pane->show();
    QApplication::processEvents();
    // Once shown, the pane sends exactly one lookup per top-level row.
    EXPECT_EQ(sentCount(common::SelectMessageUser), before + static_cast<std::size_t>(m_pane->topLevelItemCount()));
    EXPECT_EQ(row(ConversationOpeningId)->text(0), QStringLiteral("Demo, Dana"));
}

} // namespace

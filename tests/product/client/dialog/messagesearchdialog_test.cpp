// The message search against the test server, logged on as the demo user
// (user 1, message folder 101). In that folder he wrote Draft and Meeting
// minutes (to user 2), and received Welcome aboard and Re: Meeting minutes
// from user 2 (Milo Factor).

#include <string>
#include <vector>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "democontent.h"
#include "demosearch.h"
#include "itemtype.h"
#include "messages3.pb.h"
#include "messagesearchdialog.h"
#include "opcode.h"
#include "scopedtz.h"
#include "searchfixture.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserrequest3.pb.h"

namespace {

namespace bd = brel::data;
using searchtest::Column;
using searchtest::Row;

// These are the criteria table's field rows, in the same order as its field choices.
constexpr int From = 0, Subject = 1, Content = 2, Created = 3;
// Contains shares 0 with Equal and LessThan shares 2 with Like, so which operator a number picks
// depends on the row's field.
constexpr int Equal = 0, Like = 2, Contains = 0, LessThan = 2;

// The list is taken by value and sorted, so a comparison no longer depends on the order of the
// table's rows.
QStringList Sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

class MessageSearchTest : public searchtest::SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        // The dialog is shown so that the simulated mouse clicks reach visible widgets.
        m_dialog.show();
    }
    // Both lookups go by object name and dereference the result without checking it, so renaming
    // either widget breaks every test.
    QTableWidget& results() { return *m_dialog.findChild<QTableWidget*>("results"); }
    SearchTableView& criteria() { return *m_dialog.findChild<SearchTableView*>("criteria"); }
    void search()
    {
        QTest::mouseClick(m_dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply), Qt::LeftButton);
    }

    // The dialog searches the demo root folder as user 1, which is what both request checks
    // expect.
    MessageSearchDialog m_dialog{testserver::DemoRootMessageFolderId, 1, nullptr};
};

TEST_F(MessageSearchTest, OpensWithItsTitleAndFourColumns)
{
    EXPECT_EQ(m_dialog.windowTitle(), "Search for Messages");
    QTableWidget& table = results();
    ASSERT_EQ(table.columnCount(), 4);
    EXPECT_EQ(table.horizontalHeaderItem(0)->text(), "Message From");
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "Message Subject");
    EXPECT_EQ(table.horizontalHeaderItem(2)->text(), "Creation Date");
    EXPECT_EQ(table.horizontalHeaderItem(3)->text(), "Modification Date");
}

TEST_F(MessageSearchTest, BothRequestsCarryTheSameFiltersScopeAndOperator)
{
    const ScopedTz tz(BerlinRules);
    // Choosing "any" must set LOGICAL_OR in both requests, not just in the first.
    m_dialog.findChild<QRadioButton*>("any")->setChecked(true);
    // The 70 and 300 characters are more than the request fields keep; they come back cut to 64
    // and 256.
    searchtest::EnterRows(criteria(), {Row{From, Equal, QString(70, 'f'), {}}, Row{Subject, Like, QString(300, 's'), {}},
                                       Row{Content, Contains, "minutes", {}},
                                       Row{Created, LessThan, "", QDate(2026, 2, 21)}});

    const bd::SelectMessageRequest written = m_dialog.getSelectMessageRequest();
    const bd::SelectMessageUserRequest received = m_dialog.getSelectMessageUserRequest();

    EXPECT_EQ(written.message_folder_id(), testserver::DemoRootMessageFolderId);
    EXPECT_EQ(written.message_user_id(), 1);
    EXPECT_EQ(written.logical_operator(), bd::SelectMessageRequest::LOGICAL_OR);
    EXPECT_EQ(received.message_user_message_folder_id(), testserver::DemoRootMessageFolderId);
    EXPECT_EQ(received.message_user_user_id(), 1);
    EXPECT_EQ(received.logical_operator(), bd::SelectMessageUserRequest::LOGICAL_OR);
    ASSERT_EQ(written.message_from_equal_size(), 1);
    EXPECT_EQ(written.message_from_equal(0), std::string(64, 'f'));
    ASSERT_EQ(written.message_subject_like_size(), 1);
    EXPECT_EQ(written.message_subject_like(0), std::string(256, 's'));
    ASSERT_EQ(written.message_creation_date_less_than_size(), 1);
    // The date is the start of the day in Berlin time; one hour ahead of UTC in winter, that local
    // midnight is 23:00 UTC on the day before.
    EXPECT_EQ(written.message_creation_date_less_than(0), "2026-02-20 23:00:00");
    // The same filters in the second request.
    EXPECT_EQ(received.message_body_contains(0), "minutes");
    EXPECT_EQ(received.message_creation_date_less_than(0), "2026-02-20 23:00:00");
    EXPECT_EQ(received.message_subject_like(0), std::string(256, 's'));
    EXPECT_EQ(received.message_from_equal(0), std::string(64, 'f'));
}

TEST_F(MessageSearchTest, RunsBothExchangesInOrderAndListsTheRecordsOfBoth)
{
    // With UTC as the zone, the creation date cells can be compared with the record's stored
    // strings unchanged.
    const ScopedTz tz("UTC0");
    searchtest::EnterRows(criteria(), {Row{Subject, Like, "%minutes%", {}}});

    search();

    std::vector<std::int32_t> order;
    // Only the two search opcodes are kept, so other requests recorded by the server don't affect
    // the order check.
    for (const testserver::Request& request : m_server.requests())
        if (request.majorOpcode == common::SelectMessage || request.majorOpcode == common::SelectMessageUser)
            order.push_back(request.majorOpcode);
    EXPECT_EQ(order, (std::vector<std::int32_t>{common::SelectMessage, common::SelectMessageUser}));
    QTableWidget& table = results();
    // "%minutes%" matches Meeting minutes, which the user wrote, and Re: Meeting minutes, which he
    // received, one from each exchange.
    ASSERT_EQ(table.rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const auto message = table.item(row, 0)->data(MessageItemRole).value<bd::Message>();
        const QString subject = table.item(row, 1)->text();
        EXPECT_EQ(subject.toStdString(), message.message_subject());
        // The sender cell shows "Last, First": the demo user for his own message, Milo Factor for
        // the reply.
        EXPECT_EQ(table.item(row, 0)->text(), subject == "Meeting minutes" ? "Demo, Dana" : "Factor, Milo");
        EXPECT_EQ(table.item(row, 2)->text().toStdString(), message.message_creation_date());
    }
    EXPECT_TRUE(warnings().empty());
}

TEST_F(MessageSearchTest, WithoutCriteriaAppendsTheReceivedAfterTheWrittenAndOpenGivesTheChosen)
{
    search();

    QTableWidget& table = results();
    // Nobody sorted the table: the written messages, then the received.
    ASSERT_EQ(Column(table, 1), QStringList({"Draft", "Meeting minutes", "Welcome aboard", "Re: Meeting minutes"}));
    searchtest::ClickRow(table, 0);
    // Rows 0, 2 and 3 are chosen, so the third chosen message must be the one in table row 3,
    // which shows the result follows table order.
    searchtest::ClickRow(table, 2);
    searchtest::ClickRow(table, 3);
    const bd::Messages chosen = m_dialog.selectedMessages();
    ASSERT_EQ(chosen.message_size(), 3);
    EXPECT_EQ(QString::fromStdString(chosen.message(0).message_subject()), table.item(0, 1)->text());
    EXPECT_EQ(QString::fromStdString(chosen.message(2).message_subject()), table.item(3, 1)->text());
}

// Sorting by a column was chosen before the search: the received messages
// of the second exchange are appended to a table that already holds the
// written ones in the user's order, and each row must still hold one
// message's cells.
struct SortCase {
    int column;
    Qt::SortOrder order;
};

class MessageSearchSortTest : public MessageSearchTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(MessageSearchSortTest, KeepsEachRowsCellsTogetherInTheUsersOrder)
{
    const ScopedTz tz("UTC0");
    QTableWidget& table = results();
    // Sorting is set before the search, so the rows of the second exchange arrive in a table that
    // is already sorted.
    table.sortByColumn(GetParam().column, GetParam().order);

    search();

    ASSERT_EQ(table.rowCount(), 4);
    // The expected cells are rebuilt from the record stored in column 0; if a row's cells were
    // split across rows during the append, they would not match.
    searchtest::ExpectWholeRowsInTheSortedOrder(table, [](const QTableWidgetItem& first) {
        const auto message = first.data(MessageItemRole).value<bd::Message>();
        // The sender's name is read from the record in the same cell.
        return QStringList{first.text(), QString::fromStdString(message.message_subject()),
                           QString::fromStdString(message.message_creation_date()),
                           QString::fromStdString(message.message_modification_date())};
    });
}

INSTANTIATE_TEST_SUITE_P(Columns, MessageSearchSortTest,
                         ::testing::Values(SortCase{0, Qt::AscendingOrder}, SortCase{0, Qt::DescendingOrder},
                                           SortCase{1, Qt::AscendingOrder}, SortCase{1, Qt::DescendingOrder},
                                           SortCase{2, Qt::AscendingOrder}));

TEST_F(MessageSearchTest, OneFailedExchangeListsTheOtherAndSaysTheSearchIsIncomplete)
{
    // The first, full search fills four rows, so the next search must replace them rather than add
    // to them.
    search();
    ASSERT_EQ(results().rowCount(), 4);
    // Only the received-messages exchange fails; the written messages are still listed.
    breakOperation(common::SelectMessageUser);

    search();

    EXPECT_EQ(Sorted(Column(results(), 1)), QStringList({"Draft", "Meeting minutes"}));
    EXPECT_EQ(warnings(), std::vector<QString>{"The search was completed only in part. Some results may be missing."});
}

TEST_F(MessageSearchTest, BothExchangesFailingLeaveNoRowsAndSayTheSearchFailed)
{
    search();
    ASSERT_EQ(results().rowCount(), 4);
    // The server closes before sending any header, so both exchanges fail and the old rows must
    // still be cleared.
    m_server.setFault(testserver::Fault::CloseBeforeHeader);

    search();

    EXPECT_EQ(results().rowCount(), 0);
    EXPECT_EQ(warnings(), std::vector<QString>{"The search could not be completed. No results are shown."});
}

TEST_F(MessageSearchTest, ResetEmptiesResultsAndCriteriaButKeepsTitleAndColumns)
{
    // Both messages from Milo Factor match (any subject matches "%"), giving two rows.
    searchtest::EnterRows(criteria(), {Row{From, Equal, "Factor", {}}, Row{Subject, Like, "%", {}}});
    search();
    ASSERT_EQ(results().rowCount(), 2);

    QTest::mouseClick(m_dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Reset), Qt::LeftButton);

    EXPECT_EQ(results().rowCount(), 0);
    EXPECT_EQ(results().columnCount(), 4);
    // Reset leaves the criteria model with a single row.
    EXPECT_EQ(criteria().getStandardItemModel()->rowCount(), 1);
    EXPECT_EQ(m_dialog.windowTitle(), "Search for Messages");
}

} // namespace

// The folder and folder-key document searches against the test server,
// logged on as the demo user (user 1, home folder 100). Under his home
// folder: Welcome, Budget 2026, Projects/Plan, Reports/Quarterly report,
// Reports/Report draft (created 2025-12-31 23:30 UTC) and
// Reports/Archive/Annual report 2024. User 2 has keyed to him Notes and
// Contract in his home folder and Contract annex (emphasized) in Shared,
// and keeps a key to Shared/Invoice for himself.

#include <string>
#include <vector>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include "democontent.h"
#include "demosearch.h"
#include "documentkeys3.pb.h"
#include "documents3.pb.h"
#include "folder3.pb.h"
#include "folderdocumentsearchdialog.h"
#include "folderkey3.pb.h"
#include "folderkeydocumentsearchdialog.h"
#include "itemtype.h"
#include "opcode.h"
#include "scopedtz.h"
#include "searchfixture.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"

namespace {

namespace bd = brel::data;
using searchtest::Column;
using searchtest::Row;

// Tests the folder and folder-key document search dialogs, in two ways. Some tests fill the
// criteria rows through searchtest::EnterRows and read the request the dialog builds. Others click
// Search so the request goes to the test server, then read the results table. Store reads and
// writes take the server's store mutex. Parameterised suites vary the time zone, the criteria sent
// to the server, the table's sort order and the kind of failure. Every dialog is built on a copy
// of either the home folder or the first folder key in the store.
constexpr int Name = 0, Content = 1, Created = 2, Modified = 3;
// Operator values are positions in the operator list of the chosen field, so Contains for content
// and Equal for a name are both 0, and GreaterThanOrEqual is used only with date fields.
constexpr int Equal = 0, NotEqual = 1, Like = 2, NotLike = 3, Contains = 0, GreaterThanOrEqual = 5;

// Takes its argument by value and sorts the copy, so tests can compare result names without
// depending on the order the server returns rows in.
QStringList Sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

class FolderSearchTest : public searchtest::SearchFixture {
protected:
    // Copies the folder out of the store while holding the store mutex; at() throws if the id is
    // absent.
    bd::Folder folder(std::int32_t id)
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        return m_store.folders.at(id);
    }
    // A missing child fails the current test with the object name in the message and returns null.
    template <class T>
    static T* child(QWidget& dialog, const char* name)
    {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Takes the first QDialogButtonBox among the dialog's children and returns its button for the
    // given standard role.
    static QPushButton* button(QWidget& dialog, QDialogButtonBox::StandardButton which)
    {
        return dialog.findChild<QDialogButtonBox*>()->button(which);
    }
    // The Apply button is the one labelled "Search", so clicking it runs a search.
    static void search(QWidget& dialog) { QTest::mouseClick(button(dialog, QDialogButtonBox::Apply), Qt::LeftButton); }
    static QTableWidget& results(QWidget& dialog) { return *child<QTableWidget>(dialog, "results"); }
    static SearchTableView& criteria(QWidget& dialog) { return *child<SearchTableView>(dialog, "criteria"); }

    // Built in the fixture's constructor, so every test starts from an unmodified copy of the demo
    // user's home folder.
    bd::Folder m_home = folder(testserver::DemoHomeFolderId);
};

TEST_F(FolderSearchTest, OpensWithOneEmptyRowAllCheckedNoResultsAndSearchFocused)
{
    FolderDocumentSearchDialog dialog(m_home, nullptr);
    dialog.show();
    // Making the dialog the active window lets focusWidget report where the initial focus went.
    QApplication::setActiveWindow(&dialog);

    EXPECT_EQ(dialog.windowTitle(), "Search for Documents in 'Home Folder'");
    EXPECT_EQ(criteria(dialog).getStandardItemModel()->rowCount(), 1);
    EXPECT_TRUE(child<QRadioButton>(dialog, "all")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, "subfolders")->isChecked());
    QTableWidget& table = results(dialog);
    EXPECT_EQ(table.rowCount(), 0);
    // ASSERT here so the header checks below read only columns that exist.
    ASSERT_EQ(table.columnCount(), 3);
    EXPECT_EQ(table.horizontalHeaderItem(0)->text(), "Document Name");
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "Creation Date");
    EXPECT_EQ(table.horizontalHeaderItem(2)->text(), "Modification Date");
    EXPECT_FALSE(button(dialog, QDialogButtonBox::Ok)->isEnabled());
    EXPECT_EQ(button(dialog, QDialogButtonBox::Ok)->text(), "Open");
    EXPECT_EQ(button(dialog, QDialogButtonBox::Apply)->text(), "Search");
    EXPECT_EQ(dialog.focusWidget(), button(dialog, QDialogButtonBox::Apply));
    EXPECT_GE(dialog.minimumWidth(), 640);
    EXPECT_GE(dialog.minimumHeight(), 480);
}

TEST_F(FolderSearchTest, TitleNamesAnyOtherFolderByItsNameEvenEmpty)
{
    bd::Folder reports = folder(testserver::SearchReportsFolderId);
    EXPECT_EQ(FolderDocumentSearchDialog(reports, nullptr).windowTitle(), "Search for Documents in 'Reports'");
    // An empty name still appears between the quotes rather than being replaced.
    reports.set_folder_name("");
    EXPECT_EQ(FolderDocumentSearchDialog(reports, nullptr).windowTitle(), "Search for Documents in ''");
}

TEST_F(FolderSearchTest, EachTableLineBecomesOneValueInRowOrder)
{
    FolderDocumentSearchDialog dialog(m_home, nullptr);
    child<QRadioButton>(dialog, "any")->setChecked(true);
    // Two Equal rows give two values in row order. The Like text is sent unchanged, the empty
    // Contains row adds nothing, and the 2500-character row is cut to 2000 characters.
    searchtest::EnterRows(criteria(dialog), {Row{Name, Equal, "a", {}}, Row{Name, Equal, "b", {}},
                                             Row{Name, Like, "report", {}}, Row{Content, Contains, "", {}},
                                             Row{Content, Contains, QString(2500, 'x'), {}}});

    const bd::SelectDocumentRequest request = dialog.getSelectDocumentRequest();

    EXPECT_EQ(request.document_folder_id(), testserver::DemoHomeFolderId);
    // search_subfolders and logical_operator are set explicitly even when unchecked or at their
    // defaults, hence the has_ checks.
    EXPECT_TRUE(request.has_search_subfolders());
    EXPECT_FALSE(request.search_subfolders());
    EXPECT_TRUE(request.has_logical_operator());
    EXPECT_EQ(request.logical_operator(), bd::SelectDocumentRequest::LOGICAL_OR);
    EXPECT_EQ(std::vector<std::string>(request.document_name_equal().begin(), request.document_name_equal().end()),
              (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(request.document_name_like_size(), 1);
    EXPECT_EQ(request.document_name_like(0), "report") << "no wildcard is added";
    ASSERT_EQ(request.document_body_contains_size(), 1) << "the empty line adds nothing";
    EXPECT_EQ(request.document_body_contains(0), std::string(2000, 'x'));
}

// zone is a time-zone rule string handed to ScopedTz; sent is the UTC text the request must carry
// for the date 2024-05-01.
struct ZoneCase {
    const char* zone;
    const char* sent;
};

class FolderSearchZoneTest : public FolderSearchTest, public ::testing::WithParamInterface<ZoneCase> {};

// The start of the local day, east and west of UTC.
TEST_P(FolderSearchZoneTest, SendsADateAsTheStartOfTheLocalDayInUtc)
{
    // The zone applies only while tz is in scope, so it must be set before the dialog converts the
    // date.
    const ScopedTz tz(GetParam().zone);
    FolderDocumentSearchDialog dialog(m_home, nullptr);
    searchtest::EnterRows(criteria(dialog), {Row{Modified, GreaterThanOrEqual, "", QDate(2024, 5, 1)}});

    const bd::SelectDocumentRequest request = dialog.getSelectDocumentRequest();

    ASSERT_EQ(request.document_modification_date_greater_than_or_equal_size(), 1);
    EXPECT_EQ(request.document_modification_date_greater_than_or_equal(0), GetParam().sent);
    // A date on the modification row must not also fill the creation-date list.
    EXPECT_EQ(request.document_creation_date_greater_than_or_equal_size(), 0);
}

// Berlin in May is two hours ahead of UTC, so local midnight on 1 May is 22:00 on 30 April in UTC.
// New York is four hours behind, giving 04:00 on 1 May.
INSTANTIATE_TEST_SUITE_P(Zones, FolderSearchZoneTest,
                         ::testing::Values(ZoneCase{"UTC0", "2024-05-01 00:00:00"},
                                           ZoneCase{BerlinRules, "2024-04-30 22:00:00"},
                                           ZoneCase{NewYorkRules, "2024-05-01 04:00:00"}));

// name labels the test and its printout, any picks the "any" radio (otherwise "all"), subfolders
// sets the checkbox, and found is the expected sorted list of names.
struct ServerCase {
    const char* name;
    std::vector<Row> rows;
    bool any;
    bool subfolders;
    const char* zone;
    QStringList found;
};

// Makes gtest print only the case name instead of dumping the struct's bytes.
void PrintTo(const ServerCase& c, std::ostream* out)
{
    *out << c.name;
}

class FolderSearchServerTest : public FolderSearchTest, public ::testing::WithParamInterface<ServerCase> {};

// Results are compared after sorting because the server's row order is not part of the contract,
// and a successful search must raise no warning.
TEST_P(FolderSearchServerTest, ListsWhatTheServerMatches)
{
    const ServerCase& c = GetParam();
    const ScopedTz tz(c.zone);
    FolderDocumentSearchDialog dialog(m_home, nullptr);
    dialog.show();
    child<QRadioButton>(dialog, c.any ? "any" : "all")->setChecked(true);
    child<QCheckBox>(dialog, "subfolders")->setChecked(c.subfolders);
    searchtest::EnterRows(criteria(dialog), c.rows);

    search(dialog);

    EXPECT_EQ(Sorted(Column(results(dialog), 0)), c.found);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(FolderSearchTest, EnterInACriterionRunsTheSearchWithWhatWasTyped)
{
    FolderDocumentSearchDialog dialog(m_home, nullptr);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Subfolders are checked because Plan lies under Projects and would not be found otherwise.
    child<QCheckBox>(dialog, "subfolders")->setChecked(true);
    searchtest::EnterRows(criteria(dialog), {Row{Name, Equal, "", {}}});
    QStandardItemModel* model = criteria(dialog).getStandardItemModel();
    // The criterion's editor is the index widget of row 0, column 0; its text field is the child
    // QLineEdit named "text".
    QWidget* editor = criteria(dialog).indexWidget(model->index(0, 0));
    ASSERT_NE(editor, nullptr);
    auto* field = editor->findChild<QLineEdit*>("text");
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Plan"));

    // Return inside the field must trigger Search with the typed text, neither closing the dialog
    // nor pressing Open.
    QTest::keyClick(field, Qt::Key_Return);

    EXPECT_TRUE(dialog.isVisible()) << "Enter searched rather than opened or closed";
    EXPECT_EQ(Column(results(dialog), 0), QStringList{QStringLiteral("Plan")});
}

// Worked cases: "%report%" misses Report draft because of its capital R. "%r%" excludes every name
// with a lowercase r. Report draft, created 2025-12-31 23:30 UTC, is 00:30 on 1 January in Berlin
// and so falls on or after that local day; in New York it is still 31 December and is dropped.
// "Any" gives the union of both rows, while "all" keeps only the document matching both.
INSTANTIATE_TEST_SUITE_P(
    Criteria, FolderSearchServerTest,
    ::testing::Values(
        ServerCase{"NameEqualInSubfolders", {Row{Name, Equal, "Plan", {}}}, false, true, "UTC0", {"Plan"}},
        ServerCase{"NameEqualOutsideTheFolder", {Row{Name, Equal, "Plan", {}}}, false, false, "UTC0", {}},
        ServerCase{"NameLike",
                   {Row{Name, Like, "%report%", {}}},
                   false,
                   true,
                   "UTC0",
                   {"Annual report 2024", "Quarterly report"}},
        ServerCase{"NameNotLike",
                   {Row{Name, NotLike, "%r%", {}}},
                   false,
                   true,
                   "UTC0",
                   {"Budget 2026", "Plan", "Welcome"}},
        ServerCase{"NameNotEqualInTheFolderOnly",
                   {Row{Name, NotEqual, "Welcome", {}}},
                   false,
                   false,
                   "UTC0",
                   {"Budget 2026"}},
        ServerCase{"Contents",
                   {Row{Content, Contains, "Revenue", {}}},
                   false,
                   true,
                   "UTC0",
                   {"Quarterly report", "Report draft"}},
        ServerCase{"LocalDayEastOfUtc",
                   {Row{Created, GreaterThanOrEqual, "", QDate(2026, 1, 1)}},
                   false,
                   true,
                   BerlinRules,
                   {"Budget 2026", "Plan", "Report draft", "Welcome"}},
        ServerCase{"LocalDayWestOfUtc",
                   {Row{Created, GreaterThanOrEqual, "", QDate(2026, 1, 1)}},
                   false,
                   true,
                   NewYorkRules,
                   {"Budget 2026", "Plan", "Welcome"}},
        ServerCase{"AllOfTheFollowing",
                   {Row{Name, Like, "%report%", {}}, Row{Content, Contains, "growth", {}}},
                   false,
                   true,
                   "UTC0",
                   {"Annual report 2024"}},
        ServerCase{"AnyOfTheFollowing",
                   {Row{Name, Like, "%report%", {}}, Row{Content, Contains, "growth", {}}},
                   true,
                   true,
                   "UTC0",
                   {"Annual report 2024", "Quarterly report"}}),
    [](const ::testing::TestParamInfo<ServerCase>& param) { return std::string(param.param.name); });

// In Berlin's winter time, UTC+1, the draft's creation at 2025-12-31 23:30 UTC is shown as
// 2026-01-01 00:30:00.
TEST_F(FolderSearchTest, ShowsTheDatesInLocalTimeAndCarriesTheRecord)
{
    const ScopedTz tz(BerlinRules);
    FolderDocumentSearchDialog dialog(m_home, nullptr);
    searchtest::EnterRows(criteria(dialog), {Row{Name, Equal, "Report draft", {}}});
    child<QCheckBox>(dialog, "subfolders")->setChecked(true);

    search(dialog);

    QTableWidget& table = results(dialog);
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.item(0, 1)->text(), "2026-01-01 00:30:00");
    EXPECT_EQ(table.item(0, 2)->text(), "2026-01-02 11:00:00");
    // The name cell carries the whole Document record under DocumentItemRole, which
    // selectedDocuments can later return.
    const auto record = table.item(0, 0)->data(DocumentItemRole).value<bd::Document>();
    EXPECT_EQ(record.document_id(), testserver::SearchDraftDocumentId);
}

// Sorting by a column was chosen before the search (by the name, the
// table's own default, or by a date): each row must still hold one
// record's cells, and the user's order must hold.
struct SortCase {
    // Column 0 is the name, 1 the creation date and 2 the modification date, as the header test
    // asserts.
    int column;
    Qt::SortOrder order;
};

// A document's row as the results show it in UTC.
QStringList DocumentCells(const bd::Document& document)
{
    return {QString::fromStdString(document.document_name()), QString::fromStdString(document.document_creation_date()),
            QString::fromStdString(document.document_modification_date())};
}

class FolderSearchSortTest : public FolderSearchTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(FolderSearchSortTest, KeepsEachRowsCellsTogetherInTheUsersOrder)
{
    const ScopedTz tz("UTC0");
    FolderDocumentSearchDialog dialog(m_home, nullptr);
    dialog.show();
    child<QCheckBox>(dialog, "subfolders")->setChecked(true);
    QTableWidget& table = results(dialog);
    // Sorting is switched on before the search, so the table is refilled while sorted and rows
    // must not get mixed up.
    table.sortByColumn(GetParam().column, GetParam().order);

    search(dialog);

    // With subfolders the home folder holds six documents: Welcome, Budget 2026, Plan, Quarterly
    // report, Report draft and Annual report 2024.
    ASSERT_EQ(table.rowCount(), 6);
    // The checker takes each row's first cell and expects the rest of that row to equal the cells
    // rebuilt from the record it carries.
    searchtest::ExpectWholeRowsInTheSortedOrder(table, [](const QTableWidgetItem& first) {
        return DocumentCells(first.data(DocumentItemRole).value<bd::Document>());
    });
}

INSTANTIATE_TEST_SUITE_P(Columns, FolderSearchSortTest,
                         ::testing::Values(SortCase{0, Qt::AscendingOrder}, SortCase{0, Qt::DescendingOrder},
                                           SortCase{1, Qt::AscendingOrder}, SortCase{2, Qt::DescendingOrder}));

TEST_F(FolderSearchTest, ClickingRowsTogglesTheSelectionAndOpenGivesThoseDocuments)
{
    FolderDocumentSearchDialog dialog(m_home, nullptr);
    dialog.show();
    child<QCheckBox>(dialog, "subfolders")->setChecked(true);
    search(dialog);
    QTableWidget& table = results(dialog);
    ASSERT_EQ(table.rowCount(), 6);
    QPushButton* open = button(dialog, QDialogButtonBox::Ok);

    // ClickRow toggles a row, and Open is enabled only while some row is selected.
    searchtest::ClickRow(table, 1);
    EXPECT_TRUE(open->isEnabled());
    searchtest::ClickRow(table, 1);
    EXPECT_FALSE(open->isEnabled()) << "a second click deselects";
    searchtest::ClickRow(table, 1);
    searchtest::ClickRow(table, 4);

    const bd::Documents chosen = dialog.selectedDocuments();
    // Documents come back in the order of rows 1 and 4, one per row even though all three cells of
    // each row are selected.
    ASSERT_EQ(chosen.document_size(), 2) << "one document per row, although the whole row is selected";
    EXPECT_EQ(QString::fromStdString(chosen.document(0).document_name()), table.item(1, 0)->text());
    EXPECT_EQ(QString::fromStdString(chosen.document(1).document_name()), table.item(4, 0)->text());
}

TEST_F(FolderSearchTest, OnlyOpenAcceptsNeitherADoubleClickNorEscapeNorClose)
{
    FolderDocumentSearchDialog dialog(m_home, nullptr);
    dialog.show();
    search(dialog);
    QTableWidget& table = results(dialog);
    // Without subfolders only Welcome and Budget 2026 are in the home folder itself.
    ASSERT_EQ(table.rowCount(), 2);
    const QRect cell = table.visualRect(table.model()->index(0, 0));

    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(dialog.isVisible()) << "a double click opens nothing";
    EXPECT_EQ(table.item(0, 0)->text().isEmpty(), false) << "and edits nothing";
    EXPECT_FALSE(table.isPersistentEditorOpen(table.item(0, 0)));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    dialog.show();
    QTest::mouseClick(button(dialog, QDialogButtonBox::Close), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.show();
    // The earlier double click may have selected row 0, and ClickRow toggles, so the selection is
    // cleared first so that the click selects.
    table.clearSelection();
    searchtest::ClickRow(table, 0);
    QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(FolderSearchTest, ResetLeavesOneFreshRowNoResultsAndKeepsTheChoices)
{
    FolderDocumentSearchDialog dialog(m_home, nullptr);
    dialog.show();
    child<QRadioButton>(dialog, "any")->setChecked(true);
    child<QCheckBox>(dialog, "subfolders")->setChecked(true);
    // Three broad rows with "any" make sure the first search returns rows for Reset to clear.
    searchtest::EnterRows(criteria(dialog), {Row{Name, Like, "%", {}}, Row{Name, Like, "%e%", {}},
                                             Row{Content, Contains, "e", {}}});
    search(dialog);
    ASSERT_GT(results(dialog).rowCount(), 0);

    QTest::mouseClick(button(dialog, QDialogButtonBox::Reset), Qt::LeftButton);

    // Reads the criteria back from the model, so the check sees the rows as the dialog would send
    // them.
    const std::vector<common::SearchCriterion> rows =
        search::ReadCriteria(*criteria(dialog).getStandardItemModel());
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].text, "");
    EXPECT_FALSE(rows[0].date.isValid());
    EXPECT_EQ(results(dialog).rowCount(), 0);
    EXPECT_TRUE(child<QRadioButton>(dialog, "any")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "subfolders")->isChecked());
}

// A round trip that fails and a reply with error codes both leave the
// user told, and no rows of the earlier search pretending to be results.
struct FailureCase {
    const char* name;
    bool refuse;
};

class FolderSearchFailureTest : public FolderSearchTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    void fail()
    {
        if (!GetParam().refuse) {
            m_server.setFault(testserver::Fault::CloseBeforeHeader);
            return;
        }
        // The same refusing handler is installed for both opcodes, so one parameter serves the
        // folder dialog and the folder-key dialog.
        for (const std::int32_t opcode : {common::SelectDocument, common::SelectDocumentKey}) {
            m_server.setHandler(opcode, [](const testserver::Request&) {
                bd::SelectDocumentReply reply;
                reply.add_document()->set_document_name("Not a result");
                testserver::Outcome outcome;
                // The reply body parses and names "Not a result", so only the nonzero error codes
                // can keep that row out of the table.
                outcome.majorErcode = 7;
                outcome.minorErcode = 1;
                outcome.body = reply.SerializeAsString();
                return outcome;
            });
        }
    }
};

TEST_P(FolderSearchFailureTest, FolderSearchWarnsAndShowsNoStaleRows)
{
    FolderDocumentSearchDialog dialog(m_home, nullptr);
    dialog.show();
    child<QCheckBox>(dialog, "subfolders")->setChecked(true);
    search(dialog);
    // The first search fills the table, so the second can show that failure clears earlier rows.
    ASSERT_EQ(results(dialog).rowCount(), 6);

    fail();
    search(dialog);

    EXPECT_EQ(results(dialog).rowCount(), 0);
    EXPECT_EQ(warnings(), std::vector<QString>{"The search could not be completed. No results are shown."});
}

TEST_P(FolderSearchFailureTest, FolderKeySearchWarnsAndShowsNoStaleRows)
{
    bd::FolderKey key;
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        key = m_store.folderKeys.front();
    }
    FolderKeyDocumentSearchDialog dialog(key, nullptr);
    dialog.show();
    search(dialog);
    // Without subfolders the key's folder lists only Notes and Contract.
    ASSERT_EQ(results(dialog).rowCount(), 2);

    fail();
    search(dialog);

    EXPECT_EQ(results(dialog).rowCount(), 0);
    EXPECT_EQ(warnings(), std::vector<QString>{"The search could not be completed. No results are shown."});
}

INSTANTIATE_TEST_SUITE_P(Failures, FolderSearchFailureTest,
                         ::testing::Values(FailureCase{"RoundTripFails", false}, FailureCase{"ErrorCodes", true}),
                         [](const ::testing::TestParamInfo<FailureCase>& param) {
                             return std::string(param.param.name);
                         });

class FolderKeySearchTest : public FolderSearchTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the store is populated before the first key is copied.
        FolderSearchTest::SetUp();
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        m_key = m_store.folderKeys.front();
    }

    bd::FolderKey m_key;
};

TEST_F(FolderKeySearchTest, TitleNamesTheKeysFolderAndTheRequestIsScopedToTheSessionUser)
{
    FolderKeyDocumentSearchDialog dialog(m_key, nullptr);
    child<QCheckBox>(dialog, "subfolders")->setChecked(true);
    searchtest::EnterRows(criteria(dialog), {Row{Name, Like, "Contract%", {}}});

    const bd::SelectDocumentKeyRequest request = dialog.getSelectDocumentKeyRequest();

    // The title names the key's folder, and the request asks for the session user's keys (user 1)
    // in the other user's home folder.
    EXPECT_EQ(dialog.windowTitle(), "Search for Documents in 'Home'");
    EXPECT_EQ(request.document_folder_id(), testserver::OtherHomeFolderId);
    EXPECT_EQ(request.document_key_user_id(), 1);
    EXPECT_TRUE(request.search_subfolders());
    EXPECT_EQ(request.logical_operator(), bd::SelectDocumentKeyRequest::LOGICAL_AND);
    ASSERT_EQ(request.document_name_like_size(), 1);
    EXPECT_EQ(request.document_name_like(0), "Contract%");
}

TEST_F(FolderKeySearchTest, ListsOnlyTheSessionUsersKeysWithEmphasizedNamesInBold)
{
    FolderKeyDocumentSearchDialog dialog(m_key, nullptr);
    dialog.show();
    child<QCheckBox>(dialog, "subfolders")->setChecked(true);

    search(dialog);

    QTableWidget& table = results(dialog);
    // Subfolders add Contract annex; Invoice's key belongs to user 2 himself, so it is never
    // listed.
    ASSERT_EQ(Sorted(Column(table, 0)), QStringList({"Contract", "Contract annex", "Notes"}))
        << "Invoice's key is user 2's own";
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString name = table.item(row, 0)->text();
        // Every name but Contract is expected in bold, and only the name column carries the bold
        // font.
        const bool emphasized = name != "Contract";
        EXPECT_EQ(table.item(row, 0)->font().bold(), emphasized) << name.toStdString();
        EXPECT_EQ(table.item(row, 1)->font().bold(), false);
    }
}

TEST_F(FolderKeySearchTest, ListsAKeyWhoseDocumentLacksADateWithTheDateCellEmpty)
{
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        // Removes Contract's modification date in the store before the search, to show that a
        // missing date does not drop the row.
        m_store.documents.at(testserver::SearchContractDocumentId).clear_document_modification_date();
    }
    FolderKeyDocumentSearchDialog dialog(m_key, nullptr);
    dialog.show();

    search(dialog);

    QTableWidget& table = results(dialog);
    ASSERT_EQ(Sorted(Column(table, 0)), QStringList({"Contract", "Notes"}));
    // Row order is not fixed, so Contract's row is looked up by name.
    const int contract = Column(table, 0).indexOf("Contract");
    EXPECT_NE(table.item(contract, 1)->text(), "");
    EXPECT_EQ(table.item(contract, 2)->text(), "");
    searchtest::ClickRow(table, 0);
    searchtest::ClickRow(table, 1);
    const bd::DocumentKeys chosen = dialog.selectedDocumentKeys();
    ASSERT_EQ(chosen.document_key_size(), 2) << "the key without a date can be chosen and opened";
    for (const bd::DocumentKey& key : chosen.document_key())
        EXPECT_EQ(key.document_key_user().user_id(), 1);
}

// The same for the keys: a first search fills the sorted table, and a
// second, with subfolders, refills it.
class FolderKeySearchSortTest : public FolderKeySearchTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(FolderKeySearchSortTest, KeepsEachRowsCellsTogetherInTheUsersOrder)
{
    const ScopedTz tz("UTC0");
    FolderKeyDocumentSearchDialog dialog(m_key, nullptr);
    dialog.show();
    QTableWidget& table = results(dialog);
    table.sortByColumn(GetParam().column, GetParam().order);
    search(dialog);
    ASSERT_EQ(table.rowCount(), 2);

    child<QCheckBox>(dialog, "subfolders")->setChecked(true);
    search(dialog);

    ASSERT_EQ(table.rowCount(), 3);
    searchtest::ExpectWholeRowsInTheSortedOrder(table, [](const QTableWidgetItem& first) {
        // Key rows carry a DocumentKey under DocumentKeyItemRole, and the cells come from the
        // document inside the key.
        return DocumentCells(first.data(DocumentKeyItemRole).value<bd::DocumentKey>().document_key_document());
    });
}

INSTANTIATE_TEST_SUITE_P(Columns, FolderKeySearchSortTest,
                         ::testing::Values(SortCase{0, Qt::AscendingOrder}, SortCase{0, Qt::DescendingOrder},
                                           SortCase{1, Qt::AscendingOrder}, SortCase{2, Qt::DescendingOrder}));

} // namespace

/*
 * Prepares the search dialog tests and gives them helpers for criteria and result tables. SetUp
 * builds on the picker fixture, then changes the demo content while holding the server's store
 * lock. warnings filters the scripted prompter's record of calls. EnterRows fills a criteria table
 * through the editor on each line, and Column, ExpectWholeRowsInTheSortedOrder and ClickRow read
 * and drive result tables.
 */
#include "searchfixture.h"

#include <algorithm>

#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include "abstractsearcheditor.h"
#include "demokeys.h"
#include "demosearch.h"

namespace searchtest {

void SearchFixture::SetUp()
{
    PickerFixture::SetUp();
    // The store lock spans both edits, so nothing that takes the same lock sees the store with the
    // keys removed but the search demo not yet added.
    const std::lock_guard<std::mutex> lock(m_server.storeMutex());
    // The cases count the search demo's keys alone; the keys the browser's
    // demo opens in the same folders would join every folder-key result.
    testserver::RemoveDemoDocumentKeys(m_store);
    testserver::AddDemoSearch(m_store);
}

std::vector<QString> SearchFixture::warnings() const
{
    std::vector<QString> texts;
    for (const auto& call : m_prompter.calls)
        if (call.kind == utils::ScriptedPrompter::Kind::Message && call.icon == QMessageBox::Warning)
            texts.push_back(call.text);
    return texts;
}

void EnterRows(SearchTableView& table, const std::vector<Row>& rows)
{
    QStandardItemModel* model = table.getStandardItemModel();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int line = static_cast<int>(i);
        if (model->rowCount() <= line)
            table.addRow(0);
        auto* editor = qobject_cast<AbstractSearchEditor*>(table.indexWidget(model->index(line, 0)));
        // ASSERT_NE returns from this function only, so a line without an editor stops the entry
        // of that row and all later rows while the calling test goes on.
        ASSERT_NE(editor, nullptr);
        editor->setSubject(rows[i].subject);
        editor->setPredicate(rows[i].predicate);
        // A default-constructed QDate is invalid, so rows without a date leave the editor's date
        // as it was.
        if (rows[i].date.isValid())
            editor->setDate(rows[i].date);
        auto* field = editor->findChild<QLineEdit*>("text");
        field->setText(rows[i].text);
        // setText does not emit editingFinished, so it is emitted here as if the user had left the
        // field, and anything listening for it sees the new text.
        emit field->editingFinished();
    }
}

QStringList Column(const QTableWidget& table, int column)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QTableWidgetItem* item = table.item(row, column);
        texts << (item != nullptr ? item->text() : QStringLiteral("<none>"));
    }
    return texts;
}

void ExpectWholeRowsInTheSortedOrder(const QTableWidget& table, const CellsOf& cellsOf)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        const QTableWidgetItem* first = table.item(row, 0);
        ASSERT_NE(first, nullptr) << "row " << row;
        QStringList shown;
        for (int column = 0; column < table.columnCount(); ++column) {
            const QTableWidgetItem* item = table.item(row, column);
            shown << (item != nullptr ? item->text() : QStringLiteral("<none>"));
        }
        // cellsOf derives the expected texts from the row's first cell, so every column of the row
        // must match the record that first cell carries.
        EXPECT_EQ(shown, cellsOf(*first)) << "row " << row;
    }
    const QStringList sorted = Column(table, table.horizontalHeader()->sortIndicatorSection());
    QStringList ordered = sorted;
    // QString ordering compares character values, so "B" sorts before "a". The shown column must
    // already be in that order, or in its reverse when the indicator is descending.
    std::stable_sort(ordered.begin(), ordered.end());
    if (table.horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder)
        std::reverse(ordered.begin(), ordered.end());
    EXPECT_EQ(sorted, ordered);
}

void ClickRow(QTableWidget& table, int row)
{
    // visualRect gives the cell in viewport coordinates, which is why the click goes to the
    // viewport at the centre of the row's first cell.
    const QRect cell = table.visualRect(table.model()->index(row, 0));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace searchtest

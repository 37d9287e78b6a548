#pragma once

#include <functional>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include "pickerfixture.h"
#include "searchtableview.h"

namespace searchtest {

// The demo user logged on against a test server that also holds the
// search demo content.
class SearchFixture : public pickertest::PickerFixture {
protected:
    void SetUp() override;

    // The texts of the warnings shown so far, in order.
    std::vector<QString> warnings() const;
};

// One criterion row as a user enters it.
struct Row {
    int subject;
    int predicate;
    QString text;
    QDate date;
};

// Enters the rows into a criteria table, one table line each, adding lines
// with "+" as needed, through each line's editor.
void EnterRows(SearchTableView& table, const std::vector<Row>& rows);

// The texts of one column of a result table, top to bottom.
QStringList Column(const QTableWidget& table, int column);

// The texts a result row must show, read from the record its first cell
// carries.
using CellsOf = std::function<QStringList(const QTableWidgetItem& first)>;

// Each row of a result table shows its own record's cells, and the column
// the user sorted by is in his order.
void ExpectWholeRowsInTheSortedOrder(const QTableWidget& table, const CellsOf& cellsOf);

// Clicks a result row, as a user toggling it in the multi-selection list.
void ClickRow(QTableWidget& table, int row);

} // namespace searchtest

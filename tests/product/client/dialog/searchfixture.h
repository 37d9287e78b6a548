#pragma once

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

// The texts of a column as a table sorted by it in this order shows them.
QStringList SortedAs(QStringList texts, Qt::SortOrder order);

// Clicks a result row, as a user toggling it in the multi-selection list.
void ClickRow(QTableWidget& table, int row);

} // namespace searchtest

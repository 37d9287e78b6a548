#pragma once

#include <string>
#include <vector>

#include <QString>

#include "opcode.h"
#include "searchcriteria.h"

class QStandardItemModel;
class QTableWidget;
class QWidget;

namespace search {

// The criteria rows as the request builders take them. A row whose editor
// never committed reads as subject 0, predicate 0, no text and no date.
std::vector<common::SearchCriterion> ReadCriteria(const QStandardItemModel& model);

// A stored timestamp text in the machine's local time; "" when it is no
// timestamp.
QString LocalText(const std::string& stored);

// Keeps a result table from sorting while it is filled: a sorting table
// moves a row as soon as one of its cells is set, so the next cells of the
// record would land in another record's row, and each move costs a sort.
// The table sorts once, by the column the user chose, when this goes away.
class SortingPause {
public:
    explicit SortingPause(QTableWidget& table);
    ~SortingPause();
    SortingPause(const SortingPause&) = delete;
    SortingPause& operator=(const SortingPause&) = delete;

private:
    QTableWidget& m_table;
    bool m_sorting;
};

// Tells the user that a search ended without all of its results.
void WarnIncomplete(QWidget* parent, const QString& text);

} // namespace search

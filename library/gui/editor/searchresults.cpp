/*
 * Helpers shared by search: criteria rows read out of the table model, stored timestamps shown as
 * local text, sorting held off while a result table fills, and the warning for an incomplete
 * search.
 */
#include "searchresults.h"

#include <QDate>
#include <QStandardItemModel>
#include <QTableWidget>

#include "dbtimestamp.h"
#include "linguist.h"
#include "prompter.h"
#include "searchtableview.h"

namespace search {

std::vector<common::SearchCriterion> ReadCriteria(const QStandardItemModel& model)
{
    std::vector<common::SearchCriterion> rows;
    // Reads each row's column-0 item under the four criterion roles, in model order; a role never
    // set converts to 0, "" or a null date.
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        common::SearchCriterion criterion;
        criterion.subject = index.data(SearchTableView::CriterionSubjectRole).toInt();
        criterion.predicate = index.data(SearchTableView::CriterionPredicateRole).toInt();
        criterion.text = index.data(SearchTableView::CriterionTextRole).toString();
        criterion.date = index.data(SearchTableView::CriterionDateRole).toDate();
        rows.push_back(criterion);
    }
    return rows;
}

QString LocalText(const std::string& stored)
{
    const DbTimestamp timestamp(stored);
    if (!timestamp.isValid())
        return {};
    return QString::fromStdString(timestamp.toLocalRfcString(nullptr));
}

// Keeps the table's own setting so that the destructor restores it rather than switching sorting
// on; a table that did not sort before stays unsorted.
SortingPause::SortingPause(QTableWidget& table) : m_table(table), m_sorting(table.isSortingEnabled())
{
    m_table.setSortingEnabled(false);
}

SortingPause::~SortingPause()
{
    m_table.setSortingEnabled(m_sorting);
}

void WarnIncomplete(QWidget* parent, const QString& text)
{
    utils::Prompter::warning(parent, Linguist::tr("Warning"), text);
}

} // namespace search

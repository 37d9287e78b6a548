/*
 * Keeps the criteria in a one-column QStandardItemModel that the view owns. Clicks on the headers
 * add and remove rows, and each row gets a "-" header and a persistent editor as it is inserted.
 */
#include "searchtableview.h"

#include <QBrush>
#include <QHeaderView>
#include <QStandardItemModel>

SearchTableView::SearchTableView(QWidget* parent) : QTableView(parent), m_model(new QStandardItemModel(0, 1, this))
{
    setModel(m_model);
    m_model->setHeaderData(0, Qt::Horizontal, tr("+"), Qt::DisplayRole);
    m_model->setHeaderData(0, Qt::Horizontal, QBrush(Qt::green), Qt::ForegroundRole);
    m_model->setHeaderData(0, Qt::Horizontal, tr("AddSearchCriteria"), Qt::ToolTipRole);
    horizontalHeader()->setStretchLastSection(true);
    // The click on the single column header appends a row; addRow ignores the section index it is
    // given.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &SearchTableView::addRow);
    // A row header's logical index is that row's index in the model, so the clicked row is the one
    // removed.
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &SearchTableView::deleteRow);
}

void SearchTableView::addRow(int)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    m_model->insertRow(m_model->rowCount());
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void SearchTableView::deleteRow(int logicalIndex)
{
    m_model->removeRow(logicalIndex);
}

// Runs for any insertion into the model, not only those made by addRow, so every row gets its
// header and an open editor; the base view is updated first.
void SearchTableView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTableView::rowsInserted(parent, start, end);
    for (int row = start; row <= end; ++row) {
        m_model->setHeaderData(row, Qt::Vertical, tr("-"), Qt::DisplayRole);
        m_model->setHeaderData(row, Qt::Vertical, QBrush(Qt::red), Qt::ForegroundRole);
        m_model->setHeaderData(row, Qt::Vertical, tr("DeleteSearchCriteria"), Qt::ToolTipRole);
        openPersistentEditor(m_model->index(row, 0, parent));
    }
}

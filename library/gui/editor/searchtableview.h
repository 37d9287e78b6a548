#pragma once

#include <QTableView>

class QStandardItemModel;

// The criteria of a search, one per row, each row showing its own editor.
// "+" over the column appends a row, "-" beside a row deletes it.
class SearchTableView : public QTableView {
    Q_OBJECT

public:
    // The roles under which a row's item carries its criterion.
    enum CriterionRole : int {
        CriterionSubjectRole = Qt::UserRole + 1,
        CriterionPredicateRole = Qt::UserRole + 2,
        CriterionTextRole = Qt::UserRole + 3,
        CriterionDateRole = Qt::UserRole + 4,
    };

    explicit SearchTableView(QWidget* parent);

    QStandardItemModel* getStandardItemModel() const { return m_model; }

public slots:
    void addRow(int logicalIndex);
    void deleteRow(int logicalIndex);

protected slots:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

private:
    QStandardItemModel* m_model;
};

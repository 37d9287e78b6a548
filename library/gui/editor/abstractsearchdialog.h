#pragma once

#include <vector>

#include <QAbstractItemView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "linguist.h"
#include "searchcriteria.h"
#include "searchresults.h"

// The frame every search runs in: all or any of the criteria below, the
// criteria table T, the results, and Search, Open, Close and Reset. The
// concrete dialogs say what a search asks the server and lists; the caller
// reads the chosen records only after Open.
template <class T>
class AbstractSearchDialog : public QDialog {
public:
    explicit AbstractSearchDialog(QWidget* parent)
        : QDialog(parent),
          m_all(new QRadioButton(Linguist::tr("AllOfTheFollowing"))),
          m_any(new QRadioButton(Linguist::tr("AnyOfTheFollowing"))),
          m_result(new QTableWidget(this)),
          // A child of the dialog from the start: the focus given to Search
          // below would otherwise stay in a window of its own.
          m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Close |
                                             QDialogButtonBox::Reset,
                                         this)),
          m_criteria(new T(this)),
          m_row(new QHBoxLayout)
    {
        m_all->setObjectName(QStringLiteral("all"));
        m_any->setObjectName(QStringLiteral("any"));
        m_result->setObjectName(QStringLiteral("results"));
        m_criteria->setObjectName(QStringLiteral("criteria"));
        m_all->setChecked(true);
        searchButton()->setText(Linguist::tr("Search"));
        openButton()->setText(Linguist::tr("Open"));
        openButton()->setEnabled(false);
        searchButton()->setFocus(Qt::OtherFocusReason);
        // Enter runs the search; the box would otherwise make Open, the
        // first accepting button, the default.
        searchButton()->setDefault(true);
        QObject::connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        QObject::connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

        m_result->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_result->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_result->setSelectionMode(QAbstractItemView::MultiSelection);
        m_result->setSortingEnabled(true);
        setMinimumWidth(640);
        setMinimumHeight(480);

        m_row->addWidget(m_all);
        m_row->addWidget(m_any);
        m_row->addStretch();
        auto* box = new QGroupBox(Linguist::tr("SearchFor"));
        box->setLayout(m_row);
        auto* layout = new QVBoxLayout;
        layout->addWidget(box);
        layout->addWidget(m_criteria);
        layout->addWidget(m_result);
        layout->addWidget(m_buttons);
        setLayout(layout);
    }

    virtual void itemSelectionChanged() { openButton()->setEnabled(!m_result->selectedItems().isEmpty()); }

    virtual void reset()
    {
        QStandardItemModel* criteria = m_criteria->getStandardItemModel();
        criteria->removeRows(0, criteria->rowCount());
        criteria->insertRow(0);
        m_result->model()->removeRows(0, m_result->model()->rowCount());
    }

    virtual void search() = 0;

protected:
    QPushButton* searchButton() const { return m_buttons->button(QDialogButtonBox::Apply); }
    QPushButton* openButton() const { return m_buttons->button(QDialogButtonBox::Ok); }
    QPushButton* resetButton() const { return m_buttons->button(QDialogButtonBox::Reset); }
    bool allOfTheFollowing() const { return m_all->isChecked(); }
    std::vector<common::SearchCriterion> criteria() const
    {
        return search::ReadCriteria(*m_criteria->getStandardItemModel());
    }
    void setResultHeaders(const QStringList& headers)
    {
        m_result->setColumnCount(static_cast<int>(headers.size()));
        m_result->setHorizontalHeaderLabels(headers);
        m_result->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    }
    // Each search ends here, whatever it found.
    void fitResults()
    {
        if (m_result->rowCount() > 0)
            m_result->resizeColumnsToContents();
    }
    // The records of the selected rows, each once: only column 0 carries one.
    template <class Record, class List>
    void readSelected(int role, List& list, Record* (List::*add)()) const
    {
        for (const QTableWidgetItem* item : m_result->selectedItems()) {
            const QVariant value = item->data(role);
            if (value.metaType() == QMetaType::fromType<Record>())
                *(list.*add)() = value.value<Record>();
        }
    }

    QRadioButton* m_all;
    QRadioButton* m_any;
    QTableWidget* m_result;
    QDialogButtonBox* m_buttons;
    T* m_criteria;
    QHBoxLayout* m_row;
};

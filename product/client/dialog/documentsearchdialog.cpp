/*
 * Fills in the document-specific parts of the shared search dialog: the three result column
 * headers, a subfolders check box for the criteria row, and a helper that writes one document into
 * a result row. Subclasses build and send the request, then call setDocumentRow once for each hit.
 */
#include "documentsearchdialog.h"

#include <QHeaderView>

#include "document3.pb.h"

DocumentSearchDialog::DocumentSearchDialog(QWidget* parent) : AbstractSearchDialog<DocumentSearchTableView>(parent)
{
    setResultHeaders({tr("DocumentName"), Linguist::tr("CreationDate"), Linguist::tr("ModificationDate")});
    connect(m_result, &QTableWidget::itemSelectionChanged, this, &DocumentSearchDialog::itemSelectionChanged);
    connect(resetButton(), &QPushButton::clicked, this, &DocumentSearchDialog::reset);
}

void DocumentSearchDialog::itemSelectionChanged()
{
    AbstractSearchDialog<DocumentSearchTableView>::itemSelectionChanged();
}

void DocumentSearchDialog::reset()
{
    AbstractSearchDialog<DocumentSearchTableView>::reset();
}

QCheckBox* DocumentSearchDialog::addSubfoldersBox(const QString& text)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(QStringLiteral("subfolders"));
    // The box joins m_row, so it has to be added while that row is being built, as the subclass
    // constructors do.
    m_row->addWidget(box);
    return box;
}

void DocumentSearchDialog::setDocumentRow(int row, const brel::data::Document& document, const QVariant& record,
                                          int role)
{
    auto* name = new QTableWidgetItem(QString::fromStdString(document.document_name()));
    // The record is stored only on the name item, so code that reads the selected records takes it
    // from column 0.
    name->setData(role, record);
    m_result->setItem(row, 0, name);
    m_result->setItem(row, 1, new QTableWidgetItem(search::LocalText(document.document_creation_date())));
    m_result->setItem(row, 2, new QTableWidgetItem(search::LocalText(document.document_modification_date())));
}

#pragma once

#include <QCheckBox>

#include "abstractsearchdialog.h"
#include "searchtableviews.h"

namespace brel::data {
class Document;
}

// The frame of the document searches: the document columns, and what
// folder searches share. Still abstract: the search is the subclass's.
class DocumentSearchDialog : public AbstractSearchDialog<DocumentSearchTableView> {
    Q_OBJECT

public:
    explicit DocumentSearchDialog(QWidget* parent);

public slots:
    void itemSelectionChanged() override;
    void reset() override;

protected:
    // The "Search subfolders" box, after the stretch of the "Search for" row.
    QCheckBox* addSubfoldersBox(const QString& text);
    // A result row of one document: its name in column 0, which carries
    // the record under role, and its dates in local time.
    void setDocumentRow(int row, const brel::data::Document& document, const QVariant& record, int role);
};

#pragma once

#include "documentkey3.pb.h"
#include "keyspanetreewidget.h"

// The read-only list of the document keys other users granted to the user:
// who granted each key, for which document, and its conditions, with the
// Permissions, Days and Months of each key under it. Rows keep the order in
// which they were added.
class DocumentKeysPaneTreeWidget : public KeysPaneTreeWidget {
    Q_OBJECT

public:
    explicit DocumentKeysPaneTreeWidget(QWidget* parent);
    ~DocumentKeysPaneTreeWidget() override;

public slots:
    // Appends one key; the columns fit when the batch ends
    // (resizeColumnsToContents()).
    void addDocumentKey(const brel::data::DocumentKey& documentKey);
};

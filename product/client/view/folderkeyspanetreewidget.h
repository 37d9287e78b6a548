#pragma once

#include "folderkey3.pb.h"
#include "keyspanetreewidget.h"

// The read-only list of the folder keys other users granted to the user:
// who granted each key, for which folder, and its conditions, with the
// Permissions, Days and Months of each key under it. Rows keep the order in
// which they were added.
class FolderKeysPaneTreeWidget : public KeysPaneTreeWidget {
    Q_OBJECT

public:
    explicit FolderKeysPaneTreeWidget(QWidget* parent);
    ~FolderKeysPaneTreeWidget() override;

public slots:
    // Appends one key; the columns fit when the batch ends
    // (resizeColumnsToContents()).
    void addFolderKey(const brel::data::FolderKey& folderKey);
};

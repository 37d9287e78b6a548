#pragma once

#include "documentsearchdialog.h"
#include "documents3.pb.h"
#include "selectdocumentrequest3.pb.h"

namespace brel::data {
class Folder;
}

// Finds the documents of one folder, and on request of its subfolders,
// that meet the criteria. The caller keeps the folder alive while the
// dialog lives.
class FolderDocumentSearchDialog : public DocumentSearchDialog {
    Q_OBJECT

public:
    FolderDocumentSearchDialog(const brel::data::Folder& folder, QWidget* parent);

    brel::data::SelectDocumentRequest getSelectDocumentRequest() const;
    brel::data::Documents selectedDocuments() const;

public slots:
    void search() override;

private:
    const brel::data::Folder& m_folder;
    QCheckBox* m_subfolders;
};

#pragma once

#include "documentkeys3.pb.h"
#include "documentsearchdialog.h"
#include "selectdocumentkeyrequest3.pb.h"

namespace brel::data {
class FolderKey;
}

// Finds, in the folder a folder key opens (and on request its subfolders),
// the document keys the session user holds whose documents meet the
// criteria. The caller keeps the key alive while the dialog lives.
class FolderKeyDocumentSearchDialog : public DocumentSearchDialog {
    Q_OBJECT

public:
    FolderKeyDocumentSearchDialog(const brel::data::FolderKey& folderKey, QWidget* parent);

    brel::data::SelectDocumentKeyRequest getSelectDocumentKeyRequest() const;
    brel::data::DocumentKeys selectedDocumentKeys() const;

public slots:
    void search() override;

private:
    const brel::data::FolderKey& m_folderKey;
    QCheckBox* m_subfolders;
};

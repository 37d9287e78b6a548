#pragma once

#include <QDialog>

#include "document3.pb.h"
#include "documents3.pb.h"

class QDialogButtonBox;
class SelectDocumentsWidget;

// The document picker as a modal dialog with OK, Cancel and Reset; OK is
// enabled only while a document is selected.
class SelectDocumentsDialog : public QDialog {
    Q_OBJECT

public:
    explicit SelectDocumentsDialog(QWidget* parent);

    void setUserId(int userId);
    void addDocument(const brel::data::Document& document);
    void addExcludedDocument(int documentId);
    brel::data::Documents selectedDocuments() const;

public slots:
    void init();
    void setMode(int mode);

private:
    SelectDocumentsWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

#pragma once

#include "abstractsearcheditor.h"

// The criterion of a document search: name, content, creation date or
// modification date. The subject and predicate indexes are what the
// document requests are built from.
class DocumentSearchEditor : public AbstractSearchEditor {
    Q_OBJECT

public:
    enum Subject { DocumentName = 0, DocumentContent = 1, DocumentCreationDate = 2, DocumentModificationDate = 3 };

    explicit DocumentSearchEditor(QWidget* parent);

    void setSubject(int index) override;
    void setPredicate(int index) override;

public slots:
    void enterMode(int mode);

protected:
    void initializeMode() override;
};

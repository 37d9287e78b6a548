#pragma once

#include "documentkey3.pb.h"
#include "grantedkeysview.h"

class DocumentKeysPaneTreeWidget;

// "My Document Keyring": the document keys other users granted to the user,
// read-only, from which a document opens in its editor once the key's
// conditions and passcode allow it. Any number may be open at once.
class DocumentKeysView : public GrantedKeysView {
    Q_OBJECT

public:
    explicit DocumentKeysView(QWidget* parent = nullptr);
    ~DocumentKeysView() override;

signals:
    void addDocumentKey(const brel::data::DocumentKey& documentKey);

public slots:
    void openDocument();

protected:
    bool readKeys() override;

private:
    DocumentKeysPaneTreeWidget* m_documentKeysPaneTreeWidget;
};

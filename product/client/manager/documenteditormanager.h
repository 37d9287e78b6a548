#pragma once

#include <string>

#include "abstractviewmanager.h"

class ApplicationComponent;

namespace brel::data {
class Document;
}

// Opens a document in its own editor when a reply brings it, or a key opener
// sends the granted key it checked, one editor per document: a document
// already open is raised instead. Closes the editors
// of a document the server deleted, and tells every window that the
// editor options changed.
class DocumentEditorManager : public AbstractViewManager {
    Q_OBJECT

public:
    explicit DocumentEditorManager(ApplicationComponent* applicationComponent);
    ~DocumentEditorManager() override;

public slots:
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;

private:
    void openCheckedDocumentKey(const std::string& request);
    void handleSelectDocumentReply(common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply);
    void handleDeleteDocumentReply(const std::string& request, common::Ercode majorErcode,
                                   common::Ercode minorErcode, const std::string& reply);
    void openDocument(const brel::data::Document& document);

    ApplicationComponent* m_applicationComponent;
};

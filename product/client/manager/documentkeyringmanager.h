#pragma once

#include "abstractviewmanager.h"

class ApplicationComponent;

// Opens the keyring of a document when the browser's request for its keys
// comes back, one window per document (an open one is raised), and closes
// the keyrings of a document the server deleted.
class DocumentKeyringManager : public AbstractViewManager {
    Q_OBJECT

public:
    explicit DocumentKeyringManager(ApplicationComponent* applicationComponent);
    ~DocumentKeyringManager() override;

public slots:
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;

private:
    void handleSelectDocumentKeyReply(const std::string& request, common::Ercode majorErcode,
                                      common::Ercode minorErcode, const std::string& reply);
    void handleDeleteDocumentReply(const std::string& request, common::Ercode majorErcode,
                                   common::Ercode minorErcode, const std::string& reply);

    ApplicationComponent* m_applicationComponent;
};

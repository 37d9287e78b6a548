#pragma once

#include "abstractviewmanager.h"

class ApplicationComponent;

// Opens the keyring of a folder when the browser's request for its keys
// comes back, one window per folder (an open one is raised), and closes
// the keyrings of a folder the server deleted.
class FolderKeyringManager : public AbstractViewManager {
    Q_OBJECT

public:
    explicit FolderKeyringManager(ApplicationComponent* applicationComponent);
    ~FolderKeyringManager() override;

public slots:
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;

private:
    void handleSelectFolderKeyReply(const std::string& request, common::Ercode majorErcode,
                                      common::Ercode minorErcode, const std::string& reply);
    void handleDeleteFolderReply(const std::string& request, common::Ercode majorErcode,
                                   common::Ercode minorErcode, const std::string& reply);

    ApplicationComponent* m_applicationComponent;
};

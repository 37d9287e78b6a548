#pragma once

#include "abstractviewmanager.h"

class ApplicationComponent;

// Opens a new "My Folder Keyring" window each time one is asked for; any
// number may be open at once, each with its own list.
class FolderKeysManager : public AbstractViewManager {
    Q_OBJECT

public:
    explicit FolderKeysManager(ApplicationComponent* applicationComponent);
    ~FolderKeysManager() override;

public slots:
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;

private:
    ApplicationComponent* m_applicationComponent;
};

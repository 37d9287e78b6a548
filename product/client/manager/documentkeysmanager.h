#pragma once

#include "abstractviewmanager.h"

class ApplicationComponent;

// Opens a new "My Document Keyring" window each time one is asked for; any
// number may be open at once, each with its own list.
class DocumentKeysManager : public AbstractViewManager {
    Q_OBJECT

public:
    explicit DocumentKeysManager(ApplicationComponent* applicationComponent);
    ~DocumentKeysManager() override;

public slots:
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;

private:
    ApplicationComponent* m_applicationComponent;
};

#pragma once

#include "abstractviewmanager.h"

class ApplicationComponent;

// Opens a new "My Groups" window each time one is asked for; any number may
// be open at once.
class UserGroupBrowserManager : public AbstractViewManager {
    Q_OBJECT

public:
    explicit UserGroupBrowserManager(ApplicationComponent* applicationComponent);
    ~UserGroupBrowserManager() override;

public slots:
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;

private:
    ApplicationComponent* m_applicationComponent;
};

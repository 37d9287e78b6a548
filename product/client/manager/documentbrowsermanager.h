#pragma once

#include "abstractviewmanager.h"

class ApplicationComponent;

// Opens a new document browser each time one is asked for; any number may be
// open at once.
class DocumentBrowserManager : public AbstractViewManager {
    Q_OBJECT

public:
    explicit DocumentBrowserManager(ApplicationComponent* applicationComponent);
    ~DocumentBrowserManager() override;

public slots:
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;

private:
    ApplicationComponent* m_applicationComponent;
};

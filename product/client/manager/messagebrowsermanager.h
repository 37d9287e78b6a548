#pragma once

#include <string>

#include "abstractviewmanager.h"

class ApplicationComponent;

// Opens a new message browser each time one is asked for; any number may be
// open at once. A received message opened in a reader is marked read once,
// and every open browser follows the reply.
class MessageBrowserManager : public AbstractViewManager {
    Q_OBJECT

public:
    explicit MessageBrowserManager(ApplicationComponent* applicationComponent);
    ~MessageBrowserManager() override;

public slots:
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;

private:
    void handleNewMessageBrowser();
    void handleOpenMessage(const std::string& request);

    ApplicationComponent* m_applicationComponent;
};

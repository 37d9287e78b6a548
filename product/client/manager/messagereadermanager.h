#pragma once

#include <string>

#include "abstractviewmanager.h"

class ApplicationComponent;

// Opens a received message in its own reader, one reader per message: a
// message already open is raised instead. It stands after the message
// browser manager on the bus, so the browsers have marked the message read
// before its reader opens. Closes the readers of a message the server
// deleted, and of the user's copy of one.
class MessageReaderManager : public AbstractViewManager {
    Q_OBJECT

public:
    explicit MessageReaderManager(ApplicationComponent* applicationComponent);
    ~MessageReaderManager() override;

public slots:
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;

private:
    void handleOpenMessage(const std::string& request);
    void handleDeleteMessage(const std::string& request, common::Ercode majorErcode, common::Ercode minorErcode,
                             const std::string& reply);
    void handleDeleteMessageUser(const std::string& request, common::Ercode majorErcode, common::Ercode minorErcode,
                                 const std::string& reply);

    ApplicationComponent* m_applicationComponent;
};

#pragma once

#include <string>

#include "abstractservercomponent.h"

// Carries the server operations that travel on the bus through one blocking
// round trip each and emits the reply down the bus. The log-on reply installs
// the session; a message update is stamped with the time it is sent.
class ServerComponent : public AbstractServerComponent {
    Q_OBJECT

public:
    explicit ServerComponent(QObject* parent = nullptr);
    ~ServerComponent() override;

    // Whether the operation goes to the server through defaultRequestHandler.
    static bool IsForwarded(common::Opcode majorOpcode);

public slots:
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;

protected slots:
    void defaultRequestHandler(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                               const std::string& request) override;
    void authenticateUserRequestHandler(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                        const std::string& request);
    void updateMessageRequestHandler(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                     const std::string& request);

private:
    enum class SessionSetUp { NotOffered, Installed, Refused };
    static SessionSetUp setUpSession(const std::string& reply);
};

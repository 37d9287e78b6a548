#pragma once

#include "component.h"

// Base of the managers that open the program's windows. Events and requests
// are ignored unless a manager overrides them; replies are split by their
// error codes into the success path and the error path.
class AbstractViewManager : public Component {
    Q_OBJECT

public:
    explicit AbstractViewManager(QObject* parent = nullptr);
    ~AbstractViewManager() override;

public slots:
    void receiveEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                      const std::string& event) override;
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;

protected slots:
    virtual void processReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                              const std::string& request, const std::string& reply);
    virtual void processError(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                              const std::string& request, const common::Ercode majorErcode,
                              const common::Ercode minorErcode, const std::string& reply);
};

#pragma once

#include "component.h"

// The bus's road to the server. The base hands every request it receives to
// defaultRequestHandler; the concrete component decides which operations go
// to the server and how the round trip is shown to the user.
class AbstractServerComponent : public Component {
    Q_OBJECT

public:
    explicit AbstractServerComponent(QObject* parent = nullptr);
    ~AbstractServerComponent() override;

public slots:
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;

protected slots:
    virtual void defaultRequestHandler(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                       const std::string& request);
};

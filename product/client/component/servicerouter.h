#pragma once

#include "abstractservicerouter.h"

// Turns audited replies and the client-local audit requests into audit
// lines on their way past; everything else passes unchanged.
class ServiceRouter : public AbstractServiceRouter {
    Q_OBJECT

public:
    explicit ServiceRouter(QObject* parent = nullptr);
    ~ServiceRouter() override;

public slots:
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;
};

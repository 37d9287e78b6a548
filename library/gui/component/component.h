/*
 * Declares the QObject base of bus participants. Its three deliver signals carry exactly the
 * arguments of IComponent's three receive slots, so each signal can be connected straight to the
 * matching slot of another component.
 */
#pragma once

#include <QObject>

#include "icomponent.h"

// Base of everything that originates or consumes bus traffic. It sends by
// emitting its own signals and never calls another component.
class Component : public QObject, public IComponent {
    Q_OBJECT

public:
    // The usual QObject parent: when given, the parent deletes this component.
    explicit Component(QObject* parent = nullptr);
    ~Component() override;

signals:
    void deliverEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                      const std::string& event);
    // A reply carries the request it answers next to the reply, so a receiver can tell an answer
    // to its own request from the others.
    void deliverReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply);
    void deliverRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request);

public slots:
    // The three receive methods override IComponent's pure virtuals as slots, so they can be both
    // called directly and connected to signals.
    void receiveEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                      const std::string& event) override;
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;
};

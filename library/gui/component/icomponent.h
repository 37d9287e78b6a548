#pragma once

#include <string>

#include "ercode.h"
#include "evcode.h"
#include "opcode.h"

// What every participant of the bus can be handed: an event, a reply or a
// request. Payloads are passed by reference to the emitter's own bytes and
// are valid only for the length of the call.
class IComponent {
public:
    virtual ~IComponent() = default;

    virtual void receiveEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                              const std::string& event) = 0;
    virtual void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                              const std::string& request, const common::Ercode majorErcode,
                              const common::Ercode minorErcode, const std::string& reply) = 0;
    virtual void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                const std::string& request) = 0;
};

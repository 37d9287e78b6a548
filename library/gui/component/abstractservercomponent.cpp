/*
 * Sends each request from receiveRequest to the virtual defaultRequestHandler. The base handler's
 * body is empty, so unless the concrete component overrides it, a request is ignored here.
 */
#include "abstractservercomponent.h"

AbstractServerComponent::AbstractServerComponent(QObject* parent) : Component(parent) {}

AbstractServerComponent::~AbstractServerComponent() = default;

void AbstractServerComponent::receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                             const std::string& request) {
    defaultRequestHandler(majorOpcode, minorOpcode, request);
}

void AbstractServerComponent::defaultRequestHandler(const common::Opcode, const common::Opcode,
                                                    const std::string&) {}

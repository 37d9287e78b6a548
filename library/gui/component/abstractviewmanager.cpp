/*
 * Gives view managers empty event and request slots and a reply slot that chooses a path. A reply
 * with both error codes equal to NoEr goes to processReply; any other goes to processError, and
 * both are empty in the base. The choice runs inside RunAtBusEdge, so an override that throws is
 * logged and the bus goes on delivering.
 */
#include "abstractviewmanager.h"

#include <QtGlobal>

#include "busedge.h"

AbstractViewManager::AbstractViewManager(QObject* parent) : Component(parent) {}

AbstractViewManager::~AbstractViewManager() = default;

void AbstractViewManager::receiveEvent(const common::Evcode, const common::Evcode, const std::string&) {}

void AbstractViewManager::receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                       const std::string& request, const common::Ercode majorErcode,
                                       const common::Ercode minorErcode, const std::string& reply) {
    // The lambda captures by reference and runs at once, inside this call, so the borrowed request
    // and reply are still valid.
    const std::optional<std::string> failure = common::RunAtBusEdge([&] {
        // One code other than NoEr is enough for the error path: a NoEr major code with a failing
        // minor code still counts as an error.
        if (majorErcode == common::NoEr && minorErcode == common::NoEr) {
            processReply(majorOpcode, minorOpcode, request, reply);
        } else {
            processError(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
        }
    });
    if (failure) {
        // A manager has no window of its own to show this in.
        qWarning("%s::receiveReply: reply to operation %d abandoned: %s", metaObject()->className(), majorOpcode,
                 failure->c_str());
    }
}

void AbstractViewManager::receiveRequest(const common::Opcode, const common::Opcode, const std::string&) {}

void AbstractViewManager::processReply(const common::Opcode, const common::Opcode, const std::string&,
                                       const std::string&) {}

void AbstractViewManager::processError(const common::Opcode, const common::Opcode, const std::string&,
                                       const common::Ercode, const common::Ercode, const std::string&) {}

#include "servercomponent.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>

#include <QtGlobal>

#include "authenticateuserclientpkihandler.h"
#include "authenticateuserreply3.pb.h"
#include "clock.h"
#include "cryptographer.h"
#include "dbtimestamp.h"
#include "encryptedpair.h"
#include "messagedispatcher.h"
#include "registry.h"
#include "rewrittenrequest.h"
#include "updatemessagerequest3.pb.h"
#include "user3.pb.h"
#include "waitcursor.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

namespace {

// Bit (major - 13) selects the operations from 13 to 68 that take the
// default road; UpdateMessage (65) is left out on purpose, it has its own.
constexpr std::uint64_t ForwardingMask = 0x00E8FFF3DC1F9FBFULL;

struct BusReply {
    common::Ercode majorErcode;
    common::Ercode minorErcode;
    std::string reply;
};

BusReply NoReply() { return BusReply{common::ServiceNoReplyEr, 1, std::string()}; }

void LogAbandoned(const char* handler, const std::exception& error) {
    qWarning("ServerComponent::%s: %s", handler, error.what());
}

}  // namespace

ServerComponent::ServerComponent(QObject* parent) : AbstractServerComponent(parent) {}

ServerComponent::~ServerComponent() = default;

bool ServerComponent::IsForwarded(const common::Opcode majorOpcode) {
    if (majorOpcode >= 4 && majorOpcode <= 10) {
        return true;
    }
    if (majorOpcode >= 13 && majorOpcode <= 68) {
        return ((ForwardingMask >> (majorOpcode - 13)) & 1U) != 0;
    }
    return false;
}

void ServerComponent::receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                     const std::string& request) {
    if (majorOpcode == common::AuthenticateUser) {
        authenticateUserRequestHandler(majorOpcode, minorOpcode, request);
    } else if (IsForwarded(majorOpcode)) {
        defaultRequestHandler(majorOpcode, minorOpcode, request);
    } else if (majorOpcode == common::UpdateMessage) {
        updateMessageRequestHandler(majorOpcode, minorOpcode, request);
    }
}

void ServerComponent::defaultRequestHandler(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                            const std::string& request) {
    // The reply is emitted only after the round trip is over and the cursor
    // is back, so nothing a receiver opens runs under the wait cursor, and
    // nothing a receiver does is mistaken for a failure of this round trip.
    // The dispatcher outlives the emission: receivers read its reply in place.
    MessageDispatcher dispatcher(majorOpcode, minorOpcode, request);
    bool delivered = false;
    try {
        const utils::WaitCursor waitCursor(true);
        // A reply that broke off after its header is no more usable than
        // none at all: its error codes are not vouched for by anything, and
        // the window that asked must hear back either way.
        delivered = dispatcher.dispatch();
    } catch (const std::exception& error) {
        // A cipher failure inside the round trip: the window still hears back.
        LogAbandoned("defaultRequestHandler", error);
    }
    if (delivered) {
        emit deliverReply(majorOpcode, minorOpcode, request, dispatcher.getMajorErcode(),
                          dispatcher.getMinorErcode(), dispatcher.getReply());
    } else {
        const BusReply none = NoReply();
        emit deliverReply(majorOpcode, minorOpcode, request, none.majorErcode, none.minorErcode, none.reply);
    }
}

void ServerComponent::authenticateUserRequestHandler(const common::Opcode majorOpcode,
                                                     const common::Opcode minorOpcode, const std::string& request) {
    BusReply outcome = NoReply();
    try {
        MessageDispatcher dispatcher(majorOpcode, minorOpcode, request);
        const bool delivered = dispatcher.dispatch();
        outcome.majorErcode = dispatcher.getMajorErcode();
        outcome.minorErcode = dispatcher.getMinorErcode();
        if (delivered) {
            outcome.reply = dispatcher.getReply();
        }
        if (delivered && dispatcher.noEr()) {
            if (setUpSession(outcome.reply) == SessionSetUp::Refused) {
                // A reply that promises a session but cannot give one must
                // not read as a log-on: the console would run on the zero key.
                outcome.majorErcode = common::ServiceDecryptionAuthenticationEr;
                outcome.minorErcode = 1;
            }
        } else if (outcome.majorErcode == common::NullEr && outcome.minorErcode == common::NullEr) {
            outcome = NoReply();
        }
    } catch (const std::exception& error) {
        LogAbandoned("authenticateUserRequestHandler", error);
        outcome = NoReply();
    }
    emit deliverReply(majorOpcode, minorOpcode, request, outcome.majorErcode, outcome.minorErcode, outcome.reply);
}

ServerComponent::SessionSetUp ServerComponent::setUpSession(const std::string& reply) {
    brel::data::AuthenticateUserReply parsed;
    if (!parsed.ParseFromString(reply) || !parsed.user_name_found() || !parsed.user_password_decoded() ||
        !parsed.user_session_inserted()) {
        // The console reads the flags itself and reports the refusal.
        return SessionSetUp::NotOffered;
    }

    brel::data::User user;
    AuthenticateUserClientPkiHandler handler;
    if (handler.decryptReply(parsed, user) != 0) {
        return SessionSetUp::Refused;
    }
    // Every value is checked before anything is installed, so a bad field
    // leaves the previous (cleared) session untouched.
    common::SessionValues session;
    session.encryptionKeyText = handler.getDecryptedServerEncryptionKey();
    session.sessionIdText = handler.getDecryptedServerSessionId();
    session.serverTimestamp = handler.getDecryptedServerTimestamp();
    const std::optional<std::int32_t> sessionId = common::ParseDecimalInt32(session.sessionIdText);
    unsigned char* sessionKey = Cryptographer::instance()->getEkey();
    if (session.encryptionKeyText.size() != 34 ||
        !common::DecodeEncryptionKeyText(session.encryptionKeyText, session.encryptionKey) || !sessionId ||
        sessionKey == nullptr) {
        return SessionSetUp::Refused;
    }

    std::memcpy(sessionKey, session.encryptionKey.data(), session.encryptionKey.size());
    MessageDispatcher::setSessionCreationDate(session.serverTimestamp);
    MessageDispatcher::setSessionId(*sessionId);
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(user);
    return SessionSetUp::Installed;
}

void ServerComponent::updateMessageRequestHandler(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                                  const std::string& request) {
    brel::data::UpdateMessageRequest update;
    if (!update.ParseFromString(request)) {
        return;
    }
    update.mutable_message()->set_message_modification_date(
        DbTimestamp(utils::Clock::universalTime()).toDbString());
    std::string stamped;
    if (!update.SerializeToString(&stamped)) {
        return;
    }
    // The reply names the stamped request, which the sending window has
    // never seen: until every window has had the reply, the stamped one
    // stands for the one it sent.
    const RewrittenRequest rewritten(majorOpcode, minorOpcode, request, stamped);
    defaultRequestHandler(majorOpcode, minorOpcode, stamped);
}

/*
 * Logs a test client on to a test server over the same dispatcher and cryptographer singletons the
 * client uses. ConnectClient picks the server and drops any earlier session. LogOnAsClient hashes
 * the name and password, sends the encrypted request and passes the parsed reply to
 * InstallSession. InstallSession decrypts the reply, decodes the session key and parses the
 * session id, and it writes neither the key nor the id until every step has succeeded.
 */
#include "clientlogon.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <openssl/crypto.h>

#include "authenticateuserclientpkihandler.h"
#include "authenticateuserreply3.pb.h"
#include "authenticateuserrequest3.pb.h"
#include "cryptographer.h"
#include "dbid.h"
#include "encryptedpair.h"
#include "messagedispatcher.h"
#include "opcode.h"

namespace testserver {

bool ConnectClient(std::uint16_t port)
{
    MessageDispatcher::setServerName("127.0.0.1");
    // Cleared before the port is set, so a session from an earlier server never rides along to the
    // new one.
    ForgetClientSession();
    // Port 0 is refused without calling setServerPort.
    return port != 0 && MessageDispatcher::setServerPort(port);
}

void ForgetClientSession()
{
    MessageDispatcher::setSessionId(DbId::m_NullId);
    Cryptographer::instance()->clear();
}

bool LogOnAsClient(const std::string& userName, const std::string& password, brel::data::User& user)
{
    AuthenticateUserClientPkiHandler handler;
    handler.setUserNameHash(Cryptographer::instance()->hashUserName(userName));
    handler.setUserPasswordHash(Cryptographer::instance()->hashPassword(password));
    brel::data::AuthenticateUserRequest request;
    // A non-zero result means the request could not be encrypted, and nothing is sent.
    if (handler.encryptRequest(request) != 0) {
        return false;
    }
    const std::string body = request.SerializeAsString();
    MessageDispatcher dispatcher(common::AuthenticateUser, common::DefaultOpcode, body);
    brel::data::AuthenticateUserReply reply;
    // Short-circuits in order: the transport, the server's error codes, parsing, then installing
    // the session.
    return dispatcher.dispatch() && dispatcher.noEr() && reply.ParseFromString(dispatcher.getReply()) &&
           InstallSession(reply, user);
}

bool InstallSession(const brel::data::AuthenticateUserReply& reply, brel::data::User& user)
{
    AuthenticateUserClientPkiHandler handler;
    // Holds the 16 decoded key bytes, zeroed until DecodeEncryptionKeyText fills them.
    std::array<std::uint8_t, 16> key{};
    unsigned char* sessionKey = Cryptographer::instance()->getEkey();
    // All three checks run before anything is written, so a failed reply leaves the key buffer and
    // the session id as they were.
    if (handler.decryptReply(reply, user) != 0 || sessionKey == nullptr ||
        !common::DecodeEncryptionKeyText(handler.getDecryptedServerEncryptionKey(), key)) {
        return false;
    }
    const auto sessionId = common::ParseDecimalInt32(handler.getDecryptedServerSessionId());
    if (!sessionId) {
        return false;
    }
    // Writes exactly 16 bytes into the buffer getEkey returned, which therefore must hold at least
    // that many.
    std::copy(key.begin(), key.end(), sessionKey);
    // Wipes the stack copy once the key is in the cryptographer.
    OPENSSL_cleanse(key.data(), key.size());
    MessageDispatcher::setSessionId(*sessionId);
    return true;
}

}  // namespace testserver

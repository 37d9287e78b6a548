#include "clientlogon.h"

#include "authenticateuserclientpkihandler.h"
#include "authenticateuserreply3.pb.h"
#include "authenticateuserrequest3.pb.h"
#include "cryptographer.h"
#include "messagedispatcher.h"
#include "opcode.h"

namespace testserver {

bool LogOnAsClient(const std::string& userName, const std::string& password, brel::data::User& user)
{
    AuthenticateUserClientPkiHandler handler;
    handler.setUserNameHash(Cryptographer::instance()->hashUserName(userName));
    handler.setUserPasswordHash(Cryptographer::instance()->hashPassword(password));
    brel::data::AuthenticateUserRequest request;
    if (handler.encryptRequest(request) != 0) {
        return false;
    }
    const std::string body = request.SerializeAsString();
    MessageDispatcher dispatcher(common::AuthenticateUser, common::DefaultOpcode, body);
    brel::data::AuthenticateUserReply reply;
    if (!dispatcher.dispatch() || !dispatcher.noEr() || !reply.ParseFromString(dispatcher.getReply()) ||
        handler.decryptReply(reply, user) != 0) {
        return false;
    }
    // The key arrives as "\x" and 32 hexadecimal digits.
    const std::string key = handler.getDecryptedServerEncryptionKey();
    if (key.size() != 34) {
        return false;
    }
    unsigned char* sessionKey = Cryptographer::instance()->getEkey();
    if (sessionKey == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < 16; ++i) {
        sessionKey[i] = static_cast<unsigned char>(std::stoi(key.substr(2 + 2 * i, 2), nullptr, 16));
    }
    MessageDispatcher::setSessionId(std::stoi(handler.getDecryptedServerSessionId()));
    return true;
}

}  // namespace testserver

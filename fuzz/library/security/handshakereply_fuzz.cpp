// Decrypts arbitrary bytes as a handshake reply: the first byte picks the
// reply (log-on, password-reset verify, user-name-reset verify), the rest is
// its body. These replies arrive before any session exists, so no field
// length, ciphertext or decrypted text may crash the client or let it hand
// out a session value or an authorization code that is not there.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include <ace/Log_Msg.h>
#include <google/protobuf/stubs/logging.h>

#include "authenticateuserclientpkihandler.h"
#include "verifypasswordresetclientpkihandler.h"
#include "verifyusernameresetclientpkihandler.h"

namespace {

void FuzzLogOn(const std::uint8_t* data, int size)
{
    brel::data::AuthenticateUserReply reply;
    if (!reply.ParseFromArray(data, size)) {
        return;
    }
    AuthenticateUserClientPkiHandler handler;
    brel::data::User user;
    try {
        if (handler.decryptReply(reply, user) != AUTH_CODE_SUCCESS) {
            return;
        }
    } catch (const std::invalid_argument&) {
        return;  // a number field that is no decimal number: a refused log-on
    } catch (const std::out_of_range&) {
        return;
    }
    if (handler.getDecryptedServerTimestamp().empty() || handler.getDecryptedServerEncryptionKey().empty()
        || handler.getDecryptedServerSessionId().empty() || !user.has_user_message_folder_id()
        || !user.user_security_descriptor().has_expiration_action()) {
        std::abort();
    }
}

template <typename Handler, typename Reply, typename Getter>
void FuzzVerify(const std::uint8_t* data, int size, Getter authcode)
{
    Reply reply;
    if (!reply.ParseFromArray(data, size)) {
        return;
    }
    Handler handler;
    if (handler.decryptReply(reply) == AUTH_CODE_SUCCESS && (handler.*authcode)().empty()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 20)) {
        return 0;
    }
    // A failed handshake logs its broken expectations, and the parser each
    // text field that is no UTF-8; the fuzzer makes many of both.
    ACE_LOG_MSG->priority_mask(0, ACE_Log_Msg::PROCESS);
    static google::protobuf::LogSilencer silencer;
    const int body = static_cast<int>(size - 1);
    switch (data[0] % 3) {
    case 0:
        FuzzLogOn(data + 1, body);
        break;
    case 1:
        FuzzVerify<VerifyPasswordResetClientPkiHandler, brel::data::VerifyPasswordResetReply>(
            data + 1, body, &VerifyPasswordResetClientPkiHandler::getDecryptedPasswordResetAuthcode);
        break;
    default:
        FuzzVerify<VerifyUserNameResetClientPkiHandler, brel::data::VerifyUserNameResetReply>(
            data + 1, body, &VerifyUserNameResetClientPkiHandler::getDecryptedUserNameResetAuthcode);
        break;
    }
    return 0;
}

#pragma once

#include <cstddef>
#include <string>

#include "authenticateuserreply3.pb.h"
#include "authenticateuserrequest3.pb.h"
#include "clientpkihandler.h"
#include "user3.pb.h"

// The log-on handshake: the hashed credentials and a time stamp go out
// under the server's public key; the session key text, session id, server
// time stamp and the user's record come back under the client's key.
class AuthenticateUserClientPkiHandler : public ClientPkiHandler
{
public:
    explicit AuthenticateUserClientPkiHandler(const Clock& clock = UniversalTime);
    ~AuthenticateUserClientPkiHandler() override;

    void setUserNameHash(const std::string& userNameHash);
    void setUserPasswordHash(const std::string& userPasswordHash);

    // 0 when all six fields were set; otherwise the request is untouched.
    int encryptRequest(brel::data::AuthenticateUserRequest& request);
    // 0 when the three session values and the 23 user fields were decrypted
    // and converted; then, and only then, user holds the whole record. A
    // number field that is no whole decimal number fails like an undecryptable
    // field.
    int decryptReply(const brel::data::AuthenticateUserReply& reply, brel::data::User& user);

    std::string getDecryptedServerTimestamp() const;
    std::string getDecryptedServerEncryptionKey() const;
    std::string getDecryptedServerSessionId() const;
    // YYYY-MM-DDTHH:MM:SS of the moment the handler was made, UTC.
    std::string getClientTimestamp() const;

    int encryptUserName();
    int encryptUserPassword();
    int encryptTimestamp();
    int decryptServerTimestamp(const brel::data::AuthenticateUserReply& reply);
    int decryptServerEncryptionKey(const brel::data::AuthenticateUserReply& reply);
    int decryptServerSessionId(const brel::data::AuthenticateUserReply& reply);
    int decryptUser(const brel::data::AuthenticateUserReply& reply, brel::data::User& user);

private:
    utils::SecretBytes m_userNameHash;
    utils::SecretBytes m_userPasswordHash;

    utils::SecretBytes m_encryptedUserName;
    std::size_t m_encryptedUserNameLen = 0;
    utils::SecretBytes m_encryptedUserPassword;
    std::size_t m_encryptedUserPasswordLen = 0;
    utils::SecretBytes m_encryptedClientTimestamp;
    std::size_t m_encryptedClientTimestampLen = 0;

    utils::SecretBytes m_decryptedServerTimestamp;
    std::size_t m_decryptedServerTimestampLen = 0;
    utils::SecretBytes m_decryptedServerEncryptionKey;
    std::size_t m_decryptedServerEncryptionKeyLen = 0;
    utils::SecretBytes m_decryptedServerSessionId;
    std::size_t m_decryptedServerSessionIdLen = 0;

};

/*
 * Runs the client side of the log-on handshake. The two hash setters come first; encryptRequest
 * then encrypts name, password and time stamp in that order and writes the three ciphertexts into
 * the request only after every step succeeded. decryptReply hands each reply pair to a shared
 * reader through a lambda over decryptField, and keeps the session values and the user record only
 * when all of them read and no session value is empty. The single-field decrypt methods and the
 * getters read or fill the same members.
 */
#include "authenticateuserclientpkihandler.h"

#include <cstdio>
#include <string>
#include <string_view>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "encryptedpair.h"
#include "precondition.h"


AuthenticateUserClientPkiHandler::AuthenticateUserClientPkiHandler(const Clock& clock)
    : ClientPkiHandler(clock)
{
}

AuthenticateUserClientPkiHandler::~AuthenticateUserClientPkiHandler() = default;

void AuthenticateUserClientPkiHandler::setUserNameHash(const std::string& userNameHash)
{
    // An empty hash is refused and the previous value kept; encryptUserName later fails on an
    // empty one, so a name never set stops the request.
    if (TESSARIN_PRECONDITION(!userNameHash.empty())) {
        m_userNameHash = utils::SecretBytes(userNameHash);
    }
}

void AuthenticateUserClientPkiHandler::setUserPasswordHash(const std::string& userPasswordHash)
{
    if (TESSARIN_PRECONDITION(!userPasswordHash.empty())) {
        m_userPasswordHash = utils::SecretBytes(userPasswordHash);
    }
}

int AuthenticateUserClientPkiHandler::encryptRequest(brel::data::AuthenticateUserRequest& request)
{
    // The first failing step returns its code at once: later steps do not run and the request
    // stays untouched, though members filled by earlier steps keep their ciphertexts.
    for (const auto step : {&AuthenticateUserClientPkiHandler::encryptUserName,
                            &AuthenticateUserClientPkiHandler::encryptUserPassword,
                            &AuthenticateUserClientPkiHandler::encryptTimestamp}) {
        if (const int code = (this->*step)(); code != AUTH_CODE_SUCCESS) {
            return code;
        }
    }
    // Each setter receives the length that ciphertextField returns from the same call that copies
    // the bytes into the field, so length and bytes stay in step.
    request.set_encrypted_user_name_len(ciphertextField(m_encryptedUserName, m_encryptedUserNameLen,
                                                        request.mutable_encrypted_user_name()));
    request.set_encrypted_user_password_len(ciphertextField(m_encryptedUserPassword, m_encryptedUserPasswordLen,
                                                            request.mutable_encrypted_user_password()));
    request.set_encrypted_client_time_stamp_len(ciphertextField(
        m_encryptedClientTimestamp, m_encryptedClientTimestampLen, request.mutable_encrypted_client_time_stamp()));
    return AUTH_CODE_SUCCESS;
}

int AuthenticateUserClientPkiHandler::encryptUserName()
{
    // An empty hash would log on as nobody; the caller sends nothing instead.
    if (m_userNameHash.empty()) {
        return AUTH_CODE_ENCRYPT;
    }
    return encryptText(m_userNameHash, m_encryptedUserName, m_encryptedUserNameLen);
}

int AuthenticateUserClientPkiHandler::encryptUserPassword()
{
    if (m_userPasswordHash.empty()) {
        return AUTH_CODE_ENCRYPT;
    }
    return encryptText(m_userPasswordHash, m_encryptedUserPassword, m_encryptedUserPasswordLen);
}

int AuthenticateUserClientPkiHandler::encryptTimestamp()
{
    // Goes through SecretBytes like the hashes; an unset time stamp makes getClientTimestamp give
    // "", which then reaches encryptText as an empty text.
    const utils::SecretBytes timestamp(getClientTimestamp());
    return encryptText(timestamp, m_encryptedClientTimestamp, m_encryptedClientTimestampLen);
}

std::string AuthenticateUserClientPkiHandler::getClientTimestamp() const
{
    // A special time (not-a-date-time or an infinity) has no calendar fields to print.
    if (!TESSARIN_PRECONDITION(!m_timestamp.is_special())) {
        return {};
    }
    const auto date = m_timestamp.date();
    const auto time = m_timestamp.time_of_day();
    // A four-digit year gives 19 characters plus the NUL, well within 32, and snprintf cuts
    // anything longer instead of writing past the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<int>(date.month()), static_cast<int>(date.day()), static_cast<int>(time.hours()),
                  static_cast<int>(time.minutes()), static_cast<int>(time.seconds()));
    return text;
}

int AuthenticateUserClientPkiHandler::decryptReply(const brel::data::AuthenticateUserReply& reply,
                                                   brel::data::User& user)
{
    // Each pair is decrypted with the client's key; the shared reader checks
    // the lengths, parses numbers strictly and installs nothing unless every
    // one of the 26 values reads, so a malformed reply leaves no half-filled
    // record and throws nothing.
    const common::PairDecryptor decrypt = [this](std::string_view ciphertext, std::string& plaintext) {
        // The view's own size goes in as the stated length, so decryptField's length check agrees
        // with the bytes; an empty field still fails, as the length must be positive. length then
        // says how many bytes of out are plaintext.
        utils::SecretBytes out;
        std::size_t length = 0;
        const int code = decryptField(std::string(ciphertext), static_cast<std::int32_t>(ciphertext.size()), out,
                                      length);
        if (code == AUTH_CODE_SUCCESS) {
            plaintext = out.str(length);
        }
        return code;
    };
    common::SessionValues session;
    brel::data::User decrypted;
    const common::PairReadResult result = common::ReadAuthenticateUserReply(reply, decrypt, session, decrypted);
    if (!result) {
        // A failure from decryptField passes through with its own code; any other reading failure,
        // such as a bad length or number, becomes AUTH_CODE_DECRYPT.
        return result.error == common::PairError::NotDecrypted ? result.decryptResult : AUTH_CODE_DECRYPT;
    }
    // A session value that decrypts to nothing cannot start a session.
    if (session.serverTimestamp.empty() || session.encryptionKeyText.empty() || session.sessionIdText.empty()) {
        return AUTH_CODE_DECRYPT;
    }
    // Assigned only after every check passed, so a failed reply leaves these members as they were.
    m_decryptedServerTimestamp = utils::SecretBytes(session.serverTimestamp);
    m_decryptedServerTimestampLen = session.serverTimestamp.size();
    m_decryptedServerEncryptionKey = utils::SecretBytes(session.encryptionKeyText);
    m_decryptedServerEncryptionKeyLen = session.encryptionKeyText.size();
    m_decryptedServerSessionId = utils::SecretBytes(session.sessionIdText);
    m_decryptedServerSessionIdLen = session.sessionIdText.size();
    // user is written only here, last, from the fully read copy.
    user.CopyFrom(decrypted);
    return AUTH_CODE_SUCCESS;
}

int AuthenticateUserClientPkiHandler::decryptServerTimestamp(const brel::data::AuthenticateUserReply& reply)
{
    // Fills the same member decryptReply fills; unlike the shared reader there, an empty plaintext
    // fails here through decryptNonEmptyField.
    return decryptNonEmptyField(reply.encrypted_server_time_stamp(), reply.encrypted_server_time_stamp_len(),
                                 m_decryptedServerTimestamp, m_decryptedServerTimestampLen);
}

int AuthenticateUserClientPkiHandler::decryptServerEncryptionKey(const brel::data::AuthenticateUserReply& reply)
{
    return decryptNonEmptyField(reply.encrypted_encryption_key(), reply.encrypted_encryption_key_len(),
                                 m_decryptedServerEncryptionKey, m_decryptedServerEncryptionKeyLen);
}

int AuthenticateUserClientPkiHandler::decryptServerSessionId(const brel::data::AuthenticateUserReply& reply)
{
    return decryptNonEmptyField(reply.encrypted_session_id(), reply.encrypted_session_id_len(),
                                 m_decryptedServerSessionId, m_decryptedServerSessionIdLen);
}

int AuthenticateUserClientPkiHandler::decryptUser(const brel::data::AuthenticateUserReply& reply,
                                                  brel::data::User& user)
{
    // Same as decryptReply, which also fills the three session values.
    return decryptReply(reply, user);
}

std::string AuthenticateUserClientPkiHandler::getDecryptedServerTimestamp() const
{
    return decryptedText(m_decryptedServerTimestamp, m_decryptedServerTimestampLen);
}

std::string AuthenticateUserClientPkiHandler::getDecryptedServerEncryptionKey() const
{
    return decryptedText(m_decryptedServerEncryptionKey, m_decryptedServerEncryptionKeyLen);
}

std::string AuthenticateUserClientPkiHandler::getDecryptedServerSessionId() const
{
    return decryptedText(m_decryptedServerSessionId, m_decryptedServerSessionIdLen);
}

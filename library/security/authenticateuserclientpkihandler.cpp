#include "authenticateuserclientpkihandler.h"

#include <cstdio>
#include <string>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "precondition.h"

namespace {

using brel::data::AuthenticateUserReply;
using brel::data::SecurityDescriptor;
using brel::data::User;

// Copies of decrypted texts made for the record's setters are wiped when
// the step that needed them ends, exceptions included.
class WipedText
{
public:
    explicit WipedText(std::string text)
        : m_text(std::move(text))
    {
    }
    ~WipedText() { utils::Wipe(m_text); }
    WipedText(const WipedText&) = delete;
    WipedText& operator=(const WipedText&) = delete;
    const std::string& get() const { return m_text; }

private:
    std::string m_text;
};

// The server sends numbers as signed 32-bit decimal text; bit words with
// bit 31 set arrive negative and are stored with their 32 bits unchanged.
int Number(const std::string& text)
{
    return std::stoi(text);
}

std::uint32_t BitWord(const std::string& text)
{
    return static_cast<std::uint32_t>(Number(text));
}

SecurityDescriptor& Descriptor(User& user)
{
    return *user.mutable_user_security_descriptor();
}

struct UserField {
    const std::string& (AuthenticateUserReply::*ciphertext)() const;
    std::int32_t (AuthenticateUserReply::*length)() const;
    void (*store)(User& user, const std::string& text);
};

// The user's pairs in field-number order, the order of the wire.
const std::array<UserField, AuthenticateUserClientPkiHandler::UserFieldCount> UserFields = {{
    {&AuthenticateUserReply::encrypted_user_id, &AuthenticateUserReply::encrypted_user_id_len,
     [](User& user, const std::string& text) { user.set_user_id(Number(text)); }},
    {&AuthenticateUserReply::encrypted_user_group_id, &AuthenticateUserReply::encrypted_user_group_id_len,
     [](User& user, const std::string& text) { user.set_user_group_id(Number(text)); }},
    {&AuthenticateUserReply::encrypted_user_name, &AuthenticateUserReply::encrypted_user_name_len,
     [](User& user, const std::string& text) { user.set_user_name(text); }},
    {&AuthenticateUserReply::encrypted_user_last_name, &AuthenticateUserReply::encrypted_user_last_name_len,
     [](User& user, const std::string& text) { user.set_user_last_name(text); }},
    {&AuthenticateUserReply::encrypted_user_first_name, &AuthenticateUserReply::encrypted_user_first_name_len,
     [](User& user, const std::string& text) { user.set_user_first_name(text); }},
    {&AuthenticateUserReply::encrypted_user_middle_name, &AuthenticateUserReply::encrypted_user_middle_name_len,
     [](User& user, const std::string& text) { user.set_user_middle_name(text); }},
    {&AuthenticateUserReply::encrypted_user_description, &AuthenticateUserReply::encrypted_user_description_len,
     [](User& user, const std::string& text) { user.set_user_description(text); }},
    {&AuthenticateUserReply::encrypted_user_email_address, &AuthenticateUserReply::encrypted_user_email_address_len,
     [](User& user, const std::string& text) { user.set_user_email_address(text); }},
    {&AuthenticateUserReply::encrypted_user_properties, &AuthenticateUserReply::encrypted_user_properties_len,
     [](User& user, const std::string& text) { user.set_user_properties(BitWord(text)); }},
    {&AuthenticateUserReply::encrypted_user_creation_date, &AuthenticateUserReply::encrypted_user_creation_date_len,
     [](User& user, const std::string& text) { user.set_user_creation_date(text); }},
    {&AuthenticateUserReply::encrypted_active, &AuthenticateUserReply::encrypted_active_len,
     [](User& user, const std::string& text) { Descriptor(user).set_active(BitWord(text)); }},
    {&AuthenticateUserReply::encrypted_active_region, &AuthenticateUserReply::encrypted_active_region_len,
     [](User& user, const std::string& text) { Descriptor(user).set_active_region(text); }},
    {&AuthenticateUserReply::encrypted_active_from, &AuthenticateUserReply::encrypted_active_from_len,
     [](User& user, const std::string& text) { Descriptor(user).set_active_from(text); }},
    {&AuthenticateUserReply::encrypted_active_to, &AuthenticateUserReply::encrypted_active_to_len,
     [](User& user, const std::string& text) { Descriptor(user).set_active_to(text); }},
    {&AuthenticateUserReply::encrypted_audits, &AuthenticateUserReply::encrypted_audits_len,
     [](User& user, const std::string& text) { Descriptor(user).set_audits(BitWord(text)); }},
    {&AuthenticateUserReply::encrypted_password, &AuthenticateUserReply::encrypted_password_len,
     [](User& user, const std::string& text) { Descriptor(user).set_password(text); }},
    {&AuthenticateUserReply::encrypted_permissions, &AuthenticateUserReply::encrypted_permissions_len,
     [](User& user, const std::string& text) { Descriptor(user).set_permissions(BitWord(text)); }},
    {&AuthenticateUserReply::encrypted_session_duration, &AuthenticateUserReply::encrypted_session_duration_len,
     [](User& user, const std::string& text) { Descriptor(user).set_session_duration(Number(text)); }},
    {&AuthenticateUserReply::encrypted_expiration_date, &AuthenticateUserReply::encrypted_expiration_date_len,
     [](User& user, const std::string& text) { Descriptor(user).set_expiration_date(text); }},
    {&AuthenticateUserReply::encrypted_expiration_action, &AuthenticateUserReply::encrypted_expiration_action_len,
     [](User& user, const std::string& text) { Descriptor(user).set_expiration_action(BitWord(text)); }},
    {&AuthenticateUserReply::encrypted_user_security_descriptor_password_length,
     &AuthenticateUserReply::encrypted_user_security_descriptor_password_length_len,
     [](User& user, const std::string& text) { user.set_user_security_descriptor_password_length(Number(text)); }},
    {&AuthenticateUserReply::encrypted_user_folder_id, &AuthenticateUserReply::encrypted_user_folder_id_len,
     [](User& user, const std::string& text) { user.set_user_folder_id(Number(text)); }},
    {&AuthenticateUserReply::encrypted_user_message_folder_id,
     &AuthenticateUserReply::encrypted_user_message_folder_id_len,
     [](User& user, const std::string& text) { user.set_user_message_folder_id(Number(text)); }},
}};

}  // namespace

AuthenticateUserClientPkiHandler::AuthenticateUserClientPkiHandler(const Clock& clock)
    : ClientPkiHandler(clock)
{
}

AuthenticateUserClientPkiHandler::~AuthenticateUserClientPkiHandler() = default;

void AuthenticateUserClientPkiHandler::setUserNameHash(const std::string& userNameHash)
{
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
    for (const auto step : {&AuthenticateUserClientPkiHandler::encryptUserName,
                            &AuthenticateUserClientPkiHandler::encryptUserPassword,
                            &AuthenticateUserClientPkiHandler::encryptTimestamp}) {
        if (const int code = (this->*step)(); code != AUTH_CODE_SUCCESS) {
            return code;
        }
    }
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
    const utils::SecretBytes timestamp(getClientTimestamp());
    return encryptText(timestamp, m_encryptedClientTimestamp, m_encryptedClientTimestampLen);
}

std::string AuthenticateUserClientPkiHandler::getClientTimestamp() const
{
    if (!TESSARIN_PRECONDITION(!m_timestamp.is_special())) {
        return {};
    }
    const auto date = m_timestamp.date();
    const auto time = m_timestamp.time_of_day();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<int>(date.month()), static_cast<int>(date.day()), static_cast<int>(time.hours()),
                  static_cast<int>(time.minutes()), static_cast<int>(time.seconds()));
    return text;
}

int AuthenticateUserClientPkiHandler::decryptReply(const AuthenticateUserReply& reply, User& user)
{
    for (const auto step : {&AuthenticateUserClientPkiHandler::decryptServerTimestamp,
                            &AuthenticateUserClientPkiHandler::decryptServerEncryptionKey,
                            &AuthenticateUserClientPkiHandler::decryptServerSessionId}) {
        if (const int code = (this->*step)(reply); code != AUTH_CODE_SUCCESS) {
            return code;
        }
    }
    return decryptUser(reply, user);
}

int AuthenticateUserClientPkiHandler::decryptServerTimestamp(const AuthenticateUserReply& reply)
{
    return decryptNonEmptyField(reply.encrypted_server_time_stamp(), reply.encrypted_server_time_stamp_len(),
                                 m_decryptedServerTimestamp, m_decryptedServerTimestampLen);
}

int AuthenticateUserClientPkiHandler::decryptServerEncryptionKey(const AuthenticateUserReply& reply)
{
    return decryptNonEmptyField(reply.encrypted_encryption_key(), reply.encrypted_encryption_key_len(),
                                 m_decryptedServerEncryptionKey, m_decryptedServerEncryptionKeyLen);
}

int AuthenticateUserClientPkiHandler::decryptServerSessionId(const AuthenticateUserReply& reply)
{
    return decryptNonEmptyField(reply.encrypted_session_id(), reply.encrypted_session_id_len(),
                                 m_decryptedServerSessionId, m_decryptedServerSessionIdLen);
}

int AuthenticateUserClientPkiHandler::decryptUser(const AuthenticateUserReply& reply, User& user)
{
    for (std::size_t i = 0; i < UserFieldCount; ++i) {
        const UserField& field = UserFields[i];
        const int code = decryptField((reply.*field.ciphertext)(), (reply.*field.length)(), m_decryptedUserFields[i],
                                      m_decryptedUserFieldLens[i]);
        if (code != AUTH_CODE_SUCCESS) {
            return code;
        }
        const WipedText text(m_decryptedUserFields[i].str(m_decryptedUserFieldLens[i]));
        field.store(user, text.get());
    }
    return AUTH_CODE_SUCCESS;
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

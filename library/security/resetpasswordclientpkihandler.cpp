/*
 * Stores the three password-reset fields as wiped secrets, encrypts each under the server key
 * through encryptText, and writes the ciphertexts with their lengths into the request. The setters
 * only store. encryptRequest runs all three encrypt steps itself, so callers set every field first
 * and then call it once.
 */
#include "resetpasswordclientpkihandler.h"

ResetPasswordClientPkiHandler::ResetPasswordClientPkiHandler() = default;

ResetPasswordClientPkiHandler::~ResetPasswordClientPkiHandler() = default;

void ResetPasswordClientPkiHandler::setUserEmailAddress(const std::string& address)
{
    // Move-assigning into the member wipes the previous value first. The caller's string is left
    // as it is.
    m_userEmailAddress = utils::SecretBytes(address);
}

void ResetPasswordClientPkiHandler::setPasswordResetAuthcode(const std::string& authcode)
{
    m_passwordResetAuthcode = utils::SecretBytes(authcode);
}

void ResetPasswordClientPkiHandler::setUserPassword(const std::string& userPassword)
{
    m_userPassword = utils::SecretBytes(userPassword);
}

int ResetPasswordClientPkiHandler::encryptUserEmailAddress()
{
    return encryptText(m_userEmailAddress, m_encryptedUserEmailAddress, m_encryptedUserEmailAddressLen);
}

int ResetPasswordClientPkiHandler::encryptPasswordResetAuthcode()
{
    return encryptText(m_passwordResetAuthcode, m_encryptedPasswordResetAuthcode, m_encryptedPasswordResetAuthcodeLen);
}

int ResetPasswordClientPkiHandler::encryptUserPassword()
{
    return encryptText(m_userPassword, m_encryptedUserPassword, m_encryptedUserPasswordLen);
}

int ResetPasswordClientPkiHandler::encryptRequest(brel::data::ResetPasswordRequest& request)
{
    // The steps run in this order and the first non-zero code is returned at once, so a failing
    // authcode also skips the password.
    for (const auto step : {&ResetPasswordClientPkiHandler::encryptUserEmailAddress,
             &ResetPasswordClientPkiHandler::encryptPasswordResetAuthcode,
             &ResetPasswordClientPkiHandler::encryptUserPassword}) {
        if (const int code = (this->*step)(); code != AUTH_CODE_SUCCESS) {
            return code;
        }
    }
    // Reached only once all three ciphertexts exist, which is why a failure leaves the request
    // untouched. Each length field takes the value ciphertextField returns for its data field.
    request.set_encrypted_user_email_address_len(ciphertextField(
        m_encryptedUserEmailAddress, m_encryptedUserEmailAddressLen, request.mutable_encrypted_user_email_address()));
    request.set_encrypted_password_reset_authcode_len(ciphertextField(m_encryptedPasswordResetAuthcode,
        m_encryptedPasswordResetAuthcodeLen, request.mutable_encrypted_password_reset_authcode()));
    request.set_encrypted_user_password_len(ciphertextField(
        m_encryptedUserPassword, m_encryptedUserPasswordLen, request.mutable_encrypted_user_password()));
    return AUTH_CODE_SUCCESS;
}

/*
 * Stores the three user-name-reset fields as wiped secrets, encrypts each under the server key
 * through encryptText, and copies the ciphertexts with their lengths into the request. Setting
 * only stores. encryptRequest performs the encryption steps, so all three setters come first.
 */
#include "resetusernameclientpkihandler.h"

ResetUserNameClientPkiHandler::ResetUserNameClientPkiHandler() = default;

ResetUserNameClientPkiHandler::~ResetUserNameClientPkiHandler() = default;

void ResetUserNameClientPkiHandler::setUserEmailAddress(const std::string& address)
{
    // Assigning a fresh SecretBytes wipes whatever address was held before. The caller's string is
    // not touched.
    m_userEmailAddress = utils::SecretBytes(address);
}

void ResetUserNameClientPkiHandler::setUserNameResetAuthcode(const std::string& authcode)
{
    m_userNameResetAuthcode = utils::SecretBytes(authcode);
}

void ResetUserNameClientPkiHandler::setUserName(const std::string& userName)
{
    m_userName = utils::SecretBytes(userName);
}

int ResetUserNameClientPkiHandler::encryptUserEmailAddress()
{
    return encryptText(m_userEmailAddress, m_encryptedUserEmailAddress, m_encryptedUserEmailAddressLen);
}

int ResetUserNameClientPkiHandler::encryptUserNameResetAuthcode()
{
    return encryptText(m_userNameResetAuthcode, m_encryptedUserNameResetAuthcode, m_encryptedUserNameResetAuthcodeLen);
}

int ResetUserNameClientPkiHandler::encryptUserName()
{
    return encryptText(m_userName, m_encryptedUserName, m_encryptedUserNameLen);
}

int ResetUserNameClientPkiHandler::encryptRequest(brel::data::ResetUserNameRequest& request)
{
    // Member-function pointers run in order, and the first failure code ends the loop, so the user
    // name is not encrypted if the authcode fails.
    for (const auto step : {&ResetUserNameClientPkiHandler::encryptUserEmailAddress,
             &ResetUserNameClientPkiHandler::encryptUserNameResetAuthcode,
             &ResetUserNameClientPkiHandler::encryptUserName}) {
        if (const int code = (this->*step)(); code != AUTH_CODE_SUCCESS) {
            return code;
        }
    }
    // Written only after every step succeeded, so no half-filled request is produced. Each length
    // comes from ciphertextField.
    request.set_encrypted_user_email_address_len(ciphertextField(
        m_encryptedUserEmailAddress, m_encryptedUserEmailAddressLen, request.mutable_encrypted_user_email_address()));
    request.set_encrypted_user_name_reset_authcode_len(ciphertextField(m_encryptedUserNameResetAuthcode,
        m_encryptedUserNameResetAuthcodeLen, request.mutable_encrypted_user_name_reset_authcode()));
    request.set_encrypted_user_name_len(
        ciphertextField(m_encryptedUserName, m_encryptedUserNameLen, request.mutable_encrypted_user_name()));
    return AUTH_CODE_SUCCESS;
}

/*
 * Handles the verify step of the user-name recovery. setUserEmailAddress stores the address, and
 * encryptRequest encrypts it with the inherited encryptText and writes the ciphertext and its
 * length into the request. decryptReply decrypts the returned authorization code, which
 * getDecryptedUserNameResetAuthcode turns back into text. The address, its ciphertext and the
 * decrypted code share SecretBytes members across these calls, so encryptRequest needs an earlier
 * setUserEmailAddress.
 */
#include "verifyusernameresetclientpkihandler.h"

#include "precondition.h"

VerifyUserNameResetClientPkiHandler::VerifyUserNameResetClientPkiHandler() = default;

VerifyUserNameResetClientPkiHandler::~VerifyUserNameResetClientPkiHandler() = default;

void VerifyUserNameResetClientPkiHandler::setUserEmailAddress(const std::string& address)
{
    // An empty address fails the check, and any address stored before stays in place.
    if (TESSARIN_PRECONDITION(!address.empty())) {
        m_userEmailAddress = utils::SecretBytes(address);
    }
}

int VerifyUserNameResetClientPkiHandler::encryptUserEmailAddress()
{
    // Without an address the server has no account to send a code to.
    if (m_userEmailAddress.empty()) {
        return AUTH_CODE_ENCRYPT;
    }
    // encryptText's result code is returned as it is, so a caller sees its failure code unchanged.
    return encryptText(m_userEmailAddress, m_encryptedUserEmailAddress, m_encryptedUserEmailAddressLen);
}

int VerifyUserNameResetClientPkiHandler::encryptRequest(brel::data::VerifyUserNameResetRequest& request)
{
    if (const int code = encryptUserEmailAddress(); code != AUTH_CODE_SUCCESS) {
        return code;
    }
    // The bytes field and its length are written only after encryption succeeded.
    request.set_encrypted_user_email_address_len(ciphertextField(
        m_encryptedUserEmailAddress, m_encryptedUserEmailAddressLen, request.mutable_encrypted_user_email_address()));
    return AUTH_CODE_SUCCESS;
}

int VerifyUserNameResetClientPkiHandler::decryptReply(const brel::data::VerifyUserNameResetReply& reply)
{
    return decryptNonEmptyField(reply.encrypted_user_name_reset_authcode(),
        reply.encrypted_user_name_reset_authcode_len(), m_decryptedUserNameResetAuthcode,
        m_decryptedUserNameResetAuthcodeLen);
}

std::string VerifyUserNameResetClientPkiHandler::getDecryptedUserNameResetAuthcode() const
{
    // Before any decryptReply call, the stored length is still its initial zero.
    return decryptedText(m_decryptedUserNameResetAuthcode, m_decryptedUserNameResetAuthcodeLen);
}

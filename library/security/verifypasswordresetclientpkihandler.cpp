/*
 * Sends the e-mail address of a password recovery under the server key and takes the authorization
 * code back from the reply. Calls go setUserEmailAddress, encryptRequest, then decryptReply before
 * getDecryptedPasswordResetAuthcode.
 */
#include "verifypasswordresetclientpkihandler.h"

#include "precondition.h"

VerifyPasswordResetClientPkiHandler::VerifyPasswordResetClientPkiHandler() = default;

VerifyPasswordResetClientPkiHandler::~VerifyPasswordResetClientPkiHandler() = default;

void VerifyPasswordResetClientPkiHandler::setUserEmailAddress(const std::string& address)
{
    // An empty address is logged and ignored, keeping any earlier one.
    if (TESSARIN_PRECONDITION(!address.empty())) {
        m_userEmailAddress = utils::SecretBytes(address);
    }
}

int VerifyPasswordResetClientPkiHandler::encryptUserEmailAddress()
{
    // Without an address the server has no account to send a code to.
    if (m_userEmailAddress.empty()) {
        // No encryption is attempted. The code returned is the one used for an encryption failure.
        return AUTH_CODE_ENCRYPT;
    }
    return encryptText(m_userEmailAddress, m_encryptedUserEmailAddress, m_encryptedUserEmailAddressLen);
}

int VerifyPasswordResetClientPkiHandler::encryptRequest(brel::data::VerifyPasswordResetRequest& request)
{
    if (const int code = encryptUserEmailAddress(); code != AUTH_CODE_SUCCESS) {
        return code;
    }
    request.set_encrypted_user_email_address_len(ciphertextField(
        m_encryptedUserEmailAddress, m_encryptedUserEmailAddressLen, request.mutable_encrypted_user_email_address()));
    return AUTH_CODE_SUCCESS;
}

int VerifyPasswordResetClientPkiHandler::decryptReply(const brel::data::VerifyPasswordResetReply& reply)
{
    // The decrypted code and its length stay in members for the getter. decryptNonEmptyField's
    // result is returned as is.
    return decryptNonEmptyField(reply.encrypted_password_reset_authcode(),
        reply.encrypted_password_reset_authcode_len(), m_decryptedPasswordResetAuthcode,
        m_decryptedPasswordResetAuthcodeLen);
}

std::string VerifyPasswordResetClientPkiHandler::getDecryptedPasswordResetAuthcode() const
{
    // Passes the stored length, since the decrypted plaintext is read by its length, not by a
    // terminator.
    return decryptedText(m_decryptedPasswordResetAuthcode, m_decryptedPasswordResetAuthcodeLen);
}

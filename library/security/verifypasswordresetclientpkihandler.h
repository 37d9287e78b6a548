#pragma once

#include <cstddef>
#include <string>

#include "clientpkihandler.h"
#include "verifypasswordresetrequest3.pb.h"
#include "verifypasswordresetreply3.pb.h"

// The verify step of the password recovery: the account's e-mail address goes
// out under the server's public key, and the authorization code that the
// server also e-mails to the user comes back under the client's key.
class VerifyPasswordResetClientPkiHandler : public ClientPkiHandler
{
public:
    VerifyPasswordResetClientPkiHandler();
    ~VerifyPasswordResetClientPkiHandler() override;

    void setUserEmailAddress(const std::string& address);
    // 0 when both request fields were set; otherwise the request is untouched.
    int encryptRequest(brel::data::VerifyPasswordResetRequest& request);
    // 0 when the reply carried a non-empty code that decrypted.
    int decryptReply(const brel::data::VerifyPasswordResetReply& reply);
    std::string getDecryptedPasswordResetAuthcode() const;

    int encryptUserEmailAddress();

private:
    utils::SecretBytes m_userEmailAddress;
    utils::SecretBytes m_encryptedUserEmailAddress;
    std::size_t m_encryptedUserEmailAddressLen = 0;
    utils::SecretBytes m_decryptedPasswordResetAuthcode;
    std::size_t m_decryptedPasswordResetAuthcodeLen = 0;
};

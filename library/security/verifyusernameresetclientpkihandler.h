#pragma once

#include <cstddef>
#include <string>

#include "clientpkihandler.h"
#include "verifyusernameresetrequest3.pb.h"
#include "verifyusernameresetreply3.pb.h"

// The verify step of the user-name recovery: the account's e-mail address goes
// out under the server's public key, and the authorization code that the
// server also e-mails to the user comes back under the client's key.
class VerifyUserNameResetClientPkiHandler : public ClientPkiHandler
{
public:
    VerifyUserNameResetClientPkiHandler();
    ~VerifyUserNameResetClientPkiHandler() override;

    void setUserEmailAddress(const std::string& address);
    // 0 when both request fields were set; otherwise the request is untouched.
    int encryptRequest(brel::data::VerifyUserNameResetRequest& request);
    // 0 when the reply carried a non-empty code that decrypted.
    int decryptReply(const brel::data::VerifyUserNameResetReply& reply);
    std::string getDecryptedUserNameResetAuthcode() const;

    int encryptUserEmailAddress();

private:
    utils::SecretBytes m_userEmailAddress;
    utils::SecretBytes m_encryptedUserEmailAddress;
    std::size_t m_encryptedUserEmailAddressLen = 0;
    utils::SecretBytes m_decryptedUserNameResetAuthcode;
    std::size_t m_decryptedUserNameResetAuthcodeLen = 0;
};

#pragma once

#include <cstddef>
#include <string>

#include "clientpkihandler.h"
#include "resetpasswordrequest3.pb.h"

// The reset step of the password recovery: the e-mail address, the authorization
// code and the new password in its encoded form go out under the server's public key.
class ResetPasswordClientPkiHandler : public ClientPkiHandler
{
public:
    ResetPasswordClientPkiHandler();
    ~ResetPasswordClientPkiHandler() override;

    void setUserEmailAddress(const std::string& address);
    void setPasswordResetAuthcode(const std::string& authcode);
    void setUserPassword(const std::string& userPassword);
    // 0 when all six request fields were set; otherwise the request is untouched.
    int encryptRequest(brel::data::ResetPasswordRequest& request);

    int encryptUserEmailAddress();
    int encryptPasswordResetAuthcode();
    int encryptUserPassword();

private:
    utils::SecretBytes m_userEmailAddress;
    utils::SecretBytes m_passwordResetAuthcode;
    utils::SecretBytes m_userPassword;
    utils::SecretBytes m_encryptedUserEmailAddress;
    std::size_t m_encryptedUserEmailAddressLen = 0;
    utils::SecretBytes m_encryptedPasswordResetAuthcode;
    std::size_t m_encryptedPasswordResetAuthcodeLen = 0;
    utils::SecretBytes m_encryptedUserPassword;
    std::size_t m_encryptedUserPasswordLen = 0;
};

#pragma once

#include <cstddef>
#include <string>

#include "clientpkihandler.h"
#include "resetusernamerequest3.pb.h"

// The reset step of the user-name recovery: the e-mail address, the authorization
// code and the hash of the new user name go out under the server's public key.
class ResetUserNameClientPkiHandler : public ClientPkiHandler
{
public:
    ResetUserNameClientPkiHandler();
    ~ResetUserNameClientPkiHandler() override;

    void setUserEmailAddress(const std::string& address);
    void setUserNameResetAuthcode(const std::string& authcode);
    void setUserName(const std::string& userName);
    // 0 when all six request fields were set; otherwise the request is untouched.
    int encryptRequest(brel::data::ResetUserNameRequest& request);

    int encryptUserEmailAddress();
    int encryptUserNameResetAuthcode();
    int encryptUserName();

private:
    utils::SecretBytes m_userEmailAddress;
    utils::SecretBytes m_userNameResetAuthcode;
    utils::SecretBytes m_userName;
    utils::SecretBytes m_encryptedUserEmailAddress;
    std::size_t m_encryptedUserEmailAddressLen = 0;
    utils::SecretBytes m_encryptedUserNameResetAuthcode;
    std::size_t m_encryptedUserNameResetAuthcodeLen = 0;
    utils::SecretBytes m_encryptedUserName;
    std::size_t m_encryptedUserNameLen = 0;
};

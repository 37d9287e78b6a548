#pragma once

#include <string>

#include "user3.pb.h"

// The record of the logged-on user, in memory only: emptied when a log-on
// begins and at log-off, filled from the log-on reply. The process-wide
// instance is ACE_Singleton<Registry, ACE_Null_Mutex>.
class Registry
{
public:
    Registry();
    virtual ~Registry();

    brel::data::User& getUser();
    brel::data::User const& getUser() const;

    // "" when the field is absent.
    std::string getUserName() const;
    // "" when the security descriptor or its password is absent.
    std::string getUserPassword() const;

    void setUser(brel::data::User const& user);
    void setUserName(std::string const& userName);
    // Creates the security descriptor when the user has none.
    void setUserPassword(std::string const& userPassword);

    void clear();

private:
    brel::data::User m_user;
};

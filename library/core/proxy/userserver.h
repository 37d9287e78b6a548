#pragma once

#include "user3.pb.h"
#include "userproxy.h"

// Refreshes a user record from the server, directly and in place.
class UserServer : public UserProxy
{
public:
    explicit UserServer(brel::data::User& user);
    ~UserServer() override = default;

    // True when the bound user was replaced by the server's current record;
    // on false it is untouched.
    bool reload();

private:
    brel::data::User& m_user;
};

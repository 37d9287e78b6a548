#pragma once

#include <string>

#include "user3.pb.h"
#include "userproxy.h"

// Changes the fields of a user record. Ids may not be null and names and
// addresses not empty: such a value is reported and not stored.
class UserWriter : public UserProxy
{
public:
    explicit UserWriter(brel::data::User& user);
    ~UserWriter() override = default;

    void setId(int id);
    void setGroupId(int id);
    void setName(std::string const& name);
    void setLastName(std::string const& name);
    void setFirstName(std::string const& name);
    void setMiddleName(std::string const& name);
    void setDescription(std::string const& description);
    void setEmailAddress(std::string const& address);
    void setProperties(unsigned properties);
    void setProperty(Property position, bool value);

private:
    brel::data::User& m_user;
};

#pragma once

#include <string>

#include "dbid.h"
#include "user3.pb.h"
#include "userproxy.h"

class UserReader : public UserProxy
{
public:
    explicit UserReader(brel::data::User const& user);
    ~UserReader() override = default;

    operator brel::data::User const&() const;

    DbId id() const;
    DbId groupId() const;
    std::string userName() const;
    std::string lastName() const;
    std::string firstName() const;
    std::string middleName() const;
    std::string description() const;
    std::string emailAddress() const;
    unsigned properties() const;
    // Throws std::out_of_range for a position of 32 or more.
    bool property(UserProxy::Property property) const;
    std::string creationDate() const;
    std::string creationDateDisplay() const;
    // A name counts when its field is present, even when empty.
    std::string displayName() const;
    std::string displayNameAlphabetical() const;
    bool isValid() const;

private:
    brel::data::User const& m_user;
};

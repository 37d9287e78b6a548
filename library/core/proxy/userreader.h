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
    // Only names that are not empty count: without a last and a first name
    // the result is empty, an empty middle name gives the two-part form.
    std::string displayName() const;
    std::string displayNameAlphabetical() const;
    bool isValid() const;

private:
    brel::data::User const& m_user;
};

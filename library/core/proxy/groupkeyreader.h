#pragma once

#include <string>

#include "groupkey3.pb.h"
#include "groupkeyproxy.h"

class GroupKeyReader : public GroupKeyProxy
{
public:
    explicit GroupKeyReader(brel::data::GroupKey const& groupKey);
    ~GroupKeyReader() override = default;

    operator brel::data::GroupKey const&() const;

    int groupId() const;
    int userId() const;
    std::string userLastName() const;
    std::string userFirstName() const;
    std::string userMiddleName() const;
    std::string groupName() const;
    std::string description() const;
    std::string creationDate() const;
    // The date part as "%Y-%m-%d"; "" for a text that is no timestamp.
    std::string creationDateDisplay() const;
    std::string userDisplayName() const;
    std::string userDisplayNameAlphabetical() const;

private:
    brel::data::GroupKey const& m_groupKey;
};

// The creation date, properties and descriptor take no part.
bool operator==(GroupKeyReader const& lhs, GroupKeyReader const& rhs);
bool operator!=(GroupKeyReader const& lhs, GroupKeyReader const& rhs);

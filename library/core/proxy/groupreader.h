/*
 * Declares a read-only view of a group message that gives its id, texts, property bits and
 * creation date in stored and display form.
 */
#pragma once

#include <string>

#include "dbid.h"
#include "group3.pb.h"
#include "groupproxy.h"

class GroupReader : public GroupProxy
{
public:
    explicit GroupReader(brel::data::Group const& group);
    ~GroupReader() override = default;

    operator brel::data::Group const&() const;

    DbId id() const;
    std::string name() const;
    std::string description() const;
    unsigned properties() const;
    // Throws std::out_of_range for a position of 32 or more.
    bool property(GroupProxy::Property property) const;
    std::string creationDate() const;
    std::string creationDateDisplay() const;

private:
    // A reference, so the group message must outlive the reader.
    brel::data::Group const& m_group;
};

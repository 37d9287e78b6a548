/*
 * Gives a writable view of a user record held by reference, and each setter writes one field at
 * once. Ids, the user name, last and first name, and the email address must pass a precondition
 * first. A rejected value leaves the field as it was. The middle name, description and properties
 * take any value, including empty or zero.
 */
#include "userwriter.h"

#include "dbid.h"
#include "precondition.h"

UserWriter::UserWriter(brel::data::User& user)
    : m_user(user)
{
}

void UserWriter::setId(int id)
{
    const DbId dbId(id);
    if (TESSARIN_PRECONDITION(! dbId.null())) {
        m_user.set_user_id(id);
    }
}

void UserWriter::setGroupId(int id)
{
    const DbId dbId(id);
    if (TESSARIN_PRECONDITION(! dbId.null())) {
        m_user.set_user_group_id(id);
    }
}

void UserWriter::setName(std::string const& name)
{
    if (TESSARIN_PRECONDITION(! name.empty())) {
        m_user.set_user_name(name);
    }
}

void UserWriter::setLastName(std::string const& name)
{
    if (TESSARIN_PRECONDITION(! name.empty())) {
        m_user.set_user_last_name(name);
    }
}

void UserWriter::setFirstName(std::string const& name)
{
    if (TESSARIN_PRECONDITION(! name.empty())) {
        m_user.set_user_first_name(name);
    }
}

void UserWriter::setMiddleName(std::string const& name)
{
    // An empty middle name is stored, which gives readers the two-part display name.
    m_user.set_user_middle_name(name);
}

void UserWriter::setDescription(std::string const& description)
{
    m_user.set_user_description(description);
}

void UserWriter::setEmailAddress(std::string const& address)
{
    if (TESSARIN_PRECONDITION(! address.empty())) {
        m_user.set_user_email_address(address);
    }
}

void UserWriter::setProperties(unsigned properties)
{
    m_user.set_user_properties(properties);
}

void UserWriter::setProperty(Property position, bool value)
{
    // Reads, modifies and writes back the properties word, so only the bit at that position
    // changes: setting position 1 on 0b101 stores 0b111.
    m_user.set_user_properties(setBit(position, m_user.user_properties(), value));
}

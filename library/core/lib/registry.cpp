/*
 * Holds the logged-on user's protobuf record and reads or writes its name and password, returning
 * "" for absent fields.
 */
#include "registry.h"

#include <ace/Assert.h>

Registry::Registry() = default;

Registry::~Registry() = default;

brel::data::User& Registry::getUser()
{
    return m_user;
}

brel::data::User const& Registry::getUser() const
{
    return m_user;
}

std::string Registry::getUserName() const
{
    return m_user.has_user_name() ? m_user.user_name() : std::string();
}

std::string Registry::getUserPassword() const
{
    if (!m_user.has_user_security_descriptor() || !m_user.user_security_descriptor().has_password()) {
        return {};
    }
    return m_user.user_security_descriptor().password();
}

void Registry::setUser(brel::data::User const& user)
{
    // Replaces every field, password included, with the caller's record.
    m_user = user;
}

void Registry::setUserName(std::string const& userName)
{
    // ACE_ASSERT is compiled out when ACE_NDEBUG is defined, and such a build stores an empty
    // value as given.
    ACE_ASSERT(! userName.empty());
    m_user.set_user_name(userName);
}

void Registry::setUserPassword(std::string const& userPassword)
{
    ACE_ASSERT(! userPassword.empty());
    m_user.mutable_user_security_descriptor()->set_password(userPassword);
}

void Registry::clear()
{
    m_user.Clear();
}

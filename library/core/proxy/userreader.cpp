/*
 * Gives a read-only view of a user record held by reference, so the record must outlive the
 * reader. Plain string fields pass straight through, and absent ids fall back to the null id. Flag
 * bits come from the properties word. The creation date becomes ISO or display text only when it
 * is present. Display names and validity are built from the other getters.
 */
#include "userreader.h"

#include "displayname.h"
#include "timestamptext.h"

UserReader::UserReader(brel::data::User const& user)
    : m_user(user)
{
}

UserReader::operator brel::data::User const&() const
{
    return m_user;
}

DbId UserReader::id() const
{
    // An absent id reads as DbId::m_NullId, which isValid then treats as missing.
    return m_user.has_user_id() ? m_user.user_id() : DbId::m_NullId;
}

DbId UserReader::groupId() const
{
    return m_user.has_user_group_id() ? m_user.user_group_id() : DbId::m_NullId;
}

std::string UserReader::userName() const
{
    return m_user.user_name();
}

std::string UserReader::lastName() const
{
    return m_user.user_last_name();
}

std::string UserReader::firstName() const
{
    return m_user.user_first_name();
}

std::string UserReader::middleName() const
{
    return m_user.user_middle_name();
}

std::string UserReader::description() const
{
    return m_user.user_description();
}

std::string UserReader::emailAddress() const
{
    return m_user.user_email_address();
}

unsigned UserReader::properties() const
{
    return m_user.user_properties();
}

bool UserReader::property(UserProxy::Property property) const
{
    // The enum value is the bit position: PropertyMessageReceivedNotifications tests bit 2, so
    // properties 0b100 gives true.
    return getBit(property, properties());
}

std::string UserReader::creationDate() const
{
    // An absent date gives "" without any parsing, and a present text that is no timestamp also
    // ends as "".
    return m_user.has_user_creation_date() ? proxytime::IsoText(m_user.user_creation_date()) : std::string();
}

std::string UserReader::creationDateDisplay() const
{
    return m_user.has_user_creation_date() ? proxytime::DisplayText(m_user.user_creation_date()) : std::string();
}

std::string UserReader::displayName() const
{
    return proxyname::DisplayName(proxyname::NonEmpty(lastName()), proxyname::NonEmpty(firstName()),
                                  proxyname::NonEmpty(middleName()), false);
}

std::string UserReader::displayNameAlphabetical() const
{
    // Differs from displayName only in the final flag passed to DisplayName.
    return proxyname::DisplayName(proxyname::NonEmpty(lastName()), proxyname::NonEmpty(firstName()),
                                  proxyname::NonEmpty(middleName()), true);
}

bool UserReader::isValid() const
{
    // Both ids and a last and first name are required; the user name and email address are not
    // checked.
    return !id().null() && !groupId().null() && !lastName().empty() && !firstName().empty();
}

/*
 * Reads a group key message held by reference, falling back to the null id when an id is unset. It
 * builds display texts for the user and the creation date. Equality compares a tuple of the ids,
 * the names, the derived display names and the description.
 */
#include "groupkeyreader.h"

#include <tuple>

#include "dbid.h"
#include "dbtimestamp.h"
#include "displayname.h"
#include "timeformat.h"

GroupKeyReader::GroupKeyReader(brel::data::GroupKey const& groupKey)
    : m_groupKey(groupKey)
{
}

GroupKeyReader::operator brel::data::GroupKey const&() const
{
    return m_groupKey;
}

int GroupKeyReader::groupId() const
{
    // An unset group record yields protobuf's default instance, which has no group_id, so the
    // result is the null id. userId() works the same way.
    return m_groupKey.group_key_group().has_group_id() ? m_groupKey.group_key_group().group_id() : DbId::m_NullId;
}

int GroupKeyReader::userId() const
{
    return m_groupKey.group_key_user().has_user_id() ? m_groupKey.group_key_user().user_id() : DbId::m_NullId;
}

std::string GroupKeyReader::userLastName() const
{
    return m_groupKey.group_key_user().user_last_name();
}

std::string GroupKeyReader::userFirstName() const
{
    return m_groupKey.group_key_user().user_first_name();
}

std::string GroupKeyReader::userMiddleName() const
{
    return m_groupKey.group_key_user().user_middle_name();
}

std::string GroupKeyReader::groupName() const
{
    return m_groupKey.group_key_group().group_name();
}

std::string GroupKeyReader::description() const
{
    return m_groupKey.group_key_description();
}

std::string GroupKeyReader::creationDate() const
{
    return m_groupKey.group_key_creation_date();
}

std::string GroupKeyReader::creationDateDisplay() const
{
    // An empty stored text returns "" before any parsing is tried.
    std::string const& stored = m_groupKey.group_key_creation_date();
    if (stored.empty()) {
        return {};
    }
    // The stored timestamp's UTC date; its time of day is not shown. A text
    // that is no timestamp shows nothing, as in every other reader.
    const DbTimestamp timestamp(stored);
    if (!timestamp.isValid()) {
        return {};
    }
    // Only the date is formatted. For example, a valid timestamp for 2021-03-04 13:30 shows as
    // "2021-03-04".
    return utils::FormatPosixTime(timestamp.toPosixTime(), "%Y-%m-%d");
}

std::string GroupKeyReader::userDisplayName() const
{
    // NonEmpty is applied to each part before the parts are joined. The alphabetical form below
    // differs only in its last argument.
    return proxyname::DisplayName(proxyname::NonEmpty(userLastName()), proxyname::NonEmpty(userFirstName()),
                                  proxyname::NonEmpty(userMiddleName()), false);
}

std::string GroupKeyReader::userDisplayNameAlphabetical() const
{
    return proxyname::DisplayName(proxyname::NonEmpty(userLastName()), proxyname::NonEmpty(userFirstName()),
                                  proxyname::NonEmpty(userMiddleName()), true);
}

namespace {

// The tuple is built in one fixed order, so the comparison is member by member. Two keys that
// differ only in description compare unequal, while creation dates never matter.
auto Compared(GroupKeyReader const& key)
{
    return std::make_tuple(key.groupId(), key.userId(), key.userLastName(), key.userFirstName(), key.userMiddleName(),
                           key.userDisplayName(), key.userDisplayNameAlphabetical(), key.description(),
                           key.groupName());
}

} // namespace

bool operator==(GroupKeyReader const& lhs, GroupKeyReader const& rhs)
{
    return Compared(lhs) == Compared(rhs);
}

bool operator!=(GroupKeyReader const& lhs, GroupKeyReader const& rhs)
{
    return !(lhs == rhs);
}

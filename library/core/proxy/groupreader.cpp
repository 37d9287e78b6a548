/*
 * Reads a group message held by reference. The id falls back to the null id, and the creation date
 * becomes ISO or display text only when it is set. Otherwise both give "".
 */
#include "groupreader.h"

#include "timestamptext.h"

GroupReader::GroupReader(brel::data::Group const& group)
    : m_group(group)
{
}

GroupReader::operator brel::data::Group const&() const
{
    return m_group;
}

DbId GroupReader::id() const
{
    // Without the presence check, an unset id would read as protobuf's default 0 instead of the
    // null id.
    return m_group.has_group_id() ? m_group.group_id() : DbId::m_NullId;
}

std::string GroupReader::name() const
{
    return m_group.group_name();
}

std::string GroupReader::description() const
{
    return m_group.group_description();
}

unsigned GroupReader::properties() const
{
    return m_group.group_properties();
}

bool GroupReader::property(GroupProxy::Property property) const
{
    // Reads the bit from properties(), so an unset word is tested as its default value.
    return getBit(property, properties());
}

std::string GroupReader::creationDate() const
{
    // Checks presence before formatting, so an unset date gives "" rather than a formatted
    // default.
    return m_group.has_group_creation_date() ? proxytime::IsoText(m_group.group_creation_date()) : std::string();
}

std::string GroupReader::creationDateDisplay() const
{
    return m_group.has_group_creation_date() ? proxytime::DisplayText(m_group.group_creation_date()) : std::string();
}

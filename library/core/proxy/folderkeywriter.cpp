/*
 * Writes into a folder key message owned by the caller, which it holds by reference. Key-level
 * fields are set directly. Nested user and folder fields create their record on first write.
 * Descriptor fields go through descriptor(), which creates the security descriptor when it is
 * missing. The active, permission and audit bits are handed to keydescriptor helpers together with
 * this writer.
 */
#include "folderkeywriter.h"

#include "keydescriptorwriter.h"

// Only a reference is kept, so every setter changes the caller's message in place, and that
// message must outlive the writer.
FolderKeyWriter::FolderKeyWriter(brel::data::FolderKey& key)
    : m_key(key)
{
}

FolderKeyWriter& FolderKeyWriter::operator=(FolderKeyReader const& reader)
{
    // Copies the reader's whole key over the target, replacing every field, including the
    // descriptor and the user and folder records.
    m_key = static_cast<brel::data::FolderKey const&>(reader);
    return *this;
}

brel::data::SecurityDescriptor& FolderKeyWriter::descriptor()
{
    // mutable_ creates an empty descriptor if there is none. After any descriptor setter, a reader
    // of this key sees a present descriptor, so inactive() no longer fails on absence alone.
    return *m_key.mutable_folder_key_security_descriptor();
}

void FolderKeyWriter::setDescription(std::string const& description)
{
    m_key.set_folder_key_description(description);
}

void FolderKeyWriter::setProperties(unsigned properties)
{
    m_key.set_folder_key_properties(properties);
}

void FolderKeyWriter::setProperty(Property position, bool value)
{
    // Read-modify-write keeps the other property bits. If the word is unset, it starts from its
    // default value.
    m_key.set_folder_key_properties(setBit(position, m_key.folder_key_properties(), value));
}

void FolderKeyWriter::setCreationDate(std::string const& date)
{
    m_key.set_folder_key_creation_date(date);
}

void FolderKeyWriter::setFolderName(std::string const& name)
{
    // Writing any folder or user field creates that record on the key. From then on the reader's
    // folderId() or userId() depends only on the id field.
    m_key.mutable_folder_key_folder()->set_folder_name(name);
}

void FolderKeyWriter::setFolderId(int id)
{
    m_key.mutable_folder_key_folder()->set_folder_id(id);
}

void FolderKeyWriter::setUserId(int id)
{
    m_key.mutable_folder_key_user()->set_user_id(id);
}

void FolderKeyWriter::setUserFirstName(std::string const& name)
{
    m_key.mutable_folder_key_user()->set_user_first_name(name);
}

void FolderKeyWriter::setUserLastName(std::string const& name)
{
    m_key.mutable_folder_key_user()->set_user_last_name(name);
}

void FolderKeyWriter::setUserMiddleName(std::string const& name)
{
    m_key.mutable_folder_key_user()->set_user_middle_name(name);
}

void FolderKeyWriter::setPassword(std::string const& password)
{
    descriptor().set_password(password);
}

void FolderKeyWriter::setActiveRegion(std::string const& region)
{
    descriptor().set_active_region(region);
}

void FolderKeyWriter::setActiveFrom(std::string const& time)
{
    descriptor().set_active_from(time);
}

void FolderKeyWriter::setActiveTo(std::string const& time)
{
    descriptor().set_active_to(time);
}

void FolderKeyWriter::setSessionDuration(int seconds)
{
    descriptor().set_session_duration(seconds);
}

void FolderKeyWriter::setExpirationAction(ExpirationAction action)
{
    // Stores the enum value as the whole expiration_action word and replaces any bits that were
    // set before.
    descriptor().set_expiration_action(action);
}

void FolderKeyWriter::setExpirationDate(std::string const& date)
{
    descriptor().set_expiration_date(date);
}

void FolderKeyWriter::setActive(bool value)
{
    // The one-argument form sets only the overall status bit. Days and months keep their bits.
    setActive(Active::ActiveStatus, value);
}

void FolderKeyWriter::setActive(Active position, bool value)
{
    // The writer itself goes along with the descriptor to the shared helper. The permission and
    // audit setters below follow the same path.
    keydescriptor::SetActive(*this, descriptor(), position, value);
}

void FolderKeyWriter::setPermission(Permission position, bool value)
{
    keydescriptor::SetPermission(*this, descriptor(), position, value);
}

void FolderKeyWriter::setAudit(Audit position, bool value)
{
    keydescriptor::SetAudit(*this, descriptor(), position, value);
}

// Each month and weekday setter below sets one active bit through the two-argument setActive.
void FolderKeyWriter::setActiveDuringJanuary(bool value)
{
    setActive(Active::ActiveJanuary, value);
}

void FolderKeyWriter::setActiveDuringFebruary(bool value)
{
    setActive(Active::ActiveFebruary, value);
}

void FolderKeyWriter::setActiveDuringMarch(bool value)
{
    setActive(Active::ActiveMarch, value);
}

void FolderKeyWriter::setActiveDuringApril(bool value)
{
    setActive(Active::ActiveApril, value);
}

void FolderKeyWriter::setActiveDuringMay(bool value)
{
    setActive(Active::ActiveMay, value);
}

void FolderKeyWriter::setActiveDuringJune(bool value)
{
    setActive(Active::ActiveJune, value);
}

void FolderKeyWriter::setActiveDuringJuly(bool value)
{
    setActive(Active::ActiveJuly, value);
}

void FolderKeyWriter::setActiveDuringAugust(bool value)
{
    setActive(Active::ActiveAugust, value);
}

void FolderKeyWriter::setActiveDuringSeptember(bool value)
{
    setActive(Active::ActiveSeptember, value);
}

void FolderKeyWriter::setActiveDuringOctober(bool value)
{
    setActive(Active::ActiveOctober, value);
}

void FolderKeyWriter::setActiveDuringNovember(bool value)
{
    setActive(Active::ActiveNovember, value);
}

void FolderKeyWriter::setActiveDuringDecember(bool value)
{
    setActive(Active::ActiveDecember, value);
}

void FolderKeyWriter::setActiveOnSunday(bool value)
{
    setActive(Active::ActiveSunday, value);
}

void FolderKeyWriter::setActiveOnMonday(bool value)
{
    setActive(Active::ActiveMonday, value);
}

void FolderKeyWriter::setActiveOnTuesday(bool value)
{
    setActive(Active::ActiveTuesday, value);
}

void FolderKeyWriter::setActiveOnWednesday(bool value)
{
    setActive(Active::ActiveWednesday, value);
}

void FolderKeyWriter::setActiveOnThursday(bool value)
{
    setActive(Active::ActiveThursday, value);
}

void FolderKeyWriter::setActiveOnFriday(bool value)
{
    setActive(Active::ActiveFriday, value);
}

void FolderKeyWriter::setActiveOnSaturday(bool value)
{
    setActive(Active::ActiveSaturday, value);
}

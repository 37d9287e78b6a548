/*
 * Reads a folder key message that it holds by reference. The user, owner and folder ids fall back
 * to the null id when the record or its id is unset. Each descriptor getter builds a fresh
 * KeyDescriptorReader over the key's descriptor, or over null when the key has none, so an absent
 * descriptor gives that reader's null values. Display texts are built from these getters,
 * inactive() folds the descriptor checks into one verdict, and the equality operators compare only
 * the folder and its permission bits.
 */
#include "folderkeyreader.h"

#include "dbid.h"

namespace {

// The highest permission position, the same as PermissionSearchFolderContents. noPermissions and
// operator== both scan positions 0 through this value, inclusive.
constexpr unsigned LastPermission = 6;

} // namespace

// Only a reference is kept, so the key must outlive the reader and every KeyDescriptorReader it
// hands out.
FolderKeyReader::FolderKeyReader(brel::data::FolderKey const& key)
    : m_key(key)
{
}

FolderKeyReader::operator brel::data::FolderKey const&() const
{
    return m_key;
}

KeyDescriptorReader FolderKeyReader::descriptor() const
{
    // Passing null when the key has no descriptor makes every descriptor getter below give false,
    // 0 or "" instead of reading an empty default message.
    return KeyDescriptorReader(m_key.has_folder_key_security_descriptor() ? &m_key.folder_key_security_descriptor() : nullptr);
}

brel::data::User const* FolderKeyReader::user() const
{
    return m_key.has_folder_key_user() ? &m_key.folder_key_user() : nullptr;
}

brel::data::User const* FolderKeyReader::owner() const
{
    return m_key.has_folder_key_owner() ? &m_key.folder_key_owner() : nullptr;
}

int FolderKeyReader::folderId() const
{
    // Both checks are needed. A key whose folder record exists but has no folder_id still reads as
    // the null id, not protobuf's default 0.
    return m_key.has_folder_key_folder() && m_key.folder_key_folder().has_folder_id() ? m_key.folder_key_folder().folder_id() : DbId::m_NullId;
}

std::string FolderKeyReader::folderName() const
{
    // There is no presence check here. An unset folder record yields protobuf's default instance,
    // so the name is the message default, and the same holds for the user and owner names below.
    return m_key.folder_key_folder().folder_name();
}

int FolderKeyReader::userId() const
{
    return m_key.has_folder_key_user() && m_key.folder_key_user().has_user_id() ? m_key.folder_key_user().user_id() : DbId::m_NullId;
}

std::string FolderKeyReader::userLastName() const
{
    return m_key.folder_key_user().user_last_name();
}

std::string FolderKeyReader::userFirstName() const
{
    return m_key.folder_key_user().user_first_name();
}

std::string FolderKeyReader::userMiddleName() const
{
    return m_key.folder_key_user().user_middle_name();
}

int FolderKeyReader::ownerId() const
{
    return m_key.has_folder_key_owner() && m_key.folder_key_owner().has_user_id() ? m_key.folder_key_owner().user_id() : DbId::m_NullId;
}

std::string FolderKeyReader::ownerLastName() const
{
    return m_key.folder_key_owner().user_last_name();
}

std::string FolderKeyReader::ownerFirstName() const
{
    return m_key.folder_key_owner().user_first_name();
}

std::string FolderKeyReader::ownerMiddleName() const
{
    return m_key.folder_key_owner().user_middle_name();
}

std::string FolderKeyReader::description() const
{
    return m_key.folder_key_description();
}

bool FolderKeyReader::property(Property position) const
{
    // An unset properties word reads as false for every position, whereas properties() returns the
    // word's default value either way.
    return m_key.has_folder_key_properties() && getBit(position, m_key.folder_key_properties());
}

unsigned FolderKeyReader::properties() const
{
    return m_key.folder_key_properties();
}

std::string FolderKeyReader::creationDate() const
{
    return m_key.folder_key_creation_date();
}

bool FolderKeyReader::active(Active position) const
{
    // Every day and month getter below goes through this call, so each one is false when the key
    // has no descriptor or no active word.
    return descriptor().active(position);
}

bool FolderKeyReader::activeOnSunday() const
{
    return active(Active::ActiveSunday);
}

bool FolderKeyReader::activeOnMonday() const
{
    return active(Active::ActiveMonday);
}

bool FolderKeyReader::activeOnTuesday() const
{
    return active(Active::ActiveTuesday);
}

bool FolderKeyReader::activeOnWednesday() const
{
    return active(Active::ActiveWednesday);
}

bool FolderKeyReader::activeOnThursday() const
{
    return active(Active::ActiveThursday);
}

bool FolderKeyReader::activeOnFriday() const
{
    return active(Active::ActiveFriday);
}

bool FolderKeyReader::activeOnSaturday() const
{
    return active(Active::ActiveSaturday);
}

bool FolderKeyReader::activeDuringJanuary() const
{
    return active(Active::ActiveJanuary);
}

bool FolderKeyReader::activeDuringFebruary() const
{
    return active(Active::ActiveFebruary);
}

bool FolderKeyReader::activeDuringMarch() const
{
    return active(Active::ActiveMarch);
}

bool FolderKeyReader::activeDuringApril() const
{
    return active(Active::ActiveApril);
}

bool FolderKeyReader::activeDuringMay() const
{
    return active(Active::ActiveMay);
}

bool FolderKeyReader::activeDuringJune() const
{
    return active(Active::ActiveJune);
}

bool FolderKeyReader::activeDuringJuly() const
{
    return active(Active::ActiveJuly);
}

bool FolderKeyReader::activeDuringAugust() const
{
    return active(Active::ActiveAugust);
}

bool FolderKeyReader::activeDuringSeptember() const
{
    return active(Active::ActiveSeptember);
}

bool FolderKeyReader::activeDuringOctober() const
{
    return active(Active::ActiveOctober);
}

bool FolderKeyReader::activeDuringNovember() const
{
    return active(Active::ActiveNovember);
}

bool FolderKeyReader::activeDuringDecember() const
{
    return active(Active::ActiveDecember);
}

std::string FolderKeyReader::activeFrom() const
{
    return descriptor().activeFrom();
}

std::string FolderKeyReader::activeTo() const
{
    return descriptor().activeTo();
}

std::string FolderKeyReader::activeRegion() const
{
    return descriptor().activeRegion();
}

std::string FolderKeyReader::password() const
{
    return descriptor().password();
}

std::string FolderKeyReader::expirationDate() const
{
    return descriptor().expirationDate();
}

bool FolderKeyReader::audit(Audit position) const
{
    return descriptor().audit(position);
}

bool FolderKeyReader::permission(Permission position) const
{
    return descriptor().permission(position);
}

int FolderKeyReader::sessionDuration() const
{
    return descriptor().sessionDuration();
}

bool FolderKeyReader::expirationAction(Action position) const
{
    return descriptor().expirationAction(position);
}

bool FolderKeyReader::noPermissions() const
{
    // True also when the descriptor or its permission word is absent, because anyPermission then
    // gives false.
    return !descriptor().anyPermission(0, LastPermission);
}

bool FolderKeyReader::activeDuringWeek() const
{
    // Tests every position from Sunday's through Saturday's, inclusive, so one set day is enough.
    // The month check below does the same from January to December.
    return descriptor().anyActive(Active::ActiveSunday, Active::ActiveSaturday);
}

bool FolderKeyReader::activeDuringYear() const
{
    return descriptor().anyActive(Active::ActiveJanuary, Active::ActiveDecember);
}

bool FolderKeyReader::inactive() const
{
    // Short-circuits from left to right. For example, a descriptor with the status bit and all
    // seven days set, some permission bit set, but no month bit, is inactive because of the month
    // test alone.
    return !descriptor().present() || !active(Active::ActiveStatus) || !activeDuringWeek() || !activeDuringYear() ||
           noPermissions();
}

std::string FolderKeyReader::creationDateDisplay() const
{
    // The creation date belongs to the key, not to its descriptor, so the static helper formats it
    // directly. It gives "" for an empty or unreadable text.
    return KeyDescriptorReader::LocalDateDisplay(creationDate());
}

std::string FolderKeyReader::expirationDateDisplay() const
{
    return descriptor().expirationDateDisplay();
}

std::string FolderKeyReader::userDisplayName() const
{
    // user() is null when the key has no user record, and then the name is "".
    return KeyDescriptorReader::PersonDisplayName(user(), false);
}

std::string FolderKeyReader::userDisplayNameAlphabetical() const
{
    return KeyDescriptorReader::PersonDisplayName(user(), true);
}

std::string FolderKeyReader::ownerDisplayName() const
{
    return KeyDescriptorReader::PersonDisplayName(owner(), false);
}

std::string FolderKeyReader::ownerDisplayNameAlphabetical() const
{
    return KeyDescriptorReader::PersonDisplayName(owner(), true);
}

std::string FolderKeyReader::activeHoursDisplay() const
{
    return descriptor().activeHoursDisplay();
}

std::string FolderKeyReader::sessionDurationDisplay() const
{
    return descriptor().sessionDurationDisplay();
}

bool operator==(FolderKeyReader const& lhs, FolderKeyReader const& rhs)
{
    // The user, owner, description, dates, password and active bits take no part. Two keys on
    // folder 5 with the same name and permission bits compare equal even if their passwords
    // differ.
    if (lhs.folderId() != rhs.folderId() || lhs.folderName() != rhs.folderName()) {
        return false;
    }
    // The loop includes LastPermission itself, so positions 0 through 6 are compared.
    for (unsigned position = 0; position <= LastPermission; ++position) {
        const auto bit = static_cast<FolderKeyReader::Permission>(position);
        if (lhs.permission(bit) != rhs.permission(bit)) {
            return false;
        }
    }
    return true;
}

bool operator!=(FolderKeyReader const& lhs, FolderKeyReader const& rhs)
{
    return !(lhs == rhs);
}

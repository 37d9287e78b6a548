/*
 * Answers every question about a bound document key without changing it. Fields of the key itself
 * are read directly, and missing ids fall back to the null id. Schedule, passcode, permission and
 * expiry questions go through a KeyDescriptorReader that is built fresh on each call over the
 * key's security descriptor, or over nothing when that is absent. The aggregate checks combine
 * those answers, the display methods turn stored texts into what lists show, and equality compares
 * identity, names, schedule, passcode, permissions and revision.
 */
#include "documentkeyreader.h"

#include "dbtimestamp.h"
#include "dbid.h"

namespace {

constexpr unsigned LastPermission = 11;

} // namespace

DocumentKeyReader::DocumentKeyReader(brel::data::DocumentKey const& key)
    : m_key(key)
{
}

DocumentKeyReader::operator brel::data::DocumentKey const&() const
{
    // Hands back the bound record itself, which is how a writer copies a key whole from a reader.
    return m_key;
}

KeyDescriptorReader DocumentKeyReader::descriptor() const
{
    // Built anew on every call and holding only a pointer, so it always sees the record's current
    // descriptor; a null pointer stands for a key without a descriptor.
    return KeyDescriptorReader(m_key.has_document_key_security_descriptor() ? &m_key.document_key_security_descriptor() : nullptr);
}

brel::data::User const* DocumentKeyReader::user() const
{
    return m_key.has_document_key_user() ? &m_key.document_key_user() : nullptr;
}

brel::data::User const* DocumentKeyReader::owner() const
{
    return m_key.has_document_key_owner() ? &m_key.document_key_owner() : nullptr;
}

int DocumentKeyReader::documentId() const
{
    // Falls back to DbId::m_NullId unless both the document record and its id are present, so an
    // absent record and an unset id read the same.
    return m_key.has_document_key_document() && m_key.document_key_document().has_document_id() ? m_key.document_key_document().document_id() : DbId::m_NullId;
}

std::string DocumentKeyReader::documentName() const
{
    // The name fields are read without a presence check; protobuf then returns the default
    // instance, so an absent record reads as an empty name.
    return m_key.document_key_document().document_name();
}

int DocumentKeyReader::userId() const
{
    return m_key.has_document_key_user() && m_key.document_key_user().has_user_id() ? m_key.document_key_user().user_id() : DbId::m_NullId;
}

std::string DocumentKeyReader::userLastName() const
{
    return m_key.document_key_user().user_last_name();
}

std::string DocumentKeyReader::userFirstName() const
{
    return m_key.document_key_user().user_first_name();
}

std::string DocumentKeyReader::userMiddleName() const
{
    return m_key.document_key_user().user_middle_name();
}

int DocumentKeyReader::ownerId() const
{
    return m_key.has_document_key_owner() && m_key.document_key_owner().has_user_id() ? m_key.document_key_owner().user_id() : DbId::m_NullId;
}

std::string DocumentKeyReader::ownerLastName() const
{
    return m_key.document_key_owner().user_last_name();
}

std::string DocumentKeyReader::ownerFirstName() const
{
    return m_key.document_key_owner().user_first_name();
}

std::string DocumentKeyReader::ownerMiddleName() const
{
    return m_key.document_key_owner().user_middle_name();
}

std::string DocumentKeyReader::description() const
{
    return m_key.document_key_description();
}

bool DocumentKeyReader::property(Property position) const
{
    // A key with no properties word reads false at every position, as if the word were 0.
    return m_key.has_document_key_properties() && getBit(position, m_key.document_key_properties());
}

unsigned DocumentKeyReader::properties() const
{
    return m_key.document_key_properties();
}

std::string DocumentKeyReader::creationDate() const
{
    return m_key.document_key_creation_date();
}

std::string DocumentKeyReader::documentRevision() const
{
    return m_key.document_key_document_revision();
}

bool DocumentKeyReader::active(Active position) const
{
    // Every schedule, passcode, permission and expiry getter below goes to a fresh descriptor
    // reader in the same way.
    return descriptor().active(position);
}

bool DocumentKeyReader::activeOnSunday() const
{
    return active(Active::ActiveSunday);
}

bool DocumentKeyReader::activeOnMonday() const
{
    return active(Active::ActiveMonday);
}

bool DocumentKeyReader::activeOnTuesday() const
{
    return active(Active::ActiveTuesday);
}

bool DocumentKeyReader::activeOnWednesday() const
{
    return active(Active::ActiveWednesday);
}

bool DocumentKeyReader::activeOnThursday() const
{
    return active(Active::ActiveThursday);
}

bool DocumentKeyReader::activeOnFriday() const
{
    return active(Active::ActiveFriday);
}

bool DocumentKeyReader::activeOnSaturday() const
{
    return active(Active::ActiveSaturday);
}

bool DocumentKeyReader::activeDuringJanuary() const
{
    return active(Active::ActiveJanuary);
}

bool DocumentKeyReader::activeDuringFebruary() const
{
    return active(Active::ActiveFebruary);
}

bool DocumentKeyReader::activeDuringMarch() const
{
    return active(Active::ActiveMarch);
}

bool DocumentKeyReader::activeDuringApril() const
{
    return active(Active::ActiveApril);
}

bool DocumentKeyReader::activeDuringMay() const
{
    return active(Active::ActiveMay);
}

bool DocumentKeyReader::activeDuringJune() const
{
    return active(Active::ActiveJune);
}

bool DocumentKeyReader::activeDuringJuly() const
{
    return active(Active::ActiveJuly);
}

bool DocumentKeyReader::activeDuringAugust() const
{
    return active(Active::ActiveAugust);
}

bool DocumentKeyReader::activeDuringSeptember() const
{
    return active(Active::ActiveSeptember);
}

bool DocumentKeyReader::activeDuringOctober() const
{
    return active(Active::ActiveOctober);
}

bool DocumentKeyReader::activeDuringNovember() const
{
    return active(Active::ActiveNovember);
}

bool DocumentKeyReader::activeDuringDecember() const
{
    return active(Active::ActiveDecember);
}

std::string DocumentKeyReader::activeFrom() const
{
    return descriptor().activeFrom();
}

std::string DocumentKeyReader::activeTo() const
{
    return descriptor().activeTo();
}

std::string DocumentKeyReader::activeRegion() const
{
    return descriptor().activeRegion();
}

std::string DocumentKeyReader::password() const
{
    return descriptor().password();
}

std::string DocumentKeyReader::expirationDate() const
{
    return descriptor().expirationDate();
}

bool DocumentKeyReader::audit(Audit position) const
{
    return descriptor().audit(position);
}

bool DocumentKeyReader::permission(Permission position) const
{
    return descriptor().permission(position);
}

int DocumentKeyReader::sessionDuration() const
{
    return descriptor().sessionDuration();
}

bool DocumentKeyReader::expirationAction(Action position) const
{
    return descriptor().expirationAction(position);
}

bool DocumentKeyReader::noPermissions() const
{
    // Asks over the range from 0 to LastPermission, the same range the equality operator walks, so
    // positions the enum leaves unnamed fall in it too.
    return !descriptor().anyPermission(0, LastPermission);
}

bool DocumentKeyReader::activeDuringWeek() const
{
    // Any single weekday is enough; the month check below works the same way from January to
    // December.
    return descriptor().anyActive(Active::ActiveSunday, Active::ActiveSaturday);
}

bool DocumentKeyReader::activeDuringYear() const
{
    return descriptor().anyActive(Active::ActiveJanuary, Active::ActiveDecember);
}

bool DocumentKeyReader::inactive() const
{
    // Short-circuits in this order, so a key without a descriptor is inactive before any bit is
    // read. Dates, hours and region are not consulted here.
    return !descriptor().present() || !active(Active::ActiveStatus) || !activeDuringWeek() || !activeDuringYear() ||
           noPermissions();
}

bool DocumentKeyReader::documentRevisionValid() const
{
    if (!m_key.has_document_key_document_revision()) {
        return false;
    }
    // A revision that does not read pins the key to no revision at all.
    const DbTimestamp revision(documentRevision());
    return revision.isValid() && !revision.isMaxTimestamp();
}

std::string DocumentKeyReader::creationDateDisplay() const
{
    // The creation date lives on the key, not on the descriptor, so the descriptor reader's static
    // helper formats it.
    return KeyDescriptorReader::LocalDateDisplay(creationDate());
}

std::string DocumentKeyReader::expirationDateDisplay() const
{
    return descriptor().expirationDateDisplay();
}

std::string DocumentKeyReader::documentRevisionDisplay() const
{
    if (!m_key.has_document_key_document_revision()) {
        return {};
    }
    const DbTimestamp revision(documentRevision());
    // The max timestamp is shown blank rather than as a date; the tool tip below does the same in
    // its display form.
    return revision.isMaxTimestamp() ? std::string() : revision.toLocalRfcString(nullptr);
}

std::string DocumentKeyReader::documentRevisionToolTip() const
{
    if (!m_key.has_document_key_document_revision()) {
        return {};
    }
    const DbTimestamp revision(documentRevision());
    return revision.isMaxTimestamp() ? std::string() : revision.toLocalDisplayString(nullptr);
}

std::string DocumentKeyReader::userDisplayName() const
{
    // The flag chooses alphabetical order; a missing user record is passed on as null.
    return KeyDescriptorReader::PersonDisplayName(user(), false);
}

std::string DocumentKeyReader::userDisplayNameAlphabetical() const
{
    return KeyDescriptorReader::PersonDisplayName(user(), true);
}

std::string DocumentKeyReader::ownerDisplayName() const
{
    return KeyDescriptorReader::PersonDisplayName(owner(), false);
}

std::string DocumentKeyReader::ownerDisplayNameAlphabetical() const
{
    return KeyDescriptorReader::PersonDisplayName(owner(), true);
}

std::string DocumentKeyReader::activeHoursDisplay() const
{
    return descriptor().activeHoursDisplay();
}

std::string DocumentKeyReader::sessionDurationDisplay() const
{
    return descriptor().sessionDurationDisplay();
}

bool operator==(DocumentKeyReader const& lhs, DocumentKeyReader const& rhs)
{
    // Identity and names are compared first. Owner, properties, audits, expiration action and
    // creation date take no part in the comparison.
    if (!(lhs.documentId() == rhs.documentId() &&
          lhs.userId() == rhs.userId() &&
          lhs.userLastName() == rhs.userLastName() &&
          lhs.userFirstName() == rhs.userFirstName() &&
          lhs.userMiddleName() == rhs.userMiddleName() &&
          lhs.description() == rhs.description() &&
          lhs.documentName() == rhs.documentName())) {
        return false;
    }
    // The 20 active bits: status, weekdays, months.
    for (unsigned position = 0; position <= 19; ++position) {
        // Positions 0 to 19 are compared one bit at a time, so keys that differ in any single
        // active bit are unequal.
        const auto bit = static_cast<DocumentKeyReader::Active>(position);
        if (lhs.active(bit) != rhs.active(bit)) {
            return false;
        }
    }
    if (lhs.activeFrom() != rhs.activeFrom() || lhs.activeTo() != rhs.activeTo() ||
        lhs.activeRegion() != rhs.activeRegion() || lhs.sessionDuration() != rhs.sessionDuration() ||
        lhs.expirationDate() != rhs.expirationDate() || lhs.password() != rhs.password()) {
        return false;
    }
    // Permissions are compared from 0 through LastPermission, including positions the enum does
    // not name.
    for (unsigned position = 0; position <= LastPermission; ++position) {
        const auto bit = static_cast<DocumentKeyReader::Permission>(position);
        if (lhs.permission(bit) != rhs.permission(bit)) {
            return false;
        }
    }
    // Revisions are compared as stored texts, not as parsed timestamps.
    return lhs.documentRevision() == rhs.documentRevision();
}

bool operator!=(DocumentKeyReader const& lhs, DocumentKeyReader const& rhs)
{
    return !(lhs == rhs);
}

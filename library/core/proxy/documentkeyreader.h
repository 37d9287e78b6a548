#pragma once

#include <string>

#include "documentkeyproxy.h"
#include "documentkey3.pb.h"
#include "keydescriptorreader.h"
// Read-only, typed access to a document key record: every field with a fixed null
// value when it is absent, the key's bits and the texts the key lists show.
// The record is bound, never copied: it must outlive the reader.
class DocumentKeyReader : public DocumentKeyProxy
{
public:
    explicit DocumentKeyReader(brel::data::DocumentKey const& key);
    ~DocumentKeyReader() override = default;

    operator brel::data::DocumentKey const&() const;

    int documentId() const;
    std::string documentName() const;
    int userId() const;
    std::string userLastName() const;
    std::string userFirstName() const;
    std::string userMiddleName() const;
    int ownerId() const;
    std::string ownerLastName() const;
    std::string ownerFirstName() const;
    std::string ownerMiddleName() const;
    std::string description() const;
    bool property(Property position) const;
    unsigned properties() const;
    std::string creationDate() const;
    std::string documentRevision() const;

    bool active(Active position) const;
    bool activeOnSunday() const;
    bool activeOnMonday() const;
    bool activeOnTuesday() const;
    bool activeOnWednesday() const;
    bool activeOnThursday() const;
    bool activeOnFriday() const;
    bool activeOnSaturday() const;
    bool activeDuringJanuary() const;
    bool activeDuringFebruary() const;
    bool activeDuringMarch() const;
    bool activeDuringApril() const;
    bool activeDuringMay() const;
    bool activeDuringJune() const;
    bool activeDuringJuly() const;
    bool activeDuringAugust() const;
    bool activeDuringSeptember() const;
    bool activeDuringOctober() const;
    bool activeDuringNovember() const;
    bool activeDuringDecember() const;
    std::string activeFrom() const;
    std::string activeTo() const;
    std::string activeRegion() const;
    bool audit(Audit position) const;
    std::string password() const;
    bool permission(Permission position) const;
    int sessionDuration() const;
    std::string expirationDate() const;
    bool expirationAction(Action position) const;

    bool noPermissions() const;
    bool activeDuringWeek() const;
    bool activeDuringYear() const;
    // The static verdict, whatever the clock says: no descriptor, switched
    // off, no weekday, no month or no permission.
    bool inactive() const;
    // A revision is there, reads as a timestamp and is not the marker of the
    // document's current revision.
    bool documentRevisionValid() const;

    std::string creationDateDisplay() const;
    std::string expirationDateDisplay() const;
    std::string documentRevisionDisplay() const;
    std::string documentRevisionToolTip() const;
    std::string userDisplayName() const;
    std::string userDisplayNameAlphabetical() const;
    std::string ownerDisplayName() const;
    std::string ownerDisplayNameAlphabetical() const;
    // Never throws: a stored time that does not read is shown as stored.
    std::string activeHoursDisplay() const;
    std::string sessionDurationDisplay() const;

private:
    KeyDescriptorReader descriptor() const;
    brel::data::User const* user() const;
    brel::data::User const* owner() const;

    brel::data::DocumentKey const& m_key;
};

bool operator==(DocumentKeyReader const& lhs, DocumentKeyReader const& rhs);
bool operator!=(DocumentKeyReader const& lhs, DocumentKeyReader const& rhs);

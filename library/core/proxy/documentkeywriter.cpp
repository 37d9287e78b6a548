/*
 * Changes a bound document key in place. Key-level fields are set directly. Document, user and
 * descriptor fields go through the mutable accessors, which create the embedded record on first
 * write. Schedule, permission and audit bits change one at a time through the shared keydescriptor
 * helpers, and the month and weekday setters only pass their bit to setActive. Dates go through
 * keydescriptor::StoreDbTimestamp, which reports whether the text was stored.
 */
#include "documentkeywriter.h"

#include "keydescriptorwriter.h"

DocumentKeyWriter::DocumentKeyWriter(brel::data::DocumentKey& key, Initialization)
    : m_key(key)
{
}

DocumentKeyWriter& DocumentKeyWriter::operator=(DocumentKeyReader const& reader)
{
    // Uses the reader's conversion to its bound record, so this is a full protobuf copy
    // assignment: fields absent in the source become absent here too.
    m_key = static_cast<brel::data::DocumentKey const&>(reader);
    return *this;
}

brel::data::SecurityDescriptor& DocumentKeyWriter::descriptor()
{
    // Each call goes through the mutable accessor, so even a setter that writes one field leaves a
    // descriptor present on the key.
    return *m_key.mutable_document_key_security_descriptor();
}

void DocumentKeyWriter::setDescription(std::string const& description)
{
    m_key.set_document_key_description(description);
}

void DocumentKeyWriter::setProperties(unsigned properties)
{
    m_key.set_document_key_properties(properties);
}

void DocumentKeyWriter::setProperty(Property position, bool value)
{
    // Reads the current word, changes one bit and writes the whole word back, which also marks the
    // word present if it was absent.
    m_key.set_document_key_properties(setBit(position, m_key.document_key_properties(), value));
}

bool DocumentKeyWriter::setCreationDate(std::string const& date)
{
    // The lambda runs only when StoreDbTimestamp accepts the text, and it stores the text it is
    // handed.
    return keydescriptor::StoreDbTimestamp(date, [this](std::string const& text) { m_key.set_document_key_creation_date(text); });
}

void DocumentKeyWriter::setDocumentRevision(std::string const& revision)
{
    m_key.set_document_key_document_revision(revision);
}

void DocumentKeyWriter::setDocumentName(std::string const& name)
{
    // Creates the document record on first use; the id setter below writes into the same record.
    m_key.mutable_document_key_document()->set_document_name(name);
}

void DocumentKeyWriter::setDocumentId(int id)
{
    m_key.mutable_document_key_document()->set_document_id(id);
}

void DocumentKeyWriter::setUserId(int id)
{
    // All user setters share one user record; no setter here touches the owner.
    m_key.mutable_document_key_user()->set_user_id(id);
}

void DocumentKeyWriter::setUserFirstName(std::string const& name)
{
    m_key.mutable_document_key_user()->set_user_first_name(name);
}

void DocumentKeyWriter::setUserLastName(std::string const& name)
{
    m_key.mutable_document_key_user()->set_user_last_name(name);
}

void DocumentKeyWriter::setUserMiddleName(std::string const& name)
{
    m_key.mutable_document_key_user()->set_user_middle_name(name);
}

void DocumentKeyWriter::setPassword(std::string const& password)
{
    descriptor().set_password(password);
}

void DocumentKeyWriter::setActiveRegion(std::string const& region)
{
    descriptor().set_active_region(region);
}

void DocumentKeyWriter::setActiveFrom(std::string const& time)
{
    descriptor().set_active_from(time);
}

void DocumentKeyWriter::setActiveTo(std::string const& time)
{
    descriptor().set_active_to(time);
}

void DocumentKeyWriter::setSessionDuration(int seconds)
{
    descriptor().set_session_duration(seconds);
}

void DocumentKeyWriter::setExpirationAction(Action action)
{
    // Stores the enum value as the whole word rather than setting a bit at that position; with
    // ActionNone the word becomes 0.
    descriptor().set_expiration_action(action);
}

bool DocumentKeyWriter::setExpirationDate(std::string const& date)
{
    // descriptor() is called inside the lambda, so a refused date does not create a descriptor on
    // the key.
    return keydescriptor::StoreDbTimestamp(date, [this](std::string const& text) { descriptor().set_expiration_date(text); });
}

void DocumentKeyWriter::setActive(Active position, bool value)
{
    // Passing descriptor() creates the descriptor first, so the helper always gets a record to
    // change.
    keydescriptor::SetActive(*this, descriptor(), position, value);
}

void DocumentKeyWriter::setPermission(Permission position, bool value)
{
    keydescriptor::SetPermission(*this, descriptor(), position, value);
}

void DocumentKeyWriter::setAudit(Audit position, bool value)
{
    keydescriptor::SetAudit(*this, descriptor(), position, value);
}

// Each month setter from here on changes one active bit through setActive.
void DocumentKeyWriter::setActiveDuringJanuary(bool value)
{
    setActive(Active::ActiveJanuary, value);
}

void DocumentKeyWriter::setActiveDuringFebruary(bool value)
{
    setActive(Active::ActiveFebruary, value);
}

void DocumentKeyWriter::setActiveDuringMarch(bool value)
{
    setActive(Active::ActiveMarch, value);
}

void DocumentKeyWriter::setActiveDuringApril(bool value)
{
    setActive(Active::ActiveApril, value);
}

void DocumentKeyWriter::setActiveDuringMay(bool value)
{
    setActive(Active::ActiveMay, value);
}

void DocumentKeyWriter::setActiveDuringJune(bool value)
{
    setActive(Active::ActiveJune, value);
}

void DocumentKeyWriter::setActiveDuringJuly(bool value)
{
    setActive(Active::ActiveJuly, value);
}

void DocumentKeyWriter::setActiveDuringAugust(bool value)
{
    setActive(Active::ActiveAugust, value);
}

void DocumentKeyWriter::setActiveDuringSeptember(bool value)
{
    setActive(Active::ActiveSeptember, value);
}

void DocumentKeyWriter::setActiveDuringOctober(bool value)
{
    setActive(Active::ActiveOctober, value);
}

void DocumentKeyWriter::setActiveDuringNovember(bool value)
{
    setActive(Active::ActiveNovember, value);
}

void DocumentKeyWriter::setActiveDuringDecember(bool value)
{
    setActive(Active::ActiveDecember, value);
}

// Each weekday setter likewise changes one active bit.
void DocumentKeyWriter::setActiveOnSunday(bool value)
{
    setActive(Active::ActiveSunday, value);
}

void DocumentKeyWriter::setActiveOnMonday(bool value)
{
    setActive(Active::ActiveMonday, value);
}

void DocumentKeyWriter::setActiveOnTuesday(bool value)
{
    setActive(Active::ActiveTuesday, value);
}

void DocumentKeyWriter::setActiveOnWednesday(bool value)
{
    setActive(Active::ActiveWednesday, value);
}

void DocumentKeyWriter::setActiveOnThursday(bool value)
{
    setActive(Active::ActiveThursday, value);
}

void DocumentKeyWriter::setActiveOnFriday(bool value)
{
    setActive(Active::ActiveFriday, value);
}

void DocumentKeyWriter::setActiveOnSaturday(bool value)
{
    setActive(Active::ActiveSaturday, value);
}

#pragma once

#include <string>

#include "documentkeyproxy.h"
#include "documentkeyreader.h"
#include "documentkey3.pb.h"

// Sets the fields of a document key one at a time, each marked present so that it
// travels on the wire; an absent embedded record is created before its first
// field is set. The record is bound, never copied.
class DocumentKeyWriter : public DocumentKeyProxy
{
public:
    // The initialization kind is accepted and ignored: the key stays as it is.
    DocumentKeyWriter(brel::data::DocumentKey& key, Initialization initialization);
    ~DocumentKeyWriter() override = default;

    // Replaces the whole key by a copy of the reader's.
    DocumentKeyWriter& operator=(DocumentKeyReader const& reader);

    void setDescription(std::string const& description);
    void setProperties(unsigned properties);
    void setProperty(Property position, bool value);
    // The dates are stored in their database form. A text that is no valid
    // timestamp is reported and leaves the field as it was; false then.
    bool setCreationDate(std::string const& date);
    void setDocumentRevision(std::string const& revision);
    void setDocumentName(std::string const& name);
    void setDocumentId(int id);
    void setUserId(int id);
    void setUserFirstName(std::string const& name);
    void setUserLastName(std::string const& name);
    void setUserMiddleName(std::string const& name);
    void setPassword(std::string const& password);
    void setActiveRegion(std::string const& region);
    void setActiveFrom(std::string const& time);
    void setActiveTo(std::string const& time);
    void setSessionDuration(int seconds);
    void setExpirationAction(Action action);
    bool setExpirationDate(std::string const& date);
    void setActive(Active position, bool value);
    void setPermission(Permission position, bool value);
    void setAudit(Audit position, bool value);
    void setActiveDuringJanuary(bool value);
    void setActiveDuringFebruary(bool value);
    void setActiveDuringMarch(bool value);
    void setActiveDuringApril(bool value);
    void setActiveDuringMay(bool value);
    void setActiveDuringJune(bool value);
    void setActiveDuringJuly(bool value);
    void setActiveDuringAugust(bool value);
    void setActiveDuringSeptember(bool value);
    void setActiveDuringOctober(bool value);
    void setActiveDuringNovember(bool value);
    void setActiveDuringDecember(bool value);
    void setActiveOnSunday(bool value);
    void setActiveOnMonday(bool value);
    void setActiveOnTuesday(bool value);
    void setActiveOnWednesday(bool value);
    void setActiveOnThursday(bool value);
    void setActiveOnFriday(bool value);
    void setActiveOnSaturday(bool value);

private:
    brel::data::SecurityDescriptor& descriptor();

    brel::data::DocumentKey& m_key;
};

#pragma once

#include <string>

#include "proxy.h"
#include "securitydescriptor3.pb.h"
#include "user3.pb.h"

// What the document and folder key readers share: the reading of a key's
// security descriptor and of the people named on it, and the texts made
// from them. The descriptor or person may be absent (null); every getter then
// gives its null value.
class KeyDescriptorReader : public Proxy
{
public:
    explicit KeyDescriptorReader(brel::data::SecurityDescriptor const* descriptor);
    ~KeyDescriptorReader() override = default;

    bool present() const { return m_descriptor != nullptr; }
    // An absent word reads as false without a range check.
    bool active(unsigned position) const;
    bool audit(unsigned position) const;
    bool permission(unsigned position) const;
    bool expirationAction(unsigned position) const;
    // Whether any of the bits first to last (inclusive) of the word is set.
    bool anyActive(unsigned first, unsigned last) const;
    bool anyPermission(unsigned first, unsigned last) const;

    std::string activeFrom() const;
    std::string activeTo() const;
    std::string activeRegion() const;
    std::string password() const;
    int sessionDuration() const;
    std::string expirationDate() const;

    std::string activeHoursDisplay() const;
    std::string sessionDurationDisplay() const;
    std::string expirationDateDisplay() const;

    // Empty unless both last and first name are there and not empty.
    static std::string PersonDisplayName(brel::data::User const* person, bool alphabetical);
    // A stored date in the machine's zone; "" for an empty or unreadable text.
    static std::string LocalDateDisplay(std::string const& stored);

private:
    bool bit(bool present, unsigned word, unsigned position) const;
    bool any(bool present, unsigned word, unsigned first, unsigned last) const;

    brel::data::SecurityDescriptor const* m_descriptor;
};

// A time of day ("hh:mm:ss") on the 12-hour clock, "%I:%M %p". Throws
// std::invalid_argument for a text that is not the strict duration text.
std::string GetFormattedTime(std::string const& time);

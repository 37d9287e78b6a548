/*
 * Reads a key's security descriptor through a pointer that may be null. Every getter first checks
 * the pointer, then the presence of the word it reads, so absent data gives false, 0 or "". Bit
 * tests go through bit() and any(). The display helpers turn the stored hours, duration and dates
 * into texts, and GetFormattedTime formats one stored time of day.
 */
#include "keydescriptorreader.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include <ace/Log_Msg.h>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/format.hpp>

#include "dbtimestamp.h"
#include "displayname.h"
#include "timeformat.h"
#include "timetext.h"

KeyDescriptorReader::KeyDescriptorReader(brel::data::SecurityDescriptor const* descriptor)
    : m_descriptor(descriptor)
{
}

bool KeyDescriptorReader::bit(bool present, unsigned word, unsigned position) const
{
    // Short-circuits, so an absent word is never tested and no position is range-checked.
    return present && getBit(position, word);
}

bool KeyDescriptorReader::any(bool present, unsigned word, unsigned first, unsigned last) const
{
    if (!present) {
        return false;
    }
    // Inclusive at both ends. When first is greater than last, the loop does not run and the
    // result is false.
    for (unsigned position = first; position <= last; ++position) {
        if (getBit(position, word)) {
            return true;
        }
    }
    return false;
}

bool KeyDescriptorReader::active(unsigned position) const
{
    // The null check comes first. Each word getter below relies on it before touching the message.
    return m_descriptor && bit(m_descriptor->has_active(), m_descriptor->active(), position);
}

bool KeyDescriptorReader::audit(unsigned position) const
{
    return m_descriptor && bit(m_descriptor->has_audits(), m_descriptor->audits(), position);
}

bool KeyDescriptorReader::permission(unsigned position) const
{
    return m_descriptor && bit(m_descriptor->has_permissions(), m_descriptor->permissions(), position);
}

bool KeyDescriptorReader::expirationAction(unsigned position) const
{
    return m_descriptor &&
           bit(m_descriptor->has_expiration_action(), m_descriptor->expiration_action(), position);
}

bool KeyDescriptorReader::anyActive(unsigned first, unsigned last) const
{
    return m_descriptor && any(m_descriptor->has_active(), m_descriptor->active(), first, last);
}

bool KeyDescriptorReader::anyPermission(unsigned first, unsigned last) const
{
    return m_descriptor && any(m_descriptor->has_permissions(), m_descriptor->permissions(), first, last);
}

std::string KeyDescriptorReader::activeFrom() const
{
    return m_descriptor ? m_descriptor->active_from() : std::string();
}

std::string KeyDescriptorReader::activeTo() const
{
    return m_descriptor ? m_descriptor->active_to() : std::string();
}

std::string KeyDescriptorReader::activeRegion() const
{
    return m_descriptor ? m_descriptor->active_region() : std::string();
}

std::string KeyDescriptorReader::password() const
{
    return m_descriptor ? m_descriptor->password() : std::string();
}

int KeyDescriptorReader::sessionDuration() const
{
    return m_descriptor ? m_descriptor->session_duration() : 0;
}

std::string KeyDescriptorReader::expirationDate() const
{
    return m_descriptor ? m_descriptor->expiration_date() : std::string();
}

std::string KeyDescriptorReader::activeHoursDisplay() const
{
    const std::string from = activeFrom();
    const std::string to = activeTo();
    // No hours are shown when either end is missing or both ends are the same. For example,
    // "09:00:00" to "09:00:00" gives "".
    if (from.empty() || to.empty() || from == to) {
        return {};
    }
    try {
        // Both ends are formatted before either is joined, so one bad end throws and the catch
        // below drops both.
        return (boost::format("%1% - %2%") % GetFormattedTime(from) % GetFormattedTime(to)).str();
    } catch (std::exception const& error) {
        // A list shows every key; one stored time that does not read must not
        // take the whole list down. It shows no hours, like every other
        // unreadable text of a key; the validator refuses such a key.
        ACE_ERROR((LM_WARNING, ACE_TEXT("KeyDescriptorReader::activeHoursDisplay: %C\n"), error.what()));
        return {};
    }
}

std::string KeyDescriptorReader::sessionDurationDisplay() const
{
    const int seconds = sessionDuration();
    // Zero and negative durations show nothing.
    if (seconds <= 0) {
        return {};
    }
    // Whole hours are shown as hours, and anything else as whole minutes, rounded down. For
    // example, 7200 gives "2 hours", 3600 gives "1 hour", 5400 gives "90 minutes" and 30 gives "0
    // minutes".
    if (seconds % 3600 == 0) {
        const int hours = seconds / 3600;
        return (boost::format(hours == 1 ? "%1% hour" : "%1% hours") % hours).str();
    }
    const int minutes = seconds / 60;
    return (boost::format(minutes == 1 ? "%1% minute" : "%1% minutes") % minutes).str();
}

std::string KeyDescriptorReader::expirationDateDisplay() const
{
    return LocalDateDisplay(expirationDate());
}

std::string KeyDescriptorReader::PersonDisplayName(brel::data::User const* person, bool alphabetical)
{
    // A key with no user or owner record passes null here.
    if (person == nullptr) {
        return {};
    }
    return proxyname::DisplayName(proxyname::NonEmpty(person->user_last_name()),
                                  proxyname::NonEmpty(person->user_first_name()),
                                  proxyname::NonEmpty(person->user_middle_name()), alphabetical);
}

std::string KeyDescriptorReader::LocalDateDisplay(std::string const& stored)
{
    // The empty check comes first, so an unset date never reaches the timestamp parser.
    if (stored.empty()) {
        return {};
    }
    // An unreadable text gives "" here (the timestamp's texts are "" then).
    return DbTimestamp(stored).toLocalDisplayString(nullptr);
}

std::string GetFormattedTime(std::string const& time)
{
    // An empty optional means the text did not read as a duration, and that is turned into the
    // exception callers catch.
    const std::optional<boost::posix_time::time_duration> duration = utils::ReadDurationText(time);
    if (!duration) {
        throw std::invalid_argument("not a time of day: \"" + time + "\"");
    }
    // Laid on a fixed day, so that hours of 24 or more and negative times
    // wrap around the clock.
    return utils::FormatPosixTime(boost::posix_time::ptime(boost::gregorian::date(2001, 1, 1), *duration), "%I:%M %p");
}

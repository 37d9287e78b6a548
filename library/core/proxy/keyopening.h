#pragma once

#include <cstdint>
#include <string>

#include <boost/date_time/local_time/tz_database.hpp>

class AbstractViewWindow;

// The checks both key openers run before they ask for keyed content.
namespace keyopening {

// The process-wide time-zone table the conditions are reckoned with.
boost::local_time::tz_database const& TimeZones();

// True when no condition stops the opening; otherwise the first failing
// condition has been shown to the user in a warning box.
bool ConditionsAllowOpening(std::uint64_t conditions, AbstractViewWindow* view);

// True when the key has no passcode or the user typed it on the keypad;
// otherwise the user has been told that it was not accepted.
bool PasscodeAccepted(std::string const& storedPasscode, AbstractViewWindow* view);

// What reading a key again, as the server holds it now, came to.
enum class CurrentKey { Held, NoLongerHeld, NotRead };

// The key of the reply's keys that opens the object id (idOf reads a key's
// object), as current; a reply may list keys to other objects too.
template <class Keys, class Key, class IdOf>
CurrentKey FindCurrentKey(const Keys& keys, int id, IdOf idOf, Key& current)
{
    for (const Key& key : keys) {
        if (idOf(key) == id) {
            current = key;
            return CurrentKey::Held;
        }
    }
    return CurrentKey::NoLongerHeld;
}

// Tells the user why a key that is no longer held, or could not be read,
// does not open.
void WarnKeyNotCurrent(CurrentKey standing, AbstractViewWindow* view);

// The session user's id; 0 when the session user has none.
std::int32_t SessionUserId();

} // namespace keyopening

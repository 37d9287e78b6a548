#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QDate>
#include <QString>
#include <QTime>

class Cryptographer;
class QWidget;

// How the choices of the key pages are stored in a key. The creation wizards
// and the keyring windows both go through these, so that one choice is
// stored alike wherever it was made.
namespace utils {

// The machine's local date of "now", read through the pinnable clock.
QDate Today();

// The revision a document key grants: the current-revision marker when the
// current revision was chosen, else the chosen revision's start in database
// form. Nothing when an earlier revision was chosen but its start is missing
// or does not parse: stored as it stands, the key would open the current
// revision instead, so the caller refuses (WarnRevisionNotRead).
std::optional<std::string> KeyRevision(bool currentRevision, const std::string& revisionSysStart);
void WarnRevisionNotRead(QWidget* parent);
QString RevisionNotReadText();

// The stored daily window: active_from, active_to and active_region.
struct KeyActiveHours {
    std::string from;
    std::string to;
    std::string region;
};

// Whether the choice restricts the key at all: restricted, both times valid,
// From strictly before To and a region named. A window of zero length or one
// across midnight restricts nothing.
bool IsActiveHoursWindow(bool restrictedHours, const QTime& from, const QTime& to, const QString& region);
KeyActiveHours ActiveHoursOfKey(bool restrictedHours, const QTime& from, const QTime& to, const QString& region);

// The stored passcode: "" for no passcode, else the encoded hash of the
// text up to its first NUL, with a fresh salt on every call. Nothing when a
// chosen passcode cannot be hashed: a key must then not be made at all, as
// "" would store it without one.
std::optional<std::string> KeyPasscode(bool passcodeIsValid, const QString& passcode);
// The encoded hash of a passcode, whatever else was chosen; nothing when the
// cryptographer's lock cannot be taken.
std::optional<std::string> EncodePasscode(const QString& passcode);

// The holder that hashes passcodes: the process-wide cryptographer, or the
// one a Pin names while it lives (a holder whose lock cannot be taken).
class PasscodeCryptographer {
public:
    static const Cryptographer& get();

    class Pin {
    public:
        explicit Pin(const Cryptographer& cryptographer);
        ~Pin();
        Pin(const Pin&) = delete;
        Pin& operator=(const Pin&) = delete;

    private:
        const Cryptographer* m_previous;
    };
};

// Seconds a session through the key may last; 0 for no limit. A unit of 0
// counts minutes, any other hours.
std::uint32_t KeySessionDuration(bool restrictedDuration, std::uint32_t amount, std::uint32_t unit);

// The stored expiration: the UTC instant at which the chosen day begins on
// this machine's local calendar (the calendar the expiration page offers),
// time of day included, because the key validator expires a key once UTC
// reaches the stored instant. "" for an invalid date.
std::string KeyExpirationDate(const QDate& date);

} // namespace utils

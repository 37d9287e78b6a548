/*
 * Turns the choices made on key pages into what a key stores: today's date, the revision marker,
 * the daily window, the encoded passcode, the session length in seconds and the expiration
 * instant. Passcode text passes through short-lived buffers that are overwritten once read. A Pin
 * can swap the hashing object for as long as it lives.
 */
#include "keyconversions.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>

#include <openssl/crypto.h>

#include "clock.h"
#include "cryptographer.h"
#include "dbtimestamp.h"
#include "prompter.h"
#include "secretbytes.h"

namespace utils {

namespace {

// Overwrites the bytes in place before clearing, so the passcode does not linger in the released
// buffer; an empty array skips the overwrite.
void Wipe(QByteArray& secret)
{
    if (!secret.isEmpty())
        OPENSSL_cleanse(secret.data(), static_cast<std::size_t>(secret.size()));
    secret.clear();
}

} // namespace

QDate Today()
{
    const boost::gregorian::date today = Clock::localTime().date();
    return QDate(static_cast<int>(today.year()), static_cast<int>(today.month()), static_cast<int>(today.day()));
}

std::optional<std::string> KeyRevision(bool currentRevision, const std::string& revisionSysStart)
{
    if (currentRevision)
        return DbTimestamp(DbTimestamp::m_MaxTimestamp).toDbString();
    // An empty result means the start was missing or unreadable, and it is reported as nothing
    // rather than stored.
    std::string start = DbTimestamp(revisionSysStart).toDbString();
    if (start.empty())
        return std::nullopt;
    return start;
}

QString RevisionNotReadText()
{
    return QCoreApplication::translate("Linguist", "RevisionNotReadEr");
}

void WarnRevisionNotRead(QWidget* parent)
{
    utils::Prompter::warning(parent, QCoreApplication::translate("Linguist", "Warning"), RevisionNotReadText());
}

bool IsActiveHoursWindow(bool restrictedHours, const QTime& from, const QTime& to, const QString& region)
{
    return restrictedHours && from.isValid() && to.isValid() && from < to && !region.isEmpty();
}

KeyActiveHours ActiveHoursOfKey(bool restrictedHours, const QTime& from, const QTime& to, const QString& region)
{
    // Anything short of a real window is stored as equal times and no region; for example 17:00 to
    // 09:00 gives "00:00:00", "00:00:00", "". ConditionsSummary reads equal times as no window.
    if (!IsActiveHoursWindow(restrictedHours, from, to, region))
        return {"00:00:00", "00:00:00", ""};
    const QString format = QStringLiteral("hh:mm:ss");
    return {from.toString(format).toStdString(), to.toString(format).toStdString(), region.toStdString()};
}

namespace {

const Cryptographer* PinnedCryptographer = nullptr;

} // namespace

const Cryptographer& PasscodeCryptographer::get()
{
    return PinnedCryptographer != nullptr ? *PinnedCryptographer : *Cryptographer::instance();
}

PasscodeCryptographer::Pin::Pin(const Cryptographer& cryptographer)
    : m_previous(PinnedCryptographer)
{
    // Pins stack: each remembers the one it replaced and its destructor puts that one back, so
    // pins must end in the reverse order of their creation.
    PinnedCryptographer = &cryptographer;
}

PasscodeCryptographer::Pin::~Pin()
{
    PinnedCryptographer = m_previous;
}

std::optional<std::string> EncodePasscode(const QString& passcode)
{
    QByteArray utf8 = passcode.toUtf8();
    std::string text(utf8.constData());  // up to the first NUL
    Wipe(utf8);
    const Cryptographer& cryptographer = PasscodeCryptographer::get();
    std::string hash = cryptographer.hashPassword(text);
    Wipe(text);
    // An empty hash means the lock was not had; encoding it would throw.
    if (hash.size() != 64) {
        Wipe(hash);
        return std::nullopt;
    }
    std::string encoded = cryptographer.encodePassword(hash);
    Wipe(hash);
    return encoded;
}

std::optional<std::string> KeyPasscode(bool passcodeIsValid, const QString& passcode)
{
    // With no passcode chosen the text is never hashed, and the empty string that is stored means
    // no passcode.
    return passcodeIsValid ? EncodePasscode(passcode) : std::optional<std::string>(std::string());
}

std::uint32_t KeySessionDuration(bool restrictedDuration, std::uint32_t amount, std::uint32_t unit)
{
    if (!restrictedDuration || amount == 0)
        return 0;
    // For example 90 with unit 0 gives 5400 seconds, and 2 with unit 1 gives 7200.
    return amount * (unit != 0 ? 3600u : 60u);
}

std::string KeyExpirationDate(const QDate& date)
{
    if (!date.isValid())
        return std::string();
    // The first moment of the day on this machine's calendar, the calendar
    // the owner chose it from; a day whose midnight the clocks skip starts
    // when they land.
    const QDateTime start = date.startOfDay(Qt::LocalTime).toUTC();
    if (!start.isValid())
        return std::string();
    // The UTC instant is written as text and turned into database form by DbTimestamp; at UTC+2 a
    // chosen day is stored as 22:00:00 UTC of the day before.
    return DbTimestamp(start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString()).toDbString();
}

} // namespace utils

#pragma once

#include <optional>
#include <string>

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QWizard>

#include "activebits.h"
#include "clock.h"
#include "dbtimestamp.h"
#include "keyconversions.h"
#include "secretbytes.h"
#include "securitydescriptor3.pb.h"
#include "user3.pb.h"

class QListWidgetItem;

// What the document and the folder key creation wizards share: the key's
// conditions read from the wizard's fields, and the summary of them.
namespace keycreation {

// "Now" in UTC to the microsecond, in database form.
std::string CreationDate();

// The user each item of the user page carries; an empty user when it
// carries none.
brel::data::User ItemUser(const QListWidgetItem& item);

// Only the id and the three names of a user, each present: what a key
// needs to name its user or owner.
brel::data::User KeyUser(const brel::data::User& user);
// The logged-on user's record.
const brel::data::User& SessionUser();

// Writes the conditions the shared pages chose: active bits, daily window,
// passcode, session duration and expiration. The descriptor is the key's
// own, written where no writer setter reaches it. False when the chosen
// passcode could not be encoded: the key must not be used.
template <class Writer>
bool WriteConditions(const QWizard& wizard, Writer& writer, brel::data::SecurityDescriptor& descriptor)
{
    const auto flag = [&wizard](const char* name) { return wizard.field(QString::fromLatin1(name)).toBool(); };
    static const char* const Months[] = {"january", "february", "march", "april", "may", "june", "july",
                                         "august", "september", "october", "november", "december"};
    // The mask's week starts on Sunday.
    static const char* const Days[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
    writer.setActive(proxybits::ActiveStatus, flag("active"));
    for (unsigned month = 0; month < 12; ++month)
        writer.setActive(static_cast<proxybits::Active>(proxybits::ActiveJanuary + month), flag(Months[month]));
    for (unsigned day = 0; day < 7; ++day)
        writer.setActive(static_cast<proxybits::Active>(proxybits::ActiveSunday + day), flag(Days[day]));

    const utils::KeyActiveHours hours =
        utils::ActiveHoursOfKey(flag("restrictedHours"), wizard.field(QStringLiteral("fromTime")).toTime(),
                                wizard.field(QStringLiteral("toTime")).toTime(), wizard.field(QStringLiteral("region")).toString());
    writer.setActiveRegion(hours.region);
    writer.setActiveFrom(hours.from);
    writer.setActiveTo(hours.to);
    descriptor.set_audits(0);

    const bool passcodeIsValid = flag("passcodeIsValid");
    std::optional<std::string> passcode =
        utils::KeyPasscode(passcodeIsValid, passcodeIsValid ? wizard.field(QStringLiteral("passcode")).toString() : QString());
    if (!passcode)
        return false;
    writer.setPassword(*passcode);
    utils::Wipe(*passcode);

    const bool restrictedDuration = flag("restrictedDuration");
    const std::uint32_t amount = wizard.field(QStringLiteral("durationSpinBox")).toUInt();
    const std::uint32_t unit =
        restrictedDuration && amount != 0 ? wizard.field(QStringLiteral("durationComboBox")).toUInt() : 0;
    writer.setSessionDuration(static_cast<int>(utils::KeySessionDuration(restrictedDuration, amount, unit)));

    writer.setExpirationDate(utils::KeyExpirationDate(wizard.field(QStringLiteral("expirationDateCalendar")).toDate()));
    descriptor.set_expiration_action(0);
    return true;
}

// Tells the owner that the key was refused because its passcode could not
// be encoded.
void WarnPasscodeNotEncoded(QWidget* parent);
// The same, as a sentence for a page.
QString PasscodeNotEncodedText();

// The summary sentences of one kind of key, translated by its page.
struct Sentences {
    QString notActive, active;
    QString noMonths, months;
    QString noDays, days;
    QString noHours, hours;
    QString noDuration, duration;
    QString noExpiration, today, tomorrow, inDays;
    QString noPasscode, passcode;
    QString noUsers, users;
};

// The summary from active status to passcode, read from the built key's
// descriptor; the duration's amount and unit and the expiration day are
// the fields as chosen.
QString ConditionsSummary(const brel::data::SecurityDescriptor& descriptor, const Sentences& sentences,
                          const QWizard& wizard);

// The users who receive a copy, each as "last, first middle", escaped.
QString UsersSummary(const QList<QListWidgetItem*>& items, const Sentences& sentences);

} // namespace keycreation

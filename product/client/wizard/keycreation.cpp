/*
 * Turns a built key's descriptor and the user page's items into the HTML summary that the
 * confirmation pages show. Also supplies the creation time, the logged-on user and the trimmed
 * user records that new keys carry. ConditionsSummary covers active status, months, days, daily
 * window, duration, expiration and passcode in that order, appending one translated sentence or
 * list for each. All text is translated in the "Linguist" context.
 */
#include "keycreation.h"

#include <QCoreApplication>
#include <QListWidgetItem>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "itemtype.h"
#include "prompter.h"
#include "registry.h"

namespace bd = brel::data;

namespace keycreation {

namespace {

QString Shared(const char* text)
{
    return QCoreApplication::translate("Linguist", text);
}

// The heading and one item per name, or the sentence for none.
QString List(const QStringList& names, const QString& heading, const QString& none)
{
    // The heading must open the list that the closing tag appended below ends; no names gives the
    // none sentence alone.
    if (names.isEmpty())
        return none;
    QString html = heading;
    for (const QString& name : names)
        html += QStringLiteral("<li>%1</li>").arg(name);
    return html + QStringLiteral("</ul>");
}

QString ShownTime(const std::string& stored)
{
    // Stored hh:mm:ss becomes a 12-hour display, e.g. "17:30:00" gives "5:30 PM"; text that does
    // not parse gives an empty string.
    return QTime::fromString(QString::fromStdString(stored), QStringLiteral("hh:mm:ss")).toString(QStringLiteral("h:mm AP"));
}

} // namespace

std::string CreationDate()
{
    return DbTimestamp(utils::Clock::universalTime()).toDbString();
}

bd::User ItemUser(const QListWidgetItem& item)
{
    return utils::GetItemRecord<bd::User>(item, UserItemRole);
}

bd::User KeyUser(const bd::User& user)
{
    // A fresh record, so only these four fields are set and nothing else the source user carries
    // reaches the key.
    bd::User named;
    named.set_user_id(user.user_id());
    named.set_user_last_name(user.user_last_name());
    named.set_user_first_name(user.user_first_name());
    named.set_user_middle_name(user.user_middle_name());
    return named;
}

const bd::User& SessionUser()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser();
}

QString ConditionsSummary(const bd::SecurityDescriptor& descriptor, const Sentences& sentences, const QWizard& wizard)
{
    static const char* const Months[] = {
        QT_TRANSLATE_NOOP("Linguist", "January"), QT_TRANSLATE_NOOP("Linguist", "February"),
        QT_TRANSLATE_NOOP("Linguist", "March"),   QT_TRANSLATE_NOOP("Linguist", "April"),
        QT_TRANSLATE_NOOP("Linguist", "May"),     QT_TRANSLATE_NOOP("Linguist", "June"),
        QT_TRANSLATE_NOOP("Linguist", "July"),    QT_TRANSLATE_NOOP("Linguist", "August"),
        QT_TRANSLATE_NOOP("Linguist", "September"), QT_TRANSLATE_NOOP("Linguist", "October"),
        QT_TRANSLATE_NOOP("Linguist", "November"), QT_TRANSLATE_NOOP("Linguist", "December")};
    // Listed from Monday, although the mask's week starts on Sunday.
    static const std::pair<const char*, unsigned> Days[] = {
        {QT_TRANSLATE_NOOP("Linguist", "Monday"), proxybits::ActiveMonday},
        {QT_TRANSLATE_NOOP("Linguist", "Tuesday"), proxybits::ActiveTuesday},
        {QT_TRANSLATE_NOOP("Linguist", "Wednesday"), proxybits::ActiveWednesday},
        {QT_TRANSLATE_NOOP("Linguist", "Thursday"), proxybits::ActiveThursday},
        {QT_TRANSLATE_NOOP("Linguist", "Friday"), proxybits::ActiveFriday},
        {QT_TRANSLATE_NOOP("Linguist", "Saturday"), proxybits::ActiveSaturday},
        {QT_TRANSLATE_NOOP("Linguist", "Sunday"), proxybits::ActiveSunday}};

    const std::uint32_t active = descriptor.active();
    // Tests one bit of the mask by its position; e.g. with ActiveStatus and ActiveMarch set, the
    // summary opens with the active sentence and lists March alone.
    const auto set = [active](unsigned bit) { return (active >> bit & 1u) != 0; };
    QString html = set(proxybits::ActiveStatus) ? sentences.active : sentences.notActive;

    QStringList months;
    // Month bits are consecutive from ActiveJanuary, so index 2 tests ActiveJanuary + 2, March.
    for (unsigned month = 0; month < 12; ++month)
        if (set(proxybits::ActiveJanuary + month))
            months.append(Shared(Months[month]));
    html += List(months, sentences.months, sentences.noMonths);

    QStringList days;
    for (const auto& [name, bit] : Days)
        if (set(bit))
            days.append(Shared(name));
    html += List(days, sentences.days, sentences.noDays);

    // The key, not the radio button, says whether a window is kept: a window
    // of no length is stored as none.
    const std::string& from = descriptor.active_from();
    const std::string& to = descriptor.active_to();
    // Empty or equal times, as ActiveHoursOfKey writes them for no window, give the no-hours
    // sentence.
    if (!from.empty() && !to.empty() && from != to)
        html += sentences.hours.arg(ShownTime(from), ShownTime(to));
    else
        html += sentences.noHours;

    if (descriptor.session_duration() != 0) {
        // The descriptor holds only seconds, so the amount and unit shown are the fields as
        // chosen: 90 minutes shows as 90 minutes, not as 5400 seconds.
        const QString unit = wizard.field(QStringLiteral("durationComboBox")).toUInt() != 0
                                 ? Shared(QT_TRANSLATE_NOOP("Linguist", "hours"))
                                 : Shared(QT_TRANSLATE_NOOP("Linguist", "minutes"));
        html += sentences.duration.arg(QString::number(wizard.field(QStringLiteral("durationSpinBox")).toUInt()), unit);
    } else {
        html += sentences.noDuration;
    }

    if (!descriptor.expiration_date().empty()) {
        const QDate date = wizard.field(QStringLiteral("expirationDateCalendar")).toDate();
        // Counted from the local today: 0 picks the today sentence, 1 the tomorrow sentence, and
        // any other count, e.g. 30, is filled into inDays.
        const qint64 remaining = utils::Today().daysTo(date);
        const QString shown = date.toString(QStringLiteral("dddd, MMMM d, yyyy"));
        if (remaining == 0)
            html += sentences.today.arg(shown);
        else if (remaining == 1)
            html += sentences.tomorrow.arg(shown);
        else
            html += sentences.inDays.arg(shown, QString::number(remaining));
    } else {
        html += sentences.noExpiration;
    }

    // Only whether a passcode is stored is shown, never the passcode itself.
    html += descriptor.password().empty() ? sentences.noPasscode : sentences.passcode;
    return html;
}

QString PasscodeNotEncodedText()
{
    return Shared(QT_TRANSLATE_NOOP("Linguist", "PasscodeNotEncodedWarning"));
}

void WarnPasscodeNotEncoded(QWidget* parent)
{
    utils::Prompter::warning(parent, Shared(QT_TRANSLATE_NOOP("Linguist", "Warning")), PasscodeNotEncodedText());
}

QString UsersSummary(const QList<QListWidgetItem*>& items, const Sentences& sentences)
{
    QStringList names;
    for (const QListWidgetItem* item : items) {
        const bd::User user = ItemUser(*item);
        // Names are chosen by their users: shown as text, never as markup,
        // and filled at once so that a "%2" in one is not filled again.
        names.append(QStringLiteral("%1, %2 %3")
                         .arg(QString::fromStdString(user.user_last_name()), QString::fromStdString(user.user_first_name()),
                              QString::fromStdString(user.user_middle_name()))
                         .toHtmlEscaped());
    }
    // The escaped names go into the users list; no items give the noUsers sentence.
    return List(names, sentences.users, sentences.noUsers);
}

} // namespace keycreation

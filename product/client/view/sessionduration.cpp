#include "sessionduration.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QStatusBar>

#include "clock.h"
#include "utils.h"

namespace {

using boost::posix_time::ptime;
using boost::posix_time::time_duration;

// The clock counts in whole seconds; spans are reckoned in microseconds.
ptime Now()
{
    const ptime now = utils::Clock::universalTime();
    return ptime(now.date(), boost::posix_time::seconds(now.time_of_day().total_seconds()));
}

const time_duration OneHour = boost::posix_time::hours(1);

} // namespace

SessionDuration::SessionDuration(QMainWindow* window)
    : m_window(window), m_label(new QLabel(window)), m_expiry(boost::posix_time::not_a_date_time)
{
    m_label->setObjectName(QStringLiteral("SessionDuration"));
    m_window->statusBar()->addPermanentWidget(m_label, 0);
}

SessionDuration::~SessionDuration() = default;

void SessionDuration::reset()
{
    m_expiry = ptime(boost::posix_time::not_a_date_time);
    m_label->clear();
}

void SessionDuration::initializeStatus(unsigned int seconds)
{
    if (seconds == 0) {
        reset();
        return;
    }
    const time_duration span = boost::posix_time::seconds(static_cast<long>(seconds));
    m_expiry = Now() + span;
    showSpan(span);
}

void SessionDuration::updateStatus()
{
    if (m_expiry.is_not_a_date_time())
        return;
    showSpan(m_expiry - Now());
}

bool SessionDuration::isOver() const
{
    if (m_expiry.is_not_a_date_time())
        return false;
    const time_duration left = m_expiry - Now();
    return left < OneHour && left.total_seconds() / 60 <= 0;
}

void SessionDuration::timeoutEventHandler(int, const std::string&)
{
    if (m_expiry.is_not_a_date_time())
        return;
    if (isOver()) {
        closeWindow();
        return;
    }
    updateStatus();
}

void SessionDuration::showSpan(const time_duration& span)
{
    const qlonglong hours = span.total_seconds() / 3600;
    const qlonglong minutes = span.total_seconds() / 60 - 60 * hours;
    m_label->setText(QStringLiteral("Session Duration [%1:%2]")
                         .arg(hours, 2, 10, QChar(u'0'))
                         .arg(minutes, 2, 10, QChar(u'0')));
    m_label->setStyleSheet(span < OneHour ? QStringLiteral("QLabel { color : red}")
                                          : QStringLiteral("QLabel { color : gray}"));
}

void SessionDuration::closeWindow()
{
    // A dialog of the window (a passcode keypad, a search, a print dialog, a
    // question), with or without the window as its parent, runs on the
    // window's stack; closing deletes the window, and an event loop of that
    // dialog could carry out the deletion under it. The window closes once
    // the last such dialog is gone instead.
    const QList<QDialog*> dialogs = utils::DialogsOf(m_window);
    if (dialogs.isEmpty()) {
        m_window->close();
        return;
    }
    // The session is over: nothing the user still does in them may open,
    // print or export anything, and they end now rather than when the user
    // gets round to them.
    for (QDialog* dialog : dialogs)
        dialog->reject();
    const QPointer<QMainWindow> window(m_window);
    QObject::connect(dialogs.front(), &QObject::destroyed, m_window, [this, window] {
        if (window.isNull())
            return;
        QMetaObject::invokeMethod(
            window.data(), [this] { closeWindow(); }, Qt::QueuedConnection);
    });
}

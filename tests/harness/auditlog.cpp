/*
 * Opens the console's log view for a test. The constructor records the current application
 * version, sets a fixed version, and switches on every audit bit of the registry's user before
 * triggering ViewLog. The destructor restores the recorded version. The text and line queries read
 * whichever QTextEdit the console held after ViewLog ran.
 */
#include "auditlog.h"

#include <QCoreApplication>
#include <QTextEdit>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "consoleview.h"
#include "registry.h"
#include "windowharness.h"

namespace harness {

AuditLog::AuditLog(WindowHarness& client)
    : m_version(QCoreApplication::applicationVersion())
{
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    auto* registry = ACE_Singleton<Registry, ACE_Null_Mutex>::instance();
    brel::data::User user = registry->getUser();
    user.mutable_user_security_descriptor()->set_audits(0xFFFFFFFFU);
    registry->setUser(user);
    // If ViewLog is missing or disabled, trigger returns false and m_log stays null.
    if (client.trigger("ViewLog", client.console()))
        m_log = client.console()->findChild<QTextEdit*>();
}

AuditLog::~AuditLog()
{
    QCoreApplication::setApplicationVersion(m_version);
}

QString AuditLog::text() const
{
    return m_log != nullptr ? m_log->toPlainText() : QString();
}

QStringList AuditLog::linesWith(const QString& text) const
{
    QStringList written;
    // Splitting empty text gives one empty string, so without a log no line matches a non-empty
    // search.
    for (const QString& line : this->text().split(QLatin1Char('\n'))) {
        if (line.contains(text))
            written.append(line);
    }
    return written;
}

}  // namespace harness

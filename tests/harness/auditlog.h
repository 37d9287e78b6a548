#pragma once

#include <QString>
#include <QStringList>

class QTextEdit;

namespace harness {

class WindowHarness;

// The console's log, opened with every audit of the session user switched on
// and under the version start-up names on every line ("1.0.0"); the version
// the application had comes back when it goes.
class AuditLog {
public:
    explicit AuditLog(WindowHarness& client);
    ~AuditLog();
    AuditLog(const AuditLog&) = delete;
    AuditLog& operator=(const AuditLog&) = delete;

    // Null when the console showed no log.
    const QTextEdit* view() const { return m_log; }
    QString text() const;
    // The lines that hold the text, in the order they were written.
    QStringList linesWith(const QString& text) const;

private:
    QString m_version;
    const QTextEdit* m_log = nullptr;
};

}  // namespace harness

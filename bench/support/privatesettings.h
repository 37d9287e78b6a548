#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace benchsupport {

// The settings the client writes while measured stay out of the settings of
// the user running the benchmark, in a folder that goes with this object.
class PrivateSettings {
public:
    explicit PrivateSettings(const char* applicationName)
    {
        QCoreApplication::setOrganizationName(QStringLiteral("TessarinBench"));
        QCoreApplication::setApplicationName(QString::fromLatin1(applicationName));
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, m_directory.path());
    }

private:
    QTemporaryDir m_directory;
};

}  // namespace benchsupport

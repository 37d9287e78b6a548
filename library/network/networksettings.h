#pragma once

#include <QSettings>
#include <QString>

// The server address and the default time zone, kept between runs in the
// application's settings store (user scope, organization and application
// name, native format).
class NetworkSettings : public QSettings
{
public:
    NetworkSettings();

    // "" when none is stored.
    QString getServerName() const;
    void setServerName(const QString& serverName);
    // 0 when none is stored, or when the stored value is not a number.
    unsigned int getServerPort() const;
    void setServerPort(unsigned int serverPort);
    // "America/New_York" when none, or an empty one, is stored.
    QString getDefaultTimeZone() const;
    void setDefaultTimeZone(const QString& timeZone);
};

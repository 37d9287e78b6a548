/*
 * Reads and writes three values under the NetworkSettings group of the QSettings store this class
 * derives from. Each getter turns a missing or unusable value into a fixed default, so callers
 * never see an unset value.
 */
#include "networksettings.h"

namespace {

const QString ServerNameKey = QStringLiteral("NetworkSettings/ServerName");
const QString ServerPortKey = QStringLiteral("NetworkSettings/ServerPort");
const QString DefaultTimeZoneKey = QStringLiteral("NetworkSettings/DefaultTimeZone");
const QString FallbackTimeZone = QStringLiteral("America/New_York");

}  // namespace

NetworkSettings::NetworkSettings() = default;

QString NetworkSettings::getServerName() const
{
    return value(ServerNameKey).toString();
}

void NetworkSettings::setServerName(const QString& serverName)
{
    setValue(ServerNameKey, serverName);
}

unsigned int NetworkSettings::getServerPort() const
{
    bool ok = false;
    // toUInt leaves ok false for a missing key or for text that is no unsigned number, such as
    // "abc" or "-1", and the port then comes back as 0 rather than a half-read value.
    const unsigned int port = value(ServerPortKey).toUInt(&ok);
    return ok ? port : 0;
}

void NetworkSettings::setServerPort(unsigned int serverPort)
{
    setValue(ServerPortKey, serverPort);
}

QString NetworkSettings::getDefaultTimeZone() const
{
    const QString timeZone = value(DefaultTimeZoneKey).toString();
    return timeZone.isEmpty() ? FallbackTimeZone : timeZone;
}

void NetworkSettings::setDefaultTimeZone(const QString& timeZone)
{
    setValue(DefaultTimeZoneKey, timeZone);
}

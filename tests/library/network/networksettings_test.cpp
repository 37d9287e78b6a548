/*
 * Checks that NetworkSettings reads missing or unusable entries as fixed defaults, and that a
 * fresh instance finds what another wrote under its "NetworkSettings/..." keys. The environment
 * variable and the organization and application names are set before any NetworkSettings is built,
 * so every instance in a test opens the same store inside a temporary directory. That store is
 * cleared before and after each test, so no test sees another's values.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "networksettings.h"

namespace {

class NetworkSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A settings directory of this process's own: tests run in parallel
        // processes and must not share (or race on) one store.
        static QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("Quillmoor Inc"));
        QCoreApplication::setApplicationName(QStringLiteral("TessarinClientNetworkTest"));
        NetworkSettings().clear();
    }
    void TearDown() override { NetworkSettings().clear(); }
};

TEST_F(NetworkSettingsTest, AbsentValuesReadAsTheirDefaults)
{
    const NetworkSettings settings;
    EXPECT_EQ(settings.getServerName(), QString());
    EXPECT_EQ(settings.getServerPort(), 0u);
    EXPECT_EQ(settings.getDefaultTimeZone(), QStringLiteral("America/New_York"));
}

TEST_F(NetworkSettingsTest, EmptyTimeZoneAndNonNumericPortReadAsDefaults)
{
    {
        // The inner scope destroys the writer before the reader is built, so the values are read
        // back through a second instance.
        NetworkSettings settings;
        settings.setDefaultTimeZone(QString());
        // Written as text under the raw key, bypassing setServerPort, to store a value that does
        // not convert to a number.
        settings.setValue(QStringLiteral("NetworkSettings/ServerPort"), QStringLiteral("eighty"));
    }
    const NetworkSettings settings;
    EXPECT_EQ(settings.getDefaultTimeZone(), QStringLiteral("America/New_York"));
    EXPECT_EQ(settings.getServerPort(), 0u);
}

TEST_F(NetworkSettingsTest, StoredValuesSurviveUnderTheirKeys)
{
    {
        // Written in a scope of its own, so the reader below is a separate instance.
        NetworkSettings settings;
        settings.setServerName(QStringLiteral("store.example"));
        settings.setServerPort(4433);
        settings.setDefaultTimeZone(QStringLiteral("Europe/Berlin"));
    }
    const NetworkSettings settings;
    EXPECT_EQ(settings.value(QStringLiteral("NetworkSettings/ServerName")).toString(), QStringLiteral("store.example"));
    EXPECT_EQ(settings.getServerPort(), 4433u);
    EXPECT_EQ(settings.getDefaultTimeZone(), QStringLiteral("Europe/Berlin"));
}

}  // namespace

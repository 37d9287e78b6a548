/*
 * Tests the settings store through its readers and writers: picture directories kept in order, the
 * home Pictures directory in the search paths, the home page picked from catalogue entries or a
 * custom URL, the process-wide instance, and widget geometry saved under an object name. Each test
 * runs in SettingsTest, which points HOME at a fresh temporary directory and empties the store
 * before and after, so no test sees another's keys. Values are read back through new Settings()
 * temporaries, which shows they reached the shared store and did not stay in one instance.
 */
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "guitestenvironment.h"
#include "settings.h"

namespace {

// Each test starts with an empty store and a home directory of its own.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // HOME is saved before it is replaced so TearDown can restore it for the tests that follow
        // in the same process.
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", m_home.path().toLocal8Bit());
        // A temporary instance is enough to empty the store, because every instance reads the same
        // store, as the process-wide test below checks.
        Settings().clear();
    }
    void TearDown() override
    {
        Settings().clear();
        qputenv("HOME", m_oldHome);
    }
    QTemporaryDir m_home;
    QByteArray m_oldHome;
};

TEST_F(SettingsTest, PictureDirectoriesKeepTheirOrder)
{
    Settings settings;
    EXPECT_TRUE(settings.getPictureDirectories().isEmpty());
    settings.setPictureDirectories({"/b", "/a", "/c"});
    EXPECT_EQ(Settings().getPictureDirectories(), (QList<QString>{"/b", "/a", "/c"}));
    settings.setPictureDirectories({"/z"});
    EXPECT_EQ(Settings().getPictureDirectories(), (QList<QString>{"/z"}));
    // An empty list leaves no directories behind; it does not keep the previous ones.
    settings.setPictureDirectories({});
    EXPECT_TRUE(Settings().getPictureDirectories().isEmpty());
}

TEST_F(SettingsTest, AddingAPictureDirectoryComparesCaseSensitively)
{
    Settings settings;
    settings.addPictureDirectory("/Photos");
    // The second identical path is not added again, but the third differs only in case and is
    // added.
    settings.addPictureDirectory("/Photos");
    settings.addPictureDirectory("/photos");
    EXPECT_EQ(settings.getPictureDirectories(), (QList<QString>{"/Photos", "/photos"}));
}

TEST_F(SettingsTest, SearchPathsStartWithTheHomePictureDirectoryWhenItExists)
{
    Settings settings;
    settings.setPictureDirectories({"/stored"});
    // The temporary home has no Pictures directory yet, so the home directory is null and the
    // search paths hold only the stored ones.
    EXPECT_TRUE(settings.getHomePictureDirectory().isNull());
    EXPECT_EQ(settings.getPictureSearchPaths(), (QList<QString>{"/stored"}));
    ASSERT_TRUE(QDir(m_home.path()).mkdir("Pictures"));
    const QString home = m_home.path() + "/Pictures";
    EXPECT_EQ(settings.getHomePictureDirectory(), home);
    EXPECT_EQ(settings.getPictureSearchPaths(), (QList<QString>{home, "/stored"}));
}

struct HomePageCase {
    QVariant index;
    QString custom;
    const char* choice;   // the catalogue key the result comes from; null: the custom URL
};

class HomePage : public SettingsTest, public ::testing::WithParamInterface<HomePageCase> {};

TEST_P(HomePage, ChoosesAmongTheFixedChoicesOrTheCustomUrl)
{
    Settings settings;
    if (GetParam().index.isValid())
        settings.setValue("WebBrowser/Options/HomePageUrlIndex", GetParam().index);
    settings.setValue("WebBrowser/Options/HomePageCustomUrl", GetParam().custom);
    // A null choice means the custom URL is expected. Otherwise the URL is the catalogue's text
    // for that key under the Linguist context.
    const QString expected = GetParam().choice == nullptr
                                 ? GetParam().custom
                                 : QCoreApplication::translate("Linguist", GetParam().choice);
    EXPECT_EQ(settings.getHomePageUrl(), expected);
    // If the catalogue had no entry, translate would return the key itself, which does not start
    // with https. This line then fails instead of comparing two untranslated keys.
    EXPECT_TRUE(expected.startsWith("https://"));
}

// Traced: index 0 takes the custom URL only when it is not empty, and index 1 ignores it. Index 7
// and a non-number fall back to the first choice, as a missing index does.
INSTANTIATE_TEST_SUITE_P(Table, HomePage, ::testing::Values(
    HomePageCase{QVariant(), "", "HomePageChoice1Url"},
    HomePageCase{0, "https://example.org/", nullptr},
    HomePageCase{0, "", "HomePageChoice1Url"},
    HomePageCase{1, "https://example.org/", "HomePageChoice1Url"},
    HomePageCase{3, "", "HomePageChoice3Url"},
    HomePageCase{5, "", "HomePageChoice5Url"},
    HomePageCase{7, "", "HomePageChoice1Url"},
    HomePageCase{"not a number", "", "HomePageChoice1Url"}));

// The editors keep one store for the whole process; what it holds is what a
// window's own instance reads, and it lives in this run's private directory.
TEST_F(SettingsTest, TheProcessWideStoreIsTheSameStoreAsEveryInstance)
{
    Settings* shared = Settings::instance();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(Settings::instance(), shared);
    EXPECT_EQ(shared->fileName(), Settings().fileName());
    EXPECT_TRUE(shared->fileName().startsWith(guitest::ConfigDirectory() + "/")) << shared->fileName().toStdString();

    shared->addPictureDirectory("/from/the/editor");
    EXPECT_EQ(Settings().getPictureDirectories(), (QList<QString>{"/from/the/editor"}));
    Settings().addPictureDirectory("/from/a/window");
    EXPECT_EQ(shared->getPictureDirectories(), (QList<QString>{"/from/the/editor", "/from/a/window"}));

    // sync writes the store out so a separate QSettings can read the file. There the list is an
    // array whose size key counts its two entries.
    shared->sync();
    const QSettings onDisk(shared->fileName(), QSettings::IniFormat);
    EXPECT_EQ(onDisk.value("MachineSettings/PictureDirectories/size").toInt(), 2);
}

TEST_F(SettingsTest, ObjectNameGroupNeedsAnObjectName)
{
    Settings settings;
    QWidget widget;
    widget.resize(300, 200);
    // Without an object name there is no group to write under, so nothing is stored.
    settings.saveWidgetGeometrySettings(&widget, Settings::ObjectName);
    EXPECT_TRUE(settings.allKeys().isEmpty());
    widget.setObjectName("picker");
    settings.saveWidgetGeometrySettings(&widget, Settings::ObjectName);
    QWidget other;
    other.setObjectName("picker");
    // other shares only the name with widget, so getting 300 by 200 instead of the 10 by 10
    // default shows the size was read from the store.
    settings.restoreWidgetGeometrySettings(&other, Settings::ObjectName, QSize(10, 10), QPoint(1, 1));
    EXPECT_EQ(other.size(), QSize(300, 200));
}

} // namespace

// The network and log-on dialogs: what they show from the stored settings,
// what their getters give back, and the two recovery helpers' warnings.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QValidator>

#include "logondialog.h"
#include "networksettings.h"
#include "networksettingsdialog.h"
#include "prompter.h"
#include "timezonedatabase.h"
#include "utils.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <QTemporaryFile>

namespace {

// Fixture that clears the stored network settings before and after each test, so values stored by
// one test cannot reach the next, and fills the process-wide time-zone singleton that the dialogs'
// zone lists read.
class NetworkDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A throwaway NetworkSettings object clears the shared store; this has to happen before
        // any dialog is built, because the dialogs read the store in their constructors.
        NetworkSettings().clear();
        // The program loads the region table at start-up; so must the test.
        TimeZoneDatabase* zones = ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
        // The singleton outlives each test, so the table is loaded only while its region list is
        // still empty, and later tests reuse it.
        if (zones->getTimeZoneDatabase().region_list().empty()) {
            // The temporary copy of the resource only has to exist while loadFromFile reads it; it
            // is removed when this block ends.
            QTemporaryFile table;
            zones->loadFromFile(
                utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.tmz"), table).toStdString());
        }
    }
    void TearDown() override { NetworkSettings().clear(); }
    // Saves a server name, port and default zone as an earlier session would have left them; a
    // dialog built after this call starts from these values.
    static void store(const QString& name, unsigned port, const QString& zone) {
        NetworkSettings settings;
        settings.setServerName(name);
        settings.setServerPort(port);
        settings.setDefaultTimeZone(zone);
    }
};

// With nothing stored, the dialog falls back to an empty server name, port 1024 and the New York
// time zone.
TEST_F(NetworkDialogTest, NothingStoredShowsDefaults) {
    const NetworkSettingsDialog dialog;
    EXPECT_EQ(dialog.getServerName(), QString());
    EXPECT_EQ(dialog.getServerPort(), 1024);
    EXPECT_EQ(dialog.getDefaultTimeZone(), QStringLiteral("America/New_York"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Network Settings"));
}

// One row of the stored-settings table: what is stored, what the dialog should show for it, and
// firstZone for a zone the list does not match, in which case the list is expected to stay on its
// first entry.
struct StoredCase {
    const char* label;
    const char* name;
    unsigned port;
    const char* zone;
    const char* shownName;
    int shownPort;
    bool firstZone;
};

class StoredSettings : public NetworkDialogTest, public ::testing::WithParamInterface<StoredCase> {};

// For PortTooLow, 80 is stored and the dialog shows 1024, the same value it shows with nothing
// stored; PortTooHigh gives 1024 for 70000 in the same way.
TEST_P(StoredSettings, AreShownAsTheDialogAllows) {
    store(QString::fromUtf8(GetParam().name), GetParam().port, QString::fromUtf8(GetParam().zone));
    const NetworkSettingsDialog dialog;
    EXPECT_EQ(dialog.getServerName(), QString::fromUtf8(GetParam().shownName));
    EXPECT_EQ(dialog.getServerPort(), GetParam().shownPort);
    // The first combo box in the dialog is taken as the zone list, since the test looks it up by
    // type and not by name.
    const auto* zones = dialog.findChild<QComboBox*>();
    ASSERT_NE(zones, nullptr);
    // Zone matching is case-sensitive, so "europe/paris" finds no entry and the list stays at
    // index 0 instead of showing the stored text.
    if (GetParam().firstZone)
        EXPECT_EQ(zones->currentIndex(), 0);
    else
        EXPECT_EQ(dialog.getDefaultTimeZone(), QString::fromUtf8(GetParam().zone));
}

// The lambda names each instance after its row's label, so a failure report ends in a name such as
// PortTooHigh.
INSTANTIATE_TEST_SUITE_P(
    Settings, StoredSettings,
    ::testing::Values(StoredCase{"Valid", "example.org", 5432, "Europe/Paris", "example.org", 5432, false},
                      StoredCase{"BlanksAroundName", "  host  ", 2000, "Asia/Tokyo", "host", 2000, false},
                      StoredCase{"PortTooLow", "h", 80, "Europe/Paris", "h", 1024, false},
                      StoredCase{"PortTooHigh", "h", 70000, "Europe/Paris", "h", 1024, false},
                      StoredCase{"ZoneInOtherCase", "h", 2000, "europe/paris", "h", 2000, true}),
    [](const auto& p) { return std::string(p.param.label); });

// The options box by its text, as the user finds it.
QCheckBox* CheckBox(const QDialog& dialog, const QString& text) {
    // Returns the first check box whose text matches exactly, shortcut ampersand included, or
    // nullptr when none does; every caller asserts on the result before using it.
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (box->text() == text)
            return box;
    }
    return nullptr;
}

// A name made only of blanks counts as no stored server, so the Options box starts checked with
// the rows shown; once example.org is stored, the box starts unchecked and the rows are hidden.
TEST_F(NetworkDialogTest, LogonDialogShowsTheNetworkRowsOnlyWithoutAStoredServer) {
    store(QStringLiteral("   "), 2000, QStringLiteral("Europe/Paris"));
    {
        // Scoped so this dialog is destroyed before the settings are rewritten and the second
        // dialog reads them.
        LogonDialog dialog;
        QCheckBox* options = CheckBox(dialog, QStringLiteral("&Options"));
        ASSERT_NE(options, nullptr);
        EXPECT_TRUE(options->isChecked());
        EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("serverName"))->isHidden());
        // The box is what shows and hides the three rows.
        options->click();
        EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("serverName"))->isHidden());
        EXPECT_TRUE(dialog.findChild<QSpinBox*>(QStringLiteral("serverPort"))->isHidden());
        EXPECT_TRUE(dialog.findChild<QComboBox*>()->isHidden());
        options->click();
        EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("serverName"))->isHidden());
        EXPECT_FALSE(dialog.findChild<QSpinBox*>(QStringLiteral("serverPort"))->isHidden());
        EXPECT_FALSE(dialog.findChild<QComboBox*>()->isHidden());
    }
    store(QStringLiteral("example.org"), 2000, QStringLiteral("Europe/Paris"));
    const LogonDialog dialog;
    ASSERT_NE(CheckBox(dialog, QStringLiteral("&Options")), nullptr);
    EXPECT_FALSE(CheckBox(dialog, QStringLiteral("&Options"))->isChecked());
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("serverName"))->isHidden());
    EXPECT_TRUE(dialog.findChild<QSpinBox*>(QStringLiteral("serverPort"))->isHidden());
    // Hidden rows still answer.
    EXPECT_EQ(dialog.getServerName(), QStringLiteral("example.org"));
    EXPECT_EQ(dialog.getServerPort(), 2000);
    EXPECT_EQ(dialog.getDefaultTimeZone(), QStringLiteral("Europe/Paris"));
}

// Both getters trim at both ends: "  ann " gives "ann", and " secret words\t" gives "secret words"
// with its inner space kept.
TEST_F(NetworkDialogTest, LogonDialogTrimsNameAndPasswordAndHidesThePassword) {
    LogonDialog dialog;
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("userPassword"));
    dialog.findChild<QLineEdit*>(QStringLiteral("userName"))->setText(QStringLiteral("  ann "));
    password->setText(QStringLiteral(" secret words\t"));
    EXPECT_EQ(dialog.getUserName(), QStringLiteral("ann"));
    EXPECT_EQ(dialog.getUserPassword(), QStringLiteral("secret words"));
    // The password starts masked, and each click of Show password switches between masked and
    // plain echo.
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    QCheckBox* showPassword = CheckBox(dialog, QStringLiteral("Show password"));
    ASSERT_NE(showPassword, nullptr);
    showPassword->click();
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    showPassword->click();
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // clear() empties both user fields, so both getters return empty strings afterwards.
    dialog.clear();
    EXPECT_EQ(dialog.getUserName(), QString());
    EXPECT_EQ(dialog.getUserPassword(), QString());
}

// One call of ValidNetworkSettings: the name and port passed in, whether the call should pass, and
// the single warning text expected when it fails.
struct ValidCase {
    const char* label;
    const char* name;
    int port;
    bool valid;
    const char* warning;
};

class ValidNetwork : public NetworkDialogTest, public ::testing::WithParamInterface<ValidCase> {};

// The prompter made here records each warning in calls; a failed check gives exactly one warning
// titled Warning, and the name is checked before the port, so Neither reports only the name.
TEST_P(ValidNetwork, WarnsAboutTheFirstMissingValue) {
    utils::ScriptedPrompter prompter;
    LogonDialog dialog;
    // An empty name or port 0 fails the check, while "h" with 2000 passes without any prompt.
    EXPECT_EQ(ValidNetworkSettings(&dialog, GetParam().name, GetParam().port), GetParam().valid);
    if (GetParam().valid) {
        EXPECT_TRUE(prompter.calls.empty());
    } else {
        ASSERT_EQ(prompter.calls.size(), 1u);
        EXPECT_EQ(prompter.calls[0].text, QString::fromUtf8(GetParam().warning));
        EXPECT_EQ(prompter.calls[0].title, QStringLiteral("Warning"));
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ValidNetwork,
                         ::testing::Values(ValidCase{"Both", "h", 2000, true, ""},
                                           ValidCase{"NoName", "", 2000, false, "The server name is invalid."},
                                           ValidCase{"NoPort", "h", 0, false, "The server port is invalid."},
                                           ValidCase{"Neither", "", 0, false, "The server name is invalid."}),
                         [](const auto& p) { return std::string(p.param.label); });

// With the stored name in place, GetServerName returns stored.example; once a name is typed, the
// typed text wins, trimmed of its blanks.
TEST_F(NetworkDialogTest, GetServerNameFallsBackToTheStoredName) {
    store(QStringLiteral("stored.example"), 2000, QStringLiteral("Europe/Paris"));
    LogonDialog dialog;
    EXPECT_EQ(GetServerName(dialog), "stored.example");
    dialog.findChild<QLineEdit*>(QStringLiteral("serverName"))->setText(QStringLiteral(" typed.example "));
    EXPECT_EQ(GetServerName(dialog), "typed.example");
}

}  // namespace

// The console's commands through the whole client: the actions follow the
// session, stand where the menus and the tool bar put them, and the window
// commands send their requests up the bus.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>

#include "applicationcomponent.h"
#include "consoleview.h"
#include "connector.h"
#include "executiveconnector.h"
#include "opcode.h"
#include "utils.h"
#include "windowharness.h"

namespace {

// The nine commands that need a session, looked up by object name; LogOn, LogOff, NetworkSettings
// and ViewLog are left out, so this list does not check whether they are enabled.
const std::vector<std::string> CommandActions = {"UserGroupBrowser", "MessageBrowser", "DocumentBrowser",
                                                 "DocumentKeys",     "FolderKeys",     "PictureDirectories",
                                                 "RestoreDocument",  "ResetPassword",  "Options"};

// The entries of a menu or tool bar by object name, "-" for a separator and
// the menu's object name for a submenu.
std::vector<std::string> Entries(const QList<QAction*>& actions)
{
    // Names are collected in the order the actions are given, so comparing two lists checks
    // position as well as membership; for example, File's submenu entry is listed under its menu's
    // object name "New", not under its action's name.
    std::vector<std::string> names;
    for (const QAction* action : actions) {
        if (action->isSeparator())
            names.emplace_back("-");
        else if (action->menu() != nullptr)
            names.push_back(action->menu()->objectName().toStdString());
        else
            names.push_back(action->objectName().toStdString());
    }
    return names;
}

// Searches only the console's direct QMenu children and compares each title, after
// utils::WithoutMnemonic, with the given text; the first match wins, and nullptr means no menu has
// that title.
QMenu* MenuTitled(ConsoleView* console, const QString& title)
{
    for (QMenu* menu : console->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        if (utils::WithoutMnemonic(menu->title()) == title)
            return menu;
    }
    // Callers assert on this, so a missing menu stops the test instead of being dereferenced.
    return nullptr;
}

// Every command must exist and be disabled before log-on, and enabled after it; the ASSERT stops
// at the first missing name.
TEST(ConsoleCommands, AreDisabledWhileLoggedOffAndEnabledOnceLoggedOn)
{
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());
    for (const std::string& name : CommandActions) {
        const auto* action = client.console()->findChild<QAction*>(QString::fromStdString(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->isEnabled()) << name;
    }
    // The second loop dereferences findChild without a null check; it relies on the first loop
    // having asserted that every name is found.
    ASSERT_TRUE(client.logOn());
    for (const std::string& name : CommandActions)
        EXPECT_TRUE(client.console()->findChild<QAction*>(QString::fromStdString(name))->isEnabled()) << name;
}

// where is "ToolBar", "New" or a menu title; entries is the expected Entries() list, in order.
struct PlaceCase {
    const char* where;
    std::vector<std::string> entries;
};

class ConsoleCommandPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ConsoleCommandPlaces, StandInTheirOrder)
{
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());
    ConsoleView* console = client.console();
    const std::string where = GetParam().where;
    QList<QAction*> actions;
    // The tool bar and the "New" submenu are found by object name; any other value of where is
    // treated as a top-level menu title.
    if (where == "ToolBar") {
        actions = console->findChild<QToolBar*>(QStringLiteral("StandardToolBar"))->actions();
    } else if (where == "New") {
        actions = console->findChild<QMenu*>(QStringLiteral("New"))->actions();
    } else {
        // File, Edit and Tools are found through their visible titles by MenuTitled.
        QMenu* menu = MenuTitled(console, QString::fromStdString(where));
        ASSERT_NE(menu, nullptr) << where;
        actions = menu->actions();
    }
    EXPECT_EQ(Entries(actions), GetParam().entries);
}

// Each case's where becomes its test name, e.g.
// MenusAndToolBar/ConsoleCommandPlaces.StandInTheirOrder/File; the "New" entry in File is the
// submenu that the New case then opens.
INSTANTIATE_TEST_SUITE_P(
    MenusAndToolBar, ConsoleCommandPlaces,
    ::testing::Values(
        PlaceCase{"File", {"LogOn", "LogOff", "-", "New"}},
        PlaceCase{"New",
                  {"UserGroupBrowser", "-", "MessageBrowser", "DocumentBrowser", "-", "DocumentKeys", "FolderKeys"}},
        PlaceCase{"Edit", {"NetworkSettings", "PictureDirectories"}},
        PlaceCase{"Tools", {"RestoreDocument", "-", "ResetPassword", "-", "Options"}},
        PlaceCase{"ToolBar",
                  {"LogOn", "LogOff", "-", "NetworkSettings", "-", "ViewLog", "-", "UserGroupBrowser", "-",
                   "MessageBrowser", "DocumentBrowser", "-", "DocumentKeys", "FolderKeys", "-", "RestoreDocument", "-",
                   "ResetPassword", "-"}}),
    [](const ::testing::TestParamInfo<PlaceCase>& testInfo) { return std::string(testInfo.param.where); });

// toolTip is nullptr when the case does not check the tool tip.
struct TextCase {
    const char* action;
    const char* text;
    const char* statusTip;
    const char* toolTip;
};

class ConsoleCommandTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(ConsoleCommandTexts, ComeFromTheCatalogue)
{
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());
    // QLatin1String holds the case's pointer directly, so the action name must be plain ASCII.
    const auto* action = client.console()->findChild<QAction*>(QLatin1String(GetParam().action));
    ASSERT_NE(action, nullptr);
    // The entry carries its mnemonic; the text is the catalogue's.
    EXPECT_EQ(utils::WithoutMnemonic(action->text()), QString::fromUtf8(GetParam().text));
    // Every command's text must carry a mnemonic, in addition to matching the catalogue once the
    // mnemonic is removed.
    EXPECT_FALSE(QKeySequence::mnemonic(action->text()).isEmpty());
    EXPECT_EQ(action->statusTip(), QString::fromUtf8(GetParam().statusTip));
    // For PictureDirectories and Options the tool tip is not compared.
    if (GetParam().toolTip != nullptr) {
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(GetParam().toolTip));
    }
    // Options is the one command without an icon.
    EXPECT_EQ(action->icon().isNull(), std::string(GetParam().action) == "Options");
}

// Texts are compared exactly; the keyring tool tips end with "by others" while their status tips
// end with "by other users", and each must match as written.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, ConsoleCommandTexts,
    ::testing::Values(
        TextCase{"UserGroupBrowser", "My User Groups...", "Create a window to view and edit your user groups.",
                 "User Groups<p><small>Create a window to view and edit your user groups.</small></p>"},
        TextCase{"MessageBrowser", "Message Browser...", "Create a Message Browser to view and edit your messages.",
                 "Message Browser<p><small>Create a Message Browser to view and edit your messages.</small></p>"},
        TextCase{"DocumentBrowser", "Document Browser...",
                 "Create a Document Browser to view and edit your folders and documents.",
                 "Document Browser<p><small>Create a Document Browser to view and edit your folders and "
                 "documents.</small></p>"},
        TextCase{"DocumentKeys", "My Document Keyring...",
                 "Create a window to view document keys created for you by other users.",
                 "My Document Keyring<p><small>Create a window to view document keys created for you by "
                 "others.</small></p>"},
        TextCase{"FolderKeys", "My Folder Keyring...",
                 "Create a window to view folder keys created for you by other users.",
                 "My Folder Keyring<p><small>Create a window to view folder keys created for you by "
                 "others.</small></p>"},
        TextCase{"PictureDirectories", "Picture Directories...",
                 "Edit the directories that are searched for pictures when displaying content.", nullptr},
        TextCase{"RestoreDocument", "Restore Document...", "Restore a document you have deleted.",
                 "Restore Document<p><small>Restore a document you have deleted.</small></p>"},
        TextCase{"ResetPassword", "Reset Password...", "Reset your password.",
                 "Reset Password<p><small>Reset your password.</small></p>"},
        TextCase{"Options", "Options", "", nullptr}),
    [](const ::testing::TestParamInfo<TextCase>& testInfo) { return std::string(testInfo.param.action); });

// With PreferencesRole, Qt may move the action to the application menu on platforms that have one.
TEST(ConsoleCommands, OptionsTakesThePreferencesPlace)
{
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());
    EXPECT_EQ(client.console()->findChild<QAction*>(QStringLiteral("Options"))->menuRole(),
              QAction::PreferencesRole);
}

// action is the command's object name; opcode is the major opcode its request must carry.
struct WindowCommandCase {
    const char* action;
    common::Opcode opcode;
};

class ConsoleWindowCommands : public ::testing::TestWithParam<WindowCommandCase> {};

TEST_P(ConsoleWindowCommands, SendTheirRequestUpTheBus)
{
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());
    ASSERT_TRUE(client.logOn());
    // What the view managers receive: each request the executive hub passes on.
    std::vector<std::tuple<int, int, std::string>> probe;
    // The connection has no context object, so it lasts as long as the executive connector, and
    // the lambda writes into the local probe.
    QObject::connect(client.application().getExecutiveConnector(), &Connector::deliverRequest,
                     [&probe](const common::Opcode major, const common::Opcode minor, const std::string& body) {
                         probe.emplace_back(major, minor, body);
                     });
    // Log-on came first because the commands are disabled without a session.
    ASSERT_TRUE(client.trigger(GetParam().action));
    // Exactly one request is expected: the command's opcode as major, DefaultOpcode as minor, and
    // an empty body.
    const std::vector<std::tuple<int, int, std::string>> expected = {
        {GetParam().opcode, common::DefaultOpcode, std::string()}};
    EXPECT_EQ(probe, expected);
}

// Covers the five commands that open windows; the other four session commands in CommandActions
// are not triggered here.
INSTANTIATE_TEST_SUITE_P(
    FiveWindows, ConsoleWindowCommands,
    ::testing::Values(WindowCommandCase{"UserGroupBrowser", common::NewUserGroupBrowser},
                      WindowCommandCase{"MessageBrowser", common::NewMessageBrowser},
                      WindowCommandCase{"DocumentBrowser", common::NewDocumentBrowser},
                      WindowCommandCase{"DocumentKeys", common::NewDocumentKeys},
                      WindowCommandCase{"FolderKeys", common::NewFolderKeys}),
    [](const ::testing::TestParamInfo<WindowCommandCase>& testInfo) { return std::string(testInfo.param.action); });

}  // namespace

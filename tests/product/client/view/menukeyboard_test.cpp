// Every window's commands through the keyboard alone: each menu title and
// menu item carries a mnemonic no other entry of its menu shares, Alt with a
// title's letter and F10 open the menus, and the mnemonic marks never show
// where no key can use them (tool tips, status texts, window titles).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "applicationcomponent.h"
#include "consoleview.h"
#include "democontent.h"
#include "demomessages.h"
#include "documentbrowserview.h"
#include "documenteditorview.h"
#include "documentkeyringview.h"
#include "documentkeysview.h"
#include "folderkeyringview.h"
#include "folderkeysview.h"
#include "messagebrowserview.h"
#include "messageeditorview.h"
#include "messagereaderview.h"
#include "opcode.h"
#include "openmessagerequest3.pb.h"
#include "usergroupbrowserview.h"
#include "windowharness.h"

namespace {

namespace bd = brel::data;

// Declared ahead so that WindowCase's open function can take the fixture, which is itself
// parameterised by WindowCase.
class KeyboardWindows;

// One window under test: its name labels the test, logOn says whether SetUp logs on first, and
// open reaches the window from the fixture; open may return null, and every test asserts against
// that before going on.
struct WindowCase {
    const char* name;
    bool logOn;
    std::function<AbstractViewWindow*(KeyboardWindows&)> open;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const WindowCase& c, std::ostream* out)
{
    *out << c.name;
}

class KeyboardWindows : public ::testing::TestWithParam<WindowCase> {
public:
    // Seeds the demo conversation, waits for the client, and logs on only when the case asks for
    // it. It then clears the prompter's recorded calls, so a test sees only the prompts its own
    // steps cause.
    void SetUp() override
    {
        {
            // The store is written only while the server's store mutex is held; the inner block
            // releases the lock before the client is driven.
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            testserver::AddDemoConversation(client.store());
        }
        ASSERT_TRUE(client.ready());
        if (GetParam().logOn) {
            ASSERT_TRUE(client.logOn());
        }
        client.prompter().calls.clear();
    }

    // Returns the newest window of the type, which is the back of client.windows, or null when
    // none is open.
    template <class Window>
    Window* last()
    {
        const std::vector<Window*> windows = client.windows<Window>();
        return windows.empty() ? nullptr : windows.back();
    }

    // Runs the console's named action; when trigger reports success this returns the newest window
    // of the type, and otherwise null, so the test's ASSERT_NE stops it.
    template <class Window>
    Window* fromConsole(const char* action)
    {
        return client.trigger(action) ? last<Window>() : nullptr;
    }

    DocumentBrowserView* browser() { return fromConsole<DocumentBrowserView>("DocumentBrowser"); }

    // Copies a record out of the store under the mutex; at() throws std::out_of_range for an id
    // the store lacks.
    bd::Document document(int id)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return client.store().documents.at(id);
    }
    bd::Folder folder(int id)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return client.store().folders.at(id);
    }

    // Sends a copy of the stored message through the console under the given opcode; the window is
    // whichever one of the type is newest afterwards.
    template <class Window>
    Window* openMessage(common::Opcode opcode, int id)
    {
        bd::OpenMessageRequest request;
        {
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            *request.mutable_message() = client.store().messages.at(id);
        }
        // As the browser hands over a message the user received.
        if (opcode == common::OpenMessageReader)
            request.mutable_message()->set_message_user_is_recipient(true);
        client.console()->sendRequest(opcode, common::DefaultOpcode, request.SerializeAsString());
        return last<Window>();
    }

    // The harness through which every helper and every case reaches the client, its server and the
    // store.
    harness::WindowHarness client;
};

// The visible entries of a menu, each with its mnemonic; the failures name
// the menu path.
void ExpectMnemonics(const QList<QAction*>& actions, const std::string& path)
{
    // Maps each mnemonic's key string to the first entry text that claimed it, so a later entry
    // with the same key is reported together with its rival; "&File" and "&Find" both give Alt+F,
    // and the second fails naming the first.
    std::map<QString, QString> taken;
    for (const QAction* action : actions) {
        // Separators, hidden entries and entries without text are skipped, so they need no
        // mnemonic.
        if (action->isSeparator() || !action->isVisible() || action->text().isEmpty())
            continue;
        const std::string where = path + " > " + action->text().toStdString();
        // Gives Alt plus the letter after a single '&', so "&Edit" yields Alt+E; text with no mark
        // yields an empty sequence, which fails the check above.
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        EXPECT_FALSE(mnemonic.isEmpty()) << where << " has no mnemonic";
        if (!mnemonic.isEmpty()) {
            // On a duplicate key emplace leaves the map unchanged, so fresh is false and at points
            // to the earlier entry.
            const auto [at, fresh] = taken.emplace(mnemonic.toString(), action->text());
            EXPECT_TRUE(fresh) << where << " shares " << mnemonic.toString().toStdString() << " with "
                               << at->second.toStdString();
        }
        // A submenu is checked with a map of its own, because a mnemonic only has to be unique
        // within its own menu; the path grows, for example "Console > &File > &Export".
        if (action->menu() != nullptr)
            ExpectMnemonics(action->menu()->actions(), where);
    }
}

// Collects the bar's visible titles that own a menu, in bar order, and leaves out separators and
// plain actions on the bar.
QList<QAction*> VisibleTitles(QMenuBar* bar)
{
    QList<QAction*> titles;
    for (QAction* title : bar->actions()) {
        if (title->isVisible() && !title->isSeparator() && title->menu() != nullptr)
            titles.append(title);
    }
    return titles;
}

// Hides every title's menu and clears the active title, so the next key press starts from a closed
// bar.
void CloseMenus(QMenuBar* bar)
{
    for (QAction* title : bar->actions()) {
        if (title->menu() != nullptr)
            title->menu()->hide();
    }
    bar->setActiveAction(nullptr);
}

// Checks the titles and, recursively, their entries; the assert before it makes sure there is at
// least one visible title, so an empty bar can't pass.
TEST_P(KeyboardWindows, EveryMenuEntryHasAMnemonicOfItsOwnWithinItsMenu)
{
    AbstractViewWindow* window = GetParam().open(*this);
    ASSERT_NE(window, nullptr);
    QMenuBar* bar = window->menuBar();
    ASSERT_FALSE(VisibleTitles(bar).isEmpty());
    ExpectMnemonics(bar->actions(), GetParam().name);
}

TEST_P(KeyboardWindows, AltWithATitlesLetterAndF10OpenTheMenus)
{
    AbstractViewWindow* window = GetParam().open(*this);
    ASSERT_NE(window, nullptr);
    // Shows the window and makes it active before any keys are sent.
    window->show();
    QApplication::setActiveWindow(window);
    QMenuBar* bar = window->menuBar();
    const QList<QAction*> titles = VisibleTitles(bar);
    ASSERT_FALSE(titles.isEmpty());

    for (QAction* title : titles) {
        SCOPED_TRACE(title->text().toStdString());
        const QKeySequence mnemonic = QKeySequence::mnemonic(title->text());
        ASSERT_FALSE(mnemonic.isEmpty());
        // The key goes to the focused widget when there is one, as a user's key would, and
        // otherwise to the window itself.
        QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
        QTest::keySequence(target, mnemonic);
        EXPECT_EQ(bar->activeAction(), title);
        EXPECT_TRUE(title->menu()->isVisible());
        // Each title must start from closed menus; an open menu would take the next mnemonic
        // instead of the bar.
        CloseMenus(bar);
    }

    QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
    // F10 must make the first visible title active and open its menu.
    QTest::keyClick(target, Qt::Key_F10);
    EXPECT_EQ(bar->activeAction(), titles.front());
    EXPECT_TRUE(titles.front()->menu()->isVisible());
    CloseMenus(bar);
}

TEST_P(KeyboardWindows, ANewWindowGivesTheKeysToItsFirstPane)
{
    AbstractViewWindow* window = GetParam().open(*this);
    ASSERT_NE(window, nullptr);
    window->show();
    QApplication::setActiveWindow(window);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "no widget takes the keys";
    EXPECT_EQ(focused->window(), window);
    // A pane: a list, a tree or the text; never a button that Space or
    // Enter would press.
    const QWidget* pane = focused;
    // Walks up the parents to the nearest scroll area, so a viewport or editor inside a list, tree
    // or text view counts as that pane.
    while (pane != nullptr && qobject_cast<const QAbstractScrollArea*>(pane) == nullptr)
        pane = pane->parentWidget();
    EXPECT_NE(pane, nullptr) << focused->metaObject()->className();
    // The first pane: nothing stands before it in the window.
    const auto* view = qobject_cast<const QAbstractItemView*>(pane);
    const QList<QAbstractItemView*> views = window->findChildren<QAbstractItemView*>();
    if (view != nullptr) {
        for (const QAbstractItemView* other : views) {
            if (other != view && other->isVisible() && other->window() == window) {
                // mapTo(window, QPoint()) gives each view's left edge in window coordinates; no
                // other visible view of this window may lie further left than the focused one.
                EXPECT_LE(view->mapTo(window, QPoint()).x(), other->mapTo(window, QPoint()).x())
                    << other->metaObject()->className() << " stands left of the focused pane";
            }
        }
    }
}

TEST_P(KeyboardWindows, MnemonicMarksShowOnlyWhereAKeyUsesThem)
{
    AbstractViewWindow* window = GetParam().open(*this);
    ASSERT_NE(window, nullptr);
    // A '&' in the window title, a tool tip, a status tip or icon text fails the test.
    EXPECT_FALSE(window->windowTitle().contains(QLatin1Char('&'))) << window->windowTitle().toStdString();
    for (const QAction* action : window->findChildren<QAction*>()) {
        // Failure messages name each action by its object name and text.
        const std::string name = action->objectName().toStdString() + " " + action->text().toStdString();
        EXPECT_FALSE(action->toolTip().contains(QLatin1Char('&'))) << name << ": " << action->toolTip().toStdString();
        EXPECT_FALSE(action->statusTip().contains(QLatin1Char('&'))) << name;
        EXPECT_FALSE(action->iconText().contains(QLatin1Char('&'))) << name;
    }
    // Only tool buttons bound to an action are checked.
    for (const QToolButton* button : window->findChildren<QToolButton*>()) {
        if (button->defaultAction() != nullptr) {
            EXPECT_FALSE(button->toolTip().contains(QLatin1Char('&'))) << button->toolTip().toStdString();
        }
    }
}

// A new user, keyboard only: the logged-off console's File menu opens on
// Alt+F and its Log On entry runs on its letter, as a click would.
TEST(LoggedOffConsole, LogsOnFromTheKeyboardAlone)
{
    // Has no fixture: its own harness gives a fresh client that starts logged off.
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());
    ConsoleView* console = client.console();
    console->show();
    QApplication::setActiveWindow(console);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "no widget of the console takes the keys";

    // Alt+F goes to the focused widget; the test then takes the first title on the bar to be File
    // and expects its menu open.
    QTest::keyClick(focused, Qt::Key_F, Qt::AltModifier);
    QMenu* file = console->menuBar()->actions().front()->menu();
    ASSERT_TRUE(file->isVisible());
    auto* logOn = console->findChild<QAction*>(QStringLiteral("LogOn"));
    ASSERT_NE(logOn, nullptr);
    // The Log On entry's letter is read from its own text, so the test follows the mnemonic if the
    // text changes.
    const QKeySequence letter = QKeySequence::mnemonic(logOn->text());
    ASSERT_FALSE(letter.isEmpty());
    // The dialog's answer is set before the key, so it is in place when the entry's action runs.
    client.answerLogOnDialog(testserver::DemoUserName, testserver::DemoPassword);
    // letter[0] is the first combination, Alt plus the letter; key() drops the modifier, so the
    // bare letter goes to the open menu.
    QTest::keyClick(file, static_cast<Qt::Key>(letter[0].key()));

    EXPECT_TRUE(client.loggedOn());
}

// The last argument turns each case's name into the test name suffix, so the names must stay
// unique, valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Windows, KeyboardWindows,
    ::testing::Values(
        WindowCase{"LoggedOffConsole", false, [](KeyboardWindows& fixture) -> AbstractViewWindow* {
                       // Both console cases open the same window; only SetUp's logOn flag sets
                       // them apart.
                       return fixture.client.console();
                   }},
        WindowCase{"Console", true, [](KeyboardWindows& fixture) -> AbstractViewWindow* { return fixture.client.console(); }},
        WindowCase{"DocumentBrowser", true, [](KeyboardWindows& fixture) -> AbstractViewWindow* { return fixture.browser(); }},
        WindowCase{"DocumentEditor", true,
                   [](KeyboardWindows& fixture) -> AbstractViewWindow* {
                       // A browser that fails to open makes this case return null, and the test's
                       // assert stops there.
                       DocumentBrowserView* browser = fixture.browser();
                       if (browser == nullptr)
                           return nullptr;
                       browser->openDocument(fixture.document(testserver::DemoWelcomeDocumentId));
                       return fixture.last<DocumentEditorView>();
                   }},
        WindowCase{"DocumentKeyring", true,
                   [](KeyboardWindows& fixture) -> AbstractViewWindow* {
                       DocumentBrowserView* browser = fixture.browser();
                       if (browser == nullptr)
                           return nullptr;
                       browser->openDocumentKeyring(fixture.document(testserver::DemoPlanDocumentId));
                       return fixture.last<DocumentKeyringView>();
                   }},
        WindowCase{"FolderKeyring", true,
                   [](KeyboardWindows& fixture) -> AbstractViewWindow* {
                       DocumentBrowserView* browser = fixture.browser();
                       if (browser == nullptr)
                           return nullptr;
                       browser->openFolderKeyring(fixture.folder(testserver::DemoProjectsFolderId));
                       return fixture.last<FolderKeyringView>();
                   }},
        WindowCase{"DocumentKeys", true,
                   [](KeyboardWindows& fixture) -> AbstractViewWindow* {
                       return fixture.fromConsole<DocumentKeysView>("DocumentKeys");
                   }},
        WindowCase{"FolderKeys", true,
                   [](KeyboardWindows& fixture) -> AbstractViewWindow* {
                       return fixture.fromConsole<FolderKeysView>("FolderKeys");
                   }},
        WindowCase{"MessageBrowser", true,
                   [](KeyboardWindows& fixture) -> AbstractViewWindow* {
                       return fixture.fromConsole<MessageBrowserView>("MessageBrowser");
                   }},
        WindowCase{"MessageReader", true,
                   [](KeyboardWindows& fixture) -> AbstractViewWindow* {
                       // The received copy opens in the reader; openMessage marks the user as its
                       // recipient.
                       return fixture.openMessage<MessageReaderView>(common::OpenMessageReader,
                                                               testserver::ReceivedMessageId);
                   }},
        WindowCase{"MessageEditor", true,
                   [](KeyboardWindows& fixture) -> AbstractViewWindow* {
                       // The user's own reply opens in the editor.
                       return fixture.openMessage<MessageEditorView>(common::OpenMessageEditor,
                                                               testserver::ConversationReplyId);
                   }},
        WindowCase{"UserGroupBrowser", true,
                   [](KeyboardWindows& fixture) -> AbstractViewWindow* {
                       return fixture.fromConsole<UserGroupBrowserView>("UserGroupBrowser");
                   }}),
    [](const ::testing::TestParamInfo<WindowCase>& c) { return std::string(c.param.name); });

} // namespace

// The standard keys of each window through the whole client: each key runs
// what its menu entry runs, a disabled command is not reachable by its key,
// every key is shown in the menus and no two commands of a window share one.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextCharFormat>

#include "consoleview.h"
#include "documenteditorfixture.h"
#include "listgestures.h"
#include "messageeditorfixture.h"
#include "mainpanelistwidget.h"
#include "sidepanelistwidget.h"

namespace {

using editorfixture::CT;
using editorfixture::DocumentEditorViewTest;
using editorfixture::P;
using editorfixture::U;
using editorfixture::V;
using Kind = utils::ScriptedPrompter::Kind;

// Looks the string up through the application's translators, so an expected dialog title matches
// the language the dialogs themselves use; with no translation loaded, Qt returns the key text
// unchanged.
QString Text(const char* context, const char* key)
{
    return QCoreApplication::translate(context, key);
}

// Presses the first binding of the key on the window's focused widget, as
// the user does with the window active.
void Press(QWidget* window, const QKeySequence& keys)
{
    // A shortcut in the default window context fires only while its window is active, so the
    // window is activated before the key is sent.
    QApplication::setActiveWindow(window);
    // With nothing focused yet, the key goes to the window itself so window-wide shortcuts can
    // still catch it.
    QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
    // Only the first chord is sent, so the key is pressed as one combination even if the sequence
    // holds more.
    QTest::keySequence(target, QKeySequence(keys[0]));
}

// Every key of every action of the window, with the actions that hold it.
std::map<QString, std::vector<QString>> KeysOf(QWidget* window)
{
    // Keyed by the key's portable text, so two actions holding the same key land in one entry. An
    // action with several keys is listed under each of them.
    std::map<QString, std::vector<QString>> keys;
    // findChildren searches recursively, so actions owned by child widgets are counted as well as
    // the window's own.
    for (const QAction* action : window->findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts())
            keys[key.toString()].push_back(action->objectName());
    }
    return keys;
}

// The key of each named action is shown in a menu of the window.
void ExpectShownInAMenu(QWidget* window, const char* name)
{
    auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    // An action with no primary key has nothing to show in a menu, so it fails here before the
    // menu check.
    EXPECT_FALSE(action->shortcut().isEmpty()) << name;
    bool inMenu = false;
    // associatedObjects lists each widget or menu the action was added to. Only a QMenu counts, so
    // an action that sits only on a toolbar still fails.
    for (const QObject* holder : action->associatedObjects())
        inMenu = inMenu || qobject_cast<const QMenu*>(holder) != nullptr;
    EXPECT_TRUE(inMenu) << name << " is in no menu, so its key is shown nowhere";
}

// Qt fires neither action when two in one window hold the same key, so every key must belong to
// exactly one action.
void ExpectNoKeyShared(QWidget* window)
{
    // The failure message names the key and how many actions share it.
    for (const auto& [key, actions] : KeysOf(window))
        EXPECT_EQ(actions.size(), 1u) << key.toStdString() << " is held by " << actions.size() << " actions";
}

// ---------------------------------------------------------------- editor

// The format of the document's last character, the end of the selection the
// tests format.
QTextCharFormat LastCharacter(QWidget* window)
{
    // A cursor at the end reports the format of the character before it. That is the last typed
    // 'z', which lies inside the selection made by openWelcomeWithAChange.
    QTextCursor cursor(window->findChild<DocumentEditor*>()->document());
    cursor.movePosition(QTextCursor::End);
    return cursor.charFormat();
}

// Declared ahead because EditorKeyCase's check takes an EditorKeys reference.
class EditorKeys;

// One row of the parameterised editor suite: the action's object name, the standard key that
// should reach it, and the check for its effect.
struct EditorKeyCase {
    // Matched against QAction::objectName, and also used as the generated test name.
    const char* action;
    // Resolved to the current platform's binding when the test builds a QKeySequence from it.
    QKeySequence::StandardKey key;
    // Whatever the command does, seen where the user or the server sees it.
    std::function<void(EditorKeys&, DocumentEditorView*)> expectDone;
};

// Lets gtest print a case by its action name instead of dumping the struct's bytes.
void PrintTo(const EditorKeyCase& c, std::ostream* out)
{
    *out << c.action;
}

class EditorKeys : public DocumentEditorViewTest, public ::testing::WithParamInterface<EditorKeyCase> {
public:
    // Reads the body as the test server stores it, so only a save that reached the server changes
    // it.
    std::string welcomeBody() { return stored(testserver::DemoWelcomeDocumentId).document_body(); }

    // A null title matches any title, for prompts such as Print where the test checks only the
    // kind.
    bool asked(Kind kind, const QString& title)
    {
        for (const auto& call : client.prompter().calls) {
            if (call.kind == kind && (title.isNull() || call.title == title))
                return true;
        }
        return false;
    }

protected:
    // Returns null when the document cannot be opened, so the caller can assert. Otherwise it
    // returns a shown, focused editor holding an unsaved change with its last two characters
    // selected.
    DocumentEditorView* openWelcomeWithAChange()
    {
        // Opens with all four rights flags V, U, CT and P, so every editor command starts enabled.
        DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, V | U | CT | P);
        if (window == nullptr)
            return nullptr;
        window->show();
        editorWidget(window)->setFocus();
        QTextCursor cursor(editorWidget(window)->document());
        cursor.movePosition(QTextCursor::End);
        editorWidget(window)->setTextCursor(cursor);
        // Appending " zz" leaves an unsaved change for Save, Undo and Close to act on.
        QTest::keyClicks(editorWidget(window), QStringLiteral(" zz"));
        cursor = editorWidget(window)->textCursor();
        // Selecting the final "zz" gives Bold, Italic and Underline a selection to format.
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 2);
        editorWidget(window)->setTextCursor(cursor);
        // Prompts raised while opening are dropped, so only the prompt a key raises counts.
        client.prompter().calls.clear();
        return window;
    }
};

// Each case opens its own editor, checks that the action is enabled and holds the key, presses it,
// then runs the case's own check.
TEST_P(EditorKeys, RunTheSameCommandAsTheMenu)
{
    DocumentEditorView* window = openWelcomeWithAChange();
    ASSERT_NE(window, nullptr);
    auto* action = window->findChild<QAction*>(QString::fromLatin1(GetParam().action));
    ASSERT_NE(action, nullptr);
    // A disabled action ignores its key, so this tells a command that was never enabled apart from
    // a key that is not wired up.
    ASSERT_TRUE(action->isEnabled());
    const QKeySequence keys(GetParam().key);
    // A standard key with no binding on this platform gives an empty sequence; pressing it would
    // test nothing.
    ASSERT_FALSE(keys.isEmpty()) << "the platform has no such key";
    // The action must hold the very binding that is pressed, so a command reached by some other
    // route does not pass.
    EXPECT_TRUE(action->shortcuts().contains(QKeySequence(keys[0]))) << action->shortcut().toString().toStdString();

    Press(window, keys);

    GetParam().expectDone(*this, window);
}

// The name generator turns each action name into the test's suffix, for example
// EditorKeys/RunTheSameCommandAsTheMenu/Save.
INSTANTIATE_TEST_SUITE_P(
    Editor, EditorKeys,
    ::testing::Values(
        EditorKeyCase{"Save", QKeySequence::Save,
                      [](EditorKeys& keys, DocumentEditorView* w) {
                          // The typed text reaching the stored body shows the save went through to
                          // the server.
                          EXPECT_NE(keys.welcomeBody().find(" zz"), std::string::npos);
                          // After a successful save, the window title shows no '*'.
                          EXPECT_FALSE(w->windowTitle().contains(QLatin1Char('*')));
                      }},
        EditorKeyCase{"Undo", QKeySequence::Undo,
                      [](EditorKeys&, DocumentEditorView* w) {
                          // A single Undo is expected to remove the whole typed run, not just one
                          // character.
                          EXPECT_FALSE(w->findChild<DocumentEditor*>()->toPlainText().contains(QStringLiteral("zz")));
                      }},
        EditorKeyCase{"Bold", QKeySequence::Bold,
                      [](EditorKeys&, DocumentEditorView* w) {
                          // Any weight above Medium counts as bold, so the check does not depend
                          // on the exact Bold value.
                          EXPECT_GT(LastCharacter(w).fontWeight(),
                                    QFont::Medium);
                      }},
        EditorKeyCase{"Italic", QKeySequence::Italic,
                      [](EditorKeys&, DocumentEditorView* w) {
                          EXPECT_TRUE(LastCharacter(w).fontItalic());
                      }},
        EditorKeyCase{"Underline", QKeySequence::Underline,
                      [](EditorKeys&, DocumentEditorView* w) {
                          EXPECT_TRUE(LastCharacter(w).fontUnderline());
                      }},
        EditorKeyCase{"Find", QKeySequence::Find,
                      [](EditorKeys& keys, DocumentEditorView*) {
                          // The Find dialog is recognised by its translated window title among the
                          // prompts.
                          EXPECT_TRUE(keys.asked(
                              Kind::Dialog, Text("FindDialog", "FindDialogWindowTitle")));
                      }},
        EditorKeyCase{"Replace", QKeySequence::Replace,
                      [](EditorKeys& keys, DocumentEditorView*) {
                          EXPECT_TRUE(keys.asked(
                              Kind::Dialog, Text("ReplaceDialog", "ReplaceDialogWindowTitle")));
                      }},
        EditorKeyCase{"Print", QKeySequence::Print,
                      [](EditorKeys& keys, DocumentEditorView*) {
                          // A null title makes asked() match any print prompt.
                          EXPECT_TRUE(keys.asked(Kind::Print, QString()));
                      }},
        EditorKeyCase{"Close", QKeySequence::Close,
                      [](EditorKeys& keys, DocumentEditorView* w) {
                          // The unsaved change is asked about first, as from the menu.
                          EXPECT_TRUE(keys.asked(Kind::Message, w->windowTitle()));
                          // The scripted prompter gives no answer here, which counts as cancel, so
                          // the window must stay open.
                          EXPECT_TRUE(w->isVisible()) << "the unanswered question cancels";
                      }}),
    [](const ::testing::TestParamInfo<EditorKeyCase>& c) { return std::string(c.param.action); });

// Every editor command that has a key must show it in a menu, and no key may be held by two
// actions.
TEST_F(DocumentEditorViewTest, EditorKeysAreShownInTheMenusAndHeldByOneActionEach)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, V | U | CT | P);
    ASSERT_NE(window, nullptr);
    for (const char* name : {"Save", "Print", "Close", "Undo", "Redo", "Find", "Replace", "Bold", "Italic",
                             "Underline"})
        ExpectShownInAMenu(window, name);
    ExpectNoKeyShared(window);
}

TEST_F(DocumentEditorViewTest, AReadOnlyEditorIgnoresTheKeysOfItsDisabledCommands)
{
    // Opening with only the V flag leaves the editing commands disabled.
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, V);
    ASSERT_NE(window, nullptr);
    window->show();
    const std::string before = stored(testserver::DemoWelcomeDocumentId).document_body();
    // Any typing that gets through would be a change a working Save key would send to the server.
    type(window, QStringLiteral("never saved"));
    QTextCursor cursor(editorWidget(window)->document());
    // Selecting the whole document gives Bold something to act on, if its key leaked through.
    cursor.select(QTextCursor::Document);
    editorWidget(window)->setTextCursor(cursor);
    client.prompter().calls.clear();

    // Each key would visibly save, embolden, print or open a dialog if its disabled action still
    // fired.
    for (const QKeySequence::StandardKey key : {QKeySequence::Save, QKeySequence::Bold, QKeySequence::Print,
                                                QKeySequence::Replace})
        Press(window, QKeySequence(key));

    EXPECT_EQ(stored(testserver::DemoWelcomeDocumentId).document_body(), before);
    // The character at the cursor must not have become bold.
    EXPECT_LE(editorWidget(window)->textCursor().charFormat().fontWeight(), QFont::Medium);
    // No dialog, message or print prompt was raised by any of the keys.
    EXPECT_TRUE(client.prompter().calls.empty());
}

// ---------------------------------------------------------------- browser

class BrowserKeys : public DocumentEditorViewTest {
protected:
    // The browser showing the home folder, the named row selected.
    void select(const char* row)
    {
        // Both panes are found by object name.
        auto* side = browser->findChild<SidePaneListWidget*>(QStringLiteral("SidePane"));
        auto* main = browser->findChild<MainPaneListWidget*>(QStringLiteral("MainPane"));
        // Row 0 of the side pane is the home folder, which fills the main pane.
        listgestures::Click(side, 0);
        QListWidgetItem* item = listgestures::Row(main, row);
        ASSERT_NE(item, nullptr) << row;
        listgestures::Click(main, item);
        // The main pane must hold focus so the pressed key reaches the list and its window's
        // actions.
        main->setFocus();
        // Prompts from the clicks are dropped, so asked() sees only what the key raised.
        client.prompter().calls.clear();
    }

    std::vector<Kind> asked()
    {
        std::vector<Kind> kinds;
        for (const auto& call : client.prompter().calls)
            kinds.push_back(call.kind);
        return kinds;
    }
    std::size_t documentCount()
    {
        // The store is shared with the test server, so it is read under the server's store mutex.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return client.store().documents.size();
    }
    QString firstTitle()
    {
        // Returns an empty string when nothing was asked, so a comparison fails cleanly instead of
        // reading past an empty list.
        return client.prompter().calls.empty() ? QString() : client.prompter().calls.front().title;
    }
};

// Each key must raise the same prompt its menu command raises; then Copy/Paste, Find and Open are
// checked by their effects.
TEST_F(BrowserKeys, EachKeyReachesTheCommandOfItsMenuEntry)
{
    browser->show();
    struct Row {
        QKeySequence keys;
        const char* action;
        Kind kind;
        QString title;
    };
    // Each row pairs a key with its action, the kind of prompt expected and that prompt's
    // translated title.
    const std::vector<Row> rows{
        {QKeySequence(Qt::Key_F2), "RenameItem", Kind::Text, Text("DocumentBrowserView", "RenameDocumentDialogWindowTitle")},
        {QKeySequence(QKeySequence::Delete), "DeleteItem", Kind::Message,
         Text("DocumentBrowserView", "DeleteDocumentWindowTitle")},
        {QKeySequence(QKeySequence::New), "NewFolder", Kind::Dialog,
         Text("CreateFolderDialog", "CreateFolderDialogWindowTitle")},
    };
    // The row is reselected on every pass, because the previous key's prompt may have changed the
    // selection or focus.
    for (const Row& row : rows) {
        // Failure messages carry the action name of the row being checked.
        SCOPED_TRACE(row.action);
        select("Welcome");
        auto* action = browser->findChild<QAction*>(QString::fromLatin1(row.action));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        EXPECT_TRUE(action->shortcuts().contains(QKeySequence(row.keys[0])));
        Press(browser, row.keys);
        // Exactly one prompt per key, so one press must not trigger two commands.
        ASSERT_EQ(asked().size(), 1u);
        EXPECT_EQ(asked().front(), row.kind);
        EXPECT_EQ(firstTitle(), row.title);
    }

    // Copy puts the document on the clipboard; Paste asks the server for a copy.
    QApplication::clipboard()->clear();
    select("Welcome");
    Press(browser, QKeySequence(QKeySequence::Copy));
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // Any non-empty set of formats counts as something copied.
    EXPECT_FALSE(copied->formats().isEmpty());
    const std::size_t documentsBefore = documentCount();
    auto* paste = browser->findChild<QAction*>(QStringLiteral("PasteItem"));
    ASSERT_TRUE(paste->isEnabled());
    Press(browser, QKeySequence(QKeySequence::Paste));
    // The pasted copy must already be in the store by the time the key press returns.
    EXPECT_EQ(documentCount(), documentsBefore + 1);

    // Find opens the search over the folder the side pane shows.
    auto* side = browser->findChild<SidePaneListWidget*>(QStringLiteral("SidePane"));
    // Clicking only the side pane leaves no document selected, so Find has to work from the folder
    // alone.
    listgestures::Click(side, 0);
    client.prompter().calls.clear();
    Press(browser, QKeySequence(QKeySequence::Find));
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked().front(), Kind::Dialog);
    // The search dialog's title names the folder the side pane shows.
    EXPECT_TRUE(firstTitle().contains(QStringLiteral("Home Folder"))) << firstTitle().toStdString();

    // Open opens the selected document in its editor.
    select("Welcome");
    Press(browser, QKeySequence(QKeySequence::Open));
    // editorOf is non-null once an editor window for the document exists.
    EXPECT_NE(editorOf(testserver::DemoWelcomeDocumentId), nullptr);
}

// With only the folder chosen, every item command has nothing to act on.
TEST_F(BrowserKeys, WithNothingSelectedTheItemKeysDoNothing)
{
    browser->show();
    auto* side = browser->findChild<SidePaneListWidget*>(QStringLiteral("SidePane"));
    listgestures::Click(side, 0);
    client.prompter().calls.clear();
    // Each of these keys would raise a prompt or open an editor if its action stayed enabled with
    // no selection.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_F2), QKeySequence(QKeySequence::Delete),
                                     QKeySequence(QKeySequence::Open), QKeySequence(QKeySequence::Copy)})
        Press(browser, keys);
    EXPECT_TRUE(client.prompter().calls.empty());
    // No editor window may have been opened by the Open key.
    EXPECT_EQ(client.windows<DocumentEditorView>().size(), 0u);
}

TEST_F(BrowserKeys, KeysAreShownInTheMenusAndHeldByOneActionEach)
{
    // These are the browser commands that must display their keys in menus.
    for (const char* name : {"NewFolder", "OpenItem", "Close", "CopyItem", "PasteItem", "DeleteItem", "RenameItem",
                             "FolderDocumentSearchItem"})
        ExpectShownInAMenu(browser, name);
    ExpectNoKeyShared(browser);
}

TEST_F(BrowserKeys, CloseKeyClosesTheBrowser)
{
    browser->show();
    // QPointer becomes null if the browser deletes itself on close.
    QPointer<DocumentBrowserView> watched(browser);
    Press(browser, QKeySequence(QKeySequence::Close));
    // settle lets deferred deletion and close events run before the check.
    settle();
    // Either a deleted or a merely hidden browser counts as closed.
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
}

// ---------------------------------------------------------------- message editor

using messageeditortest::MessageEditorWindow;

TEST_F(MessageEditorWindow, KeysAreShownInTheMenusAndHeldByOneActionEach)
{
    MessageEditorView* window = open(testserver::ConversationReplyId);
    ASSERT_NE(window, nullptr);
    // The message editor also shows the clipboard keys and Select All, unlike the document editor.
    for (const char* name : {"Save", "Print", "Close", "Undo", "Redo", "Cut", "Copy", "Paste", "SelectAll", "Find",
                             "Replace", "Bold", "Italic", "Underline"})
        ExpectShownInAMenu(window, name);
    ExpectNoKeyShared(window);
}

TEST_F(MessageEditorWindow, TheSaveKeySavesAndTheCopyKeyCopiesFromThePaneWithTheFocus)
{
    MessageEditorView* window = open(testserver::ConversationReplyId);
    ASSERT_NE(window, nullptr);
    // Save must work from the editor pane's focus, so the focus goes there before typing.
    editorPane(window)->setFocus();
    type(window, QStringLiteral(" typed"));
    Press(window, QKeySequence(QKeySequence::Save));
    // The typed text must appear right after the reply's existing text in the stored body.
    EXPECT_NE(stored(testserver::ConversationReplyId).message_body().find("Looks good. typed"), std::string::npos);

    filters(window)[0]->setCheckState(Qt::Checked);
    // The same Copy key must now act on the reader pane, so focus moves there before Select All.
    readerPane(window)->setFocus();
    focusIn(readerPane(window));
    Press(window, QKeySequence(QKeySequence::SelectAll));
    Press(window, QKeySequence(QKeySequence::Copy));
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Here is the plan.")));
    // Exactly one clipboard-copy log event must be sent on the bus for the single Copy press.
    EXPECT_EQ(sentOnBus(common::LogEventCopyMessageToClipboard).size(), 1U);
}

} // namespace

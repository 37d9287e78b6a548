// The console against the loopback test server: log-on with and without the
// multi-factor code, the error boxes, log-off with the session's words, and
// the event-log pane.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <hunspell/hunspell.hxx>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

#include "accountservice.h"
#include "authenticateuserreply3.pb.h"
#include "consoleview.h"
#include "cryptographer.h"
#include "dbid.h"
#include "demostore.h"
#include "dictionaryentry.h"
#include "messagedispatcher.h"
#include "prompter.h"
#include "registry.h"
#include "servercomponent.h"
#include "spellchecker.h"
#include "testserver.h"
#include "utils.h"
#include "verifymultifactorauthenticationauthcodereply3.pb.h"

namespace {

using namespace testserver;

// The process-wide ACE singleton with a null mutex, so access is unlocked; the fixture clears it
// in SetUp and TearDown so that no test sees a user left by another.
Registry* TheRegistry() { return ACE_Singleton<Registry, ACE_Null_Mutex>::instance(); }

// Gives chosen keys texts of their own, ahead of the catalogue, so a test
// can tell which key a text was looked up by even where the catalogue gives
// two keys the same words.
class MarkedTranslator : public QTranslator {
public:
    // The translator installs itself as it is built and removes itself as it is destroyed, so its
    // effect lasts only for the scope of the local that holds it.
    explicit MarkedTranslator(std::map<std::pair<std::string, std::string>, QString> texts)
        : m_texts(std::move(texts)) {
        // Qt asks the translators in reverse order of installation, so this one is consulted
        // before any catalogue installed earlier.
        QCoreApplication::installTranslator(this);
    }
    ~MarkedTranslator() override { QCoreApplication::removeTranslator(this); }
    // No file is loaded, so the base class would report the translator as empty; returning false
    // keeps it counted as holding translations.
    bool isEmpty() const override { return false; }
    // The disambiguation and plural arguments are ignored; only the exact (context, source) pair
    // selects a text.
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        const auto found = m_texts.find({context, sourceText});
        // A null QString for every other key lets Qt fall through to the next translator, so
        // unlisted texts still come from the catalogue.
        return found == m_texts.end() ? QString() : found->second;
    }

private:
    std::map<std::pair<std::string, std::string>, QString> m_texts;
};

// What the user sees in the multi-factor prompt, and the codes typed into it
// in turn (no value: the user cancels).
struct CodePrompts {
    // Answers are given in prompt order; nullopt cancels that prompt, and any prompt past the end
    // of the list is also cancelled.
    std::vector<std::optional<QString>> codes;
    // Each entry is the window title and the label joined by '|', so one string checks both.
    std::vector<QString> titles;
    // Sorted, so the check does not depend on the order of the button box.
    std::vector<QStringList> buttons;

    void answer(utils::ScriptedPrompter& prompter) {
        // The handler captures this, so the CodePrompts must outlive every dialog the prompter
        // shows.
        prompter.onDialog = [this](QDialog& dialog) {
            auto* input = qobject_cast<QInputDialog*>(&dialog);
            // Any dialog other than an input dialog is rejected and is not recorded.
            if (input == nullptr)
                return static_cast<int>(QDialog::Rejected);
            titles.push_back(input->windowTitle() + QLatin1Char('|') + input->labelText());
            QStringList texts;
            for (const QAbstractButton* button : input->findChild<QDialogButtonBox*>()->buttons())
                texts << button->text();
            texts.sort();
            buttons.push_back(texts);
            // The title was pushed first, so turn is this prompt's zero-based index; on the second
            // prompt titles.size() is 2 and turn is 1, which selects codes[1].
            const std::size_t turn = titles.size() - 1;
            if (turn >= codes.size() || !codes[turn])
                return static_cast<int>(QDialog::Rejected);
            input->setTextValue(*codes[turn]);
            return static_cast<int>(QDialog::Accepted);
        };
    }
};

// Returns -1 when no override cursor is set, which keeps "none" apart from ArrowCursor (0);
// otherwise it returns the Qt::CursorShape value.
int OverrideCursorShape() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor == nullptr ? -1 : cursor->shape();
}

// A window with unsaved work whose user chooses to keep it open.
class StubbornWindow : public AbstractViewWindow {
public:
    StubbornWindow() = default;

protected:
    // Ignoring the event makes close() return false, which is how a window refuses.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

class ConsoleViewTest : public ::testing::Test {
protected:
    // Global state (dispatcher session, cryptographer keys, registry user, spell-checker files) is
    // reset before the console is built, so each test starts logged off.
    void SetUp() override {
        ASSERT_TRUE(m_accounts.ready());
        // The test stops here if start() returns 0.
        ASSERT_NE(m_server.start(), 0);
        MessageDispatcher::setSessionId(DbId::m_NullId);
        MessageDispatcher::setSessionCreationDate("");
        Cryptographer::instance()->clear();
        TheRegistry()->clear();
        // The resource copies live in m_dic and m_aff, which the fixture holds so the files stay
        // on disk while the spell checker uses them.
        const std::string dic =
            utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.dic"), m_dic).toStdString();
        const std::string aff =
            utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.aff"), m_aff).toStdString();
        SpellChecker::instance()->setDictionaryFile(dic);
        SpellChecker::instance()->setAffixFile(aff);
        // reset() comes after both file paths are set, so it picks up the fresh dictionary.
        SpellChecker::instance()->reset();

        m_console = std::make_unique<ConsoleView>();
        // The unique_ptr owns the console; with delete-on-close set, closing the window would
        // delete it a second time.
        m_console->setAttribute(Qt::WA_DeleteOnClose, false);
        // Both connections form the round trip: console requests go to the component, and the
        // component's replies come back to the console.
        QObject::connect(m_console.get(), &AbstractMainWindow::deliverRequest, &m_component,
                         &ServerComponent::receiveRequest);
        QObject::connect(&m_component, &ServerComponent::deliverReply, m_console.get(),
                         &ConsoleView::receiveReply);
    }
    void TearDown() override {
        // The console goes first, while the globals it may still touch are intact; then the
        // globals are cleared for the next test.
        m_console.reset();
        Cryptographer::instance()->clear();
        MessageDispatcher::setSessionId(DbId::m_NullId);
        TheRegistry()->clear();
        SpellChecker::instance()->reset();
    }

    // True means the attempt ran, not that the user is in; tests check success through loggedOn(),
    // and a wrong password still returns true.
    bool logOn(const char* user, const char* password) {
        return m_console->logOnWithNamePassword(QString::fromUtf8(user), QString::fromUtf8(password),
                                                QStringLiteral("127.0.0.1"), m_server.port(),
                                                QStringLiteral("Europe/Paris"));
    }
    // Both actions must agree, so a half-switched state reads as logged off.
    bool loggedOn() const { return action("LogOff")->isEnabled() && !action("LogOn")->isEnabled(); }
    // Returns nullptr for an unknown name; callers dereference it directly.
    QAction* action(const char* name) const { return m_console->findChild<QAction*>(QLatin1String(name)); }
    // The log pane, turned on and off once: what the log-on wrote is shown
    // and cleared away, and the log is off.
    QTextEdit* clearedLogPane() const {
        action("ViewLog")->setChecked(true);
        action("ViewLog")->setChecked(false);
        return m_console->findChild<QTextEdit*>();
    }
    bool serverHoldsSession() const {
        // A null session id short-circuits, so the server is never asked about it.
        return MessageDispatcher::getSessionId() != DbId::m_NullId &&
               m_server.hasSession(MessageDispatcher::getSessionId());
    }
    // Only message boxes with the given icon are counted; dialogs are skipped.
    static int messagesWith(const utils::ScriptedPrompter& prompter, QMessageBox::Icon icon) {
        return static_cast<int>(std::count_if(prompter.calls.begin(), prompter.calls.end(), [icon](const auto& c) {
            return c.kind == utils::ScriptedPrompter::Kind::Message && c.icon == icon;
        }));
    }

    QTemporaryFile m_dic;
    QTemporaryFile m_aff;
    // Declaration order matters: m_accounts takes m_server and m_store by reference, so they must
    // be built first and destroyed after it.
    TestServer m_server;
    DemoStore m_store = DemoStore::WithDemoData();
    AccountService m_accounts{m_server, m_store, DefaultKeyDirectory()};
    ServerComponent m_component;
    std::unique_ptr<ConsoleView> m_console;
};

TEST_F(ConsoleViewTest, StartsLoggedOffAndClosingThenQuitsWithoutAsking) {
    utils::ScriptedPrompter prompter;
    EXPECT_FALSE(loggedOn());
    EXPECT_TRUE(action("NetworkSettings")->isEnabled());
    EXPECT_FALSE(action("ViewLog")->isEnabled());
    EXPECT_EQ(m_console->windowTitle(), QStringLiteral("Console"));

    // The close comes from inside the running loop, as a user's would; the
    // loop must end because of it, not because of the guard.
    m_console->show();
    // closed records close()'s result, and quits counts aboutToQuit signals during this run of the
    // loop.
    bool closed = false;
    int quits = 0;
    const QMetaObject::Connection counter =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&quits] { ++quits; });
    // A zero timeout fires only once exec() is running, so the close happens inside the event
    // loop.
    QTimer::singleShot(0, m_console.get(), [this, &closed] { closed = m_console->close(); });
    // If the close fails to end the loop, the guard exits with 99 after 60 seconds, so the
    // exit-code check fails instead of the test hanging.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(60000);
    const int exitCode = QCoreApplication::exec();
    // Disconnected so the counter does not outlive the local quits it writes to.
    QObject::disconnect(counter);

    EXPECT_TRUE(closed);
    // Exit code 0 shows the loop ended through the console's close, not through the guard.
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(prompter.calls.empty());
}

TEST_F(ConsoleViewTest, LogOnThroughTheDialogLoadsTheUsersWordsAndShowsTheUser) {
    utils::ScriptedPrompter prompter;
    const quint16 port = m_server.port();
    // The name and password are padded with blanks, and the log-on is still expected to succeed.
    prompter.onDialog = [port](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("userName"))->setText(QStringLiteral("  demo "));
        dialog.findChild<QLineEdit*>(QStringLiteral("userPassword"))->setText(QStringLiteral(" demo-password "));
        dialog.findChild<QLineEdit*>(QStringLiteral("serverName"))->setText(QStringLiteral("127.0.0.1"));
        dialog.findChild<QSpinBox*>(QStringLiteral("serverPort"))->setValue(port);
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(m_console->logOn());
    EXPECT_TRUE(loggedOn());
    EXPECT_TRUE(serverHoldsSession());
    // The user id is 1, the same index whose store dictionary is checked below.
    EXPECT_EQ(TheRegistry()->getUser().user_id(), 1);
    EXPECT_TRUE(m_console->windowTitle().startsWith(QStringLiteral("Console [")));
    EXPECT_TRUE(m_console->windowTitle().endsWith(QStringLiteral(" @ 127.0.0.1]")));
    // The dialog is the only prompt; no message box follows a successful log-on.
    EXPECT_TRUE(prompter.calls.size() == 1u && prompter.calls[0].kind == utils::ScriptedPrompter::Kind::Dialog);
    ASSERT_FALSE(m_store.dictionaries[1].empty());
    // Every word in the store for this user must now pass the spell checker, which shows the words
    // were loaded at log-on.
    for (const std::string& word : m_store.dictionaries[1])
        EXPECT_TRUE(SpellChecker::instance()->getSpellChecker()->spell(word)) << word;
}

TEST_F(ConsoleViewTest, CancelledDialogChangesNothing) {
    utils::ScriptedPrompter prompter;
    prompter.onDialog = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
    EXPECT_FALSE(m_console->logOn());
    EXPECT_FALSE(loggedOn());
}

// major and minor are the error codes passed to the handler; icon and text are the box the console
// must show for them.
struct ErrorBoxCase {
    const char* label;
    int major;
    int minor;
    QMessageBox::Icon icon;
    const char* text;
};

class ConsoleErrorBox : public ConsoleViewTest, public ::testing::WithParamInterface<ErrorBoxCase> {};

TEST_P(ConsoleErrorBox, ShowsTheBoxForTheCode) {
    utils::ScriptedPrompter prompter;
    // The handler is called directly with an empty body and no server, so only the error codes
    // choose the box.
    m_console->authenticateUserReplyHandler(common::AuthenticateUser, common::DefaultOpcode, "", GetParam().major,
                                            GetParam().minor, "");
    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls[0].icon, GetParam().icon);
    EXPECT_EQ(prompter.calls[0].title, QStringLiteral("Authenticate User"));
    // Only the start of the text is checked, since the box may carry more after it.
    EXPECT_TRUE(prompter.calls[0].text.startsWith(QString::fromUtf8(GetParam().text))) << prompter.calls[0].text.toStdString();
    EXPECT_FALSE(loggedOn());
}

// For example, Unknown passes 200 and 7, and the text must name both codes.
INSTANTIATE_TEST_SUITE_P(
    Codes, ConsoleErrorBox,
    ::testing::Values(
        ErrorBoxCase{"BadPassword", 63, 0, QMessageBox::Warning, "Incorrect password; please try again."},
        ErrorBoxCase{"Unknown", 200, 7, QMessageBox::Critical,
                     "Authentication failed (with major error code 200 and minor error code 7)"},
        ErrorBoxCase{"NoReply", -1, 1, QMessageBox::Warning, "No reply was received from the server"},
        ErrorBoxCase{"Protocol", 86, 0, QMessageBox::Warning, "Please uninstall this version"},
        ErrorBoxCase{"Database", 3, 0, QMessageBox::Critical, "Authenticate user database connection error."}),
    [](const auto& p) { return std::string(p.param.label); });

// The catalogue gives 85 and 86 the same words; each must still come from
// its own key, so a catalogue that tells them apart is shown as it says.
struct ProtocolCase {
    const char* label;
    int major;
    const char* mark;
};

class ConsoleProtocolBox : public ConsoleViewTest, public ::testing::WithParamInterface<ProtocolCase> {};

TEST_P(ConsoleProtocolBox, ShowsTheTextOfItsOwnKeyWithTheDownloadLink) {
    utils::ScriptedPrompter prompter;
    // Built before the handler runs, so the two protocol keys are looked up here first and give
    // different texts.
    const MarkedTranslator marked(
        {{{"AbstractConsoleView", "AuthenticateUserServiceInvalidMajorProtocolEr"}, QStringLiteral("major %1")},
         {{"AbstractConsoleView", "AuthenticateUserServiceInvalidMinorProtocolEr"}, QStringLiteral("minor %1")}});
    m_console->authenticateUserReplyHandler(common::AuthenticateUser, common::DefaultOpcode, "", GetParam().major, 0,
                                            "");
    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls[0].icon, QMessageBox::Warning);
    // The marked text "major %1" has %1 filled with the link, so for 85 the box begins "major <a
    // href="; seeing "minor" would mean the wrong key was used.
    EXPECT_TRUE(prompter.calls[0].text.startsWith(QString::fromUtf8(GetParam().mark) + QStringLiteral(" <a href=")))
        << prompter.calls[0].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Codes, ConsoleProtocolBox,
                         ::testing::Values(ProtocolCase{"Major", 85, "major"}, ProtocolCase{"Minor", 86, "minor"}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(ConsoleViewTest, WrongPasswordAgainstTheServerShowsTheWarningAndStaysLoggedOff) {
    utils::ScriptedPrompter prompter;
    // Log-on returns true because the attempt ran; the rejection shows up as the warning.
    ASSERT_TRUE(logOn(DemoUserName, "not-the-password"));
    ASSERT_EQ(messagesWith(prompter, QMessageBox::Warning), 1);
    // calls[0] is the warning, since the single-warning assertion above leaves no other box before
    // it.
    EXPECT_EQ(prompter.calls[0].text, QStringLiteral("Incorrect password; please try again."));
    EXPECT_FALSE(loggedOn());
    EXPECT_EQ(m_console->windowTitle(), QStringLiteral("Console"));
}

TEST_F(ConsoleViewTest, UnreachableServerShowsTheNoReplyBox) {
    utils::ScriptedPrompter prompter;
    // With the server stopped, no reply arrives and the no-reply box is the only prompt.
    m_server.stop();
    ASSERT_TRUE(logOn(DemoUserName, DemoPassword));
    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_TRUE(prompter.calls[0].text.startsWith(QStringLiteral("No reply was received")));
    EXPECT_FALSE(loggedOn());
}

TEST_F(ConsoleViewTest, MultiFactorCodeIsSentWithoutItsBlanks) {
    utils::ScriptedPrompter prompter;
    // The fields are codes, titles and buttons; here there is one code, holding spaces and a tab.
    CodePrompts prompts{{QStringLiteral("  K7M 2Q\t9 ")}, {}, {}};
    prompts.answer(prompter);
    // Log-on succeeds only if the blanks are gone by the time the code reaches the server.
    ASSERT_TRUE(logOn(MultiFactorUserName, MultiFactorPassword));
    EXPECT_TRUE(loggedOn());
    EXPECT_TRUE(serverHoldsSession());
    EXPECT_EQ(messagesWith(prompter, QMessageBox::Warning), 0);
    ASSERT_EQ(prompts.titles.size(), 1u);
    EXPECT_EQ(prompts.titles[0], QStringLiteral("Multi-Factor Authentication Code|Please enter the Multi-Factor "
                                                "Authentication Code that was emailed to you:"));
}

TEST_F(ConsoleViewTest, MultiFactorPromptButtonsSpeakTheCatalogue) {
    utils::ScriptedPrompter prompter;
    // The prompt's OK and Cancel buttons must take their texts from the Linguist context.
    const MarkedTranslator marked({{{"Linguist", "Ok"}, QStringLiteral("Ok from the catalogue")},
                                   {{"Linguist", "Cancel"}, QStringLiteral("Cancel from the catalogue")}});
    CodePrompts prompts{{QString::fromUtf8(MultiFactorCode)}, {}, {}};
    prompts.answer(prompter);
    ASSERT_TRUE(logOn(MultiFactorUserName, MultiFactorPassword));
    EXPECT_TRUE(loggedOn());
    ASSERT_EQ(prompts.buttons.size(), 1u);
    EXPECT_EQ(prompts.buttons[0],
              (QStringList{QStringLiteral("Cancel from the catalogue"), QStringLiteral("Ok from the catalogue")}));
}

TEST_F(ConsoleViewTest, SecondCodeMayBeRight) {
    utils::ScriptedPrompter prompter;
    // The first code fails with one warning, and the second prompt then accepts the real code.
    CodePrompts prompts{{QStringLiteral("WRONG1"), QString::fromUtf8(MultiFactorCode)}, {}, {}};
    prompts.answer(prompter);
    ASSERT_TRUE(logOn(MultiFactorUserName, MultiFactorPassword));
    EXPECT_TRUE(loggedOn());
    EXPECT_EQ(messagesWith(prompter, QMessageBox::Warning), 1);
}

TEST_F(ConsoleViewTest, ThreeWrongCodesEndTheSessionWithoutSavingWords) {
    utils::ScriptedPrompter prompter;
    // A wrong code, a cancelled prompt and another code: three turns that end the session.
    CodePrompts prompts{{QStringLiteral("000000"), std::nullopt, QStringLiteral("K7M2Q8")}, {}, {}};
    prompts.answer(prompter);
    // A word added before log-on must not be saved when the session ends this way.
    SpellChecker::instance()->addDictionaryEntry(DictionaryEntry("zzunsaved", "", "", DictionaryEntry::DefaultAccess));
    const auto wordsBefore = m_store.dictionaries[2];
    ASSERT_TRUE(logOn(MultiFactorUserName, MultiFactorPassword));
    const int sessionId = MessageDispatcher::getSessionId();
    // The boxes are counted by icon: two warnings and one information box.
    EXPECT_EQ(messagesWith(prompter, QMessageBox::Warning), 2);
    EXPECT_EQ(messagesWith(prompter, QMessageBox::Information), 1);
    EXPECT_FALSE(loggedOn());
    EXPECT_FALSE(m_server.hasSession(sessionId));
    // The store's dictionary at index 2 must be unchanged, which shows the word was not saved.
    EXPECT_EQ(m_store.dictionaries[2], wordsBefore);
    // The key, the registry user and the session id must all be cleared, not just the actions
    // switched.
    EXPECT_TRUE(Cryptographer::instance()->isClear());
    EXPECT_EQ(TheRegistry()->getUser().ByteSizeLong(), 0u);
    EXPECT_EQ(MessageDispatcher::getSessionId(), DbId::m_NullId);
}

TEST_F(ConsoleViewTest, LogOffSavesTheAddedWordsAndEndsTheSession) {
    utils::ScriptedPrompter prompter;
    ASSERT_TRUE(logOn(DemoUserName, DemoPassword));
    ASSERT_TRUE(loggedOn());
    const int sessionId = MessageDispatcher::getSessionId();
    const std::size_t loaded = m_store.dictionaries[1].size();
    for (const char* word : {"zzalpha", "zzbeta", "zzgamma"})
        SpellChecker::instance()->addDictionaryEntry(DictionaryEntry(word, "", "", DictionaryEntry::DefaultAccess));

    // Yes answers the log-off confirmation.
    prompter.buttons.push_back(QMessageBox::Yes);
    ASSERT_TRUE(m_console->logOff());
    const auto& words = m_store.dictionaries[1];
    // Only the three added words are inserted, so the store grows by exactly three.
    EXPECT_EQ(words.size(), loaded + 3);  // loaded words are not sent back
    for (const char* word : {"zzalpha", "zzbeta", "zzgamma"})
        EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
    EXPECT_FALSE(m_server.hasSession(sessionId));
    EXPECT_FALSE(loggedOn());
    EXPECT_EQ(m_console->windowTitle(), QStringLiteral("Console"));
    EXPECT_EQ(TheRegistry()->getUser().ByteSizeLong(), 0u);
    EXPECT_TRUE(Cryptographer::instance()->isClear());
    // After log-off the spell checker holds no entries for a later session.
    EXPECT_TRUE(SpellChecker::instance()->getDictionaryEntries().isEmpty());
}

TEST_F(ConsoleViewTest, EveryBlockingRoundTripOfTheConsoleShowsTheWaitCursor) {
    utils::ScriptedPrompter prompter;
    // The handlers may run off the test thread, so the map is guarded.
    std::mutex mutex;
    std::map<int, std::vector<int>> shapes;  // per operation, the cursor each request saw
    const auto record = [&mutex, &shapes](int opcode) {
        const std::lock_guard<std::mutex> lock(mutex);
        shapes[opcode].push_back(OverrideCursorShape());
    };
    // This handler accepts any code, so "ANY" logs on; it records the cursor shape seen while the
    // request was in flight.
    m_server.setHandler(common::VerifyMultiFactorAuthenticationAuthcode, [&record](const Request&) {
        record(common::VerifyMultiFactorAuthenticationAuthcode);
        brel::data::VerifyMultiFactorAuthenticationAuthcodeReply reply;
        reply.set_multi_factor_authentication_authcode_verified(true);
        Outcome outcome;
        outcome.body = reply.SerializeAsString();
        return outcome;
    });
    m_server.setHandler(common::SelectDictionary, [&record](const Request&) {
        record(common::SelectDictionary);
        // An empty Outcome is taken as success for selecting and inserting dictionary words.
        return Outcome{};
    });
    m_server.setHandler(common::InsertDictionary, [&record](const Request&) {
        record(common::InsertDictionary);
        return Outcome{};
    });
    CodePrompts prompts{{QStringLiteral("ANY")}, {}, {}};
    prompts.answer(prompter);
    ASSERT_TRUE(logOn(MultiFactorUserName, MultiFactorPassword));
    ASSERT_TRUE(loggedOn());
    // The wait cursor is gone once log-on returns.
    EXPECT_EQ(OverrideCursorShape(), -1);
    for (const char* word : {"zzone", "zztwo"})
        SpellChecker::instance()->addDictionaryEntry(DictionaryEntry(word, "", "", DictionaryEntry::DefaultAccess));
    prompter.buttons.push_back(QMessageBox::Yes);
    ASSERT_TRUE(m_console->logOff());
    EXPECT_EQ(OverrideCursorShape(), -1);

    const std::lock_guard<std::mutex> lock(mutex);
    // Each request saw the wait cursor: one code check and one dictionary select at log-on, then
    // one insert per added word, two in all.
    EXPECT_EQ(shapes[common::VerifyMultiFactorAuthenticationAuthcode], std::vector<int>{Qt::WaitCursor});
    EXPECT_EQ(shapes[common::SelectDictionary], std::vector<int>{Qt::WaitCursor});
    EXPECT_EQ(shapes[common::InsertDictionary], (std::vector<int>{Qt::WaitCursor, Qt::WaitCursor}));
}

TEST_F(ConsoleViewTest, LogOffStopsAtTheFirstWordTheServerDidNotTake) {
    utils::ScriptedPrompter prompter;
    ASSERT_TRUE(logOn(DemoUserName, DemoPassword));
    // Atomic because the handler runs outside this thread.
    std::atomic<int> attempts{0};
    m_server.setHandler(common::InsertDictionary, [&attempts](const Request&) {
        Outcome outcome;
        // The first insert succeeds and the second fails, so attempts stopping at 2 shows that the
        // later words were not sent.
        if (++attempts == 2)
            outcome.majorErcode = common::DatabaseExecuteStatementEr;
        return outcome;
    });
    for (const char* word : {"zzfirst", "zzsecond", "zzthird", "zzfourth"})
        SpellChecker::instance()->addDictionaryEntry(DictionaryEntry(word, "", "", DictionaryEntry::DefaultAccess));
    prompter.buttons.push_back(QMessageBox::Yes);  // log off
    // The second prompt asks whether to give up the unsaved words; No keeps the session.
    prompter.buttons.push_back(QMessageBox::No);   // do not lose the words
    EXPECT_FALSE(m_console->logOff());

    EXPECT_EQ(attempts.load(), 2);
    ASSERT_EQ(prompter.calls.size(), 2u);
    EXPECT_TRUE(prompter.calls[1].text.contains(QStringLiteral("could not be saved")))
        << prompter.calls[1].text.toStdString();
    EXPECT_TRUE(loggedOn());
    EXPECT_TRUE(serverHoldsSession());
    // All four entries stay, including the one the server already took.
    EXPECT_EQ(SpellChecker::instance()->getDictionaryEntries().size(), 4);
    // The wait cursor is removed even on the failing path.
    EXPECT_EQ(OverrideCursorShape(), -1);
}

TEST_F(ConsoleViewTest, LogOffAnsweredNoChangesNothing) {
    utils::ScriptedPrompter prompter;
    ASSERT_TRUE(logOn(DemoUserName, DemoPassword));
    const QString caption = m_console->windowTitle();
    prompter.buttons.push_back(QMessageBox::No);
    EXPECT_FALSE(m_console->logOff());
    EXPECT_TRUE(loggedOn());
    EXPECT_TRUE(serverHoldsSession());
    EXPECT_EQ(m_console->windowTitle(), caption);
    // Closing the window asks the same question; No keeps it open.
    prompter.buttons.push_back(QMessageBox::No);
    EXPECT_FALSE(m_console->close());
    EXPECT_TRUE(serverHoldsSession());
}

TEST_F(ConsoleViewTest, AWindowThatRefusesToCloseCancelsTheLogOff) {
    utils::ScriptedPrompter prompter;
    ASSERT_TRUE(logOn(DemoUserName, DemoPassword));
    // A visible top-level view window that ignores close events.
    StubbornWindow editor;
    editor.setAttribute(Qt::WA_DeleteOnClose, false);
    editor.show();
    prompter.buttons.push_back(QMessageBox::Yes);
    // Log-off tries to close the open windows first, and this window's refusal stops it before the
    // session ends.
    EXPECT_FALSE(m_console->logOff());
    EXPECT_TRUE(loggedOn());
    EXPECT_TRUE(serverHoldsSession());
}

TEST_F(ConsoleViewTest, AFailedWordSaveLetsTheUserStayLoggedOn) {
    utils::ScriptedPrompter prompter;
    ASSERT_TRUE(logOn(DemoUserName, DemoPassword));
    m_server.setHandler(common::InsertDictionary, [](const Request&) {
        Outcome outcome;
        // Every insert fails here, so each log-off attempt hits the error.
        outcome.majorErcode = common::DatabaseExecuteStatementEr;
        outcome.minorErcode = 1;
        return outcome;
    });
    SpellChecker::instance()->addDictionaryEntry(DictionaryEntry("zzlost", "", "", DictionaryEntry::DefaultAccess));
    prompter.buttons.push_back(QMessageBox::Yes);  // log off
    prompter.buttons.push_back(QMessageBox::No);   // do not lose the words
    EXPECT_FALSE(m_console->logOff());
    EXPECT_TRUE(loggedOn());
    EXPECT_TRUE(serverHoldsSession());
    // The unsaved word is kept while the user stays logged on.
    EXPECT_EQ(SpellChecker::instance()->getDictionaryEntries().size(), 1);

    // The prompter's buttons are used in order: Yes to log off, then Yes to quit and lose the
    // words.
    prompter.buttons.push_back(QMessageBox::Yes);
    prompter.buttons.push_back(QMessageBox::Yes);  // quit anyway
    EXPECT_TRUE(m_console->logOff());
    EXPECT_FALSE(loggedOn());
}

TEST_F(ConsoleViewTest, AHandshakeThatCannotEncryptTellsTheUser) {
    utils::ScriptedPrompter prompter;
    // The key path points nowhere, so the handshake cannot start.
    qputenv("TESSARIN_CLIENT_PRIVATE_KEY_FILE", "/nonexistent/client-private.pem");
    const bool started = logOn(DemoUserName, DemoPassword);
    // Unset right away so that later tests do not inherit the bad path.
    qunsetenv("TESSARIN_CLIENT_PRIVATE_KEY_FILE");
    EXPECT_FALSE(started);
    ASSERT_EQ(messagesWith(prompter, QMessageBox::Critical), 1);
    EXPECT_TRUE(prompter.calls[0].text.contains(QStringLiteral("could not start")));
    EXPECT_FALSE(loggedOn());
}

// A reply with all three success flags set.
std::string SuccessReply() {
    brel::data::AuthenticateUserReply reply;
    reply.set_user_name_found(true);
    reply.set_user_password_decoded(true);
    reply.set_user_session_inserted(true);
    return reply.SerializeAsString();
}

TEST_F(ConsoleViewTest, SuccessFlagsWithoutAnInstalledSessionDoNotLogOn) {
    utils::ScriptedPrompter prompter;
    // No session id was set, so the flags alone must not log the user on.
    m_console->authenticateUserReplyHandler(common::AuthenticateUser, common::DefaultOpcode, "", 0, 0,
                                            SuccessReply());
    EXPECT_FALSE(loggedOn());
    EXPECT_EQ(messagesWith(prompter, QMessageBox::Critical), 1);
    // No session was issued, so there is none to end.
    EXPECT_EQ(m_server.requestCount(), 0);
}

TEST_F(ConsoleViewTest, ASessionIssuedButNotInstalledIsEndedOnTheServerAndForgotten) {
    utils::ScriptedPrompter prompter;
    // The server opened a session and the component took its id, date and
    // key, but the session user never arrived.
    MessageDispatcher::setServerName("127.0.0.1");
    MessageDispatcher::setServerPort(m_server.port());
    // The server fills the session key, which is then copied into the cryptographer's key buffer,
    // as an installed session would have it.
    SessionKey key{};
    const int sessionId = m_server.openSession(1, key);
    std::memcpy(Cryptographer::instance()->getEkey(), key.data(), key.size());
    MessageDispatcher::setSessionId(sessionId);
    MessageDispatcher::setSessionCreationDate("2026-12-12 15:00:00");
    ASSERT_TRUE(m_server.hasSession(sessionId));

    // The flags succeed but the registry holds no user, so the console must undo what was set up
    // above.
    m_console->authenticateUserReplyHandler(common::AuthenticateUser, common::DefaultOpcode, "", 0, 0,
                                            SuccessReply());

    EXPECT_EQ(messagesWith(prompter, QMessageBox::Critical), 1);
    EXPECT_FALSE(loggedOn());
    // The session is ended on the server, then the id, creation date, key and user are all cleared
    // locally.
    EXPECT_FALSE(m_server.hasSession(sessionId));
    EXPECT_EQ(MessageDispatcher::getSessionId(), DbId::m_NullId);
    EXPECT_EQ(MessageDispatcher::getSessionCreationDate(), "");
    EXPECT_TRUE(Cryptographer::instance()->isClear());
    EXPECT_EQ(TheRegistry()->getUser().ByteSizeLong(), 0u);
}

// The three reply flags, and the status-bar text expected when one of them is false.
struct FlagCase {
    const char* label;
    bool found;
    bool decoded;
    bool inserted;
    const char* status;
};

class ConsoleFlags : public ConsoleViewTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ConsoleFlags, AFalseFlagShowsItsStatusText) {
    utils::ScriptedPrompter prompter;
    brel::data::AuthenticateUserReply reply;
    reply.set_user_name_found(GetParam().found);
    reply.set_user_password_decoded(GetParam().decoded);
    reply.set_user_session_inserted(GetParam().inserted);
    m_console->authenticateUserReplyHandler(common::AuthenticateUser, common::DefaultOpcode, "", 0, 0,
                                            reply.SerializeAsString());
    // A false flag is reported in the status bar only; no box is shown.
    EXPECT_EQ(m_console->statusBar()->currentMessage(), QString::fromUtf8(GetParam().status));
    EXPECT_TRUE(prompter.calls.empty());
    EXPECT_FALSE(loggedOn());
}

INSTANTIATE_TEST_SUITE_P(Flags, ConsoleFlags,
                         ::testing::Values(FlagCase{"NameNotFound", false, true, true, "User name not found."},
                                           FlagCase{"PasswordNotDecoded", true, false, true, "User password incorrect."},
                                           FlagCase{"SessionNotInserted", true, true, false, "User session not created."}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(ConsoleViewTest, UnparseableReplySetsTheCaption) {
    utils::ScriptedPrompter prompter;
    // A body that does not parse as the reply; the failure is reported in the window title.
    m_console->authenticateUserReplyHandler(common::AuthenticateUser, common::DefaultOpcode, "", 0, 0,
                                            std::string("\xff\xff\xff", 3));
    EXPECT_EQ(m_console->windowTitle(), QStringLiteral("Cannot parse reply."));
}

TEST_F(ConsoleViewTest, LogPaneShowsAuditLinesAsTextWithOnlyTheFailureMarkRed) {
    utils::ScriptedPrompter prompter;
    ASSERT_TRUE(logOn(DemoUserName, DemoPassword));
    QTextEdit* pane = clearedLogPane();
    ASSERT_NE(pane, nullptr);
    // Neither an empty line nor another event is kept while the log is off.
    m_console->receiveEvent(common::AuditEvent, 1, "");
    m_console->receiveEvent(-3, 1, "not an audit line");
    action("ViewLog")->setChecked(true);
    EXPECT_TRUE(pane->toPlainText().isEmpty()) << pane->toPlainText().toStdString();
    // The line holds markup-like text and two failure marks; it must be shown as plain text on one
    // line.
    m_console->receiveEvent(common::AuditEvent, 7,
                            "CEF:0|msg=<img src=x><b>hi</b> outcome=failure outcome=failure");
    const QString text = pane->toPlainText();
    EXPECT_FALSE(text.contains(QStringLiteral("not an audit")));
    EXPECT_EQ(text.count(QLatin1Char('\n')), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("msg=<img src=x><b>hi</b> outcome=failure outcome=failure")));
    const QString html = pane->toHtml();
    // Two red spans, one for each "outcome=failure".
    EXPECT_EQ(html.count(QStringLiteral("#ff0000")), 2);
    // The markup in the line is never turned into HTML.
    EXPECT_FALSE(html.contains(QStringLiteral("<img")));

    // Turning the log off clears the pane, and turning it back on does not restore the lines.
    action("ViewLog")->setChecked(false);
    EXPECT_TRUE(pane->toPlainText().isEmpty());
    action("ViewLog")->setChecked(true);
    EXPECT_TRUE(pane->toPlainText().isEmpty());
}

TEST_F(ConsoleViewTest, LinesArrivingWhileTheLogIsOffAreShownWhenItOpensNewestKept) {
    utils::ScriptedPrompter prompter;
    ASSERT_TRUE(logOn(DemoUserName, DemoPassword));
    QTextEdit* pane = clearedLogPane();
    ASSERT_NE(pane, nullptr);
    // Two more lines than the pane keeps, so the two oldest must be dropped.
    const std::size_t sent = ConsoleView::KeptLogLines + 2;
    for (std::size_t i = 0; i < sent; ++i)
        m_console->receiveEvent(common::AuditEvent, 1, "CEF:0|line=" + std::to_string(i) + " end");
    EXPECT_TRUE(pane->toPlainText().isEmpty()) << "shown while the log was off";

    action("ViewLog")->setChecked(true);

    const QTextDocument* document = pane->document();
    // Only the newest KeptLogLines lines are shown, one block each.
    ASSERT_EQ(static_cast<std::size_t>(document->blockCount()), ConsoleView::KeptLogLines);
    EXPECT_TRUE(document->firstBlock().text().endsWith(QStringLiteral("CEF:0|line=2 end")))
        << document->firstBlock().text().toStdString();
    // The last block is line sent - 1, the newest one sent.
    EXPECT_TRUE(document->lastBlock().text().endsWith(
        QStringLiteral("CEF:0|line=%1 end").arg(static_cast<qulonglong>(sent - 1))));
    // Shown once: turning the log off and on again does not bring them back.
    action("ViewLog")->setChecked(false);
    // Lines held while the log was off are shown once, not again on a later reopening.
    action("ViewLog")->setChecked(true);
    EXPECT_TRUE(pane->toPlainText().isEmpty());
}

// failureMarks is how many red marks the line itself must add.
struct LogLineCase {
    const char* label;
    const char* line;
    int failureMarks;
};

class ConsoleLogLine : public ConsoleViewTest, public ::testing::WithParamInterface<LogLineCase> {};

// Every line is shown as the server and the audit wrote it, whether or not it
// happens to hold a tag, and only its own failure marks are red.
TEST_P(ConsoleLogLine, IsShownAsWrittenAfterARedLine) {
    utils::ScriptedPrompter prompter;
    ASSERT_TRUE(logOn(DemoUserName, DemoPassword));
    QTextEdit* pane = clearedLogPane();
    ASSERT_NE(pane, nullptr);
    action("ViewLog")->setChecked(true);
    // A red first line checks that its colour does not carry into the next line: the total red
    // count must be 1 plus the second line's own marks.
    m_console->receiveEvent(common::AuditEvent, 1, "CEF:0|first outcome=failure");
    m_console->receiveEvent(common::AuditEvent, 1, GetParam().line);

    const QTextDocument* document = pane->document();
    ASSERT_EQ(document->blockCount(), 2);
    const QString shown = document->lastBlock().text();
    // The line follows a space at the end of its block and must match the source text exactly.
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" ") + QString::fromUtf8(GetParam().line))) << shown.toStdString();
    // No HTML entities may show up in the plain text.
    EXPECT_FALSE(shown.contains(QStringLiteral("&amp;")) || shown.contains(QStringLiteral("&quot;")));
    EXPECT_EQ(pane->toHtml().count(QStringLiteral("#ff0000")), 1 + GetParam().failureMarks);
}

// Cases cover an ampersand and quotes, a tag, text that looks like an escape, and a plain failure
// line.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConsoleLogLine,
    ::testing::Values(LogLineCase{"AmpersandAndQuoteWithoutTag", "CEF:0|msg=Tom & \"Jerry\" outcome=success", 0},
                      LogLineCase{"Tag", "CEF:0|msg=<b>Tom & Jerry</b> outcome=success", 0},
                      LogLineCase{"EscapeLookalike", "CEF:0|msg=&lt; is not < outcome=failure", 1},
                      LogLineCase{"PlainFailure", "CEF:0|act=Select outcome=failure", 1}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace

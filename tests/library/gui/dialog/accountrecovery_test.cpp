// Recovering a forgotten user name or password from the log-on dialog's
// links, against the loopback test server: what the user is asked, what the
// server ends up holding, and that the next log-on works with the new value.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "accountservice.h"
#include "clientlogon.h"
#include "confirmtextvaluedialog.h"
#include "crypto.h"
#include "cryptographer.h"
#include "dbid.h"
#include "demostore.h"
#include "logondialog.h"
#include "messagedispatcher.h"
#include "networksettings.h"
#include "prompter.h"
#include "recoveryservice.h"
#include "opcode.h"
#include "resetusernamereply3.pb.h"
#include "verifypasswordresetreply3.pb.h"
#include "testserver.h"

namespace {

using Kind = utils::ScriptedPrompter::Kind;

// Typed as the e-mail address in most flows; the success tests expect account 1 to change after a
// recovery started with it.
const QString DemoAddress = QStringLiteral("demo@tessarin.invalid");
// Tests match this as a prefix only, so the rest of the unreachable warning may vary.
const QString NoReplyText = QStringLiteral("No reply was received from the server");

class AccountRecoveryTest : public ::testing::Test {
protected:
    // Order matters: the services must be ready and the server listening before NetworkSettings
    // gets its port. The session is cleared first, and the dispatcher is pointed at another
    // address last, so DispatcherKeepsTheFlowsServerAddress can see that the flow sets it back.
    void SetUp() override
    {
        ASSERT_TRUE(m_accounts.ready());
        ASSERT_NE(m_server.start(), 0);
        NetworkSettings settings;
        settings.clear();
        settings.setServerName(QStringLiteral("127.0.0.1"));
        settings.setServerPort(m_server.port());
        clearSession();
        // Another server than the flow's: the flow must point the dispatcher at its own.
        MessageDispatcher::setServerName("localhost");
        MessageDispatcher::setServerPort(1024);
    }
    // Clearing settings, session id and keys keeps one test's log-on from carrying into the next.
    void TearDown() override
    {
        NetworkSettings().clear();
        clearSession();
    }
    static void clearSession()
    {
        // DbId::m_NullId marks no session; the Cryptographer singleton is cleared with it so no
        // key outlives the session.
        MessageDispatcher::setSessionId(DbId::m_NullId);
        Cryptographer::instance()->clear();
    }

    // Answers the e-mail prompt by typing address, and the new-value dialog
    // by typing value twice; records whether its OK could be pressed.
    void answerDialogs(const QString& address, const QString& value)
    {
        // Each branch returns a QDialog result code. Any dialog other than these two, or an input
        // dialog without a line edit, is rejected.
        m_prompter.onDialog = [this, address, value](QDialog& dialog) {
            if (auto* input = qobject_cast<QInputDialog*>(&dialog)) {
                auto* edit = input->findChild<QLineEdit*>();
                if (edit == nullptr)
                    return int(QDialog::Rejected);
                QTest::keyClicks(edit, address);
                // Read back after typing, so a test sees what the edit's validator let through
                // rather than what was typed.
                m_typedAddress = edit->text();
                return int(QDialog::Accepted);
            }
            if (auto* confirm = qobject_cast<ConfirmTextValueDialog*>(&dialog)) {
                m_valueTitle = confirm->windowTitle();
                // The same value goes into every line edit, so a new-value field and its
                // confirmation field both get the same text.
                const auto edits = confirm->findChildren<QLineEdit*>();
                for (QLineEdit* edit : edits)
                    QTest::keyClicks(edit, value);
                const auto buttons = confirm->findChildren<QPushButton*>();
                // OK is pressed only when enabled, as a user could. If it stays disabled, the
                // dialog is rejected instead.
                m_valueOkEnabled = std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* button) {
                    return button->text() == QStringLiteral("OK") && button->isEnabled();
                });
                return int(m_valueOkEnabled ? QDialog::Accepted : QDialog::Rejected);
            }
            return int(QDialog::Rejected);
        };
    }

    // Activates one of the dialog's two links the way a user does: a click on it.
    static void clickLink(LogonDialog& dialog, const QString& text)
    {
        // Clicks the centre of the first label containing the link text. ADD_FAILURE is non-fatal,
        // so the test goes on to check what was recorded.
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text().contains(text)) {
                QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
                return;
            }
        }
        ADD_FAILURE() << "no link " << text.toStdString();
    }

    void runUserNameRecovery()
    {
        // The dialog is destroyed when this returns and the tests read the prompter's record right
        // after, so the recovery runs within the click.
        LogonDialog dialog;
        dialog.show();
        // An ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        clickLink(dialog, QStringLiteral("Forgot user name?"));
    }
    void runPasswordRecovery()
    {
        LogonDialog dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        clickLink(dialog, QStringLiteral("Forgot user password?"));
    }

    // Scans from the end for the latest message box. Returns nullptr when none was shown, which is
    // why the tests assert non-null before dereferencing.
    const utils::ScriptedPrompter::Call* lastMessage() const
    {
        for (auto it = m_prompter.calls.rbegin(); it != m_prompter.calls.rend(); ++it)
            if (it->kind == Kind::Message)
                return &*it;
        return nullptr;
    }
    // Runs a recovery through to its reset request with the issued code and
    // a new value.
    void runResetWithItsCode(bool password)
    {
        // The same setup the success tests use: Yes and Ok answers, and the issued code matching
        // the chosen flow.
        answerDialogs(DemoAddress, QStringLiteral("new-value-1"));
        m_prompter.buttons = {QMessageBox::Yes, QMessageBox::Ok};
        m_prompter.texts = {QString::fromUtf8(password ? testserver::PasswordResetCode : testserver::UserNameResetCode)};
        if (password)
            runPasswordRecovery();
        else
            runUserNameRecovery();
    }
    bool asked(Kind kind) const
    {
        // True if the prompter recorded at least one call of that kind. Kind::Text shows whether
        // the code prompt was reached.
        return std::any_of(m_prompter.calls.begin(), m_prompter.calls.end(),
                           [kind](const auto& call) { return call.kind == kind; });
    }
    std::string storedUserNameHash(std::int32_t id)
    {
        // The store is shared with the server, so it is read under the server's store mutex. at()
        // throws if no account has that id.
        std::lock_guard lock(m_server.storeMutex());
        // The store holds a hash of the user name, so tests compare against HashUserName.
        return m_store.accounts.at(id).user.user_name();
    }
    std::string storedPassword(std::int32_t id)
    {
        std::lock_guard lock(m_server.storeMutex());
        return m_store.accounts.at(id).user.user_security_descriptor().password();
    }
    static bool logsOn(const std::string& name, const std::string& password)
    {
        brel::data::User user;
        // Logs on through the client helper. The session is cleared after, so a second logsOn
        // starts fresh.
        const bool done = testserver::LogOnAsClient(name, password, user);
        clearSession();
        return done;
    }

    // Declared before the services, which are built with references to m_server and m_store;
    // member order guarantees those exist first.
    testserver::TestServer m_server;
    testserver::DemoStore m_store = testserver::DemoStore::WithDemoData();
    testserver::AccountService m_accounts{m_server, m_store, testserver::DefaultKeyDirectory()};
    testserver::RecoveryService m_recovery{m_server, m_store, testserver::DefaultKeyDirectory()};
    utils::ScriptedPrompter m_prompter;
    QString m_typedAddress;
    QString m_valueTitle;
    bool m_valueOkEnabled = false;
};

TEST_F(AccountRecoveryTest, ResetUserNameThenLogOnWithTheNewName)
{
    // Expected path: address prompt, Yes, the issued code, the new-value dialog, and a final
    // information message.
    answerDialogs(DemoAddress, QStringLiteral("dana-renamed"));
    m_prompter.buttons = {QMessageBox::Yes, QMessageBox::Ok};
    m_prompter.texts = {QString::fromUtf8(testserver::UserNameResetCode)};
    runUserNameRecovery();

    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->kind, Kind::Message);
    EXPECT_EQ(lastMessage()->icon, QMessageBox::Information);
    EXPECT_EQ(lastMessage()->title, QStringLiteral("Reset User Name Confirmation"));
    EXPECT_EQ(lastMessage()->text, QStringLiteral("Please check your email for a User Name Reset Confirmation."));
    EXPECT_EQ(m_valueTitle, QStringLiteral("New User Name Dialog"));
    EXPECT_EQ(storedUserNameHash(1), HashUserName("dana-renamed"));
    EXPECT_TRUE(logsOn("dana-renamed", testserver::DemoPassword));
    // The old name must fail afterwards, proving the name was replaced rather than added.
    EXPECT_FALSE(logsOn(testserver::DemoUserName, testserver::DemoPassword));
}

TEST_F(AccountRecoveryTest, NameAnotherAccountHoldsGetsTheNotUniqueWarning)
{
    // Typed as the new name: a user name another account already has.
    answerDialogs(DemoAddress, QString::fromUtf8(testserver::MultiFactorUserName));
    m_prompter.buttons = {QMessageBox::Yes, QMessageBox::Ok};
    m_prompter.texts = {QString::fromUtf8(testserver::UserNameResetCode)};
    runUserNameRecovery();

    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->icon, QMessageBox::Warning);
    EXPECT_EQ(lastMessage()->text,
              QStringLiteral("The user name you entered is not unique; please specify a unique user name."));
    // The stored hash is unchanged, and the old name still logs on.
    EXPECT_EQ(storedUserNameHash(1), HashUserName(testserver::DemoUserName));
    EXPECT_TRUE(logsOn(testserver::DemoUserName, testserver::DemoPassword));
}

TEST_F(AccountRecoveryTest, ResetPasswordThenLogOnWithTheNewPassword)
{
    answerDialogs(DemoAddress, QStringLiteral("a-new-password"));
    m_prompter.buttons = {QMessageBox::Yes, QMessageBox::Ok};
    m_prompter.texts = {QString::fromUtf8(testserver::PasswordResetCode)};
    runPasswordRecovery();

    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->icon, QMessageBox::Information);
    EXPECT_EQ(lastMessage()->title, QStringLiteral("Reset Password Confirmation"));
    EXPECT_EQ(lastMessage()->text, QStringLiteral("Please check your email for a Password Reset Confirmation."));
    EXPECT_EQ(m_valueTitle, QStringLiteral("New Password Dialog"));
    EXPECT_TRUE(logsOn(testserver::DemoUserName, "a-new-password"));
    EXPECT_FALSE(logsOn(testserver::DemoUserName, testserver::DemoPassword));
}

struct WrongCodeCase {
    const char* label;
    bool password;
    const char* typed;  // %1 stands for the code the server issued
    bool accepted;
};

class TypedCode : public AccountRecoveryTest, public ::testing::WithParamInterface<WrongCodeCase> {};

TEST_P(TypedCode, IsComparedWithoutBlanksAndWithLetterCase)
{
    // Only blanks are removed before comparing; letter case counts. So "NameWithBlanks" is
    // accepted, while the lower-case forms are refused.
    const WrongCodeCase& c = GetParam();
    const char* code = c.password ? testserver::PasswordResetCode : testserver::UserNameResetCode;
    answerDialogs(DemoAddress, QStringLiteral("new-value-1"));
    m_prompter.buttons = {QMessageBox::Yes, QMessageBox::Ok};
    // Replaces %1 with the issued code, so the "%1" case types it exactly.
    m_prompter.texts = {QString::fromUtf8(c.typed).replace(QStringLiteral("%1"), QString::fromUtf8(code))};
    const std::string nameBefore = storedUserNameHash(1);
    const std::string passwordBefore = storedPassword(1);
    if (c.password)
        runPasswordRecovery();
    else
        runUserNameRecovery();

    // The new-value dialog sets m_valueTitle, so a non-empty title means the code was accepted.
    EXPECT_EQ(!m_valueTitle.isEmpty(), c.accepted);
    ASSERT_NE(lastMessage(), nullptr);
    if (c.accepted) {
        EXPECT_EQ(lastMessage()->icon, QMessageBox::Information);
        // The concatenation changes if either the name or the password changed, so one check
        // covers both flows.
        EXPECT_NE(storedUserNameHash(1) + storedPassword(1), nameBefore + passwordBefore);
    } else {
        EXPECT_EQ(lastMessage()->icon, QMessageBox::Warning);
        EXPECT_EQ(lastMessage()->title, QStringLiteral("Warning"));
        EXPECT_EQ(lastMessage()->text, c.password ? QStringLiteral("Invalid Password Reset Authorization Code")
                                                  : QStringLiteral("Invalid User Name Reset Authorization Code"));
        EXPECT_EQ(storedUserNameHash(1), nameBefore);
        EXPECT_EQ(storedPassword(1), passwordBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, TypedCode,
    ::testing::Values(WrongCodeCase{"NameWrongCode", false, "ZZZZZZ", false},
                      WrongCodeCase{"NameLowerCase", false, "n4r8t2", false},
                      WrongCodeCase{"NameWithBlanks", false, " N4R 8T\t2 ", true},
                      WrongCodeCase{"NameExact", false, "%1", true},
                      WrongCodeCase{"NameShorter", false, "N4R8T", false},
                      WrongCodeCase{"PasswordWrongCode", true, "P6W3X6", false},
                      WrongCodeCase{"PasswordLowerCase", true, "p6w3x5", false},
                      WrongCodeCase{"PasswordWithBlanks", true, "P6 W3 X5", true}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(AccountRecoveryTest, UpperCaseLettersAreRefusedWhileTheAddressIsTyped)
{
    // The flow stops at the No answer; only the text left in the address field is checked.
    answerDialogs(QStringLiteral("Demo@Tessarin.invalid"), QStringLiteral("unused-name"));
    m_prompter.buttons = {QMessageBox::No};
    runUserNameRecovery();
    EXPECT_EQ(m_typedAddress, QStringLiteral("emo@essarin.invalid"));
}

TEST_F(AccountRecoveryTest, IncompleteAddressGetsTheInvalidAddressWarning)
{
    answerDialogs(QStringLiteral("demo@tessarin"), QStringLiteral("unused-name"));
    // No buttons are queued; the address is refused before anything is sent, as requestCount of 0
    // confirms.
    runPasswordRecovery();
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->icon, QMessageBox::Warning);
    EXPECT_EQ(lastMessage()->title, QStringLiteral("Invalid Email Address"));
    EXPECT_EQ(lastMessage()->text, QStringLiteral("You have entered an invalid email address."));
    EXPECT_EQ(m_server.requestCount(), 0);
}

TEST_F(AccountRecoveryTest, UnknownAddressGetsNoCodeDialog)
{
    answerDialogs(QStringLiteral("nobody@tessarin.invalid"), QStringLiteral("unused-name"));
    m_prompter.buttons = {QMessageBox::Yes, QMessageBox::Ok};
    runUserNameRecovery();
    // Kind::Text would be the code prompt; an unknown address must never reach it.
    EXPECT_FALSE(asked(Kind::Text));
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->icon, QMessageBox::Warning);
    EXPECT_TRUE(lastMessage()->text.startsWith(QStringLiteral("No authorization code could be issued")));
}

struct UnreadableCodeCase {
    const char* label;
    bool password;
    // Else the answer does not parse at all.
    bool codeThatDoesNotDecrypt;
};

class UnreadableCode : public AccountRecoveryTest, public ::testing::WithParamInterface<UnreadableCodeCase> {};

// An answer the client could not read says nothing about the address the
// user typed; only a refusal does.
TEST_P(UnreadableCode, IsNotBlamedOnTheAddress)
{
    const UnreadableCodeCase& c = GetParam();
    // Default body: bytes the case label says do not parse as the reply.
    std::string body = "\xff\xff\xff";
    if (c.codeThatDoesNotDecrypt) {
        // A code field that is not the server's encryption of anything.
        brel::data::VerifyPasswordResetReply reply;
        // Syntactically a valid reply, but its 256-byte code field is all 'x', with a matching
        // length field.
        reply.set_encrypted_password_reset_authcode(std::string(256, 'x'));
        reply.set_encrypted_password_reset_authcode_len(256);
        body = reply.SerializeAsString();
    }
    // Replaces the server's own verify handler for the chosen flow with one that always sends this
    // body.
    m_server.setHandler(c.password ? common::VerifyPasswordReset : common::VerifyUserNameReset,
                        [body](const testserver::Request&) {
                            testserver::Outcome outcome;
                            outcome.body = body;
                            return outcome;
                        });
    answerDialogs(DemoAddress, QStringLiteral("unused-value"));
    m_prompter.buttons = {QMessageBox::Yes, QMessageBox::Ok};
    if (c.password)
        runPasswordRecovery();
    else
        runUserNameRecovery();
    // No code prompt and no invalid-address warning: an unreadable answer gets its own text.
    EXPECT_FALSE(asked(Kind::Text));
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->icon, QMessageBox::Warning);
    EXPECT_EQ(lastMessage()->text.toStdString(),
              "The server's answer could not be read, so no authorization code is at hand; please try again "
              "later.");
}

INSTANTIATE_TEST_SUITE_P(Answers, UnreadableCode,
                         ::testing::Values(UnreadableCodeCase{"NameAnswerThatDoesNotParse", false, false},
                                           UnreadableCodeCase{"PasswordAnswerThatDoesNotParse", true, false},
                                           UnreadableCodeCase{"PasswordCodeThatDoesNotDecrypt", true, true}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(AccountRecoveryTest, StoppedServerGetsNoCodeDialogAndTheUnreachableWarning)
{
    // Stopped before the flow starts, so the very first request gets no reply.
    m_server.stop();
    answerDialogs(DemoAddress, QStringLiteral("unused-name"));
    m_prompter.buttons = {QMessageBox::Yes, QMessageBox::Ok};
    runPasswordRecovery();
    EXPECT_FALSE(asked(Kind::Text));
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->icon, QMessageBox::Warning);
    EXPECT_TRUE(lastMessage()->text.startsWith(NoReplyText)) << lastMessage()->text.toStdString();
}

TEST_F(AccountRecoveryTest, ServerGoneBeforeTheResetGetsTheUnreachableWarning)
{
    answerDialogs(DemoAddress, QStringLiteral("dana-renamed"));
    m_prompter.buttons = {QMessageBox::Yes, QMessageBox::Ok};
    m_prompter.texts = {QString::fromUtf8(testserver::UserNameResetCode)};
    // The server goes away while the user types the new name.
    const auto answer = m_prompter.onDialog;
    // Wraps the earlier answer: the code has been verified by the time the new-value dialog opens,
    // so stopping here leaves only the reset request without a server.
    m_prompter.onDialog = [this, answer](QDialog& dialog) {
        if (qobject_cast<ConfirmTextValueDialog*>(&dialog) != nullptr)
            m_server.stop();
        return answer(dialog);
    };
    runUserNameRecovery();
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->icon, QMessageBox::Warning);
    EXPECT_TRUE(lastMessage()->text.startsWith(NoReplyText)) << lastMessage()->text.toStdString();
}

struct RefusedResetCase {
    const char* label;
    bool password;
    std::int32_t majorErcode;
    const char* sqls;
    const char* text;
    const char* rawBody = nullptr;  // sent as it stands instead of a reply
};

class RefusedReset : public AccountRecoveryTest, public ::testing::WithParamInterface<RefusedResetCase> {};

// Whatever the server answers other than a reset carried out, the user is
// not told to look for a confirmation.
TEST_P(RefusedReset, WarnsThatNothingChanged)
{
    const RefusedResetCase& c = GetParam();
    // Replaces the handler for the opcode the case picks; the error code and body come from the
    // case.
    m_server.setHandler(c.password ? 35 : 37, [c](const testserver::Request&) {
        testserver::Outcome outcome;
        outcome.majorErcode = c.majorErcode;
        // For "NameOtherState", the error code is 0 and yet the body carries an SQL state. A
        // warning is still expected.
        if (c.sqls != nullptr) {
            brel::data::ResetUserNameReply reply;
            reply.mutable_sql_diag_rec()->set_sqls(c.sqls);
            outcome.body = reply.SerializeAsString();
        }
        if (c.rawBody != nullptr)
            outcome.body = c.rawBody;
        return outcome;
    });
    runResetWithItsCode(c.password);
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->icon, QMessageBox::Warning);
    EXPECT_EQ(lastMessage()->text, QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RefusedReset,
    ::testing::Values(
        RefusedResetCase{"NameErrorCode", false, 90, nullptr, "Your user name was not changed; please try again."},
        RefusedResetCase{"NameOtherState", false, 0, "42501", "Your user name was not changed; please try again."},
        RefusedResetCase{"PasswordErrorCode", true, 90, nullptr, "Your password was not changed; please try again."},
        RefusedResetCase{"PasswordSessionRefused", true, 66, nullptr,
                         "Your password was not changed; please try again."}),
    [](const auto& param) { return std::string(param.param.label); });

struct LostResetCase {
    const char* label;
    bool password;
    bool answerLost;  // the connection closes before the answer, else the answer does not parse
};

class LostReset : public AccountRecoveryTest, public ::testing::WithParamInterface<LostResetCase> {};

// The reset reached the server, but no answer came back that can be read: the
// server may have carried it out, so the user must not be told that nothing
// changed, only how to find out.
TEST_P(LostReset, SaysTheChangeMayHaveBeenMade)
{
    const LostResetCase& c = GetParam();
    // Captures this so the handler can set a fault on the server mid-request.
    m_server.setHandler(c.password ? 35 : 37, [this, c](const testserver::Request&) {
        testserver::Outcome outcome;
        if (c.answerLost)
            m_server.setFault(testserver::Fault::CloseBeforeHeader);
        else
            outcome.body = "\xff\xff\xff";
        return outcome;
    });
    runResetWithItsCode(c.password);
    // The fault is cleared so nothing later in this test meets it.
    m_server.setFault(testserver::Fault::None);
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->icon, QMessageBox::Warning);
    const QString what = c.password ? QStringLiteral("password") : QStringLiteral("user name");
    EXPECT_EQ(lastMessage()->text,
              QStringLiteral("No readable answer came from the server, so your %1 may or may not have been changed. "
                             "To find out, log on with the new %1; if it is refused, your current %1 still holds.")
                  .arg(what));
}

INSTANTIATE_TEST_SUITE_P(Replies, LostReset,
                         ::testing::Values(LostResetCase{"NameReplyThatDoesNotParse", false, false},
                                           LostResetCase{"NameAnswerLost", false, true},
                                           LostResetCase{"PasswordReplyThatDoesNotParse", true, false},
                                           LostResetCase{"PasswordAnswerLost", true, true}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(AccountRecoveryTest, DispatcherKeepsTheFlowsServerAddress)
{
    answerDialogs(DemoAddress, QStringLiteral("unused-name"));
    // Only Yes is queued, so the flow reaches the code prompt and goes no further.
    m_prompter.buttons = {QMessageBox::Yes};
    runUserNameRecovery();  // the code prompt is cancelled
    EXPECT_TRUE(asked(Kind::Text));
    // The flow must have replaced SetUp's "localhost":1024 with the loopback test server's address
    // and port.
    EXPECT_EQ(MessageDispatcher::getServerName(), "127.0.0.1");
    EXPECT_EQ(MessageDispatcher::getServerPort(), m_server.port());
}

}  // namespace

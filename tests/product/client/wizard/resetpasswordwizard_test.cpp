// The password change through the console's Reset Password command, logged
// on against the loopback test server: the user is authenticated again from
// what the session holds, the requirement boxes and the light follow what is
// typed, and the new password counts only once the server took it.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QTest>
#include <QTextEdit>
#include <QWizard>

#include "cryptographer.h"
#include "dbid.h"
#include "demostore.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "registry.h"
#include "resetpasswordwizard.h"
#include "serverreplies.h"
#include "updateuserreply3.pb.h"
#include "windowharness.h"

namespace {

using utils::ScriptedPrompter;

// `SetUp` stores this password for account 1 and logs on with it, so the server and the session
// start from the same value. It has length 9 and holds a lowercase letter, an uppercase letter, a
// digit and the symbol '-', which is why the TheCurrentPassword case expects all five requirement
// boxes to be checked.
constexpr const char* CurrentPassword = "Old-Pass1";
// Page ids as QWizard numbers them. `authenticate`'s first `next()` leaves the opening page for
// `AuthenticatePage`, and its second `next()` reaches `ReinitializePage` only if the typed name
// and password are accepted.
constexpr int AuthenticatePage = 1;
constexpr int ReinitializePage = 2;
constexpr int ConfirmationPage = 3;

// Every call returns the one process-wide `Registry`. With `ACE_Null_Mutex`, creating the
// singleton takes no real lock.
Registry& TheRegistry()
{
    return *ACE_Singleton<Registry, ACE_Null_Mutex>::instance();
}

// `findChild` searches every descendant of the page by object name and type, and returns null if
// nothing matches. Callers dereference the result directly, so the object names used here must
// match the page's widgets.
template <class Widget>
Widget* Find(QWizard& wizard, int page, const char* name)
{
    return wizard.page(page)->findChild<Widget*>(QLatin1String(name));
}

// Compares the reinitialize page's logo with the traffic-light resource of that colour; for
// example, "red" becomes ":icons/32x32/trafficlight_red.png". Both sides are turned into `QImage`
// so the comparison covers size, format and every pixel.
bool ShowsLight(QWizard& wizard, const char* colour)
{
    const QImage shown = wizard.page(ReinitializePage)->pixmap(QWizard::LogoPixmap).toImage();
    return shown == QPixmap(QStringLiteral(":icons/32x32/trafficlight_%1.png").arg(QLatin1String(colour))).toImage();
}

// Each test gets a fresh harness. `SetUp` rewrites account 1, logs on with it, and then empties
// the prompter's record, so every check sees only what the test itself caused.
class ResetPassword : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nothing below can talk to the server unless the harness came up.
        ASSERT_TRUE(client.ready());
        {
            // A current password that itself meets the rules, so that reusing
            // it is refused for being the current one and nothing else.
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            // The store is shared with the server, so the account is replaced while holding the
            // store's mutex.
            client.store().accounts[1] =
                testserver::MakeAccount(1, testserver::DemoUserName, CurrentPassword, "Dana", "Demo", 0);
        }
        // Logging on with the password just stored puts that password into the session, which
        // `sessionTakes` later reads back.
        ASSERT_TRUE(client.logOn(testserver::DemoUserName, CurrentPassword));
        // The prompts raised while logging on are dropped, so `warnings()` counts only the test's
        // own.
        client.prompter().calls.clear();
    }

    // Runs the console's command; script drives the wizard from its first page.
    void run(std::function<int(QWizard&)> script)
    {
        // The prompter hands the wizard to this script, and the script's return value becomes the
        // wizard's result. Returning `QDialog::Rejected` ends the command without committing
        // anything.
        client.prompter().onWizard = std::move(script);
        // An `ASSERT` inside a void helper returns only from the helper, so if `trigger` fails the
        // calling test keeps running with its locals at their initial values; for example,
        // `pageAfter` stays at -1.
        ASSERT_TRUE(client.trigger("ResetPassword"));
    }

    // The text goes in key by key, so the page reacts as it would to a user typing. The second
    // `next()` asks the page to validate: a refusal leaves the wizard on `AuthenticatePage` and
    // raises a warning.
    static void authenticate(QWizard& wizard, const QString& name, const QString& password)
    {
        wizard.next();
        QTest::keyClicks(Find<QLineEdit>(wizard, AuthenticatePage, "userName"), name);
        QTest::keyClicks(Find<QLineEdit>(wizard, AuthenticatePage, "currentPassword"), password);
        wizard.next();
    }

    // The confirmation is typed only when its field is enabled. The cases enable it only once the
    // light is green, so a disabled field keeps its empty text.
    static void typeNewPassword(QWizard& wizard, const QString& password, const QString& confirmation)
    {
        QTest::keyClicks(Find<QLineEdit>(wizard, ReinitializePage, "enterNewPassword"), password);
        QLineEdit* confirm = Find<QLineEdit>(wizard, ReinitializePage, "confirmNewPassword");
        if (confirm->isEnabled())
            QTest::keyClicks(confirm, confirmation);
    }

    // Keeps only message boxes with the warning icon, in the order they were raised. The
    // `const_cast` lets this const member reach `prompter()`.
    std::vector<ScriptedPrompter::Call> warnings() const
    {
        std::vector<ScriptedPrompter::Call> found;
        for (const ScriptedPrompter::Call& call : const_cast<harness::WindowHarness&>(client).prompter().calls) {
            if (call.kind == ScriptedPrompter::Kind::Message && call.icon == QMessageBox::Warning)
                found.push_back(call);
        }
        return found;
    }

    // Returns the value the server holds for account 1. Tests only compare it before and after a
    // change and never interpret it.
    std::string storedPassword()
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return client.store().accounts[1].user.user_security_descriptor().password();
    }

    // Hashes the plain password and asks the `Cryptographer` whether that hash matches the user
    // password the `Registry` keeps for the session. A true result means the session would
    // authenticate the user with that password.
    static bool sessionTakes(const char* password)
    {
        return Cryptographer::instance()->decodePassword(Cryptographer::instance()->hashPassword(password),
                                                         TheRegistry().getUserPassword());
    }

    // The tests reach the loopback server, its store and the scripted prompter through this
    // harness.
    harness::WindowHarness client;
};

// ---- authentication ------------------------------------------------------

struct AuthenticateCase {
    // Used by the name generator as the test name's suffix, so it must be a valid gtest name:
    // letters, digits and underscores only.
    const char* label;
    const char* userName;
    const char* password;
    const char* warning;  // null: the wizard moves on
};

class ResetPasswordAuthenticate : public ResetPassword, public ::testing::WithParamInterface<AuthenticateCase> {};

// With no expected warning, the wizard must reach `ReinitializePage` silently. Otherwise it must
// stay on `AuthenticatePage`, keep the typed name, and raise exactly one warning.
TEST_P(ResetPasswordAuthenticate, ChecksTheTypedNameAndPasswordAgainstTheSession)
{
    const AuthenticateCase& c = GetParam();
    // -1 matches no page id, so a script that never ran fails the page checks below.
    int pageAfter = -1;
    QString nameAfter;
    run([&](QWizard& wizard) {
        authenticate(wizard, QString::fromUtf8(c.userName), QString::fromUtf8(c.password));
        pageAfter = wizard.currentId();
        nameAfter = Find<QLineEdit>(wizard, AuthenticatePage, "userName")->text();
        // The test ends here after inspecting the page, without reaching any later page.
        return QDialog::Rejected;
    });
    if (c.warning == nullptr) {
        EXPECT_EQ(pageAfter, ReinitializePage);
        EXPECT_TRUE(warnings().empty());
        return;
    }
    EXPECT_EQ(pageAfter, AuthenticatePage);
    EXPECT_EQ(nameAfter, QString::fromUtf8(c.userName));
    const auto shown = warnings();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Reset Password Authentication"));
    EXPECT_EQ(shown[0].text, QString::fromUtf8(c.warning));
}

// The typed name must match the session's name exactly: "Demo" differs only in case and "demo "
// only by a trailing blank, yet both are refused as invalid. Only "demo" with the right password
// is accepted, and the wrong password differs from it in its last digit alone.
INSTANTIATE_TEST_SUITE_P(
    TypedValues, ResetPasswordAuthenticate,
    ::testing::Values(AuthenticateCase{"EmptyName", "", CurrentPassword, "Your user name must be entered."},
                      AuthenticateCase{"EmptyPassword", "demo", "", "Your current password must be entered."},
                      AuthenticateCase{"NameInOtherCase", "Demo", CurrentPassword,
                                       "An invalid user name has been entered."},
                      AuthenticateCase{"NameWithBlank", "demo ", CurrentPassword,
                                       "An invalid user name has been entered."},
                      AuthenticateCase{"WrongPassword", "demo", "Old-Pass2", "An invalid password has been entered."},
                      AuthenticateCase{"Right", "demo", CurrentPassword, nullptr}),
    [](const ::testing::TestParamInfo<AuthenticateCase>& testInfo) { return std::string(testInfo.param.label); });

// ---- requirement boxes, light and Commit -----------------------------------

constexpr const char* Plain[] = {"The new password must contain at least 1 lowercase character",
                                 "The new password must contain at least 1 uppercase character",
                                 "The new password must contain at least 1 digit",
                                 // The label doubles the ampersand, which shows it as one.
                                 "!  #  $  %  &&  (  )  *  +  ,  -  .  /  :  ;  <  =  >  ?  @  [  \\  ]  ^  _  `  {  |  "
                                 "}  ~"};
// These replace the `Plain` wording on the four class boxes, one box at a time. A case's `texts`
// string picks the wording per box; for example, "pppo" for abcDE1 gives only the symbol box the
// optional wording.
constexpr const char* Optional[] = {"Password must contain at least 1 lowercase character (optional)",
                                    "Password must contain at least 1 uppercase character (optional)",
                                    "Password must contain at least 1 digit (optional)",
                                    "Password must contain at least 1 symbol (optional)"};

// The two strings index different boxes. `checked` covers all five boxes, starting with the length
// box, while `texts` covers only the four class boxes, since the length box has no second wording.
// Every case expects Commit to be refused with `warning`.
struct RequirementCase {
    const char* label;
    const char* typed;
    const char* confirmation;
    const char* checked;  // length, lowercase, uppercase, digit, symbol: 'x' checked
    const char* texts;    // the four class boxes: 'p' plain, 'o' optional
    const char* light;
    bool confirmEnabled;
    const char* warning;  // on Commit
};

class ResetPasswordRequirements : public ResetPassword, public ::testing::WithParamInterface<RequirementCase> {};

// Every case here is refused: after Next the wizard stays on `ReinitializePage`, raises one
// warning titled "Reset Password Settings", and the session still holds the current password.
TEST_P(ResetPasswordRequirements, FollowTheTypedPasswordAndGuardCommit)
{
    const RequirementCase& c = GetParam();
    run([&](QWizard& wizard) {
        authenticate(wizard, QStringLiteral("demo"), QString::fromUtf8(CurrentPassword));
        EXPECT_EQ(wizard.currentId(), ReinitializePage);
        typeNewPassword(wizard, QString::fromUtf8(c.typed), QString::fromUtf8(c.confirmation));
        const char* boxes[] = {"lengthRequirement", "lowercaseRequirement", "uppercaseRequirement",
                               "numberRequirement", "symbolRequirement"};
        // Only 'x' counts as checked; any other character, such as '-', means the box must be
        // clear.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Find<QCheckBox>(wizard, ReinitializePage, boxes[i])->isChecked(), c.checked[i] == 'x') << boxes[i];
        // The offset of one skips the length box, so `texts[0]` belongs to the lowercase box.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Find<QCheckBox>(wizard, ReinitializePage, boxes[i + 1])->text(),
                      QString::fromUtf8(c.texts[i] == 'o' ? Optional[i] : Plain[i]))
                << boxes[i + 1];
        }
        EXPECT_TRUE(ShowsLight(wizard, c.light));
        EXPECT_EQ(Find<QLineEdit>(wizard, ReinitializePage, "confirmNewPassword")->isEnabled(), c.confirmEnabled);
        // Commit is pressed with the inputs these cases give, and the wizard is expected to refuse
        // it.
        wizard.next();
        EXPECT_EQ(wizard.currentId(), ReinitializePage);
        return QDialog::Rejected;
    });
    const auto shown = warnings();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Reset Password Settings"));
    EXPECT_EQ(shown[0].text, QString::fromUtf8(c.warning));
    // Nothing was committed, so the session must still authenticate with the old password.
    EXPECT_TRUE(sessionTakes(CurrentPassword));
}

// The light follows the typed password. "aB3$e" has all four classes but only five characters, so
// the length box stays clear and the light is red. "abcDEF" is long enough but has two classes, so
// the light is yellow. "abcDE1" reaches three classes, so the light turns green and the
// confirmation field is enabled. The quote characters count as no symbol because the symbol list
// in `Plain` leaves them out.
INSTANTIATE_TEST_SUITE_P(
    TypedPasswords, ResetPasswordRequirements,
    ::testing::Values(
        RequirementCase{"FiveOfFourClasses", "aB3$e", "", "-xxxx", "oooo", "red", false,
                        "A new password must have a length of at least 6 characters."},
        RequirementCase{"SixLettersOfTwoCases", "abcDEF", "", "xxx--", "pppp", "yellow", false,
                        "A new password must satisfy at least 3 of the optional requirements."},
        RequirementCase{"QuotesAreNoSymbol", "ab\"'CD", "", "xxx--", "pppp", "yellow", false,
                        "A new password must satisfy at least 3 of the optional requirements."},
        RequirementCase{"ThreeClassesUnconfirmed", "abcDE1", "", "xxxx-", "pppo", "green", true,
                        "You must confirm your new password."},
        RequirementCase{"ConfirmationDiffers", "abcDE1", "abcDE2", "xxxx-", "pppo", "green", true,
                        "The text entered in the confirmation field is not equal to the new password."},
        RequirementCase{"TheCurrentPassword", CurrentPassword, CurrentPassword, "xxxxx", "oooo", "green", true,
                        "Your new password must be different from your current password."}),
    [](const ::testing::TestParamInfo<RequirementCase>& testInfo) { return std::string(testInfo.param.label); });

// Deleting everything must take the page back to its empty state: confirmation disabled and
// cleared, light red, boxes unchecked, and the symbol box in its optional wording again.
TEST_F(ResetPassword, DeletingTheWholePasswordTurnsTheLightRedAndKeepsTheTexts)
{
    run([&](QWizard& wizard) {
        authenticate(wizard, QStringLiteral("demo"), QString::fromUtf8(CurrentPassword));
        typeNewPassword(wizard, QStringLiteral("aB3$efg"), QStringLiteral("aB3$efg"));
        QLineEdit* password = Find<QLineEdit>(wizard, ReinitializePage, "enterNewPassword");
        // Selecting all and pressing Delete empties the field in a single edit rather than one
        // character at a time.
        password->selectAll();
        QTest::keyClick(password, Qt::Key_Delete);
        QLineEdit* confirm = Find<QLineEdit>(wizard, ReinitializePage, "confirmNewPassword");
        EXPECT_FALSE(confirm->isEnabled());
        EXPECT_TRUE(confirm->text().isEmpty());
        EXPECT_TRUE(ShowsLight(wizard, "red"));
        EXPECT_FALSE(Find<QCheckBox>(wizard, ReinitializePage, "lengthRequirement")->isChecked());
        EXPECT_FALSE(Find<QCheckBox>(wizard, ReinitializePage, "symbolRequirement")->isChecked());
        EXPECT_EQ(Find<QCheckBox>(wizard, ReinitializePage, "symbolRequirement")->text(),
                  QString::fromUtf8(Optional[3]));
        return QDialog::Rejected;
    });
}

// A mnemonic would hide the ampersand and make Alt+( tick a box the user
// cannot change.
TEST_F(ResetPassword, RequirementPageTakesNoMnemonicAndOpensInThePasswordField)
{
    run([&](QWizard& wizard) {
        authenticate(wizard, QStringLiteral("demo"), QString::fromUtf8(CurrentPassword));
        EXPECT_EQ(wizard.currentId(), ReinitializePage);
        // When the page opens, focus must already be on the new-password field.
        EXPECT_EQ(wizard.focusWidget(), Find<QLineEdit>(wizard, ReinitializePage, "enterNewPassword"));
        // `QKeySequence::mnemonic` returns the Alt shortcut a text would create. An empty result
        // means no box gets one, since the label's doubled ampersand is an escaped '&' and not a
        // marker.
        for (const char* name : {"lengthRequirement", "lowercaseRequirement", "uppercaseRequirement",
                                 "numberRequirement", "symbolRequirement"})
            EXPECT_TRUE(QKeySequence::mnemonic(Find<QCheckBox>(wizard, ReinitializePage, name)->text()).isEmpty())
                << name;
        // The texts set again as the password is typed.
        typeNewPassword(wizard, QStringLiteral("ab"), QString());
        // Typing "ab" gives a single class, which changes the symbol box to its `Plain` wording.
        // That wording must still show the doubled ampersand.
        const QString symbols = Find<QCheckBox>(wizard, ReinitializePage, "symbolRequirement")->text();
        EXPECT_TRUE(QKeySequence::mnemonic(symbols).isEmpty());
        EXPECT_TRUE(symbols.contains(QStringLiteral("%  &&  (")));
        return QDialog::Rejected;
    });
}

// ---- the change ------------------------------------------------------------

TEST_F(ResetPassword, RefusedChangeKeepsTheOldPasswordAndSaysSo)
{
    // A snapshot taken before the change, so the test can show the server's value never moved.
    const std::string before = storedPassword();
    // The test expects a reply whose return code is 0 to be read as a refusal from the server.
    client.server().setHandler(common::UpdateUser, [](const testserver::Request&) {
        brel::data::UpdateUserReply reply;
        reply.mutable_sql_diag_rec();
        reply.set_return_code(0);
        return testserver::Answer(reply);
    });
    int pageAfter = -1;
    run([&](QWizard& wizard) {
        authenticate(wizard, QStringLiteral("demo"), QString::fromUtf8(CurrentPassword));
        // "abcdefGHIJ12" has 12 characters and three classes, with no symbol and a matching
        // confirmation. It passes every check on the page, so only the server can refuse it.
        typeNewPassword(wizard, QStringLiteral("abcdefGHIJ12"), QStringLiteral("abcdefGHIJ12"));
        wizard.next();
        pageAfter = wizard.currentId();
        return QDialog::Rejected;
    });
    // A refused change leaves the user on the page where the password was typed.
    EXPECT_EQ(pageAfter, ReinitializePage);
    const auto shown = warnings();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Your password cannot be reset at this time. Your current password is unchanged."));
    // Both sides are unchanged: the session still takes the old password, and the server kept its
    // value.
    EXPECT_TRUE(sessionTakes(CurrentPassword));
    EXPECT_EQ(storedPassword(), before);
}

// The server took the new password but its answer never came: the user must
// not be told that the old one still holds.
TEST_F(ResetPassword, LostAnswerSaysTheChangeMayHaveBeenMade)
{
    // Only the server's copy is compared here, because the client never learns whether the change
    // was applied.
    const std::string before = storedPassword();
    int pageAfter = -1;
    run([&](QWizard& wizard) {
        authenticate(wizard, QStringLiteral("demo"), QString::fromUtf8(CurrentPassword));
        typeNewPassword(wizard, QStringLiteral("abcdefGHIJ12"), QStringLiteral("abcdefGHIJ12"));
        // The fault is active only for this one Next. The server applies the update but closes the
        // connection before the reply header is sent.
        client.server().setFault(testserver::Fault::CloseBeforeHeader);
        wizard.next();
        // Clearing the fault lets any later request made through the harness be answered normally.
        client.server().setFault(testserver::Fault::None);
        pageAfter = wizard.currentId();
        return QDialog::Rejected;
    });
    // This check establishes the premise: the server really did store a new value, so the test's
    // message claim applies.
    ASSERT_NE(storedPassword(), before);
    EXPECT_EQ(pageAfter, ReinitializePage);
    const auto shown = warnings();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("No answer came from the server, so your password may or may not have been changed. "
                             "To find out, log off and log on with the new password; if it is refused, your "
                             "current password still holds."));
}

// After a successful commit, the new password is what counts, both for this session and for a
// later log-on.
TEST_F(ResetPassword, GoodChangeIsConfirmedAndTakesTheNextLogOn)
{
    QString confirmation;
    run([&](QWizard& wizard) {
        authenticate(wizard, QStringLiteral("demo"), QString::fromUtf8(CurrentPassword));
        typeNewPassword(wizard, QStringLiteral("abcdefGHIJ12"), QStringLiteral("abcdefGHIJ12"));
        wizard.next();
        EXPECT_EQ(wizard.currentId(), ConfirmationPage);
        // Back is disabled on the confirmation page, so a change that has been committed cannot be
        // submitted a second time.
        EXPECT_FALSE(wizard.button(QWizard::BackButton)->isEnabled());
        confirmation = Find<QTextEdit>(wizard, ConfirmationPage, "confirmation")->toPlainText();
        wizard.button(QWizard::FinishButton)->click();
        // The script returns whatever result Finish left on the wizard, not a fixed code.
        return wizard.result();
    });
    EXPECT_TRUE(warnings().empty());
    // The summary starts with the length, 12, then lists the three classes the password meets. It
    // does not mention the symbol class, which the password lacks.
    EXPECT_TRUE(confirmation.startsWith(QStringLiteral("The length of your new password is 12 characters.")))
        << confirmation.toStdString();
    EXPECT_TRUE(confirmation.contains(QStringLiteral(
        "Password must contain at least 1 lowercase character\nPassword must contain at least 1 uppercase "
        "character\nPassword must contain at least 1 digit")))
        << confirmation.toStdString();
    EXPECT_FALSE(confirmation.contains(QStringLiteral("symbol")));
    // The session now holds the new password.
    EXPECT_TRUE(sessionTakes("abcdefGHIJ12"));

    // A new run in the same session authenticates only with the new password.
    int pageWithOld = -1;
    // This is a second run of the command within the same session.
    run([&](QWizard& wizard) {
        authenticate(wizard, QStringLiteral("demo"), QString::fromUtf8(CurrentPassword));
        pageWithOld = wizard.currentId();
        return QDialog::Rejected;
    });
    // The old password is now refused at authentication.
    EXPECT_EQ(pageWithOld, AuthenticatePage);

    ASSERT_TRUE(client.logOff());
    // Log-off ends the program; each log-on after it is that of a new run,
    // which starts without a session.
    MessageDispatcher::setSessionId(DbId::m_NullId);
    // The server refuses the old password for a fresh log-on as well.
    EXPECT_FALSE(client.logOn(testserver::DemoUserName, CurrentPassword));
    // The session id is reset again, so this attempt also starts without a session.
    MessageDispatcher::setSessionId(DbId::m_NullId);
    EXPECT_TRUE(client.logOn(testserver::DemoUserName, "abcdefGHIJ12"));
}

}  // namespace

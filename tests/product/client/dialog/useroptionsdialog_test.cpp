// The user options through the console's Options command, logged on
// against the loopback test server: what the dialog shows is what the
// server holds, a saved choice reaches the server, the e-mail address and
// multi-factor authentication change only with the e-mailed code, and a
// failure is said rather than lost.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "confirmtextvaluedialog.h"
#include "consoleview.h"
#include "dbid.h"
#include "ercode.h"
#include "messagedispatcher.h"
#include "registry.h"
#include "updateuserreply3.pb.h"
#include "useroptionsdialog.h"
#include "userselect.h"
#include "userservice.h"
#include "windowharness.h"

namespace {

using utils::ScriptedPrompter;

// The client's copy of the session user, read from the process-wide registry singleton. Tests
// compare it with the server store to see that the client copy was updated as well.
brel::data::User& SessionUser()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser();
}

// The widgets of the options dialog, found by name.
struct OptionsView {
    // The dialog must hold a button box named "buttons", because it is dereferenced here. The
    // other lookups simply yield null when a name is absent.
    explicit OptionsView(QDialog& dialog)
        : dialog(dialog)
        , documentShared(dialog.findChild<QCheckBox*>(QStringLiteral("documentSharedNotifications")))
        , messageReceived(dialog.findChild<QCheckBox*>(QStringLiteral("messageReceivedNotifications")))
        , multiFactorStatus(dialog.findChild<QCheckBox*>(QStringLiteral("multiFactorStatus")))
        , emailAddress(dialog.findChild<QLineEdit*>(QStringLiteral("emailAddress")))
        , setEmailAddress(dialog.findChild<QPushButton*>(QStringLiteral("setEmailAddress")))
        , multiFactor(dialog.findChild<QPushButton*>(QStringLiteral("multiFactor")))
        , save(dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttons"))->button(QDialogButtonBox::Save))
        , notRead(dialog.findChild<QLabel*>(QStringLiteral("notRead")))
    {
    }
    // Presses Save as the user would; the result the dialog then has.
    int pressSave() const
    {
        // click() emits the button's signals before returning, so whatever the dialog does on Save
        // has already set its result when it is read.
        save->click();
        return dialog.result();
    }

    // The pointers are children of the dialog and are usable only while it is open, that is,
    // inside the script.
    QDialog& dialog;
    QCheckBox* documentShared;
    QCheckBox* messageReceived;
    QCheckBox* multiFactorStatus;
    QLineEdit* emailAddress;
    QPushButton* setEmailAddress;
    QPushButton* multiFactor;
    QPushButton* save;
    QLabel* notRead;
};

// Logs the demo user on against the harness's test server. Each test scripts the dialogs it
// expects with answerOptions, opens them with runOptions, then checks the store, the session user
// and the recorded prompts.
class UserOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
        // Prompts from the log-on are dropped, so boxes, warnings and codePrompts count only what
        // the test itself triggers.
        client.prompter().calls.clear();
    }

    // Answers the next Options command: script acts on the open dialog and
    // gives its result; an e-mail address confirmation is typed as address,
    // and the multi-factor confirmation box answered with proceed.
    void answerOptions(std::function<int(OptionsView&)> script)
    {
        // Replaces any earlier handler and is called for each dialog the prompter meets. It reads
        // address and proceed through this at call time, so a script that changes them affects the
        // confirmation dialogs and boxes that come after.
        client.prompter().onDialog = [this, script](QDialog& dialog) -> int {
            if (dynamic_cast<UserOptionsDialog*>(&dialog) != nullptr) {
                OptionsView view(dialog);
                return script(view);
            }
            // Both fields of a text-value confirmation get the same address, so they always match;
            // its title is kept in confirmTitles before OK is clicked.
            if (dynamic_cast<ConfirmTextValueDialog*>(&dialog) != nullptr) {
                confirmTitles.push_back(dialog.windowTitle());
                QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("value")), address);
                QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("confirmation")), address);
                dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
                return dialog.result();
            }
            if (qobject_cast<QMessageBox*>(&dialog) != nullptr) {
                boxTitles.push_back(dialog.windowTitle());
                // Every message box is answered Ok or Cancel according to proceed at the moment it
                // shows, and its title is appended to boxTitles.
                return proceed ? QMessageBox::Ok : QMessageBox::Cancel;
            }
            // Any other dialog is rejected.
            return QDialog::Rejected;
        };
    }

    // The script's effects are checked after this returns, so the dialog and every box it opens
    // have been answered by then.
    bool runOptions() { return client.trigger("Options"); }

    // The demo user is entry 1 of the store's accounts. Each of these accessors takes the store
    // mutex for its single read or write.
    std::uint32_t storedProperties()
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return client.store().accounts[1].user.user_properties();
    }
    void storeProperties(std::uint32_t properties)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().accounts[1].user.set_user_properties(properties);
    }
    std::string storedAddress()
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return client.store().accounts[1].user.user_email_address();
    }
    // The texts of the message boxes of one kind, in order.
    std::vector<QString> boxes(QMessageBox::Icon icon)
    {
        std::vector<QString> texts;
        for (const ScriptedPrompter::Call& call : client.prompter().calls) {
            if (call.kind == ScriptedPrompter::Kind::Message && call.icon == icon)
                texts.push_back(call.text);
        }
        return texts;
    }
    std::vector<QString> warnings() { return boxes(QMessageBox::Warning); }
    // Text prompts are where codes are typed; their titles tell which code was asked for.
    std::vector<QString> codePrompts()
    {
        std::vector<QString> titles;
        for (const ScriptedPrompter::Call& call : client.prompter().calls) {
            if (call.kind == ScriptedPrompter::Kind::Text)
                titles.push_back(call.title);
        }
        return titles;
    }

    // address is typed into confirmation dialogs and proceed answers message boxes. A test may
    // change either before or during its script.
    harness::WindowHarness client;
    QString address;
    bool proceed = true;
    std::vector<QString> confirmTitles;
    std::vector<QString> boxTitles;
};

// ---- notifications ------------------------------------------------------

struct NotificationCase {
    // stored is put into the store before the dialog opens; expected is what both the store and
    // the session must hold after Save.
    std::uint32_t stored;
    bool documentShared;
    bool messageReceived;
    std::uint32_t expected;
};

class UserOptionsNotifications : public UserOptions, public ::testing::WithParamInterface<NotificationCase> {};

TEST_P(UserOptionsNotifications, ReachTheServerAndLeaveTheOtherBitsAlone)
{
    const NotificationCase& c = GetParam();
    storeProperties(c.stored);
    bool shownDocumentShared = false;
    bool shownMessageReceived = false;
    answerOptions([&](OptionsView& view) {
        shownDocumentShared = view.documentShared->isChecked();
        shownMessageReceived = view.messageReceived->isChecked();
        // What the dialog showed is read before anything is changed, so the checks below see the
        // boxes as loaded from the stored bits.
        view.documentShared->setChecked(c.documentShared);
        view.messageReceived->setChecked(c.messageReceived);
        return view.pressSave();
    });
    ASSERT_TRUE(runOptions());
    // Bit 0x2 drives the document-shared box and bit 0x4 the message-received box.
    EXPECT_EQ(shownDocumentShared, (c.stored & 0x2u) != 0);
    EXPECT_EQ(shownMessageReceived, (c.stored & 0x4u) != 0);
    // Both the server store and the client's session must hold the new value.
    EXPECT_EQ(storedProperties(), c.expected);
    EXPECT_EQ(SessionUser().user_properties(), c.expected);
    EXPECT_EQ(boxes(QMessageBox::Information), std::vector<QString>{QStringLiteral("Your user options have been set.")});
    EXPECT_TRUE(warnings().empty());
}

// In the worked cases, 0xF0000006 with both boxes cleared gives 0xF0000000, and 0x1F2 with both
// set gains 0x4 to give 0x1F6. Only bits 0x2 and 0x4 move.
INSTANTIATE_TEST_SUITE_P(Choices, UserOptionsNotifications,
                         ::testing::Values(NotificationCase{0x0u, true, false, 0x2u},
                                           NotificationCase{0x0u, false, true, 0x4u},
                                           NotificationCase{0xF0000006u, false, false, 0xF0000000u},
                                           NotificationCase{0x000001F2u, true, true, 0x000001F6u}));

// Only reads the dialog: it is rejected without any action.
TEST_F(UserOptions, ShowTheAddressAndTheStateTheServerHolds)
{
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // An address is put straight into the store, so the field must show the stored value.
        client.store().accounts[1].user.set_user_email_address("dana@example.org");
    }
    QString shownAddress;
    QString status;
    QString button;
    bool statusEnabled = true;
    bool readOnly = false;
    answerOptions([&](OptionsView& view) {
        shownAddress = view.emailAddress->text();
        status = view.multiFactorStatus->text();
        button = view.multiFactor->text();
        statusEnabled = view.multiFactorStatus->isEnabled();
        readOnly = view.emailAddress->isReadOnly();
        return static_cast<int>(QDialog::Rejected);
    });
    ASSERT_TRUE(runOptions());
    EXPECT_EQ(shownAddress, QStringLiteral("dana@example.org"));
    EXPECT_EQ(status, QStringLiteral("Multi-factor authentication is disabled for your account"));
    EXPECT_EQ(button, QStringLiteral("Enable multi-factor authentication for your account..."));
    // The multi-factor box only reports the state and the address field is read-only, so both
    // change only through their buttons.
    EXPECT_FALSE(statusEnabled);
    EXPECT_TRUE(readOnly);
    // A rejected dialog sends no user update to the server.
    EXPECT_EQ(client.users().updatesReceived(), 0);
}

// ---- e-mail address -----------------------------------------------------

enum class AddressFault { None, NoCode, ResetFails, ResetAnswerLost };

// A named flow for the set-address button. typedCode answers the code prompt, fault bends the
// server, warning is the only warning expected, and changed tells whether the new address must end
// up stored.
struct AddressCase {
    const char* name;
    const char* address;
    std::optional<const char*> typedCode;  // no value: the code prompt is cancelled
    AddressFault fault;
    const char* warning;  // nullptr: none
    bool changed;
};

class UserOptionsAddress : public UserOptions, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(UserOptionsAddress, ChangesOnlyWithTheCodeTheServerTakesIn)
{
    const AddressCase& c = GetParam();
    const std::string before = storedAddress();
    // In the NoCode case, request 74 gets an empty outcome, and the dialog must then give the
    // no-code warning.
    if (c.fault == AddressFault::NoCode) {
        client.server().setHandler(74, [](const testserver::Request&) { return testserver::Outcome{}; });
    } else if (c.fault == AddressFault::ResetFails) {
        // ResetFails answers request 36 with a database error code pair.
        client.server().setHandler(36, [](const testserver::Request&) {
            testserver::Outcome outcome;
            outcome.majorErcode = common::DatabaseExecuteStatementEr;
            outcome.minorErcode = 1;
            return outcome;
        });
    } else if (c.fault == AddressFault::ResetAnswerLost) {
        // ResetAnswerLost lets request 36 be handled but makes the server close the connection
        // before the reply header, so the client gets no answer.
        client.server().setHandler(36, [this](const testserver::Request&) {
            client.server().setFault(testserver::Fault::CloseBeforeHeader);
            return testserver::Outcome{};
        });
    }
    address = QString::fromUtf8(c.address);
    // Text prompts take their answers from the texts queue in order; nullopt answers the code
    // prompt as cancelled.
    if (c.typedCode)
        client.prompter().texts.push_back(QString::fromUtf8(*c.typedCode));
    else
        client.prompter().texts.push_back(std::nullopt);
    QString shownAfter;
    answerOptions([&](OptionsView& view) {
        view.setEmailAddress->click();
        // The fault is cleared as soon as the click returns, so it does not touch any later
        // request.
        client.server().setFault(testserver::Fault::None);
        shownAfter = view.emailAddress->text();
        // Cancelled afterwards: an address already changed stays changed.
        return static_cast<int>(QDialog::Rejected);
    });
    ASSERT_TRUE(runOptions());

    // The store, the session copy and the dialog's field must agree: the new address when it was
    // changed, the old one otherwise.
    const std::string expected = c.changed ? std::string(c.address) : before;
    EXPECT_EQ(storedAddress(), expected);
    EXPECT_EQ(SessionUser().user_email_address(), expected);
    EXPECT_EQ(shownAfter.toStdString(), expected);
    if (c.warning != nullptr) {
        EXPECT_EQ(warnings(), std::vector<QString>{QString::fromUtf8(c.warning)});
    } else {
        EXPECT_TRUE(warnings().empty());
    }
}

// Only the exact code counts. Blanks are stripped, so " R5E 8M2\t" passes, but letter case is not
// folded. An upper-case address or one without a final domain part changes nothing and gives no
// warning.
INSTANTIATE_TEST_SUITE_P(
    Flows, UserOptionsAddress,
    ::testing::Values(
        AddressCase{"RightCode", "dana@example.org", "R5E8M2", AddressFault::None, nullptr, true},
        AddressCase{"CodeTypedWithBlanks", "dana@example.org", " R5E 8M2\t", AddressFault::None, nullptr, true},
        AddressCase{"WrongCode", "dana@example.org", "R5E8M3", AddressFault::None,
                    "An invalid Email Address Reset Authorization Code has been entered.", false},
        AddressCase{"CodeInOtherLetterCase", "dana@example.org", "r5e8m2", AddressFault::None,
                    "An invalid Email Address Reset Authorization Code has been entered.", false},
        AddressCase{"AddressOfAnotherAccount", "mfa-demo@tessarin.invalid", "R5E8M2", AddressFault::None,
                    "The email address you entered is associated with another user.", false},
        AddressCase{"CodePromptCancelled", "dana@example.org", std::nullopt, AddressFault::None, nullptr, false},
        AddressCase{"UpperCaseAddressCannotBeConfirmed", "Dana@Example.org", "R5E8M2", AddressFault::None, nullptr,
                    false},
        AddressCase{"AddressWithoutALastDomainCannotBeConfirmed", "dana@example", "R5E8M2", AddressFault::None,
                    nullptr, false},
        AddressCase{"NoCodeIssued", "dana@example.org", "R5E8M2", AddressFault::NoCode,
                    "No authorization code could be requested at this time; please try again later.", false},
        AddressCase{"ResetFails", "dana@example.org", "R5E8M2", AddressFault::ResetFails,
                    "Your email address cannot be set at this time; it has not been changed.", false},
        // The server may have taken the address: "not changed" would be a guess.
        AddressCase{"ResetAnswerLost", "dana@example.org", "R5E8M2", AddressFault::ResetAnswerLost,
                    "No answer came from the server, so your email address may or may not have been changed. "
                    "Open the user options again to see the address the server holds.",
                    false}),
    [](const ::testing::TestParamInfo<AddressCase>& testInfo) { return std::string(testInfo.param.name); });

// ---- multi-factor authentication ---------------------------------------

TEST_F(UserOptions, EnablingWithTheCodeAsksForItAtTheNextLogOn)
{
    // The code has a blank inside, and it must still be taken as the enabling code.
    client.prompter().texts.push_back(QStringLiteral("N4B7 X1"));
    QString status;
    QString style;
    QString button;
    answerOptions([&](OptionsView& view) {
        // The click runs the whole enabling flow: the message box is answered Ok through proceed,
        // then the code prompt is answered from texts.
        view.multiFactor->click();
        status = view.multiFactorStatus->text();
        style = view.multiFactorStatus->styleSheet();
        button = view.multiFactor->text();
        EXPECT_TRUE(view.multiFactorStatus->isChecked());
        return view.pressSave();
    });
    ASSERT_TRUE(runOptions());
    EXPECT_EQ(boxTitles, std::vector<QString>{QStringLiteral("Enable Multi-Factor Authentication")});
    EXPECT_EQ(status, QStringLiteral("Multi-factor authentication is enabled for your account"));
    EXPECT_EQ(style, QStringLiteral("QCheckBox { color: green; }"));
    EXPECT_EQ(button, QStringLiteral("Disable multi-factor authentication for your account..."));
    // Bit 0x1 of the stored properties is set once Save has run.
    EXPECT_EQ(storedProperties() & 0x1u, 0x1u);
    EXPECT_TRUE(warnings().empty());

    ASSERT_TRUE(client.logOff());
    // Log-off ends the program; the next log-on is that of a new run, which
    // starts without a session.
    MessageDispatcher::setSessionId(DbId::m_NullId);
    client.prompter().calls.clear();
    // Exactly one code prompt during this log-on shows that the server now asks for the code.
    ASSERT_TRUE(client.logOn(testserver::DemoUserName, testserver::DemoPassword,
                             std::string(testserver::DemoMultiFactorCode)));
    int codePromptsAtLogOn = 0;
    for (const ScriptedPrompter::Call& call : client.prompter().calls)
        codePromptsAtLogOn += call.title == QStringLiteral("Multi-Factor Authentication Code") ? 1 : 0;
    EXPECT_EQ(codePromptsAtLogOn, 1);
}

TEST_F(UserOptions, EnablingThenCancellingStoresNothing)
{
    client.prompter().texts.push_back(QStringLiteral("N4B7X1"));
    answerOptions([&](OptionsView& view) {
        view.multiFactor->click();
        // The button now runs the disabling flow; its box is cancelled.
        proceed = false;
        view.multiFactor->click();
        return static_cast<int>(QDialog::Rejected);
    });
    ASSERT_TRUE(runOptions());
    EXPECT_EQ(boxTitles, (std::vector<QString>{QStringLiteral("Enable Multi-Factor Authentication"),
                                               QStringLiteral("Disable Multi-Factor Authentication Authorization Code")}));
    // The switch went through in the dialog but the dialog was rejected, so neither the store nor
    // the session gains bit 0x1.
    EXPECT_EQ(storedProperties() & 0x1u, 0u);
    EXPECT_EQ(SessionUser().user_properties() & 0x1u, 0u);
    EXPECT_EQ(client.users().updatesReceived(), 0);
}

TEST_F(UserOptions, DisablingNeedsItsOwnCode)
{
    // The account starts with multi-factor authentication on.
    storeProperties(0x1u);
    // The enabling code does not switch it off; the disabling one does.
    client.prompter().texts = {QStringLiteral("N4B7X1"), QStringLiteral("F9C3Z6")};
    bool afterWrongCode = false;
    answerOptions([&](OptionsView& view) {
        view.multiFactor->click();
        // Read after the first, wrong code: the box must still be checked.
        afterWrongCode = view.multiFactorStatus->isChecked();
        view.multiFactor->click();
        return view.pressSave();
    });
    ASSERT_TRUE(runOptions());
    EXPECT_TRUE(afterWrongCode);
    EXPECT_EQ(warnings(), std::vector<QString>{QStringLiteral(
                              "An invalid Disable Multi-Factor Authentication Authorization Code has been entered.")});
    // Each click asks for the disabling code once, under the same title.
    EXPECT_EQ(codePrompts(), (std::vector<QString>{QStringLiteral("Disable Multi-Factor Authentication Authorization Code"),
                                                   QStringLiteral("Disable Multi-Factor Authentication Authorization Code")}));
    EXPECT_EQ(storedProperties() & 0x1u, 0u);
}

TEST_F(UserOptions, AMissingCodeIsSaid)
{
    // Request 71 gets an empty outcome, so the enabling flow receives no code.
    client.server().setHandler(71, [](const testserver::Request&) { return testserver::Outcome{}; });
    bool switched = true;
    answerOptions([&](OptionsView& view) {
        view.multiFactor->click();
        switched = view.multiFactorStatus->isChecked();
        return static_cast<int>(QDialog::Rejected);
    });
    ASSERT_TRUE(runOptions());
    EXPECT_FALSE(switched);
    EXPECT_TRUE(codePrompts().empty());
    EXPECT_EQ(warnings(), std::vector<QString>{QStringLiteral(
                              "No authorization code could be requested at this time; please try again later.")});
}

// A code request that brings no usable code, in each of the three flows
// that need one: nothing is asked, nothing changes, and the user is told.
enum class CodeFlow { EmailAddress, EnableMultiFactor, DisableMultiFactor };
enum class CodeFailure { NoCode, UnreadableReply };

struct CodeRequestCase {
    const char* name;
    CodeFlow flow;
    CodeFailure failure;
};

// Makes gtest print a case by its name rather than its bytes.
void PrintTo(const CodeRequestCase& c, std::ostream* out)
{
    *out << c.name;
}

class UserOptionsCodeRequest : public UserOptions, public ::testing::WithParamInterface<CodeRequestCase> {};

TEST_P(UserOptionsCodeRequest, AFailedRequestAsksForNoCodeAndChangesNothing)
{
    const CodeRequestCase& c = GetParam();
    const std::string before = storedAddress();
    if (c.flow == CodeFlow::DisableMultiFactor)
        storeProperties(0x1u);
    const std::uint32_t propertiesBefore = storedProperties();
    // One code request per flow, matching the handlers that the single-flow tests replace for 74
    // and 71.
    const std::int32_t opcode = c.flow == CodeFlow::EmailAddress ? 74 : c.flow == CodeFlow::EnableMultiFactor ? 71 : 70;
    // c refers to the stored test parameter, which outlives this test body.
    client.server().setHandler(opcode, [&c](const testserver::Request&) {
        testserver::Outcome outcome;
        if (c.failure == CodeFailure::UnreadableReply) {
            outcome.body = std::string("\xff", 1);  // a field tag cut short
        }
        return outcome;
    });
    address = QStringLiteral("dana@example.org");
    // All three codes are queued, so any prompt that did appear would get a working code; the
    // checks below show that none appeared.
    client.prompter().texts = {QStringLiteral("R5E8M2"), QStringLiteral("N4B7X1"), QStringLiteral("F9C3Z6")};
    answerOptions([&](OptionsView& view) {
        if (c.flow == CodeFlow::EmailAddress)
            view.setEmailAddress->click();
        else
            view.multiFactor->click();
        return view.pressSave();
    });
    ASSERT_TRUE(runOptions());

    EXPECT_TRUE(codePrompts().empty());
    EXPECT_EQ(warnings(), std::vector<QString>{QStringLiteral(
                              "No authorization code could be requested at this time; please try again later.")});
    EXPECT_EQ(storedAddress(), before);
    // Only bit 0x1 is compared with its value before the flow.
    EXPECT_EQ(storedProperties() & 0x1u, propertiesBefore & 0x1u);
}

INSTANTIATE_TEST_SUITE_P(
    Flows, UserOptionsCodeRequest,
    ::testing::Values(CodeRequestCase{"EmailNoCode", CodeFlow::EmailAddress, CodeFailure::NoCode},
                      CodeRequestCase{"EmailUnreadable", CodeFlow::EmailAddress, CodeFailure::UnreadableReply},
                      CodeRequestCase{"EnableNoCode", CodeFlow::EnableMultiFactor, CodeFailure::NoCode},
                      CodeRequestCase{"EnableUnreadable", CodeFlow::EnableMultiFactor, CodeFailure::UnreadableReply},
                      CodeRequestCase{"DisableNoCode", CodeFlow::DisableMultiFactor, CodeFailure::NoCode},
                      CodeRequestCase{"DisableUnreadable", CodeFlow::DisableMultiFactor,
                                      CodeFailure::UnreadableReply}),
    [](const ::testing::TestParamInfo<CodeRequestCase>& testInfo) { return std::string(testInfo.param.name); });

// ---- failures -----------------------------------------------------------

TEST_F(UserOptions, ARefusedUpdateWarnsAndKeepsTheReloadedProperties)
{
    // Request 69 is answered with an update reply that carries a diagnostic record and return code
    // 0, and the dialog must report this as a refusal.
    client.server().setHandler(69, [](const testserver::Request&) {
        brel::data::UpdateUserReply reply;
        reply.mutable_sql_diag_rec();
        reply.set_return_code(0);
        testserver::Outcome outcome;
        outcome.body = reply.SerializeAsString();
        return outcome;
    });
    answerOptions([&](OptionsView& view) {
        view.documentShared->setChecked(true);
        // Changed elsewhere while the dialog was open: the reload brings it.
        storeProperties(0x100u);
        return view.pressSave();
    });
    ASSERT_TRUE(runOptions());
    EXPECT_EQ(warnings(), std::vector<QString>{QStringLiteral("Your user options cannot be set at this time.")});
    EXPECT_TRUE(boxes(QMessageBox::Information).empty());
    // After the refusal the session holds the reloaded 0x100, not the value the dialog tried to
    // save.
    EXPECT_EQ(SessionUser().user_properties(), 0x100u);
}

TEST_F(UserOptions, AFailedFirstReadDisablesSave)
{
    storeProperties(0x7u);
    // Request 54 fails from the start, so the read the dialog opens with fails.
    client.server().setHandler(54, [](const testserver::Request&) {
        testserver::Outcome outcome;
        outcome.majorErcode = common::DatabaseConnectionEr;
        outcome.minorErcode = 1;
        return outcome;
    });
    bool saveEnabled = true;
    bool notReadShown = false;
    bool multiFactorEnabled = true;
    int result = QDialog::Accepted;
    answerOptions([&](OptionsView& view) {
        saveEnabled = view.save->isEnabled();
        notReadShown = !view.notRead->isHidden();
        multiFactorEnabled = view.multiFactor->isEnabled();
        // The stored 0x7 must not show: the boxes keep their defaults when nothing was read.
        EXPECT_FALSE(view.documentShared->isChecked());
        result = view.pressSave();
        return result;
    });
    ASSERT_TRUE(runOptions());
    EXPECT_FALSE(saveEnabled);
    EXPECT_TRUE(notReadShown);
    EXPECT_FALSE(multiFactorEnabled);
    // click() on a disabled button does nothing, so the dialog keeps its initial result, Rejected.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(client.users().updatesReceived(), 0);
    EXPECT_EQ(storedProperties(), 0x7u);
}

TEST_F(UserOptions, AFailedReadAfterSaveIsSaid)
{
    answerOptions([&](OptionsView& view) {
        view.messageReceived->setChecked(true);
        // From here on request 54 fails; the dialog's opening read ran before this and succeeded.
        client.server().setHandler(54, [](const testserver::Request&) {
            testserver::Outcome outcome;
            outcome.majorErcode = common::DatabaseConnectionEr;
            outcome.minorErcode = 1;
            return outcome;
        });
        return view.pressSave();
    });
    ASSERT_TRUE(runOptions());
    EXPECT_EQ(warnings(), std::vector<QString>{QStringLiteral("Your user options cannot be set at this time.")});
    // The save stops before sending any update, so the stored properties stay 0.
    EXPECT_EQ(client.users().updatesReceived(), 0);
    EXPECT_EQ(storedProperties(), 0u);
}

}  // namespace

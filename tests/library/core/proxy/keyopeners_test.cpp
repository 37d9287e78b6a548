// The key openers driven headless against the loopback server: the key the
// holder's list shows is stale, the owner has changed it on the server since,
// and the opener must judge the key as the server holds it now. Warnings go
// through the prompter seam, the keypad is answered by clicking its keys, the
// requests are seen on the bus.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "abstractviewwindow.h"
#include "clock.h"
#include "cryptographer.h"
#include "demokeys.h"
#include "documentkeyopener.h"
#include "ercode.h"
#include "folderkeyopener.h"
#include "heldkeysserver.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "openfolderkeyrequest3.pb.h"
#include "passcodedialog.h"
#include "prompter.h"
#include "selectdocumentkeyreply3.pb.h"
#include "scopedtz.h"
#include "selectfolderkeyrequest3.pb.h"
#include "serverreplies.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "zonetable.h"

// The windows a folder key opens from; here only their bus matters.
class DocumentBrowserView : public AbstractViewWindow {};
// These empty subclasses are all that sets the two folder windows apart from the keyring window.
// Opening a folder key from each of them sends a different request.
class FolderKeysView : public AbstractViewWindow {};

namespace {

namespace bd = brel::data;

// One request seen on a window's deliverRequest signal, kept in arrival order. The body is the
// serialized message that the tests parse back.
struct BusRequest {
    common::Opcode major;
    common::Opcode minor;
    std::string body;
};

// Builds a passcode in the form a descriptor's password field holds: the digits hashed, then
// encoded, both by the shared Cryptographer. Owner changes store it this way so that typed digits
// can match.
std::string StoredPasscode(const char* digits)
{
    return Cryptographer::instance()->encodePassword(Cryptographer::instance()->hashPassword(digits));
}

// Types the digits on the keypad and presses Enter; no digits is a cancel.
std::function<int(QDialog&)> TypeOnKeypad(const char* digits, bool cancel = false)
{
    return [digits, cancel](QDialog& dialog) {
        auto* keypad = dynamic_cast<PasscodeDialog*>(&dialog);
        if (keypad == nullptr || cancel)
            return static_cast<int>(QDialog::Rejected);
        for (const char* digit = digits; *digit != '\0'; ++digit) {
            // Buttons are found by name, with the number padded to two digits: digits one to nine
            // are P01BL to P09BL and zero is P11BL. So "2468" clicks P02BL, P04BL, P06BL and
            // P08BL.
            const int number = *digit == '0' ? 11 : *digit - '0';
            QTest::mouseClick(
                keypad->findChild<QPushButton*>(QStringLiteral("P%1BL").arg(number, 2, 10, QLatin1Char('0'))),
                Qt::LeftButton);
        }
        // Enter is P10BL. It is pressed even when no digits were typed.
        QTest::mouseClick(keypad->findChild<QPushButton*>(QStringLiteral("P10BL")), Qt::LeftButton);
        // Returns whatever result the keypad set on Enter, so the prompter sees the dialog's own
        // accept or reject.
        return keypad->result();
    };
}

// The demo user's unrestricted keys: Agenda and the Shared folder it lies in.
constexpr std::int32_t Agenda = testserver::SharedAgendaDocumentId;
constexpr std::int32_t Shared = testserver::SharedFolderId;

class KeyOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data is loaded before the key server starts. All three windows are watched before
        // any test opens a key, so every request lands in m_requests.
        LoadedDatabase();
        m_keys.start();
        watch(m_keyring);
        watch(m_browser);
        watch(m_folderKeys);
        // The server component's road, reduced to what these tests need.
        QObject::connect(&m_keyring, &AbstractMainWindow::deliverRequest,
                         [](common::Opcode major, common::Opcode minor, const std::string& body) {
                             // Only the emphasis update is carried out, so the stored key changes
                             // as the server would change it. The keyring is also watched, so this
                             // request is recorded as well.
                             if (major == common::UpdateDocumentKey) {
                                 MessageDispatcher dispatcher(major, minor, body);
                                 EXPECT_TRUE(dispatcher.dispatch() && dispatcher.noEr());
                             }
                         });
    }

    void watch(AbstractViewWindow& window)
    {
        QObject::connect(&window, &AbstractMainWindow::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& body) {
                             m_requests.push_back({major, minor, body});
                         });
    }

    // True once any dialog, here the keypad, went through the prompter. A refusal before the
    // passcode step leaves it false.
    bool hasDialog() const
    {
        for (const auto& call : m_prompter.calls)
            if (call.kind == utils::ScriptedPrompter::Kind::Dialog)
                return true;
        return false;
    }

    // The message boxes shown, in the order shown. Calls pile up until a test clears
    // m_prompter.calls, so tests that open twice clear in between.
    std::vector<utils::ScriptedPrompter::Call> warnings() const
    {
        std::vector<utils::ScriptedPrompter::Call> found;
        for (const auto& call : m_prompter.calls)
            if (call.kind == utils::ScriptedPrompter::Kind::Message)
                found.push_back(call);
        return found;
    }

    // Pins the zone to UTC, so the pinned noon below is noon UTC, which is 07:00 in the New York
    // region that the refusal cases set.
    ScopedTz m_zone{"UTC0"};
    // A Tuesday in January; the demo keys' conditions are made from it.
    utils::Clock::Pin m_now{boost::posix_time::time_from_string("2026-01-13 12:00:00")};
    // Holds the keys as the server has them. ownerChanges and ownerTakesBack edit them after a
    // test took its listed copy.
    heldkeys::HeldKeysServer m_keys;
    utils::ScriptedPrompter m_prompter;
    AbstractViewWindow m_keyring;
    DocumentBrowserView m_browser;
    FolderKeysView m_folderKeys;
    std::vector<BusRequest> m_requests;
};

// One restriction the owner puts on a key. Each active mask differs from the all-set 0xfffff in
// the bit its name turns off. An expiry equal to the pinned day 2026-01-13 counts as expired, and
// so does an empty expiry.
struct RefusalCase {
    const char* what;
    unsigned active;
    const char* from;
    const char* to;
    const char* expiration;
    unsigned permissions;
    const char* warning;
};

// Lets gtest name a failing case by its text.
void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.what;
}

class KeyOpenerRefusalTest : public KeyOpenerTest, public ::testing::WithParamInterface<RefusalCase> {};

// Overwrites every condition field and adds passcode 1234. Each case fails a condition first, so
// the keypad must never be reached, which the tests check with hasDialog.
void Restrict(bd::SecurityDescriptor& d, const RefusalCase& c)
{
    d.set_active(c.active);
    d.set_active_from(c.from);
    d.set_active_to(c.to);
    // Hours are judged in New York time, so noon UTC is 07:00 and falls outside 09:00 to 17:00.
    d.set_active_region("America/New_York");
    d.set_expiration_date(c.expiration);
    d.set_permissions(c.permissions);
    d.set_password(StoredPasscode("1234"));
}

// The list still shows the key usable; the owner restricted it since.
TEST_P(KeyOpenerRefusalTest, TheFirstFailingConditionOfTheKeyAsItStandsIsShownAndNothingIsSent)
{
    const RefusalCase& c = GetParam();
    // Copied before the change, so it still shows the key unrestricted; only a fresh read can
    // refuse.
    const bd::DocumentKey listed = m_keys.documentKey(Agenda);
    m_keys.ownerChanges(Agenda, [&c](bd::DocumentKey& key) { Restrict(*key.mutable_document_key_security_descriptor(), c); });

    EXPECT_FALSE(DocumentKeyOpener(listed).open(&m_keyring));

    const auto shown = warnings();
    // Exactly one warning, for the first failing condition. Where a case fails two, activity comes
    // before the hours and the hours before expiry: "off and expired" says not active.
    ASSERT_EQ(shown.size(), 1u) << c.what;
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(shown[0].title, QStringLiteral("Access denied."));
    EXPECT_EQ(shown[0].text, QString::fromLatin1(c.warning)) << c.what;
    EXPECT_FALSE(hasDialog());
    EXPECT_TRUE(m_requests.empty());
}

TEST_P(KeyOpenerRefusalTest, AFolderKeyIsJudgedAsItStandsToo)
{
    const RefusalCase& c = GetParam();
    const bd::FolderKey listed = m_keys.folderKey(Shared);
    m_keys.ownerChangesFolderKey(Shared, [&c](bd::FolderKey& key) { Restrict(*key.mutable_folder_key_security_descriptor(), c); });

    // The granted-keys window and the browser must both refuse, each with its own warning, making
    // two in all.
    EXPECT_FALSE(FolderKeyOpener(listed).open(&m_folderKeys));
    EXPECT_FALSE(FolderKeyOpener(listed).open(&m_browser));

    const auto shown = warnings();
    ASSERT_EQ(shown.size(), 2u) << c.what;
    EXPECT_EQ(shown[0].text, QString::fromLatin1(c.warning)) << c.what;
    EXPECT_EQ(shown[1].text, QString::fromLatin1(c.warning)) << c.what;
    EXPECT_FALSE(hasDialog());
    EXPECT_TRUE(m_requests.empty());
}

// Noon UTC is 07:00 in New York.
INSTANTIATE_TEST_SUITE_P(
    Conditions, KeyOpenerRefusalTest,
    ::testing::Values(
        RefusalCase{"off", 0xffffe, "00:00:00", "00:00:00", "9999-12-31", 1, "Key not active."},
        RefusalCase{"off and expired", 0xffffe, "00:00:00", "00:00:00", "2020-01-01", 1, "Key not active."},
        RefusalCase{"January off", 0xffffd, "00:00:00", "00:00:00", "9999-12-31", 1, "Key not active this month."},
        RefusalCase{"Tuesday off", 0xf7fff, "00:00:00", "00:00:00", "9999-12-31", 1, "Key not active today."},
        RefusalCase{"outside the hours", 0xfffff, "09:00:00", "17:00:00", "9999-12-31", 1, "Key not active now."},
        RefusalCase{"outside the hours and expired", 0xfffff, "09:00:00", "17:00:00", "2020-01-01", 1,
                    "Key not active now."},
        RefusalCase{"expired", 0xfffff, "00:00:00", "00:00:00", "2026-01-13", 1, "Key has expired."},
        RefusalCase{"unreadable expiry", 0xfffff, "00:00:00", "00:00:00", "", 1, "Key has expired."},
        RefusalCase{"no view permission", 0xfffff, "00:00:00", "00:00:00", "9999-12-31", 0x2,
                    "Key view permission denied."}));

TEST_F(KeyOpenerTest, AKeyWithoutPasscodeOpensWithoutTheKeypad)
{
    const bd::DocumentKey key = m_keys.documentKey(Agenda);
    // The demo Agenda key has no passcode and no restriction, so it opens without the keypad.
    EXPECT_TRUE(DocumentKeyOpener(key).open(&m_keyring));

    EXPECT_FALSE(hasDialog());
    EXPECT_TRUE(warnings().empty());
    // A single request opens the editor with the key as read. Nothing changed on the server, so
    // its descriptor must equal the listed one.
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].major, common::NewDocumentEditor);
    EXPECT_EQ(m_requests[0].minor, common::OpenDocumentAction);
    bd::DocumentKey sent;
    ASSERT_TRUE(sent.ParseFromString(m_requests[0].body));
    EXPECT_EQ(sent.document_key_user().user_id(), key.document_key_user().user_id());
    EXPECT_EQ(sent.document_key_document().document_id(), Agenda);
    EXPECT_EQ(sent.document_key_security_descriptor().SerializeAsString(),
              key.document_key_security_descriptor().SerializeAsString());
}

// A key its owner took back, or one that cannot be read now, does not open
// on the strength of the list, and each says why.
TEST_F(KeyOpenerTest, AKeyTakenBackOrUnreadableOpensNothingAndSaysWhy)
{
    const bd::DocumentKey document = m_keys.documentKey(Agenda);
    const bd::FolderKey folder = m_keys.folderKey(Shared);
    // Both keys are taken back on the server, while the stale copies are still held.
    m_keys.ownerTakesBack(Agenda);
    m_keys.ownerTakesBackFolderKey(Shared);

    EXPECT_FALSE(DocumentKeyOpener(document).open(&m_keyring));
    EXPECT_FALSE(FolderKeyOpener(folder).open(&m_folderKeys));
    EXPECT_FALSE(FolderKeyOpener(folder).open(&m_browser));
    ASSERT_EQ(warnings().size(), 3u);
    for (const auto& shown : warnings()) {
        EXPECT_EQ(shown.title, QStringLiteral("Access denied."));
        EXPECT_EQ(shown.text, QStringLiteral("You no longer hold this key: its owner has taken it back."));
    }

    // Cleared so the second half counts only its own warnings.
    m_prompter.calls.clear();
    // With the server stopped the reads fail, and the message differs from the taken-back one. The
    // Vault document key has a passcode, yet no keypad appears because reading comes first.
    m_keys.server().stop();
    EXPECT_FALSE(DocumentKeyOpener(m_keys.documentKey(testserver::VaultDocumentId)).open(&m_keyring));
    EXPECT_FALSE(FolderKeyOpener(m_keys.folderKey(testserver::VaultFolderId)).open(&m_folderKeys));
    ASSERT_EQ(warnings().size(), 2u);
    for (const auto& shown : warnings())
        EXPECT_EQ(shown.text,
                  QStringLiteral("The key could not be read from the server, so nothing was opened; please try again."));
    EXPECT_FALSE(hasDialog());
    EXPECT_TRUE(m_requests.empty());
}

// The server refuses the read, with error codes or with (0,0) and a
// diagnostic naming an error: the key was not read, whatever the body holds.
TEST_F(KeyOpenerTest, ARefusedReadOfTheKeyOpensNothingInEitherForm)
{
    const bd::DocumentKey listed = m_keys.documentKey(Agenda);
    for (const bool withErrorCode : {true, false}) {
        // Answers with the listed key in the body and an error state packed into the diagnostic
        // record. With withErrorCode the reply also carries a major error code.
        m_keys.server().setHandler(common::SelectDocumentKey, [listed, withErrorCode](const testserver::Request&) {
            bd::SelectDocumentKeyReply reply;
            *reply.add_document_key() = listed;
            reply.mutable_sql_diag_rec()->set_sqlc(testserver::PackSqlstate("42501"));
            testserver::Outcome outcome = testserver::Answer(reply);
            if (withErrorCode)
                outcome.majorErcode = common::ServiceBadDocumentIdEr;
            return outcome;
        });
        // Clears the warning left by the previous iteration.
        m_prompter.calls.clear();
        EXPECT_FALSE(DocumentKeyOpener(listed).open(&m_keyring)) << withErrorCode;
        ASSERT_EQ(warnings().size(), 1u) << withErrorCode;
        EXPECT_EQ(warnings()[0].text,
                  QStringLiteral("The key could not be read from the server, so nothing was opened; please try again."));
        EXPECT_TRUE(m_requests.empty());
    }
}

// A read of the key that names a warning or no data, packed, as text or
// both, is a read: a key still held opens, one taken back is told as no
// longer held. An error state is a read that failed.
struct KeyReadState {
    // The state text the reply carries, and whether the opener must treat it as a failed read.
    const char* state;
    bool error;
};

void PrintTo(const KeyReadState& c, std::ostream* out)
{
    *out << c.state;
}

class KeyReadStateTest : public KeyOpenerTest,
                         public ::testing::WithParamInterface<std::tuple<KeyReadState, testserver::StateForm>> {};

TEST_P(KeyReadStateTest, OnlyAnErrorStateMakesTheReadFail)
{
    const auto [c, form] = GetParam();
    const bd::DocumentKey listed = m_keys.documentKey(Agenda);
    // Every SelectDocumentKey answer gets the case's state added in the case's form; other
    // requests pass through unchanged.
    m_keys.server().setOverride([c = c, form = form](const testserver::Request& request,
                                                     const std::function<testserver::Outcome()>& handlerAnswer) {
        if (request.majorOpcode != common::SelectDocumentKey)
            return handlerAnswer();
        return testserver::WithState(handlerAnswer(), 1000, c.state, form);
    });
    const QString notRead =
        QStringLiteral("The key could not be read from the server, so nothing was opened; please try again.");

    // The open succeeds, and sends its request, exactly when the state is not an error.
    EXPECT_EQ(DocumentKeyOpener(listed).open(&m_keyring), !c.error);
    EXPECT_EQ(m_requests.empty(), c.error);
    if (c.error) {
        ASSERT_EQ(warnings().size(), 1u);
        EXPECT_EQ(warnings()[0].text, notRead);
    } else {
        EXPECT_TRUE(warnings().empty());
    }

    m_prompter.calls.clear();
    // Second half: the key is taken back. A read with a non-error state must still notice that,
    // while an error state reports the failed read instead.
    m_keys.ownerTakesBack(Agenda);
    EXPECT_FALSE(DocumentKeyOpener(listed).open(&m_keyring));
    // The override is dropped right after the open, before any check can return early.
    m_keys.server().setOverride(nullptr);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0].text,
              c.error ? notRead : QStringLiteral("You no longer hold this key: its owner has taken it back."));
}

INSTANTIATE_TEST_SUITE_P(
    States, KeyReadStateTest,
    ::testing::Combine(::testing::Values(KeyReadState{"01000", false}, KeyReadState{"02000", false},
                                         KeyReadState{"42501", true}),
                       ::testing::Values(testserver::StateForm::Packed, testserver::StateForm::Text,
                                         testserver::StateForm::Both)),
    [](const auto& param) {
        // gtest needs an identifier-like name for each instance; the state digits and the form's
        // name give one per combination.
        return std::string("State") + std::get<0>(param.param).state +
               testserver::StateFormName(std::get<1>(param.param));
    });

struct PasscodeCase {
    const char* what;
    const char* typed;
    bool cancel;
};

void PrintTo(const PasscodeCase& c, std::ostream* out)
{
    *out << c.what;
}

class KeyOpenerPasscodeRefusalTest : public KeyOpenerTest, public ::testing::WithParamInterface<PasscodeCase> {};

// The list shows no passcode; the owner has added one since.
TEST_P(KeyOpenerPasscodeRefusalTest, AnAddedPasscodeIsAskedAndAWrongOneIsToldAndSendsNothing)
{
    const bd::DocumentKey listed = m_keys.documentKey(Agenda);
    // The listed copy has no passcode, so only a fresh read can know to ask for one.
    ASSERT_TRUE(listed.document_key_security_descriptor().password().empty());
    m_keys.ownerChanges(Agenda, [](bd::DocumentKey& key) {
        key.mutable_document_key_security_descriptor()->set_password(StoredPasscode("2468"));
    });
    m_prompter.onDialog = TypeOnKeypad(GetParam().typed, GetParam().cancel);

    EXPECT_FALSE(DocumentKeyOpener(listed).open(&m_keyring));

    EXPECT_TRUE(hasDialog());
    const auto shown = warnings();
    // Wrong, cancelled and empty entries all end in the same single message. That includes
    // cancelling the right passcode, 2468.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Passcode Dialog"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Incorrect password!"));
    EXPECT_TRUE(m_requests.empty());
}

INSTANTIATE_TEST_SUITE_P(Passcodes, KeyOpenerPasscodeRefusalTest,
                         ::testing::Values(PasscodeCase{"wrong", "2469", false},
                                           PasscodeCase{"cancelled", "2468", true},
                                           PasscodeCase{"nothing typed", "", false}));

TEST_F(KeyOpenerTest, AStoredPasscodeOfTheWrongLengthRefusesInsteadOfThrowing)
{
    const bd::DocumentKey listed = m_keys.documentKey(Agenda);
    m_keys.ownerChanges(Agenda, [](bd::DocumentKey& key) {
        // A password field that cannot hold the encoded form; comparing against it must refuse,
        // not throw.
        key.mutable_document_key_security_descriptor()->set_password("not-an-encoded-passcode");
    });
    m_prompter.onDialog = TypeOnKeypad("2468");

    // Starts true, so if open throws, opened stays true and the check below fails too.
    bool opened = true;
    EXPECT_NO_THROW(opened = DocumentKeyOpener(listed).open(&m_keyring));
    EXPECT_FALSE(opened);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0].text, QStringLiteral("Incorrect password!"));
    EXPECT_TRUE(m_requests.empty());
}

// The passcode asked is the one the key has now, not the listed one.
TEST_F(KeyOpenerTest, TheCurrentPasscodeOpensTheDocumentAndTheListedOneDoesNot)
{
    // The listed Vault key carries the demo passcode, and the owner replaces it with 1357.
    bd::DocumentKey listed = m_keys.documentKey(testserver::VaultDocumentId);
    ASSERT_FALSE(listed.document_key_security_descriptor().password().empty());
    m_keys.ownerChanges(testserver::VaultDocumentId, [](bd::DocumentKey& key) {
        key.mutable_document_key_security_descriptor()->set_password(StoredPasscode("1357"));
    });

    m_prompter.onDialog = TypeOnKeypad(testserver::DemoKeyPasscode);
    // The passcode from the listed copy no longer opens anything.
    EXPECT_FALSE(DocumentKeyOpener(listed).open(&m_keyring));
    EXPECT_TRUE(m_requests.empty());

    m_prompter.calls.clear();
    m_prompter.onDialog = TypeOnKeypad("1357");
    // The current passcode opens the key with no warning and sends one editor request.
    EXPECT_TRUE(DocumentKeyOpener(listed).open(&m_keyring));
    EXPECT_TRUE(warnings().empty());
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].major, common::NewDocumentEditor);
    EXPECT_EQ(m_requests[0].minor, common::OpenDocumentAction);
}

TEST_F(KeyOpenerTest, AFolderKeyFromTheBrowserListsTheKeysOfItsSubFolders)
{
    const bd::FolderKey listed = m_keys.folderKey(Shared);
    // The owner adds passcode 55 and a 60-second session, and the keypad answers 55.
    m_keys.ownerChangesFolderKey(Shared, [](bd::FolderKey& key) {
        key.mutable_folder_key_security_descriptor()->set_password(StoredPasscode("55"));
        key.mutable_folder_key_security_descriptor()->set_session_duration(60);
    });
    m_prompter.onDialog = TypeOnKeypad("55");

    const FolderKeyOpener opener(listed);
    // From the browser, opening lists the sub-folder keys: one SelectFolderKey request with the
    // folder as parent and no folder id set.
    EXPECT_TRUE(opener.open(&m_browser));

    EXPECT_TRUE(hasDialog());
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].major, common::SelectFolderKey);
    EXPECT_EQ(m_requests[0].minor, common::BrowseFolderKeys);
    bd::SelectFolderKeyRequest sent;
    ASSERT_TRUE(sent.ParseFromString(m_requests[0].body));
    EXPECT_EQ(sent.folder_key_user_id(), listed.folder_key_user().user_id());
    EXPECT_EQ(sent.folder_parent_id(), Shared);
    EXPECT_FALSE(sent.has_folder_key_folder_id());
    // The browser goes on with the key it checked: its session length now.
    EXPECT_EQ(opener.current().folder_key_security_descriptor().session_duration(), 60);
}

// The new browser gets the key as it was checked, not the listed copy.
TEST_F(KeyOpenerTest, AFolderKeyFromTheGrantedKeysOpensABrowserOnTheKeyAsItStands)
{
    const bd::FolderKey listed = m_keys.folderKey(Shared);
    m_keys.ownerChangesFolderKey(Shared, [](bd::FolderKey& key) {
        key.set_folder_key_description("Until the audit");
        key.mutable_folder_key_security_descriptor()->set_session_duration(60);
    });
    // Read after the change: the key as it now stands.
    const bd::FolderKey current = m_keys.folderKey(Shared);

    EXPECT_TRUE(FolderKeyOpener(listed).open(&m_folderKeys));

    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].major, common::NewDocumentBrowser);
    EXPECT_EQ(m_requests[0].minor, common::OpenFolderKey);
    bd::OpenFolderKeyRequest sent;
    ASSERT_TRUE(sent.ParseFromString(m_requests[0].body));
    // One key is sent, with the owner's new description and the current descriptor, not the listed
    // ones.
    ASSERT_EQ(sent.folder_key_size(), 1);
    EXPECT_EQ(sent.folder_key(0).folder_key_description(), "Until the audit");
    EXPECT_EQ(sent.folder_key(0).folder_key_security_descriptor().SerializeAsString(),
              current.folder_key_security_descriptor().SerializeAsString());
    // Opening a folder key changes none of its properties.
    EXPECT_EQ(m_keys.folderKey(Shared).SerializeAsString(), current.SerializeAsString());
}

// The emphasis is cleared on the key as the server holds it now, so that a
// list read before the owner changed the key does not undo the change.
TEST_F(KeyOpenerTest, OpeningAnEmphasizedKeyClearsOnlyItsEmphasisOnTheStoredKey)
{
    const std::int32_t highlights = testserver::HighlightsDocumentId;
    const bd::DocumentKey listed = m_keys.documentKey(highlights);
    // The listed highlights key starts with emphasis word 1.
    ASSERT_EQ(listed.document_key_properties(), 1u);
    m_keys.ownerChanges(highlights, [](bd::DocumentKey& key) {
        key.set_document_key_description("Read by Friday");
        key.mutable_document_key_security_descriptor()->set_permissions(0x101);
    });

    EXPECT_TRUE(DocumentKeyOpener(listed).open(&m_keyring));

    // The editor request comes first, then the emphasis update. SetUp dispatches the update, so
    // the stored key read below reflects it.
    ASSERT_EQ(m_requests.size(), 2u);
    EXPECT_EQ(m_requests[0].major, common::NewDocumentEditor);
    EXPECT_EQ(m_requests[0].minor, common::OpenDocumentAction);
    EXPECT_EQ(m_requests[1].major, common::UpdateDocumentKey);
    EXPECT_EQ(m_requests[1].minor, common::OpenDocumentKeyAction);
    bd::UpdateDocumentKeyRequest update;
    ASSERT_TRUE(update.ParseFromString(m_requests[1].body));
    // Emphasis 0 must be sent as a set field, not left out.
    EXPECT_TRUE(update.document_key().has_document_key_properties());
    EXPECT_EQ(update.document_key().document_key_properties(), 0u);

    const bd::DocumentKey stored = m_keys.documentKey(highlights);
    EXPECT_EQ(stored.document_key_properties(), 0u);
    // The owner's description and permissions survive, since only the emphasis was written.
    EXPECT_EQ(stored.document_key_description(), "Read by Friday");
    EXPECT_EQ(stored.document_key_security_descriptor().permissions(), 0x101u);
    // The caller's copy is not changed.
    EXPECT_EQ(listed.document_key_properties(), 1u);
}

TEST_F(KeyOpenerTest, AKeyWhoseEmphasisIsAlreadyClearedOnTheServerIsNotWritten)
{
    const bd::DocumentKey listed = m_keys.documentKey(testserver::HighlightsDocumentId);
    // Emphasis is cleared on the server but still set in the listed copy, so only the editor
    // request goes out.
    m_keys.ownerChanges(testserver::HighlightsDocumentId, [](bd::DocumentKey& key) { key.set_document_key_properties(0); });

    EXPECT_TRUE(DocumentKeyOpener(listed).open(&m_keyring));

    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].major, common::NewDocumentEditor);
}

// The server's emphasis counts, not the listed one.
TEST_F(KeyOpenerTest, AKeyEmphasizedSinceTheListingHasItsEmphasisCleared)
{
    bd::DocumentKey listed = m_keys.documentKey(testserver::HighlightsDocumentId);
    // The listed copy loses its emphasis locally while the server copy keeps it, so the update is
    // still sent.
    listed.clear_document_key_properties();

    EXPECT_TRUE(DocumentKeyOpener(listed).open(&m_keyring));

    ASSERT_EQ(m_requests.size(), 2u);
    EXPECT_EQ(m_requests[1].major, common::UpdateDocumentKey);
    EXPECT_EQ(m_keys.documentKey(testserver::HighlightsDocumentId).document_key_properties(), 0u);
}

} // namespace

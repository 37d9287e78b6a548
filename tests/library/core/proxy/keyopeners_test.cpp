// The key openers driven headless: the warnings through the prompter seam,
// the keypad answered by clicking its keys, the requests seen on the bus.

#include <ostream>
#include <string>
#include <vector>

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>

#include "abstractviewwindow.h"
#include "accountservice.h"
#include "clientlogon.h"
#include "clock.h"
#include "contentservice.h"
#include "cryptographer.h"
#include "dbid.h"
#include "democontent.h"
#include "demostore.h"
#include "documentkeyopener.h"
#include "folderkeyopener.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "openfolderkeyrequest3.pb.h"
#include "passcodedialog.h"
#include "prompter.h"
#include "registry.h"
#include "scopedtz.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "testserver.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "zonetable.h"

// The windows a folder key opens from; here only their bus matters.
class DocumentBrowserView : public AbstractViewWindow {};
class FolderKeysView : public AbstractViewWindow {};

namespace {

namespace bd = brel::data;

struct BusRequest {
    common::Opcode major;
    common::Opcode minor;
    std::string body;
};

Registry& SessionRegistry()
{
    return *ACE_Singleton<Registry, ACE_Null_Mutex>::instance();
}

std::string StoredPasscode(const char* digits)
{
    return Cryptographer::instance()->encodePassword(Cryptographer::instance()->hashPassword(digits));
}

void FillUnrestricted(bd::SecurityDescriptor& d)
{
    d.set_active(0xfffff);
    d.set_active_region("");
    d.set_active_from("00:00:00");
    d.set_active_to("00:00:00");
    d.set_password("");
    d.set_permissions(0x1);
    d.set_expiration_date("9999-12-31 00:00:00");
}

bd::DocumentKey UnrestrictedDocumentKey()
{
    bd::DocumentKey key;
    key.mutable_document_key_document()->set_document_id(2001);
    key.mutable_document_key_user()->set_user_id(1);
    FillUnrestricted(*key.mutable_document_key_security_descriptor());
    return key;
}

// An emphasized key to folder 200, so that a test sees the emphasis is left alone.
bd::FolderKey UnrestrictedFolderKey()
{
    bd::FolderKey key;
    key.mutable_folder_key_folder()->set_folder_id(200);
    key.set_folder_key_properties(1);
    FillUnrestricted(*key.mutable_folder_key_security_descriptor());
    return key;
}

// Types the digits on the keypad and presses Enter; no digits is a cancel.
std::function<int(QDialog&)> TypeOnKeypad(const char* digits, bool cancel = false)
{
    return [digits, cancel](QDialog& dialog) {
        auto* keypad = dynamic_cast<PasscodeDialog*>(&dialog);
        if (keypad == nullptr || cancel)
            return static_cast<int>(QDialog::Rejected);
        for (const char* digit = digits; *digit != '\0'; ++digit) {
            const int number = *digit == '0' ? 11 : *digit - '0';
            QTest::mouseClick(
                keypad->findChild<QPushButton*>(QStringLiteral("P%1BL").arg(number, 2, 10, QLatin1Char('0'))),
                Qt::LeftButton);
        }
        QTest::mouseClick(keypad->findChild<QPushButton*>(QStringLiteral("P10BL")), Qt::LeftButton);
        return keypad->result();
    };
}

class KeyOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadedDatabase();
        bd::User user;
        user.set_user_id(7);
        SessionRegistry().setUser(user);
        watch(m_keyring);
        watch(m_browser);
        watch(m_folderKeys);
    }
    void TearDown() override { SessionRegistry().clear(); }

    void watch(AbstractViewWindow& window)
    {
        QObject::connect(&window, &AbstractMainWindow::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& body) {
                             m_requests.push_back({major, minor, body});
                         });
    }

    bool hasDialog() const
    {
        for (const auto& call : m_prompter.calls)
            if (call.kind == utils::ScriptedPrompter::Kind::Dialog)
                return true;
        return false;
    }

    std::vector<utils::ScriptedPrompter::Call> warnings() const
    {
        std::vector<utils::ScriptedPrompter::Call> found;
        for (const auto& call : m_prompter.calls)
            if (call.kind == utils::ScriptedPrompter::Kind::Message)
                found.push_back(call);
        return found;
    }

    ScopedTz m_zone{"UTC0"};
    // A Tuesday in January.
    utils::Clock::Pin m_now{boost::posix_time::time_from_string("2026-01-13 12:00:00")};
    utils::ScriptedPrompter m_prompter;
    AbstractViewWindow m_keyring;
    DocumentBrowserView m_browser;
    FolderKeysView m_folderKeys;
    std::vector<BusRequest> m_requests;
};

struct RefusalCase {
    const char* what;
    unsigned active;
    const char* from;
    const char* to;
    const char* expiration;
    unsigned permissions;
    const char* warning;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.what;
}

class KeyOpenerRefusalTest : public KeyOpenerTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(KeyOpenerRefusalTest, TheFirstFailingConditionIsShownAndNothingIsSent)
{
    const RefusalCase& c = GetParam();
    bd::DocumentKey key = UnrestrictedDocumentKey();
    bd::SecurityDescriptor& d = *key.mutable_document_key_security_descriptor();
    d.set_active(c.active);
    d.set_active_from(c.from);
    d.set_active_to(c.to);
    d.set_active_region("America/New_York");
    d.set_expiration_date(c.expiration);
    d.set_permissions(c.permissions);
    d.set_password(StoredPasscode("1234"));

    EXPECT_FALSE(DocumentKeyOpener(key).open(&m_keyring));

    const auto shown = warnings();
    ASSERT_EQ(shown.size(), 1u) << c.what;
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(shown[0].title, QStringLiteral("Access denied."));
    EXPECT_EQ(shown[0].text, QString::fromLatin1(c.warning)) << c.what;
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
    const bd::DocumentKey key = UnrestrictedDocumentKey();
    EXPECT_TRUE(DocumentKeyOpener(key).open(&m_keyring));

    EXPECT_FALSE(hasDialog());
    EXPECT_TRUE(warnings().empty());
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].major, common::SelectDocumentKey);
    EXPECT_EQ(m_requests[0].minor, common::OpenDocumentAction);
    bd::SelectDocumentKeyRequest sent;
    ASSERT_TRUE(sent.ParseFromString(m_requests[0].body));
    EXPECT_EQ(sent.document_key_user_id(), 7);
    EXPECT_EQ(sent.document_key_document_id(), 2001);
    EXPECT_FALSE(sent.has_document_folder_id());
}

TEST_F(KeyOpenerTest, WithoutSessionUserTheRequestCarriesUserZero)
{
    SessionRegistry().clear();
    bd::DocumentKey key = UnrestrictedDocumentKey();
    key.clear_document_key_document();
    EXPECT_TRUE(DocumentKeyOpener(key).open(&m_keyring));
    ASSERT_EQ(m_requests.size(), 1u);
    bd::SelectDocumentKeyRequest sent;
    ASSERT_TRUE(sent.ParseFromString(m_requests[0].body));
    EXPECT_TRUE(sent.has_document_key_user_id());
    EXPECT_EQ(sent.document_key_user_id(), 0);
    EXPECT_EQ(sent.document_key_document_id(), DbId::m_NullId);
}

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

TEST_P(KeyOpenerPasscodeRefusalTest, IsToldTheIncorrectPasswordAndNothingIsSent)
{
    bd::DocumentKey key = UnrestrictedDocumentKey();
    key.mutable_document_key_security_descriptor()->set_password(StoredPasscode("2468"));
    m_prompter.onDialog = TypeOnKeypad(GetParam().typed, GetParam().cancel);

    EXPECT_FALSE(DocumentKeyOpener(key).open(&m_keyring));

    EXPECT_TRUE(hasDialog());
    const auto shown = warnings();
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
    bd::DocumentKey key = UnrestrictedDocumentKey();
    key.mutable_document_key_security_descriptor()->set_password("not-an-encoded-passcode");
    m_prompter.onDialog = TypeOnKeypad("2468");

    bool opened = true;
    EXPECT_NO_THROW(opened = DocumentKeyOpener(key).open(&m_keyring));
    EXPECT_FALSE(opened);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0].text, QStringLiteral("Incorrect password!"));
    EXPECT_TRUE(m_requests.empty());
}

TEST_F(KeyOpenerTest, TheRightPasscodeOpensTheDocument)
{
    bd::DocumentKey key = UnrestrictedDocumentKey();
    key.mutable_document_key_security_descriptor()->set_password(StoredPasscode("2468"));
    key.set_document_key_properties(0);
    m_prompter.onDialog = TypeOnKeypad("2468");

    EXPECT_TRUE(DocumentKeyOpener(key).open(&m_keyring));

    EXPECT_TRUE(warnings().empty());
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].major, common::SelectDocumentKey);
    EXPECT_EQ(m_requests[0].minor, common::OpenDocumentAction);
}

TEST_F(KeyOpenerTest, AFolderKeyFromTheBrowserListsTheKeysOfItsSubFolders)
{
    bd::FolderKey key = UnrestrictedFolderKey();
    key.mutable_folder_key_security_descriptor()->set_password(StoredPasscode("55"));
    m_prompter.onDialog = TypeOnKeypad("55");

    EXPECT_TRUE(FolderKeyOpener(key).open(&m_browser));

    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].major, common::SelectFolderKey);
    EXPECT_EQ(m_requests[0].minor, common::BrowseFolderKeys);
    bd::SelectFolderKeyRequest sent;
    ASSERT_TRUE(sent.ParseFromString(m_requests[0].body));
    EXPECT_EQ(sent.folder_key_user_id(), 7);
    EXPECT_EQ(sent.folder_parent_id(), 200);
    EXPECT_FALSE(sent.has_folder_key_folder_id());
}

TEST_F(KeyOpenerTest, AFolderKeyFromTheGrantedKeysOpensABrowserOnThatKey)
{
    bd::FolderKey key = UnrestrictedFolderKey();

    EXPECT_TRUE(FolderKeyOpener(key).open(&m_folderKeys));

    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].major, common::NewDocumentBrowser);
    EXPECT_EQ(m_requests[0].minor, common::OpenFolderKey);
    bd::OpenFolderKeyRequest sent;
    ASSERT_TRUE(sent.ParseFromString(m_requests[0].body));
    ASSERT_EQ(sent.folder_key_size(), 1);
    EXPECT_EQ(sent.folder_key(0).SerializeAsString(), key.SerializeAsString());
}

TEST_F(KeyOpenerTest, ARefusedFolderKeySendsNothing)
{
    bd::FolderKey key = UnrestrictedFolderKey();
    key.mutable_folder_key_security_descriptor()->set_expiration_date("2026-01-01");

    EXPECT_FALSE(FolderKeyOpener(key).open(&m_folderKeys));
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0].text, QStringLiteral("Key has expired."));
    EXPECT_TRUE(m_requests.empty());
}

// The emphasis is cleared on the key as the server holds it now, so that a
// list read before the owner changed the key does not undo the change.
class EmphasisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadedDatabase();
        ASSERT_TRUE(m_accounts.ready());
        ASSERT_NE(m_server.start(), 0);
        MessageDispatcher::setServerName("127.0.0.1");
        ASSERT_TRUE(MessageDispatcher::setServerPort(m_server.port()));
        MessageDispatcher::setSessionId(DbId::m_NullId);
        Cryptographer::instance()->clear();
        bd::User user;
        ASSERT_TRUE(testserver::LogOnAsClient(testserver::DemoUserName, testserver::DemoPassword, user));
        SessionRegistry().setUser(user);
        // The server component's road, reduced to what this test needs.
        QObject::connect(&m_keyring, &AbstractMainWindow::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& body) {
                             m_requests.push_back({major, minor, body});
                             if (major == common::UpdateDocumentKey) {
                                 MessageDispatcher dispatcher(major, minor, body);
                                 EXPECT_TRUE(dispatcher.dispatch() && dispatcher.noEr());
                             }
                         });
    }
    void TearDown() override
    {
        SessionRegistry().clear();
        Cryptographer::instance()->clear();
        MessageDispatcher::setSessionId(DbId::m_NullId);
    }

    // The demo user's key to the other user's notes, as the keyring lists it.
    bd::DocumentKey listedKey()
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        return m_store.documentKeys.at(0);
    }

    void ownerChangesTheKey(const std::function<void(bd::DocumentKey&)>& change)
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        change(m_store.documentKeys.at(0));
    }

    testserver::TestServer m_server;
    testserver::DemoStore m_store = testserver::DemoStore::WithDemoData();
    testserver::AccountService m_accounts{m_server, m_store, testserver::DefaultKeyDirectory()};
    testserver::ContentService m_content{m_server, m_store};
    utils::ScriptedPrompter m_prompter;
    AbstractViewWindow m_keyring;
    std::vector<BusRequest> m_requests;
};

TEST_F(EmphasisTest, OpeningAnEmphasizedKeyClearsOnlyItsEmphasisOnTheStoredKey)
{
    const bd::DocumentKey listed = listedKey();
    ASSERT_EQ(listed.document_key_properties(), 1u);
    ownerChangesTheKey([](bd::DocumentKey& key) {
        key.set_document_key_description("Read by Friday");
        key.mutable_document_key_security_descriptor()->set_permissions(0x101);
    });

    EXPECT_TRUE(DocumentKeyOpener(listed).open(&m_keyring));

    ASSERT_EQ(m_requests.size(), 2u);
    EXPECT_EQ(m_requests[0].major, common::SelectDocumentKey);
    EXPECT_EQ(m_requests[0].minor, common::OpenDocumentAction);
    EXPECT_EQ(m_requests[1].major, common::UpdateDocumentKey);
    EXPECT_EQ(m_requests[1].minor, common::OpenDocumentKeyAction);
    bd::UpdateDocumentKeyRequest update;
    ASSERT_TRUE(update.ParseFromString(m_requests[1].body));
    EXPECT_TRUE(update.document_key().has_document_key_properties());
    EXPECT_EQ(update.document_key().document_key_properties(), 0u);

    const bd::DocumentKey stored = listedKey();
    EXPECT_EQ(stored.document_key_properties(), 0u);
    EXPECT_EQ(stored.document_key_description(), "Read by Friday");
    EXPECT_EQ(stored.document_key_security_descriptor().permissions(), 0x101u);
    // The caller's copy is not changed.
    EXPECT_EQ(listed.document_key_properties(), 1u);
}

TEST_F(EmphasisTest, AKeyWhoseEmphasisIsAlreadyClearedOnTheServerIsNotWritten)
{
    const bd::DocumentKey listed = listedKey();
    ownerChangesTheKey([](bd::DocumentKey& key) { key.set_document_key_properties(0); });

    EXPECT_TRUE(DocumentKeyOpener(listed).open(&m_keyring));

    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].major, common::SelectDocumentKey);
}

TEST_F(EmphasisTest, AKeyWithoutEmphasisSendsOnlyTheSelect)
{
    bd::DocumentKey listed = listedKey();
    listed.clear_document_key_properties();

    EXPECT_TRUE(DocumentKeyOpener(listed).open(&m_keyring));

    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].major, common::SelectDocumentKey);
}

} // namespace

/*
 * Tests for the proxy writers and for UserServer. Each writer binds to a protobuf record, may
 * write defaults when constructed (chosen by an Init mode), and then changes fields through
 * setters. Many checks compare whole serialized forms, so any extra field a writer sets shows up
 * as a byte difference. The UserServerTest fixture starts a local test server and points
 * MessageDispatcher at it. It installs a SelectUser handler whose reply is shaped by fixture
 * fields, which a test changes before calling reload.
 */
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>

#include "clock.h"
#include "dbid.h"
#include "documentkeyreader.h"
#include "documentkeywriter.h"
#include "documentwriter.h"
#include "folderkeywriter.h"
#include "folderwriter.h"
#include "messagewriter.h"
#include "ercode.h"
#include "opcode.h"
#include "securitydescriptorwriter.h"
#include "selectuserreply3.pb.h"
#include "selectuserrequest3.pb.h"
#include "testserver.h"
#include "messagedispatcher.h"
#include "cryptographer.h"
#include "userserver.h"
#include "userwriter.h"

namespace {

namespace bd = brel::data;
using Init = proxybits::Initialization;

// With ClosedDefaults the key must stay empty. A ByteSizeLong of zero means no field was set, not
// even an empty descriptor sub-message.
TEST(DocumentKeyWriter, BindingChangesNothing)
{
    bd::DocumentKey key;
    DocumentKeyWriter writer(key, Init::ClosedDefaults);
    EXPECT_EQ(key.ByteSizeLong(), 0u);
}

// Setting one bit on a key without a descriptor must create a descriptor holding only that word;
// the serialized comparison fails if any other descriptor field appears. Clearing a bit still
// marks permissions as present, with value 0.
TEST(DocumentKeyWriter, ABitOnAKeyWithoutDescriptorMakesADescriptorOfThatWordOnly)
{
    bd::DocumentKey key;
    DocumentKeyWriter(key, Init::NoDefaults).setActiveOnFriday(true);
    bd::SecurityDescriptor expected;
    expected.set_active(0x40000);
    EXPECT_EQ(key.document_key_security_descriptor().SerializeAsString(), expected.SerializeAsString());

    bd::DocumentKey other;
    DocumentKeyWriter(other, Init::NoDefaults).setPermission(DocumentKeyProxy::PermissionViewDocumentContents, false);
    EXPECT_TRUE(other.document_key_security_descriptor().has_permissions());
    EXPECT_EQ(other.document_key_security_descriptor().permissions(), 0u);
}

// Bit index 32 must be refused with std::out_of_range before anything is written, so permissions
// stays absent afterwards.
TEST(DocumentKeyWriter, AnOutOfRangeBitStoresNothing)
{
    bd::DocumentKey key;
    EXPECT_THROW(DocumentKeyWriter(key, Init::NoDefaults).setPermission(static_cast<DocumentKeyProxy::Permission>(32), true),
                 std::out_of_range);
    EXPECT_FALSE(key.document_key_security_descriptor().has_permissions());
}

// DocumentKeyWriter stores dates in database form: a bare date gains 00:00:00, and an all-zero
// microsecond fraction is dropped. FolderKeyWriter's expiration setter is expected to keep its
// text unchanged.
TEST(DocumentKeyWriter, DatesAreStoredInTheirDatabaseForm)
{
    bd::DocumentKey key;
    DocumentKeyWriter writer(key, Init::NoDefaults);
    EXPECT_TRUE(writer.setExpirationDate("2026-05-01"));
    EXPECT_EQ(key.document_key_security_descriptor().expiration_date(), "2026-05-01 00:00:00");
    EXPECT_TRUE(writer.setCreationDate("2026-05-01 10:00:00.000000"));
    EXPECT_EQ(key.document_key_creation_date(), "2026-05-01 10:00:00");

    bd::FolderKey folderKey;
    FolderKeyWriter(folderKey).setExpirationDate("2026-05-01");
    EXPECT_EQ(folderKey.folder_key_security_descriptor().expiration_date(), "2026-05-01");
}

// A rejected date returns false and must neither overwrite nor clear the earlier value. February
// 30 is an impossible date, and "yesterday" matches no date pattern at all.
TEST(DocumentKeyWriter, AnInvalidDateIsReportedAndLeavesTheFieldAsItWas)
{
    bd::DocumentKey key;
    DocumentKeyWriter writer(key, Init::NoDefaults);
    ASSERT_TRUE(writer.setExpirationDate("2026-05-01 00:00:00"));
    EXPECT_FALSE(writer.setExpirationDate("2026-02-30"));
    EXPECT_EQ(key.document_key_security_descriptor().expiration_date(), "2026-05-01 00:00:00");
    EXPECT_FALSE(writer.setCreationDate("yesterday"));
    EXPECT_FALSE(key.has_document_key_creation_date());
}

TEST(DocumentKeyWriter, SettingAUserIdCreatesAUserWithOnlyThatId)
{
    bd::DocumentKey key;
    DocumentKeyWriter(key, Init::NoDefaults).setUserId(7);
    bd::User expected;
    expected.set_user_id(7);
    EXPECT_EQ(key.document_key_user().SerializeAsString(), expected.SerializeAsString());
}

// Assigning a reader copies the source wholesale. A field present only on the target (properties
// here) is cleared, not merged.
TEST(DocumentKeyWriter, AssigningAReaderReplacesEveryField)
{
    bd::DocumentKey source;
    source.set_document_key_description("copy");
    bd::DocumentKey target;
    target.set_document_key_properties(1);
    DocumentKeyWriter(target, Init::NoDefaults) = DocumentKeyReader(source);
    EXPECT_EQ(target.SerializeAsString(), source.SerializeAsString());
    EXPECT_FALSE(target.has_document_key_properties());
}

// OpenDefaults and ClosedDefaults overwrite existing fields, so permissions 0xfff becomes 0. They
// set the expiry to the maximum and minimum timestamp markers respectively, while NoDefaults
// leaves every field as it was.
TEST(SecurityDescriptorWriter, OpenAndClosedDefaultsDifferInTheExpiry)
{
    bd::SecurityDescriptor open;
    open.set_permissions(0xfff);
    SecurityDescriptorWriter(open, Init::OpenDefaults);
    EXPECT_EQ(open.permissions(), 0u);
    EXPECT_EQ(open.active_from(), "00:00:00");
    EXPECT_EQ(open.expiration_date(), "9999-12-31 00:00:00");
    bd::SecurityDescriptor closed;
    SecurityDescriptorWriter(closed, Init::ClosedDefaults);
    EXPECT_EQ(closed.expiration_date(), "1400-01-01 00:00:00");
    bd::SecurityDescriptor untouched;
    untouched.set_permissions(0xfff);
    SecurityDescriptorWriter(untouched, Init::NoDefaults);
    EXPECT_EQ(untouched.permissions(), 0xfffu);
    EXPECT_FALSE(untouched.has_active());
}

TEST(DocumentWriter, OpenDefaultsMakeADocumentOpenToEverything)
{
    // Pinning the clock makes the creation date predictable. The stored text keeps the .500000
    // microsecond fraction of the pinned instant.
    const utils::Clock::Pin now(boost::posix_time::time_from_string("2026-01-13 12:00:00.500000"));
    bd::Document document;
    DocumentWriter(document, Init::OpenDefaults);
    EXPECT_EQ(document.document_creation_date(), "2026-01-13 12:00:00.500000");
    EXPECT_EQ(document.document_modification_date(), document.document_creation_date());
    EXPECT_EQ(document.document_id(), DbId::m_NullId);
    EXPECT_EQ(document.document_security_descriptor().active(), 0xfffffu);
    EXPECT_EQ(document.document_security_descriptor().permissions(), 0xfffu);
    EXPECT_EQ(document.document_security_descriptor().expiration_date(), "9999-12-31 00:00:00");
    // NoDefaults must leave a document with no fields at all.
    bd::Document empty;
    DocumentWriter(empty, Init::NoDefaults);
    EXPECT_EQ(empty.ByteSizeLong(), 0u);
}

// OpenDefaults give a folder permissions 0x7f and an explicit null parent id. has_folder_parent_id
// tells that null apart from an unset field.
TEST(FolderWriter, OpenDefaultsGiveTheFolderPermissions)
{
    bd::Folder folder;
    FolderWriter(folder, Init::OpenDefaults);
    EXPECT_EQ(folder.folder_security_descriptor().permissions(), 0x7fu);
    EXPECT_TRUE(folder.has_folder_parent_id());
    EXPECT_EQ(folder.folder_parent_id(), DbId::m_NullId);
}

// MessageWriter fills only absent fields: the subject set beforehand survives, and the default
// parent is the root id rather than null. A second writer over the same message must leave its
// bytes unchanged.
TEST(MessageWriter, FillsOnlyAbsentFieldsAndTwiceChangesNothing)
{
    bd::Message message;
    message.set_message_subject("Hello");
    MessageWriter first(message);
    EXPECT_EQ(message.message_subject(), "Hello");
    EXPECT_EQ(message.message_parent_id(), DbId::m_RootId);
    EXPECT_EQ(message.message_security_descriptor().active(), 1u);
    EXPECT_EQ(message.message_security_descriptor().expiration_date(), "9999-12-31 00:00:00");
    const std::string once = message.SerializeAsString();
    MessageWriter second(message);
    EXPECT_EQ(message.SerializeAsString(), once);
}

// For a recipient's copy, the null folder id goes into message_user_message_folder_id, and
// message_folder_id stays unset.
TEST(MessageWriter, ARecipientsCopyGetsItsFolderInTheAddresseeRow)
{
    bd::Message message;
    message.set_message_user_is_recipient(true);
    MessageWriter writer(message);
    EXPECT_TRUE(message.has_message_user_message_folder_id());
    EXPECT_EQ(message.message_user_message_folder_id(), DbId::m_NullId);
    EXPECT_FALSE(message.has_message_folder_id());
}

// Given a sender, the writer stores that record as message_sender, while message_user_id keeps its
// earlier 3 rather than taking the sender's 9.
TEST(MessageWriter, TheSenderIsAlwaysReplacedButAUserIdIsKept)
{
    bd::Message message;
    message.set_message_user_id(3);
    bd::User sender;
    sender.set_user_id(9);
    sender.set_user_last_name("Doe");
    MessageWriter writer(message, sender);
    EXPECT_EQ(message.message_user_id(), 3);
    EXPECT_EQ(message.message_sender().user_last_name(), "Doe");
}

// A null id and an empty last name or email are refused and leave their fields unset. An empty
// middle name, however, is stored. After setting the notification property on an empty user,
// properties must read 4.
TEST(UserWriter, RefusedValuesLeaveTheFieldAsItWas)
{
    bd::User user;
    UserWriter writer(user);
    writer.setId(DbId::m_NullId);
    writer.setLastName("");
    writer.setEmailAddress("");
    EXPECT_FALSE(user.has_user_id());
    EXPECT_FALSE(user.has_user_last_name());
    EXPECT_FALSE(user.has_user_email_address());
    writer.setMiddleName("");
    EXPECT_TRUE(user.has_user_middle_name());
    writer.setProperty(UserProxy::PropertyMessageReceivedNotifications, true);
    EXPECT_EQ(user.user_properties(), 4u);
}

// A server that answers the user select with the users a test chooses.
class UserServerTest : public ::testing::Test {
protected:
    // Starts the server, where a zero return counts as failure. Points the dispatcher at its
    // loopback port with a null session, and clears the Cryptographer singleton so tests do not
    // share its state.
    void SetUp() override
    {
        ASSERT_NE(m_server.start(), 0);
        MessageDispatcher::setServerName("127.0.0.1");
        ASSERT_TRUE(MessageDispatcher::setServerPort(m_server.port()));
        MessageDispatcher::setSessionId(DbId::m_NullId);
        Cryptographer::instance()->clear();
        // The handler records the requested id and answers with m_users copies of one record, plus
        // the fixture's error codes. It reads the fixture fields at request time, so a test may
        // change them after SetUp.
        m_server.setHandler(common::SelectUser, [this](const testserver::Request& request) {
            bd::SelectUserRequest asked;
            asked.ParseFromString(request.body);
            m_askedId = asked.user_id();
            bd::SelectUserReply reply;
            for (int i = 0; i < m_users; ++i) {
                bd::User& user = *reply.add_user();
                if (m_replyUserId)
                    user.set_user_id(*m_replyUserId);
                user.set_user_email_address("new@example.invalid");
            }
            return testserver::Outcome{m_majorErcode, m_minorErcode, reply.SerializeAsString(), {}};
        });
        // The local record starts as user 1 with the old address; tests check that this survives
        // every rejected reload.
        m_user.set_user_id(1);
        m_user.set_user_email_address("old@example.invalid");
    }

    testserver::TestServer m_server;
    // Number of user records in each reply; the tests expect reload to accept only exactly one.
    int m_users = 1;
    // Id put on each reply record; nullopt leaves the id unset.
    std::optional<std::int32_t> m_replyUserId = 1;
    // Error codes returned with the reply; a nonzero major or minor code is expected to make
    // reload fail.
    std::int32_t m_majorErcode = 0;
    std::int32_t m_minorErcode = 0;
    // Id that the last request asked for, checked against the local record's id.
    int m_askedId = 0;
    bd::User m_user;
};

// reload must ask for the record's own id, 1. With one matching record in the reply, it replaces
// the local record.
TEST_F(UserServerTest, OneUserInTheReplyReplacesTheRecord)
{
    EXPECT_TRUE(UserServer(m_user).reload());
    EXPECT_EQ(m_askedId, 1);
    EXPECT_EQ(m_user.user_email_address(), "new@example.invalid");
}

// Neither zero nor two records is accepted: reload returns false and the old address stays.
TEST_F(UserServerTest, NoneOrTwoUsersKeepTheRecord)
{
    m_users = 0;
    EXPECT_FALSE(UserServer(m_user).reload());
    m_users = 2;
    EXPECT_FALSE(UserServer(m_user).reload());
    EXPECT_EQ(m_user.user_email_address(), "old@example.invalid");
}

// One record that a refusal carries, or that is someone else's, must not take
// the session user's place.
TEST_F(UserServerTest, ARefusedReplyOrAnotherUsersRecordKeepsTheRecord)
{
    struct Case {
        const char* what;
        std::int32_t majorErcode;
        std::int32_t minorErcode;
        std::optional<std::int32_t> replyUserId;
    };
    // Each case differs from a successful reply in one respect: a major code, a minor code alone,
    // a record for user 2, or a record without an id.
    const Case cases[] = {
        {"refused", common::DatabaseConnectionEr, 0, 1},
        {"minor code only", 0, 3, 1},
        {"another user", 0, 0, 2},
        {"no id", 0, 0, std::nullopt},
    };
    // Every iteration sets all three fixture fields, so no value from an earlier case carries into
    // the next.
    for (const Case& c : cases) {
        m_majorErcode = c.majorErcode;
        m_minorErcode = c.minorErcode;
        m_replyUserId = c.replyUserId;
        EXPECT_FALSE(UserServer(m_user).reload()) << c.what;
        EXPECT_EQ(m_user.user_id(), 1) << c.what;
        EXPECT_EQ(m_user.user_email_address(), "old@example.invalid") << c.what;
    }
}

TEST_F(UserServerTest, AFailedRoundTripKeepsTheRecord)
{
    // A connection closed before any reply header must also fail without touching the record.
    m_server.setFault(testserver::Fault::CloseBeforeHeader);
    EXPECT_FALSE(UserServer(m_user).reload());
    EXPECT_EQ(m_user.user_email_address(), "old@example.invalid");
}

} // namespace

/*
 * Tests the readers that wrap message, user, group, group-key and document records. Absent fields
 * read back as defaults: empty texts, zero words, and Null or 0 ids depending on the field.
 * Display names join first, middle and last names, and come out empty when first or last is
 * missing or empty. Most readers turn stored dates into a compact ISO form and a display form, and
 * text that does not parse yields empty output without throwing. Bit queries past position 31
 * throw std::out_of_range, validity needs the required fields present and not null, and group-key
 * equality ignores dates, properties and the descriptor.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "dbid.h"
#include "documentreader.h"
#include "groupkeyreader.h"
#include "groupreader.h"
#include "messagereader.h"
#include "userreader.h"

namespace {

// The id that readers return for most absent ids, and the value that makes a record invalid when
// set explicitly.
constexpr int Null = DbId::m_NullId;

// ---- display names ------------------------------------------------------

// Every family joins only the names that are not empty.
struct NameCase {
    const char* label;
    const char* last;   // nullptr: field absent
    const char* first;
    const char* middle;
    // Expected "first middle last" text, followed by the "last, first middle" text.
    const char* natural;
    const char* alphabetical;
};

// Sets only the names that are not nullptr, so nullptr gives an absent field while "" gives a
// present, empty one. Both must yield the same names.
brel::data::User Person(NameCase const& c)
{
    brel::data::User user;
    if (c.last) {
        user.set_user_last_name(c.last);
    }
    if (c.first) {
        user.set_user_first_name(c.first);
    }
    if (c.middle) {
        user.set_user_middle_name(c.middle);
    }
    return user;
}

class DisplayNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DisplayNameTest, MessageSenderAndRecipient)
{
    NameCase const& c = GetParam();
    brel::data::Message message;
    *message.mutable_message_sender() = Person(c);
    *message.mutable_message_recipient() = Person(c);
    MessageReader const reader(message);
    EXPECT_EQ(c.natural, reader.senderDisplayName());
    EXPECT_EQ(c.alphabetical, reader.senderDisplayNameAlphabetical());
    EXPECT_EQ(c.natural, reader.recipientDisplayName());
    EXPECT_EQ(c.alphabetical, reader.recipientDisplayNameAlphabetical());
}

TEST_P(DisplayNameTest, GroupKeyUserFollowsTheMessageRule)
{
    NameCase const& c = GetParam();
    brel::data::GroupKey key;
    *key.mutable_group_key_user() = Person(c);
    // Shows that group keys join names by the same rule as messages.
    GroupKeyReader const reader(key);
    EXPECT_EQ(c.natural, reader.userDisplayName());
    EXPECT_EQ(c.alphabetical, reader.userDisplayNameAlphabetical());
}

// A present but empty name gives no blanks: "Console [  @ host]" came of it.
TEST_P(DisplayNameTest, UserJoinsOnlyTheNamesThatAreNotEmpty)
{
    NameCase const& c = GetParam();
    brel::data::User const user = Person(c);
    // Shows that a bare user record follows the same joining rule.
    UserReader const reader(user);
    EXPECT_EQ(c.natural, reader.displayName());
    EXPECT_EQ(c.alphabetical, reader.displayNameAlphabetical());
}

// The AsStored row shows names are neither trimmed nor recased. "JANE", a space and " doe " give
// "JANE  doe " with two spaces, and " doe ", ", " and "JANE" give " doe , JANE".
INSTANTIATE_TEST_SUITE_P(
    Names, DisplayNameTest,
    ::testing::Values(NameCase{"Full", "Doe", "Jane", "Q", "Jane Q Doe", "Doe, Jane Q"},
                      NameCase{"NoMiddle", "Doe", "Jane", nullptr, "Jane Doe", "Doe, Jane"},
                      NameCase{"EmptyMiddle", "Doe", "Jane", "", "Jane Doe", "Doe, Jane"},
                      NameCase{"NoFirst", "Doe", nullptr, "Q", "", ""},
                      NameCase{"NoLast", nullptr, "Jane", nullptr, "", ""},
                      NameCase{"EmptyFirst", "Doe", "", "Q", "", ""},
                      NameCase{"EmptyLastAndFirst", "", "", nullptr, "", ""},
                      NameCase{"EmptyAll", "", "", "", "", ""},
                      NameCase{"AsStored", " doe ", "JANE", nullptr, "JANE  doe ", " doe , JANE"}),
    [](auto const& p) { return std::string(p.param.label); });

// With no sender or recipient record at all, both name forms are empty.
TEST(MessageDisplayName, AbsentUserGivesEmptyText)
{
    brel::data::Message const message;
    MessageReader const reader(message);
    EXPECT_EQ("", reader.senderDisplayName());
    EXPECT_EQ("", reader.recipientDisplayNameAlphabetical());
}

// ---- message defaults ---------------------------------------------------

TEST(MessageReaderDefaults, AbsentFieldsReadAsDefaults)
{
    brel::data::Message const message;
    MessageReader const r(message);
    // Ids read as Null, yet folderId below reads 0, because it follows its own choice rule.
    EXPECT_EQ(Null, r.id());
    EXPECT_EQ(Null, r.userId());
    EXPECT_EQ(Null, r.parentId());
    // An absent parent relation reads as -1, not as any real relation value.
    EXPECT_EQ(-1, r.parentRelation());
    EXPECT_EQ(0, r.folderId());
    EXPECT_EQ("", r.senderLastName());
    EXPECT_EQ(Null, r.senderFolderId());
    EXPECT_EQ(Null, r.recipientMessageFolderId());
    // An absent sender reads as an empty user record of zero bytes.
    EXPECT_EQ(0, r.sender().ByteSizeLong());
    EXPECT_EQ("", r.subject());
    EXPECT_EQ(0u, r.properties());
    EXPECT_EQ(0, r.bodyFormat());
    EXPECT_EQ("", r.creationDate());
    // An empty date yields empty text in both the compact and the display form.
    EXPECT_EQ("", r.modificationDateDisplay());
    EXPECT_EQ(0u, r.permissions());
    // An absent descriptor leaves every permission false, and the reply bit does not throw.
    EXPECT_FALSE(r.permission(MessageProxy::PermissionReply));
    // An absent recipient flag reads as the user being the sender.
    EXPECT_TRUE(r.messageUserIsSender());
    EXPECT_FALSE(r.messageUserIsRecipient());
    // Absent ids count as 0, not as null.
    EXPECT_TRUE(r.isValid());
}

// Case for the folder choice; the expected id is what folderId must return.
struct FolderCase {
    const char* label;
    int isRecipient; // -1 absent
    int userMessageFolderId; // Null: absent
    int messageFolderId;     // Null: absent
    int expected;
};

class MessageFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(MessageFolderTest, PicksTheSessionUsersFolderWithoutFallBack)
{
    FolderCase const& c = GetParam();
    brel::data::Message message;
    if (c.isRecipient >= 0) {
        message.set_message_user_is_recipient(c.isRecipient == 1);
    }
    if (c.userMessageFolderId != Null) {
        message.set_message_user_message_folder_id(c.userMessageFolderId);
    }
    if (c.messageFolderId != Null) {
        message.set_message_folder_id(c.messageFolderId);
    }
    // When the recipient flag is true, the user's own message folder id is returned, or 0 when it
    // is absent, never the message folder 7. Otherwise the message folder id is returned, or 0
    // when it is absent.
    EXPECT_EQ(c.expected, MessageReader(message).folderId());
}

INSTANTIATE_TEST_SUITE_P(Folders, MessageFolderTest,
                         ::testing::Values(FolderCase{"RecipientWithoutUserFolder", 1, Null, 7, 0},
                                           FolderCase{"Recipient", 1, 9, 7, 9},
                                           FolderCase{"Sender", 0, 9, 7, 7},
                                           FolderCase{"Unsaid", -1, 9, 7, 7},
                                           FolderCase{"SenderWithoutFolder", 0, 9, Null, 0}),
                         [](auto const& p) { return std::string(p.param.label); });

TEST(MessageReader, ParentRelationAndPermissionWord)
{
    brel::data::Message message;
    // PARENT_RELATION_REPLY_ALL reads back as 2.
    message.set_message_parent_relation(brel::data::Message::PARENT_RELATION_REPLY_ALL);
    // Bit 8 of the word, that is 0x100, is the reply permission.
    message.mutable_message_security_descriptor()->set_permissions(1u << 8);
    MessageReader const r(message);
    EXPECT_EQ(2, r.parentRelation());
    EXPECT_TRUE(r.permission(MessageProxy::PermissionReply));
    EXPECT_FALSE(r.permission(MessageProxy::PermissionForward));
    EXPECT_EQ(0x100u, r.permissions());
    // Position 32 lies outside the word and throws.
    EXPECT_THROW((void)r.permission(static_cast<MessageProxy::Permission>(32)), std::out_of_range);
}

TEST(MessageReader, PermissionBeyondTheWordIsFalseWithoutAWord)
{
    brel::data::Message message;
    // The descriptor is present but has no permissions word, and then position 32 gives false
    // instead of throwing.
    message.mutable_message_security_descriptor();
    EXPECT_FALSE(MessageReader(message).permission(static_cast<MessageProxy::Permission>(32)));
}

TEST(MessageReader, NullIdsMakeItInvalid)
{
    // Each pass builds a fresh, valid message and nulls just one of its three ids, so a failure
    // names the culprit through field.
    for (int field = 0; field < 3; ++field) {
        brel::data::Message message;
        message.set_message_id(1);
        // The root id counts as a valid parent, unlike Null.
        message.set_message_parent_id(DbId::m_RootId);
        message.set_message_user_id(2);
        EXPECT_TRUE(MessageReader(message).isValid());
        if (field == 0) {
            message.set_message_id(Null);
        } else if (field == 1) {
            message.set_message_parent_id(Null);
        } else {
            message.set_message_user_id(Null);
        }
        EXPECT_FALSE(MessageReader(message).isValid()) << field;
    }
}

TEST(MessageReader, DatesInIsoAndDisplayForms)
{
    brel::data::Message message;
    message.set_message_creation_date("2024-03-05 10:20:30");
    message.set_message_modification_date("not a date");
    MessageReader const r(message);
    // A stored "YYYY-MM-DD HH:MM:SS" text becomes the compact form, with T between date and time
    // and a trailing Z; 10:20:30 becomes T102030Z.
    EXPECT_EQ("20240305T102030Z", r.creationDate());
    EXPECT_FALSE(r.creationDateDisplay().empty());
    // Text that is not a date gives empty text in both forms, without throwing.
    EXPECT_EQ("", r.modificationDate());
    EXPECT_EQ("", r.modificationDateDisplay());
}

// ---- users --------------------------------------------------------------

TEST(UserReaderDefaults, AbsentFieldsReadAsDefaults)
{
    brel::data::User const user;
    UserReader const r(user);
    // Absent user ids read as a DbId that reports null(), not a bare int.
    EXPECT_TRUE(r.id().null());
    EXPECT_TRUE(r.groupId().null());
    EXPECT_EQ("", r.userName());
    EXPECT_EQ("", r.emailAddress());
    EXPECT_EQ(0u, r.properties());
    EXPECT_FALSE(r.property(UserProxy::PropertyMultiFactorAuthentication));
    EXPECT_EQ("", r.creationDate());
    EXPECT_EQ("", r.creationDateDisplay());
    // A user with nothing set is invalid, unlike an empty message.
    EXPECT_FALSE(r.isValid());
}

TEST(UserReader, PropertiesAndRangeCheck)
{
    brel::data::User user;
    // Bits 0 and 2 are set, which turns on the first and third properties checked below and leaves
    // the second off.
    user.set_user_properties(0b101);
    UserReader const r(user);
    EXPECT_TRUE(r.property(UserProxy::PropertyMultiFactorAuthentication));
    EXPECT_FALSE(r.property(UserProxy::PropertyDocumentSharedNotifications));
    EXPECT_TRUE(r.property(UserProxy::PropertyMessageReceivedNotifications));
    // Position 32 throws, as in the other readers.
    EXPECT_THROW((void)r.property(static_cast<UserProxy::Property>(32)), std::out_of_range);
}

struct UserValidCase {
    const char* label;
    bool hasId;
    int id;
    bool hasGroup;
    int groupId;
    const char* last;
    const char* first;
    bool valid;
};

class UserValidityTest : public ::testing::TestWithParam<UserValidCase> {};

// A user is valid only with id and group both present and not Null, and with last and first names
// both non-empty.
TEST_P(UserValidityTest, NeedsIdsAndNames)
{
    UserValidCase const& c = GetParam();
    brel::data::User user;
    if (c.hasId) {
        user.set_user_id(c.id);
    }
    if (c.hasGroup) {
        user.set_user_group_id(c.groupId);
    }
    // The names are always set, so the empty rows test empty text rather than absence.
    user.set_user_last_name(c.last);
    user.set_user_first_name(c.first);
    EXPECT_EQ(c.valid, UserReader(user).isValid());
}

// The NoGroup row shows that an absent group fails even though the other fields are complete.
INSTANTIATE_TEST_SUITE_P(Users, UserValidityTest,
                         ::testing::Values(UserValidCase{"Complete", true, 1, true, 4, "Doe", "Jane", true},
                                           UserValidCase{"NoGroup", true, 1, false, 0, "Doe", "Jane", false},
                                           UserValidCase{"NullId", true, Null, true, 4, "Doe", "Jane", false},
                                           UserValidCase{"NullGroup", true, 1, true, Null, "Doe", "Jane", false},
                                           UserValidCase{"EmptyLast", true, 1, true, 4, "", "Jane", false},
                                           UserValidCase{"EmptyFirst", true, 1, true, 4, "Doe", "", false}),
                         [](auto const& p) { return std::string(p.param.label); });

// ---- groups and group keys ----------------------------------------------

TEST(GroupReader, DefaultsAndDates)
{
    brel::data::Group group;
    GroupReader const empty(group);
    EXPECT_TRUE(empty.id().null());
    EXPECT_EQ("", empty.name());
    EXPECT_EQ(0u, empty.properties());
    EXPECT_EQ("", empty.creationDate());

    // The half-second fraction comes out padded to six digits, .500000.
    group.set_group_creation_date("2023-12-31 23:59:59.5");
    EXPECT_EQ("20231231T235959.500000Z", GroupReader(group).creationDate());
    // Unparseable text clears both the compact and the display form.
    group.set_group_creation_date("yesterday");
    EXPECT_EQ("", GroupReader(group).creationDate());
    EXPECT_EQ("", GroupReader(group).creationDateDisplay());
    // Position 40 throws std::out_of_range.
    EXPECT_THROW((void)GroupReader(group).property(static_cast<GroupProxy::Property>(40)), std::out_of_range);
}

TEST(GroupKeyReader, DefaultsForAbsentGroupAndUser)
{
    brel::data::GroupKey const key;
    GroupKeyReader const r(key);
    // Absent group and user records read their ids as Null and their name as empty text.
    EXPECT_EQ(Null, r.groupId());
    EXPECT_EQ(Null, r.userId());
    EXPECT_EQ("", r.groupName());
    EXPECT_EQ("", r.creationDate());
    EXPECT_EQ("", r.creationDateDisplay());
}

struct KeyDateCase {
    const char* stored;
    const char* display;
};

class GroupKeyDateTest : public ::testing::TestWithParam<KeyDateCase> {};

// creationDate hands back the stored text as it is, while the display form keeps only its date
// part. A date-only text shows as itself, and anything unparseable shows as nothing: the 29th of
// February in a non-leap year, a year before 1400, month 13, letters, a slash for a digit, or a
// dotted month name.
TEST_P(GroupKeyDateTest, DisplaysTheDatePart)
{
    brel::data::GroupKey key;
    key.set_group_key_creation_date(GetParam().stored);
    GroupKeyReader const r(key);
    EXPECT_EQ(GetParam().stored, r.creationDate());
    EXPECT_EQ(GetParam().display, r.creationDateDisplay());
}

// A text that is no timestamp shows nothing, as in every other reader; it
// never throws nor stops the program.
INSTANTIATE_TEST_SUITE_P(Dates, GroupKeyDateTest,
                         ::testing::Values(KeyDateCase{"2024-02-29 13:45:00", "2024-02-29"},
                                           KeyDateCase{"2024-02-29 23:59:59.999999", "2024-02-29"},
                                           KeyDateCase{"2024-12-01", "2024-12-01"}, KeyDateCase{"", ""},
                                           KeyDateCase{"2023-02-29", ""}, KeyDateCase{"1399-01-01", ""},
                                           KeyDateCase{"2024-13-01", ""}, KeyDateCase{"abcd-01-01", ""},
                                           KeyDateCase{"2024-01-/5", ""}, KeyDateCase{"2024.Mar.07", ""}));

// A group key with every field that equality compares set to a known value.
brel::data::GroupKey SampleKey()
{
    brel::data::GroupKey key;
    key.mutable_group_key_group()->set_group_id(3);
    key.mutable_group_key_group()->set_group_name("Team");
    key.mutable_group_key_user()->set_user_id(8);
    key.mutable_group_key_user()->set_user_last_name("Doe");
    key.mutable_group_key_user()->set_user_first_name("Jane");
    key.set_group_key_description("member");
    key.set_group_key_creation_date("2024-01-01 00:00:00");
    return key;
}

TEST(GroupKeyEquality, CreationDatePropertiesAndDescriptorTakeNoPart)
{
    brel::data::GroupKey const a = SampleKey();
    brel::data::GroupKey b = SampleKey();
    // These three changes must all leave equality unchanged.
    b.set_group_key_creation_date("2025-06-01 00:00:00");
    b.set_group_key_properties(1);
    b.mutable_group_key_security_descriptor()->set_permissions(5);
    EXPECT_TRUE(GroupKeyReader(a) == GroupKeyReader(b));
    EXPECT_FALSE(GroupKeyReader(a) != GroupKeyReader(b));
}

TEST(GroupKeyEquality, NamesIdsAndDescriptionTakePart)
{
    brel::data::GroupKey const a = SampleKey();
    // Five passes, each changing one compared field: group id, user id, the user's middle name,
    // the description, or the group name.
    for (int change = 0; change < 5; ++change) {
        brel::data::GroupKey b = SampleKey();
        switch (change) {
        case 0: b.mutable_group_key_group()->set_group_id(4); break;
        case 1: b.mutable_group_key_user()->set_user_id(9); break;
        case 2: b.mutable_group_key_user()->set_user_middle_name("Q"); break;
        case 3: b.set_group_key_description("owner"); break;
        default: b.mutable_group_key_group()->set_group_name("Other"); break;
        }
        EXPECT_TRUE(GroupKeyReader(a) != GroupKeyReader(b)) << change;
    }
}

// ---- documents ----------------------------------------------------------

brel::data::Document CompleteDocument()
{
    // Every required field is set, empty and zero values included, because validity checks
    // presence, not content. The document id, password, password length and sys_period are left
    // out as optional.
    brel::data::Document d;
    d.set_document_user_id(1);
    d.set_document_folder_id(2);
    d.set_document_name("n");
    d.set_document_description("");
    d.set_document_properties(0);
    d.set_document_creation_date("2024-01-01 00:00:00");
    d.set_document_modification_date("2024-01-01 00:00:00");
    d.set_document_body("");
    d.set_document_body_format(0);
    auto* s = d.mutable_document_security_descriptor();
    s->set_active(0);
    s->set_active_region("");
    s->set_active_from("");
    s->set_active_to("");
    s->set_audits(0);
    s->set_permissions(0);
    s->set_session_duration(0);
    s->set_expiration_date("");
    s->set_expiration_action(0);
    return d;
}

using DocumentMutator = void (*)(brel::data::Document&);

class DocumentValidityTest : public ::testing::TestWithParam<DocumentMutator> {};

TEST_P(DocumentValidityTest, EachRequiredFieldIsNeeded)
{
    brel::data::Document d = CompleteDocument();
    // The complete document must be valid before a field is cleared, so a failure points at the
    // cleared field.
    ASSERT_TRUE(DocumentReader(d).isValid());
    GetParam()(d);
    EXPECT_FALSE(DocumentReader(d).isValid());
}

// One mutator per required field, covering the document itself and each field of its security
// descriptor.
INSTANTIATE_TEST_SUITE_P(
    Required, DocumentValidityTest,
    ::testing::Values([](brel::data::Document& d) { d.clear_document_user_id(); },
                      [](brel::data::Document& d) { d.clear_document_folder_id(); },
                      [](brel::data::Document& d) { d.clear_document_name(); },
                      [](brel::data::Document& d) { d.clear_document_description(); },
                      [](brel::data::Document& d) { d.clear_document_properties(); },
                      [](brel::data::Document& d) { d.clear_document_creation_date(); },
                      [](brel::data::Document& d) { d.clear_document_modification_date(); },
                      [](brel::data::Document& d) { d.clear_document_body(); },
                      [](brel::data::Document& d) { d.clear_document_body_format(); },
                      [](brel::data::Document& d) { d.clear_document_security_descriptor(); },
                      [](brel::data::Document& d) { d.mutable_document_security_descriptor()->clear_active(); },
                      [](brel::data::Document& d) { d.mutable_document_security_descriptor()->clear_active_region(); },
                      [](brel::data::Document& d) { d.mutable_document_security_descriptor()->clear_active_from(); },
                      [](brel::data::Document& d) { d.mutable_document_security_descriptor()->clear_active_to(); },
                      [](brel::data::Document& d) { d.mutable_document_security_descriptor()->clear_audits(); },
                      [](brel::data::Document& d) { d.mutable_document_security_descriptor()->clear_permissions(); },
                      [](brel::data::Document& d) {
                          d.mutable_document_security_descriptor()->clear_session_duration();
                      },
                      [](brel::data::Document& d) {
                          d.mutable_document_security_descriptor()->clear_expiration_date();
                      },
                      [](brel::data::Document& d) {
                          d.mutable_document_security_descriptor()->clear_expiration_action();
                      }));

TEST(DocumentReader, OptionalFieldsAreNotNeeded)
{
    brel::data::Document d = CompleteDocument();
    // Clearing the optional fields must still leave the document valid.
    d.clear_document_id();
    d.mutable_document_security_descriptor()->clear_password();
    d.clear_document_security_descriptor_password_length();
    d.clear_sys_period();
    EXPECT_TRUE(DocumentReader(d).isValid());
    // The reader converts to a reference to the very record it wraps, not a copy, so the binding
    // outlives the temporary reader.
    brel::data::Document const& bound = DocumentReader(d);
    EXPECT_EQ(&d, &bound);
}

} // namespace

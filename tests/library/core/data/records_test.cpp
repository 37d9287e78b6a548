// Wire bytes of the records as the server expects them. Every expected hex
// string was encoded by hand, independently of the protobuf library, with
// the varint / zigzag / fixed32 / length-delimited rules of the protobuf wire
// format (python3, no protobuf module: tag = varint(number << 3 | wire type),
// sint32 = varint((n << 1) ^ (n >> 31)), fixed32 = 4 bytes little-endian).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "document3.pb.h"
#include "documentkeys3.pb.h"
#include "documentwebpage3.pb.h"
#include "folder3.pb.h"
#include "message3.pb.h"
#include "sqldiagrec3.pb.h"
#include "sysperiod3.pb.h"
#include "user3.pb.h"
#include "wiretest.h"

namespace {

using google::protobuf::Message;
using namespace wiretest;

constexpr std::int32_t NullId = -2147483648;
constexpr const char* Now = "2026-03-01 14:05:09.250000";
constexpr const char* MaxTimestamp = "9999-12-31 00:00:00";

void SetNewObjectDescriptor(brel::data::SecurityDescriptor* descriptor, std::uint32_t permissions)
{
    descriptor->set_active(0xfffff);
    descriptor->set_active_region("");
    descriptor->set_active_from("00:00:00");
    descriptor->set_active_to("00:00:00");
    descriptor->set_audits(0);
    descriptor->set_password("");
    descriptor->set_permissions(permissions);
    descriptor->set_session_duration(0);
    descriptor->set_expiration_date(MaxTimestamp);
    descriptor->set_expiration_action(0);
}

INSTANTIATE_TEST_SUITE_P(
    Records, WireTest,
    ::testing::Values(
        // Opening the home folder names it by id alone.
        WireCase{"HomeFolderToOpen",
                 [] {
                     auto f = std::make_unique<brel::data::Folder>();
                     f->set_folder_id(NullId);
                     return f;
                 },
                 "c03effffffff0f"},
        // A new document: properties 0, body "" and body format 0 travel; the
        // password length and the revision period do not.
        WireCase{"NewDocument",
                 [] {
                     auto d = std::make_unique<brel::data::Document>();
                     d->set_document_id(NullId);
                     d->set_document_user_id(7);
                     d->set_document_folder_id(12);
                     d->set_document_name("Plan");
                     d->set_document_description("");
                     d->set_document_properties(0);
                     d->set_document_creation_date(Now);
                     d->set_document_modification_date(Now);
                     d->set_document_body("");
                     d->set_document_body_format(0);
                     SetNewObjectDescriptor(d->mutable_document_security_descriptor(), 0xfff);
                     return d;
                 },
                 "c03effffffff0f903f0ee03f18b24004506c616e824100d54100000000a2421a323032362d30332d30312031343a30353a"
                 "30392e323530303030f2421a323032362d30332d30312031343a30353a30392e323530303030c24300904400e2444dc5"
                 "3effff0f00923f00e23f0830303a30303a3030b2400830303a30303a3030854100000000d24100a542ff0f0000f04200"
                 "c24313393939392d31322d33312030303a30303a3030954400000000"},
        // "23505" packs six bits a character, first character lowest: 0x050050C2.
        WireCase{"UniqueViolationDiagnostics",
                 [] {
                     auto d = std::make_unique<brel::data::SQLDiagRec>();
                     d->set_sqlc(0x050050C2);
                     d->set_sqls("23505");
                     return d;
                 },
                 "c03e84c38250923f053233353035"},
        // An embedded record reached through mutable access travels even empty.
        WireCase{"FolderWithEmptyDescriptor",
                 [] {
                     auto f = std::make_unique<brel::data::Folder>();
                     f->mutable_folder_security_descriptor();
                     return f;
                 },
                 "f24200"},
        WireCase{"PeriodWithEmptyFrom",
                 [] {
                     auto p = std::make_unique<brel::data::SysPeriod>();
                     p->set_from("");
                     return p;
                 },
                 "c23e00"},
        // The key list is the one record numbered from 10.
        WireCase{"DocumentKeysUnderFieldTen",
                 [] {
                     auto k = std::make_unique<brel::data::DocumentKeys>();
                     k->add_document_key();
                     return k;
                 },
                 "5200"},
        // The options update carries the id and the option bits, nothing else.
        WireCase{"UserOptionsUpdate",
                 [] {
                     auto u = std::make_unique<brel::data::User>();
                     u->set_user_id(5);
                     u->set_user_properties(6);
                     return u;
                 },
                 "c03e0ac54306000000"},
        WireCase{"FolderRename",
                 [] {
                     auto f = std::make_unique<brel::data::Folder>();
                     f->set_folder_id(42);
                     f->set_folder_name("Reports");
                     return f;
                 },
                 "c03e54b240075265706f727473"},
        // False is a value: a received-copy flag set to false still travels.
        WireCase{"MessageRecipientFlagFalse",
                 [] {
                     auto m = std::make_unique<brel::data::Message>();
                     m->set_message_user_is_recipient(false);
                     return m;
                 },
                 "a04700"},
        // The addressee record sits at 1135, between the sender and the flag.
        WireCase{"MessageRecipientBetweenSenderAndFlag",
                 [] {
                     auto m = std::make_unique<brel::data::Message>();
                     m->mutable_message_sender();
                     m->mutable_message_recipient()->set_user_id(9);
                     m->set_message_user_is_recipient(true);
                     return m;
                 },
                 "d24600fa4603c03e12a04701"}),
    CaseName);

TEST(DiagnosticsRecord, DefaultDiagnosticsSendNothingAndReadAsNoError)
{
    brel::data::SQLDiagRec diagnostics;
    diagnostics.set_sqlc(0);
    diagnostics.set_sqls("");
    EXPECT_EQ(diagnostics.SerializeAsString(), "");

    brel::data::SQLDiagRec parsed;
    ASSERT_TRUE(parsed.ParseFromString(""));
    EXPECT_EQ(parsed.sqlc(), 0);
    EXPECT_EQ(parsed.sqls(), "");
}

TEST(RecordPresence, SettingThenClearingAFieldLeavesItAbsent)
{
    brel::data::Document document;
    document.set_document_name("Draft");
    document.clear_document_name_enum();
    EXPECT_EQ(document.document_name_enum_case(), brel::data::Document::DOCUMENT_NAME_ENUM_NOT_SET);
    EXPECT_EQ(document.SerializeAsString(), "");
}

TEST(RecordPresence, CopiedDocumentKeepsItsRevisionPeriod)
{
    brel::data::Document revision;
    revision.mutable_sys_period()->set_from(Now);
    revision.mutable_sys_period()->set_to(MaxTimestamp);

    brel::data::Document copy(revision);
    brel::data::Document assigned;
    assigned.CopyFrom(revision);

    for (const auto* d : {&copy, &assigned}) {
        ASSERT_TRUE(d->has_sys_period());
        EXPECT_EQ(d->sys_period().from(), Now);
        EXPECT_EQ(d->sys_period().to(), MaxTimestamp);
    }
}

TEST(RecordParsing, TextFieldThatIsNotUtf8DoesNotParse)
{
    // document_name (1030, length-delimited) holding the lone byte 0xFF.
    const std::string bytes("\xb2\x40\x01\xff", 4);
    brel::data::Document document;
    EXPECT_FALSE(document.ParseFromString(bytes));
}

TEST(RecordParsing, BytesFieldTakesAnyBytes)
{
    // document_webpage_url_hash is bytes: 0xFF is not UTF-8 and still parses.
    brel::data::DocumentWebpage webpage;
    webpage.set_document_webpage_url_hash(std::string("\xff\x00", 2));
    brel::data::DocumentWebpage parsed;
    ASSERT_TRUE(parsed.ParseFromString(webpage.SerializeAsString()));
    EXPECT_EQ(parsed.document_webpage_url_hash(), std::string("\xff\x00", 2));
}

TEST(RecordParsing, AbsentFieldsReadAsTheirZeroValues)
{
    brel::data::Message message;
    ASSERT_TRUE(message.ParseFromString(""));
    EXPECT_EQ(message.message_id(), 0);
    EXPECT_EQ(message.message_subject(), "");
    EXPECT_FALSE(message.message_user_is_recipient());
    EXPECT_FALSE(message.has_message_security_descriptor());
    EXPECT_EQ(message.message_security_descriptor().permissions(), 0u);
}

}  // namespace

// Wire bytes of the account, user, group, dictionary and audit requests and
// replies. Every expected hex string was encoded by hand, without the
// protobuf library, by a few lines of python3 over the wire rules:
//   varint(n): 7 bits a byte, low group first, high bit = more follows
//   tag(no, wt) = varint(no << 3 | wt); sint32 = varint((n << 1) ^ (n >> 31))
//   int32 = varint(n); bool = varint(0 or 1); fixed32 = 4 bytes little-endian
//   length-delimited = tag(no, 2) + varint(len) + bytes; packed = one such run
// The python expression of each case stands in the comment above it, with
// sint32(no, v), int32(no, v), boolean(no, v), fixed32(no, v), text(no, s),
// ld(no, bytes) and packed(no, [v, ...]) the encoders above.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>
#include <string>

#include <google/protobuf/descriptor.h>

#include "allschemas.h"
#include "authenticateuserreply3.pb.h"
#include "authenticateuserrequest3.pb.h"
#include "deleteusergroupreply3.pb.h"
#include "deleteusergrouprequest3.pb.h"
#include "deleteusergroupuserrequest3.pb.h"
#include "insertdictionaryrequest3.pb.h"
#include "insertusergroupreply3.pb.h"
#include "insertusergrouprequest3.pb.h"
#include "insertusergroupuserrequest3.pb.h"
#include "logeventexportmessagetotextfilerequest3.pb.h"
#include "logeventprintdocumentrequest3.pb.h"
#include "resetpasswordreply3.pb.h"
#include "resetpasswordrequest3.pb.h"
#include "resetuseremailaddressrequest3.pb.h"
#include "resetusernamereply3.pb.h"
#include "resetusernamerequest3.pb.h"
#include "selectdictionaryreply3.pb.h"
#include "selectdictionaryrequest3.pb.h"
#include "selectgroupkeyreply3.pb.h"
#include "selectgroupkeyrequest3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "selectusergroupuserrequest3.pb.h"
#include "selectuserrequest3.pb.h"
#include "updateuserreply3.pb.h"
#include "updateusergrouprequest3.pb.h"
#include "updateuserrequest3.pb.h"
#include "verifydisablemultifactorauthenticationreply3.pb.h"
#include "verifyenablemultifactorauthenticationrequest3.pb.h"
#include "verifymultifactorauthenticationauthcodereply3.pb.h"
#include "verifymultifactorauthenticationauthcoderequest3.pb.h"
#include "verifypasswordresetreply3.pb.h"
#include "verifyuseremailaddressresetreply3.pb.h"
#include "verifyuseremailaddressresetrequest3.pb.h"
#include "verifyusernameresetrequest3.pb.h"
#include "wiretest.h"

namespace {

using namespace wiretest;
namespace bd = brel::data;

constexpr std::int32_t NullId = -2147483648;
constexpr const char* Now = "2026-03-01 14:05:09.250000";
constexpr std::int32_t UniqueViolation = 0x050050C2;     // "23505"
constexpr std::int32_t ForeignKeyViolation = 0x030050C2; // "23503"

INSTANTIATE_TEST_SUITE_P(
    Requests, WireTest,
    ::testing::Values(
        // The log-on request: all six plain fields.
        // ld(1000, b"\x01\x02") + int32(1010, 2) + ld(1020, b"\x03") + int32(1030, 1) + ld(1040, b"\x04") + int32(1050, 1)
        WireCase{"AuthenticateUserRequestAllSix", Build<bd::AuthenticateUserRequest>([](auto& r) {
                     r.set_encrypted_user_name(std::string("\x01\x02", 2));
                     r.set_encrypted_user_name_len(2);
                     r.set_encrypted_user_password("\x03");
                     r.set_encrypted_user_password_len(1);
                     r.set_encrypted_client_time_stamp("\x04");
                     r.set_encrypted_client_time_stamp_len(1);
                 }),
                 "c23e020102903f02e23f0103b0400182410104d04101"},
        // The e-mail pair sits between the description and the properties pairs.
        // ld(1220, b"\x01") + int32(1230, 1) + ld(1235, b"\x02") + int32(1236, 1) + ld(1240, b"\x03") + int32(1250, 1)
        WireCase{"AuthenticateUserReplyEmailBetweenDescriptionAndProperties",
                 Build<bd::AuthenticateUserReply>([](auto& r) {
                     r.set_encrypted_user_properties("\x03");
                     r.set_encrypted_user_properties_len(1);
                     r.set_encrypted_user_email_address("\x02");
                     r.set_encrypted_user_email_address_len(1);
                     r.set_encrypted_user_description("\x01");
                     r.set_encrypted_user_description_len(1);
                 }),
                 "a24c0101f04c019a4d0102a04d01c24d0103904e01"},
        // Plain flags: false is left off the wire.
        // boolean(1010, True) + boolean(1030, True)
        WireCase{"AuthenticateUserReplyFalseFlagIsNotSent", Build<bd::AuthenticateUserReply>([](auto& r) {
                     r.set_user_name_found(true);
                     r.set_user_password_decoded(false);
                     r.set_user_session_inserted(true);
                 }),
                 "903f01b04001"},
        // An empty typed code is still sent.  sint32(1000, 7) + text(1010, "")
        WireCase{"MfaCodeRequestSendsEmptyCode", Build<bd::VerifyMultiFactorAuthenticationAuthcodeRequest>([](auto& r) {
                     r.set_user_id(7);
                     r.set_multi_factor_authentication_authcode("");
                 }),
                 "c03e0e923f00"},
        // sint32(1000, -2147483648) + text(1010, "123456")
        WireCase{"MfaCodeRequestWithNullId", Build<bd::VerifyMultiFactorAuthenticationAuthcodeRequest>([](auto& r) {
                     r.set_user_id(NullId);
                     r.set_multi_factor_authentication_authcode("123456");
                 }),
                 "c03effffffff0f923f06313233343536"},
        // boolean(1000, False)
        WireCase{"MfaVerifiedFalseTravels", Build<bd::VerifyMultiFactorAuthenticationAuthcodeReply>([](auto& r) {
                     r.set_multi_factor_authentication_authcode_verified(false);
                 }),
                 "c03e00"},
        // The session user's record travels with its user-name hash and encoded password.
        // ld(1000, sint32(1000, 5) + text(1020, "AB12") + ld(1100, text(1050, "CD34")))
        WireCase{"EnableMfaRequestCarriesTheSessionUser",
                 Build<bd::VerifyEnableMultiFactorAuthenticationRequest>([](auto& r) {
                     r.mutable_user()->set_user_id(5);
                     r.mutable_user()->set_user_name("AB12");
                     r.mutable_user()->mutable_user_security_descriptor()->set_password("CD34");
                 }),
                 "c23e14c03e0ae23f0441423132e24407d2410443443334"},
        // text(1000, "")
        WireCase{"DisableMfaReplyWithEmptyCode", Build<bd::VerifyDisableMultiFactorAuthenticationReply>([](auto& r) {
                     r.set_disable_multi_factor_authentication_authcode("");
                 }),
                 "c23e00"},
        // ld(1000, b"\x80\x00\x7f") + int32(1010, 3)
        WireCase{"VerifyUserNameResetRequest", Build<bd::VerifyUserNameResetRequest>([](auto& r) {
                     r.set_encrypted_user_email_address(std::string("\x80\x00\x7f", 3));
                     r.set_encrypted_user_email_address_len(3);
                 }),
                 "c23e0380007f903f03"},
        // The verify replies begin at 1030.  ld(1030, b"\x01\xff") + int32(1040, 2)
        WireCase{"VerifyPasswordResetReplyNumberedFrom1030", Build<bd::VerifyPasswordResetReply>([](auto& r) {
                     r.set_encrypted_password_reset_authcode(std::string("\x01\xff", 2));
                     r.set_encrypted_password_reset_authcode_len(2);
                 }),
                 "b2400201ff804102"},
        // ld(1000, b"\x01") + int32(1010, 1) + ld(1020, b"\x02\x03") + int32(1030, 2) + ld(1040, b"\xff") + int32(1050, 1)
        WireCase{"ResetPasswordRequestAllSixFields", Build<bd::ResetPasswordRequest>([](auto& r) {
                     r.set_encrypted_user_email_address("\x01");
                     r.set_encrypted_user_email_address_len(1);
                     r.set_encrypted_password_reset_authcode("\x02\x03");
                     r.set_encrypted_password_reset_authcode_len(2);
                     r.set_encrypted_user_password("\xff");
                     r.set_encrypted_user_password_len(1);
                 }),
                 "c23e0101903f01e23f020203b04002824101ffd04101"},
        // The same layout as the password reset.
        WireCase{"ResetUserNameRequestAllSixFields", Build<bd::ResetUserNameRequest>([](auto& r) {
                     r.set_encrypted_user_email_address("\x01");
                     r.set_encrypted_user_email_address_len(1);
                     r.set_encrypted_user_name_reset_authcode("\x02\x03");
                     r.set_encrypted_user_name_reset_authcode_len(2);
                     r.set_encrypted_user_name("\xff");
                     r.set_encrypted_user_name_len(1);
                 }),
                 "c23e0101903f01e23f020203b04002824101ffd04101"},
        // ld(1000, sint32(1000, 0x050050C2) + text(1010, "23505"))
        WireCase{"ResetUserNameReplyUniqueViolation", Build<bd::ResetUserNameReply>([](auto& r) {
                     r.mutable_sql_diag_rec()->set_sqlc(UniqueViolation);
                     r.mutable_sql_diag_rec()->set_sqls("23505");
                 }),
                 "c23e0ec03e84c38250923f053233353035"},
        // ld(1000, sint32(1000, 5)) + text(1010, "ann@example.org")
        WireCase{"VerifyEmailChangeRequest", Build<bd::VerifyUserEmailAddressResetRequest>([](auto& r) {
                     r.mutable_user()->set_user_id(5);
                     r.set_user_email_address("ann@example.org");
                 }),
                 "c23e03c03e0a923f0f616e6e406578616d706c652e6f7267"},
        // text(1000, "X7Q2")
        WireCase{"EmailChangeReplyCode", Build<bd::VerifyUserEmailAddressResetReply>([](auto& r) {
                     r.set_user_email_address_reset_authcode("X7Q2");
                 }),
                 "c23e0458375132"},
        // The user id travels even at 0.
        // sint32(1000, 0) + text(1010, "ann@example.org") + text(1020, "X7Q2")
        WireCase{"ResetEmailRequestWithUserIdZero", Build<bd::ResetUserEmailAddressRequest>([](auto& r) {
                     r.set_user_id(0);
                     r.set_user_email_address("ann@example.org");
                     r.set_user_email_address_reset_authcode("X7Q2");
                 }),
                 "c03e00923f0f616e6e406578616d706c652e6f7267e23f0458375132"},
        // A refresh of a record without id still names a key.  sint32(1000, 0)
        WireCase{"SelectUserByIdZero", Build<bd::SelectUserRequest>([](auto& r) { r.set_user_id(0); }), "c03e00"},
        // The shared id_enum keeps the key set last.  sint32(1010, -2147483648)
        WireCase{"SelectUserLastKeyWins", Build<bd::SelectUserRequest>([](auto& r) {
                     r.set_user_id(3);
                     r.set_user_group_id(NullId);
                 }),
                 "903fffffffff0f"},
        // Packed ids keep their order and their duplicates.
        // sint32(1010, 4) + packed(1060, [9, 2, 9])
        WireCase{"PickerSelectExcludesSessionUserFirst", Build<bd::SelectUserRequest>([](auto& r) {
                     r.set_user_group_id(4);
                     r.add_exclude_user_id(9);
                     r.add_exclude_user_id(2);
                     r.add_exclude_user_id(9);
                 }),
                 "903f08a24203120412"},
        // Bits above the three options go back as refreshed.
        // ld(1000, sint32(1000, 5) + fixed32(1080, 0x80000007))
        WireCase{"UpdateUserOptions", Build<bd::UpdateUserRequest>([](auto& r) {
                     r.mutable_user()->set_user_id(5);
                     r.mutable_user()->set_user_properties(0x80000007u);
                 }),
                 "c23e09c03e0ac54307000080"},
        // ld(1000, sint32(1000, 5) + ld(1100, text(1050, "0A1B")))
        WireCase{"UpdateUserPassword", Build<bd::UpdateUserRequest>([](auto& r) {
                     r.mutable_user()->set_user_id(5);
                     r.mutable_user()->mutable_user_security_descriptor()->set_password("0A1B");
                 }),
                 "c23e0dc03e0ae24407d2410430413142"},
        // ld(1000, sint32(1000, 0x030050C2)) + sint32(1010, 1) + packed(1020, [3])
        WireCase{"UpdateUserReplyChange", Build<bd::UpdateUserReply>([](auto& r) {
                     r.mutable_sql_diag_rec()->set_sqlc(ForeignKeyViolation);
                     r.set_return_code(1);
                     r.add_ckey(3);
                 }),
                 "c23e06c03e84c38230903f02e23f0106"},
        // sint32(1010, 0)
        WireCase{"SelectUserGroupsOfOwnerWithoutId",
                 Build<bd::SelectUserGroupRequest>([](auto& r) { r.set_user_group_user_id(0); }), "903f00"},
        // sint32(1000, 12) + boolean(1030, True)
        WireCase{"BrowserMemberLookupLeavesSessionUserOut", Build<bd::SelectUserGroupUserRequest>([](auto& r) {
                     r.set_user_group_user_user_group_group_id(12);
                     r.set_exclude_session_user_id(true);
                 }),
                 "c03e18b04001"},
        // sint32(1000, 12) + packed(1020, [5, 8])
        WireCase{"PickerMemberLookup", Build<bd::SelectUserGroupUserRequest>([](auto& r) {
                     r.set_user_group_user_user_group_group_id(12);
                     r.add_exclude_user_id(5);
                     r.add_exclude_user_id(8);
                 }),
                 "c03e18e23f020a10"},
        // ld(1000, sint32(1010, 5) + text(1020, "Team") + text(1030, "") + text(1040, Now))
        WireCase{"InsertUserGroup", Build<bd::InsertUserGroupRequest>([](auto& r) {
                     auto* group = r.mutable_user_group();
                     group->set_user_group_user_id(5);
                     group->set_user_group_name("Team");
                     group->set_user_group_description("");
                     group->set_user_group_creation_date(Now);
                 }),
                 "c23e2a903f0ae23f045465616db2400082411a323032362d30332d30312031343a30353a30392e323530303030"},
        // An empty diagnostics record that was set travels.
        // ld(1000, b"") + sint32(1010, 77) + sint32(1020, 1)
        WireCase{"InsertUserGroupReplyWithNewId", Build<bd::InsertUserGroupReply>([](auto& r) {
                     r.mutable_sql_diag_rec();
                     r.set_user_group_group_id(77);
                     r.set_return_code(1);
                 }),
                 "c23e00903f9a01e03f02"},
        // ld(1000, ld(1000, sint32(1000, 12) + text(1020, "Team")) + ld(1010, sint32(1000, 9)) + text(1020, "")
        //          + text(1030, Now))
        WireCase{"InsertMemberWithEmptyDescription", Build<bd::InsertUserGroupUserRequest>([](auto& r) {
                     auto* member = r.mutable_user_group_user();
                     member->mutable_user_group()->set_user_group_group_id(12);
                     member->mutable_user_group()->set_user_group_name("Team");
                     member->mutable_user()->set_user_id(9);
                     member->set_user_group_user_description("");
                     member->set_user_group_user_creation_date(Now);
                 }),
                 "c23e33c23e0ac03e18e23f045465616d923f03c03e12e23f00b2401a323032362d30332d30312031343a30353a30392e3235"
                 "30303030"},
        // ld(1000, sint32(1000, 12) + text(1020, "Team") + text(1030, ""))
        WireCase{"UpdateUserGroupWithEmptyDescription", Build<bd::UpdateUserGroupRequest>([](auto& r) {
                     r.mutable_user_group()->set_user_group_group_id(12);
                     r.mutable_user_group()->set_user_group_name("Team");
                     r.mutable_user_group()->set_user_group_description("");
                 }),
                 "c23e0dc03e18e23f045465616db24000"},
        // sint32(1000, 0)
        WireCase{"DeleteUserGroupIdZero", Build<bd::DeleteUserGroupRequest>([](auto& r) { r.set_user_group_group_id(0); }),
                 "c03e00"},
        // sint32(1000, 12) + sint32(1010, 0)
        WireCase{"DeleteMember", Build<bd::DeleteUserGroupUserRequest>([](auto& r) {
                     r.set_user_group_user_user_group_group_id(12);
                     r.set_user_group_user_user_id(0);
                 }),
                 "c03e18903f00"},
        // ld(1000, sint32(1000, 0x030050C2) + text(1010, "23503"))
        WireCase{"DeleteUserGroupReplyReferenced", Build<bd::DeleteUserGroupReply>([](auto& r) {
                     r.mutable_sql_diag_rec()->set_sqlc(ForeignKeyViolation);
                     r.mutable_sql_diag_rec()->set_sqls("23503");
                 }),
                 "c23e0ec03e84c38230923f053233353033"},
        // sint32(1010, 0)
        WireCase{"SelectGroupKeysOfUserWithoutId",
                 Build<bd::SelectGroupKeyRequest>([](auto& r) { r.set_group_key_user_id(0); }), "903f00"},
        // Two keys without a group.  ld(1010, b"") + ld(1010, b"")
        WireCase{"SelectGroupKeyReplyKeysWithoutGroup", Build<bd::SelectGroupKeyReply>([](auto& r) {
                     r.add_group_key();
                     r.add_group_key();
                 }),
                 "923f00923f00"},
        // sint32(1000, 5)
        WireCase{"SelectDictionaryOfUser",
                 Build<bd::SelectDictionaryRequest>([](auto& r) { r.set_dictionary_user_id(5); }), "c03e0a"},
        // ld(1010, text(1010, "Tessarin")) + ld(1010, text(1010, "brel"))
        WireCase{"SelectDictionaryReplyTwoWords", Build<bd::SelectDictionaryReply>([](auto& r) {
                     r.add_dictionary()->set_dictionary_word("Tessarin");
                     r.add_dictionary()->set_dictionary_word("brel");
                 }),
                 "923f0b923f08546573736172696e923f07923f046272656c"},
        // ld(1000, sint32(1000, 5) + text(1010, "Tessarin") + text(1020, "") + text(1030, "") + sint32(1040, 0))
        WireCase{"InsertDictionaryWord", Build<bd::InsertDictionaryRequest>([](auto& r) {
                     auto* word = r.mutable_dictionary();
                     word->set_dictionary_user_id(5);
                     word->set_dictionary_word("Tessarin");
                     word->set_dictionary_description("");
                     word->set_dictionary_definition("");
                     word->set_dictionary_access(0);
                 }),
                 "c23e17c03e0a923f08546573736172696ee23f00b24000804100"},
        // ld(1000, sint32(1000, 0))
        WireCase{"InsertDictionaryEmptyWordCarriesUserAlone", Build<bd::InsertDictionaryRequest>([](auto& r) {
                     r.mutable_dictionary()->set_dictionary_user_id(0);
                 }),
                 "c23e03c03e00"},
        // ld(1000, sint32(1000, 42)) + sint32(1010, 4)
        WireCase{"PrintDocumentOfFourCharacters", Build<bd::LogEventPrintDocumentRequest>([](auto& r) {
                     r.mutable_document()->set_document_id(42);
                     r.set_size(4);
                 }),
                 "c23e03c03e54903f08"},
        // A plain size of 0 stays off the wire.  ld(1000, sint32(1000, 3))
        WireCase{"ExportEmptyMessageSendsNoSize", Build<bd::LogEventExportMessageToTextFileRequest>([](auto& r) {
                     r.mutable_message()->set_message_id(3);
                     r.set_size(0);
                 }),
                 "c23e03c03e06"}),
    CaseName);

TEST(RequestPresence, KeyOfTheSharedOneofThatArrivedNamesTheLookUp)
{
    bd::SelectUserRequest request;
    request.set_user_id(3);
    request.set_user_group_id(0);

    bd::SelectUserRequest parsed;
    ASSERT_TRUE(parsed.ParseFromString(request.SerializeAsString()));
    EXPECT_EQ(parsed.id_enum_case(), bd::SelectUserRequest::kUserGroupId);
    EXPECT_EQ(parsed.user_group_id(), 0);
}

TEST(RequestPresence, NewIdMissingFromTheInsertReplyReadsAsAbsentZero)
{
    // ld(1000, b"") + sint32(1020, 1)
    bd::InsertUserGroupReply reply;
    ASSERT_TRUE(reply.ParseFromString(FromHex("c23e00e03f02")));
    EXPECT_EQ(reply.user_group_group_id_enum_case(), bd::InsertUserGroupReply::USER_GROUP_GROUP_ID_ENUM_NOT_SET);
    EXPECT_EQ(reply.user_group_group_id(), 0);
    EXPECT_TRUE(reply.has_sql_diag_rec());
    EXPECT_EQ(reply.return_code(), 1);
}

TEST(RequestPresence, EmptyResetPasswordReplyIsWellFormed)
{
    bd::ResetPasswordReply reply;
    EXPECT_EQ(reply.SerializeAsString(), "");
    EXPECT_TRUE(reply.ParseFromString(""));
}

TEST(RequestPresence, VerifyReplyFieldsBelow1030CarryNothingTheClientReads)
{
    // An old layout at 1000 and 1010:  ld(1000, b"\x01") + int32(1010, 1)
    bd::VerifyPasswordResetReply reply;
    ASSERT_TRUE(reply.ParseFromString(FromHex("c23e0101903f01")));
    EXPECT_EQ(reply.encrypted_password_reset_authcode_enum_case(),
              bd::VerifyPasswordResetReply::ENCRYPTED_PASSWORD_RESET_AUTHCODE_ENUM_NOT_SET);
    EXPECT_EQ(reply.encrypted_password_reset_authcode_len_enum_case(),
              bd::VerifyPasswordResetReply::ENCRYPTED_PASSWORD_RESET_AUTHCODE_LEN_ENUM_NOT_SET);
}

TEST(RequestPresence, AbsentAuditSizeReadsAsZero)
{
    bd::LogEventPrintDocumentRequest request;
    ASSERT_TRUE(request.ParseFromString(FromHex("c23e03c03e54")));
    EXPECT_TRUE(request.has_document());
    EXPECT_EQ(request.size(), 0);
}

// A file that imports more than it embeds drags needless code into every
// user of it; one that relies on a transitive import breaks when the record
// it goes through changes.
TEST(RequestSchemas, ImportExactlyTheFilesOfTheRecordsTheyEmbed)
{
    std::vector<const google::protobuf::Descriptor*> all;
#define TESSARIN_ADD_SCHEMA(Name) all.push_back(brel::data::Name::descriptor());
    TESSARIN_ALL_SCHEMAS(TESSARIN_ADD_SCHEMA)
#undef TESSARIN_ADD_SCHEMA
    for (const auto* message : all) {
        SCOPED_TRACE(message->name());
        std::set<std::string> embedded;
        for (int i = 0; i < message->field_count(); ++i) {
            if (const auto* type = message->field(i)->message_type()) {
                embedded.insert(type->file()->name());
            }
        }
        std::set<std::string> imported;
        for (int i = 0; i < message->file()->dependency_count(); ++i) {
            imported.insert(message->file()->dependency(i)->name());
        }
        EXPECT_EQ(imported, embedded);
    }
}

}  // namespace

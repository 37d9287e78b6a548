// Wire bytes of the document, folder, key and message requests and replies.
// Every expected hex string was encoded by hand with the python3 encoders
// named in requests_test.cpp (no protobuf module); the expression of each
// case stands in the comment above it.

#include <gtest/gtest.h>

#include <string>

#include "deletedocumentrequest3.pb.h"
#include "deletedocumentwebpagerequest3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertfolderreply3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "insertmessageuserreply3.pb.h"
#include "openfolderkeyrequest3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectdocumentwebpagerequest3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatemessageuserreply3.pb.h"
#include "wiretest.h"

namespace {

using namespace wiretest;
namespace bd = brel::data;

// Checks the exact protobuf wire bytes that the document, folder, key and message request and
// reply types produce, and how they parse back. The parameterized cases fill a message through
// Build and compare its bytes with a hex string. Together they pin field numbers, which empty or
// zero values still travel, oneof replacement and packed repeats. The plain tests after them cover
// the parse side, defaults and enum validity. NullId is written as a subtraction because the
// literal 2147483648 does not fit in an int, so -2147483648 would not be an int constant.
constexpr std::int32_t NullId = -2147483647 - 1;
// One above NullId; a sint32 zigzags it to 4294967293, so it takes five bytes on the wire, as in
// InsertMessageNewMarks.
constexpr std::int32_t RootId = -2147483647;

// Each WireCase gives a case name, the message Build fills through the lambda, and the hex of the
// bytes it must serialize to; CaseName turns the first into the test's name. Each field numbered
// 1000 to 2047 takes a two-byte tag, since 1000 << 3 is 8000, below the 16384 that would need a
// third byte. Every sint32 value is zigzag coded, so 1 travels as 2 and -1 as 1.
INSTANTIATE_TEST_SUITE_P(
    ContentRequests, WireTest,
    ::testing::Values(
        // A record that is set but empty still travels: ld(1000, b"")
        WireCase{"UpdateDocumentRequestEmptyRecord",
                 Build<bd::UpdateDocumentRequest>([](auto& r) { r.mutable_document(); }), "c23e00"},
        // sint32(1010, 1)
        WireCase{"UpdateReplyReturnCodeOne", Build<bd::UpdateDocumentReply>([](auto& r) { r.set_return_code(1); }),
                 "903f02"},
        // sint32(1010, -1)
        WireCase{"UpdateReplyReturnCodeMinusOne",
                 Build<bd::UpdateMessageUserReply>([](auto& r) { r.set_return_code(-1); }), "903f01"},
        // packed(1020, [1, -1])
        WireCase{"UpdateReplyCkeyPacked", Build<bd::UpdateDocumentReply>([](auto& r) {
                     // Both values go into one length-delimited run; 1 and -1 zigzag to one byte
                     // each, so the run is two bytes long.
                     r.add_ckey(1);
                     r.add_ckey(-1);
                 }),
                 "e23f020201"},
        // ld(1000, b"")
        WireCase{"UpdateReplyEmptyDiagnostics",
                 Build<bd::UpdateDocumentReply>([](auto& r) { r.mutable_sql_diag_rec(); }), "c23e00"},
        // The folder search's scope with no usable row; LOGICAL_AND and false still travel:
        // sint32(1020, 7) + int32(1060, 0) + boolean(1070, False)
        WireCase{"SelectDocumentFolderSearchScope", Build<bd::SelectDocumentRequest>([](auto& r) {
                     // Unlike a plain scalar, search_subfolders and the operator keep presence, so
                     // false and the zero enum value LOGICAL_AND are written; compare
                     // ReturnCodeZeroIsNotOnTheWire, where a zero return code vanishes.
                     r.set_document_folder_id(7);
                     r.set_search_subfolders(false);
                     r.set_logical_operator(bd::SelectDocumentRequest::LOGICAL_AND);
                 }),
                 "e03f0ea04200f04200"},
        // text(1250, "x")
        WireCase{"SelectDocumentBodyContainsAt1250",
                 Build<bd::SelectDocumentRequest>([](auto& r) { r.add_document_body_contains("x"); }), "924e0178"},
        // text(1240, "x"): ten below its namesake in the document request
        WireCase{"SelectDocumentKeyBodyContainsAt1240",
                 Build<bd::SelectDocumentKeyRequest>([](auto& r) { r.add_document_body_contains("x"); }), "c24d0178"},
        // The whole revision history:
        // sint32(1000, 12) + ld(1040, text(1000, "1400-01-01 00:00:00") + text(1010, "9999-12-31 00:00:00"))
        WireCase{"SelectDocumentRevisionHistory", Build<bd::SelectDocumentRequest>([](auto& r) {
                     // Both bounds sit in the nested sys_period record at 1040, each as its own
                     // text field inside it.
                     r.set_document_id(12);
                     r.mutable_sys_period()->set_from("1400-01-01 00:00:00");
                     r.mutable_sys_period()->set_to("9999-12-31 00:00:00");
                 }),
                 "c03e1882412cc23e13313430302d30312d30312030303a30303a3030923f13393939392d31322d33312030303a30303a3030"},
        // sint32(1020, 7) + packed(1080, [3, 3, -2147483648])
        WireCase{"SelectDocumentPickerExclusions", Build<bd::SelectDocumentRequest>([](auto& r) {
                     // Repeats are kept as given, duplicates and order included; NullId zigzags to
                     // 4294967295, the largest value a sint32 can carry, and takes five bytes.
                     r.set_document_folder_id(7);
                     r.add_exclude_document_id(3);
                     r.add_exclude_document_id(3);
                     r.add_exclude_document_id(NullId);
                 }),
                 "e03f0ec243070606ffffffff0f"},
        // The optional name travels also when empty: sint32(1000, 5) + text(1040, "")
        WireCase{"SelectFolderKeyKeyringEmptyName", Build<bd::SelectFolderKeyRequest>([](auto& r) {
                     // The folder name keeps presence, so an empty string still yields a tag and a
                     // zero length.
                     r.set_folder_key_folder_id(5);
                     r.set_folder_key_folder_name("");
                 }),
                 "c03e0a824100"},
        // The later key of the shared oneof wins: sint32(1010, 9)
        WireCase{"SelectFolderIdAfterParentId", Build<bd::SelectFolderRequest>([](auto& r) {
                     // Both ids share one oneof, so setting folder_id clears folder_parent_id and
                     // only field 1010 reaches the wire.
                     r.set_folder_parent_id(4);
                     r.set_folder_id(9);
                 }),
                 "903f12"},
        // sint32(1000, 42) + sint32(1020, 2) + boolean(1050, True); false flags stay off
        WireCase{"SelectMessageUserBccAndFlag", Build<bd::SelectMessageUserRequest>([](auto& r) {
                     // exclude_root_user_id has no presence, so false is left out, while true on
                     // exclude_session_user_id travels as a one-byte boolean.
                     r.set_message_user_message_id(42);
                     r.set_message_user_field(bd::Message::BCC);
                     r.set_exclude_session_user_id(true);
                     r.set_exclude_root_user_id(false);
                 }),
                 "c03e54e03f04d04101"},
        // sint32(1020, 1) + sint32(1030, 101) + int32(1070, 0)
        WireCase{"SelectMessageSearchScope", Build<bd::SelectMessageRequest>([](auto& r) {
                     // LOGICAL_AND is zero yet still written at 1070, as in the document request.
                     r.set_message_user_id(1);
                     r.set_message_folder_id(101);
                     r.set_logical_operator(bd::SelectMessageRequest::LOGICAL_AND);
                 }),
                 "e03f02b040ca01f04200"},
        // sint32(1010, 1) + sint32(1030, 101) + int32(1040, 1)
        WireCase{"SelectMessageUserSearchScope", Build<bd::SelectMessageUserRequest>([](auto& r) {
                     // In the message-user request the operator sits at 1040; LOGICAL_OR travels
                     // as plain int32 1, not zigzagged.
                     r.set_message_user_user_id(1);
                     r.set_message_user_message_folder_id(101);
                     r.set_logical_operator(bd::SelectMessageUserRequest::LOGICAL_OR);
                 }),
                 "903f02b040ca01804101"},
        // No field 1010: sint32(1020, 1)
        WireCase{"InsertDocumentKeyReplyReturnCodeAt1020",
                 Build<bd::InsertDocumentKeyReply>([](auto& r) { r.set_return_code(1); }), "e03f02"},
        // sint32(1000, -2147483648) + text(1010, "")
        WireCase{"DeleteDocumentNullIdAndEmptyName", Build<bd::DeleteDocumentRequest>([](auto& r) {
                     // NullId takes the five-byte zigzag form, and the empty name still travels
                     // because the field keeps presence.
                     r.set_document_id(NullId);
                     r.set_document_name("");
                 }),
                 "c03effffffff0f923f00"},
        // ld(10, ld(1000, sint32(1000, 4))) + ld(10, ld(1000, sint32(1000, 5)))
        WireCase{"OpenFolderKeyTwoKeysInOrder", Build<bd::OpenFolderKeyRequest>([](auto& r) {
                     // Each add_folder_key appends one nested record at field 10, whose
                     // single-byte tag is why these rows open differently; the id sits two levels
                     // deeper, each at 1000, and the two rows keep their insertion order.
                     r.add_folder_key()->mutable_folder_key_folder()->set_folder_id(4);
                     r.add_folder_key()->mutable_folder_key_folder()->set_folder_id(5);
                 }),
                 "5206c23e03c03e085206c23e03c03e0a"},
        // ld(1000, b"") + sint32(1010, 77) + sint32(1020, 1)
        WireCase{"InsertMessageReplyNewId", Build<bd::InsertMessageReply>([](auto& r) {
                     // An empty diagnostics record still travels; 77 zigzags to 154, which needs a
                     // two-byte varint.
                     r.mutable_sql_diag_rec();
                     r.set_message_id(77);
                     r.set_return_code(1);
                 }),
                 "c23e00903f9a01e03f02"},
        // Nothing at 1000: ld(1010, b"") + ld(1020, sint32(1000, 3)) + packed(1030, [9])
        WireCase{"SelectMessageReplyShifted", Build<bd::SelectMessageReply>([](auto& r) {
                     // This reply has no field 1000, so diagnostics, message rows and ckey sit one
                     // step up at 1010, 1020 and 1030.
                     r.mutable_sql_diag_rec();
                     r.add_message()->set_message_id(3);
                     r.add_ckey(9);
                 }),
                 "923f00e23f03c03e06b2400112"},
        // sint32(1000, 12) + ld(1020, b"AB")
        WireCase{"SelectDocumentWebpageHashAt1020", Build<bd::SelectDocumentWebpageRequest>([](auto& r) {
                     // The hash is a bytes field at 1020 and its two bytes go out as given, not as
                     // a number.
                     r.set_document_webpage_document_id(12);
                     r.set_document_webpage_url_hash("AB");
                 }),
                 "c03e18e23f024142"},
        // sint32(1000, 12) + sint32(1010, 1) + ld(1020, b"AB")
        WireCase{"DeleteDocumentWebpageByHash", Build<bd::DeleteDocumentWebpageRequest>([](auto& r) {
                     // The same webpage keys as in the select case, with the user id added at 1010
                     // between them.
                     r.set_document_webpage_document_id(12);
                     r.set_document_webpage_user_id(1);
                     r.set_document_webpage_url_hash("AB");
                 }),
                 "c03e18903f02e23f024142"},
        // sint32(1000, 77) + sint32(1010, 1) + text(1020, "")
        WireCase{"DeleteMessageEmptySubject", Build<bd::DeleteMessageRequest>([](auto& r) {
                     // The empty subject still travels at 1020 because it keeps presence.
                     r.set_message_id(77);
                     r.set_message_user_id(1);
                     r.set_message_subject("");
                 }),
                 "c03e9a01903f02e23f00"},
        // sint32(1010, 1) + ld(1030, sint32(1160, 2))
        WireCase{"InsertMessageUserReplyStoredRow", Build<bd::InsertMessageUserReply>([](auto& r) {
                     // The stored row is a full Message nested at 1030, and within it the user id
                     // lives at 1160.
                     r.set_return_code(1);
                     r.mutable_message_user_message()->set_message_user_user_id(2);
                 }),
                 "903f02b24003c04804"},
        // ld(1000, b"") + sint32(1020, 1): the new id is absent
        WireCase{"InsertFolderReplyWithoutId", Build<bd::InsertFolderReply>([](auto& r) {
                     // No folder id was set, so nothing sits at 1010 between the diagnostics and
                     // the return code.
                     r.mutable_sql_diag_rec();
                     r.set_return_code(1);
                 }),
                 "c23e00e03f02"},
        // A new message's three marks, zero relation included:
        // ld(1000, sint32(1000, -2147483648) + sint32(1030, -2147483647) + sint32(1040, 0))
        WireCase{"InsertMessageNewMarks", Build<bd::InsertMessageRequest>([](auto& r) {
                     // These are the marks NewMessageRequest gives a new message in
                     // createdmessage_test.cpp; relation 0 keeps presence and is written.
                     r.mutable_message()->set_message_id(NullId);
                     r.mutable_message()->set_message_parent_id(RootId);
                     r.mutable_message()->set_message_parent_relation(0);
                 }),
                 "c23e11c03effffffff0fb040fdffffff0f804100"}),
    CaseName);

// With the oneof unset, the request serializes to nothing, and parsing nothing leaves the oneof
// unset.
TEST(ContentRequests, RequestWithoutRecordIsEmptyAndParsesBackUnset)
{
    bd::UpdateDocumentRequest request;
    EXPECT_TRUE(request.SerializeAsString().empty());
    bd::UpdateDocumentRequest parsed;
    ASSERT_TRUE(parsed.ParseFromString(""));
    EXPECT_EQ(parsed.document_enum_case(), bd::UpdateDocumentRequest::DOCUMENT_ENUM_NOT_SET);
    // Reading the unset record returns a default instance, so its id reads 0 rather than failing.
    EXPECT_EQ(parsed.document().document_id(), 0);

    // ld(1000, b"")
    ASSERT_TRUE(parsed.ParseFromString(FromHex("c23e00")));
    // A zero-length record at 1000 is enough to select the oneof's document case.
    EXPECT_EQ(parsed.document_enum_case(), bd::UpdateDocumentRequest::kDocument);
}

// return_code here has no presence, so proto3 drops the zero and the reply serializes to nothing.
TEST(ContentRequests, ReturnCodeZeroIsNotOnTheWire)
{
    bd::UpdateDocumentReply reply;
    reply.set_return_code(0);
    EXPECT_TRUE(reply.SerializeAsString().empty());
}

// Protobuf parsers accept a repeated scalar in unpacked form too, one tag per value, and keep the
// values in order.
TEST(ContentRequests, UnpackedCkeyIsAcceptedToo)
{
    // sint32(1020, 1) + sint32(1020, -1): the unpacked form of [1, -1]
    bd::UpdateDocumentReply reply;
    ASSERT_TRUE(reply.ParseFromString(FromHex("e03f02e03f01")));
    ASSERT_EQ(reply.ckey_size(), 2);
    EXPECT_EQ(reply.ckey(1), -1);
}

// Field 1010 is unknown to this reply, so the parser skips it and still reads the return code at
// 1020.
TEST(ContentRequests, InsertDocumentKeyReplyCarryingField1010StillParses)
{
    // sint32(1010, 5) + sint32(1020, 1)
    bd::InsertDocumentKeyReply reply;
    ASSERT_TRUE(reply.ParseFromString(FromHex("903f0ae03f02")));
    EXPECT_EQ(reply.return_code(), 1);
}

// Both ids share the id_enum oneof, so the later setter clears document_id.
TEST(ContentRequests, LaterLookUpKeyReplacesTheEarlierOne)
{
    bd::SelectDocumentRequest request;
    request.set_document_id(4);
    request.set_document_user_id(6);
    EXPECT_FALSE(request.has_document_id());
    EXPECT_EQ(request.id_enum_case(), bd::SelectDocumentRequest::kDocumentUserId);
}

// operator_IsValid is the generated enum check; only 0 and 1 are defined, and -1 is rejected for
// the message-user request too.
TEST(ContentRequests, OperatorAcceptsOnlyItsTwoValues)
{
    EXPECT_TRUE(bd::SelectDocumentRequest::operator_IsValid(0));
    EXPECT_TRUE(bd::SelectDocumentRequest::operator_IsValid(1));
    EXPECT_FALSE(bd::SelectDocumentRequest::operator_IsValid(2));
    EXPECT_FALSE(bd::SelectMessageUserRequest::operator_IsValid(-1));
}

}  // namespace

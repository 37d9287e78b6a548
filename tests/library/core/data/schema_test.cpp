// The rules every brel.data schema follows, checked on each message the
// package holds. The server reads these numbers and presence kinds, so a
// schema that drifts from them breaks the exchange silently.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "allschemas.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

// Expands the TESSARIN_ALL_SCHEMAS list with a one-statement helper macro, so each listed name
// pushes brel::data::Name's descriptor in list order. The helper is undefined right after, so it
// cannot clash with later code.
std::vector<const Descriptor*> AllSchemas()
{
    std::vector<const Descriptor*> all;
#define TESSARIN_ADD_SCHEMA(Name) all.push_back(brel::data::Name::descriptor());
    TESSARIN_ALL_SCHEMAS(TESSARIN_ADD_SCHEMA)
#undef TESSARIN_ADD_SCHEMA
    return all;
}

// Where the numbering departs from "1000, then +10 per field".
struct Numbering {
    // Number the first field of the run takes. A message with no entry in the exceptions keeps
    // 1000, so its fields must be 1000, 1010, 1020 and so on.
    int first = 1000;
    // Field name mapped to the fixed number it must carry. Such a field does not advance the run,
    // so the field after it still takes the next step of ten.
    std::map<std::string, int> outOfStep;  // numbered apart from the run
    // When this list is not empty, it alone is compared with the field numbers, and first and
    // outOfStep are not used.
    std::vector<int> exact;                // the whole list, when irregular
};

// Keyed by message name and built once, on the first call, as a function-local static. For
// example, InsertDocumentKeyReply must be exactly 1000, 1020, 1030, with no 1010, which no
// first-and-step rule describes.
const std::map<std::string, Numbering>& NumberingExceptions()
{
    static const std::map<std::string, Numbering> exceptions = {
        {"AuthenticateUserReply",
         {1000, {{"encrypted_user_email_address", 1235}, {"encrypted_user_email_address_len", 1236}}, {}}},
        {"Message", {1000, {{"message_recipient", 1135}}, {}}},
        {"DocumentKeys", {10, {}, {}}},
        {"OpenFolderKeyRequest", {10, {}, {}}},
        {"InsertDocumentKeyReply", {1000, {}, {1000, 1020, 1030}}},
        {"SelectDocumentWebpageRequest", {1000, {}, {1000, 1020}}},
        {"SelectMessageRequest", {1010, {}, {}}},
        {"SelectMessageReply", {1010, {}, {}}},
        {"SelectMessageFolderRequest", {1010, {}, {}}},
        {"SelectMessageFolderReply", {1010, {}, {}}},
        {"VerifyPasswordResetReply", {1030, {}, {}}},
        {"VerifyUserNameResetReply", {1030, {}, {}}},
    };
    return exceptions;
}

// Oneofs that hold several alternative look-up keys.
const std::map<std::string, std::set<std::string>>& SharedOneofs()
{
    // Keys are "Message.oneof". Each set lists every field allowed in that oneof; a field of any
    // other oneof must sit alone in it.
    static const std::map<std::string, std::set<std::string>> shared = {
        {"SelectDocumentRequest.id_enum", {"document_id", "document_user_id", "document_folder_id"}},
        {"SelectFolderRequest.id_folder_id_parent_id_enum", {"folder_id", "folder_parent_id"}},
        {"SelectUserRequest.id_enum", {"user_id", "user_group_id"}},
        {"SelectUserGroupRequest.id_enum", {"user_group_group_id", "user_group_user_id"}},
    };
    return shared;
}

// Decides which singular fields are exempt from sitting in a oneof. These are every field of the
// three listed messages, any sql_diag_rec or return_code field, a size field of a LogEvent
// message, and the exclude_ and do_not_exclude_ fields of Select messages.
bool IsPlainField(const Descriptor* message, const FieldDescriptor* field)
{
    static const std::set<std::string> plainMessages = {"AuthenticateUserRequest", "AuthenticateUserReply",
                                                        "SQLDiagRec"};
    const std::string& name = field->name();
    if (plainMessages.count(message->name()) != 0) {
        return true;
    }
    if (name == "sql_diag_rec" || name == "return_code") {
        return true;
    }
    // rfind(prefix, 0) only looks at position 0, so it is a starts-with test. A size field in a
    // message whose name does not start with LogEvent is not plain.
    if (name == "size" && message->name().rfind("LogEvent", 0) == 0) {
        return true;
    }
    return message->name().rfind("Select", 0) == 0 &&
           (name.rfind("exclude_", 0) == 0 || name.rfind("do_not_exclude_", 0) == 0);
}

// Works byte by byte. The cast to unsigned char keeps std::tolower defined for bytes above 127,
// which are negative as plain char.
std::string Lower(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Each schema must be the only top-level message of its file, with no nested types. For example,
// SelectMessageRequest must live in selectmessagerequest3.proto.
TEST(Schemas, EachMessageLivesInItsOwnProto3FileOfPackageBrelData)
{
    for (const Descriptor* message : AllSchemas()) {
        SCOPED_TRACE(message->name());
        EXPECT_EQ(message->file()->package(), "brel.data");
        EXPECT_EQ(message->file()->name(), Lower(message->name()) + "3.proto");
        EXPECT_EQ(message->file()->syntax(), google::protobuf::FileDescriptor::SYNTAX_PROTO3);
        EXPECT_EQ(message->file()->message_type_count(), 1);
        EXPECT_EQ(message->nested_type_count(), 0);
    }
}

// Walks the fields in declaration order. An out-of-step name takes its fixed number; every other
// field takes next, which then grows by ten. For Message, the fields before message_recipient get
// 1000, 1010 and so on, message_recipient must be 1135, and the next field continues the run with
// no gap.
TEST(Schemas, FieldNumbersRunFromTheFirstInStepsOfTen)
{
    for (const Descriptor* message : AllSchemas()) {
        SCOPED_TRACE(message->name());
        Numbering numbering;
        // Copying the entry replaces all three members, so an entry that gives only an exact list
        // still leaves outOfStep empty.
        if (auto it = NumberingExceptions().find(message->name()); it != NumberingExceptions().end()) {
            numbering = it->second;
        }
        std::vector<int> actual;
        std::vector<int> expected;
        int next = numbering.first;
        for (int i = 0; i < message->field_count(); ++i) {
            const FieldDescriptor* field = message->field(i);
            actual.push_back(field->number());
            if (auto special = numbering.outOfStep.find(field->name()); special != numbering.outOfStep.end()) {
                expected.push_back(special->second);
            } else {
                expected.push_back(next);
                next += 10;
            }
        }
        EXPECT_EQ(actual, numbering.exact.empty() ? expected : numbering.exact);
    }
}

// A repeated scalar field must be packed, while repeated messages and strings are only skipped.
// Every other singular field, outside the exemptions, must sit in a real oneof, which is how it
// gets its presence here.
TEST(Schemas, EverySingularFieldCarriesItsPresence)
{
    for (const Descriptor* message : AllSchemas()) {
        for (int i = 0; i < message->field_count(); ++i) {
            const FieldDescriptor* field = message->field(i);
            SCOPED_TRACE(message->name() + "." + field->name());
            if (field->is_repeated()) {
                if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE &&
                    field->cpp_type() != FieldDescriptor::CPPTYPE_STRING) {
                    EXPECT_TRUE(field->is_packed());
                }
                continue;
            }
            // The one field that must have presence without a real oneof: in proto3 that is a
            // field declared optional, which sits in a synthetic oneof.
            if (message->name() == "SelectFolderKeyRequest" && field->name() == "folder_key_folder_name") {
                EXPECT_TRUE(field->has_presence());
                EXPECT_EQ(field->real_containing_oneof(), nullptr);
                continue;
            }
            // containing_oneof also sees synthetic oneofs, so a plain field may not be declared
            // optional either, and it carries no presence.
            if (IsPlainField(message, field)) {
                EXPECT_EQ(field->containing_oneof(), nullptr);
                continue;
            }
            const auto* oneof = field->real_containing_oneof();
            // ASSERT ends the test at the first field without a oneof, because oneof is
            // dereferenced next.
            ASSERT_NE(oneof, nullptr);
            const auto shared = SharedOneofs().find(message->name() + "." + oneof->name());
            if (shared != SharedOneofs().end()) {
                EXPECT_EQ(shared->second.count(field->name()), 1u);
            } else {
                // Outside the shared table, each oneof wraps exactly one field and is named after
                // it. For example, field user_id must sit in oneof user_id_enum.
                EXPECT_EQ(oneof->name(), field->name() + "_enum");
                EXPECT_EQ(oneof->field_count(), 1);
            }
        }
    }
}

// Set one field to its zero value and nothing else: a field with presence
// must travel as exactly that field, and come back present.
TEST(Schemas, ZeroValueOfAFieldWithPresenceIsOnTheWire)
{
    for (const Descriptor* descriptor : AllSchemas()) {
        // New on the generated prototype gives an empty message of the same type, so each field is
        // tested on a message holding nothing else.
        const auto* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor);
        for (int i = 0; i < descriptor->field_count(); ++i) {
            const FieldDescriptor* field = descriptor->field(i);
            if (field->is_repeated()) {
                continue;
            }
            SCOPED_TRACE(descriptor->name() + "." + field->name());
            std::unique_ptr<google::protobuf::Message> record(prototype->New());
            const auto* reflection = record->GetReflection();
            switch (field->cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32: reflection->SetInt32(record.get(), field, 0); break;
            case FieldDescriptor::CPPTYPE_UINT32: reflection->SetUInt32(record.get(), field, 0); break;
            case FieldDescriptor::CPPTYPE_BOOL: reflection->SetBool(record.get(), field, false); break;
            case FieldDescriptor::CPPTYPE_ENUM: reflection->SetEnumValue(record.get(), field, 0); break;
            case FieldDescriptor::CPPTYPE_STRING: reflection->SetString(record.get(), field, ""); break;
            // MutableMessage creates the submessage, which marks it present even though it stays
            // empty.
            case FieldDescriptor::CPPTYPE_MESSAGE: reflection->MutableMessage(record.get(), field); break;
            // FAIL returns from the test body, so a field of any other C++ type, such as int64 or
            // double, ends the whole test at that field.
            default: FAIL() << "unexpected field type";
            }
            const std::string bytes = record->SerializeAsString();
            std::unique_ptr<google::protobuf::Message> parsed(prototype->New());
            ASSERT_TRUE(parsed->ParseFromString(bytes));
            // A singular message field already reports presence, so the second test adds no case
            // in proto3. A oneof member or optional scalar set to zero is still written as its tag
            // and a zero or zero-length value.
            const bool travels = field->has_presence() ||
                                 field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
            if (travels) {
                // Non-empty bytes alone do not show which field was written. HasField after
                // parsing checks that this field came back present.
                EXPECT_FALSE(bytes.empty());
                EXPECT_TRUE(parsed->GetReflection()->HasField(*parsed, field));
            } else {
                // A plain scalar at its zero value is left off the wire.
                EXPECT_TRUE(bytes.empty());
            }
        }
    }
}

}  // namespace

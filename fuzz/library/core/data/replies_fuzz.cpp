// Attacks the readers of reply content and typed text: the first byte picks
// the reader, the rest is its input (for a reply: major and minor error code,
// one byte each, then the body). The log-on reply is read with a
// decryptor that drops the ciphertext's first byte and passes the rest
// through, so every pair reaches the number, text and key checks.

#include <cstddef>
#include <cstdint>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include <google/protobuf/stubs/logging.h>

#include "encryptedpair.h"
#include "replyjudgement.h"
#include "resetpasswordreply3.pb.h"
#include "resetusernamereply3.pb.h"
#include "selectgroupkeyreply3.pb.h"
#include "selectusergroupreply3.pb.h"
#include "selectusergroupuserreply3.pb.h"
#include "selectuserreply3.pb.h"
#include "typedtext.h"
#include "updateuserreply3.pb.h"
#include "verifypasswordresetreply3.pb.h"
#include "verifyusernameresetreply3.pb.h"

namespace {

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void ReadNumber(std::string_view text)
{
    if (const auto value = common::ParseDecimalInt32(text)) {
        Require(common::ParseDecimalInt32(std::to_string(*value)) == value);
    }
}

void ReadKeyText(std::string_view text)
{
    std::array<std::uint8_t, 16> key{};
    common::DecodeEncryptionKeyText(text, key);
}

void ReadTypedText(std::string_view text)
{
    const std::string kept = common::RemoveWhiteSpace(text);
    Require(kept.size() <= text.size());
    Require(common::MatchesAuthorizationCode(text, kept) == !kept.empty());
    common::IsValidEmailAddress(text);
    common::IsValidEmailAddress(kept);
}

void ReadLogOnReply(std::string_view body)
{
    brel::data::AuthenticateUserReply reply;
    if (!reply.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
        return;
    }
    common::SessionValues session;
    brel::data::User user;
    const auto result = common::ReadAuthenticateUserReply(
        reply,
        [](std::string_view ciphertext, std::string& plaintext) {
            plaintext.assign(ciphertext.substr(1));
            return 0;
        },
        session, user);
    if (result) {
        // A record that was read must travel again: every text is UTF-8.
        Require(user.has_user_security_descriptor() && user.has_user_message_folder_id());
        brel::data::User again;
        Require(again.ParseFromString(user.SerializeAsString()));
    }
}

template <class Reply>
void Judge(std::string_view input)
{
    if (input.size() < 2) {
        return;
    }
    const auto major = static_cast<std::int8_t>(input[0]);
    const auto minor = static_cast<std::int8_t>(input[1]);
    Reply reply;
    const auto judgement = common::JudgeReply(major, minor, input.substr(2), reply);
    Require(!judgement.succeeded() || judgement.majorErcode != -1);
}

// A reply whose readers name the rule: the pickers read it whenever a body
// that parses came back, and every record it lists must travel again.
template <class Reply, class Records>
void JudgeListing(std::string_view input, Records records)
{
    if (input.size() < 2) {
        return;
    }
    Reply reply;
    const auto judgement = common::JudgeReply<common::ReplyRule::BodyOnly>(
        static_cast<std::int8_t>(input[0]), static_cast<std::int8_t>(input[1]), input.substr(2), reply);
    Require(!judgement.succeeded() || judgement.majorErcode != -1);
    Require(judgement.succeeded() || reply.ByteSizeLong() == 0);
    for (const auto& record : records(reply)) {
        std::string again;
        Require(record.SerializeToString(&again));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    static google::protobuf::LogSilencer silencer;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 13) {
    case 0: ReadNumber(input); break;
    case 1: ReadKeyText(input); break;
    case 2: ReadTypedText(input); break;
    case 3: ReadLogOnReply(input); break;
    case 4: Judge<brel::data::ResetUserNameReply>(input); break;
    case 5: Judge<brel::data::UpdateUserReply>(input); break;
    case 6: Judge<brel::data::VerifyPasswordResetReply>(input); break;
    case 7: Judge<brel::data::VerifyUserNameResetReply>(input); break;
    case 8: Judge<brel::data::ResetPasswordReply>(input); break;
    case 9:
        JudgeListing<brel::data::SelectGroupKeyReply>(input, [](const auto& r) -> const auto& { return r.group_key(); });
        break;
    case 10: JudgeListing<brel::data::SelectUserReply>(input, [](const auto& r) -> const auto& { return r.user(); }); break;
    case 11:
        JudgeListing<brel::data::SelectUserGroupReply>(input, [](const auto& r) -> const auto& { return r.user_group(); });
        Judge<brel::data::SelectUserGroupReply>(input);
        break;
    case 12:
        JudgeListing<brel::data::SelectUserGroupUserReply>(input,
                                                           [](const auto& r) -> const auto& { return r.user_group_user(); });
        Judge<brel::data::SelectUserGroupUserReply>(input);
        break;
    }
    return 0;
}

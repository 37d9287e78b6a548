#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "sqldiagrec3.pb.h"

namespace brel::data {
class AuthenticateUserReply;
class DeleteDocumentKeyReply;
class DeleteDocumentReply;
class DeleteDocumentWebpageReply;
class DeleteFolderReply;
class DeleteMessageDocumentReply;
class DeleteMessageFolderReply;
class DeleteMessageReply;
class DeleteMessageUserReply;
class DeleteUserGroupReply;
class DeleteUserGroupUserReply;
class InsertDocumentKeyReply;
class InsertDocumentReply;
class InsertFolderKeyReply;
class InsertFolderReply;
class InsertMessageDocumentReply;
class InsertMessageFolderReply;
class InsertMessageReply;
class InsertMessageUserReply;
class InsertUserGroupReply;
class InsertUserGroupUserReply;
class ResetPasswordReply;
class ResetUserEmailAddressReply;
class ResetUserNameReply;
class SelectDictionaryReply;
class SelectDocumentWebpageReply;
class SelectGroupReply;
class SelectMessageDocumentReply;
class SelectMessageFolderReply;
class SelectUserGroupReply;
class SelectUserGroupUserReply;
class UpdateDocumentKeyReply;
class UpdateDocumentReply;
class UpdateDocumentWebpageReply;
class UpdateFolderKeyReply;
class UpdateFolderReply;
class UpdateMessageFolderReply;
class UpdateMessageReply;
class UpdateMessageUserReply;
class UpdateUserGroupReply;
class UpdateUserGroupUserReply;
class UpdateUserReply;
class VerifyDisableMultiFactorAuthenticationReply;
class VerifyEnableMultiFactorAuthenticationReply;
class VerifyMultiFactorAuthenticationAuthcodeReply;
class VerifyPasswordResetReply;
class VerifyUserEmailAddressResetReply;
class VerifyUserNameResetReply;
}  // namespace brel::data

namespace common {

// The SQLSTATEs the client tells apart, packed as sqlc and as sqls text.
inline constexpr std::int32_t UniqueViolationSqlc = 0x050050C2;      // "23505"
inline constexpr std::int32_t ForeignKeyViolationSqlc = 0x030050C2;  // "23503"
inline constexpr std::string_view UniqueViolationSqls = "23505";
inline constexpr std::string_view ForeignKeyViolationSqls = "23503";
inline constexpr std::string_view MessageChainSqls = "23504";

// What, besides a parsing body, makes a reply a success.
enum class ReplyRule {
    // Every rule but BodyOnly and ReturnCode also refuses a reply whose
    // diagnostics name an error, in sqlc, in sqls or in both: a server may
    // refuse with error codes (0,0) and the state alone, and such a refusal
    // must not read as done. A state of class "00", "01" (warning) or "02"
    // (no data) names no error.
    BodyOnly,    // the error codes are not consulted; what the body carries decides
    ErrorCodes,  // error codes (0,0)
    ReturnCode,  // error codes (0,0) and a non-zero return_code
    Sqlc,        // error codes (0,0) and sqlc 0, whatever its class
    Sqls,        // error codes (0,0) and an sqls that names no error
    // error codes (0,0), unless return_code is 0 and the diagnostics name a
    // state: for replies whose servers may leave return_code unset on success
    UnlessDiagnosed,
};

enum class ReplyOutcome {
    Success,
    Refused,  // the server answered but did not carry the request out
    Failed,   // no usable reply: the round trip failed or the body did not parse
};

// What the server said. Diagnostics and return code are the reply's, kept
// so that a refusal can be told apart; both are empty when it failed.
struct ReplyJudgement {
    ReplyOutcome outcome = ReplyOutcome::Failed;
    std::int32_t majorErcode = 0;
    std::int32_t minorErcode = 0;
    brel::data::SQLDiagRec diagnostics;
    std::int32_t returnCode = 0;

    bool succeeded() const noexcept { return outcome == ReplyOutcome::Success; }
    bool refused() const noexcept { return outcome == ReplyOutcome::Refused; }
    bool failed() const noexcept { return outcome == ReplyOutcome::Failed; }
    // A refusal whose diagnostics carry this packed state.
    bool refusedWithSqlc(std::int32_t sqlc) const noexcept { return refused() && diagnostics.sqlc() == sqlc; }
    // A refusal whose state text is exactly this one, compared as a whole.
    bool refusedWithSqls(std::string_view sqls) const noexcept { return refused() && diagnostics.sqls() == sqls; }
};

// Judges a reply that has been parsed already. The error codes (-1, n) mean
// that no usable reply arrived, whatever the rule.
ReplyJudgement JudgeParsedReply(ReplyRule rule, std::int32_t majorErcode, std::int32_t minorErcode,
                                const brel::data::SQLDiagRec& diagnostics, std::int32_t returnCode);

// The judgement of a reply that did not arrive or did not parse.
ReplyJudgement FailedReply(std::int32_t majorErcode, std::int32_t minorErcode);

// Parses the body into reply and judges it by Rule. A body that does not
// parse leaves reply empty.
template <ReplyRule Rule, class Reply>
ReplyJudgement JudgeReply(std::int32_t majorErcode, std::int32_t minorErcode, std::string_view body, Reply& reply)
{
    constexpr bool hasDiagnostics = requires(const Reply& r) { r.sql_diag_rec(); };
    constexpr bool hasReturnCode = requires(const Reply& r) { r.return_code(); };
    static_assert(Rule != ReplyRule::ReturnCode || hasReturnCode, "this reply has no return_code");
    static_assert(Rule != ReplyRule::UnlessDiagnosed || (hasReturnCode && hasDiagnostics),
                  "this reply has no return_code or no sql_diag_rec");
    static_assert((Rule != ReplyRule::Sqlc && Rule != ReplyRule::Sqls) || hasDiagnostics,
                  "this reply has no sql_diag_rec");

    if (majorErcode == -1 || body.size() > static_cast<std::size_t>(INT_MAX) ||
        !reply.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
        reply.Clear();
        return FailedReply(majorErcode, minorErcode);
    }
    std::int32_t returnCode = 0;
    if constexpr (hasReturnCode) {
        returnCode = reply.return_code();
    }
    if constexpr (hasDiagnostics) {
        return JudgeParsedReply(Rule, majorErcode, minorErcode, reply.sql_diag_rec(), returnCode);
    } else {
        return JudgeParsedReply(Rule, majorErcode, minorErcode, brel::data::SQLDiagRec::default_instance(), returnCode);
    }
}

// The rule of each reply whose readers all judge it alike. A reply that
// different readers judge differently (the select replies of users and of
// group keys) has none: its reader names the rule.
template <class Reply>
struct ReplyRuleOf;

template <ReplyRule Rule>
using ReplyRuleConstant = std::integral_constant<ReplyRule, Rule>;

// Read whenever a reply arrived; what they carry decides.
template <>
struct ReplyRuleOf<brel::data::VerifyMultiFactorAuthenticationAuthcodeReply> : ReplyRuleConstant<ReplyRule::BodyOnly> {};
template <>
struct ReplyRuleOf<brel::data::VerifyEnableMultiFactorAuthenticationReply> : ReplyRuleConstant<ReplyRule::BodyOnly> {};
template <>
struct ReplyRuleOf<brel::data::VerifyDisableMultiFactorAuthenticationReply> : ReplyRuleConstant<ReplyRule::BodyOnly> {};
template <>
struct ReplyRuleOf<brel::data::VerifyPasswordResetReply> : ReplyRuleConstant<ReplyRule::BodyOnly> {};
template <>
struct ReplyRuleOf<brel::data::VerifyUserNameResetReply> : ReplyRuleConstant<ReplyRule::BodyOnly> {};
template <>
struct ReplyRuleOf<brel::data::VerifyUserEmailAddressResetReply> : ReplyRuleConstant<ReplyRule::BodyOnly> {};
template <>
struct ReplyRuleOf<brel::data::SelectUserGroupReply> : ReplyRuleConstant<ReplyRule::BodyOnly> {};
template <>
struct ReplyRuleOf<brel::data::SelectUserGroupUserReply> : ReplyRuleConstant<ReplyRule::BodyOnly> {};
template <>
struct ReplyRuleOf<brel::data::SelectDictionaryReply> : ReplyRuleConstant<ReplyRule::BodyOnly> {};

// A reset that the server refused must not read as done: the password reset
// has no diagnostics, so its error codes decide; the other two name their
// state in sqls; a password change reports through return_code.
template <>
struct ReplyRuleOf<brel::data::AuthenticateUserReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::ResetPasswordReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::SelectGroupReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::ResetUserNameReply> : ReplyRuleConstant<ReplyRule::Sqls> {};
template <>
struct ReplyRuleOf<brel::data::ResetUserEmailAddressReply> : ReplyRuleConstant<ReplyRule::Sqls> {};
template <>
struct ReplyRuleOf<brel::data::UpdateUserReply> : ReplyRuleConstant<ReplyRule::ReturnCode> {};

// The user-group browser reads sqlc and never return_code.
template <>
struct ReplyRuleOf<brel::data::InsertUserGroupReply> : ReplyRuleConstant<ReplyRule::Sqlc> {};
template <>
struct ReplyRuleOf<brel::data::InsertUserGroupUserReply> : ReplyRuleConstant<ReplyRule::Sqlc> {};
template <>
struct ReplyRuleOf<brel::data::UpdateUserGroupReply> : ReplyRuleConstant<ReplyRule::Sqlc> {};
template <>
struct ReplyRuleOf<brel::data::UpdateUserGroupUserReply> : ReplyRuleConstant<ReplyRule::Sqlc> {};
template <>
struct ReplyRuleOf<brel::data::DeleteUserGroupReply> : ReplyRuleConstant<ReplyRule::Sqlc> {};
template <>
struct ReplyRuleOf<brel::data::DeleteUserGroupUserReply> : ReplyRuleConstant<ReplyRule::Sqlc> {};

// Content replies. The document browser counts a folder or document change
// done only on a non-zero return_code, the message browser likewise the
// removal of an addressee or a message folder; every other reader of these
// replies goes by the error codes. The select replies of documents,
// document keys, folders, folder keys, messages and addressees have no rule
// here: a bus reader and a direct reader of one judge them differently.
template <>
struct ReplyRuleOf<brel::data::InsertFolderReply> : ReplyRuleConstant<ReplyRule::ReturnCode> {};
template <>
struct ReplyRuleOf<brel::data::DeleteFolderReply> : ReplyRuleConstant<ReplyRule::ReturnCode> {};
template <>
struct ReplyRuleOf<brel::data::UpdateFolderReply> : ReplyRuleConstant<ReplyRule::ReturnCode> {};
template <>
struct ReplyRuleOf<brel::data::InsertDocumentReply> : ReplyRuleConstant<ReplyRule::ReturnCode> {};
template <>
struct ReplyRuleOf<brel::data::UpdateDocumentReply> : ReplyRuleConstant<ReplyRule::ReturnCode> {};
template <>
struct ReplyRuleOf<brel::data::DeleteMessageUserReply> : ReplyRuleConstant<ReplyRule::ReturnCode> {};
template <>
struct ReplyRuleOf<brel::data::DeleteMessageFolderReply> : ReplyRuleConstant<ReplyRule::ReturnCode> {};
// A document deletion that a server refuses without error codes still
// names its state; one that succeeded may carry no return code at all.
template <>
struct ReplyRuleOf<brel::data::DeleteDocumentReply> : ReplyRuleConstant<ReplyRule::UnlessDiagnosed> {};
// A web address the server kept must not leave the list or change its
// description: its refusals carry diagnostics the same way.
template <>
struct ReplyRuleOf<brel::data::DeleteDocumentWebpageReply> : ReplyRuleConstant<ReplyRule::UnlessDiagnosed> {};
template <>
struct ReplyRuleOf<brel::data::UpdateDocumentWebpageReply> : ReplyRuleConstant<ReplyRule::UnlessDiagnosed> {};
// Read by error codes and the state the diagnostics name.
template <>
struct ReplyRuleOf<brel::data::DeleteDocumentKeyReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::DeleteMessageDocumentReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::DeleteMessageReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::InsertDocumentKeyReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::InsertFolderKeyReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::InsertMessageDocumentReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::InsertMessageFolderReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::InsertMessageReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::InsertMessageUserReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::SelectMessageFolderReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::UpdateDocumentKeyReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::UpdateFolderKeyReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::UpdateMessageFolderReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::UpdateMessageReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
template <>
struct ReplyRuleOf<brel::data::UpdateMessageUserReply> : ReplyRuleConstant<ReplyRule::ErrorCodes> {};
// Only ever read in place, whatever came back.
template <>
struct ReplyRuleOf<brel::data::SelectDocumentWebpageReply> : ReplyRuleConstant<ReplyRule::BodyOnly> {};
template <>
struct ReplyRuleOf<brel::data::SelectMessageDocumentReply> : ReplyRuleConstant<ReplyRule::BodyOnly> {};

// Parses and judges a reply by the rule its readers share.
template <class Reply>
ReplyJudgement JudgeReply(std::int32_t majorErcode, std::int32_t minorErcode, std::string_view body, Reply& reply)
{
    return JudgeReply<ReplyRuleOf<Reply>::value>(majorErcode, minorErcode, body, reply);
}

}  // namespace common

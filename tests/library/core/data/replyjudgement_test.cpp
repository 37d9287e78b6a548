// What the server said, reply by reply. Bodies were encoded by hand with the
// protobuf wire rules (python3, no protobuf module; see requests_test.cpp):
//   Unique         ld(1000, sint32(1000, 0x050050C2) + text(1010, "23505"))
//   UniqueText     ld(1000, text(1010, "23505"))
//   Referenced     ld(1000, sint32(1000, 0x030050C2) + text(1010, "23503"))
//   Completed      ld(1000, text(1010, "00000"))
//   SixCharacters  ld(1000, text(1010, "235050"))
//   ReturnCodeOne  sint32(1010, 1)
//   UniqueButDone  Unique + sint32(1010, 1)
//   GroupInUse     ld(1000, sint32(1000, 0x030050C2))
//   Truncated      a length-delimited field 1000 that announces 5 bytes and has none
//   DoneAt1020     sint32(1020, 1): the return code of the replies with a new id
//   IdWithoutDone  sint32(1010, 1): a new id, but no return code
//   ChainState     ld(1000, text(1010, "23504"))

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "authenticateuserreply3.pb.h"
#include "deletedocumentkeyreply3.pb.h"
#include "deletedocumentreply3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletemessagereply3.pb.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertfolderreply3.pb.h"
#include "insertmessagedocumentreply3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessageuserreply3.pb.h"
#include "selectmessagedocumentreply3.pb.h"
#include "insertusergroupreply3.pb.h"
#include "insertusergroupuserreply3.pb.h"
#include "replyjudgement.h"
#include "resetpasswordreply3.pb.h"
#include "resetuseremailaddressreply3.pb.h"
#include "resetusernamereply3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectmessagefolderreply3.pb.h"
#include "selectuserreply3.pb.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updateuserreply3.pb.h"
#include "verifymultifactorauthenticationauthcodereply3.pb.h"
#include "verifypasswordresetreply3.pb.h"
#include "wiretest.h"

namespace {

using common::ReplyJudgement;
using common::ReplyOutcome;
using common::ReplyRule;
namespace bd = brel::data;
using wiretest::FromHex;

// An empty body parses to a reply whose fields all read as zero, so it carries no diagnostics and
// no return code.
const std::string Empty;
const std::string Unique = FromHex("c23e0ec03e84c38250923f053233353035");
// Names the unique-violation state only as text, so of the two unique-violation queries only the
// sqls one can match it.
const std::string UniqueText = FromHex("c23e08923f053233353035");
const std::string Referenced = FromHex("c23e0ec03e84c38230923f053233353033");
const std::string Completed = FromHex("c23e08923f053030303030");
const std::string SixCharacters = FromHex("c23e09923f06323335303530");
// Same bytes as IdWithoutDone: field 1010 is the return code for update and delete replies but the
// new id for insert replies, so the reply type decides how these bytes are judged.
const std::string ReturnCodeOne = FromHex("903f02");
const std::string UniqueButDone = FromHex("c23e0ec03e84c38250923f053233353035903f02");
// Packs the same state as Referenced but has no text, so a refusal of this body can rest only on
// the packed value.
const std::string GroupInUse = FromHex("c23e06c03e84c38230");
// Parsing fails on this body, which is how the cases reach the Failed outcome even with error
// codes (0,0).
const std::string Truncated = FromHex("c23e05");
const std::string DoneAt1020 = FromHex("e03f02");
const std::string IdWithoutDone = FromHex("903f02");
const std::string ChainState = FromHex("c23e08923f053233353034");

using Judge = std::function<ReplyJudgement(std::int32_t, std::int32_t, const std::string&)>;

// Judges by the rule the reply's readers share.
template <class Reply>
Judge ByDefault()
{
    // A fresh reply per call keeps one case's parsed fields out of the next; no rule is named, so
    // JudgeReply chooses it.
    return [](std::int32_t major, std::int32_t minor, const std::string& body) {
        Reply reply;
        return common::JudgeReply(major, minor, body, reply);
    };
}

template <ReplyRule Rule, class Reply>
Judge By()
{
    // Naming the rule lets one reply type be judged in several ways: a SelectUserReply at codes
    // (6,1) is refused under ErrorCodes yet succeeds under BodyOnly.
    return [](std::int32_t major, std::int32_t minor, const std::string& body) {
        Reply reply;
        return common::JudgeReply<Rule>(major, minor, body, reply);
    };
}

struct JudgeCase {
    const char* name;
    Judge judge;
    std::int32_t major;
    std::int32_t minor;
    // Points at one of the namespace-level bodies above, which live for the whole run, so the rows
    // stay cheap to copy.
    const std::string* body;
    ReplyOutcome outcome;
    // Expected answers of refusedWithSqls and refusedWithSqlc for the unique-violation state; a
    // body that names the state only as text, like UniqueText, sets just the first.
    bool uniqueViolationBySqls = false;
    bool uniqueViolationBySqlc = false;
};

// Lets gtest print a case by its name in failure messages instead of dumping its raw bytes.
void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.name; }

// Each row of the table below becomes one run of the test.
class ReplyJudgementTest : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(ReplyJudgementTest, TellsSuccessRefusalAndFailureApart)
{
    const auto& c = GetParam();
    // The error codes go in as given, and the judgement must echo them unchanged, whatever its
    // outcome.
    const ReplyJudgement judgement = c.judge(c.major, c.minor, *c.body);
    EXPECT_EQ(judgement.outcome, c.outcome);
    EXPECT_EQ(judgement.majorErcode, c.major);
    EXPECT_EQ(judgement.minorErcode, c.minor);
    // Both queries stay false for a success, even when the body names the unique-violation state,
    // as in UserUpdateDoneDespiteDiagnostics.
    EXPECT_EQ(judgement.refusedWithSqls(common::UniqueViolationSqls), c.uniqueViolationBySqls);
    EXPECT_EQ(judgement.refusedWithSqlc(common::UniqueViolationSqlc), c.uniqueViolationBySqlc);
}

constexpr auto Success = ReplyOutcome::Success;
constexpr auto Refused = ReplyOutcome::Refused;
constexpr auto Failed = ReplyOutcome::Failed;

// Across the rows: a major code of -1 means nothing arrived and is Failed for every reader; a
// Truncated body is Failed even with codes (0,0); other non-zero major codes refuse, except for
// readers that go by the body alone, such as the verify replies and the attachment list.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyJudgementTest,
    ::testing::Values(
        // User-name reset: error codes (0,0) and diagnostics that name no error.
        JudgeCase{"UserNameResetDone", ByDefault<bd::ResetUserNameReply>(), 0, 0, &Empty, Success},
        JudgeCase{"UserNameResetDoneWithCompletionState", ByDefault<bd::ResetUserNameReply>(), 0, 0, &Completed,
                  Success},
        JudgeCase{"UserNameResetNameTaken", ByDefault<bd::ResetUserNameReply>(), 0, 0, &Unique, Refused, true, true},
        JudgeCase{"UserNameResetNameTakenByTextAlone", ByDefault<bd::ResetUserNameReply>(), 0, 0, &UniqueText,
                  Refused, true},
        JudgeCase{"UserNameResetOtherStateIsNoSuccess", ByDefault<bd::ResetUserNameReply>(), 0, 0, &Referenced,
                  Refused},
        JudgeCase{"UserNameResetSixCharacterStateIsNoSuccess", ByDefault<bd::ResetUserNameReply>(), 0, 0,
                  &SixCharacters, Refused},
        JudgeCase{"UserNameResetErrorReplyWithEmptyBody", ByDefault<bd::ResetUserNameReply>(), 5, 1, &Empty, Refused},
        JudgeCase{"UserNameResetNoReply", ByDefault<bd::ResetUserNameReply>(), -1, 1, &Empty, Failed},
        JudgeCase{"UserNameResetBodyCut", ByDefault<bd::ResetUserNameReply>(), 0, 0, &Truncated, Failed},
        // E-mail change: judged like the user-name reset.
        JudgeCase{"EmailChangeDone", ByDefault<bd::ResetUserEmailAddressReply>(), 0, 0, &Empty, Success},
        JudgeCase{"EmailChangeAddressTaken", ByDefault<bd::ResetUserEmailAddressReply>(), 0, 0, &Unique, Refused,
                  true, true},
        JudgeCase{"EmailChangeErrorReplyWithEmptyBody", ByDefault<bd::ResetUserEmailAddressReply>(), 2, 3, &Empty,
                  Refused},
        // Password reset: no diagnostics, so its error codes decide.
        JudgeCase{"PasswordResetDone", ByDefault<bd::ResetPasswordReply>(), 0, 0, &Empty, Success},
        JudgeCase{"PasswordResetErrorReply", ByDefault<bd::ResetPasswordReply>(), 3, 1, &Empty, Refused},
        JudgeCase{"PasswordResetNoReply", ByDefault<bd::ResetPasswordReply>(), -1, 1, &Empty, Failed},
        JudgeCase{"PasswordResetBodyCut", ByDefault<bd::ResetPasswordReply>(), 0, 0, &Truncated, Failed},
        // Password and option change: a non-zero return code.
        JudgeCase{"UserUpdateDone", ByDefault<bd::UpdateUserReply>(), 0, 0, &ReturnCodeOne, Success},
        JudgeCase{"UserUpdateRefusedWithDiagnostics", ByDefault<bd::UpdateUserReply>(), 0, 0, &Unique, Refused, true,
                  true},
        JudgeCase{"UserUpdateWithoutReturnCode", ByDefault<bd::UpdateUserReply>(), 0, 0, &Empty, Refused},
        JudgeCase{"UserUpdateDoneDespiteDiagnostics", ByDefault<bd::UpdateUserReply>(), 0, 0, &UniqueButDone,
                  Success},
        JudgeCase{"UserUpdateErrorReply", ByDefault<bd::UpdateUserReply>(), 4, 1, &ReturnCodeOne, Refused},
        // User groups: sqlc 0, return code not consulted.
        JudgeCase{"GroupInsertDoneWithoutReturnCode", ByDefault<bd::InsertUserGroupReply>(), 0, 0, &Empty, Success},
        JudgeCase{"GroupInsertRefusedByStateTextAlone", ByDefault<bd::InsertUserGroupReply>(), 0, 0, &UniqueText,
                  Refused, true},
        JudgeCase{"GroupInsertDoneWithCompletionState", ByDefault<bd::InsertUserGroupReply>(), 0, 0, &Completed,
                  Success},
        JudgeCase{"GroupInsertRefused", ByDefault<bd::InsertUserGroupReply>(), 0, 0, &GroupInUse, Refused},
        JudgeCase{"GroupInsertErrorReply", ByDefault<bd::InsertUserGroupReply>(), 1, 2, &Empty, Refused},
        // Verify replies: read whatever the error codes, unless nothing arrived.
        JudgeCase{"VerifyReplyReadDespiteErrorCodes", ByDefault<bd::VerifyPasswordResetReply>(), 7, 1, &Empty,
                  Success},
        JudgeCase{"VerifyReplyNoReply", ByDefault<bd::VerifyPasswordResetReply>(), -1, 1, &Empty, Failed},
        JudgeCase{"VerifyReplyBodyCut", ByDefault<bd::VerifyMultiFactorAuthenticationAuthcodeReply>(), 0, 0,
                  &Truncated, Failed},
        // Log-on: error codes alone; the flags are read afterwards.
        JudgeCase{"LogOnCarriedOut", ByDefault<bd::AuthenticateUserReply>(), 0, 0, &Empty, Success},
        JudgeCase{"LogOnErrorReply", ByDefault<bd::AuthenticateUserReply>(), 2, 1, &Empty, Refused},
        // Readers that name their own rule.
        JudgeCase{"UserSelectByErrorCodes", By<ReplyRule::ErrorCodes, bd::SelectUserReply>(), 6, 1, &Empty,
                  Refused},
        JudgeCase{"UserSelectBodyOnly", By<ReplyRule::BodyOnly, bd::SelectUserReply>(), 6, 1, &Empty, Success},
        JudgeCase{"FolderStyleReturnCodeZeroWithNameTaken", By<ReplyRule::ReturnCode, bd::UpdateUserReply>(), 0, 0,
                  &Unique, Refused, true, true},
        JudgeCase{"SqlcReaderRefusesByStateTextAlone", By<ReplyRule::Sqlc, bd::ResetUserNameReply>(), 0, 0,
                  &UniqueText, Refused, true},
        JudgeCase{"SqlsReaderRefusesByPackedStateAlone", By<ReplyRule::Sqls, bd::InsertUserGroupReply>(), 0, 0,
                  &GroupInUse, Refused},
        // Folder and document changes in the document browser: a non-zero
        // return code, which an insert reply carries at 1020, not at 1010.
        JudgeCase{"FolderInsertDone", ByDefault<bd::InsertFolderReply>(), 0, 0, &DoneAt1020, Success},
        JudgeCase{"FolderInsertNewIdIsNoReturnCode", ByDefault<bd::InsertFolderReply>(), 0, 0, &IdWithoutDone,
                  Refused},
        JudgeCase{"FolderInsertNameTaken", ByDefault<bd::InsertFolderReply>(), 0, 0, &Unique, Refused, true, true},
        JudgeCase{"FolderInsertNoReply", ByDefault<bd::InsertFolderReply>(), -1, 1, &Empty, Failed},
        JudgeCase{"DocumentInsertNameTaken", ByDefault<bd::InsertDocumentReply>(), 0, 0, &Unique, Refused, true,
                  true},
        JudgeCase{"FolderDeleteNotEmpty", ByDefault<bd::DeleteFolderReply>(), 0, 0, &Referenced, Refused},
        JudgeCase{"FolderDeleteDone", ByDefault<bd::DeleteFolderReply>(), 0, 0, &ReturnCodeOne, Success},
        // A document deletion: refused by error codes, or by a state named
        // without a return code; done when no state is named at all.
        JudgeCase{"DocumentDeleteRefusedWithoutErrorCodes", ByDefault<bd::DeleteDocumentReply>(), 0, 0, &Referenced,
                  Refused},
        JudgeCase{"DocumentDeleteDoneWithoutReturnCode", ByDefault<bd::DeleteDocumentReply>(), 0, 0, &Empty, Success},
        JudgeCase{"DocumentDeleteDoneWithCompletionState", ByDefault<bd::DeleteDocumentReply>(), 0, 0, &Completed,
                  Success},
        JudgeCase{"DocumentDeleteDoneDespiteState", ByDefault<bd::DeleteDocumentReply>(), 0, 0, &UniqueButDone,
                  Success},
        JudgeCase{"DocumentDeleteErrorReply", ByDefault<bd::DeleteDocumentReply>(), 5, 1, &ReturnCodeOne, Refused},
        JudgeCase{"DocumentDeleteNoReply", ByDefault<bd::DeleteDocumentReply>(), -1, 1, &Empty, Failed},
        // A document update: a non-zero return code.
        JudgeCase{"DocumentUpdateDone", ByDefault<bd::UpdateDocumentReply>(), 0, 0, &ReturnCodeOne, Success},
        JudgeCase{"DocumentUpdateWithoutReturnCode", ByDefault<bd::UpdateDocumentReply>(), 0, 0, &Empty, Refused},
        JudgeCase{"DocumentUpdateNameTaken", ByDefault<bd::UpdateDocumentReply>(), 0, 0, &Unique, Refused, true, true},
        // Key and message changes go by error codes and by the state the
        // diagnostics name: a server may refuse with (0,0) and the state alone.
        JudgeCase{"KeyUpdateDoneWithoutReturnCode", ByDefault<bd::UpdateDocumentKeyReply>(), 0, 0, &Empty, Success},
        JudgeCase{"KeyUpdateDoneWithCompletionState", ByDefault<bd::UpdateDocumentKeyReply>(), 0, 0, &Completed,
                  Success},
        JudgeCase{"KeyUpdateRefusedByStateAlone", ByDefault<bd::UpdateDocumentKeyReply>(), 0, 0, &Referenced,
                  Refused},
        JudgeCase{"KeyUpdateRefusedByErrorCodes", ByDefault<bd::UpdateDocumentKeyReply>(), 3, 1, &Empty, Refused},
        JudgeCase{"KeyInsertRefusedByStateAlone", ByDefault<bd::InsertDocumentKeyReply>(), 0, 0, &Unique, Refused,
                  true, true},
        JudgeCase{"KeyDeleteRefusedByStateTextAlone", ByDefault<bd::DeleteDocumentKeyReply>(), 0, 0, &ChainState,
                  Refused},
        JudgeCase{"MemberInsertRefusedByStateAlone", ByDefault<bd::InsertUserGroupUserReply>(), 0, 0, &Unique,
                  Refused, true, true},
        JudgeCase{"MessageInsertDoneWithoutReturnCode", ByDefault<bd::InsertMessageReply>(), 0, 0, &Empty, Success},
        JudgeCase{"MessageUpdateRefusedByStateAlone", ByDefault<bd::UpdateMessageReply>(), 0, 0, &Referenced,
                  Refused},
        JudgeCase{"MessageDeleteRefusedByStateAlone", ByDefault<bd::DeleteMessageReply>(), 0, 0, &ChainState,
                  Refused},
        JudgeCase{"AddresseeInsertRefusedByStateAlone", ByDefault<bd::InsertMessageUserReply>(), 0, 0, &Unique,
                  Refused, true, true},
        JudgeCase{"AttachmentInsertRefusedByStateAlone", ByDefault<bd::InsertMessageDocumentReply>(), 0, 0,
                  &Referenced, Refused},
        JudgeCase{"MessageDeleteInAChain", ByDefault<bd::DeleteMessageReply>(), 5, 1, &ChainState, Refused},
        JudgeCase{"AttachmentListReadWhateverCame", ByDefault<bd::SelectMessageDocumentReply>(), 6, 1, &Empty,
                  Success}),
    [](const ::testing::TestParamInfo<JudgeCase>& c) { return std::string(c.param.name); });

// A minor error code alone is a refusal, whatever else the reply says:
// each rule that reads the error codes is given a body that it would
// otherwise take as done.
struct MinorCase {
    const char* name;
    // Passed straight to JudgeParsedReply, bypassing the rule a reply type would otherwise choose.
    ReplyRule rule;
    std::int32_t minor;
    ReplyOutcome outcome;
};

void PrintTo(const MinorCase& c, std::ostream* os) { *os << c.name; }

class MinorErcodeTest : public ::testing::TestWithParam<MinorCase> {};

TEST_P(MinorErcodeTest, AMinorErrorWithoutAMajorOneIsNoSuccess)
{
    // Empty diagnostics and return code 1 make a body that every code-reading rule would accept,
    // so only the minor code can turn it into a refusal.
    const ReplyJudgement judgement =
        common::JudgeParsedReply(GetParam().rule, 0, GetParam().minor, bd::SQLDiagRec::default_instance(), 1);
    EXPECT_EQ(judgement.outcome, GetParam().outcome);
    EXPECT_EQ(judgement.majorErcode, 0);
    EXPECT_EQ(judgement.minorErcode, GetParam().minor);
}

// A negative minor code refuses as surely as a positive one; BodyOnly ignores the codes and
// succeeds either way.
INSTANTIATE_TEST_SUITE_P(
    Rules, MinorErcodeTest,
    ::testing::Values(MinorCase{"ErrorCodesDone", ReplyRule::ErrorCodes, 0, Success},
                      MinorCase{"ErrorCodesMinorSeven", ReplyRule::ErrorCodes, 7, Refused},
                      MinorCase{"ErrorCodesMinorNegative", ReplyRule::ErrorCodes, -3, Refused},
                      MinorCase{"ReturnCodeDone", ReplyRule::ReturnCode, 0, Success},
                      MinorCase{"ReturnCodeMinorSeven", ReplyRule::ReturnCode, 7, Refused},
                      MinorCase{"SqlcDone", ReplyRule::Sqlc, 0, Success},
                      MinorCase{"SqlcMinorSeven", ReplyRule::Sqlc, 7, Refused},
                      MinorCase{"SqlsDone", ReplyRule::Sqls, 0, Success},
                      MinorCase{"SqlsMinorSeven", ReplyRule::Sqls, 7, Refused},
                      MinorCase{"UnlessDiagnosedDone", ReplyRule::UnlessDiagnosed, 0, Success},
                      MinorCase{"UnlessDiagnosedMinorSeven", ReplyRule::UnlessDiagnosed, 7, Refused},
                      // The one rule that never reads the codes.
                      MinorCase{"BodyOnlyMinorSeven", ReplyRule::BodyOnly, 7, Success}),
    [](const ::testing::TestParamInfo<MinorCase>& c) { return std::string(c.param.name); });

// A state names an error by its class, wherever the server puts it: "00"
// (success), "01" (warning) and "02" (no data, as for an empty result) name
// none, in sqlc, in sqls or in both; any other class is a refusal. The
// readers that go by sqlc 0 keep that test.
enum class StateForm { Packed, Text, Both };

struct StateReader {
    const char* name;
    std::function<ReplyJudgement(const bd::SQLDiagRec&)> judge;
    // Set for a reader that refuses on any non-zero sqlc, whatever class it packs; such a reader
    // still judges text-only states by their class.
    bool anyPackedStateRefuses;
};

struct State {
    const char* text;
    // Expected by class alone: for example 01S02 is a warning and 0A000 an error.
    bool namesError;
};

void PrintTo(const StateReader& r, std::ostream* os) { *os << r.name; }
void PrintTo(const State& s, std::ostream* os) { *os << s.text; }

// Six bits a character, the first character in the lowest bits.
std::int32_t Packed(const std::string& state)
{
    // Each character minus '0' is shifted six bits per position: for 23505 that is 2 + (3 << 6) +
    // (5 << 12) + (0 << 18) + (5 << 24) = 0x050050C2, the value in Unique. Letters fit as well,
    // since 'S' - '0' is 35, below 64.
    std::int32_t packed = 0;
    for (std::size_t i = 0; i < state.size(); ++i)
        packed |= (state[i] - '0') << (6 * i);
    return packed;
}

// Rule defaults to the one ReplyRuleOf gives the reply type; the KeyRead reader overrides it with
// ErrorCodes.
template <class Reply, ReplyRule Rule = common::ReplyRuleOf<Reply>::value>
std::function<ReplyJudgement(const bd::SQLDiagRec&)> WithDiagnostics()
{
    // Builds a reply holding only the given diagnostics, serializes it and judges those bytes at
    // codes (0,0) into a second reply, so the diagnostics alone decide the outcome.
    return [](const bd::SQLDiagRec& diagnostics) {
        Reply sent;
        *sent.mutable_sql_diag_rec() = diagnostics;
        Reply reply;
        return common::JudgeReply<Rule>(0, 0, sent.SerializeAsString(), reply);
    };
}

std::string StateCaseName(const ::testing::TestParamInfo<std::tuple<StateReader, State, StateForm>>& info)
{
    // Indexed by the StateForm value, so its order must match the enum's; a case name reads like
    // GroupInsert_23505_Both.
    static const char* const forms[] = {"Packed", "Text", "Both"};
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).text + "_" +
           forms[static_cast<int>(std::get<2>(info.param))];
}

class StateClassTest : public ::testing::TestWithParam<std::tuple<StateReader, State, StateForm>> {};

TEST_P(StateClassTest, OnlyAnErrorClassIsARefusal)
{
    const auto& [reader, state, form] = GetParam();
    bd::SQLDiagRec diagnostics;
    // Packed sets only sqlc, Text only sqls, and Both sets the two to the same state.
    if (form != StateForm::Text)
        diagnostics.set_sqlc(Packed(state.text));
    if (form != StateForm::Packed)
        diagnostics.set_sqls(state.text);
    // A reader with anyPackedStateRefuses refuses even a warning that arrives packed: 01000 packs
    // to 64, which is non-zero, so GroupInsert refuses it in the Packed and Both forms but accepts
    // the Text form, while 00000 packs to 0 and passes in every form.
    const bool refused = state.namesError || (reader.anyPackedStateRefuses && form != StateForm::Text &&
                                               diagnostics.sqlc() != 0);
    EXPECT_EQ(reader.judge(diagnostics).outcome, refused ? Refused : Success);
}

// Every reader meets every state in every form: 6 × 8 × 3 = 144 cases.
INSTANTIATE_TEST_SUITE_P(
    Readers, StateClassTest,
    ::testing::Combine(
        ::testing::Values(
            StateReader{"MessageFolderListing", WithDiagnostics<bd::SelectMessageFolderReply>(), false},
            StateReader{"KeyRead", WithDiagnostics<bd::SelectDocumentKeyReply, ReplyRule::ErrorCodes>(), false},
            StateReader{"KeyChange", WithDiagnostics<bd::UpdateDocumentKeyReply>(), false},
            StateReader{"UserNameReset", WithDiagnostics<bd::ResetUserNameReply>(), false},
            StateReader{"DocumentDeletionWithoutReturnCode", WithDiagnostics<bd::DeleteDocumentReply>(), false},
            StateReader{"GroupInsert", WithDiagnostics<bd::InsertUserGroupReply>(), true}),
        ::testing::Values(State{"00000", false}, State{"01000", false}, State{"02000", false},
                          State{"01S02", false}, State{"42501", true}, State{"23505", true},
                          State{"0A000", true}, State{"03000", true}),
        ::testing::Values(StateForm::Packed, StateForm::Text, StateForm::Both)),
    StateCaseName);

// What is no SQLSTATE names no class: a refusal, not a warning.
TEST(ReplyJudgement, DiagnosticsThatAreNoStateAreARefusal)
{
    const auto judge = WithDiagnostics<bd::UpdateDocumentKeyReply>();
    // 01 is too short, 010000 too long, and 01-00 has a character outside digits and capitals;
    // each begins with the warning class, so a refusal can come only from the shape of the text.
    for (const std::string& text : {std::string("01"), std::string("010000"), std::string("01-00")}) {
        bd::SQLDiagRec diagnostics;
        diagnostics.set_sqls(text);
        EXPECT_TRUE(judge(diagnostics).refused()) << text;
    }
    // "01000" with a character beyond the capital letters, and with the two
    // bits above the fifth character set.
    for (const std::int32_t sqlc : {Packed("01000") | (43 << 24), Packed("01000") | (1 << 30), -Packed("01000")}) {
        // Packed("01000") is 64; OR-ing 43 << 24 puts '0' + 43, one past 'Z', in the fifth
        // character, 1 << 30 sets a bit above the five characters, and negating sets the top bits,
        // sign included.
        bd::SQLDiagRec diagnostics;
        diagnostics.set_sqlc(sqlc);
        EXPECT_TRUE(judge(diagnostics).refused()) << sqlc;
    }
}

TEST(ReplyJudgement, RefusalKeepsTheDiagnosticsAndReturnCodeForTheWindow)
{
    bd::UpdateUserReply reply;
    // Referenced names the foreign-key state and carries no return code, so returnCode stays 0
    // while the diagnostics are kept for display.
    const auto judgement = common::JudgeReply(0, 0, Referenced, reply);
    ASSERT_TRUE(judgement.refused());
    EXPECT_EQ(judgement.diagnostics.sqls(), "23503");
    EXPECT_TRUE(judgement.refusedWithSqlc(common::ForeignKeyViolationSqlc));
    EXPECT_EQ(judgement.returnCode, 0);
    // The reply passed in is filled as well, so the diagnostics can be read from either the
    // judgement or the reply.
    EXPECT_EQ(reply.sql_diag_rec().sqls(), "23503");
}

TEST(ReplyJudgement, BodyThatDoesNotParseLeavesTheReplyEmpty)
{
    bd::SelectUserReply reply;
    // Pre-filled so that the check below shows a failed parse clears what the reply held before.
    reply.add_user()->set_user_id(5);
    // ld(1010, sint32(1000, 5)), then a cut field
    const auto judgement =
        common::JudgeReply<ReplyRule::BodyOnly>(0, 0, FromHex("923f03c03e0a") + Truncated, reply);
    EXPECT_TRUE(judgement.failed());
    EXPECT_EQ(reply.user_size(), 0);
    // A failure is no refusal, so no state matches, not even the empty text.
    EXPECT_FALSE(judgement.refusedWithSqls(""));
}

TEST(ReplyJudgement, RefusedMessageDeletionNamesItsState)
{
    bd::DeleteMessageReply reply;
    // Codes (5,1) refuse in both calls, and the state tells which kind of refusal it is; the same
    // reply object is judged twice, and the second judgement reads only its own body.
    const auto inChain = common::JudgeReply(5, 1, ChainState, reply);
    EXPECT_TRUE(inChain.refusedWithSqls(common::MessageChainSqls));
    const auto referenced = common::JudgeReply(5, 1, Referenced, reply);
    EXPECT_TRUE(referenced.refusedWithSqlc(common::ForeignKeyViolationSqlc));
    EXPECT_EQ(referenced.returnCode, 0);
}

TEST(ReplyJudgement, SuccessIsNeverARefusalWithAState)
{
    bd::UpdateUserReply reply;
    // UniqueButDone names the unique-violation state yet carries return code 1, which the rule for
    // UpdateUserReply takes as done.
    const auto judgement = common::JudgeReply(0, 0, UniqueButDone, reply);
    ASSERT_TRUE(judgement.succeeded());
    EXPECT_FALSE(judgement.refusedWithSqlc(common::UniqueViolationSqlc));
    // The return code is read from the body even on success.
    EXPECT_EQ(judgement.returnCode, 1);
}

}  // namespace

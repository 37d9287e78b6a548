#include "replyjudgement.h"

namespace common {

namespace {

// The error codes of a request the server carried out.
constexpr std::int32_t NoErcode = 0;

bool IsCarriedOut(std::int32_t majorErcode, std::int32_t minorErcode) noexcept
{
    return majorErcode == NoErcode && minorErcode == NoErcode;
}

// "00000" is the SQLSTATE of successful completion; a server that reports
// success explicitly sends it rather than nothing.
bool SqlsNamesNoError(const std::string& sqls) noexcept
{
    return sqls.empty() || sqls == "00000";
}

// Servers that refuse without error codes still name the state, in sqlc,
// in sqls or in both; a reply without diagnostics names none.
bool NamesNoError(const brel::data::SQLDiagRec& diagnostics) noexcept
{
    return diagnostics.sqlc() == 0 && SqlsNamesNoError(diagnostics.sqls());
}

bool Succeeded(ReplyRule rule, std::int32_t majorErcode, std::int32_t minorErcode,
               const brel::data::SQLDiagRec& diagnostics, std::int32_t returnCode) noexcept
{
    const bool carriedOut = IsCarriedOut(majorErcode, minorErcode);
    switch (rule) {
    case ReplyRule::BodyOnly: return true;
    case ReplyRule::ErrorCodes:
    case ReplyRule::Sqlc:
    case ReplyRule::Sqls: return carriedOut && NamesNoError(diagnostics);
    case ReplyRule::ReturnCode: return carriedOut && returnCode != 0;
    case ReplyRule::UnlessDiagnosed: return carriedOut && (returnCode != 0 || NamesNoError(diagnostics));
    }
    return false;
}

}  // namespace

ReplyJudgement FailedReply(std::int32_t majorErcode, std::int32_t minorErcode)
{
    ReplyJudgement judgement;
    judgement.outcome = ReplyOutcome::Failed;
    judgement.majorErcode = majorErcode;
    judgement.minorErcode = minorErcode;
    return judgement;
}

ReplyJudgement JudgeParsedReply(ReplyRule rule, std::int32_t majorErcode, std::int32_t minorErcode,
                                const brel::data::SQLDiagRec& diagnostics, std::int32_t returnCode)
{
    // The client makes (-1, 1) itself when a round trip brought no usable
    // reply; its empty body would otherwise parse as an empty reply.
    if (majorErcode == -1) {
        return FailedReply(majorErcode, minorErcode);
    }
    ReplyJudgement judgement;
    judgement.outcome = Succeeded(rule, majorErcode, minorErcode, diagnostics, returnCode) ? ReplyOutcome::Success
                                                                                         : ReplyOutcome::Refused;
    judgement.majorErcode = majorErcode;
    judgement.minorErcode = minorErcode;
    judgement.diagnostics = diagnostics;
    judgement.returnCode = returnCode;
    return judgement;
}

}  // namespace common

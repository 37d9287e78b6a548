#include "replyjudgement.h"

#include <algorithm>
#include <string_view>

namespace common {

namespace {

// The error codes of a request the server carried out.
constexpr std::int32_t NoErcode = 0;

bool IsCarriedOut(std::int32_t majorErcode, std::int32_t minorErcode) noexcept
{
    return majorErcode == NoErcode && minorErcode == NoErcode;
}

// SQLSTATE classes "00" (success), "01" (warning) and "02" (no data, as a
// server may report for an empty result) name no error; every other class
// does, and so does a state that is no SQLSTATE at all.
bool ClassNamesNoError(std::string_view state) noexcept
{
    const auto isStateCharacter = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); };
    return state.size() == 5 && std::all_of(state.begin(), state.end(), isStateCharacter) && state[0] == '0' &&
           (state[1] == '0' || state[1] == '1' || state[1] == '2');
}

bool SqlsNamesNoError(const std::string& sqls) noexcept
{
    return sqls.empty() || ClassNamesNoError(sqls);
}

// sqlc packs the five characters six bits each, the first in the lowest
// bits; a value that unpacks to no SQLSTATE names an error.
bool SqlcNamesNoError(std::int32_t sqlc) noexcept
{
    if (sqlc == 0) {
        return true;
    }
    auto packed = static_cast<std::uint32_t>(sqlc);
    if ((packed >> 30) != 0) {
        return false;
    }
    char state[5];
    for (char& character : state) {
        const std::uint32_t code = packed & 0x3FU;
        packed >>= 6;
        // digits 0 to 9, capital letters 17 to 42
        if (code > 42 || (code > 9 && code < 17)) {
            return false;
        }
        character = static_cast<char>('0' + code);
    }
    return ClassNamesNoError(std::string_view(state, sizeof state));
}

// Servers that refuse without error codes still name the state, in sqlc,
// in sqls or in both; a reply without diagnostics names none.
bool NamesNoError(const brel::data::SQLDiagRec& diagnostics) noexcept
{
    return SqlcNamesNoError(diagnostics.sqlc()) && SqlsNamesNoError(diagnostics.sqls());
}

bool Succeeded(ReplyRule rule, std::int32_t majorErcode, std::int32_t minorErcode,
               const brel::data::SQLDiagRec& diagnostics, std::int32_t returnCode) noexcept
{
    const bool carriedOut = IsCarriedOut(majorErcode, minorErcode);
    switch (rule) {
    case ReplyRule::BodyOnly: return true;
    case ReplyRule::ErrorCodes:
    case ReplyRule::Sqls: return carriedOut && NamesNoError(diagnostics);
    case ReplyRule::Sqlc:
        return carriedOut && diagnostics.sqlc() == 0 && SqlsNamesNoError(diagnostics.sqls());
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

#pragma once

#include <cstdint>
#include <string>

#include "dbid.h"
#include "sqldiagrec3.pb.h"
#include "ercode.h"
#include "testserver.h"

namespace testserver {

// An answer with an error code and no body, as a request the server could
// not serve gets.
inline Outcome Failure(std::int32_t ercode)
{
    Outcome outcome;
    outcome.majorErcode = ercode;
    outcome.minorErcode = 1;
    return outcome;
}

// An answer with error codes (0, 0) and this reply.
template <class Reply>
Outcome Answer(const Reply& reply)
{
    Outcome outcome;
    outcome.body = reply.SerializeAsString();
    return outcome;
}

// A change reply that reports the change made: diagnostics without a
// state, return code 1.
template <class Reply>
Reply Done()
{
    Reply reply;
    reply.mutable_sql_diag_rec();
    reply.set_return_code(1);
    return reply;
}

// Serves majorOpcode with method(body, session user id) once the request
// comes from a session and its body parses as Body; anything else gets the
// error code a server answers it with.
template <class Body, class Method>
void ServeInSession(TestServer& server, std::int32_t majorOpcode, Method method)
{
    server.setHandler(majorOpcode, [method](const Request& request) {
        if (request.sessionUserId == DbId::m_NullId) {
            return Failure(common::ServiceBadSessionIdEr);
        }
        Body body;
        if (!body.ParseFromString(request.body)) {
            return Failure(common::ProtoParseFromStringEr);
        }
        return method(body, request.sessionUserId);
    });
}

// A SQLSTATE as sqlc carries it: each character less "0", six bits each,
// the first in the lowest bits.
inline std::int32_t PackSqlstate(const std::string& state)
{
    std::int32_t packed = 0;
    for (std::size_t i = 0; i < state.size() && i < 5; ++i) {
        packed |= ((state[i] - '0') & 0x3F) << (6 * i);
    }
    return packed;
}

// Where a reply names its SQLSTATE: packed in sqlc, as sqls text, or both.
enum class StateForm { Packed, Text, Both };

inline const char* StateFormName(StateForm form)
{
    switch (form) {
    case StateForm::Packed: return "Packed";
    case StateForm::Text: return "Text";
    case StateForm::Both: return "Both";
    }
    return "";
}

// The answer with its reply's diagnostics, at diagnosticsField (1000, or
// 1010 in the message and message-folder select replies), naming state as
// well, as a server that reports warnings, or refuses by the state alone,
// sends it. The field is appended: its parser merges it into the reply's own.
inline Outcome WithState(Outcome answer, int diagnosticsField, const std::string& state, StateForm form)
{
    brel::data::SQLDiagRec diagnostics;
    if (form != StateForm::Text)
        diagnostics.set_sqlc(PackSqlstate(state));
    if (form != StateForm::Packed)
        diagnostics.set_sqls(state);
    const std::string bytes = diagnostics.SerializeAsString();
    const auto varint = [&answer](std::uint64_t value) {
        for (; value >= 0x80; value >>= 7)
            answer.body.push_back(static_cast<char>((value & 0x7F) | 0x80));
        answer.body.push_back(static_cast<char>(value));
    };
    varint((static_cast<std::uint64_t>(diagnosticsField) << 3) | 2);
    varint(bytes.size());
    answer.body += bytes;
    return answer;
}

}  // namespace testserver

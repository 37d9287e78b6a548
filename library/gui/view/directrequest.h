#pragma once

#include <string>

#include "ercode.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "replyjudgement.h"
#include "secretbytes.h"
#include "waitcursor.h"

namespace utils {

// Sends one request straight to the server, not over the bus, with a wait
// cursor while the interface is blocked, and judges the reply by the rule
// given. A request that does not serialize or a round trip that brings
// nothing usable is a failure, with the reply left empty. The serialized
// request is wiped once sent: it may carry a password encoding or an
// e-mailed code.
template <common::ReplyRule Rule, class Request, class Reply>
common::ReplyJudgement SendDirectly(common::Opcode majorOpcode, common::Opcode minorOpcode, const Request& request,
                                    Reply& reply)
{
    reply.Clear();
    std::string serialized;
    struct WipeOnExit {
        std::string& text;
        ~WipeOnExit() { utils::Wipe(text); }
    } wipe{serialized};
    if (!request.SerializeToString(&serialized))
        return common::FailedReply(common::ServiceNoReplyEr, 1);
    MessageDispatcher dispatcher(majorOpcode, minorOpcode, serialized);
    {
        utils::WaitCursor waitCursor(true);
        if (!dispatcher.dispatch())
            return common::FailedReply(common::ServiceNoReplyEr, 1);
    }
    return common::JudgeReply<Rule>(dispatcher.getMajorErcode(), dispatcher.getMinorErcode(), dispatcher.getReply(),
                                    reply);
}

template <common::ReplyRule Rule, class Request, class Reply>
common::ReplyJudgement SendDirectly(common::Opcode majorOpcode, const Request& request, Reply& reply)
{
    return SendDirectly<Rule>(majorOpcode, common::DefaultOpcode, request, reply);
}

// The same, judged by the rule the reply's readers share.
template <class Request, class Reply>
common::ReplyJudgement SendDirectly(common::Opcode majorOpcode, const Request& request, Reply& reply)
{
    return SendDirectly<common::ReplyRuleOf<Reply>::value>(majorOpcode, request, reply);
}

} // namespace utils

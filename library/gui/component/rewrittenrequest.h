#pragma once

#include <string>

#include "opcode.h"
#include "roundtriprecord.h"

// A request that a component on the bus changed before it travelled on, the
// way the server component stamps a message update with the time it is sent.
// The reply comes back naming the changed request, which differs from what
// the sending window knows; while the record lives, the changed request still
// counts as the sender's.
class RewrittenRequest : public RoundTripRecord<RewrittenRequest> {
public:
    // Both requests must outlive the record.
    RewrittenRequest(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& original,
                     const std::string& rewritten);

    // Whether arrived, the request a reply names, is at this moment the
    // rewritten form of sent under the same two codes.
    static bool IsRewriteOf(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& sent,
                            const std::string& arrived);

private:
    common::Opcode m_majorOpcode;
    common::Opcode m_minorOpcode;
    const std::string* m_original;
    const std::string* m_rewritten;
};

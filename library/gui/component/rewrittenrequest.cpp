/*
 * Stores only the addresses of the original and rewritten requests. It answers whether the request
 * named by a reply is a live rewrite of what a sender sent.
 */
#include "rewrittenrequest.h"

RewrittenRequest::RewrittenRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                   const std::string& original, const std::string& rewritten)
    : m_majorOpcode(majorOpcode), m_minorOpcode(minorOpcode), m_original(&original), m_rewritten(&rewritten)
{
}

bool RewrittenRequest::IsRewriteOf(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                   const std::string& sent, const std::string& arrived)
{
    return Innermost([&](const RewrittenRequest& record) {
               // The codes are checked before any string, so string comparisons run only for
               // records with the same two codes.
               return record.m_majorOpcode == majorOpcode && record.m_minorOpcode == minorOpcode
                   && *record.m_rewritten == arrived && *record.m_original == sent;
           })
        != nullptr;
}

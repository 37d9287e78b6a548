#include "rewrittenrequest.h"

#include <algorithm>
#include <vector>

namespace {

// Records in flight, innermost last: a window that takes a reply may send
// a request of its own before the outer reply has reached every window.
std::vector<const RewrittenRequest*>& InFlight()
{
    thread_local std::vector<const RewrittenRequest*> records;
    return records;
}

}  // namespace

RewrittenRequest::RewrittenRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                   const std::string& original, const std::string& rewritten)
    : m_majorOpcode(majorOpcode), m_minorOpcode(minorOpcode), m_original(&original), m_rewritten(&rewritten)
{
    InFlight().push_back(this);
}

RewrittenRequest::~RewrittenRequest()
{
    std::vector<const RewrittenRequest*>& records = InFlight();
    records.erase(std::remove(records.begin(), records.end(), this), records.end());
}

bool RewrittenRequest::IsRewriteOf(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                   const std::string& sent, const std::string& arrived)
{
    return std::any_of(InFlight().begin(), InFlight().end(), [&](const RewrittenRequest* record) {
        return record->m_majorOpcode == majorOpcode && record->m_minorOpcode == minorOpcode
            && *record->m_rewritten == arrived && *record->m_original == sent;
    });
}

#include "movedmessage.h"

#include <algorithm>
#include <vector>

namespace {

// Records in flight, innermost last: a window that takes a reply may move
// another message before the outer reply has reached every receiver.
std::vector<const MovedMessage*>& InFlight()
{
    thread_local std::vector<const MovedMessage*> records;
    return records;
}

}  // namespace

MovedMessage::MovedMessage(const std::int32_t messageId, const std::string& subject)
    : m_messageId(messageId), m_subject(&subject)
{
    InFlight().push_back(this);
}

MovedMessage::~MovedMessage()
{
    std::vector<const MovedMessage*>& records = InFlight();
    records.erase(std::remove(records.begin(), records.end(), this), records.end());
}

const std::string* MovedMessage::SubjectOf(const std::int32_t messageId)
{
    const std::vector<const MovedMessage*>& records = InFlight();
    const auto found = std::find_if(records.rbegin(), records.rend(),
                                    [&](const MovedMessage* record) { return record->m_messageId == messageId; });
    return found == records.rend() ? nullptr : (*found)->m_subject;
}

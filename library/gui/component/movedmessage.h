#pragma once

#include <cstdint>
#include <string>

#include "roundtriprecord.h"

// A message a window is moving, named as the window holds it. A move asks
// the server for no more than the message id and the new folder, yet its
// audit line names the message by its subject: the window lends it here for
// the round trip.
class MovedMessage : public RoundTripRecord<MovedMessage> {
public:
    // The subject must outlive the record.
    MovedMessage(std::int32_t messageId, const std::string& subject);

    // The subject of the message being moved under this id at this moment,
    // or null.
    static const std::string* SubjectOf(std::int32_t messageId);

private:
    std::int32_t m_messageId;
    const std::string* m_subject;
};

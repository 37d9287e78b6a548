#pragma once

#include <string>

#include "logevent.h"

// The device identity, the server this client talks to and the session.
class ClientLogEvent : public LogEvent {
    Q_OBJECT

public:
    explicit ClientLogEvent(QObject* parent = nullptr);
    ~ClientLogEvent() override;

protected:
    // The catalogue text of a label key, in this class's context.
    static std::string label(const char* key);
    // The toolkit warning of a request or reply that cannot be read.
    static void warn(const char* text);
};

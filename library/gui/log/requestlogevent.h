#pragma once

#include <cstdint>
#include <string>

#include "clientlogevent.h"
#include "opcode.h"

namespace brel::data {
class Document;
class Message;
}  // namespace brel::data

// A client-local action that a window reports: no outcome.
class RequestLogEvent : public ClientLogEvent {
    Q_OBJECT

public:
    RequestLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
                    QObject* parent = nullptr);
    ~RequestLogEvent() override;

    virtual std::string operator()();

protected:
    enum class NameRequired { No, Yes };
    enum class Direction { In, Out };

    // The shared reading of the record an action moved: its id always, and
    // with details the direction, the amount and the name.
    bool handleDocument(const brel::data::Document& document, std::int32_t size, NameRequired nameRequired,
                        Direction direction);
    bool handleMessage(const brel::data::Message& message, std::int32_t size, NameRequired nameRequired,
                       Direction direction);

    // The held request as one of the audit request messages, which all
    // carry the record and the amount moved.
    template <class Request>
    bool handleDocumentRequest(NameRequired nameRequired, Direction direction)
    {
        Request request;
        if (!request.ParseFromString(m_request)) {
            warn("ParseFromString failed!");
            return false;
        }
        if (!request.has_document()) {
            warn("Bad document!");
            return false;
        }
        return handleDocument(request.document(), request.size(), nameRequired, direction);
    }

    template <class Request>
    bool handleMessageRequest(NameRequired nameRequired, Direction direction)
    {
        Request request;
        if (!request.ParseFromString(m_request)) {
            warn("ParseFromString failed!");
            return false;
        }
        if (!request.has_message()) {
            warn("Bad message!");
            return false;
        }
        return handleMessage(request.message(), request.size(), nameRequired, direction);
    }

    common::Opcode m_majorOpcode;
    common::Opcode m_minorOpcode;
    std::string m_request;

private:
    void addMoved(const std::string& idLabel, std::int32_t id, std::int32_t size, Direction direction,
                  const std::string& nameLabel, const std::string& name);
};

// One count per event class, for the life of the process.
template <class Event>
class RequestCounter {
public:
    std::uint32_t getCnt() const { return m_Cnt; }

protected:
    static std::uint32_t count() { return ++m_Cnt; }

private:
    inline static std::uint32_t m_Cnt = 0;
};

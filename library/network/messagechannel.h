#pragma once

#include <cstdint>
#include <string>

#include <ace/SOCK_Connector.h>
#include <ace/SOCK_Stream.h>
#include <ace/Time_Value.h>

namespace network {

// A silent server must not freeze the window that waits for it: connecting,
// sending and receiving one frame each get at most this long.
inline constexpr int RoundTripTimeLimitSeconds = 30;

}  // namespace network

// The TCP connection a frame travels on; destroying it closes the connection.
class MessageChannel
{
public:
    MessageChannel(std::uint16_t port, const char* host);
    virtual ~MessageChannel();
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    std::uint16_t getPort() const { return m_port; }
    const std::string& getHost() const { return m_host; }
    ACE_SOCK_Connector& getSockConnector() { return m_connector; }
    ACE_SOCK_Stream& getSockStream() { return m_stream; }

    // 0 when connected, -1 on failure (name does not resolve, refused,
    // unreachable, port 0, or no answer within the time limit).
    int connect();

    // Overrides the time limit of connect, send and receive (tests).
    void setTimeLimit(const ACE_Time_Value& limit) { m_timeLimit = limit; }
    const ACE_Time_Value& getTimeLimit() const { return m_timeLimit; }

private:
    std::uint16_t m_port;
    std::string m_host;
    ACE_SOCK_Connector m_connector;
    ACE_SOCK_Stream m_stream;
    ACE_Time_Value m_timeLimit{network::RoundTripTimeLimitSeconds};
};

#pragma once

#include <sys/socket.h>

#include <chrono>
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
//
// The socket is switched to non-blocking mode once, when it is made, and the
// frame waits for it with poll: each blocking call with a time limit would
// otherwise switch the mode on and off again around every single read and
// write, several system calls for nothing on every round trip.
class MessageChannel
{
public:
    using Deadline = std::chrono::steady_clock::time_point;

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
    // The address the last connect() reached; family AF_UNSPEC until one has.
    const sockaddr_storage& getPeer() const { return m_peer; }

    // Overrides the time limit of connect, send and receive (tests).
    void setTimeLimit(const ACE_Time_Value& limit) { m_timeLimit = limit; }
    const ACE_Time_Value& getTimeLimit() const { return m_timeLimit; }

protected:
    // The moment the time limit, started now, runs out.
    Deadline deadlineFromNow() const;
    // Makes sure the stream does not block; a stream handed in from outside
    // (tests) is switched once, the first time it is used.
    void makeNonBlocking();
    // Waits until the stream is readable (POLLIN) or writable (POLLOUT),
    // closed or broken, and gives what poll saw; 0 when the deadline passed
    // first (errno ETIMEDOUT) or waiting failed.
    short waitFor(short events, Deadline deadline);

private:
    std::uint16_t m_port;
    std::string m_host;
    ACE_SOCK_Connector m_connector;
    ACE_SOCK_Stream m_stream;
    ACE_Time_Value m_timeLimit{network::RoundTripTimeLimitSeconds};
    ACE_HANDLE m_nonBlockingHandle = ACE_INVALID_HANDLE;
    sockaddr_storage m_peer{};
};

#pragma once

#include <sys/socket.h>

#include <string>

#include "ercode.h"
#include "opcode.h"

// One blocking request and reply with the server: connect, send one frame,
// receive one frame, decrypt, close. Also holds, for the whole process, the
// server's address, the session id and the session date.
class MessageDispatcher
{
public:
    // The request is held by reference: it must outlive dispatch().
    MessageDispatcher(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request);
    // Wipes the reply: it may hold what only this user may read.
    ~MessageDispatcher();
    MessageDispatcher(const MessageDispatcher&) = delete;
    MessageDispatcher& operator=(const MessageDispatcher&) = delete;

    // True when a reply arrived whole and its code part verified under the
    // session key (or is the empty reply a server may send); the error codes
    // are then the server's, as its header states them. On
    // false the error codes are never (0, 0): (1, 1) when no usable reply
    // arrived.
    bool dispatch();

    common::Ercode getMajorErcode() const { return m_majorErcode; }
    common::Ercode getMinorErcode() const { return m_minorErcode; }
    // Valid while the dispatcher lives: a reply of megabytes is not copied
    // on its way to the bus.
    const std::string& getReply() const { return m_reply; }
    bool noEr() const { return m_majorErcode == common::NoEr && m_minorErcode == common::NoEr; }

    static void setServerName(const std::string& serverName);
    static std::string getServerName();
    // False, leaving the stored port as it was, when the port is not one we
    // may talk to (1024 to 65535).
    static bool setServerPort(int serverPort);
    static int getServerPort();
    // The address text and port of the server the last round trip connected
    // to, as the connection reached it; "" and 0 while none has, or when the
    // last one could not connect.
    static std::string getConnectedAddress();
    static int getConnectedPort();
    static void setSessionId(int sessionId);
    static int getSessionId();
    static void setSessionCreationDate(const std::string& date);
    static std::string getSessionCreationDate();

    // Time limit of connect, send and receive, in milliseconds (tests
    // shorten it; the default is the round-trip limit).
    static void setTimeLimitMilliseconds(long milliseconds);
    static long getTimeLimitMilliseconds();

private:
    common::Opcode m_majorOpcode;
    common::Opcode m_minorOpcode;
    const std::string& m_request;
    common::Ercode m_majorErcode = common::NullEr;
    common::Ercode m_minorErcode = common::NullEr;
    std::string m_reply;

    static std::string m_serverName;
    static int m_serverPort;
    static sockaddr_storage m_connectedPeer;
    static int m_sessionId;
    static std::string m_sessionCreationDate;
    static long m_timeLimitMilliseconds;
};

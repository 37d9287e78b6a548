#include "messagedispatcher.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/crypto.h>

#include <ace/Log_Msg.h>

#include "cryptographer.h"
#include "dbid.h"
#include "message.h"
#include "network.h"

std::string MessageDispatcher::m_serverName;
int MessageDispatcher::m_serverPort = 0;
sockaddr_storage MessageDispatcher::m_connectedPeer{};
int MessageDispatcher::m_sessionId = DbId::m_NullId;
std::string MessageDispatcher::m_sessionCreationDate;
long MessageDispatcher::m_timeLimitMilliseconds = network::RoundTripTimeLimitSeconds * 1000L;

namespace {

// The reply buffer of the last round trip, wiped, kept for the next one: a
// large reply then lands in pages that are already there instead of fresh
// ones the system maps and zeroes on every round trip (which costs more than
// the network and the cipher together). Beyond this size it is given back.
constexpr std::size_t KeptReplyCapacity = 4 * 1024 * 1024;
thread_local std::string SpareReply;

}  // namespace

MessageDispatcher::MessageDispatcher(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                     const std::string& request)
    : m_majorOpcode(majorOpcode), m_minorOpcode(minorOpcode), m_request(request)
{
    m_reply.swap(SpareReply);
}

MessageDispatcher::~MessageDispatcher()
{
    OPENSSL_cleanse(m_reply.data(), m_reply.size());
    m_reply.clear();
    if (m_reply.capacity() <= KeptReplyCapacity) {
        SpareReply.swap(m_reply);
    }
}

bool MessageDispatcher::dispatch()
{
    m_majorErcode = common::NullEr;
    m_minorErcode = common::NullEr;
    OPENSSL_cleanse(m_reply.data(), m_reply.size());
    m_reply.clear();

    // Before log-on the key is all zero; a key we cannot read is no reason to
    // fall back to zeros after log-on.
    const unsigned char* key = Cryptographer::instance()->getEkey();
    if (key == nullptr) {
        return false;
    }

    Message frame(static_cast<std::uint16_t>(m_serverPort), m_serverName.c_str());
    ACE_Time_Value limit;
    limit.msec(m_timeLimitMilliseconds);
    frame.setTimeLimit(limit);
    frame.setMajorOpcode(m_majorOpcode);
    frame.setMinorOpcode(m_minorOpcode);
    frame.setSessionId(m_sessionId);
    frame.encrypt(key, m_request);

    const bool connected = frame.connect() == 0;
    // Kept as the connection reached it; read as text only when an audit
    // line asks, not on every round trip.
    m_connectedPeer = frame.getPeer();
    if (!connected || frame.send() < 0 || frame.receive() != 0) {
        m_majorErcode = frame.getMajorErcode();
        m_minorErcode = frame.getMinorErcode();
        // A reply that broke off after a header saying "no error" is still
        // a failure.
        if (noEr()) {
            m_majorErcode = common::NullEr;
            m_minorErcode = common::NullEr;
        }
        return false;
    }

    const bool emptyReply = frame.getCodeLength() == 0;
    if (frame.decrypt(key, m_reply) < 0) {
        return false;
    }
    m_majorErcode = frame.getMajorErcode();
    m_minorErcode = frame.getMinorErcode();
    // The tag covers the code part only, never the header: the session id in
    // a reply header is taken on trust, as the protocol has it. A reply whose
    // code verified under our key at least came from a holder of that key
    // over this connection; an empty reply does not show even that, so it
    // leaves the session we speak for alone.
    if (!emptyReply) {
        m_sessionId = frame.getSessionId();
    }
    return true;
}

void MessageDispatcher::setServerName(const std::string& serverName)
{
    m_serverName = serverName;
}

std::string MessageDispatcher::getServerName()
{
    return m_serverName;
}

bool MessageDispatcher::setServerPort(int serverPort)
{
    if (!network::IsValidPort(serverPort)) {
        ACE_ERROR((LM_WARNING, ACE_TEXT("(%P|%t) MessageDispatcher::setServerPort: invalid port %d ignored\n"),
                   serverPort));
        return false;
    }
    m_serverPort = serverPort;
    return true;
}

int MessageDispatcher::getServerPort()
{
    return m_serverPort;
}

std::string MessageDispatcher::getConnectedAddress()
{
    char text[INET6_ADDRSTRLEN] = {};
    const void* address = nullptr;
    if (m_connectedPeer.ss_family == AF_INET) {
        address = &reinterpret_cast<const sockaddr_in*>(&m_connectedPeer)->sin_addr;
    } else if (m_connectedPeer.ss_family == AF_INET6) {
        address = &reinterpret_cast<const sockaddr_in6*>(&m_connectedPeer)->sin6_addr;
    }
    if (address == nullptr || ::inet_ntop(m_connectedPeer.ss_family, address, text, sizeof text) == nullptr) {
        return std::string();
    }
    return text;
}

int MessageDispatcher::getConnectedPort()
{
    if (m_connectedPeer.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in*>(&m_connectedPeer)->sin_port);
    }
    if (m_connectedPeer.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&m_connectedPeer)->sin6_port);
    }
    return 0;
}

void MessageDispatcher::setSessionId(int sessionId)
{
    m_sessionId = sessionId;
}

int MessageDispatcher::getSessionId()
{
    return m_sessionId;
}

void MessageDispatcher::setSessionCreationDate(const std::string& date)
{
    m_sessionCreationDate = date;
}

std::string MessageDispatcher::getSessionCreationDate()
{
    return m_sessionCreationDate;
}

void MessageDispatcher::setTimeLimitMilliseconds(long milliseconds)
{
    m_timeLimitMilliseconds = milliseconds;
}

long MessageDispatcher::getTimeLimitMilliseconds()
{
    return m_timeLimitMilliseconds;
}

/*
 * Opens and holds the TCP connection a frame travels on, with one time limit counted from the
 * start of each operation. connect looks the host up, trying a numeric literal before the
 * resolver, then makes a non-blocking socket and waits for the connection until the deadline. On
 * failure the socket is closed and the peer left unspecified. Callers take deadlineFromNow once
 * and pass it to every waitFor of that operation.
 */
#include "messagechannel.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include <ace/INET_Addr.h>

namespace {

// A numeric address needs no resolver: asking one costs several system calls
// (it probes the machine's interfaces) on every round trip.
bool NumericAddress(const std::string& host, std::uint16_t port, sockaddr_storage& address, socklen_t& length)
{
    // Zeroed first, so that the flow info, scope id and padding the parse leaves alone stay 0.
    std::memset(&address, 0, sizeof address);
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    // inet_pton gives 1 only for a valid literal of that family, so a host name falls through to
    // the next test.
    if (::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        length = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

bool Resolve(const std::string& host, std::uint16_t port, sockaddr_storage& address, socklen_t& length)
{
    if (NumericAddress(host, port, address, length)) {
        return true;
    }
    // Either address family, as the name resolves.
    ACE_INET_Addr resolved;
    // A resolved address larger than the storage is refused rather than copied past its end.
    if (resolved.set(port, host.c_str(), 1, AF_UNSPEC) != 0 || resolved.get_size() <= 0 ||
        static_cast<std::size_t>(resolved.get_size()) > sizeof address) {
        return false;
    }
    std::memcpy(&address, resolved.get_addr(), static_cast<std::size_t>(resolved.get_size()));
    length = static_cast<socklen_t>(resolved.get_size());
    return true;
}

}  // namespace

// A null host becomes empty, which connect refuses.
MessageChannel::MessageChannel(std::uint16_t port, const char* host) : m_port(port), m_host(host ? host : "")
{
}

MessageChannel::~MessageChannel()
{
    if (m_stream.get_handle() != ACE_INVALID_HANDLE) {
        m_stream.close_reader();
        m_stream.close();
    }
}

MessageChannel::Deadline MessageChannel::deadlineFromNow() const
{
    // A limit of 2 s and 500000 us gives a deadline 2.5 s from now on the steady clock.
    const auto limit = std::chrono::seconds(m_timeLimit.sec()) + std::chrono::microseconds(m_timeLimit.usec());
    return std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
}

void MessageChannel::makeNonBlocking()
{
    const ACE_HANDLE handle = m_stream.get_handle();
    // The socket connect made is already non-blocking and recorded here, so the fcntl calls are
    // skipped for it.
    if (handle == ACE_INVALID_HANDLE || handle == m_nonBlockingHandle) {
        return;
    }
    const int flags = ::fcntl(handle, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) {
        ::fcntl(handle, F_SETFL, flags | O_NONBLOCK);
    }
    m_nonBlockingHandle = handle;
}

short MessageChannel::waitFor(short events, Deadline deadline)
{
    pollfd ready{m_stream.get_handle(), events, 0};
    for (;;) {
        // Rounded up, so 0.4 ms left polls for 1 ms instead of timing out early; none left sets
        // ETIMEDOUT, which callers report as a timeout.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            errno = ETIMEDOUT;
            return 0;
        }
        // poll takes an int timeout, so the wait is capped at its largest value.
        const int count = ::poll(&ready, 1, left.count() > 0x7fffffff ? 0x7fffffff : static_cast<int>(left.count()));
        if (count > 0) {
            return ready.revents;  // ready, closed or broken: the next call says which
        }
        // An interrupted poll retries with the time left recomputed.
        if (count < 0 && errno != EINTR) {
            return 0;
        }
    }
}

int MessageChannel::connect()
{
    m_peer.ss_family = AF_UNSPEC;
    // An empty host or port 0 fails before any lookup or socket.
    if (m_host.empty() || m_port == 0) {
        return -1;
    }
    sockaddr_storage address;
    socklen_t length = 0;
    if (!Resolve(m_host, m_port, address, length)) {
        return -1;
    }
    const Deadline deadline = deadlineFromNow();
    const int handle = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (handle < 0) {
        return -1;
    }
    m_stream.set_handle(handle);
    m_nonBlockingHandle = handle;
    if (::connect(handle, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        m_peer = address;
        return 0;
    }
    if (errno == EINPROGRESS) {
        const short seen = waitFor(POLLOUT, deadline);
        // Writable with no error or hangup counts as connected.
        if ((seen & POLLOUT) != 0 && (seen & (POLLERR | POLLHUP)) == 0) {
            m_peer = address;
            return 0;
        }
    }
    m_stream.close();
    // Forgotten, so a later socket that reuses this number is still switched to non-blocking.
    m_nonBlockingHandle = ACE_INVALID_HANDLE;
    return -1;
}

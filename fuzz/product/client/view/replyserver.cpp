#include "replyserver.h"

#include <chrono>
#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "crypto.h"
#include "wireframe.h"

namespace {

// The client's own round-trip limit: a busy machine may slow the client
// down, and only a client that stopped for good holds the server up this long.
constexpr auto RequestTimeLimit = std::chrono::seconds(30);
constexpr int DrainMilliseconds = 30000;

bool Decrypts(const testserver::Frame& request, const ReplyServer::Key& key)
{
    std::string plain(request.code.size(), '\0');
    return AesGcmDecrypt(reinterpret_cast<const unsigned char*>(request.code.data()), plain.data(),
                         request.code.size(), key.data(), request.ivec.data(), request.atag.data()) >= 0;
}

// Waits until the client has read the reply and closed, so that closing our
// end never resets a connection whose reply is still unread.
void Drain(int connection)
{
    ::shutdown(connection, SHUT_WR);
    char buffer[4096];
    for (;;) {
        pollfd fd{connection, POLLIN, 0};
        if (::poll(&fd, 1, DrainMilliseconds) <= 0 || ::recv(connection, buffer, sizeof buffer, 0) <= 0) {
            return;
        }
    }
}

}  // namespace

ReplyServer::ReplyServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 || ::pipe(m_stopPipe) != 0) {
        // Without a server no input reaches past the tag: the run would test nothing.
        std::abort();
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

ReplyServer::~ReplyServer()
{
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_stopPipe[1], &byte, 1);
    m_thread.join();
    for (const int fd : {m_listener, m_stopPipe[0], m_stopPipe[1]}) {
        ::close(fd);
    }
}

void ReplyServer::play(std::deque<Reply> script, const std::optional<Key>& sessionKey)
{
    std::lock_guard lock(m_mutex);
    m_script = std::move(script);
    m_sessionKey = sessionKey;
    m_exchanges.clear();
}

std::deque<ReplyServer::Exchange> ReplyServer::exchanges() const
{
    std::lock_guard lock(m_mutex);
    return m_exchanges;
}

void ReplyServer::serve()
{
    for (;;) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            continue;
        }
        if (fds[1].revents != 0) {
            return;
        }
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        answer(connection);
        ::close(connection);
    }
}

void ReplyServer::answer(int connection)
{
    testserver::Frame request;
    if (!testserver::ReadFrame(connection, request, std::chrono::steady_clock::now() + RequestTimeLimit)) {
        return;
    }
    Exchange exchange;
    exchange.majorOpcode = request.majorOpcode;
    Key key{};
    {
        std::lock_guard lock(m_mutex);
        if (m_script.empty()) {
            return;
        }
        exchange.reply = std::move(m_script.front());
        m_script.pop_front();
        // The key the client spoke with: a request without content says
        // nothing, and then a session, once there is one, decides.
        if (m_sessionKey && (request.code.empty() || Decrypts(request, *m_sessionKey))) {
            key = *m_sessionKey;
            exchange.underSessionKey = true;
        }
        m_exchanges.push_back(exchange);
    }

    const Reply& reply = exchange.reply;
    testserver::Frame frame;
    frame.sessionId = reply.sessionId.value_or(request.sessionId);
    frame.majorOpcode = request.majorOpcode;
    frame.minorOpcode = request.minorOpcode;
    frame.majorErcode = reply.majorErcode;
    frame.minorErcode = reply.minorErcode;
    if (!reply.plaintext.empty()) {
        for (std::size_t i = 0; i < frame.ivec.size(); ++i) {
            frame.ivec[i] = static_cast<unsigned char>(i + 1);
        }
        frame.code.assign(reply.plaintext.size(), '\0');
        AesGcmEncrypt(reinterpret_cast<const unsigned char*>(reply.plaintext.data()),
                      reinterpret_cast<unsigned char*>(frame.code.data()), reply.plaintext.size(), key.data(),
                      frame.ivec.data(), frame.atag.data());
        if (reply.badTag) {
            frame.atag[0] ^= 0x01;
        }
    }
    if (testserver::WriteAll(connection, testserver::EncodeFrame(frame))) {
        Drain(connection);
    }
}

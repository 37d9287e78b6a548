// One request and reply through MessageDispatcher against the loopback test
// server, beside the floor any round trip pays: connect, send the same bytes,
// receive the same bytes, close, on a raw socket to a raw peer.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "dbid.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "testserver.h"

namespace {

constexpr std::size_t FrameOverhead = 112;

// Reads a whole request frame (80-byte header announcing the code length)
// and answers with an empty 112-byte reply frame, doing nothing else.
class RawPeer
{
public:
    RawPeer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 16);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~RawPeer()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    std::uint16_t port() const { return m_port; }

private:
    void serve()
    {
        std::vector<char> buffer(1 << 20);
        const std::string reply(FrameOverhead, '\0');
        while (!m_stop) {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0) {
                continue;
            }
            char header[80];
            if (::recv(connection, header, sizeof header, MSG_WAITALL) == 80) {
                std::uint32_t code = 0;
                std::memcpy(&code, header + 72, 4);
                std::size_t left = 32 + code;
                while (left > 0) {
                    const ssize_t got = ::recv(connection, buffer.data(), std::min(left, buffer.size()), 0);
                    if (got <= 0) {
                        break;
                    }
                    left -= static_cast<std::size_t>(got);
                }
                ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
            ::close(connection);
        }
    }

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void BM_RawSocketFloor(benchmark::State& state)
{
    RawPeer peer;
    const std::string request(FrameOverhead + static_cast<std::size_t>(state.range(0)), 'r');
    std::string header = request.substr(0, 80);
    const auto code = static_cast<std::uint32_t>(state.range(0));
    std::string bytes = request;
    std::memcpy(bytes.data() + 72, &code, 4);
    char reply[FrameOverhead];
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(peer.port());
    for (auto _ : state) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::recv(fd, reply, sizeof reply, MSG_WAITALL);
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RawSocketFloor)->Arg(0)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime();

void BM_DispatchRoundTrip(benchmark::State& state)
{
    testserver::TestServer server;
    server.setHandler(common::SelectDocument, [](const testserver::Request&) { return testserver::Outcome{}; });
    server.start();
    MessageDispatcher::setServerName("127.0.0.1");
    MessageDispatcher::setServerPort(server.port());
    MessageDispatcher::setSessionId(DbId::m_NullId);
    const std::string request(static_cast<std::size_t>(state.range(0)), 'r');
    for (auto _ : state) {
        MessageDispatcher dispatcher(common::SelectDocument, common::DefaultOpcode, request);
        if (!dispatcher.dispatch()) {
            state.SkipWithError("round trip failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DispatchRoundTrip)->Arg(0)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime();

}  // namespace

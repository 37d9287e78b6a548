// One request and reply through MessageDispatcher, beside the floor any round
// trip pays: connect, send the same bytes, receive the same bytes, close, on
// a raw blocking socket. Both talk to the same raw peer, which reads a whole
// request frame and answers with one prepared reply frame of the same size
// (encrypted under the all-zero key, as before log-on), so the peer's work
// is the same for both and only the client side differs. At every size with
// a body the floor also encrypts the request and decrypts the reply with
// AES-128-GCM, work no client can skip; an empty body has nothing to cipher.
//
// Each iteration runs one floor round trip and one of ours, in alternating
// order, so that neither sees a machine or an allocator the other did not.
// The reported time is ours; the counters give the medians of the pairs
// and their ratio. Sizes can also run each in a process of its own:
//   tessarin_roundtrip_bench --benchmark_filter='RoundTrip/1048576$'

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "crypto.h"
#include "dbid.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "pairedtiming.h"

namespace {

constexpr std::size_t FrameOverhead = 112;
constexpr std::size_t HeaderLength = 80;
constexpr std::size_t CodeLengthOffset = 72;
constexpr unsigned char ZeroKey[16] = {};

void PutField(std::string& frame, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        frame[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xffu);
    }
}

// A frame of 112 + size bytes as the wire has it: little-endian header with
// the IV and tag lengths 16 and the code length, then IV, tag and code.
std::string Frame(std::size_t size, bool encrypted)
{
    std::string frame(FrameOverhead + size, '\0');
    const std::uint32_t fields[] = {1, 0x80000000u, 0, 1, 0, 39, 1, 1, 1, 2026, 12, 12, 12, 0, 0};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        PutField(frame, 4 * i, fields[i]);
    }
    PutField(frame, 64, 16);
    PutField(frame, 68, 16);
    PutField(frame, CodeLengthOffset, static_cast<std::uint32_t>(size));
    if (encrypted && size > 0) {
        auto* bytes = reinterpret_cast<unsigned char*>(frame.data());
        const std::string plain(size, 'p');
        bytes[HeaderLength] = 0x42;  // a fixed IV will do for a benchmark
        AesGcmEncrypt(reinterpret_cast<const unsigned char*>(plain.data()), bytes + FrameOverhead, size, ZeroKey,
                      bytes + HeaderLength, bytes + HeaderLength + 16);
    }
    return frame;
}

bool ReadAll(int fd, char* into, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::recv(fd, into + done, length - done, MSG_WAITALL);
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Reads a whole request frame (its header announces the code length) and
// answers with the prepared reply, doing nothing else.
class RawPeer
{
public:
    RawPeer(std::string reply, std::size_t requestSize)
        : m_reply(std::move(reply)), m_request(FrameOverhead + requestSize)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 64);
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
        std::vector<char>& request = m_request;
        while (!m_stop) {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0) {
                continue;
            }
            if (ReadAll(connection, request.data(), HeaderLength)) {
                std::uint32_t code = 0;
                std::memcpy(&code, request.data() + CodeLengthOffset, 4);
                const std::size_t rest = std::min<std::size_t>(32 + code, request.size() - HeaderLength);
                if (ReadAll(connection, request.data() + HeaderLength, rest)) {
                    ::send(connection, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
                }
            }
            ::close(connection);
        }
    }

    std::string m_reply;
    std::vector<char> m_request;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The floor: one blocking socket, buffers made once, the bytes of the frame.
class Floor
{
public:
    Floor(std::uint16_t port, std::size_t size)
        : m_request(Frame(size, false)), m_reply(FrameOverhead + size), m_plain(size, 'r'), m_decrypted(size)
    {
        m_address.sin_family = AF_INET;
        m_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_address.sin_port = htons(port);
    }

    bool roundTrip()
    {
        auto* request = reinterpret_cast<unsigned char*>(m_request.data());
        auto* reply = reinterpret_cast<unsigned char*>(m_reply.data());
        if (!m_plain.empty()) {
            AesGcmEncrypt(m_plain.data(), request + FrameOverhead, m_plain.size(), ZeroKey, request + HeaderLength,
                          request + HeaderLength + 16);
        }
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        bool whole = ::connect(fd, reinterpret_cast<const sockaddr*>(&m_address), sizeof m_address) == 0 &&
                     ::send(fd, m_request.data(), m_request.size(), MSG_NOSIGNAL) ==
                         static_cast<ssize_t>(m_request.size()) &&
                     ReadAll(fd, m_reply.data(), m_reply.size());
        ::close(fd);
        if (whole && !m_plain.empty()) {
            whole = AesGcmDecrypt(reply + FrameOverhead, m_decrypted.data(), m_decrypted.size(), ZeroKey,
                                  reply + HeaderLength, reply + HeaderLength + 16) >= 0;
        }
        return whole;
    }

private:
    std::string m_request;
    std::vector<char> m_reply;
    std::vector<unsigned char> m_plain;
    std::vector<unsigned char> m_decrypted;
    sockaddr_in m_address{};
};

void BM_RoundTrip(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    RawPeer peer(Frame(size, true), size);
    Floor floor(peer.port(), size);
    MessageDispatcher::setServerName("127.0.0.1");
    MessageDispatcher::setServerPort(peer.port());
    MessageDispatcher::setSessionId(DbId::m_NullId);
    const std::string request(size, 'r');

    using benchsupport::Clock;
    using benchsupport::Timed;
    benchsupport::RunPaired<std::micro>(
        state, "us", "round trip failed",
        [&] {
            const auto started = Clock::now();
            MessageDispatcher dispatcher(common::SelectDocument, common::DefaultOpcode, request);
            const bool whole = dispatcher.dispatch() && dispatcher.getReply().size() == size;
            return Timed{Clock::now() - started, whole};
        },
        [&] {
            const auto started = Clock::now();
            const bool whole = floor.roundTrip();
            return Timed{Clock::now() - started, whole};
        });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RoundTrip)->Arg(0)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->UseManualTime();

}  // namespace

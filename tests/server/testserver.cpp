/*
 * Runs a loopback server that handles one connection at a time on its own thread. For each
 * connection it reads one frame, looks up the session and handler under m_mutex, decrypts the code
 * part with the session key and records the request. It then runs the handler, or the override
 * wrapped around it, under the store mutex, and writes one reply encrypted with the same key,
 * possibly mangled by the current Fault. stop() writes a byte to a pipe that the accept loop polls
 * next to the listener. Handlers, sessions and the request log are shared with test threads
 * through m_mutex, and the counters and fault are atomics.
 */
#include "testserver.h"

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/rand.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "crypto.h"
#include "dbid.h"
#include "ercode.h"

namespace testserver {

namespace {

// As long as the client waits for a reply: a client slowed down by a busy
// machine must not lose its request, and only one that stopped writing for
// good holds the server up this long.
constexpr auto RequestTimeLimit = std::chrono::seconds(30);

// tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar values. gmtime_r
// gives UTC without the shared buffer gmtime uses.
void FillTimestamp(Frame& frame)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    frame.timestamp = {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
}

}  // namespace

TestServer::TestServer() = default;

TestServer::~TestServer()
{
    stop();
}

// Port 0 lets the kernel choose a port, which getsockname then reads back. Any failing step closes
// the listener, resets it to -1 and returns 0 without starting the thread.
std::uint16_t TestServer::start(std::uint16_t port)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) {
        return 0;
    }
    // Lets a fixed port be bound again while connections from an earlier run are still in
    // TIME_WAIT.
    const int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t size = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 || ::pipe(m_stopPipe) != 0) {
        ::close(m_listener);
        m_listener = -1;
        return 0;
    }
    m_port = ntohs(address.sin_port);
    // The thread starts only once the listener, pipe and m_port are ready, so port() is valid as
    // soon as start returns.
    m_thread = std::thread([this] { serve(); });
    return m_port;
}

// The byte wakes the serve loop's poll. Joining before the close below means the thread never
// polls a closed descriptor. A second call, such as the destructor's after an explicit stop, finds
// nothing to join and every descriptor already set to -1.
void TestServer::stop()
{
    if (m_thread.joinable()) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(m_stopPipe[1], &byte, 1);
        m_thread.join();
    }
    for (int* fd : {&m_listener, &m_stopPipe[0], &m_stopPipe[1]}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

void TestServer::setHandler(std::int32_t majorOpcode, Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_handlers[majorOpcode] = std::move(handler);
}

void TestServer::setOverride(Override answer)
{
    std::lock_guard lock(m_mutex);
    m_override = std::move(answer);
}

void TestServer::forgetRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

std::int32_t TestServer::openSession(std::int32_t userId, SessionKey& key)
{
    // The key is filled before the lock is taken. If the random source fails, no session is stored
    // and the null id is returned.
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        return DbId::m_NullId;
    }
    std::lock_guard lock(m_mutex);
    // Ids start at 1001 and only increase, so a closed session's id is never handed out again.
    const std::int32_t id = m_nextSessionId++;
    m_sessions[id] = Session{userId, key};
    return id;
}

bool TestServer::closeSession(std::int32_t sessionId)
{
    std::lock_guard lock(m_mutex);
    return m_sessions.erase(sessionId) == 1;
}

bool TestServer::hasSession(std::int32_t sessionId) const
{
    std::lock_guard lock(m_mutex);
    return m_sessions.count(sessionId) == 1;
}

Frame TestServer::lastRequestFrame() const
{
    std::lock_guard lock(m_mutex);
    return m_lastRequest;
}

std::vector<Request> TestServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// Connections are served strictly one after another, so a client that stops writing holds up every
// other client for up to RequestTimeLimit.
void TestServer::serve()
{
    for (;;) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        // A failed poll, for example one interrupted by a signal, is simply retried.
        if (::poll(fds, 2, -1) < 0) {
            continue;
        }
        // The stop pipe is checked before accept, so a stop wins over a connection that is
        // waiting.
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

void TestServer::answer(int connection)
{
    Frame request;
    if (!ReadFrame(connection, request, std::chrono::steady_clock::now() + RequestTimeLimit)) {
        return;
    }
    ++m_requestCount;
    // Counts the frame as it crossed the wire: the header, the hmac, a fixed 32 bytes and both
    // parts.
    m_lastRequestSize = HeaderLength + request.hmac.size() + 32 + request.code.size() + request.body.size();

    Request call;
    call.majorOpcode = request.majorOpcode;
    call.minorOpcode = request.minorOpcode;
    call.sessionId = request.sessionId;
    SessionKey key{};
    Handler handler;
    Override override;
    {
        std::lock_guard lock(m_mutex);
        // The parts can run to megabytes; tests look at the header.
        m_lastRequest = request;
        m_lastRequest.code.clear();
        m_lastRequest.body.clear();
        // An unknown session id is refused with ServiceBadSessionIdEr under an all-zero key, and
        // the request is not added to m_requests.
        if (request.sessionId != DbId::m_NullId) {
            const auto session = m_sessions.find(request.sessionId);
            if (session == m_sessions.end()) {
                Outcome refused;
                refused.majorErcode = common::ServiceBadSessionIdEr;
                writeReply(connection, request, refused, key);
                return;
            }
            key = session->second.key;
            call.sessionUserId = session->second.userId;
        }
        if (auto it = m_handlers.find(request.majorOpcode); it != m_handlers.end()) {
            handler = it->second;
        }
        override = m_override;
    }

    Outcome outcome;
    // Only the code part reaches the handler, decrypted with the session key, or the zero key when
    // there is no session. A plain body part is ignored, so such a request arrives with an empty
    // body. A failed authentication is answered with ServiceDecryptionAuthenticationEr and not
    // recorded.
    if (!request.code.empty()) {
        call.body.assign(request.code.size(), '\0');
        if (AesGcmDecrypt(reinterpret_cast<const unsigned char*>(request.code.data()), call.body.data(),
                          request.code.size(), key.data(), request.ivec.data(), request.atag.data()) < 0) {
            outcome.majorErcode = common::ServiceDecryptionAuthenticationEr;
            writeReply(connection, request, outcome, key);
            return;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        // The request is recorded before its handler runs, so requests() lists it even when the
        // handler refuses it.
        m_requests.push_back(call);
    }
    const auto handlerAnswer = [&handler, &call] {
        Outcome answer;
        if (handler) {
            answer = handler(call);
        } else {
            // An opcode with no handler gets this error code and no body.
            answer.majorErcode = common::ProtoParseFromStringEr;
        }
        return answer;
    };
    {
        // Held during the handler and the override, so a test that takes storeMutex sees the store
        // only between requests.
        std::lock_guard lock(m_storeMutex);
        outcome = override ? override(call, handlerAnswer) : handlerAnswer();
    }
    writeReply(connection, request, outcome, key);
}

// The session id comes from the outcome when it sets one, otherwise from the request, and the
// opcodes are echoed. A non-empty body is encrypted with AES-GCM under a fresh random IV, and an
// empty body sends no code part. The fault is read once, so a reply is never half one fault and
// half another.
void TestServer::writeReply(int connection, const Frame& request, const Outcome& outcome, const SessionKey& key)
{
    Frame reply;
    reply.sessionId = outcome.sessionId.value_or(request.sessionId);
    reply.majorOpcode = request.majorOpcode;
    reply.minorOpcode = request.minorOpcode;
    reply.majorErcode = outcome.majorErcode;
    reply.minorErcode = outcome.minorErcode;
    FillTimestamp(reply);
    const Fault fault = m_fault.load();
    if (!outcome.body.empty()) {
        RAND_bytes(reply.ivec.data(), static_cast<int>(reply.ivec.size()));
        reply.code.assign(outcome.body.size(), '\0');
        AesGcmEncrypt(reinterpret_cast<const unsigned char*>(outcome.body.data()),
                      reinterpret_cast<unsigned char*>(reply.code.data()), outcome.body.size(), key.data(),
                      reply.ivec.data(), reply.atag.data());
    }

    switch (fault) {
    case Fault::None:
        WriteAll(connection, EncodeFrame(reply));
        return;
    case Fault::BigEndianHeader:
        reply.byteOrder = 0;
        WriteAll(connection, EncodeFrame(reply, true));
        return;
    case Fault::CloseBeforeHeader:
        return;
    case Fault::ShortHeader:
        WriteAll(connection, EncodeHeader(reply).substr(0, 40));
        return;
    // When there is no code part, 40 bytes are made up so there is something to cut. With 40 bytes
    // of code, the last 20 are never sent.
    case Fault::PartLongerThanSent: {
        if (reply.code.empty()) {
            reply.code.assign(40, 'x');
        }
        const std::string whole = EncodeFrame(reply);
        WriteAll(connection, whole.substr(0, whole.size() - reply.code.size() / 2));
        return;
    }
    // Overwrites the four header bytes from offset 72, low byte first, with 0xFFFFFFF0. Only 32
    // zero bytes and 1024 bytes of filler follow, far short of the announced length.
    case Fault::HugePartLength: {
        std::string header = EncodeHeader(reply);
        const std::uint32_t huge = 0xFFFFFFF0u;
        for (int i = 0; i < 4; ++i) {
            header[72 + static_cast<std::size_t>(i)] = static_cast<char>((huge >> (8 * i)) & 0xffu);
        }
        WriteAll(connection, header + std::string(32, '\0') + std::string(1024, 'x'));
        return;
    }
    case Fault::BadTag:
        // Flips one bit of the tag. With no body, some unencrypted text is sent as the code so the
        // client has something to verify.
        reply.atag[0] ^= 0x01;
        if (reply.code.empty()) {
            reply.code = "not really encrypted";
        }
        WriteAll(connection, EncodeFrame(reply));
        return;
    case Fault::PlaintextBody:
        reply.code.clear();
        // The reply goes out unencrypted in the body part, or the text "plain" when the handler
        // gave no body.
        reply.body = outcome.body.empty() ? std::string("plain") : outcome.body;
        WriteAll(connection, EncodeFrame(reply));
        return;
    case Fault::WrongByteOrder: {
        // Claims little-endian in the first field, writes the rest big-endian.
        std::string whole = EncodeFrame(reply, true);
        // Replaces the first field with 1, written low byte first, over a frame whose other fields
        // are big-endian.
        whole.replace(0, 4, std::string("\x01\x00\x00\x00", 4));
        WriteAll(connection, whole);
        return;
    }
    // Returns when the client sends or closes, or when stop() writes its byte. That byte stays in
    // the pipe, so the serve loop's next poll sees it too and ends the loop.
    case Fault::NeverAnswer: {
        // Hold the connection until the client gives up or we are stopped.
        pollfd fds[2] = {{connection, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        ::poll(fds, 2, -1);
        return;
    }
    }
}

}  // namespace testserver

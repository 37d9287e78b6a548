#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "wireframe.h"

namespace testserver {

using SessionKey = std::array<unsigned char, 16>;

struct Request {
    std::int32_t majorOpcode = 0;
    std::int32_t minorOpcode = 0;
    std::int32_t sessionId = 0;
    // The user the session belongs to; null id before log-on.
    std::int32_t sessionUserId = -2147483647 - 1;
    std::string body;  // decrypted
};

struct Outcome {
    std::int32_t majorErcode = 0;
    std::int32_t minorErcode = 0;
    std::string body;  // serialized reply, encrypted on the way out
    // The session id the reply header announces; the request's when unset.
    std::optional<std::int32_t> sessionId;
    // A refusal whose body names the state in its diagnostics.
    bool diagnosed = false;
};

// One misbehaviour per run, for the client's failure paths.
enum class Fault {
    None,
    CloseBeforeHeader,   // accept, read the request, close without a byte
    ShortHeader,         // 40 of the 80 header bytes, then close
    PartLongerThanSent,  // announce a code part, send half of it, close
    HugePartLength,      // announce a code part of 0xFFFFFFF0 bytes
    BadTag,              // a tag that does not verify
    PlaintextBody,       // the reply in the body part, unencrypted
    WrongByteOrder,      // byte-order field says little-endian, fields are big-endian
    NeverAnswer,         // read the request, then stay silent
    BigEndianHeader,     // a well-formed reply from a big-endian peer (not a fault)
};

// Our stand-in for the real server: listens on 127.0.0.1, reads one request
// frame per connection, answers one reply frame, one connection at a time on
// a thread of its own.
class TestServer
{
public:
    using Handler = std::function<Outcome(const Request&)>;

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Binds 127.0.0.1 at port (0: an ephemeral one) and starts serving.
    // Returns the port, or 0 when it cannot listen.
    std::uint16_t start(std::uint16_t port = 0);
    void stop();
    std::uint16_t port() const { return m_port; }

    void setHandler(std::int32_t majorOpcode, Handler handler);
    void setFault(Fault fault) { m_fault = fault; }

    // Sessions: a fresh random key under a new id.
    std::int32_t openSession(std::int32_t userId, SessionKey& key);
    bool closeSession(std::int32_t sessionId);
    bool hasSession(std::int32_t sessionId) const;

    // Held while a handler runs; tests take it to look at the store the
    // handlers change.
    std::mutex& storeMutex() { return m_storeMutex; }

    // What the last request looked like on the wire (tests).
    std::size_t lastRequestSize() const { return m_lastRequestSize; }
    // Its header fields (its parts are not kept).
    Frame lastRequestFrame() const;
    int requestCount() const { return m_requestCount; }
    // Every request whose body could be read, in arrival order (tests).
    std::vector<Request> requests() const;

private:
    void serve();
    void answer(int connection);
    void writeReply(int connection, const Frame& request, const Outcome& outcome, const SessionKey& key);

    struct Session {
        std::int32_t userId;
        SessionKey key;
    };

    mutable std::mutex m_mutex;
    std::mutex m_storeMutex;
    std::map<std::int32_t, Handler> m_handlers;
    std::map<std::int32_t, Session> m_sessions;
    std::int32_t m_nextSessionId = 1001;
    Frame m_lastRequest;
    std::vector<Request> m_requests;

    int m_listener = -1;
    int m_stopPipe[2] = {-1, -1};
    std::uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<Fault> m_fault{Fault::None};
    std::atomic<std::size_t> m_lastRequestSize{0};
    std::atomic<int> m_requestCount{0};
};

}  // namespace testserver

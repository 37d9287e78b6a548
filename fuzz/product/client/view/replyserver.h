#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// The server half of a past-the-tag fuzz run: listens on 127.0.0.1 and
// answers each connection with the next reply of its script, encrypted under
// the key the request was encrypted with, as a real server would: the
// session key once a session exists, the all-zero key before. So the
// client's tag check passes and the fuzzed plaintext reaches the code behind
// it.
class ReplyServer
{
public:
    using Key = std::array<unsigned char, 16>;

    struct Reply {
        std::int32_t majorErcode = 0;
        std::int32_t minorErcode = 0;
        // The header's session id; the request's when unset.
        std::optional<std::int32_t> sessionId;
        std::string plaintext;
        // A tag that does not verify, for the refusal road.
        bool badTag = false;
    };

    // What was asked and what went back, for the harness's checks.
    struct Exchange {
        std::int32_t majorOpcode = 0;
        Reply reply;
        bool underSessionKey = false;
    };

    ReplyServer();
    ~ReplyServer();
    ReplyServer(const ReplyServer&) = delete;
    ReplyServer& operator=(const ReplyServer&) = delete;

    std::uint16_t port() const { return m_port; }

    // Replaces the script and forgets the exchanges. A request beyond the
    // script gets no reply: the connection is closed.
    void play(std::deque<Reply> script, const std::optional<Key>& sessionKey);
    std::deque<Exchange> exchanges() const;

private:
    void serve();
    void answer(int connection);

    mutable std::mutex m_mutex;
    std::deque<Reply> m_script;
    std::optional<Key> m_sessionKey;
    std::deque<Exchange> m_exchanges;

    int m_listener = -1;
    int m_stopPipe[2] = {-1, -1};
    std::uint16_t m_port = 0;
    std::thread m_thread;
};

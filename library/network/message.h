#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "messagechannel.h"
#include "messageheader.h"
#include "messageparts.h"

// The wire frame: an 80-byte header, then the HMAC, IV, tag, code and body
// parts, travelling on a connection of its own. One frame serves exactly one
// round trip: construct, set opcodes and session id, encrypt, connect, send,
// receive, decrypt, read, destroy.
class Message : public MessageHeader,
                public MessageHmac,
                public MessageIvec,
                public MessageAtag,
                public MessageCode,
                public MessageBody,
                public MessageChannel
{
public:
    // No legitimate reply comes near this: a reply announcing a longer code
    // is refused before anything is allocated for it.
    static constexpr std::uint32_t m_MaxCodeLength = 256u * 1024u * 1024u;

    Message(std::uint16_t port, const char* host);
    ~Message() override;

    // Bytes written, or -1.
    ssize_t send();
    // 0 when a whole, well-formed reply frame was read, or -1.
    ssize_t receive();
    ssize_t receiveHeader();
    ssize_t receiveHmac();
    ssize_t receiveIvec();
    ssize_t receiveAtag();
    ssize_t receiveCode();
    ssize_t receiveBody();

    // key: 16 bytes, or null for the all-zero key. 1 when there was nothing
    // to do, else the number of bytes processed; decrypt gives -1 when the
    // tag does not verify. Cipher failures throw OpenSSLRuntimeError.
    int encrypt(const unsigned char* key);
    // As encrypt, with the caller's bytes standing for the body: a request
    // of megabytes is not copied into the frame just to be encrypted.
    int encrypt(const unsigned char* key, std::string_view body);
    int decrypt(const unsigned char* key);
    // As decrypt, into the caller's buffer instead of the body, so that a
    // buffer whose pages are already there can take a reply of megabytes;
    // the buffer is left empty when there was nothing to do or the tag does
    // not verify.
    int decrypt(const unsigned char* key, std::string& plain);

    // 0 when hmac is not empty and equals the HMAC part, else -1.
    int certifyHmac(const std::string& hmac) const;

    // The 80 header bytes as they go on the wire.
    void encodeHeader(char (&buffer)[m_HeaderLength]) const;
    // Reads a received header into the fields and part lengths; false when
    // the part lengths are not those of a reply frame.
    bool decodeHeader(const char (&buffer)[m_HeaderLength]);

private:
    // Why the last read or write stopped short.
    enum class Stop { None, Closed, TimedOut, Failed };

    ssize_t receiveExactly(void* buffer, std::size_t length);
    template <typename Buffer>
    ssize_t receiveInto(Buffer& bytes, std::uint32_t length);
    void stoppedAt(Stop stop);
    // The cause of the last failure in words, with how far the frame got.
    std::string stopText() const;

    // Read ahead of the part being read: the header, IV, tag and a small
    // code come in with one call instead of one each.
    static constexpr std::size_t m_ReadAhead = 8192;
    std::array<char, m_ReadAhead> m_ahead;
    std::size_t m_aheadBegin = 0;
    std::size_t m_aheadEnd = 0;
    bool m_waitBeforeReading = false;

    Deadline m_deadline;
    Stop m_stop = Stop::None;
    int m_stopError = 0;
    // Bytes moved so far and the bytes the frame has (80 until a received
    // header tells the rest).
    std::size_t m_moved = 0;
    std::size_t m_frameLength = 0;
};

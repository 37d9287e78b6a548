#include "message.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <ace/CDR_Stream.h>
#include <ace/Log_Msg.h>
#include <openssl/crypto.h>

#include "crypto.h"
#include "ercode.h"

namespace {

constexpr unsigned char ZeroKey[16] = {};

// Reads happen in steps of at most this much, so memory grows with the bytes
// that really arrive, not with what a header announced.
constexpr std::size_t ReadStep = 1024 * 1024;

// The code buffer of the last frame, kept for the next one: a large frame
// then reuses pages that are already there instead of having fresh ones
// mapped and zeroed by the system on every round trip. Only ciphertext ever
// lives in it. Beyond this size it is given back.
constexpr std::size_t KeptCodeCapacity = 4 * 1024 * 1024;
thread_local MessageCode::Bytes SpareCode;

// Drawing 16 bytes from the library's generator costs more than encrypting
// a kilobyte with them: IVs are drawn many at a time and handed out one per
// frame. A forked child must never hand out its parent's IVs again (under
// the same session key that gives the key stream away), so a fork empties
// the pool of the thread that forked, the only one the child has.
class IvPool
{
public:
    static constexpr std::size_t Count = 256;

    void take(unsigned char* iv, std::size_t length)
    {
        static std::once_flag registered;
        std::call_once(registered, [] { ::pthread_atfork(nullptr, nullptr, [] { Local().m_next = Count; }); });
        if (m_next == Count) {
            RandomBytes(m_bytes.data(), m_bytes.size());
            m_next = 0;
        }
        std::memcpy(iv, m_bytes.data() + m_next * MessageIvec::m_IvecSize, length);
        // Handed out once: nothing of it stays behind to be handed out again.
        OPENSSL_cleanse(m_bytes.data() + m_next * MessageIvec::m_IvecSize, MessageIvec::m_IvecSize);
        ++m_next;
    }

    static IvPool& Local()
    {
        thread_local IvPool pool;
        return pool;
    }

private:
    std::array<unsigned char, Count * MessageIvec::m_IvecSize> m_bytes{};
    std::size_t m_next = Count;
};

bool WouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

Message::Message(std::uint16_t port, const char* host) : MessageChannel(port, host)
{
    m_code.swap(SpareCode);
    m_code.clear();
}

Message::~Message()
{
    if (m_code.capacity() <= KeptCodeCapacity) {
        m_code.clear();
        SpareCode.swap(m_code);
    }
}

void Message::encodeHeader(char (&buffer)[m_HeaderLength]) const
{
    ACE_OutputCDR cdr(static_cast<size_t>(m_HeaderLength) + ACE_CDR::MAX_ALIGNMENT,
                      ACE_CDR::BYTE_ORDER_LITTLE_ENDIAN);
    const std::int32_t fields[] = {
        m_byteOrder,   m_sessionId,   m_messageId,   m_majorProtocol, m_minorProtocol,
        m_majorOpcode, m_minorOpcode, m_majorErcode, m_minorErcode,   m_year,
        m_month,       m_day,         m_hour,        m_minute,        m_second,
    };
    for (std::int32_t field : fields) {
        cdr.write_ulong(static_cast<ACE_CDR::ULong>(field));
    }
    cdr.write_ulong(m_hmacLength);
    cdr.write_ulong(m_ivecLength);
    cdr.write_ulong(m_atagLength);
    cdr.write_ulong(m_codeLength);
    cdr.write_ulong(m_bodyLength);

    std::size_t offset = 0;
    for (const ACE_Message_Block* block = cdr.begin(); block != nullptr && offset < m_HeaderLength;
         block = block->cont()) {
        const std::size_t count = std::min<std::size_t>(block->length(), m_HeaderLength - offset);
        std::memcpy(buffer + offset, block->rd_ptr(), count);
        offset += count;
    }
}

bool Message::decodeHeader(const char (&buffer)[m_HeaderLength])
{
    // ACE reads in place and wants its buffer aligned.
    alignas(ACE_CDR::MAX_ALIGNMENT) char aligned[m_HeaderLength];
    std::memcpy(aligned, buffer, m_HeaderLength);
    ACE_InputCDR cdr(aligned, m_HeaderLength, ACE_CDR::BYTE_ORDER_LITTLE_ENDIAN);

    ACE_CDR::ULong value = 0;
    cdr.read_ulong(value);
    m_byteOrder = static_cast<std::int32_t>(value);
    if (m_byteOrder != 1) {
        cdr.reset_byte_order(ACE_CDR::BYTE_ORDER_BIG_ENDIAN);
    }
    std::int32_t* const fields[] = {
        &m_sessionId,   &m_messageId,   &m_majorProtocol, &m_minorProtocol, &m_majorOpcode, &m_minorOpcode,
        &m_majorErcode, &m_minorErcode, &m_year,          &m_month,         &m_day,         &m_hour,
        &m_minute,      &m_second,
    };
    for (std::int32_t* field : fields) {
        cdr.read_ulong(value);
        *field = static_cast<std::int32_t>(value);
    }
    ACE_CDR::ULong lengths[5] = {};
    for (ACE_CDR::ULong& length : lengths) {
        cdr.read_ulong(length);
    }
    if (!cdr.good_bit()) {
        return false;
    }

    // A 1 from the server means "no error" in either position.
    if (m_majorErcode == common::NullEr) {
        m_majorErcode = common::NoEr;
    }
    if (m_minorErcode == common::NullEr) {
        m_minorErcode = common::NoEr;
    }

    // A reply carries its content only encrypted in the code part, with a
    // 16-byte IV and tag. Anything else would overflow the IV and tag
    // buffers, smuggle in an unauthenticated body, or make us allocate what
    // the peer merely announced.
    if (lengths[0] != 0 || lengths[1] != m_IvecSize || lengths[2] != m_AtagSize || lengths[3] > m_MaxCodeLength ||
        lengths[4] != 0) {
        return false;
    }
    m_hmacLength = lengths[0];
    m_ivecLength = lengths[1];
    m_atagLength = lengths[2];
    m_codeLength = lengths[3];
    m_bodyLength = lengths[4];
    return true;
}

ssize_t Message::send()
{
    char header[m_HeaderLength];
    encodeHeader(header);

    iovec parts[6] = {};
    parts[0].iov_base = header;
    parts[0].iov_len = m_HeaderLength;
    parts[1].iov_base = const_cast<char*>(m_hmac.data());
    parts[1].iov_len = m_hmacLength;
    parts[2].iov_base = m_ivec.data();
    parts[2].iov_len = m_ivecLength;
    parts[3].iov_base = m_atag.data();
    parts[3].iov_len = m_atagLength;
    parts[4].iov_base = const_cast<unsigned char*>(m_code.data());
    parts[4].iov_len = m_codeLength;
    parts[5].iov_base = const_cast<char*>(m_body.data());
    parts[5].iov_len = m_bodyLength;

    m_frameLength = 0;
    for (const iovec& part : parts) {
        m_frameLength += part.iov_len;
    }
    m_moved = 0;
    m_stop = Stop::None;
    makeNonBlocking();
    const Deadline deadline = deadlineFromNow();
    iovec* next = parts;
    std::size_t left = 6;
    while (m_moved < m_frameLength) {
        while (next->iov_len == 0) {
            ++next;
            --left;
        }
        msghdr message{};
        message.msg_iov = next;
        message.msg_iovlen = left;
        // A server that went away must fail this call, not end the process.
        const ssize_t sent = ::sendmsg(getSockStream().get_handle(), &message, MSG_NOSIGNAL);
        if (sent > 0) {
            m_moved += static_cast<std::size_t>(sent);
            std::size_t consumed = static_cast<std::size_t>(sent);
            while (left > 0 && consumed >= next->iov_len) {
                consumed -= next->iov_len;
                ++next;
                --left;
            }
            if (left > 0) {
                next->iov_base = static_cast<char*>(next->iov_base) + consumed;
                next->iov_len -= consumed;
            }
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && WouldBlock(errno)) {
            if (waitFor(POLLOUT, deadline) == 0) {
                stoppedAt(errno == ETIMEDOUT ? Stop::TimedOut : Stop::Failed);
                break;
            }
        } else {
            stoppedAt(Stop::Failed);
            break;
        }
    }
    if (m_stop != Stop::None) {
        ACE_ERROR((LM_ERROR, ACE_TEXT("(%P|%t) Message::send(): %C\n"), stopText().c_str()));
        return -1;
    }
    return static_cast<ssize_t>(m_moved);
}

void Message::stoppedAt(Stop stop)
{
    m_stop = stop;
    m_stopError = stop == Stop::Failed ? errno : 0;
}

std::string Message::stopText() const
{
    char text[256];
    const std::size_t moved = std::min(m_moved, m_frameLength);
    switch (m_stop) {
    case Stop::Closed:
        std::snprintf(text, sizeof text, "the server closed the connection after %zu of %zu bytes", moved,
                      m_frameLength);
        break;
    case Stop::TimedOut:
        std::snprintf(text, sizeof text, "the server did not go on within the time limit of %ld ms, after %zu of %zu bytes",
                      static_cast<long>(getTimeLimit().msec()), moved, m_frameLength);
        break;
    case Stop::Failed:
    case Stop::None: {
        char reason[128];
        // The text of the error this very call met, never a stale one.
        const char* described = ::strerror_r(m_stopError, reason, sizeof reason);
        std::snprintf(text, sizeof text, "the connection failed (%s) after %zu of %zu bytes", described, moved,
                      m_frameLength);
        break;
    }
    }
    return text;
}

ssize_t Message::receiveExactly(void* buffer, std::size_t length)
{
    auto* out = static_cast<char*>(buffer);
    std::size_t done = std::min(length, m_aheadEnd - m_aheadBegin);
    std::memcpy(out, m_ahead.data() + m_aheadBegin, done);
    m_aheadBegin += done;
    const ACE_HANDLE handle = getSockStream().get_handle();
    while (done < length) {
        if (m_waitBeforeReading) {
            // Right after the request went out nothing can have come back
            // yet: wait first rather than read for nothing.
            m_waitBeforeReading = false;
            if (waitFor(POLLIN, m_deadline) == 0) {
                stoppedAt(errno == ETIMEDOUT ? Stop::TimedOut : Stop::Failed);
                return -1;
            }
        }
        // A large part is read straight into its place, a small one through
        // the read-ahead together with what follows it.
        const bool direct = length - done >= m_ReadAhead;
        const ssize_t got = direct ? ::recv(handle, out + done, length - done, 0)
                                   : ::recv(handle, m_ahead.data(), m_ahead.size(), 0);
        if (got > 0) {
            const auto count = static_cast<std::size_t>(got);
            m_moved += count;
            if (direct) {
                done += count;
            } else {
                const std::size_t taken = std::min(count, length - done);
                std::memcpy(out + done, m_ahead.data(), taken);
                done += taken;
                m_aheadBegin = taken;
                m_aheadEnd = count;
            }
        } else if (got == 0) {
            stoppedAt(Stop::Closed);
            return -1;
        } else if (errno == EINTR) {
            continue;
        } else if (WouldBlock(errno)) {
            m_waitBeforeReading = true;
        } else {
            stoppedAt(Stop::Failed);
            return -1;
        }
    }
    return static_cast<ssize_t>(done);
}

template <typename Buffer>
ssize_t Message::receiveInto(Buffer& bytes, std::uint32_t length)
{
    bytes.clear();
    while (bytes.size() < length) {
        const std::size_t step = std::min<std::size_t>(ReadStep, length - bytes.size());
        const std::size_t offset = bytes.size();
        bytes.resize(offset + step);
        if (receiveExactly(bytes.data() + offset, step) < 0) {
            bytes.resize(offset);
            return -1;
        }
    }
    return static_cast<ssize_t>(bytes.size());
}

ssize_t Message::receiveHeader()
{
    makeNonBlocking();
    m_deadline = deadlineFromNow();
    m_aheadBegin = m_aheadEnd = 0;
    m_waitBeforeReading = true;
    m_moved = 0;
    m_frameLength = m_HeaderLength;
    m_stop = Stop::None;

    char header[m_HeaderLength];
    if (receiveExactly(header, m_HeaderLength) < 0) {
        ACE_ERROR((LM_NOTICE, ACE_TEXT("(%P|%t) Message::receiveHeader(): headerCount != m_HeaderLength: %C\n"),
                   stopText().c_str()));
        return -1;
    }
    if (!decodeHeader(header)) {
        // Nothing of this reply can be trusted, its error codes included.
        m_majorErcode = common::NullEr;
        m_minorErcode = common::NullEr;
        ACE_ERROR((LM_NOTICE, ACE_TEXT("(%P|%t) %s\n"),
                   ACE_TEXT("Message::receiveHeader(): part lengths are not those of a reply")));
        return -1;
    }
    m_frameLength = std::size_t{m_HeaderLength} + m_hmacLength + m_ivecLength + m_atagLength + m_codeLength +
                    m_bodyLength;
    return m_HeaderLength;
}

ssize_t Message::receiveHmac()
{
    return receiveInto(m_hmac, m_hmacLength);
}

ssize_t Message::receiveIvec()
{
    return receiveExactly(m_ivec.data(), m_ivecLength);
}

ssize_t Message::receiveAtag()
{
    return receiveExactly(m_atag.data(), m_atagLength);
}

ssize_t Message::receiveCode()
{
    return receiveInto(m_code, m_codeLength);
}

ssize_t Message::receiveBody()
{
    return receiveInto(m_body, m_bodyLength);
}

ssize_t Message::receive()
{
    if (receiveHeader() < 0) {
        return -1;
    }
    if (receiveHmac() < 0 || receiveIvec() < 0 || receiveAtag() < 0 || receiveCode() < 0 || receiveBody() < 0) {
        ACE_ERROR((LM_NOTICE, ACE_TEXT("(%P|%t) Message::receive(): reply cut short: %C\n"), stopText().c_str()));
        return -1;
    }
    return 0;
}

int Message::encrypt(const unsigned char* key)
{
    if (m_body.empty()) {
        return 1;
    }
    const std::string body = takeBody();
    return encrypt(key, body);
}

int Message::encrypt(const unsigned char* key, std::string_view body)
{
    if (body.empty()) {
        return 1;
    }
    // A repeated IV under one GCM key gives the key stream away: RandomBytes
    // throws rather than hand back an IV the generator did not vouch for.
    IvPool::Local().take(m_ivec.data(), m_ivec.size());
    m_code.resize(body.size());
    m_codeLength = static_cast<std::uint32_t>(body.size());
    const int written = AesGcmEncrypt(reinterpret_cast<const unsigned char*>(body.data()), m_code.data(),
                                      body.size(), key ? key : ZeroKey, m_ivec.data(), m_atag.data());
    setBody(std::string());
    return written;
}

int Message::decrypt(const unsigned char* key)
{
    if (m_code.empty()) {
        return 1;
    }
    std::string plain;
    const int read = decrypt(key, plain);
    if (read >= 0) {
        setBody(std::move(plain));
    }
    return read;
}

int Message::decrypt(const unsigned char* key, std::string& plain)
{
    plain.clear();
    if (m_code.empty()) {
        return 1;
    }
    plain.resize(m_code.size());
    const int read = AesGcmDecrypt(m_code.data(), plain.data(), m_code.size(), key ? key : ZeroKey, m_ivec.data(),
                                   m_atag.data());
    if (read < 0) {
        plain.clear();
        return -1;
    }
    // Emptied, not freed: the buffer goes on to the next frame.
    m_code.clear();
    m_codeLength = 0;
    return read;
}

int Message::certifyHmac(const std::string& hmac) const
{
    return (!hmac.empty() && hmac == m_hmac) ? 0 : -1;
}

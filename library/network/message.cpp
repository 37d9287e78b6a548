#include "message.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <ace/CDR_Stream.h>
#include <ace/ACE.h>
#include <ace/Log_Msg.h>
#include <ace/OS_NS_errno.h>
#include <ace/OS_NS_sys_socket.h>
#include <ace/OS_NS_sys_uio.h>
#include <ace/OS_NS_sys_time.h>

#include "crypto.h"
#include "ercode.h"

namespace {

constexpr unsigned char ZeroKey[16] = {};

// Reads happen in steps of at most this much, so memory grows with the bytes
// that really arrive, not with what a header announced.
constexpr std::size_t ReadStep = 1024 * 1024;

}  // namespace

Message::Message(std::uint16_t port, const char* host) : MessageChannel(port, host)
{
}

Message::~Message() = default;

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

    std::size_t expected = 0;
    for (const iovec& part : parts) {
        expected += part.iov_len;
    }
    // One switch to non-blocking mode for the whole frame: ACE's timed
    // calls would switch back and forth around every write and read.
    getSockStream().enable(ACE_NONBLOCK);
    const ACE_Time_Value deadline = ACE_OS::gettimeofday() + getTimeLimit();
    std::size_t written = 0;
    iovec* next = parts;
    int left = 6;
    bool failed = false;
    while (left > 0 && !failed) {
        if (next->iov_len == 0) {
            ++next;
            --left;
            continue;
        }
        const ssize_t sent = ACE_OS::sendv(getSockStream().get_handle(), next, left);
        if (sent > 0) {
            written += static_cast<std::size_t>(sent);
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
        } else if (sent < 0 && (errno == EWOULDBLOCK || errno == EAGAIN || errno == EINTR)) {
            failed = !waitUntil(deadline, false);
        } else {
            failed = true;
        }
    }
    if (failed || written != expected) {
        ACE_ERROR((LM_ERROR, ACE_TEXT("(%P|%t) %p\n"), ACE_TEXT("Message::send()")));
        return -1;
    }
    return static_cast<ssize_t>(written);
}

bool Message::waitUntil(const ACE_Time_Value& deadline, bool forReading)
{
    const ACE_Time_Value now = ACE_OS::gettimeofday();
    if (now >= deadline) {
        return false;
    }
    ACE_Time_Value remaining = deadline - now;
    const ACE_HANDLE handle = getSockStream().get_handle();
    return (forReading ? ACE::handle_read_ready(handle, &remaining) : ACE::handle_write_ready(handle, &remaining)) > 0;
}

ssize_t Message::receiveExactly(void* buffer, std::size_t length)
{
    auto* out = static_cast<char*>(buffer);
    std::size_t received = 0;
    while (received < length) {
        // Try first and wait only when nothing is there: most parts have
        // arrived by the time the header has been read.
        const ssize_t got = ACE_OS::recv(getSockStream().get_handle(), out + received, length - received);
        if (got > 0) {
            received += static_cast<std::size_t>(got);
        } else if (got < 0 && (errno == EWOULDBLOCK || errno == EAGAIN || errno == EINTR)) {
            if (!waitUntil(m_deadline, true)) {
                return -1;
            }
        } else {
            return -1;  // the peer closed, or the connection broke
        }
    }
    return static_cast<ssize_t>(received);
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
    char header[m_HeaderLength];
    if (receiveExactly(header, m_HeaderLength) < 0) {
        ACE_ERROR((LM_NOTICE, ACE_TEXT("(%P|%t) %p\n"),
                   ACE_TEXT("Message::receiveHeader(): headerCount != m_HeaderLength")));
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
    getSockStream().enable(ACE_NONBLOCK);
    m_deadline = ACE_OS::gettimeofday() + getTimeLimit();
    if (receiveHeader() < 0 || receiveHmac() < 0 || receiveIvec() < 0 || receiveAtag() < 0 || receiveCode() < 0 ||
        receiveBody() < 0) {
        return -1;
    }
    return 0;
}

int Message::encrypt(const unsigned char* key)
{
    if (m_body.empty()) {
        return 1;
    }
    // A repeated IV under one GCM key gives the key stream away: RandomBytes
    // throws rather than hand back an IV the generator did not vouch for.
    RandomBytes(m_ivec.data(), m_ivec.size());
    Bytes code(m_body.size(), 0);
    const int written = AesGcmEncrypt(reinterpret_cast<const unsigned char*>(m_body.data()), code.data(),
                                      m_body.size(), key ? key : ZeroKey, m_ivec.data(), m_atag.data());
    // Bodies run to megabytes: hand the buffers over rather than copy them.
    setCode(std::move(code));
    setBody(std::string());
    return written;
}

int Message::decrypt(const unsigned char* key)
{
    if (m_code.empty()) {
        return 1;
    }
    std::string plain(m_code.size(), '\0');
    const int read = AesGcmDecrypt(m_code.data(), plain.data(), m_code.size(), key ? key : ZeroKey, m_ivec.data(),
                                   m_atag.data());
    if (read < 0) {
        return -1;
    }
    setBody(std::move(plain));
    setCode(Bytes());
    return read;
}

int Message::certifyHmac(const std::string& hmac) const
{
    return (!hmac.empty() && hmac == m_hmac) ? 0 : -1;
}

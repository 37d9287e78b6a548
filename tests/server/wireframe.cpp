/*
 * Moves test-server frames over a raw socket without the client's frame code. Encoding writes
 * twenty 32-bit header fields in the chosen byte order, then the five parts in wire order;
 * decoding reads the first field little-endian to decide the order of the rest and checks the
 * announced part lengths. ReadFrame reads the header, decodes it, sizes the strings from the
 * checked lengths and reads each part, all against one deadline shared by the whole frame.
 * ReadExactly and WriteAll loop until a partial transfer is complete.
 */
#include "wireframe.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>

namespace testserver {

namespace {

void PutUInt32(std::string& out, std::uint32_t value, bool bigEndian)
{
    for (int i = 0; i < 4; ++i) {
        // Big-endian takes bits from the top down: 0x01020304 becomes bytes 01 02 03 04, and
        // little-endian 04 03 02 01.
        const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
        out.push_back(static_cast<char>((value >> shift) & 0xffu));
    }
}

std::uint32_t GetUInt32(const unsigned char* bytes, bool bigEndian)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Mirror of PutUInt32: bytes 01 02 03 04 give 0x01020304 big-endian and 0x04030201
        // little-endian.
        const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
        value |= static_cast<std::uint32_t>(bytes[i]) << shift;
    }
    return value;
}

bool ReadExactly(int socket, void* buffer, std::size_t length, std::chrono::steady_clock::time_point deadline)
{
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < length) {
        // Read what is there first; wait only when nothing is.
        const ssize_t got = ::recv(socket, out + done, length - done, MSG_DONTWAIT);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
            continue;
        }
        // A zero return means the peer closed before length bytes arrived; only the would-block
        // and interrupt errors are retried.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd pfd{socket, POLLIN, 0};
        // Zero means the wait timed out; readiness and any other result loop back to recv.
        if (::poll(&pfd, 1, static_cast<int>(left.count())) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string EncodeHeader(const Frame& frame, bool bigEndian)
{
    std::string out;
    // The last five fields are the part lengths, which DecodeHeader reads back into HeaderLengths
    // in the same order.
    const std::uint32_t fields[] = {
        frame.byteOrder,
        static_cast<std::uint32_t>(frame.sessionId),
        static_cast<std::uint32_t>(frame.messageId),
        static_cast<std::uint32_t>(frame.majorProtocol),
        static_cast<std::uint32_t>(frame.minorProtocol),
        static_cast<std::uint32_t>(frame.majorOpcode),
        static_cast<std::uint32_t>(frame.minorOpcode),
        static_cast<std::uint32_t>(frame.majorErcode),
        static_cast<std::uint32_t>(frame.minorErcode),
        static_cast<std::uint32_t>(frame.timestamp[0]),
        static_cast<std::uint32_t>(frame.timestamp[1]),
        static_cast<std::uint32_t>(frame.timestamp[2]),
        static_cast<std::uint32_t>(frame.timestamp[3]),
        static_cast<std::uint32_t>(frame.timestamp[4]),
        static_cast<std::uint32_t>(frame.timestamp[5]),
        static_cast<std::uint32_t>(frame.hmac.size()),
        static_cast<std::uint32_t>(frame.ivec.size()),
        static_cast<std::uint32_t>(frame.atag.size()),
        static_cast<std::uint32_t>(frame.code.size()),
        static_cast<std::uint32_t>(frame.body.size()),
    };
    for (std::uint32_t field : fields) {
        PutUInt32(out, field, bigEndian);
    }
    return out;
}

std::string EncodeFrame(const Frame& frame, bool bigEndian)
{
    std::string out = EncodeHeader(frame, bigEndian);
    out += frame.hmac;
    // ivec and atag are fixed 16-byte arrays, matching the lengths DecodeHeader insists on.
    out.append(reinterpret_cast<const char*>(frame.ivec.data()), frame.ivec.size());
    out.append(reinterpret_cast<const char*>(frame.atag.data()), frame.atag.size());
    out += frame.code;
    out += frame.body;
    return out;
}

bool DecodeHeader(const unsigned char* bytes, Frame& frame, HeaderLengths& lengths)
{
    // The byte-order field is always read little-endian: 1 written little-endian reads back as 1,
    // while 1 written big-endian reads as 0x01000000, so any value other than 1 selects big-endian
    // for the remaining fields.
    frame.byteOrder = GetUInt32(bytes, false);
    const bool bigEndian = frame.byteOrder != 1;
    std::uint32_t fields[20];
    for (int i = 0; i < 20; ++i) {
        fields[i] = GetUInt32(bytes + 4 * i, bigEndian);
    }
    frame.sessionId = static_cast<std::int32_t>(fields[1]);
    frame.messageId = static_cast<std::int32_t>(fields[2]);
    frame.majorProtocol = static_cast<std::int32_t>(fields[3]);
    frame.minorProtocol = static_cast<std::int32_t>(fields[4]);
    frame.majorOpcode = static_cast<std::int32_t>(fields[5]);
    frame.minorOpcode = static_cast<std::int32_t>(fields[6]);
    frame.majorErcode = static_cast<std::int32_t>(fields[7]);
    frame.minorErcode = static_cast<std::int32_t>(fields[8]);
    for (int i = 0; i < 6; ++i) {
        frame.timestamp[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(fields[9 + i]);
    }
    lengths = {fields[15], fields[16], fields[17], fields[18], fields[19]};
    // ivec and atag must be exactly 16 because ReadFrame reads them into 16-byte arrays; the other
    // parts are capped at MaxRequestPartLength before any string is sized from them.
    return lengths.hmac <= MaxRequestPartLength && lengths.ivec == 16 && lengths.atag == 16 &&
           lengths.code <= MaxRequestPartLength && lengths.body <= MaxRequestPartLength;
}

bool ReadFrame(int socket, Frame& frame, std::chrono::steady_clock::time_point deadline)
{
    unsigned char header[HeaderLength];
    HeaderLengths lengths;
    if (!ReadExactly(socket, header, HeaderLength, deadline) || !DecodeHeader(header, frame, lengths)) {
        return false;
    }
    // Sized only after DecodeHeader accepted the lengths, so a header cannot make these
    // allocations exceed the cap.
    frame.hmac.assign(lengths.hmac, '\0');
    frame.code.assign(lengths.code, '\0');
    frame.body.assign(lengths.body, '\0');
    return ReadExactly(socket, frame.hmac.data(), lengths.hmac, deadline) &&
           ReadExactly(socket, frame.ivec.data(), 16, deadline) &&
           ReadExactly(socket, frame.atag.data(), 16, deadline) &&
           ReadExactly(socket, frame.code.data(), lengths.code, deadline) &&
           ReadExactly(socket, frame.body.data(), lengths.body, deadline);
}

bool WriteAll(int socket, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising SIGPIPE.
        const ssize_t sent = ::send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        // A zero return counts as failure so the loop cannot spin without progress; only EINTR is
        // retried.
        if (sent <= 0) {
            if (sent < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace testserver

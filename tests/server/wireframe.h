#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace testserver {

// The frame as the server side sees it, read and written straight from the
// byte layout (80-byte header of twenty 32-bit fields, then HMAC, IV, tag,
// code, body) rather than through the client's frame classes, so a fault in
// one cannot hide behind the same fault in the other.
struct Frame {
    std::uint32_t byteOrder = 1;
    std::int32_t sessionId = -2147483647 - 1;
    std::int32_t messageId = 0;
    std::int32_t majorProtocol = 1;
    std::int32_t minorProtocol = 0;
    std::int32_t majorOpcode = 2;
    std::int32_t minorOpcode = 2;
    std::int32_t majorErcode = 1;
    std::int32_t minorErcode = 1;
    std::array<std::int32_t, 6> timestamp{};  // year, month, day, hour, minute, second
    std::string hmac;
    std::array<unsigned char, 16> ivec{};
    std::array<unsigned char, 16> atag{};
    std::string code;
    std::string body;
};

inline constexpr std::size_t HeaderLength = 80;
// Requests larger than this are refused: the store holds documents of at
// most a mebibyte, and a few of them fit many times over.
inline constexpr std::uint32_t MaxRequestPartLength = 64u * 1024u * 1024u;

// The header's twenty fields in wire order, each as an unsigned 32-bit value
// in the given byte order.
std::string EncodeHeader(const Frame& frame, bool bigEndian = false);
std::string EncodeFrame(const Frame& frame, bool bigEndian = false);

// Lengths of the five parts announced by a header (wire order).
struct HeaderLengths {
    std::uint32_t hmac = 0, ivec = 0, atag = 0, code = 0, body = 0;
};
bool DecodeHeader(const unsigned char* bytes, Frame& frame, HeaderLengths& lengths);

// Reads one request frame from a connected socket before the deadline.
bool ReadFrame(int socket, Frame& frame, std::chrono::steady_clock::time_point deadline);
bool WriteAll(int socket, const std::string& bytes);

}  // namespace testserver

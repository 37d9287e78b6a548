// The frame on the raw bytes. Expected headers were encoded independently:
// python3 -c "import struct; print(b''.join(struct.pack('<I', x & 0xffffffff) for x in FIELDS).hex())"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "clock.h"
#include "ercode.h"
#include "message.h"
#include "messagechannel.h"

namespace {

using boost::posix_time::time_from_string;

// Renders each byte as two lowercase hex digits, high nibble first, so a byte of 0xd2 becomes
// "d2". The cast to unsigned char keeps bytes above 0x7f from being taken as negative before the
// shift and mask pick the digit.
std::string Hex(const char* bytes, std::size_t size)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        hex += digits[c >> 4];
        hex += digits[c & 0x0f];
    }
    return hex;
}

// Encodes only the header into a stack buffer of m_HeaderLength bytes and returns it as hex, so
// header tests can compare a fixed string without any socket.
std::string HeaderHex(const Message& frame)
{
    char header[Message::m_HeaderLength];
    frame.encodeHeader(header);
    return Hex(header, sizeof header);
}

// A frame whose channel is one end of a socket pair; the test holds the other.
struct Wired {
    // Held by pointer so sendAndCollect and the destructor can destroy the frame, and with it the
    // frame's end of the pair, before the peer is closed.
    std::unique_ptr<Message> frame = std::make_unique<Message>(1024, "localhost");
    // Stays -1 when socketpair fails; the frame then gets no handle and the destructor closes
    // nothing.
    int peer = -1;

    Wired()
    {
        int fds[2];
        // A connected local stream pair: fds[0] becomes the frame's stream handle and fds[1] the
        // test's end, so bytes the frame sends can be read back and bytes written here arrive as a
        // reply.
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0) {
            frame->getSockStream().set_handle(fds[0]);
            peer = fds[1];
        }
    }
    ~Wired()
    {
        // The frame goes first, so its end is released before the peer's end is closed.
        frame.reset();
        if (peer >= 0) {
            ::close(peer);
        }
    }

    // Sends the frame and returns every byte the peer saw, up to the close.
    std::string sendAndCollect()
    {
        std::string seen;
        // The reader drains the peer while send runs; a frame larger than the socket's buffer,
        // such as the 65536-byte body case, could otherwise block send with nobody reading.
        std::thread reader([&] {
            char buffer[65536];
            ssize_t got;
            // read returns 0 at end of stream, once the frame's end is gone, and -1 on error;
            // either ends the loop.
            while ((got = ::read(peer, buffer, sizeof buffer)) > 0) {
                seen.append(buffer, static_cast<std::size_t>(got));
            }
        });
        EXPECT_GE(frame->send(), 0);
        frame.reset();  // closes our end, so the reader sees the end
        reader.join();
        return seen;
    }

    // Feeds bytes as the reply and closes the peer's writing side.
    ssize_t receiveFrom(const std::string& bytes)
    {
        // The whole reply goes in one write. Shutting the peer's writing side then gives receive
        // an end of stream right after these bytes, so a cut-short reply ends in failure instead
        // of a wait.
        EXPECT_EQ(::write(peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::shutdown(peer, SHUT_WR);
        return frame->receive();
    }
};

// Writes each 32-bit field as four bytes, least significant first: 41 becomes the bytes 29 00 00
// 00.
std::string LittleEndianHeader(std::initializer_list<std::uint32_t> fields)
{
    std::string out;
    for (std::uint32_t field : fields) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((field >> (8 * i)) & 0xff));
        }
    }
    return out;
}

// Twenty fields in wire order. The last five are the lengths of the hmac, IV, tag, code and body
// parts, and majorEr and minorEr fill the eighth and ninth fields. The defaults of 1 read back as
// no error, as ReplyErcodeTest shows.
std::string ReplyHeader(std::uint32_t hmac, std::uint32_t ivec, std::uint32_t atag, std::uint32_t code,
                        std::uint32_t body, std::uint32_t majorEr = 1, std::uint32_t minorEr = 1)
{
    return LittleEndianHeader({1, 42, 0, 1, 0, 41, 1, majorEr, minorEr, 2026, 3, 1, 14, 5, 9, hmac, ivec, atag, code, body});
}

// The pinned clock fixes the time fields, so the expected string stays the same on every run. The
// negative minor opcode travels as its 32-bit two's-complement pattern, the same pattern the mask
// in the python line produces.
TEST(MessageHeader, RequestHeaderIsTwentyLittleEndianFieldsInWireOrder)
{
    utils::Clock::Pin pin(time_from_string("2026-03-01 14:05:09.750"));
    Message frame(1024, "localhost");
    frame.setMajorOpcode(41);
    frame.setMinorOpcode(-38);
    frame.setSessionId(1234);
    EXPECT_EQ(HeaderHex(frame),
              "01000000d204000000000000010000000000000029000000daffffff0100000001000000ea070000030000000100"
              "00000e00000005000000090000000000000010000000100000000000000000000000");
}

// No session is set here, and the 300 code bytes set directly must show up as the code-length
// field of the header.
TEST(MessageHeader, NewHeaderCarriesTheNullSessionAndTheCodeLength)
{
    utils::Clock::Pin pin(time_from_string("2026-03-01 14:05:09"));
    Message frame(1024, "localhost");
    frame.setCode(MessageCode::Bytes(300, 0xab));
    EXPECT_EQ(HeaderHex(frame),
              "010000000000008000000000010000000000000002000000020000000100000001000000ea070000030000000100"
              "00000e00000005000000090000000000000010000000100000002c01000000000000");
}

// 72 hex digits are 36 bytes, the first nine 4-byte fields; setting a user id must leave them
// unchanged.
TEST(MessageHeader, UserIdNeverReachesTheWire)
{
    Message plain(1024, "localhost");
    Message withUser(1024, "localhost");
    withUser.setUserId(77);
    EXPECT_EQ(HeaderHex(plain).substr(0, 72), HeaderHex(withUser).substr(0, 72));
}

// setOpcode and setErcode set the major codes; the minors they leave behind are 1 and 0.
TEST(MessageHeader, ShorthandsSetTheDefaultMinors)
{
    Message frame(1024, "localhost");
    frame.setOpcode(44);
    frame.setErcode(9);
    EXPECT_EQ(frame.getMinorOpcode(), 1);
    EXPECT_EQ(frame.getMinorErcode(), 0);
    EXPECT_EQ(frame.getOpcode(), 44);
    EXPECT_EQ(frame.getErcode(), 9);
}

// Even an empty body gives encrypt a result of 1, and the wire carries 112 bytes: the 80-byte
// header and then the 16-byte IV and 16-byte tag, here all zero at offsets 80 to 111.
TEST(MessageFrame, EmptyRequestIs112BytesWithZeroedIvAndTag)
{
    Wired wired;
    wired.frame->setBody("");
    EXPECT_EQ(wired.frame->encrypt(nullptr), 1);
    const std::string seen = wired.sendAndCollect();
    ASSERT_EQ(seen.size(), 112u);
    EXPECT_EQ(seen.substr(80, 32), std::string(32, '\0'));
}

class RequestSizeTest : public ::testing::TestWithParam<std::size_t> {};

// encrypt returns the body length and moves the body into the code, leaving a body length of 0.
// The wire then holds 112 + N bytes: 300 bytes go out as 412, and 65536 as 65648, more than one
// read of the reader's buffer.
TEST_P(RequestSizeTest, RequestOfNBytesIs112PlusNBytes)
{
    Wired wired;
    const std::string body(GetParam(), 'q');
    wired.frame->setBody(body);
    EXPECT_EQ(wired.frame->encrypt(nullptr), static_cast<int>(GetParam()));
    EXPECT_EQ(wired.frame->getBodyLength(), 0u);
    EXPECT_EQ(wired.frame->getCodeLength(), GetParam());
    const std::string seen = wired.sendAndCollect();
    ASSERT_EQ(seen.size(), 112 + GetParam());
    // The body goes encrypted (a lone byte may match its ciphertext by
    // chance, a longer body may not).
    if (GetParam() >= 16) {
        EXPECT_NE(seen.substr(112), body);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RequestSizeTest, ::testing::Values(1u, 300u, 65536u));

// "select my folders" is 17 bytes. A wrong key makes decrypt return -1, keep the code as it was
// and leave the body empty. The right key returns 17, restores the text and uses up the code, so
// its length drops to 0.
TEST(MessageFrame, EncryptThenDecryptRestoresTheBodyAndTheWrongKeyDoesNot)
{
    const unsigned char key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const unsigned char other[16] = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    Message frame(1024, "localhost");
    frame.setBody("select my folders");
    ASSERT_EQ(frame.encrypt(key), 17);
    const MessageCode::Bytes code = frame.getCode();

    EXPECT_EQ(frame.decrypt(other), -1);
    EXPECT_EQ(frame.getCode(), code);
    EXPECT_TRUE(frame.getBody().empty());

    EXPECT_EQ(frame.decrypt(key), 17);
    EXPECT_EQ(frame.getBody(), "select my folders");
    EXPECT_EQ(frame.getCodeLength(), 0u);
}

// Same body, same null key: only the IV can tell the two encryptions apart, and it must differ.
TEST(MessageFrame, TwoEncryptionsNeverShareAnIv)
{
    Message first(1024, "localhost");
    Message second(1024, "localhost");
    first.setBody("same");
    second.setBody("same");
    first.encrypt(nullptr);
    second.encrypt(nullptr);
    EXPECT_NE(std::memcmp(first.getIvec(), second.getIvec(), 16), 0);
}

// An IV drawn before the fork puts whatever state produces IVs into the parent before the child
// copies it. The child sends its own IV through the pipe and leaves by _exit, so none of the
// copied test state is torn down twice. The parent's next IV must still differ.
TEST(MessageFrame, AForkedChildNeverHandsOutTheIvsOfItsParent)
{
    Message before(1024, "localhost");
    before.encrypt(nullptr, "drawn before the fork");
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Message frame(1024, "localhost");
        frame.encrypt(nullptr, "same key, other process");
        const bool written = ::write(pipe[1], frame.getIvec(), 16) == 16;
        ::_exit(written ? 0 : 1);
    }
    Message frame(1024, "localhost");
    frame.encrypt(nullptr, "same key, this process");
    unsigned char childIv[16] = {};
    EXPECT_EQ(::read(pipe[0], childIv, sizeof childIv), 16);
    int status = -1;
    ::waitpid(child, &status, 0);
    ::close(pipe[0]);
    ::close(pipe[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(std::memcmp(frame.getIvec(), childIv, 16), 0);
}

// Each field goes out most significant byte first. Major error 1 with minor 7 reads back as 0 and
// 7, and the 32 zero bytes match the IV and tag lengths of 16 each, with no code.
TEST(MessageReceive, ByteSwappedHeaderIsReadBigEndian)
{
    std::string header;
    for (std::uint32_t field : {0u, 42u, 0u, 1u, 0u, 41u, 1u, 1u, 7u, 2026u, 3u, 1u, 14u, 5u, 9u, 0u, 16u, 16u, 0u, 0u}) {
        for (int i = 3; i >= 0; --i) {
            header.push_back(static_cast<char>((field >> (8 * i)) & 0xff));
        }
    }
    Wired wired;
    ASSERT_EQ(wired.receiveFrom(header + std::string(32, '\0')), 0);
    EXPECT_EQ(wired.frame->getSessionId(), 42);
    EXPECT_EQ(wired.frame->getMajorOpcode(), 41);
    EXPECT_EQ(wired.frame->getMajorErcode(), 0);
    EXPECT_EQ(wired.frame->getMinorErcode(), 7);
    EXPECT_EQ(wired.frame->getYear(), 2026);
}

struct ErcodeCase {
    std::uint32_t major, minor;
    int expectedMajor, expectedMinor;
};

class ReplyErcodeTest : public ::testing::TestWithParam<ErcodeCase> {};

// Each error field is mapped on its own: a 1 reads as 0, and any other value stays. For example
// {90, 1} becomes {90, 0}.
TEST_P(ReplyErcodeTest, AOneFromTheServerReadsAsNoError)
{
    Wired wired;
    ASSERT_EQ(wired.receiveFrom(ReplyHeader(0, 16, 16, 0, 0, GetParam().major, GetParam().minor) + std::string(32, '\0')),
              0);
    EXPECT_EQ(wired.frame->getMajorErcode(), GetParam().expectedMajor);
    EXPECT_EQ(wired.frame->getMinorErcode(), GetParam().expectedMinor);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ReplyErcodeTest,
                         ::testing::Values(ErcodeCase{1, 1, 0, 0}, ErcodeCase{1, 7, 0, 7}, ErcodeCase{0, 0, 0, 0},
                                           ErcodeCase{90, 1, 90, 0}));

struct BadReplyCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const BadReplyCase& c, std::ostream* os) { *os << c.name; }

class BadReplyTest : public ::testing::TestWithParam<BadReplyCase> {};

// Every case is written whole and the peer's writing side is shut, so receive ends with -1 instead
// of waiting for more.
TEST_P(BadReplyTest, ReceiveFails)
{
    Wired wired;
    EXPECT_EQ(wired.receiveFrom(GetParam().bytes), -1);
}

// The header sends 0 and 0 as error codes, but because it announces a 17-byte IV the frame keeps
// NullEr in both fields.
TEST(MessageReceive, ImpossibleLengthsLeaveNoErrorCodesOfTheReply)
{
    Wired wired;
    EXPECT_EQ(wired.receiveFrom(ReplyHeader(0, 17, 16, 0, 0, 0, 0) + std::string(33, '\0')), -1);
    EXPECT_EQ(wired.frame->getMajorErcode(), common::NullEr);
    EXPECT_EQ(wired.frame->getMinorErcode(), common::NullEr);
}

// The first two cases end before a whole 80-byte header. CodeCutShort announces 40 code bytes but
// closes after 20. CodeOf0xFFFFFFF0Bytes announces more than m_MaxCodeLength.
INSTANTIATE_TEST_SUITE_P(
    Replies, BadReplyTest,
    ::testing::Values(
        BadReplyCase{"NoBytes", ""},
        BadReplyCase{"SeventyNineHeaderBytes", ReplyHeader(0, 16, 16, 0, 0).substr(0, 79)},
        // Lengths a reply can never have: they would overflow the 16-byte
        // IV and tag buffers, carry an unauthenticated body, or make us
        // allocate what the peer merely announced.
        BadReplyCase{"IvOf17Bytes", ReplyHeader(0, 17, 16, 0, 0) + std::string(33, '\0')},
        BadReplyCase{"TagOf4096Bytes", ReplyHeader(0, 16, 4096, 0, 0) + std::string(4112, '\0')},
        BadReplyCase{"ShortIv", ReplyHeader(0, 8, 16, 0, 0) + std::string(24, '\0')},
        BadReplyCase{"HmacPart", ReplyHeader(4, 16, 16, 0, 0) + std::string(36, '\0')},
        BadReplyCase{"PlaintextBody", ReplyHeader(0, 16, 16, 0, 5) + std::string(32, '\0') + "hello"},
        BadReplyCase{"CodeOf0xFFFFFFF0Bytes", ReplyHeader(0, 16, 16, 0xFFFFFFF0u, 0) + std::string(64, '\0')},
        BadReplyCase{"CodeCutShort", ReplyHeader(0, 16, 16, 40, 0, 0, 0) + std::string(32, '\0') + std::string(20, 'c')}),
    [](const ::testing::TestParamInfo<BadReplyCase>& c) { return std::string(c.param.name); });

// A header that announces more code than any reply can have is refused
// before a byte of the code is awaited or room is made for it; the largest
// code a reply may have is still read.
struct CodeLengthCase {
    const char* name;
    std::uint32_t code;
    bool accepted;
};

void PrintTo(const CodeLengthCase& c, std::ostream* os) { *os << c.name; }

class CodeLengthTest : public ::testing::TestWithParam<CodeLengthCase> {};

// The peer's writing side stays open and no code byte ever follows. An accepted header must return
// without reading code, and a refused one must return -1 without waiting for code that never
// comes.
TEST_P(CodeLengthTest, HeaderAnnouncingTooLongACodeIsRefusedBeforeTheCode)
{
    Wired wired;
    // The header alone: a refused header must not wait for the code.
    const std::string header = ReplyHeader(0, 16, 16, GetParam().code, 0, 0, 7);
    ASSERT_EQ(::write(wired.peer, header.data(), header.size()), static_cast<ssize_t>(header.size()));
    if (GetParam().accepted) {
        // receiveHeader returns the header length and takes the code length and both error codes
        // from the header alone.
        EXPECT_EQ(wired.frame->receiveHeader(), Message::m_HeaderLength);
        EXPECT_EQ(wired.frame->getCodeLength(), GetParam().code);
        EXPECT_EQ(wired.frame->getMajorErcode(), 0);
        EXPECT_EQ(wired.frame->getMinorErcode(), 7);
    } else {
        EXPECT_EQ(wired.frame->receiveHeader(), -1);
        // As for every other impossible length: nothing of the reply is trusted.
        EXPECT_EQ(wired.frame->getMajorErcode(), common::NullEr);
        EXPECT_EQ(wired.frame->getMinorErcode(), common::NullEr);
    }
}

// The limit itself must be accepted; one byte more must be refused.
INSTANTIATE_TEST_SUITE_P(Lengths, CodeLengthTest,
                         ::testing::Values(CodeLengthCase{"TheCap", Message::m_MaxCodeLength, true},
                                           CodeLengthCase{"OneOverTheCap", Message::m_MaxCodeLength + 1, false}),
                         [](const ::testing::TestParamInfo<CodeLengthCase>& c) { return std::string(c.param.name); });

// Decrypting an empty code returns 1, just as encrypting an empty body does, and leaves an empty
// body.
TEST(MessageReceive, EmptyCodeDecryptsToNothingWithResultOne)
{
    Wired wired;
    ASSERT_EQ(wired.receiveFrom(ReplyHeader(0, 16, 16, 0, 0) + std::string(32, '\0')), 0);
    EXPECT_EQ(wired.frame->decrypt(nullptr), 1);
    EXPECT_TRUE(wired.frame->getBody().empty());
}

// The peer writes nothing and keeps its end open, so only the time limit can end receive.
// ACE_Time_Value(0, 200000) is 0 seconds and 200000 microseconds, that is 200 ms.
TEST(MessageReceive, SilentPeerEndsAtTheTimeLimit)
{
    Wired wired;
    wired.frame->setTimeLimit(ACE_Time_Value(0, 200000));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(wired.frame->receive(), -1);
    // The limit set, not the production one, ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(network::RoundTripTimeLimitSeconds));
}

// An empty host name, or port 0, makes connect return -1.
TEST(MessageChannel, ConnectWithoutAddressFails)
{
    Message unnamed(1024, "");
    EXPECT_EQ(unnamed.connect(), -1);
    Message portZero(0, "localhost");
    EXPECT_EQ(portZero.connect(), -1);
}

}  // namespace

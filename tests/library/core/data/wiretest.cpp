/*
 * Runs three checks on each WireCase a test file supplies. Serializing the built message must give
 * exactly the case's hand-written hex. Parsing that hex must give a message that serializes to the
 * same bytes. Dropping the final byte must make parsing fail. ToHex and FromHex convert between
 * raw bytes and lowercase hex pairs, high nibble first, and PrintTo and CaseName let gtest print
 * and name each case by its name field.
 */
#include "wiretest.h"

namespace wiretest {

std::string ToHex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        // c is unsigned char, so the shift yields 0 to 15 with no sign extension: the byte 0xA5
        // becomes "a" then "5".
        hex += digits[c >> 4];
        hex += digits[c & 0x0f];
    }
    return hex;
}

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    // Only whole pairs are read, so an odd last digit is dropped; std::stoi with base 16 throws on
    // a pair that does not start with a hex digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// Lets gtest print a case by its name instead of dumping the struct, which holds a std::function.
void PrintTo(const WireCase& c, std::ostream* os) { *os << c.name; }

// Names each instantiated test after its case, so case names must keep to the letters, digits and
// underscores gtest accepts.
std::string CaseName(const ::testing::TestParamInfo<WireCase>& c) { return c.param.name; }

TEST_P(WireTest, SerializesExactlyThePresentFields)
{
    const auto message = GetParam().build();
    std::string bytes;
    ASSERT_TRUE(message->SerializeToString(&bytes));
    EXPECT_EQ(ToHex(bytes), GetParam().hex);
}

// Parsing the expected bytes gives back the very message that was built:
// every present field, zero values included, stays present.
TEST_P(WireTest, ParsesTheBytesBackIntoTheSameMessage)
{
    const auto built = GetParam().build();
    std::unique_ptr<google::protobuf::Message> parsed(built->New());
    ASSERT_TRUE(parsed->ParseFromString(FromHex(GetParam().hex)));
    // The two messages are compared through their serialized bytes.
    EXPECT_EQ(parsed->SerializeAsString(), built->SerializeAsString());
    EXPECT_EQ(parsed->ByteSizeLong(), built->ByteSizeLong());
}

TEST_P(WireTest, BodyCutInsideTheLastFieldDoesNotParse)
{
    const std::string bytes = FromHex(GetParam().hex);
    // On empty bytes, size() - 1 would wrap and substr would return the empty string, which parses
    // as an empty message.
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<google::protobuf::Message> parsed(GetParam().build()->New());
    // Every protobuf field is a tag plus at least one more byte, so cutting the last byte leaves
    // the final field unfinished.
    EXPECT_FALSE(parsed->ParseFromString(bytes.substr(0, bytes.size() - 1)));
}

}  // namespace wiretest

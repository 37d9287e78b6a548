/*
 * Tests Proxy's bit helpers and the equality operators of the security descriptor record. setBit
 * returns a new word with one position forced to the given value, and getBit reads a position
 * back; positions 0 to 31 work and 32 or more throw std::out_of_range. Descriptor equality treats
 * an absent field like its zero or empty value, and every field, password bytes included, takes
 * part in it.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "proxy.h"
#include "securitydescriptorproxy.h"

namespace {

// One row: the position, the word before, the value to write, and the word setBit must return.
struct BitCase {
    unsigned position;
    unsigned word;
    bool value;
    unsigned expectedWord;
};

class ProxyBitTest : public ::testing::TestWithParam<BitCase> {};

TEST_P(ProxyBitTest, SetBitChangesOnlyThatBitAndGetBitReadsIt)
{
    Proxy const proxy;
    BitCase const& c = GetParam();
    // Called on a const Proxy, so the result comes only from the returned word. For example,
    // position 0 set false on 0xfffff gives 0xffffe, and writing a bit that already holds the
    // value returns the word unchanged.
    unsigned const result = proxy.setBit(c.position, c.word, c.value);
    EXPECT_EQ(c.expectedWord, result);
    EXPECT_EQ(c.value, proxy.getBit(c.position, result));
}

INSTANTIATE_TEST_SUITE_P(Words, ProxyBitTest,
                         ::testing::Values(BitCase{0, 0xfffffu, false, 0xffffeu}, BitCase{19, 0u, true, 0x80000u},
                                           BitCase{5, 0x20u, true, 0x20u}, BitCase{31, 0u, true, 0x80000000u},
                                           BitCase{31, 0xffffffffu, false, 0x7fffffffu},
                                           BitCase{3, 0u, false, 0u}));

TEST(ProxyBit, ReadsTheTopAndBottomBits)
{
    Proxy const proxy;
    EXPECT_TRUE(proxy.getBit(31, 0x80000000u));
    EXPECT_FALSE(proxy.getBit(30, 0x80000000u));
    EXPECT_FALSE(proxy.getBit(0, 0u));
}

TEST(ProxyBit, PositionsOutsideTheWordThrow)
{
    Proxy const proxy;
    // The words include all zeros and all ones, so the throw depends on the position alone, never
    // on the word's contents.
    for (unsigned word : {0u, 1u, 0xffffffffu}) {
        EXPECT_THROW((void)proxy.getBit(32, word), std::out_of_range);
        EXPECT_THROW((void)proxy.setBit(32, word, true), std::out_of_range);
        EXPECT_THROW((void)proxy.getBit(1000, word), std::out_of_range);
    }
}

// Every field is set to zero or empty, so each is present. Compared with a fresh descriptor, this
// shows that presence alone plays no part in equality.
brel::data::SecurityDescriptor AllZeroPresent()
{
    brel::data::SecurityDescriptor sd;
    sd.set_active(0);
    sd.set_active_region("");
    sd.set_active_from("");
    sd.set_active_to("");
    sd.set_audits(0);
    sd.set_password("");
    sd.set_permissions(0);
    sd.set_session_duration(0);
    sd.set_expiration_date("");
    sd.set_expiration_action(0);
    return sd;
}

TEST(SecurityDescriptorEquality, PresenceAloneNeverMakesADifference)
{
    brel::data::SecurityDescriptor const empty;
    EXPECT_TRUE(empty == AllZeroPresent());
    EXPECT_FALSE(empty != AllZeroPresent());
}

TEST(SecurityDescriptorEquality, AbsentActiveEqualsZeroAndDiffersFromOne)
{
    brel::data::SecurityDescriptor const absent;
    brel::data::SecurityDescriptor one;
    one.set_active(1);
    brel::data::SecurityDescriptor zero;
    zero.set_active(0);
    EXPECT_TRUE(absent == zero);
    EXPECT_TRUE(absent != one);
}

using Mutator = void (*)(brel::data::SecurityDescriptor&);

class SecurityDescriptorFieldTest : public ::testing::TestWithParam<Mutator> {};

TEST_P(SecurityDescriptorFieldTest, EachFieldTakesPart)
{
    brel::data::SecurityDescriptor changed = AllZeroPresent();
    // Each mutator sets exactly one field to a non-zero or non-empty value, and both operators
    // must notice it.
    GetParam()(changed);
    EXPECT_TRUE(changed != AllZeroPresent());
    EXPECT_FALSE(changed == AllZeroPresent());
}

// The 64-character password and the one-byte NUL password must each differ from the empty one.
INSTANTIATE_TEST_SUITE_P(
    Fields, SecurityDescriptorFieldTest,
    ::testing::Values([](brel::data::SecurityDescriptor& s) { s.set_active(1); },
                      [](brel::data::SecurityDescriptor& s) { s.set_active_region("Europe/Paris"); },
                      [](brel::data::SecurityDescriptor& s) { s.set_active_from("08:00"); },
                      [](brel::data::SecurityDescriptor& s) { s.set_active_to("17:00"); },
                      [](brel::data::SecurityDescriptor& s) { s.set_audits(2); },
                      [](brel::data::SecurityDescriptor& s) { s.set_password(std::string(64, 'a')); },
                      [](brel::data::SecurityDescriptor& s) { s.set_permissions(1); },
                      [](brel::data::SecurityDescriptor& s) { s.set_session_duration(30); },
                      [](brel::data::SecurityDescriptor& s) { s.set_expiration_date("9999-12-31 00:00:00"); },
                      [](brel::data::SecurityDescriptor& s) { s.set_expiration_action(1); },
                      // Texts compare byte for byte, length included.
                      [](brel::data::SecurityDescriptor& s) { s.set_password(std::string("\0", 1)); }));

} // namespace

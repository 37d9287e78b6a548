/*
 * Checks the contract of the secret byte holder: it cannot be copied, and it holds text as a
 * terminated C string whose str(n) cuts at n and clamps to the size. It starts zero-filled when
 * made by size, and a move hands over its buffer and leaves the source empty. Wipe leaves a string
 * empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

#include "secretbytes.h"

namespace {

static_assert(!std::is_copy_constructible_v<utils::SecretBytes>, "a secret must not be copied by accident");
static_assert(!std::is_copy_assignable_v<utils::SecretBytes>, "a secret must not be copied by accident");

TEST(SecretBytesTest, HoldsTextAsACString)
{
    const utils::SecretBytes secret(std::string("hash"));
    EXPECT_EQ(secret.size(), 4u);
    EXPECT_STREQ(secret.chars(), "hash");
    EXPECT_EQ(secret.str(2), "ha");
    // 99 exceeds the four bytes held, so the whole text comes back rather than an error.
    EXPECT_EQ(secret.str(99), "hash");
}

TEST(SecretBytesTest, NewBufferIsZeroFilled)
{
    const utils::SecretBytes buffer(8);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        EXPECT_EQ(buffer.data()[i], 0);
    }
}

TEST(SecretBytesTest, MovingHandsTheBytesOver)
{
    utils::SecretBytes source(std::string("key"));
    const unsigned char* bytes = source.data();
    utils::SecretBytes target = std::move(source);
    // The same address shows the move transferred the buffer rather than copying the bytes.
    EXPECT_EQ(target.data(), bytes);
    EXPECT_TRUE(source.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is what is tested
    EXPECT_STREQ(source.chars(), "");
}

TEST(SecretBytesTest, WipeEmptiesAText)
{
    std::string password = "secret";
    utils::Wipe(password);
    EXPECT_TRUE(password.empty());
}

}  // namespace

/*
 * Tests the Cryptographer holder: its 16-byte key buffer and clear state, the authcode tables
 * keyed by text or by user id, random authcodes and passwords, hashing and password encoding, and
 * what it returns when its lock cannot be taken. Each test except the singleton test builds its
 * own FreshCryptographer, so tables and key contents start empty and do not carry over between
 * tests. AllZero and FromAlphabet check a key buffer and a drawn text. testsupport supplies
 * BrokenLock for the lock-failure path, and FailingRandom for the random-failure path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <ace/Lock.h>

#include "crypto.h"
#include "cryptographer.h"
#include "testsupport.h"

namespace {

// A holder of its own, so that no test sees another's key or codes.
class FreshCryptographer : public Cryptographer
{
public:
    FreshCryptographer() = default;
    // Hands a caller-chosen lock to the base class, so a test can inject BrokenLock and reach the
    // lock-unavailable branches.
    explicit FreshCryptographer(std::unique_ptr<ACE_Lock> lock)
        : Cryptographer(std::move(lock))
    {
    }
};

using testsupport::BrokenLock;

// Reads exactly 16 bytes from key, so the caller must pass a non-null buffer at least that long,
// as getEkey() gives when the lock is available.
bool AllZero(const unsigned char* key)
{
    return std::all_of(key, key + 16, [](unsigned char b) { return b == 0; });
}

// True when every character is in the 31-character set, which leaves out i, l, o, 0 and 1. An
// empty text also passes, so callers check the length separately.
bool FromAlphabet(const std::string& text)
{
    return text.find_first_not_of("abcdefghjkmnpqrstuvwxyz23456789") == std::string::npos;
}

TEST(CryptographerTest, FreshHolderIsClearWithAZeroKey)
{
    FreshCryptographer cryptographer;
    EXPECT_TRUE(cryptographer.isClear());
    // ASSERT rather than EXPECT, so AllZero is not run on a null pointer.
    ASSERT_NE(cryptographer.getEkey(), nullptr);
    EXPECT_TRUE(AllZero(cryptographer.getEkey()));
}

TEST(CryptographerTest, ClearZeroesAnInstalledKeyInPlace)
{
    FreshCryptographer cryptographer;
    unsigned char* key = cryptographer.getEkey();
    // Fills the key with a non-zero pattern so the later zero check proves clear() wrote the
    // bytes.
    std::fill(key, key + 16, 0xa5);
    // A stored password-reset code alone is enough to make isClear() false.
    cryptographer.setPasswordResetAuthcode("alice@example.com", "k7m2p9");
    EXPECT_FALSE(cryptographer.isClear());

    cryptographer.clear();

    EXPECT_TRUE(cryptographer.isClear());
    // Same address after clear(): the buffer is zeroed in place, not replaced, so any pointer
    // taken earlier sees the zeros.
    EXPECT_EQ(cryptographer.getEkey(), key);
    EXPECT_TRUE(AllZero(key));
    // The password-reset table is emptied by clear(), unlike the two tables checked in the next
    // test.
    EXPECT_EQ(cryptographer.getPasswordResetAuthcode("alice@example.com"), "");
}

TEST(CryptographerTest, ClearKeepsEmailAndMultiFactorCodes)
{
    FreshCryptographer cryptographer;
    cryptographer.setUserEmailAddressResetAuthcode("alice@example.com", "abc234");
    cryptographer.setMultiFactorAuthenticationAuthcode(7, "xyz789");
    cryptographer.clear();
    EXPECT_EQ(cryptographer.getUserEmailAddressResetAuthcode("alice@example.com"), "abc234");
    EXPECT_EQ(cryptographer.getMultiFactorAuthenticationAuthcode(7), "xyz789");
}

TEST(CryptographerTest, AuthcodeKeysFoldCaseAndTablesAreSeparate)
{
    FreshCryptographer cryptographer;
    EXPECT_TRUE(cryptographer.setPasswordResetAuthcode("AbC", "first"));
    // Keys differing only in letter case reach the same entry, and the user-name table has its own
    // entries for the same key.
    EXPECT_EQ(cryptographer.getPasswordResetAuthcode("aBC"), "first");
    EXPECT_EQ(cryptographer.getUserNameResetAuthcode("aBC"), "");

    // Setting an existing key returns true and replaces the code.
    EXPECT_TRUE(cryptographer.setPasswordResetAuthcode("abc", "second"));
    EXPECT_EQ(cryptographer.getPasswordResetAuthcode("ABC"), "second");
    EXPECT_TRUE(cryptographer.delPasswordResetAuthcode("Abc"));
    // A second delete of the same key finds nothing and returns false.
    EXPECT_FALSE(cryptographer.delPasswordResetAuthcode("Abc"));
}

TEST(CryptographerTest, MultiFactorCodesByUserId)
{
    FreshCryptographer cryptographer;
    EXPECT_EQ(cryptographer.getMultiFactorAuthenticationAuthcode(42), "");
    EXPECT_TRUE(cryptographer.setMultiFactorAuthenticationAuthcode(42, "one"));
    // Overwriting a user id's code also returns true; the last code set is the one returned.
    EXPECT_TRUE(cryptographer.setMultiFactorAuthenticationAuthcode(42, "two"));
    EXPECT_EQ(cryptographer.getMultiFactorAuthenticationAuthcode(42), "two");
    EXPECT_TRUE(cryptographer.delMultiFactorAuthenticationAuthcode(42));
    EXPECT_FALSE(cryptographer.delMultiFactorAuthenticationAuthcode(42));
}

TEST(CryptographerTest, BrokenPreconditionsAreRefusedNotStored)
{
    FreshCryptographer cryptographer;
    EXPECT_FALSE(cryptographer.setPasswordResetAuthcode("", "code"));
    EXPECT_FALSE(cryptographer.setPasswordResetAuthcode("key", ""));
    EXPECT_FALSE(cryptographer.setMultiFactorAuthenticationAuthcode(1, ""));
    EXPECT_EQ(cryptographer.createPassword(0), "");
    // Still clear, so none of the refused calls above left anything in the tables.
    EXPECT_TRUE(cryptographer.isClear());
}

TEST(CryptographerTest, RandomTextsUseOnlyTheUnambiguousAlphabet)
{
    FreshCryptographer cryptographer;
    const std::string authcode = cryptographer.createAuthcode();
    // Authcodes are 6 characters; createPassword gives exactly the length asked for.
    EXPECT_EQ(authcode.size(), 6u);
    EXPECT_TRUE(FromAlphabet(authcode)) << authcode;
    const std::string password = cryptographer.createPassword(20);
    EXPECT_EQ(password.size(), 20u);
    EXPECT_TRUE(FromAlphabet(password)) << password;
}

TEST(CryptographerTest, FailingPrivateGeneratorThrows)
{
    FreshCryptographer cryptographer;
    const testsupport::FailingRandom failing;
    try {
        cryptographer.createAuthcode();
        // Reached only if no exception was thrown. An exception of another type makes the test
        // error out rather than reach the catch.
        FAIL() << "a code was made without random bytes";
    } catch (const std::runtime_error& error) {
        // The message is compared exactly, so any change to its wording breaks this test.
        EXPECT_STREQ(error.what(), "RAND_priv_bytes failed");
    }
}

TEST(CryptographerTest, HashesAreTheLibraryHashes)
{
    FreshCryptographer cryptographer;
    // See crypto_test.cpp for how these were computed.
    EXPECT_EQ(cryptographer.hashUserName("alice"), "2A4F5D91E4B639957C89E80E58F9491940C1C2A0FC444D3873F8DA3E11ED7AF0");
    EXPECT_EQ(cryptographer.hashPassword("correct horse battery staple"),
              "2BF243EE5C047BE2A58254D1E968234BAF29A23BB6CE9172CA3AE33D816B7AA9");
    // Encoding the same hash and checking it against the encoded text succeeds, while a password
    // differing only in case fails.
    const std::string encoded = cryptographer.encodePassword(cryptographer.hashPassword("pass"));
    EXPECT_TRUE(cryptographer.decodePassword(cryptographer.hashPassword("pass"), encoded));
    EXPECT_FALSE(cryptographer.decodePassword(cryptographer.hashPassword("Pass"), encoded));
    // An empty input is rejected with CryptoLengthError instead of giving an encoded value.
    EXPECT_THROW(cryptographer.encodePassword(""), CryptoLengthError);
}

// When the lock cannot be taken there is no key to hand out: the transport
// must see that (null) and fail the exchange rather than encrypt with zeros.
TEST(CryptographerTest, UnavailableLockGivesNoKeyAndEmptyResults)
{
    FreshCryptographer cryptographer(std::make_unique<BrokenLock>());
    EXPECT_EQ(cryptographer.getEkey(), nullptr);
    EXPECT_EQ(cryptographer.hashUserName("alice"), "");
    EXPECT_EQ(cryptographer.hashPassword("secret"), "");
    EXPECT_EQ(cryptographer.hashMessage("text"), "");
    EXPECT_FALSE(cryptographer.setPasswordResetAuthcode("key", "code"));
    EXPECT_EQ(cryptographer.createAuthcode(), "");
    // With the lock unavailable the holder does not report itself clear, even though nothing was
    // stored.
    EXPECT_FALSE(cryptographer.isClear());
}

TEST(CryptographerTest, ProcessHasOneInstanceWithAStableKeyBuffer)
{
    Cryptographer* first = Cryptographer::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Cryptographer::instance(), first);
    // Every call returns the same object, so the key buffer is the same one process-wide.
    EXPECT_EQ(first->getEkey(), Cryptographer::instance()->getEkey());
}

// A code that can never hold some characters of its alphabet is easier to
// guess than its length says. Each character of the 31 misses a draw of 4096
// by chance less than once in 10^56 runs.
TEST(CryptographerTest, ALongDrawHoldsEveryCharacterOfTheAlphabet)
{
    FreshCryptographer cryptographer;
    std::string authcodes;
    for (int i = 0; i < 700; ++i) {
        // 700 codes of 6 characters give 4200 drawn characters, close to the 4096 of the password
        // below.
        authcodes += cryptographer.createAuthcode();
    }
    const std::string password = cryptographer.createPassword(4096);
    ASSERT_EQ(password.size(), 4096u);
    for (const char each : std::string("abcdefghjkmnpqrstuvwxyz23456789")) {
        EXPECT_NE(password.find(each), std::string::npos) << "no '" << each << "' in a drawn password";
        EXPECT_NE(authcodes.find(each), std::string::npos) << "no '" << each << "' in 700 drawn codes";
    }
}

}  // namespace

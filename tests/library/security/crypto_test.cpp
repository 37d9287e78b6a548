// Known answers of the primitives. Every expected value was computed outside
// the code under test; the command that produced it stands beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "crypto.h"
#include "testsupport.h"

namespace {

using testsupport::FromHex;
using testsupport::ToHex;

// Views the text's bytes as unsigned char without copying them; the pointer is valid only while
// the text lives.
const unsigned char* Bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// True for an empty text as well; lowercase letters make it false. The cast keeps isdigit away
// from negative char values.
bool IsUpperHex(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'); });
}

// python3 -c "import hashlib; print(hashlib.sha256(b'').hexdigest().upper())"
constexpr const char* Sha256OfNothing = "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";

TEST(HashTextTest, EmptyTextIsTheDigestOfZeroBytesInBothForms)
{
    EXPECT_EQ(HashText(std::string()), Sha256OfNothing);
    // The pointer form's length counts the terminating NUL, so a length of 1 for the empty literal
    // hashes zero bytes.
    EXPECT_EQ(HashText("", 1), Sha256OfNothing);
}

TEST(HashTextTest, PointerFormLeavesOutTheCountedNul)
{
    // python3 -c "import hashlib; print(hashlib.sha256(b'abc').hexdigest().upper())"
    const std::string abc = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    // Four is the three letters plus the NUL, which is left out of the hash.
    EXPECT_EQ(HashText("abc", 4), abc);
    EXPECT_EQ(HashText(std::string("abc")), abc);
}

struct PepperCase {
    const char* text;
    const char* passwordHash;
    const char* userNameHash;
};

class PepperedHashTest : public ::testing::TestWithParam<PepperCase> {};

TEST_P(PepperedHashTest, HashesTextFollowedByItsPepper)
{
    // Wrapping the text in std::string selects the one-string overload.
    EXPECT_EQ(HashPassword(std::string(GetParam().text)), GetParam().passwordHash);
    EXPECT_EQ(HashUserName(std::string(GetParam().text)), GetParam().userNameHash);
}

// P=3BA08A688576BDDA911D3E92D6FA4E2E N=263760C58760A6E28DBF25946CFD26E7
// python3 -c "import hashlib; print(hashlib.sha256((TEXT + P).encode()).hexdigest().upper())"
// python3 -c "import hashlib; print(hashlib.sha256((TEXT + N).encode()).hexdigest().upper())"
// with TEXT = '', 'correct horse battery staple' and 'Zoë' (UTF-8).
INSTANTIATE_TEST_SUITE_P(
    KnownAnswers, PepperedHashTest,
    ::testing::Values(PepperCase{"", "55363F78C6083950E1490110085C7B75A5B4A86B51F8A5C5258C64DAAE7E3235",
                                 "E4556ECC970B00F21CAE14A04C55FE2EE88A35ABB5B04D7260B335393C067682"},
                      PepperCase{"correct horse battery staple",
                                 "2BFCF95B7B189B882979855A226194882A8A4137846CDB221E931D0A20E881F4",
                                 "EDD34BFC21FC226BDB34F7E992F786990FD769A86EA83CA9C7149D2509136581"},
                      PepperCase{"Zo\xc3\xab", "BB080270EDEF1D6D0D5AFF3FB5434A41C946C802D7EB37484782C0DDCAAA716F",
                                 "77691B1347C9889E09202E38B0399E1B3678B19400D58620ABEA77CDD1DE27E1"}));

TEST(PepperedHashTest, PeppersDifferSoTheTwoHashesOfOneTextDiffer)
{
    const std::string password = HashPassword(std::string("alice"));
    const std::string userName = HashUserName(std::string("alice"));
    EXPECT_NE(password, userName);
    // The digest is 64 hexadecimal characters, the 32 bytes of SHA-256, all in uppercase.
    EXPECT_EQ(password.size(), 64u);
    EXPECT_TRUE(IsUpperHex(password));
    // python3 -c "import hashlib; print(hashlib.sha256(b'alice263760C58760A6E28DBF25946CFD26E7').hexdigest().upper())"
    EXPECT_EQ(userName, "2A4F5D91E4B639957C89E80E58F9491940C1C2A0FC444D3873F8DA3E11ED7AF0");
}

// Known answers of PBKDF2 with HMAC-SHA1.
TEST(HashPasswordTest, Pbkdf2MatchesRfc6070)
{
    // python3 -c "import hashlib; print(hashlib.pbkdf2_hmac('sha1', b'password', b'salt', 4096, 20).hex().upper())"
    EXPECT_EQ(HashPassword("password", 9, Bytes("salt"), 5, 4096, 20), "4B1C0F64B4E1AC208BD70B3CC21A0C3054156920");
    // python3 -c "import hashlib; print(hashlib.pbkdf2_hmac('sha1', b'password', b'salt', 4096, 16).hex().upper())"
    EXPECT_EQ(HashPassword("password", 9, Bytes("salt"), 5), "4BC697154345BAB37267816AF6E54661");
    // The string form gives the same answer without counting a NUL.
    EXPECT_EQ(HashPassword(std::string("password"), std::string("salt")), "4BC697154345BAB37267816AF6E54661");
}

// The password text of "correct horse battery staple" (the one-string HashPassword above).
constexpr const char* PasswordText = "2BFCF95B7B189B882979855A226194882A8A4137846CDB221E931D0A20E881F4";
// S=00112233445566778899AABBCCDDEEFF
// python3 -c "import hashlib; print(S + hashlib.pbkdf2_hmac('sha1', PasswordText.encode(), S.encode(), 4096, 16).hex().upper())"
constexpr const char* EncodedPasswordText = "0012993E0AE34CC33ED998BF6D4F38F964F340DEAB1578E5E4A62D9C3369B596";

TEST(DecodePasswordTest, AcceptsAnEncodingMadeElsewhere)
{
    // The encoding was produced outside this code, so this checks the format as well as the round
    // trip.
    EXPECT_TRUE(DecodePassword(PasswordText, EncodedPasswordText));
}

TEST(DecodePasswordTest, AnyChangedCharacterOfEitherArgumentFails)
{
    // Each position of both arguments is changed: the encoding's first 32 characters are the salt
    // and the last 32 the derived key, so both halves are covered.
    for (std::size_t i = 0; i < 64; ++i) {
        std::string password = PasswordText;
        // '0' becomes '1' and any other character becomes '0', so each position surely changes.
        password[i] = password[i] == '0' ? '1' : '0';
        EXPECT_FALSE(DecodePassword(password, EncodedPasswordText)) << "password character " << i;
        std::string encoded = EncodedPasswordText;
        encoded[i] = encoded[i] == '0' ? '1' : '0';
        EXPECT_FALSE(DecodePassword(PasswordText, encoded)) << "encoded character " << i;
    }
}

TEST(DecodePasswordTest, ComparisonIsCaseSensitive)
{
    std::string encoded = EncodedPasswordText;
    // Only the derived half, after the 32 salt characters, is lowered. It holds letters, so the
    // text changes while its hex value stays the same.
    std::transform(encoded.begin() + 32, encoded.end(), encoded.begin() + 32,
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_FALSE(DecodePassword(PasswordText, encoded));
}

TEST(EncodePasswordTest, RoundTripsWithAFreshSaltEachTime)
{
    const std::string first = EncodePassword(PasswordText);
    const std::string second = EncodePassword(PasswordText);
    EXPECT_EQ(first.size(), 64u);
    EXPECT_TRUE(IsUpperHex(first));
    // The first 32 characters are the salt, which differs between the two calls.
    EXPECT_NE(first.substr(0, 32), second.substr(0, 32));
    EXPECT_TRUE(DecodePassword(PasswordText, first));
    EXPECT_TRUE(DecodePassword(PasswordText, second));
}

struct LengthCase {
    std::string password;
    std::string encoded;
    const char* what;
};

class PasswordLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(PasswordLengthTest, WrongLengthsThrowTheirText)
{
    try {
        DecodePassword(GetParam().password, GetParam().encoded);
        // FAIL records the failure and returns rather than throwing, so the catch below does not
        // swallow it.
        FAIL() << "no CryptoLengthError";
    } catch (const CryptoLengthError& error) {
        EXPECT_STREQ(error.what(), GetParam().what);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, PasswordLengthTest,
                         ::testing::Values(LengthCase{std::string(10, 'A'), std::string(10, 'A'), "bad pass size"},
                                           LengthCase{std::string(65, 'A'), EncodedPasswordText, "bad pass size"},
                                           LengthCase{PasswordText, std::string(63, 'A'), "bad key size"},
                                           LengthCase{PasswordText, std::string(65, 'A'), "bad key size"}));

TEST(EncodePasswordTest, OnlySixtyFourCharactersAreAccepted)
{
    for (const std::size_t size : {0u, 63u, 65u}) {
        try {
            EncodePassword(std::string(size, 'A'));
            FAIL() << "no CryptoLengthError for " << size;
        } catch (const CryptoLengthError& error) {
            EXPECT_STREQ(error.what(), "bad pass size");
        }
    }
}

TEST(EncodePasswordTest, FailingRandomGeneratorThrowsInsteadOfReusingASalt)
{
    // Makes the random generator fail for as long as this object lives.
    const testsupport::FailingRandom failing;
    try {
        EncodePassword(PasswordText);
        FAIL() << "a salt was made without random bytes";
    } catch (const OpenSSLRuntimeError& error) {
        // The message names the call that failed.
        EXPECT_STREQ(error.what(), "RAND_bytes");
    }
}

TEST(RandomBytesTest, FailingGeneratorThrowsSoNoNonceIsReused)
{
    // Zeroed so that a write by RandomBytes can be seen.
    unsigned char iv[16] = {};
    {
        const testsupport::FailingRandom failing;
        EXPECT_THROW(RandomBytes(iv, sizeof iv), OpenSSLRuntimeError);
    }
    // Once the failing scope has ended, the generator works again.
    RandomBytes(iv, sizeof iv);
    EXPECT_TRUE(std::any_of(std::begin(iv), std::end(iv), [](unsigned char b) { return b != 0; }));
}

TEST(HashMessageTest, HmacSha1KnownAnswers)
{
    const std::string fox = "The quick brown fox jumps over the lazy dog";
    // python3 -c "import hmac,hashlib; print(hmac.new(b'key', FOX, hashlib.sha1).hexdigest().upper())"
    EXPECT_EQ(HashMessage(Bytes(fox), fox.size() + 1, "key", 4), "DE7C9B85B8B78AA6BC8A7A36F70A90701C9DB4D9");
    // python3 -c "import hmac,hashlib; print(hmac.new(b'3DDD8A9166C2B5B3727D7834968B969F', FOX, hashlib.sha1).hexdigest().upper())"
    EXPECT_EQ(HashMessage(fox), "5FF8AB14C378C3B4FBB91CE2EB923D0DF781B8EF");
    // The pointer form with the default key gives the same answer as the string form.
    EXPECT_EQ(HashMessage(Bytes(fox), fox.size() + 1), "5FF8AB14C378C3B4FBB91CE2EB923D0DF781B8EF");
    // python3 -c "import hmac,hashlib; print(hmac.new(b'3DDD8A9166C2B5B3727D7834968B969F', b'', hashlib.sha1).hexdigest().upper())"
    EXPECT_EQ(HashMessage(std::string()), "7A8BFBD0C21B17FE0E780DB8F004EEF6D87639CF");
}

TEST(HashUrlTest, DistinguishesCaseAndTrailingSlash)
{
    // python3 -c "import hashlib; print(hashlib.sha1(URL).hexdigest().upper())"
    EXPECT_EQ(HashUrl("https://example.com/"), "B559C7EDD3FB67374C1A25E739CDD7EDD1D79949");
    // SHA-1 of the URL exactly as given, so a trailing slash or a change of case gives a different
    // digest.
    EXPECT_EQ(HashUrl("https://example.com"), "327C3FDA87CE286848A574982DDD0B7C7487F816");
    EXPECT_EQ(HashUrl("HTTPS://example.com/"), "65D46D9E107CEAE4E64AF1E5D4B612092562C005");
}

// The test vectors of "The Galois/Counter Mode of Operation (GCM)", McGrew and
// Viega (the NIST submission), cases 1 to 3: 128-bit key, 96-bit IV, no AAD.
// Checked with python3 -c "from cryptography.hazmat.primitives.ciphers.aead
// import AESGCM; c = AESGCM(K).encrypt(IV, P, None); print(c[:-16].hex(), c[-16:].hex())"
struct GcmVector {
    const char* key;
    const char* iv;
    const char* plaintext;
    const char* ciphertext;
    const char* tag;
};

class AesGcmVectorTest : public ::testing::TestWithParam<GcmVector> {};

TEST_P(AesGcmVectorTest, EncryptsAndDecryptsThePublishedVector)
{
    // FromHex gives the raw bytes of the hex text.
    const std::string key = FromHex(GetParam().key);
    const std::string iv = FromHex(GetParam().iv);
    const std::string plaintext = FromHex(GetParam().plaintext);
    // One byte larger than the plaintext, so the buffer is never empty, even for the first
    // vector's empty plaintext.
    std::vector<unsigned char> ciphertext(plaintext.size() + 1);
    unsigned char tag[16];

    // Returns the number of ciphertext bytes written; the 16-byte tag is written separately into
    // tag.
    const int written =
        AesGcmEncrypt(Bytes(plaintext), ciphertext.data(), plaintext.size(), Bytes(key), Bytes(iv), tag);

    ASSERT_EQ(written, static_cast<int>(plaintext.size()));
    EXPECT_EQ(ToHex(std::string(ciphertext.begin(), ciphertext.begin() + written)), GetParam().ciphertext);
    EXPECT_EQ(ToHex(std::string(reinterpret_cast<char*>(tag), 16)), GetParam().tag);

    std::string decrypted(plaintext.size() + 1, '\0');
    // Decryption is given the tag to verify and returns the number of plaintext bytes, or -1 on
    // refusal as tested below.
    const int read = AesGcmDecrypt(ciphertext.data(), decrypted.data(), plaintext.size(), Bytes(key), Bytes(iv), tag);
    ASSERT_EQ(read, static_cast<int>(plaintext.size()));
    EXPECT_EQ(decrypted.substr(0, read), plaintext);
}

INSTANTIATE_TEST_SUITE_P(
    McGrewViega, AesGcmVectorTest,
    ::testing::Values(
        GcmVector{"00000000000000000000000000000000", "000000000000000000000000", "", "",
                  "58e2fccefa7e3061367f1d57a4e7455a"},
        GcmVector{"00000000000000000000000000000000", "000000000000000000000000", "00000000000000000000000000000000",
                  "0388dace60b6a392f328c2b971b2fe78", "ab6e47d42cec13bdf53a67b21257bddf"},
        GcmVector{"feffe9928665731c6d6a8f9467308308", "cafebabefacedbaddecaf888",
                  "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
                  "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255",
                  "42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e"
                  "21d514b25466931c7d8f6a5aac84aa051ba30b396a0aac973d58e091473f5985",
                  "4d5c2af327cd64a62cf35abd2ba6fab4"}));

class AesGcmTest : public ::testing::Test
{
protected:
    const std::string key = FromHex("feffe9928665731c6d6a8f9467308308");
    const std::string iv = FromHex("cafebabefacedbaddecaf888");
    const std::string plaintext = "The body of one frame, protobuf bytes in real life.";
    // GCM adds nothing to the ciphertext's length; the tag is kept apart.
    std::string ciphertext = std::string(plaintext.size(), '\0');
    unsigned char tag[16] = {};

    void SetUp() override
    {
        // Every test starts from this one encryption under the third published key and IV.
        AesGcmEncrypt(Bytes(plaintext), reinterpret_cast<unsigned char*>(ciphertext.data()), plaintext.size(),
                      Bytes(key), Bytes(iv), tag);
    }

    int decrypt(const std::string& bytes, const unsigned char* withTag, std::string& out) const
    {
        // The output is zeroed first, so leftover plaintext after a refusal can be detected.
        out.assign(bytes.size(), '\0');
        return AesGcmDecrypt(Bytes(bytes), out.data(), bytes.size(), Bytes(key), Bytes(iv), withTag);
    }
};

TEST_F(AesGcmTest, AnyChangedByteOrTagBitIsRefusedAndLeavesNothingReadable)
{
    std::string out;
    for (std::size_t i = 0; i < ciphertext.size(); ++i) {
        std::string forged = ciphertext;
        // Flips the lowest bit of one byte at a time.
        forged[i] = static_cast<char>(forged[i] ^ 0x01);
        EXPECT_EQ(decrypt(forged, tag, out), -1) << "byte " << i;
        // A refused decryption must leave the output as it was, all zeros.
        EXPECT_EQ(out, std::string(forged.size(), '\0')) << "unverified plaintext left behind";
    }
    unsigned char forgedTag[16] = {};
    std::copy(std::begin(tag), std::end(tag), forgedTag);
    // Flips the top bit of the last tag byte.
    forgedTag[15] ^= 0x80;
    EXPECT_EQ(decrypt(ciphertext, forgedTag, out), -1);
    // The untouched pair still decrypts after the refusals.
    EXPECT_EQ(decrypt(ciphertext, tag, out), static_cast<int>(plaintext.size()));
    EXPECT_EQ(out, plaintext);
}

TEST_F(AesGcmTest, OnlyTheFirstTwelveIvBytesCount)
{
    // A 16-byte IV made of the twelve original bytes and four more.
    std::string longIv = iv + std::string("\x01\x02\x03\x04", 4);
    std::string other(plaintext.size(), '\0');
    unsigned char otherTag[16];
    AesGcmEncrypt(Bytes(plaintext), reinterpret_cast<unsigned char*>(other.data()), plaintext.size(), Bytes(key),
                  Bytes(longIv), otherTag);
    // Changes a byte beyond the first twelve; the ciphertext and tag must not change.
    longIv[15] = '\x7f';
    std::string third(plaintext.size(), '\0');
    unsigned char thirdTag[16];
    AesGcmEncrypt(Bytes(plaintext), reinterpret_cast<unsigned char*>(third.data()), plaintext.size(), Bytes(key),
                  Bytes(longIv), thirdTag);
    EXPECT_EQ(other, ciphertext);
    EXPECT_EQ(third, ciphertext);
    EXPECT_TRUE(std::equal(std::begin(tag), std::end(tag), thirdTag));
}

TEST(AesCtrTest, MatchesTheOpensslCommandLineAndUndoesItself)
{
    const std::string key = FromHex("000102030405060708090a0b0c0d0e0f");
    const std::string plaintext = "Tessarin counter mode test: forty bytes.";
    // The counter block is the first 8 IV bytes followed by 8 zero bytes:
    // printf 'Tessarin counter mode test: forty bytes.' | openssl enc -aes-128-ctr
    //   -K 000102030405060708090a0b0c0d0e0f -iv 10111213141516170000000000000000 | xxd -p
    const std::string expected = "d983abb3bc29a5f6ff2555bf8e814f07bf59acc48c1873daccd978ea107a385f611bfa8eac62b8c6";
    // The last eight bytes are all ff here, so matching a command whose counter half is zero shows
    // they are ignored.
    const std::string iv = FromHex("1011121314151617ffffffffffffffff");
    std::string once(plaintext.size(), '\0');
    AesCtrEncrypt(Bytes(plaintext), reinterpret_cast<unsigned char*>(once.data()), plaintext.size(), Bytes(key),
                  Bytes(iv));
    EXPECT_EQ(ToHex(once), expected);

    std::string twice(plaintext.size(), '\0');
    // Counter mode with the same key and IV undoes itself, so encrypting twice gives back the
    // plaintext.
    AesCtrEncrypt(Bytes(once), reinterpret_cast<unsigned char*>(twice.data()), once.size(), Bytes(key), Bytes(iv));
    EXPECT_EQ(twice, plaintext);
}

}  // namespace

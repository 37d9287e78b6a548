/*
 * Tests PkiHandler's RSA work with a 2048-bit pair: static encryption and decryption with keys
 * taken from files, from PEM text in memory or from key pointers; key loading through
 * perpetualKeysMode (file paths plus an optional passphrase) and ephemeralKeysMode (texts); the
 * sharing and reloading of parsed keys; and newEncryptionKey. The fixture gives each test a
 * scratch folder holding a copy of the server's public key, the server's private key file, a
 * HandshakeServer that decrypts what was encrypted for it, and an output buffer with its length.
 * Results are checked as AUTH_CODE_* values, and output lengths are checked after both success and
 * failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "pkihandler.h"
#include "testsupport.h"

namespace {

using testsupport::ReadFile;
using testsupport::TestServerKey;

// The test server's pair stands in for any 2048-bit pair here.
class PkiHandlerTest : public ::testing::Test
{
protected:
    const testsupport::ScratchFolder scratch;
    // Members are built in declaration order, so scratch exists before its file is written here;
    // moving this line above scratch would use an unbuilt object.
    const std::string publicKeyFile = scratch.writeServerPublicKey("public.pem").string();
    const std::string privateKeyFile = TestServerKey("server_private.pem").string();
    const testsupport::HandshakeServer server;
    utils::SecretBytes out;
    // Starts at a value no call here produces, so a reset to 0 or a set to 256 shows the call
    // wrote it.
    std::size_t outLength = 99;
};

TEST_F(PkiHandlerTest, ThreeLettersEncryptToOneBlockAndDecryptWithoutNul)
{
    ASSERT_EQ(PkiHandler::encryptDataWithPublicKey("ABC", out, outLength, publicKeyFile), AUTH_CODE_SUCCESS);
    // A 2048-bit key gives 2048 / 8 = 256 bytes of ciphertext, whatever the plaintext length.
    ASSERT_EQ(outLength, 256u);
    const std::string ciphertext = out.str(outLength);
    EXPECT_EQ(server.decrypt(ciphertext), std::optional<std::string>("ABC"));

    utils::SecretBytes plain;
    std::size_t plainLength = 0;
    ASSERT_EQ(PkiHandler::decryptEncryptedDataWithPrivateKey(ciphertext.data(), ciphertext.size(), plain, plainLength,
                                                             privateKeyFile, nullptr),
              AUTH_CODE_SUCCESS);
    // Exactly 3 bytes come back, with no terminating zero counted in the length.
    EXPECT_EQ(plainLength, 3u);
    EXPECT_EQ(plain.str(plainLength), "ABC");
}

TEST_F(PkiHandlerTest, InMemoryKeysWorkLikeFiles)
{
    const std::string publicText = ReadFile(publicKeyFile);
    const std::string privateText = ReadFile(privateKeyFile);
    ASSERT_EQ(PkiHandler::encryptDataWithPublicKey("ABC", out, outLength, publicText.c_str(),
                                                   static_cast<int>(publicText.size())),
              AUTH_CODE_SUCCESS);
    utils::SecretBytes plain;
    std::size_t plainLength = 0;
    ASSERT_EQ(PkiHandler::decryptEncryptedDataWithPrivateKey(out.data(), outLength, plain, plainLength,
                                                             privateText.c_str(), static_cast<int>(privateText.size()),
                                                             nullptr),
              AUTH_CODE_SUCCESS);
    EXPECT_EQ(plain.str(plainLength), "ABC");
    // The length 9 is the length of "not a key"; text that is not a PEM key fails as unreadable
    // rather than at encryption.
    EXPECT_EQ(PkiHandler::encryptDataWithPublicKey("ABC", out, outLength, "not a key", 9), AUTH_CODE_READ_PUBLIC_KEY);
}

TEST_F(PkiHandlerTest, PlaintextLimitIsTwoHundredFortyFiveBytes)
{
    // 245 is 256 minus the 11 bytes of PKCS#1 v1.5 padding overhead; one byte more fails at
    // encryption.
    EXPECT_EQ(PkiHandler::encryptDataWithPublicKey(std::string(245, 'x').c_str(), out, outLength, publicKeyFile),
              AUTH_CODE_SUCCESS);
    EXPECT_EQ(PkiHandler::encryptDataWithPublicKey(std::string(246, 'x').c_str(), out, outLength, publicKeyFile),
              AUTH_CODE_ENCRYPT);
    // After a failed encryption the length is reset to 0, not left at the earlier 256.
    EXPECT_EQ(outLength, 0u);
}

TEST_F(PkiHandlerTest, NullKeyGivesCodeOne)
{
    // The cast selects the key-pointer overload, since a bare nullptr could also match the text
    // and path overloads.
    EXPECT_EQ(PkiHandler::encryptDataWithPublicKey("ABC", out, outLength, static_cast<EVP_PKEY*>(nullptr)),
              AUTH_CODE_PKEY_CTX_NEW);
    EXPECT_EQ(PkiHandler::decryptEncryptedDataWithPrivateKey("ABC", 3, out, outLength, static_cast<EVP_PKEY*>(nullptr)),
              AUTH_CODE_PKEY_CTX_NEW);
}

// One bad-ciphertext case: its name becomes the test name suffix, and size and fill build the
// input.
struct BadCiphertextCase {
    const char* name;
    std::size_t size;
    char fill;
};

class BadCiphertextTest : public PkiHandlerTest, public ::testing::WithParamInterface<BadCiphertextCase> {};

TEST_P(BadCiphertextTest, DoesNotDecrypt)
{
    const std::string ciphertext(GetParam().size, GetParam().fill);
    EXPECT_EQ(PkiHandler::decryptEncryptedDataWithPrivateKey(ciphertext.data(), ciphertext.size(), out, outLength,
                                                             privateKeyFile, nullptr),
              AUTH_CODE_DECRYPT);
    EXPECT_EQ(outLength, 0u);
}

// Three cases have the wrong size for a 256-byte block (0, 255, 257). The 256-byte case has the
// right size but was not made with this key.
INSTANTIATE_TEST_SUITE_P(Edges, BadCiphertextTest,
                         ::testing::Values(BadCiphertextCase{"Empty", 0, 'x'},
                                           BadCiphertextCase{"LongerThanTheKey", 257, '\x01'},
                                           BadCiphertextCase{"NotMadeWithThisKey", 256, '\x01'},
                                           BadCiphertextCase{"ShorterThanTheKey", 255, '\x01'}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(PkiHandlerTest, MissingFilesGiveCodeSix)
{
    EXPECT_EQ(PkiHandler::encryptDataWithPublicKey("ABC", out, outLength, std::string("/nonexistent/key.pem")),
              AUTH_CODE_FOPEN);
    EXPECT_EQ(PkiHandler::decryptEncryptedDataWithPrivateKey("ABC", 3, out, outLength,
                                                             std::string("/nonexistent/key.pem"), nullptr),
              AUTH_CODE_FOPEN);
}

TEST_F(PkiHandlerTest, PublicKeyFileHoldingAPrivateKeyStopsBeforeThePrivateFile)
{
    const PkiHandler handler;
    PkiHandler::Key privateKey;
    PkiHandler::Key publicKey;
    // The private key path does not exist: reaching it would give 6, not 8.
    EXPECT_EQ(handler.perpetualKeysMode("/nonexistent/private.pem", privateKeyFile, privateKey, publicKey, nullptr),
              AUTH_CODE_READ_PUBLIC_KEY);
    // The private key output stays empty, because loading stopped at the public key.
    EXPECT_FALSE(privateKey);
}

TEST_F(PkiHandlerTest, FilePairLoads)
{
    const PkiHandler handler;
    PkiHandler::Key privateKey;
    PkiHandler::Key publicKey;
    EXPECT_EQ(handler.perpetualKeysMode(privateKeyFile, publicKeyFile, privateKey, publicKey, nullptr),
              AUTH_CODE_SUCCESS);
    EXPECT_TRUE(privateKey);
    EXPECT_TRUE(publicKey);
}

TEST_F(PkiHandlerTest, EncryptedPrivateKeyNeedsItsPassphraseAndNeverPrompts)
{
    // Writes the private key encrypted under the passphrase "open sesame" to the scratch folder.
    const std::string encrypted = scratch.writeEncryptedPrivateKey("locked.pem", "open sesame").string();
    const PkiHandler handler;
    PkiHandler::Key privateKey;
    PkiHandler::Key publicKey;
    EXPECT_EQ(handler.perpetualKeysMode(encrypted, publicKeyFile, privateKey, publicKey, "open sesame"),
              AUTH_CODE_SUCCESS);
    EXPECT_EQ(handler.perpetualKeysMode(encrypted, publicKeyFile, privateKey, publicKey, "wrong"),
              AUTH_CODE_READ_PRIVATE_KEY);
    // A null passphrase fails like a wrong one; the test would hang if the handler waited for
    // typed input.
    EXPECT_EQ(handler.perpetualKeysMode(encrypted, publicKeyFile, privateKey, publicKey, nullptr),
              AUTH_CODE_READ_PRIVATE_KEY);
}

TEST_F(PkiHandlerTest, BadBuiltInTextsGiveTheirCodes)
{
    const PkiHandler handler;
    PkiHandler::Key privateKey;
    PkiHandler::Key publicKey;
    const std::string publicText = ReadFile(publicKeyFile);
    // A bad public text gives its own code even when the private text is empty. A good public text
    // with a bad private text gives the private-key code.
    EXPECT_EQ(handler.ephemeralKeysMode("", "not a key", privateKey, publicKey), AUTH_CODE_READ_BIO_PUBLIC_KEY);
    EXPECT_EQ(handler.ephemeralKeysMode("not a key", publicText.c_str(), privateKey, publicKey),
              AUTH_CODE_READ_PRIVATE_KEY);
}

TEST_F(PkiHandlerTest, EveryHandlerSharesTheKeysParsedFromOneText)
{
    const std::string publicText = ReadFile(publicKeyFile);
    const std::string privateText = ReadFile(privateKeyFile);
    PkiHandler::Key firstPrivate, firstPublic, secondPrivate, secondPublic;
    ASSERT_EQ(PkiHandler().ephemeralKeysMode(privateText.c_str(), publicText.c_str(), firstPrivate, firstPublic),
              AUTH_CODE_SUCCESS);
    ASSERT_EQ(PkiHandler().ephemeralKeysMode(privateText.c_str(), publicText.c_str(), secondPrivate, secondPublic),
              AUTH_CODE_SUCCESS);
    // Two separate handlers given the same texts get the same key objects, so parsed keys are
    // shared, not per handler.
    EXPECT_EQ(firstPrivate.get(), secondPrivate.get());
    EXPECT_EQ(firstPublic.get(), secondPublic.get());
    // A key one handler lets go of stays usable by the others.
    firstPublic.reset();
    // Encrypting with the second handle after the first was reset still works, so releasing one
    // copy does not free the key.
    ASSERT_EQ(PkiHandler::encryptDataWithPublicKey("ABC", out, outLength, secondPublic.get()), AUTH_CODE_SUCCESS);
    EXPECT_EQ(server.decrypt(out.str(outLength)), std::optional<std::string>("ABC"));
}

TEST_F(PkiHandlerTest, AKeyFileIsParsedOnceUntilItsContentChanges)
{
    const std::string file = scratch.writeServerPublicKey("rotating.pem").string();
    PkiHandler::Key privateKey, first, second, third;
    // privateKey is reused across calls; only the public outputs are compared.
    ASSERT_EQ(PkiHandler().perpetualKeysMode(privateKeyFile, file, privateKey, first, nullptr), AUTH_CODE_SUCCESS);
    ASSERT_EQ(PkiHandler().perpetualKeysMode(privateKeyFile, file, privateKey, second, nullptr), AUTH_CODE_SUCCESS);
    // The unchanged file gives back the same key object, so it was not parsed again.
    EXPECT_EQ(first.get(), second.get());

    // Replaced at once by a key of the same size: the server can no longer
    // read what is encrypted for it, so the new key is the one in use.
    scratch.write("rotating.pem", ReadFile(TestServerKey("client_public.pem")));
    // The same path with new content gives a different key object, and the server's private key
    // cannot decrypt what it encrypts.
    ASSERT_EQ(PkiHandler().perpetualKeysMode(privateKeyFile, file, privateKey, third, nullptr), AUTH_CODE_SUCCESS);
    EXPECT_NE(third.get(), first.get());
    ASSERT_EQ(PkiHandler::encryptDataWithPublicKey("ABC", out, outLength, third.get()), AUTH_CODE_SUCCESS);
    EXPECT_EQ(server.decrypt(out.str(outLength)), std::nullopt);

    // A file gone is reported as gone, not served from memory.
    std::filesystem::remove(file);
    // After removal the call fails with the file-open code instead of returning the key parsed
    // earlier.
    EXPECT_EQ(PkiHandler().perpetualKeysMode(privateKeyFile, file, privateKey, third, nullptr), AUTH_CODE_FOPEN);
}

// The reader skips what stands before the key, a zero byte included: the
// whole content decides whether a file is the one parsed before.
TEST_F(PkiHandlerTest, AKeyFileChangedAfterAZeroByteIsParsedAgain)
{
    // The length argument is needed: built from a plain C string, the text would stop at the zero
    // byte and be empty.
    const std::string lead("\0\n", 2);
    const std::string serverKey = ReadFile(scratch.writeServerPublicKey("server-public.pem"));
    const std::string file = scratch.write("zero-led.pem", lead + serverKey).string();
    PkiHandler::Key privateKey, first, second;
    ASSERT_EQ(PkiHandler().perpetualKeysMode(privateKeyFile, file, privateKey, first, nullptr), AUTH_CODE_SUCCESS);
    // Only the part after the zero byte changes. A comparison that stopped at that byte would see
    // both files as equal and reuse the old key.
    scratch.write("zero-led.pem", lead + ReadFile(TestServerKey("client_public.pem")));
    ASSERT_EQ(PkiHandler().perpetualKeysMode(privateKeyFile, file, privateKey, second, nullptr), AUTH_CODE_SUCCESS);
    EXPECT_NE(second.get(), first.get());
    ASSERT_EQ(PkiHandler::encryptDataWithPublicKey("ABC", out, outLength, second.get()), AUTH_CODE_SUCCESS);
    EXPECT_EQ(server.decrypt(out.str(outLength)), std::nullopt);
}

TEST(NewEncryptionKeyTest, IsBackslashXAndThirtyTwoLowerCaseHexDigits)
{
    const PkiHandler handler;
    const std::string first = handler.newEncryptionKey();
    const std::string second = handler.newEncryptionKey();
    // 34 characters: the two-character prefix backslash and x, then 32 hex digits for 16 bytes.
    ASSERT_EQ(first.size(), 34u);
    EXPECT_EQ(first.substr(0, 2), "\\x");
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef", 2), std::string::npos) << first;
    // Two calls differ, so each key is freshly drawn.
    EXPECT_NE(first, second);
}

TEST(NewEncryptionKeyTest, FailingGeneratorGivesNoKey)
{
    const PkiHandler handler;
    const testsupport::FailingRandom failing;
    // Unlike Cryptographer, which throws when random bytes fail, this gives an empty text.
    EXPECT_EQ(handler.newEncryptionKey(), "");
}

}  // namespace

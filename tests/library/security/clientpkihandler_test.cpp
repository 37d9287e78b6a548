/*
 * Tests the key loading and field encryption of ClientPkiHandler through a subclass that opens its
 * protected encryptText and decryptField and its m_perpetual and m_timestamp members. Keys come
 * from a built-in pair when TESSARIN_CLIENT_PRIVATE_KEY_FILE is unset or empty, and otherwise from
 * the files named by the TESSARIN_* variables. Each test therefore sets those variables before it
 * builds a handler. When loading fails, getKeyPairResult and each later step return the same code,
 * and one configuration line is logged during construction.
 */
#include <gtest/gtest.h>

#include <string>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "clientpkihandler.h"
#include "testsupport.h"

namespace {

using boost::posix_time::time_from_string;

class ExposedClientPkiHandler : public ClientPkiHandler
{
public:
    using ClientPkiHandler::ClientPkiHandler;
    using ClientPkiHandler::decryptField;
    using ClientPkiHandler::encryptText;

    // Reads 0 with the built-in pair and 1 when key files were named, as the tests below check.
    int perpetual() const { return m_perpetual; }
    boost::posix_time::ptime timestamp() const { return m_timestamp; }
};

class ClientPkiHandlerTest : public ::testing::Test
{
protected:
    testsupport::KeyVariables variables;
    // Folder into which key files are written for the variables to name.
    const testsupport::ScratchFolder scratch;
    const testsupport::HandshakeServer server;
    // Output buffer shared by the calls; only its first outLength bytes are valid.
    utils::SecretBytes out;
    std::size_t outLength = 0;

    // Files that make a loadable pair, whose public half the test server can read.
    void useKeyFiles(const std::string& privateKeyFile)
    {
        variables.set("TESSARIN_CLIENT_PRIVATE_KEY_FILE", privateKeyFile);
        // The public key is always the test server's, so whatever the handler encrypts the test
        // server can decrypt; only the private key varies.
        variables.set("TESSARIN_SERVER_PUBLIC_KEY_FILE", scratch.writeServerPublicKey("public.pem").string());
    }
};

TEST_F(ClientPkiHandlerTest, WithoutVariablesTheBuiltInPairLoadsAndMatchesTheServer)
{
    const ExposedClientPkiHandler handler;
    EXPECT_EQ(handler.getKeyPairResult(), AUTH_CODE_SUCCESS);
    EXPECT_EQ(handler.perpetual(), 0);

    // out.str(outLength) gives the valid bytes as a string, which is compared with the optional
    // that server.decrypt returns.
    ASSERT_EQ(handler.encryptText(utils::SecretBytes(std::string("ABC")), out, outLength), AUTH_CODE_SUCCESS);
    EXPECT_EQ(server.decrypt(out.str(outLength)), std::optional<std::string>("ABC"));

    const std::string answer = server.encrypt("session");
    // The stated length is the exact ciphertext size, the only value decryptField accepts.
    ASSERT_EQ(handler.decryptField(answer, static_cast<std::int32_t>(answer.size()), out, outLength),
              AUTH_CODE_SUCCESS);
    EXPECT_EQ(out.str(outLength), "session");
}

TEST_F(ClientPkiHandlerTest, EmptyPrivateKeyVariableMeansBuiltInKeys)
{
    // An empty value counts as unset.
    variables.set("TESSARIN_CLIENT_PRIVATE_KEY_FILE", "");
    const ExposedClientPkiHandler handler;
    EXPECT_EQ(handler.perpetual(), 0);
    EXPECT_EQ(handler.getKeyPairResult(), AUTH_CODE_SUCCESS);
}

TEST_F(ClientPkiHandlerTest, KeyFilesAreUsedWhenNamed)
{
    useKeyFiles(testsupport::TestServerKey("server_private.pem").string());
    const ExposedClientPkiHandler handler;
    EXPECT_EQ(handler.perpetual(), 1);
    ASSERT_EQ(handler.getKeyPairResult(), AUTH_CODE_SUCCESS);
    ASSERT_EQ(handler.encryptText(utils::SecretBytes(std::string("ABC")), out, outLength), AUTH_CODE_SUCCESS);
    EXPECT_EQ(server.decrypt(out.str(outLength)), std::optional<std::string>("ABC"));
}

TEST_F(ClientPkiHandlerTest, PassphraseVariableOpensAnEncryptedKeyFile)
{
    // The private key file is itself encrypted and opens only with the passphrase given in the
    // variable below.
    useKeyFiles(scratch.writeEncryptedPrivateKey("locked.pem", "open sesame").string());
    variables.set("TESSARIN_CLIENT_PRIVATE_KEY_PASSPHRASE", "open sesame");
    EXPECT_EQ(ExposedClientPkiHandler().getKeyPairResult(), AUTH_CODE_SUCCESS);
}

// A key that cannot be loaded used to end the program in an assertion; now
// the handler reports why, and every handshake step returns that code.
struct UnloadableCase {
    const char* name;
    const char* privateKeyFile;  // nullptr: the encrypted scratch key
    const char* publicKeyFile;   // nullptr: unset; "": the scratch public key
    const char* passphrase;      // nullptr: unset
    // Expected from getKeyPairResult and from every later call.
    int code;
};

class UnloadableKeyTest : public ClientPkiHandlerTest, public ::testing::WithParamInterface<UnloadableCase>
{
protected:
    void setVariables(const UnloadableCase& param)
    {
        // A null file selects the scratch key locked with "open sesame", so only the passphrase
        // cases reach the passphrase check.
        variables.set("TESSARIN_CLIENT_PRIVATE_KEY_FILE",
                      param.privateKeyFile ? std::string(param.privateKeyFile)
                                           : scratch.writeEncryptedPrivateKey("locked.pem", "open sesame").string());
        if (param.publicKeyFile) {
            variables.set("TESSARIN_SERVER_PUBLIC_KEY_FILE",
                          *param.publicKeyFile ? std::string(param.publicKeyFile)
                                               : scratch.writeServerPublicKey("public.pem").string());
        }
        if (param.passphrase) {
            variables.set("TESSARIN_CLIENT_PRIVATE_KEY_PASSPHRASE", param.passphrase);
        }
    }
};

TEST_P(UnloadableKeyTest, HandlerReportsTheCodeInsteadOfAborting)
{
    const UnloadableCase& param = GetParam();
    setVariables(param);

    const ExposedClientPkiHandler handler;

    EXPECT_EQ(handler.getKeyPairResult(), param.code);
    EXPECT_EQ(handler.encryptText(utils::SecretBytes(std::string("ABC")), out, outLength), param.code);
    // A ciphertext of 256 bytes with a matching stated length is well formed, so only the key
    // failure can explain the code.
    EXPECT_EQ(handler.decryptField(std::string(256, 'x'), 256, out, outLength), param.code);
}

// The deployment's mistake is logged as one: the line names what to check,
// and neither a source file of the build nor a path of the machine.
TEST_P(UnloadableKeyTest, LogsOneConfigurationErrorWithoutAPath)
{
    const UnloadableCase& param = GetParam();
    setVariables(param);

    // Captures the lines logged while it exists, so it is created before the handler.
    testsupport::LogLines log;
    const ExposedClientPkiHandler handler;

    ASSERT_EQ(log.lines.size(), 1u);
    const std::string& line = log.lines[0];
    // rfind with position 0 checks that the line begins with this text.
    EXPECT_EQ(line.rfind("Configuration error: ", 0), 0u) << line;
    EXPECT_NE(line.find("(code " + std::to_string(param.code) + ")"), std::string::npos) << line;
    // Every case names the passphrase variable, including those whose fault is the public key.
    EXPECT_NE(line.find("TESSARIN_CLIENT_PRIVATE_KEY_PASSPHRASE"), std::string::npos) << line;
    EXPECT_EQ(line.find("assertion"), std::string::npos) << line;
    // No slash anywhere means that neither a key path nor a source path appears.
    EXPECT_EQ(line.find('/'), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Variables, UnloadableKeyTest,
    ::testing::Values(UnloadableCase{"PublicKeyVariableUnset", "/nonexistent/private.pem", nullptr, nullptr,
                                     AUTH_CODE_FOPEN},
                      UnloadableCase{"PublicKeyFileMissing", "/nonexistent/private.pem", "/nonexistent/public.pem",
                                     nullptr, AUTH_CODE_FOPEN},
                      UnloadableCase{"PrivateKeyFileMissing", "/nonexistent/private.pem", "", nullptr,
                                     AUTH_CODE_FOPEN},
                      UnloadableCase{"WrongPassphrase", nullptr, "", "wrong", AUTH_CODE_READ_PRIVATE_KEY},
                      UnloadableCase{"PassphraseUnset", nullptr, "", nullptr, AUTH_CODE_READ_PRIVATE_KEY},
                      UnloadableCase{"PublicKeyFileHoldsAPrivateKey", "/nonexistent/private.pem",
                                     TESSARIN_TEST_SERVER_KEYS "/server_private.pem", nullptr,
                                     AUTH_CODE_READ_PUBLIC_KEY}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct FieldCase {
    const char* name;
    std::size_t bytes;
    std::int32_t statedLength;
};

class ReplyFieldTest : public ClientPkiHandlerTest, public ::testing::WithParamInterface<FieldCase> {};

// A stated length must match the bytes received exactly: neither a read past
// the field nor a decryption of part of it.
TEST_P(ReplyFieldTest, LengthThatDisagreesWithTheFieldFails)
{
    const ExposedClientPkiHandler handler;
    // substr keeps the first bytes bytes; 0 gives an empty field.
    const std::string ciphertext = server.encrypt("value").substr(0, GetParam().bytes);
    EXPECT_EQ(handler.decryptField(ciphertext, GetParam().statedLength, out, outLength), AUTH_CODE_DECRYPT);
    // A refused field leaves no output length behind.
    EXPECT_EQ(outLength, 0u);
}

INSTANTIATE_TEST_SUITE_P(Edges, ReplyFieldTest,
                         ::testing::Values(FieldCase{"LengthAbsent", 256, 0}, FieldCase{"LengthNegative", 256, -1},
                                           FieldCase{"LengthLargerThanField", 256, 257},
                                           FieldCase{"LengthSmallerThanField", 256, 255},
                                           FieldCase{"FieldTruncated", 200, 256}, FieldCase{"FieldAbsent", 0, 256}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ClientPkiHandlerTest, TimestampIsTakenInWholeSeconds)
{
    const auto clock = [] { return time_from_string("2026-03-01 09:05:07.999"); };
    // Both handlers take the clock's 09:05:07.999, cut to whole seconds.
    const ExposedClientPkiHandler first(clock);
    const ExposedClientPkiHandler second(clock);
    EXPECT_EQ(first.timestamp(), time_from_string("2026-03-01 09:05:07"));
    EXPECT_EQ(second.timestamp(), first.timestamp());
}

}  // namespace

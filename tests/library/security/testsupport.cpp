// The random-generator seam needs the RAND_METHOD interface, deprecated for
// applications but the one way to make the default generator fail in a test.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "testsupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

#include <ace/Log_Msg.h>
#include <ace/Log_Record.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

namespace testsupport {

namespace {

// Index i here pairs with KeyVariables::m_saved[i], and the loops over both count to 3, so the two
// must change together.
constexpr const char* KeyVariableNames[3] = {
    "TESSARIN_CLIENT_PRIVATE_KEY_FILE",
    "TESSARIN_SERVER_PUBLIC_KEY_FILE",
    "TESSARIN_CLIENT_PRIVATE_KEY_PASSPHRASE",
};

// Opens a PEM file from the test server's key folder and parses it as a private or a public key,
// throwing if either step fails. The caller owns the returned key and frees it with EVP_PKEY_free.
// The BIO is freed before the parse is checked, so a failed parse still closes the file.
EVP_PKEY* ReadKey(const std::string& name, bool isPrivate)
{
    BIO* bio = BIO_new_file(TestServerKey(name).c_str(), "r");
    if (!bio) {
        throw std::runtime_error("cannot open " + name);
    }
    EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr)
                              : PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!key) {
        throw std::runtime_error("cannot read " + name);
    }
    return key;
}

// One RSA operation with PKCS #1 v1.5 padding, as the server runs it.
template <typename Init, typename Operation>
std::optional<std::string> Transform(EVP_PKEY* key, Init init, Operation operation, const std::string& input)
{
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
    // 512 bytes hold the output of an RSA key of up to 4096 bits. length passes in the room
    // available and comes back as the number of bytes written, which the resize then keeps.
    std::string output(512, '\0');
    std::size_t length = output.size();
    // Short-circuits, so a null context or a failed init or padding step skips the operation. The
    // context is freed either way, since EVP_PKEY_CTX_free accepts null.
    const bool ok = context && init(context) > 0 && EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) > 0
        && operation(context, reinterpret_cast<unsigned char*>(output.data()), &length,
                     reinterpret_cast<const unsigned char*>(input.data()), input.size())
            > 0;
    EVP_PKEY_CTX_free(context);
    if (!ok) {
        return std::nullopt;
    }
    output.resize(length);
    return output;
}

// Used for both the bytes and the pseudo-random-bytes entries of the method table; returning 0
// reports failure to every RAND_bytes caller.
int FailBytes(unsigned char*, int)
{
    return 0;
}

int FailStatus()
{
    return 0;
}

// Fields in RAND_METHOD order are seed, bytes, cleanup, add, pseudorand and status; only the two
// byte sources and the status report are set, and all three fail.
const RAND_METHOD FailingMethod = {nullptr, FailBytes, nullptr, nullptr, FailBytes, FailStatus};

}  // namespace

std::filesystem::path TestServerKey(const std::string& name)
{
    // Every key name resolves under the folder given by TESSARIN_TEST_SERVER_KEYS.
    return std::filesystem::path(TESSARIN_TEST_SERVER_KEYS) / name;
}

HandshakeServer::HandshakeServer()
    : m_serverPrivateKey(ReadKey("server_private.pem", true))
    , m_clientPublicKey(ReadKey("client_public.pem", false))
{
}

HandshakeServer::~HandshakeServer()
{
    EVP_PKEY_free(m_serverPrivateKey);
    EVP_PKEY_free(m_clientPublicKey);
}

// Any failure gives nullopt, including bytes that are not a validly padded ciphertext for the
// server key.
std::optional<std::string> HandshakeServer::decrypt(const std::string& ciphertext) const
{
    return Transform(m_serverPrivateKey, EVP_PKEY_decrypt_init, EVP_PKEY_decrypt, ciphertext);
}

std::string HandshakeServer::encrypt(const std::string& plaintext) const
{
    const auto ciphertext = Transform(m_clientPublicKey, EVP_PKEY_encrypt_init, EVP_PKEY_encrypt, plaintext);
    if (!ciphertext) {
        throw std::runtime_error("test server cannot encrypt");
    }
    return *ciphertext;
}

// Saves each variable's current value, then unsets all three, so a test starts with none set. The
// destructor puts the saved values back and unsets the rest, undoing whatever set() did.
KeyVariables::KeyVariables()
{
    for (int i = 0; i < 3; ++i) {
        if (const char* value = std::getenv(KeyVariableNames[i])) {
            m_saved[i] = value;
        }
        unsetenv(KeyVariableNames[i]);
    }
}

KeyVariables::~KeyVariables()
{
    for (int i = 0; i < 3; ++i) {
        if (m_saved[i]) {
            setenv(KeyVariableNames[i], m_saved[i]->c_str(), 1);
        } else {
            unsetenv(KeyVariableNames[i]);
        }
    }
}

// Any name can be set, but only the three listed names are restored by the destructor.
void KeyVariables::set(const char* name, const std::string& value)
{
    setenv(name, value.c_str(), 1);
}

ScratchFolder::ScratchFolder()
{
    // mkdtemp rewrites the six X's in place, so the same buffer that was passed becomes the stored
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarin-keys-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // Errors are swallowed so the destructor cannot throw.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path ScratchFolder::write(const std::string& name, const std::string& text) const
{
    const auto path = m_path / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::filesystem::path ScratchFolder::writeServerPublicKey(const std::string& name) const
{
    // The public half is derived from the server's private key file, so it matches the key
    // HandshakeServer decrypts with.
    EVP_PKEY* key = ReadKey("server_private.pem", true);
    const auto path = m_path / name;
    BIO* bio = BIO_new_file(path.c_str(), "w");
    const bool ok = bio && PEM_write_bio_PUBKEY(bio, key) == 1;
    BIO_free(bio);
    EVP_PKEY_free(key);
    if (!ok) {
        throw std::runtime_error("cannot write a public key");
    }
    return path;
}

std::filesystem::path ScratchFolder::writeEncryptedPrivateKey(const std::string& name,
                                                              const std::string& passphrase) const
{
    EVP_PKEY* key = ReadKey("server_private.pem", true);
    const auto path = m_path / name;
    BIO* bio = BIO_new_file(path.c_str(), "w");
    // With a null callback, the PEM writer takes the last argument as the passphrase string. The
    // const_cast only fits the void* parameter.
    const bool ok = bio
        && PEM_write_bio_PrivateKey(bio, key, EVP_aes_256_cbc(), nullptr, 0, nullptr,
                                    const_cast<char*>(passphrase.c_str()))
            == 1;
    BIO_free(bio);
    EVP_PKEY_free(key);
    if (!ok) {
        throw std::runtime_error("cannot write an encrypted key");
    }
    return path;
}

FailingRandom::FailingRandom()
{
    // Replaces the process-wide method, so every RAND_bytes call fails until the destructor
    // restores the built-in generator.
    RAND_set_rand_method(&FailingMethod);
}

FailingRandom::~FailingRandom()
{
    RAND_set_rand_method(RAND_OpenSSL());
}

LogLines::LogLines()
{
    // Routes the ACE logger's messages to log() and stops its copy to stderr. The destructor
    // reverses the three steps in the opposite order.
    ACE_LOG_MSG->msg_callback(this);
    ACE_LOG_MSG->set_flags(ACE_Log_Msg::MSG_CALLBACK);
    ACE_LOG_MSG->clr_flags(ACE_Log_Msg::STDERR);
}

LogLines::~LogLines()
{
    ACE_LOG_MSG->clr_flags(ACE_Log_Msg::MSG_CALLBACK);
    ACE_LOG_MSG->msg_callback(nullptr);
    ACE_LOG_MSG->set_flags(ACE_Log_Msg::STDERR);
}

void LogLines::log(ACE_Log_Record& record)
{
    lines.emplace_back(record.msg_data());
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Yields an empty string when the file cannot be opened.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    // Takes two digits at a time, so a trailing odd digit is dropped: "abc" gives the single byte
    // 0xab.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

std::string ToHex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        // High nibble first, in lowercase: byte 0xab becomes "ab", which FromHex turns back into
        // the same byte.
        hex += digits[c >> 4];
        hex += digits[c & 0x0f];
    }
    return hex;
}

}  // namespace testsupport

#include "pkihandler.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "clock.h"
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include "crypto.h"
#include "hextext.h"

namespace {

// The passphrase handed to the library with the built-in private key, a
// value of the deployment. That key is stored unencrypted, so the library
// never has to use it.
constexpr double PassphraseConstant = 482488.210934333;
constexpr int PassphrasePrecision = 9;

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Bio = std::unique_ptr<BIO, BioFree>;
struct KeyContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, KeyContextFree>;

// Without a passphrase the library would otherwise prompt on the terminal,
// which a desktop program does not have: an encrypted key then fails to load.
int NoPassphrase(char*, int, int, void*)
{
    return 0;
}

// Each loader reports a buffer or file that could not be opened, and a
// text that holds no such key, with the codes of its caller's source.
int LoadPublicKey(const Bio& bio, int unopenedCode, int unreadableCode, PkiHandler::Key& slot)
{
    if (!bio) {
        return unopenedCode;
    }
    slot.reset(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    return slot ? AUTH_CODE_SUCCESS : unreadableCode;
}

int LoadPrivateKey(const Bio& bio, int unopenedCode, int unreadableCode, const char* passphrase,
                   PkiHandler::Key& slot)
{
    if (!bio) {
        return unopenedCode;
    }
    slot.reset(passphrase ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, const_cast<char*>(passphrase))
                          : PEM_read_bio_PrivateKey(bio.get(), nullptr, NoPassphrase, nullptr));
    return slot ? AUTH_CODE_SUCCESS : unreadableCode;
}

Bio FileBuffer(const std::string& path)
{
    return Bio(BIO_new_file(path.c_str(), "r"));
}

// A PEM text with a negative length is read up to its NUL.
Bio TextBuffer(const char* text, int length)
{
    return Bio(BIO_new_mem_buf(text, length));
}

}  // namespace

void PkiHandler::KeyFree::operator()(EVP_PKEY* key) const
{
    EVP_PKEY_free(key);
}

boost::posix_time::ptime PkiHandler::UniversalTime()
{
    // The process-wide clock, so a pinned "now" reaches the handshakes too.
    return utils::Clock::universalTime();
}

PkiHandler::PkiHandler(const Clock& clock)
{
    const boost::posix_time::ptime now = clock();
    m_timestamp = now.is_special()
        ? now
        : boost::posix_time::ptime(now.date(), boost::posix_time::seconds(now.time_of_day().total_seconds()));
}

PkiHandler::~PkiHandler() = default;

int PkiHandler::encryptDataWithPublicKey(const unsigned char* plaintext, utils::SecretBytes& out,
                                         std::size_t& outLength, EVP_PKEY* key)
{
    outLength = 0;
    const KeyContext context(key ? EVP_PKEY_CTX_new(key, nullptr) : nullptr);
    if (!context) {
        return AUTH_CODE_PKEY_CTX_NEW;
    }
    if (EVP_PKEY_encrypt_init(context.get()) <= 0) {
        return AUTH_CODE_ENCRYPT_INIT;
    }
    if (!plaintext) {
        return AUTH_CODE_ENCRYPT;
    }
    const std::size_t plaintextLength = std::strlen(reinterpret_cast<const char*>(plaintext));
    std::size_t size = 0;
    if (EVP_PKEY_encrypt(context.get(), nullptr, &size, plaintext, plaintextLength) <= 0) {
        return AUTH_CODE_ENCRYPT;
    }
    out = utils::SecretBytes(size);
    if (EVP_PKEY_encrypt(context.get(), out.data(), &size, plaintext, plaintextLength) <= 0) {
        return AUTH_CODE_ENCRYPT;
    }
    outLength = size;
    return AUTH_CODE_SUCCESS;
}

int PkiHandler::encryptDataWithPublicKey(const char* plaintext, utils::SecretBytes& out, std::size_t& outLength,
                                         EVP_PKEY* key)
{
    return encryptDataWithPublicKey(reinterpret_cast<const unsigned char*>(plaintext), out, outLength, key);
}

int PkiHandler::encryptDataWithPublicKey(const unsigned char* plaintext, utils::SecretBytes& out,
                                         std::size_t& outLength, const std::string& publicKeyFile)
{
    Key key;
    const int code = LoadPublicKey(FileBuffer(publicKeyFile), AUTH_CODE_FOPEN, AUTH_CODE_READ_PUBLIC_KEY, key);
    return code != AUTH_CODE_SUCCESS ? code : encryptDataWithPublicKey(plaintext, out, outLength, key.get());
}

int PkiHandler::encryptDataWithPublicKey(const char* plaintext, utils::SecretBytes& out, std::size_t& outLength,
                                         const std::string& publicKeyFile)
{
    return encryptDataWithPublicKey(reinterpret_cast<const unsigned char*>(plaintext), out, outLength, publicKeyFile);
}

int PkiHandler::encryptDataWithPublicKey(const unsigned char* plaintext, utils::SecretBytes& out,
                                         std::size_t& outLength, const char* publicKeyText, int publicKeyTextLength)
{
    Key key;
    const int code = LoadPublicKey(TextBuffer(publicKeyText, publicKeyTextLength), AUTH_CODE_MEM_BUF,
                                   AUTH_CODE_READ_PUBLIC_KEY, key);
    return code != AUTH_CODE_SUCCESS ? code : encryptDataWithPublicKey(plaintext, out, outLength, key.get());
}

int PkiHandler::encryptDataWithPublicKey(const char* plaintext, utils::SecretBytes& out, std::size_t& outLength,
                                         const char* publicKeyText, int publicKeyTextLength)
{
    return encryptDataWithPublicKey(reinterpret_cast<const unsigned char*>(plaintext), out, outLength, publicKeyText,
                                    publicKeyTextLength);
}

int PkiHandler::decryptEncryptedDataWithPrivateKey(const unsigned char* ciphertext, std::size_t length,
                                                   utils::SecretBytes& out, std::size_t& outLength, EVP_PKEY* key)
{
    outLength = 0;
    const KeyContext context(key ? EVP_PKEY_CTX_new(key, nullptr) : nullptr);
    if (!context) {
        return AUTH_CODE_PKEY_CTX_NEW;
    }
    if (EVP_PKEY_decrypt_init(context.get()) <= 0) {
        return AUTH_CODE_DECRYPT_INIT;
    }
    // One RSA block is all a field may hold; anything longer is not ours.
    if (!ciphertext || length == 0 || length > static_cast<std::size_t>(EVP_PKEY_get_size(key))) {
        return AUTH_CODE_DECRYPT;
    }
    std::size_t size = 0;
    if (EVP_PKEY_decrypt(context.get(), nullptr, &size, ciphertext, length) <= 0) {
        return AUTH_CODE_DECRYPT;
    }
    out = utils::SecretBytes(size);
    if (EVP_PKEY_decrypt(context.get(), out.data(), &size, ciphertext, length) <= 0) {
        out.clear();
        return AUTH_CODE_DECRYPT;
    }
    outLength = size;
    return AUTH_CODE_SUCCESS;
}

int PkiHandler::decryptEncryptedDataWithPrivateKey(const char* ciphertext, std::size_t length, utils::SecretBytes& out,
                                                   std::size_t& outLength, EVP_PKEY* key)
{
    return decryptEncryptedDataWithPrivateKey(reinterpret_cast<const unsigned char*>(ciphertext), length, out,
                                              outLength, key);
}

int PkiHandler::decryptEncryptedDataWithPrivateKey(const unsigned char* ciphertext, std::size_t length,
                                                   utils::SecretBytes& out, std::size_t& outLength,
                                                   const std::string& privateKeyFile, const char* passphrase)
{
    Key key;
    const int code = LoadPrivateKey(FileBuffer(privateKeyFile), AUTH_CODE_FOPEN, AUTH_CODE_READ_PRIVATE_KEY,
                                    passphrase, key);
    return code != AUTH_CODE_SUCCESS
        ? code
        : decryptEncryptedDataWithPrivateKey(ciphertext, length, out, outLength, key.get());
}

int PkiHandler::decryptEncryptedDataWithPrivateKey(const char* ciphertext, std::size_t length, utils::SecretBytes& out,
                                                   std::size_t& outLength, const std::string& privateKeyFile,
                                                   const char* passphrase)
{
    return decryptEncryptedDataWithPrivateKey(reinterpret_cast<const unsigned char*>(ciphertext), length, out,
                                              outLength, privateKeyFile, passphrase);
}

int PkiHandler::decryptEncryptedDataWithPrivateKey(const unsigned char* ciphertext, std::size_t length,
                                                   utils::SecretBytes& out, std::size_t& outLength,
                                                   const char* privateKeyText, int privateKeyTextLength,
                                                   const char* passphrase)
{
    Key key;
    const int code = LoadPrivateKey(TextBuffer(privateKeyText, privateKeyTextLength), AUTH_CODE_MEM_BUF,
                                    AUTH_CODE_READ_PUBLIC_KEY, passphrase, key);
    return code != AUTH_CODE_SUCCESS
        ? code
        : decryptEncryptedDataWithPrivateKey(ciphertext, length, out, outLength, key.get());
}

int PkiHandler::decryptEncryptedDataWithPrivateKey(const char* ciphertext, std::size_t length, utils::SecretBytes& out,
                                                   std::size_t& outLength, const char* privateKeyText,
                                                   int privateKeyTextLength, const char* passphrase)
{
    return decryptEncryptedDataWithPrivateKey(reinterpret_cast<const unsigned char*>(ciphertext), length, out,
                                              outLength, privateKeyText, privateKeyTextLength, passphrase);
}

int PkiHandler::perpetualKeysMode(const std::string& privateKeyFile, const std::string& publicKeyFile,
                                  Key& privateKey, Key& publicKey, const char* passphrase) const
{
    const int code = LoadPublicKey(FileBuffer(publicKeyFile), AUTH_CODE_FOPEN, AUTH_CODE_READ_PUBLIC_KEY, publicKey);
    if (code != AUTH_CODE_SUCCESS) {
        return code;
    }
    return LoadPrivateKey(FileBuffer(privateKeyFile), AUTH_CODE_FOPEN, AUTH_CODE_READ_PRIVATE_KEY, passphrase,
                          privateKey);
}

int PkiHandler::ephemeralKeysMode(const char* privateKeyText, const char* publicKeyText, Key& privateKey,
                                  Key& publicKey) const
{
    const int code = LoadPublicKey(TextBuffer(publicKeyText, -1), AUTH_CODE_MEM_BUF, AUTH_CODE_READ_BIO_PUBLIC_KEY,
                                   publicKey);
    if (code != AUTH_CODE_SUCCESS) {
        return code;
    }
    const std::string passphrase = getPassphrase();
    return LoadPrivateKey(TextBuffer(privateKeyText, -1), AUTH_CODE_MEM_BUF, AUTH_CODE_READ_PRIVATE_KEY,
                          passphrase.c_str(), privateKey);
}

std::string PkiHandler::getPassphrase() const
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::fixed << std::setprecision(PassphrasePrecision) << PassphraseConstant;
    return stream.str();
}

std::string PkiHandler::newEncryptionKey() const
{
    unsigned char key[AES_EKEY_BLOCK_SIZE];
    if (RAND_bytes(key, static_cast<int>(AES_EKEY_BLOCK_SIZE)) != 1) {
        return {};
    }
    std::string text = "\\x" + utils::HexText(key, AES_EKEY_BLOCK_SIZE);
    OPENSSL_cleanse(key, sizeof key);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <boost/date_time/posix_time/ptime.hpp>
#include <openssl/types.h>

#include "secretbytes.h"

// Result codes of the key operations. Callers treat every non-zero value as
// a failure; the values tell the log which step failed.
constexpr int AUTH_CODE_SUCCESS = 0;
constexpr int AUTH_CODE_PKEY_CTX_NEW = 1;
constexpr int AUTH_CODE_DECRYPT = 2;
constexpr int AUTH_CODE_DECRYPT_INIT = 3;
constexpr int AUTH_CODE_ENCRYPT = 4;
constexpr int AUTH_CODE_ENCRYPT_INIT = 5;
constexpr int AUTH_CODE_FOPEN = 6;
constexpr int AUTH_CODE_READ_PRIVATE_KEY = 7;
constexpr int AUTH_CODE_READ_PUBLIC_KEY = 8;
constexpr int AUTH_CODE_MEM_BUF = 15;
constexpr int AUTH_CODE_READ_BIO_PUBLIC_KEY = 17;

// An RSA key pair for the handshakes that run before a session key exists:
// request fields are encrypted with the server's public key, reply fields
// decrypted with the client's private key (PKCS #1 v1.5 padding, the
// library's default, which the server expects).
class PkiHandler
{
public:
    struct KeyFree {
        void operator()(EVP_PKEY* key) const;
    };
    using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
    // The current UTC time; the handler keeps it in whole seconds.
    using Clock = std::function<boost::posix_time::ptime()>;
    static boost::posix_time::ptime UniversalTime();

    explicit PkiHandler(const Clock& clock = UniversalTime);
    virtual ~PkiHandler();
    PkiHandler(const PkiHandler&) = delete;
    PkiHandler& operator=(const PkiHandler&) = delete;

    // The plaintext is the text before its NUL. The out buffer is replaced by
    // a zero-filled one and outLength set to the bytes written.
    static int encryptDataWithPublicKey(const unsigned char* plaintext, utils::SecretBytes& out,
                                        std::size_t& outLength, EVP_PKEY* key);
    static int encryptDataWithPublicKey(const char* plaintext, utils::SecretBytes& out, std::size_t& outLength,
                                        EVP_PKEY* key);
    static int encryptDataWithPublicKey(const unsigned char* plaintext, utils::SecretBytes& out,
                                        std::size_t& outLength, const std::string& publicKeyFile);
    static int encryptDataWithPublicKey(const char* plaintext, utils::SecretBytes& out, std::size_t& outLength,
                                        const std::string& publicKeyFile);
    static int encryptDataWithPublicKey(const unsigned char* plaintext, utils::SecretBytes& out,
                                        std::size_t& outLength, const char* publicKeyText, int publicKeyTextLength);
    static int encryptDataWithPublicKey(const char* plaintext, utils::SecretBytes& out, std::size_t& outLength,
                                        const char* publicKeyText, int publicKeyTextLength);

    // Decrypts exactly length bytes; the plaintext has no terminating NUL of
    // its own (the holder adds one), callers use outLength.
    static int decryptEncryptedDataWithPrivateKey(const unsigned char* ciphertext, std::size_t length,
                                                  utils::SecretBytes& out, std::size_t& outLength, EVP_PKEY* key);
    static int decryptEncryptedDataWithPrivateKey(const char* ciphertext, std::size_t length, utils::SecretBytes& out,
                                                  std::size_t& outLength, EVP_PKEY* key);
    static int decryptEncryptedDataWithPrivateKey(const unsigned char* ciphertext, std::size_t length,
                                                  utils::SecretBytes& out, std::size_t& outLength,
                                                  const std::string& privateKeyFile, const char* passphrase);
    static int decryptEncryptedDataWithPrivateKey(const char* ciphertext, std::size_t length, utils::SecretBytes& out,
                                                  std::size_t& outLength, const std::string& privateKeyFile,
                                                  const char* passphrase);
    static int decryptEncryptedDataWithPrivateKey(const unsigned char* ciphertext, std::size_t length,
                                                  utils::SecretBytes& out, std::size_t& outLength,
                                                  const char* privateKeyText, int privateKeyTextLength,
                                                  const char* passphrase);
    static int decryptEncryptedDataWithPrivateKey(const char* ciphertext, std::size_t length, utils::SecretBytes& out,
                                                  std::size_t& outLength, const char* privateKeyText,
                                                  int privateKeyTextLength, const char* passphrase);

    // Loads the pair from PEM files; a null passphrase hands none to the library.
    int perpetualKeysMode(const std::string& privateKeyFile, const std::string& publicKeyFile, Key& privateKey,
                          Key& publicKey, const char* passphrase) const;
    // Loads the pair from PEM texts built into the program.
    int ephemeralKeysMode(const char* privateKeyText, const char* publicKeyText, Key& privateKey,
                          Key& publicKey) const;

    std::string getPassphrase() const;
    // A backslash, the letter x and 32 lower-case hex digits; "" when the
    // random generator fails.
    std::string newEncryptionKey() const;

protected:
    std::string m_privateKeyFile;
    std::string m_publicKeyFile;
    Key m_privateKey;
    Key m_publicKey;
    int m_perpetual = 0;
    boost::posix_time::ptime m_timestamp;
};

/*
 * Loads an RSA key pair from PEM files and wraps OpenSSL's EVP calls for this pair: decrypt with
 * the server's private key, encrypt to the client's public key, both with PKCS #1 v1.5 padding.
 * Each call builds a fresh context that is freed on every return path. It first asks for the
 * output size, then writes into a buffer of that size and trims it to the length actually
 * produced. Any failing step gives std::nullopt.
 */
#include "serverpki.h"

#include <cstdio>

#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace testserver {

namespace {

// Lets Context free the EVP context on each early return as well as the normal one.
struct ContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_PKEY_CTX, ContextFree>;

// Returns null when the file cannot be opened or the PEM reader fails. The file is closed either
// way, and the returned key belongs to the caller, here a unique_ptr member.
template <typename Reader>
EVP_PKEY* ReadKey(const std::string& path, Reader reader)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return nullptr;
    }
    EVP_PKEY* key = reader(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    return key;
}

}  // namespace

ServerPki::ServerPki(const std::string& keyDirectory)
    : m_serverPrivate(ReadKey(keyDirectory + "/server_private.pem", PEM_read_PrivateKey)),
      m_clientPublic(ReadKey(keyDirectory + "/client_public.pem", PEM_read_PUBKEY))
{
}

// The first EVP_PKEY_decrypt, with a null output buffer, only reports an upper bound on the size.
// The second call sets size to the real plaintext length, which is shorter after the padding is
// removed, hence the resize.
std::optional<std::string> ServerPki::decrypt(const std::string& ciphertext) const
{
    Context context(EVP_PKEY_CTX_new(m_serverPrivate.get(), nullptr));
    std::size_t size = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(ciphertext.data());
    if (!context || EVP_PKEY_decrypt_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_decrypt(context.get(), nullptr, &size, in, ciphertext.size()) <= 0) {
        return std::nullopt;
    }
    std::string plain(size, '\0');
    if (EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &size, in,
                         ciphertext.size()) <= 0) {
        return std::nullopt;
    }
    plain.resize(size);
    return plain;
}

// Follows the same two-call pattern as decrypt. The ciphertext is as long as the client key's
// modulus, whatever the plaintext length.
std::optional<std::string> ServerPki::encrypt(const std::string& plaintext) const
{
    Context context(EVP_PKEY_CTX_new(m_clientPublic.get(), nullptr));
    std::size_t size = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(plaintext.data());
    if (!context || EVP_PKEY_encrypt_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_encrypt(context.get(), nullptr, &size, in, plaintext.size()) <= 0) {
        return std::nullopt;
    }
    std::string cipher(size, '\0');
    if (EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &size, in,
                         plaintext.size()) <= 0) {
        return std::nullopt;
    }
    cipher.resize(size);
    return cipher;
}

}  // namespace testserver

#pragma once

#include <memory>
#include <optional>
#include <string>

#include <openssl/evp.h>

namespace testserver {

// The server's half of the RSA handshakes: its own private key decrypts what
// the client sent, the client's public key encrypts what goes back. PKCS #1
// v1.5 padding, as the client uses.
class ServerPki
{
public:
    // Reads server_private.pem and client_public.pem from the key folder.
    explicit ServerPki(const std::string& keyDirectory);
    bool loaded() const { return m_serverPrivate && m_clientPublic; }

    std::optional<std::string> decrypt(const std::string& ciphertext) const;
    std::optional<std::string> encrypt(const std::string& plaintext) const;

private:
    struct KeyFree {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    std::unique_ptr<EVP_PKEY, KeyFree> m_serverPrivate;
    std::unique_ptr<EVP_PKEY, KeyFree> m_clientPublic;
};

}  // namespace testserver

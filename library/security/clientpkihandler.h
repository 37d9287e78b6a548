#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pkihandler.h"

// Chooses where the client's key pair comes from, each time a handshake
// handler is made: the files named by TESSARIN_CLIENT_PRIVATE_KEY_FILE and
// TESSARIN_SERVER_PUBLIC_KEY_FILE (with TESSARIN_CLIENT_PRIVATE_KEY_PASSPHRASE)
// when the first is set and not empty, else the keys built into the program.
class ClientPkiHandler : public PkiHandler
{
public:
    explicit ClientPkiHandler(const Clock& clock = UniversalTime);
    ~ClientPkiHandler() override;

    int perpetualKeysMode();
    int ephemeralKeysMode();

    // The result of loading the pair when the handler was made. A pair that
    // did not load makes every encryption and decryption of the handshake
    // return this code, so the caller can tell the user why.
    int getKeyPairResult() const { return m_keyPairResult; }

protected:
    // Encrypts a text (up to its first NUL) with the server's public key.
    int encryptText(const utils::SecretBytes& text, utils::SecretBytes& out, std::size_t& outLength) const;
    // Decrypts a reply field with the client's private key. The stated
    // length must be positive and equal to the bytes the field holds, so a
    // forged length can neither read past the field nor cut it short.
    int decryptField(const std::string& ciphertext, std::int32_t statedLength, utils::SecretBytes& out,
                     std::size_t& outLength) const;
    // As decryptField, and an empty plaintext fails too: a session value or
    // an authorization code that decrypts to nothing ends the handshake.
    int decryptNonEmptyField(const std::string& ciphertext, std::int32_t statedLength, utils::SecretBytes& out,
                             std::size_t& outLength) const;
    // The decrypted text of a value the caller expects to hold: "" (and a
    // logged broken precondition) when the handshake failed to produce it.
    static std::string decryptedText(const utils::SecretBytes& bytes, std::size_t length);
    // Copies a ciphertext into its request field; gives the value of the
    // field's _len companion.
    static std::int32_t ciphertextField(const utils::SecretBytes& bytes, std::size_t length, std::string* field);

private:
    int m_keyPairResult = AUTH_CODE_SUCCESS;
};

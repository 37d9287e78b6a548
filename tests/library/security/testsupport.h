#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <ace/Lock.h>
#include <ace/Log_Msg_Callback.h>

#include <openssl/types.h>

namespace testsupport {

// The server's side of a handshake, with the loopback test server's halves
// of the built-in key pairs and nothing of the code under test: it decrypts
// what the client sent with the server's private key and encrypts answers
// with the client's public key.
class HandshakeServer
{
public:
    HandshakeServer();
    ~HandshakeServer();
    HandshakeServer(const HandshakeServer&) = delete;
    HandshakeServer& operator=(const HandshakeServer&) = delete;

    // std::nullopt when the bytes do not decrypt.
    std::optional<std::string> decrypt(const std::string& ciphertext) const;
    std::string encrypt(const std::string& plaintext) const;

private:
    EVP_PKEY* m_serverPrivateKey;
    EVP_PKEY* m_clientPublicKey;
};

std::filesystem::path TestServerKey(const std::string& name);

// Sets or unsets the key-file variables for one test and restores them.
class KeyVariables
{
public:
    KeyVariables();
    ~KeyVariables();
    KeyVariables(const KeyVariables&) = delete;
    KeyVariables& operator=(const KeyVariables&) = delete;

    void set(const char* name, const std::string& value);

private:
    std::optional<std::string> m_saved[3];
};

// A scratch folder for key files, removed with the object.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path write(const std::string& name, const std::string& text) const;
    // The public half of the test server's key, as the client would hold it.
    std::filesystem::path writeServerPublicKey(const std::string& name) const;
    // The server's private key, re-encrypted under a passphrase (AES-256-CBC).
    std::filesystem::path writeEncryptedPrivateKey(const std::string& name, const std::string& passphrase) const;

private:
    std::filesystem::path m_path;
};

// A lock that can never be taken.
class BrokenLock : public ACE_Lock
{
public:
    int remove() override { return 0; }
    int acquire() override { return -1; }
    int tryacquire() override { return -1; }
    int release() override { return 0; }
    int acquire_read() override { return -1; }
    int acquire_write() override { return -1; }
    int tryacquire_read() override { return -1; }
    int tryacquire_write() override { return -1; }
    int tryacquire_write_upgrade() override { return -1; }
};

// Makes the library's random generator fail until the object goes away.
class FailingRandom
{
public:
    FailingRandom();
    ~FailingRandom();
    FailingRandom(const FailingRandom&) = delete;
    FailingRandom& operator=(const FailingRandom&) = delete;
};

// Catches what reaches the logging facility while it lives, instead of the
// terminal.
class LogLines : public ACE_Log_Msg_Callback
{
public:
    LogLines();
    ~LogLines() override;
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    void log(ACE_Log_Record& record) override;

    std::vector<std::string> lines;
};

std::string ReadFile(const std::filesystem::path& path);
std::string FromHex(const std::string& hex);
std::string ToHex(const std::string& bytes);

}  // namespace testsupport

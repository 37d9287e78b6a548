#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace utils {

// Owns the bytes of a secret (a key, a hash in flight, a decrypted field) and
// wipes them with OPENSSL_cleanse when they are replaced or destroyed. It can
// be moved but not copied, so that no stray copy outlives its wiping. A NUL
// follows the last byte, so a text held here reads as a C string.
class SecretBytes
{
public:
    SecretBytes() = default;
    // size zero-filled bytes.
    explicit SecretBytes(std::size_t size);
    SecretBytes(const void* bytes, std::size_t size);
    explicit SecretBytes(const std::string& text);
    ~SecretBytes();

    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(SecretBytes&& other) noexcept;

    unsigned char* data() { return m_bytes.get(); }
    const unsigned char* data() const { return m_bytes.get(); }
    // The bytes as a NUL-terminated text ("" when there are none).
    const char* chars() const { return m_bytes ? reinterpret_cast<const char*>(m_bytes.get()) : ""; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // The first length bytes as text; the copy is the caller's to wipe.
    std::string str(std::size_t length) const;
    std::string str() const { return str(m_size); }

    // Wipes and frees the bytes.
    void clear();

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    std::size_t m_size = 0;
};

// Overwrites the characters of a text that held a secret, then empties it.
void Wipe(std::string& text);

}  // namespace utils

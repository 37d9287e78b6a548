/*
 * Keeps secret bytes in a heap buffer one byte longer than the secret and cleanses them before the
 * buffer is released.
 */
#include "secretbytes.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <openssl/crypto.h>

namespace utils {

SecretBytes::SecretBytes(std::size_t size)
    : m_bytes(size ? std::make_unique<unsigned char[]>(size + 1) : nullptr)
    , m_size(size)
{
}

SecretBytes::SecretBytes(const void* bytes, std::size_t size)
    : SecretBytes(size)
{
    // With size 0 there is no buffer to copy into, and bytes may be null.
    if (size) {
        std::memcpy(m_bytes.get(), bytes, size);
    }
}

SecretBytes::SecretBytes(const std::string& text)
    : SecretBytes(text.data(), text.size())
{
}

SecretBytes::~SecretBytes()
{
    clear();
}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : m_bytes(std::move(other.m_bytes))
    , m_size(std::exchange(other.m_size, 0))
{
}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept
{
    // Without this check, clear would wipe the very bytes about to be moved in.
    if (this != &other) {
        clear();
        m_bytes = std::move(other.m_bytes);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

std::string SecretBytes::str(std::size_t length) const
{
    // Clamps to the held size, so str(100) on 16 bytes gives 16 characters.
    return m_bytes ? std::string(chars(), std::min(length, m_size)) : std::string();
}

void SecretBytes::clear()
{
    if (m_bytes) {
        OPENSSL_cleanse(m_bytes.get(), m_size);
    }
    m_bytes.reset();
    m_size = 0;
}

void Wipe(std::string& text)
{
    if (!text.empty()) {
        OPENSSL_cleanse(text.data(), text.size());
    }
    text.clear();
}

}  // namespace utils

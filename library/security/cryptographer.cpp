/*
 * Keeps one process-wide Cryptographer, reached through ACE_Singleton, that holds the 16-byte
 * session key and four tables of authcodes behind a single ACE lock. Almost every method takes
 * that lock first and, when it cannot, returns null, empty text or false rather than touching
 * state. The three string-keyed tables share private set, get and delete helpers that lowercase
 * the key first; the multi-factor table is keyed by user id. A stored code is wiped before it is
 * replaced or erased, and the tables are wiped again on destruction. Hashing and random text also
 * pass through here, forwarding to the functions in crypto.h.
 */
#include "cryptographer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <stdexcept>

#include <ace/Guard_T.h>
#include <ace/Lock_Adapter_T.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "crypto.h"
#include "precondition.h"

namespace {

using Guard = ACE_Guard<ACE_Lock>;

// createAuthcode makes codes of this many characters.
constexpr unsigned long AuthcodeLength = 6;
// Letters and digits that cannot be mistaken for one another when typed.
constexpr char RandomAlphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
// The alphabet is 31 characters; the NUL is not counted.
constexpr unsigned long RandomAlphabetSize = sizeof RandomAlphabet - 1;

std::string NormalizedKey(const std::string& authcodeKey)
{
    std::string key = authcodeKey;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

// Only the values are wiped; the map keys are released with the entries.
template <typename Table>
void WipeValues(Table& table)
{
    for (auto& entry : table) {
        utils::Wipe(entry.second);
    }
    table.clear();
}

}  // namespace

// ACE_Singleton builds the instance on first use under its own mutex; the friend declaration lets
// it reach the protected constructor.
Cryptographer* Cryptographer::instance()
{
    return ACE_Singleton<Cryptographer, ACE_Thread_Mutex>::instance();
}

Cryptographer::Cryptographer()
    : Cryptographer(std::make_unique<ACE_Lock_Adapter<ACE_Thread_Mutex>>())
{
}

// The key buffer is made at its full 16 bytes here and is never resized, which keeps the address
// getEkey hands out fixed.
Cryptographer::Cryptographer(std::unique_ptr<ACE_Lock> lock)
    : m_lock(std::move(lock))
    , m_ekey(AES_EKEY_BLOCK_SIZE)
{
}

// The email-address and multi-factor tables are wiped here as well, though clear leaves them
// alone.
Cryptographer::~Cryptographer()
{
    WipeValues(m_passwordResetAuthcodes);
    WipeValues(m_userNameResetAuthcodes);
    WipeValues(m_userEmailAddressResetAuthcodes);
    WipeValues(m_multiFactorAuthenticationAuthcodes);
}

unsigned char* Cryptographer::getEkey() const
{
    const Guard guard(*m_lock);
    if (!guard.locked()) {
        return nullptr;
    }
    // A writable pointer from a const method; the caller fills the key through it.
    return const_cast<unsigned char*>(m_ekey.data());
}

std::string Cryptographer::hashUserName(const std::string& userName) const
{
    const Guard guard(*m_lock);
    // Empty text when the lock is not taken, so callers cannot tell a failed lock from an empty
    // result.
    return guard.locked() ? HashUserName(userName) : std::string();
}

std::string Cryptographer::hashPassword(const std::string& password) const
{
    const Guard guard(*m_lock);
    return guard.locked() ? HashPassword(password) : std::string();
}

std::string Cryptographer::hashMessage(const std::string& message) const
{
    const Guard guard(*m_lock);
    return guard.locked() ? HashMessage(message) : std::string();
}

// No lock: the forwarded function reads no member of this object.
std::string Cryptographer::encodePassword(const std::string& password) const
{
    return EncodePassword(password);
}

bool Cryptographer::decodePassword(const std::string& password, const std::string& encodedPassword) const
{
    return DecodePassword(password, encodedPassword);
}

// Both arguments are checked before the lock; an empty key or code is refused with false.
bool Cryptographer::setAuthcode(AuthcodeTable& table, const std::string& authcodeKey, const std::string& authcode)
{
    if (!TESSARIN_PRECONDITION(!authcodeKey.empty()) || !TESSARIN_PRECONDITION(!authcode.empty())) {
        return false;
    }
    const Guard guard(*m_lock);
    if (!guard.locked()) {
        return false;
    }
    // operator[] adds an empty entry for a new key, so the wipe below is harmless on first use.
    std::string& stored = table[NormalizedKey(authcodeKey)];
    // A shorter new code would otherwise leave the tail of the old one in the reused buffer.
    utils::Wipe(stored);
    stored = authcode;
    return true;
}

std::string Cryptographer::getAuthcode(const AuthcodeTable& table, const std::string& authcodeKey) const
{
    if (!TESSARIN_PRECONDITION(!authcodeKey.empty())) {
        return {};
    }
    const Guard guard(*m_lock);
    if (!guard.locked()) {
        return {};
    }
    const auto found = table.find(NormalizedKey(authcodeKey));
    // The caller gets a copy; a missing key gives empty text, as does a failed lock.
    return found == table.end() ? std::string() : found->second;
}

bool Cryptographer::delAuthcode(AuthcodeTable& table, const std::string& authcodeKey)
{
    if (!TESSARIN_PRECONDITION(!authcodeKey.empty())) {
        return false;
    }
    const Guard guard(*m_lock);
    if (!guard.locked()) {
        return false;
    }
    const auto found = table.find(NormalizedKey(authcodeKey));
    // Deleting a key that is not there returns false, so a second delete of the same key fails.
    if (found == table.end()) {
        return false;
    }
    utils::Wipe(found->second);
    table.erase(found);
    return true;
}

// Each public set, get or delete method only picks its table and forwards to the private helper.
bool Cryptographer::setPasswordResetAuthcode(const std::string& authcodeKey, const std::string& authcode)
{
    return setAuthcode(m_passwordResetAuthcodes, authcodeKey, authcode);
}

bool Cryptographer::setUserNameResetAuthcode(const std::string& authcodeKey, const std::string& authcode)
{
    return setAuthcode(m_userNameResetAuthcodes, authcodeKey, authcode);
}

bool Cryptographer::setUserEmailAddressResetAuthcode(const std::string& authcodeKey, const std::string& authcode)
{
    return setAuthcode(m_userEmailAddressResetAuthcodes, authcodeKey, authcode);
}

std::string Cryptographer::getPasswordResetAuthcode(const std::string& authcodeKey) const
{
    return getAuthcode(m_passwordResetAuthcodes, authcodeKey);
}

std::string Cryptographer::getUserNameResetAuthcode(const std::string& authcodeKey) const
{
    return getAuthcode(m_userNameResetAuthcodes, authcodeKey);
}

std::string Cryptographer::getUserEmailAddressResetAuthcode(const std::string& authcodeKey) const
{
    return getAuthcode(m_userEmailAddressResetAuthcodes, authcodeKey);
}

bool Cryptographer::delPasswordResetAuthcode(const std::string& authcodeKey)
{
    return delAuthcode(m_passwordResetAuthcodes, authcodeKey);
}

bool Cryptographer::delUserNameResetAuthcode(const std::string& authcodeKey)
{
    return delAuthcode(m_userNameResetAuthcodes, authcodeKey);
}

bool Cryptographer::delUserEmailAddressResetAuthcode(const std::string& authcodeKey)
{
    return delAuthcode(m_userEmailAddressResetAuthcodes, authcodeKey);
}

// Keyed by user id, so no lowercasing happens here; the same wipe-before-overwrite rule as
// setAuthcode applies.
bool Cryptographer::setMultiFactorAuthenticationAuthcode(int userId, const std::string& authcode)
{
    if (!TESSARIN_PRECONDITION(!authcode.empty())) {
        return false;
    }
    const Guard guard(*m_lock);
    if (!guard.locked()) {
        return false;
    }
    std::string& stored = m_multiFactorAuthenticationAuthcodes[userId];
    utils::Wipe(stored);
    stored = authcode;
    return true;
}

std::string Cryptographer::getMultiFactorAuthenticationAuthcode(int userId) const
{
    const Guard guard(*m_lock);
    if (!guard.locked()) {
        return {};
    }
    const auto found = m_multiFactorAuthenticationAuthcodes.find(userId);
    // A missing id gives empty text.
    return found == m_multiFactorAuthenticationAuthcodes.end() ? std::string() : found->second;
}

bool Cryptographer::delMultiFactorAuthenticationAuthcode(int userId)
{
    const Guard guard(*m_lock);
    if (!guard.locked()) {
        return false;
    }
    const auto found = m_multiFactorAuthenticationAuthcodes.find(userId);
    if (found == m_multiFactorAuthenticationAuthcodes.end()) {
        return false;
    }
    utils::Wipe(found->second);
    m_multiFactorAuthenticationAuthcodes.erase(found);
    return true;
}

// Draws one byte per character from the private random generator and maps it into the 31-character
// alphabet.
std::string Cryptographer::randomText(unsigned long length) const
{
    const Guard guard(*m_lock);
    if (!guard.locked()) {
        return {};
    }
    utils::SecretBytes drawn(length);
    // The int cast relies on the callers: createAuthcode asks for 6 and createPassword refuses
    // anything above INT_MAX.
    if (RAND_priv_bytes(drawn.data(), static_cast<int>(length)) != 1) {
        // A generator failure throws instead of returning text made from unfilled bytes.
        throw std::runtime_error("RAND_priv_bytes failed");
    }
    std::string text(length, '\0');
    for (unsigned long i = 0; i < length; ++i) {
        // A byte of 200 gives 200 % 31 = 14, and index 14 of the alphabet is 'r'.
        text[i] = RandomAlphabet[drawn.data()[i] % RandomAlphabetSize];
    }
    return text;
}

std::string Cryptographer::createAuthcode() const
{
    // Six characters, for example "k7mq2x".
    return randomText(AuthcodeLength);
}

std::string Cryptographer::createPassword(unsigned long length) const
{
    // The generator takes an int count of bytes.
    if (!TESSARIN_PRECONDITION(0 < length) || !TESSARIN_PRECONDITION(length <= static_cast<unsigned long>(INT_MAX))) {
        // Zero, or a length the int count could not hold, gives empty text.
        return {};
    }
    return randomText(length);
}

// True only when all 16 key bytes are zero and both the password-reset and user-name-reset tables
// are empty; a failed lock reports false.
bool Cryptographer::isClear() const
{
    const Guard guard(*m_lock);
    if (!guard.locked()) {
        return false;
    }
    const unsigned char* key = m_ekey.data();
    const bool keyIsZero = std::all_of(key, key + m_ekey.size(), [](unsigned char byte) { return byte == 0; });
    return keyIsZero && m_passwordResetAuthcodes.empty() && m_userNameResetAuthcodes.empty();
}

void Cryptographer::clear()
{
    const Guard guard(*m_lock);
    if (!guard.locked()) {
        return;
    }
    // Zeroes the key in place, keeping its address, so isClear then finds it all zero.
    OPENSSL_cleanse(m_ekey.data(), m_ekey.size());
    WipeValues(m_passwordResetAuthcodes);
    WipeValues(m_userNameResetAuthcodes);
}

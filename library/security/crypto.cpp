/*
 * Wraps OpenSSL's cipher, digest, MAC, PBKDF2 and random calls in small functions that take raw
 * buffers and mostly return upper-case hex text. Library contexts are held in unique_ptrs whose
 * deleters free them, so the OpenSSLRuntimeError thrown by a failed call releases them too. A GCM
 * tag that does not verify is the one failure reported by a return value. The char-pointer
 * overloads drop one trailing byte from their lengths, and the std::string overloads add one for
 * c_str()'s NUL, so both process the same bytes. EncodePassword and DecodePassword build on the
 * salted HashPassword, while the one-argument HashPassword and HashUserName hash with a built-in
 * pepper.
 */
#include "crypto.h"

#include <climits>
#include <cstring>
#include <memory>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include "hextext.h"
#include "secretbytes.h"

// Each array is 32 characters and a NUL; PepperedHash reads only the 32 characters, and
// HashMessage gets 33 and drops the NUL.
const char PASS_PEPR[33] = "3BA08A688576BDDA911D3E92D6FA4E2E";
const char NAME_PEPR[33] = "263760C58760A6E28DBF25946CFD26E7";
const char HMAC_SKEY[33] = "3DDD8A9166C2B5B3727D7834968B969F";

namespace {

// GCM tag bytes, written by AesGcmEncrypt and read back by AesGcmDecrypt.
constexpr int GcmTagLength = 16;
constexpr unsigned long PepperLength = 32;
constexpr unsigned long SaltLength = 16;
// Hex characters in one half of an encoded password: a 16-byte salt or a 16-byte derived key, at
// two characters per byte.
constexpr unsigned long EncodedHalfLength = 32;
// EncodePassword and DecodePassword accept passwords of exactly this many characters and throw
// CryptoLengthError otherwise.
constexpr unsigned long PasswordTextLength = 64;
constexpr int DefaultIterations = 4096;
constexpr int DefaultKeyLength = 16;
// The byte length of an HMAC-SHA1 value, 40 hex characters.
constexpr unsigned int HmacSha1Length = 20;

// Deleters that let unique_ptr free each library object on every path out, throws included.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct MacFree {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacContextFree {
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Throws instead of returning null, so callers use the context without checking it.
CipherContext NewCipherContext()
{
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) {
        throw OpenSSLRuntimeError("EVP_CIPHER_CTX_new");
    }
    return context;
}

// The cipher calls take int lengths; a longer buffer must not be cut short.
int CipherLength(unsigned long length, const char* call)
{
    // With a 32-bit int, a length of 2147483648 throws, naming the call that would have received
    // it.
    if (length > static_cast<unsigned long>(INT_MAX)) {
        throw OpenSSLRuntimeError(call);
    }
    return static_cast<int>(length);
}

// The char-pointer overloads count a terminating NUL in their lengths.
unsigned long WithoutNul(unsigned long length)
{
    // Zero stays zero instead of wrapping to the largest unsigned long.
    return length ? length - 1 : 0;
}

// One whole-buffer encryption; the context is handed back for the GCM tag.
CipherContext EncryptAll(const EVP_CIPHER* cipher, const unsigned char* key, const unsigned char* iv,
                         const unsigned char* input, unsigned char* output, unsigned long length, int& written)
{
    // The int conversion is checked before any context is made, so an oversized length allocates
    // nothing.
    const int inputLength = CipherLength(length, "EVP_EncryptUpdate");
    CipherContext context = NewCipherContext();
    if (EVP_EncryptInit_ex(context.get(), cipher, nullptr, key, iv) != 1) {
        throw OpenSSLRuntimeError("EVP_EncryptInit_ex");
    }
    int updateLength = 0;
    // A zero length skips Update, but Final still runs, so GCM still produces a tag for an empty
    // message.
    if (inputLength > 0 && EVP_EncryptUpdate(context.get(), output, &updateLength, input, inputLength) != 1) {
        throw OpenSSLRuntimeError("EVP_EncryptUpdate");
    }
    int finalLength = 0;
    // Final writes after the bytes Update produced; for GCM and CTR it adds none, so output needs
    // length bytes.
    if (EVP_EncryptFinal_ex(context.get(), output + updateLength, &finalLength) != 1) {
        throw OpenSSLRuntimeError("EVP_EncryptFinal_ex");
    }
    written = updateLength + finalLength;
    return context;
}

// The three call names only label the thrown error; the digest itself is chosen by the digest
// argument.
std::string DigestText(const EVP_MD* digest, const void* bytes, std::size_t length, const char* initCall,
                       const char* updateCall, const char* finalCall)
{
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), digest, nullptr) != 1) {
        throw OpenSSLRuntimeError(initCall);
    }
    if (EVP_DigestUpdate(context.get(), bytes, length) != 1) {
        throw OpenSSLRuntimeError(updateCall);
    }
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int valueLength = 0;
    if (EVP_DigestFinal_ex(context.get(), value, &valueLength) != 1) {
        throw OpenSSLRuntimeError(finalCall);
    }
    // SHA-256 gives 32 bytes, so the text is 64 characters.
    return utils::HexText(value, valueLength);
}

std::string Sha256Text(const void* bytes, std::size_t length)
{
    // Digest of exactly length bytes; the NUL rule is applied by the callers.
    return DigestText(EVP_sha256(), bytes, length, "SHA256_Init", "SHA256_Update", "SHA256_Final");
}

// The text and its pepper are joined in a buffer that is wiped on every path.
std::string PepperedHash(const std::string& text, const char* pepper)
{
    // For a 5-character text the buffer is 37 bytes: the text, then the 32 pepper characters
    // without their NUL.
    utils::SecretBytes joined(text.size() + PepperLength);
    std::memcpy(joined.data(), text.data(), text.size());
    std::memcpy(joined.data() + text.size(), pepper, PepperLength);
    return Sha256Text(joined.data(), joined.size());
}

}  // namespace

// Returns the ciphertext length, equal to length, and fills the 16-byte tag.
int AesGcmEncrypt(const unsigned char* plaintext, unsigned char* ciphertext, unsigned long length,
                  const unsigned char* key, const unsigned char* iv, unsigned char* tag)
{
    int written = 0;
    const CipherContext context = EncryptAll(EVP_aes_128_gcm(), key, iv, plaintext, ciphertext, length, written);
    // The tag is only available after Final, which EncryptAll has already run.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, GcmTagLength, tag) != 1) {
        throw OpenSSLRuntimeError("EVP_CIPHER_CTX_ctrl");
    }
    return written;
}

// The tag must be set before Final, because Final is the step that checks it.
int AesGcmDecrypt(const unsigned char* ciphertext, unsigned char* plaintext, unsigned long length,
                  const unsigned char* key, const unsigned char* iv, const unsigned char* tag)
{
    // Checked before the context is made, as in EncryptAll.
    const int inputLength = CipherLength(length, "EVP_DecryptUpdate");
    const CipherContext context = NewCipherContext();
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_128_gcm(), nullptr, key, iv) != 1) {
        throw OpenSSLRuntimeError("EVP_DecryptInit_ex");
    }
    int updateLength = 0;
    if (inputLength > 0 && EVP_DecryptUpdate(context.get(), plaintext, &updateLength, ciphertext, inputLength) != 1) {
        throw OpenSSLRuntimeError("EVP_DecryptUpdate");
    }
    // The library wants a writable tag buffer but only reads it.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, GcmTagLength, const_cast<unsigned char*>(tag)) != 1) {
        throw OpenSSLRuntimeError("EVP_CIPHER_CTX_ctrl");
    }
    int finalLength = 0;
    // Final returns a value of zero or less when the computed tag differs from the one set above.
    if (EVP_DecryptFinal_ex(context.get(), plaintext + updateLength, &finalLength) <= 0) {
        // Forged or damaged bytes must not linger where a caller could read them.
        if (inputLength > 0) {
            // The length > 0 test keeps a zero-length call from touching a buffer it was never
            // given.
            OPENSSL_cleanse(plaintext, length);
        }
        return -1;
    }
    return updateLength + finalLength;
}

// Lets a char buffer receive text directly; it forwards to the overload above.
int AesGcmDecrypt(const unsigned char* ciphertext, char* plaintext, unsigned long length, const unsigned char* key,
                  const unsigned char* iv, const unsigned char* tag)
{
    return AesGcmDecrypt(ciphertext, reinterpret_cast<unsigned char*>(plaintext), length, key, iv, tag);
}

// CTR is its own inverse, so this also decrypts.
void AesCtrEncrypt(const unsigned char* input, unsigned char* output, unsigned long length, const unsigned char* key,
                   const unsigned char* iv)
{
    // IV bytes 8 to 15 are never read; the low half of the block starts at zero and counts up.
    unsigned char counter[16] = {};
    std::memcpy(counter, iv, 8);
    int written = 0;
    // The written count is not needed: CTR output is always length bytes.
    EncryptAll(EVP_aes_128_ctr(), key, counter, input, output, length, written);
}

std::string HashText(const char* text, unsigned long length)
{
    // HashText("abc", 4) hashes three bytes; a length of 0 hashes nothing.
    return Sha256Text(text, WithoutNul(length));
}

std::string HashText(const std::string& text)
{
    // Adds one for the NUL that the overload above takes off again.
    return HashText(text.c_str(), text.size() + 1);
}

std::string HashPassword(const char* password, unsigned long passwordLength, const unsigned char* salt,
                         unsigned long saltLength, int iterations, int keyLength)
{
    // Both lengths lose their NUL here before being checked against int.
    const unsigned long passwordBytes = WithoutNul(passwordLength);
    const unsigned long saltBytes = WithoutNul(saltLength);
    // A keyLength of zero or less would give an empty buffer, so it throws instead.
    if (keyLength <= 0 || passwordBytes > static_cast<unsigned long>(INT_MAX)
        || saltBytes > static_cast<unsigned long>(INT_MAX)) {
        throw OpenSSLRuntimeError("PKCS5_PBKDF2_HMAC");
    }
    // The derived key is wiped when derived goes, after its hex copy is made.
    utils::SecretBytes derived(static_cast<std::size_t>(keyLength));
    if (PKCS5_PBKDF2_HMAC(password, static_cast<int>(passwordBytes), salt, static_cast<int>(saltBytes), iterations,
                          EVP_sha1(), keyLength, derived.data())
        != 1) {
        throw OpenSSLRuntimeError("PKCS5_PBKDF2_HMAC");
    }
    return utils::HexText(derived.data(), derived.size());
}

std::string HashPassword(const char* password, unsigned long passwordLength, const unsigned char* salt,
                         unsigned long saltLength)
{
    // 4096 PBKDF2-HMAC-SHA1 iterations and a 16-byte key, which gives 32 hex characters.
    return HashPassword(password, passwordLength, salt, saltLength, DefaultIterations, DefaultKeyLength);
}

std::string HashPassword(const std::string& password, const std::string& salt)
{
    // The salt is the salt text's characters, NUL excluded; for EncodePassword these are 32 hex
    // characters.
    return HashPassword(password.c_str(), password.size() + 1, reinterpret_cast<const unsigned char*>(salt.c_str()),
                        salt.size() + 1);
}

std::string HashPassword(const std::string& password)
{
    // Unlike the salted overloads this is one SHA-256 of password and pepper: 64 hex characters,
    // not 32.
    return PepperedHash(password, PASS_PEPR);
}

// Same scheme as the one-argument HashPassword, with a separate pepper, so an equal name and
// password hash differently.
std::string HashUserName(const std::string& userName)
{
    return PepperedHash(userName, NAME_PEPR);
}

// Result is 64 characters: 32 hex salt characters followed by the 32-character derived key made
// with that salt text.
std::string EncodePassword(const std::string& password)
{
    if (password.size() != PasswordTextLength) {
        throw CryptoLengthError("bad pass size");
    }
    unsigned char salt[SaltLength];
    RandomBytes(salt, SaltLength);
    const std::string saltText = utils::HexText(salt, SaltLength);
    // Only the hex form is needed from here on, so the raw salt is wiped at once.
    OPENSSL_cleanse(salt, SaltLength);
    return saltText + HashPassword(password, saltText);
}

bool DecodePassword(const std::string& password, const std::string& encodedPassword)
{
    if (password.size() != PasswordTextLength) {
        throw CryptoLengthError("bad pass size");
    }
    // 64 characters: salt text, then derived key, as EncodePassword builds them.
    if (encodedPassword.size() != 2 * EncodedHalfLength) {
        throw CryptoLengthError("bad key size");
    }
    // The salt is the first half as text, matching how EncodePassword salted it.
    std::string derived = HashPassword(password, encodedPassword.substr(0, EncodedHalfLength));
    // CRYPTO_memcmp takes time that does not depend on where the bytes differ; the size check
    // first keeps the compare within derived.
    const bool equal = derived.size() == EncodedHalfLength
        && CRYPTO_memcmp(derived.data(), encodedPassword.data() + EncodedHalfLength, EncodedHalfLength) == 0;
    utils::Wipe(derived);
    return equal;
}

// HMAC-SHA1 of length - 1 message bytes under keyLength - 1 key bytes, as 40 hex characters.
std::string HashMessage(const unsigned char* message, unsigned long length, const char* key, int keyLength)
{
    const std::unique_ptr<EVP_MAC, MacFree> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    if (!mac) {
        throw OpenSSLRuntimeError("HMAC_CTX_new");
    }
    const std::unique_ptr<EVP_MAC_CTX, MacContextFree> context(EVP_MAC_CTX_new(mac.get()));
    if (!context) {
        throw OpenSSLRuntimeError("HMAC_CTX_new");
    }
    // A writable array, since OSSL_PARAM_construct_utf8_string takes a non-const char pointer.
    char digestName[] = "SHA1";
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
        OSSL_PARAM_construct_end(),
    };
    // With sizeof HMAC_SKEY, 33, 32 key bytes reach the MAC; a keyLength of 0 or below gives an
    // empty key.
    const std::size_t keyBytes = keyLength > 0 ? static_cast<std::size_t>(keyLength - 1) : 0;
    if (EVP_MAC_init(context.get(), reinterpret_cast<const unsigned char*>(key), keyBytes, parameters) != 1) {
        throw OpenSSLRuntimeError("HMAC_Init_ex");
    }
    if (EVP_MAC_update(context.get(), message, WithoutNul(length)) != 1) {
        throw OpenSSLRuntimeError("HMAC_Update");
    }
    unsigned char value[EVP_MAX_MD_SIZE];
    std::size_t valueLength = 0;
    if (EVP_MAC_final(context.get(), value, &valueLength, sizeof value) != 1) {
        throw OpenSSLRuntimeError("HMAC_Final");
    }
    // Any length other than 20 bytes throws instead of returning a text of a different size.
    if (valueLength != HmacSha1Length) {
        throw CryptoLengthError("bad digest length");
    }
    return utils::HexText(value, valueLength);
}

std::string HashMessage(const unsigned char* message, unsigned long length)
{
    // The built-in key; its sizeof counts the NUL, which the overload above removes.
    return HashMessage(message, length, HMAC_SKEY, sizeof HMAC_SKEY);
}

std::string HashMessage(const std::string& message)
{
    // Adds one for the NUL that the three-argument overload takes off again.
    return HashMessage(reinterpret_cast<const unsigned char*>(message.c_str()), message.size() + 1);
}

std::string HashUrl(const std::string& url)
{
    // SHA-1 of the exact bytes with no NUL rule: 40 hex characters.
    return DigestText(EVP_sha1(), url.data(), url.size(), "SHA1_Init", "SHA1_Update", "SHA1_Final");
}

void RandomBytes(unsigned char* bytes, unsigned long length)
{
    while (length > 0) {
        // RAND_bytes takes an int count, so larger requests are filled INT_MAX bytes at a time.
        const int chunk = length > static_cast<unsigned long>(INT_MAX) ? INT_MAX : static_cast<int>(length);
        if (RAND_bytes(bytes, chunk) != 1) {
            throw OpenSSLRuntimeError("RAND_bytes");
        }
        bytes += chunk;
        length -= static_cast<unsigned long>(chunk);
    }
}

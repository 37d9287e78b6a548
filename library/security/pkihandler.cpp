/*
 * Encrypts with a public key and decrypts with a private key, taking keys as parsed objects, PEM
 * files or PEM text and reporting each step's failure as an AUTH_CODE value rather than throwing.
 * File and handshake keys pass through the process-wide ParsedKeys cache, which hands every caller
 * a new reference to one parsed key and re-parses only when the file content or passphrase
 * changes. Keys read from caller-supplied text go straight to the loaders without caching. A
 * PkiHandler records its creation time, cut to whole seconds, and also makes the built-in
 * passphrase text and new session key text. Secrets pass through SecretBytes buffers and are wiped
 * when no longer needed.
 */
#include "pkihandler.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iomanip>
#include <locale>
#include <map>
#include <mutex>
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
// Digits printed after the decimal point when getPassphrase formats PassphraseConstant.
constexpr int PassphrasePrecision = 9;

// Deleters so the buffers and key contexts below are freed on every return path.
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
    // Returning 0 means zero passphrase characters were supplied.
    return 0;
}

// Each loader reports a buffer or file that could not be opened, and a
// text that holds no such key, with the codes of its caller's source.
int LoadPublicKey(const Bio& bio, int unopenedCode, int unreadableCode, PkiHandler::Key& slot)
{
    // A BIO that could not be made is reported with the source's code, AUTH_CODE_FOPEN or
    // AUTH_CODE_MEM_BUF.
    if (!bio) {
        return unopenedCode;
    }
    // reset releases any key the slot held before taking the new one or null.
    slot.reset(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    return slot ? AUTH_CODE_SUCCESS : unreadableCode;
}

int LoadPrivateKey(const Bio& bio, int unopenedCode, int unreadableCode, const char* passphrase,
                   PkiHandler::Key& slot)
{
    if (!bio) {
        return unopenedCode;
    }
    // With no callback, the library uses the last argument as the passphrase itself; the
    // const_cast only fits its void pointer parameter.
    slot.reset(passphrase ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, const_cast<char*>(passphrase))
                          : PEM_read_bio_PrivateKey(bio.get(), nullptr, NoPassphrase, nullptr));
    return slot ? AUTH_CODE_SUCCESS : unreadableCode;
}

Bio FileBuffer(const std::string& path)
{
    // Read-only; a missing or unreadable file gives a null BIO.
    return Bio(BIO_new_file(path.c_str(), "r"));
}

// A PEM text with a negative length is read up to its NUL.
Bio TextBuffer(const char* text, int length)
{
    // The BIO reads the caller's memory in place, so text must outlive it.
    return Bio(BIO_new_mem_buf(text, length));
}

// Parsing a 2048-bit key from PEM costs most of a millisecond, and every
// handshake makes a handler of its own: each key text and each key file is
// parsed once per process, and every handler shares the one parsed key (the
// library counts its references). A key file whose content changed, or a
// different passphrase, is parsed again; what failed to parse is not kept,
// so its error is reported every time.
class ParsedKeys
{
public:
    // Built on first call; a function-local static is initialised once even when threads race to
    // it.
    static ParsedKeys& instance()
    {
        // Never destroyed: at exit the crypto library may already have shut
        // down, and freeing keys after that is not safe.
        static ParsedKeys* const keys = new ParsedKeys;
        return *keys;
    }

    // source names where the key came from and stamp what it held; a cached key is reused only
    // when both match.
    template <typename Parse>
    int load(const std::string& source, const std::string& stamp, PkiHandler::Key& slot, Parse parse)
    {
        {
            // The lock covers only the lookup; parsing happens outside it so a slow parse does not
            // hold up other handlers.
            const std::lock_guard lock(m_mutex);
            const auto found = m_keys.find(source);
            // up_ref adds the reference that slot takes below; if it fails the key is parsed
            // afresh.
            if (found != m_keys.end() && found->second.stamp == stamp && EVP_PKEY_up_ref(found->second.key.get())) {
                slot.reset(found->second.key.get());
                return AUTH_CODE_SUCCESS;
            }
        }
        // Two threads missing the same entry both parse; the later insert replaces the earlier,
        // whose key lives on in its own slot.
        const int code = parse(slot);
        // A second reference for the cache, so the slot and the cached entry each free their own.
        if (code == AUTH_CODE_SUCCESS && EVP_PKEY_up_ref(slot.get())) {
            const std::lock_guard lock(m_mutex);
            // Overwrites any stale entry for this source, releasing that entry's reference.
            m_keys[source] = Entry{stamp, PkiHandler::Key(slot.get())};
        }
        return code;
    }

private:
    struct Entry {
        std::string stamp;
        PkiHandler::Key key;
    };
    // Guards the map only, not the keys it holds.
    std::mutex m_mutex;
    std::map<std::string, Entry> m_keys;
};

// Stands for bytes in a cache key without keeping them.
std::string DigestStamp(const char* bytes, std::size_t size)
{
    // SHA-256 gives 64 hex characters; a failed digest gives empty text.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes, size, digest, &length, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    return utils::HexText(digest, length);
}

std::string PassphraseStamp(const char* passphrase)
{
    // A null passphrase stamps as "none", a 4-character text that no 64-character digest can
    // equal.
    return passphrase == nullptr ? std::string("none") : DigestStamp(passphrase, std::strlen(passphrase));
}

// A key file is read whole and its content names the parsed key: a file
// replaced on disk, however quickly, is parsed again. No key file comes near
// this size.
constexpr std::size_t MaxKeyFileSize = 1024 * 1024;

// The file's bytes, wiped when they go: a private key file may hold its key
// unencrypted.
struct FileText {
    // The file's bytes, at most MaxKeyFileSize plus the one byte that shows a file is too large.
    std::string bytes;
    // Tells a file that could not be opened from one that opened but was empty.
    bool opened = false;
    ~FileText() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

void ReadKeyFile(const std::string& path, FileText& text)
{
    // Opened here and closed when file goes at return.
    const Bio file = FileBuffer(path);
    if (!file) {
        return;
    }
    text.opened = true;
    // One byte past the limit: a 1048577-byte file fills the buffer and LoadKeyFile then rejects
    // it.
    text.bytes.resize(MaxKeyFileSize + 1);
    std::size_t length = 0;
    int got = 0;
    // Stops at end of file or on a read error, where BIO_read returns zero or less, or when the
    // buffer is full.
    while (length < text.bytes.size() &&
           (got = BIO_read(file.get(), text.bytes.data() + length, static_cast<int>(text.bytes.size() - length))) > 0) {
        length += static_cast<std::size_t>(got);
    }
    // Shrinking keeps the old capacity, and the destructor wipes only up to size(), so the unused
    // tail is wiped now.
    OPENSSL_cleanse(text.bytes.data() + length, text.bytes.size() - length);
    text.bytes.resize(length);
}

// The whole content, a zero byte in it included.
std::string ContentStamp(const std::string& bytes)
{
    return DigestStamp(bytes.data(), bytes.size());
}

// The cache source is kind plus path, so one path loaded as public and as private keeps two
// separate entries.
template <typename Load>
int LoadKeyFile(const char* kind, const std::string& path, const std::string& extraStamp, int unreadableCode,
                PkiHandler::Key& slot, Load load)
{
    FileText text;
    ReadKeyFile(path, text);
    if (!text.opened) {
        // The file could not be opened, whatever kind of key was expected.
        return AUTH_CODE_FOPEN;
    }
    if (text.bytes.size() > MaxKeyFileSize) {
        // An oversized file is reported as one holding no such key.
        return unreadableCode;
    }
    // The stamp is the content digest, a space and the extra stamp, so a changed file or a new
    // passphrase misses the cache.
    return ParsedKeys::instance().load(std::string(kind) + path, ContentStamp(text.bytes) + ' ' + extraStamp, slot,
                                       [&text, &load](PkiHandler::Key& key) {
                                           // Parses the copy already read instead of reopening the
                                           // path, so the parsed key is the one the stamp names;
                                           // its size fits an int after the check above.
                                           return load(TextBuffer(text.bytes.data(),
                                                                  static_cast<int>(text.bytes.size())),
                                                       key);
                                       });
}

// Public keys need no passphrase, so their extra stamp is empty.
int LoadPublicKeyFile(const std::string& path, PkiHandler::Key& slot)
{
    return LoadKeyFile("public file ", path, std::string(), AUTH_CODE_READ_PUBLIC_KEY, slot,
                       [](const Bio& bio, PkiHandler::Key& key) {
                           return LoadPublicKey(bio, AUTH_CODE_FOPEN, AUTH_CODE_READ_PUBLIC_KEY, key);
                       });
}

// The passphrase's stamp joins the content's, so the same file under another passphrase is parsed
// again.
int LoadPrivateKeyFile(const std::string& path, const char* passphrase, PkiHandler::Key& slot)
{
    return LoadKeyFile("private file ", path, PassphraseStamp(passphrase), AUTH_CODE_READ_PRIVATE_KEY, slot,
                       [passphrase](const Bio& bio, PkiHandler::Key& key) {
                           return LoadPrivateKey(bio, AUTH_CODE_FOPEN, AUTH_CODE_READ_PRIVATE_KEY, passphrase, key);
                       });
}

}  // namespace

// Releases one reference; the key goes only when the cache and every handler have let go.
void PkiHandler::KeyFree::operator()(EVP_PKEY* key) const
{
    EVP_PKEY_free(key);
}

boost::posix_time::ptime PkiHandler::UniversalTime()
{
    // The process-wide clock, so a pinned "now" reaches the handshakes too.
    return utils::Clock::universalTime();
}

// A special value such as not_a_date_time is kept whole; otherwise 12:00:05.750 becomes 12:00:05.
PkiHandler::PkiHandler(const Clock& clock)
{
    const boost::posix_time::ptime now = clock();
    m_timestamp = now.is_special()
        ? now
        : boost::posix_time::ptime(now.date(), boost::posix_time::seconds(now.time_of_day().total_seconds()));
}

PkiHandler::~PkiHandler() = default;

// plaintext is NUL-terminated text; its strlen bytes are encrypted and the NUL is not.
int PkiHandler::encryptDataWithPublicKey(const unsigned char* plaintext, utils::SecretBytes& out,
                                         std::size_t& outLength, EVP_PKEY* key)
{
    outLength = 0;
    // A null key and a failed context both give AUTH_CODE_PKEY_CTX_NEW.
    const KeyContext context(key ? EVP_PKEY_CTX_new(key, nullptr) : nullptr);
    if (!context) {
        return AUTH_CODE_PKEY_CTX_NEW;
    }
    if (EVP_PKEY_encrypt_init(context.get()) <= 0) {
        return AUTH_CODE_ENCRYPT_INIT;
    }
    // A null plaintext is checked only after the key is set up, so a bad key is reported first.
    if (!plaintext) {
        return AUTH_CODE_ENCRYPT;
    }
    const std::size_t plaintextLength = std::strlen(reinterpret_cast<const char*>(plaintext));
    std::size_t size = 0;
    // The first call, with no output buffer, only asks for the largest size the result can have.
    if (EVP_PKEY_encrypt(context.get(), nullptr, &size, plaintext, plaintextLength) <= 0) {
        return AUTH_CODE_ENCRYPT;
    }
    // Replaces whatever out held with a buffer of that size.
    out = utils::SecretBytes(size);
    if (EVP_PKEY_encrypt(context.get(), out.data(), &size, plaintext, plaintextLength) <= 0) {
        return AUTH_CODE_ENCRYPT;
    }
    // The second call may write fewer bytes than it asked for; outLength is the count written.
    outLength = size;
    return AUTH_CODE_SUCCESS;
}

// Lets char text be passed directly; it forwards to the overload above.
int PkiHandler::encryptDataWithPublicKey(const char* plaintext, utils::SecretBytes& out, std::size_t& outLength,
                                         EVP_PKEY* key)
{
    return encryptDataWithPublicKey(reinterpret_cast<const unsigned char*>(plaintext), out, outLength, key);
}

// The file's key comes through the cache; this call's reference is freed when key goes.
int PkiHandler::encryptDataWithPublicKey(const unsigned char* plaintext, utils::SecretBytes& out,
                                         std::size_t& outLength, const std::string& publicKeyFile)
{
    Key key;
    const int code = LoadPublicKeyFile(publicKeyFile, key);
    return code != AUTH_CODE_SUCCESS ? code : encryptDataWithPublicKey(plaintext, out, outLength, key.get());
}

int PkiHandler::encryptDataWithPublicKey(const char* plaintext, utils::SecretBytes& out, std::size_t& outLength,
                                         const std::string& publicKeyFile)
{
    return encryptDataWithPublicKey(reinterpret_cast<const unsigned char*>(plaintext), out, outLength, publicKeyFile);
}

// Text keys skip the cache and are parsed on every call; a negative length reads up to the NUL.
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

// The same two-call pattern as encryption: ask the size, then decrypt into a buffer of that size.
int PkiHandler::decryptEncryptedDataWithPrivateKey(const unsigned char* ciphertext, std::size_t length,
                                                   utils::SecretBytes& out, std::size_t& outLength, EVP_PKEY* key)
{
    outLength = 0;
    // A null key gives AUTH_CODE_PKEY_CTX_NEW, as for encryption.
    const KeyContext context(key ? EVP_PKEY_CTX_new(key, nullptr) : nullptr);
    if (!context) {
        return AUTH_CODE_PKEY_CTX_NEW;
    }
    if (EVP_PKEY_decrypt_init(context.get()) <= 0) {
        return AUTH_CODE_DECRYPT_INIT;
    }
    // One RSA block is all a field may hold; anything longer is not ours.
    if (!ciphertext || length == 0 || length > static_cast<std::size_t>(EVP_PKEY_get_size(key))) {
        // With a 2048-bit key EVP_PKEY_get_size gives 256, so a 257-byte field, or an empty one,
        // stops here.
        return AUTH_CODE_DECRYPT;
    }
    std::size_t size = 0;
    if (EVP_PKEY_decrypt(context.get(), nullptr, &size, ciphertext, length) <= 0) {
        return AUTH_CODE_DECRYPT;
    }
    out = utils::SecretBytes(size);
    if (EVP_PKEY_decrypt(context.get(), out.data(), &size, ciphertext, length) <= 0) {
        // A failed decryption leaves no partial plaintext in out.
        out.clear();
        return AUTH_CODE_DECRYPT;
    }
    // Padding comes off, so outLength is usually below the buffer size.
    outLength = size;
    return AUTH_CODE_SUCCESS;
}

int PkiHandler::decryptEncryptedDataWithPrivateKey(const char* ciphertext, std::size_t length, utils::SecretBytes& out,
                                                   std::size_t& outLength, EVP_PKEY* key)
{
    return decryptEncryptedDataWithPrivateKey(reinterpret_cast<const unsigned char*>(ciphertext), length, out,
                                              outLength, key);
}

// The private key file is cached under its content and the passphrase's stamp.
int PkiHandler::decryptEncryptedDataWithPrivateKey(const unsigned char* ciphertext, std::size_t length,
                                                   utils::SecretBytes& out, std::size_t& outLength,
                                                   const std::string& privateKeyFile, const char* passphrase)
{
    Key key;
    const int code = LoadPrivateKeyFile(privateKeyFile, passphrase, key);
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

// Parsed from the caller's text on every call, outside the cache.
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

// The public key is loaded first; if it fails, privateKey is left as it was.
int PkiHandler::perpetualKeysMode(const std::string& privateKeyFile, const std::string& publicKeyFile,
                                  Key& privateKey, Key& publicKey, const char* passphrase) const
{
    const int code = LoadPublicKeyFile(publicKeyFile, publicKey);
    if (code != AUTH_CODE_SUCCESS) {
        return code;
    }
    return LoadPrivateKeyFile(privateKeyFile, passphrase, privateKey);
}

// Both texts must end in a NUL and become part of the cache source, so every distinct key text is
// parsed once per process.
int PkiHandler::ephemeralKeysMode(const char* privateKeyText, const char* publicKeyText, Key& privateKey,
                                  Key& publicKey) const
{
    const int code = ParsedKeys::instance().load(
        std::string("public text ") + publicKeyText, std::string(), publicKey, [publicKeyText](Key& key) {
            // Unreadable public text reports AUTH_CODE_READ_BIO_PUBLIC_KEY, the code kept for
            // handshake keys.
            return LoadPublicKey(TextBuffer(publicKeyText, -1), AUTH_CODE_MEM_BUF, AUTH_CODE_READ_BIO_PUBLIC_KEY, key);
        });
    if (code != AUTH_CODE_SUCCESS) {
        return code;
    }
    // The built-in passphrase; its stamp joins the cache entry for the private text.
    const std::string passphrase = getPassphrase();
    return ParsedKeys::instance().load(
        std::string("private text ") + privateKeyText, PassphraseStamp(passphrase.c_str()), privateKey,
        [privateKeyText, &passphrase](Key& key) {
            return LoadPrivateKey(TextBuffer(privateKeyText, -1), AUTH_CODE_MEM_BUF, AUTH_CODE_READ_PRIVATE_KEY,
                                  passphrase.c_str(), key);
        });
}

// The classic locale keeps '.' as the decimal separator whatever the user's locale, so the text is
// the same on every machine.
std::string PkiHandler::getPassphrase() const
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::fixed << std::setprecision(PassphrasePrecision) << PassphraseConstant;
    return stream.str();
}

// Gives "\x" and 32 lower-case hex characters, 34 in all; bytes 0x0A and 0xFF start it as
// "\x0aff", and a failed generator gives empty text.
std::string PkiHandler::newEncryptionKey() const
{
    unsigned char key[AES_EKEY_BLOCK_SIZE];
    if (RAND_bytes(key, static_cast<int>(AES_EKEY_BLOCK_SIZE)) != 1) {
        return {};
    }
    std::string text = "\\x" + utils::HexText(key, AES_EKEY_BLOCK_SIZE);
    // The raw bytes are wiped once their text exists; the text holds the only copy.
    OPENSSL_cleanse(key, sizeof key);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

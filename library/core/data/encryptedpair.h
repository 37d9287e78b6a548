#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "authenticateuserreply3.pb.h"
#include "user3.pb.h"

namespace common {

// Decrypts one RSA ciphertext into its plaintext; returns 0 on success or
// the non-zero result code of the failure. The security handlers supply it.
using PairDecryptor = std::function<int(std::string_view ciphertext, std::string& plaintext)>;

enum class PairError {
    None,
    BadLength,     // the _len field is not the ciphertext field's (non-zero) size
    NotDecrypted,  // the decryptor returned a non-zero result code
    BadNumber,     // not a whole decimal text of a signed 32-bit value
    BadText,       // a text value that is not UTF-8
    BadKeyText,    // not "\x" and 32 hexadecimal digits
};

// Outcome of reading encrypted pairs: the first pair that failed, and why.
struct PairReadResult {
    PairError error = PairError::None;
    int decryptResult = 0;  // the decryptor's own code, when error is NotDecrypted
    std::string_view field; // name of the ciphertext field of the failing pair

    explicit operator bool() const noexcept { return error == PairError::None; }
};

// The ciphertext an encrypted pair names: the whole field, whose size the
// `length` must state exactly. A length of 0 or less, or one that disagrees
// with the field either way, makes the pair unusable: nothing of it may be
// decrypted.
std::optional<std::string_view> CiphertextOfPair(const std::string& ciphertext, std::int32_t length) noexcept;

// Checks the pair's length and decrypts it into plaintext.
PairReadResult DecryptPair(const std::string& ciphertext, std::int32_t length, const PairDecryptor& decrypt,
                           std::string& plaintext);

// A decimal text as the server sends numbers: an optional minus sign and
// digits, nothing before or after, within the signed 32-bit range.
std::optional<std::int32_t> ParseDecimalInt32(std::string_view text) noexcept;

// The session key text "\x" followed by 32 hexadecimal digits in either case;
// the first two characters are not looked at. False, with key zeroed, for
// any other text.
bool DecodeEncryptionKeyText(std::string_view text, std::array<std::uint8_t, 16>& key) noexcept;

// The three session values of a log-on reply. Holds the session key, so it
// cannot be copied and wipes itself when destroyed.
struct SessionValues {
    std::string serverTimestamp;
    std::string encryptionKeyText;
    std::array<std::uint8_t, 16> encryptionKey{};
    std::string sessionIdText;
    std::int32_t sessionId = 0;

    SessionValues() = default;
    SessionValues(const SessionValues&) = delete;
    SessionValues& operator=(const SessionValues&) = delete;
    SessionValues(SessionValues&&) = default;
    SessionValues& operator=(SessionValues&&) = default;
    ~SessionValues();
};

// Decrypts the 26 pairs of a log-on reply, in field-number order: the server
// time stamp, the session key and the session id, then the user's record with
// every field and every field of its security descriptor set. Stops at the
// first pair that fails; then neither session nor user is touched, so no part
// of a malformed reply can be installed. The flags are the caller's to test.
PairReadResult ReadAuthenticateUserReply(const brel::data::AuthenticateUserReply& reply, const PairDecryptor& decrypt,
                                         SessionValues& session, brel::data::User& user);

}  // namespace common

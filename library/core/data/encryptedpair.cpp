/*
 * Decrypts the encrypted pairs of a log-on reply into session values and a user record.
 * DecryptPair checks a pair's stated length through CiphertextOfPair and passes the bytes to the
 * caller's decryptor. ReadAuthenticateUserReply reads the three session pairs, then walks the
 * UserPairs table, whose rows give each field name, member-function pointers to the reply's
 * ciphertext and length accessors, a kind that picks UTF-8 checking or decimal parsing, and a
 * store function that writes the value into the record. The first failure ends the read and is
 * reported with its field name. Key material and password copies are cleansed with OPENSSL_cleanse
 * before their holders go away.
 */
#include "encryptedpair.h"

#include <charconv>
#include <utility>

#include <QByteArrayView>
#include <openssl/crypto.h>

namespace common {

namespace {

using brel::data::AuthenticateUserReply;
using brel::data::User;

// Overwrites the whole allocated buffer, not just the current size, because bytes of an earlier,
// longer content can still lie past size(); clear then empties the string but keeps that wiped
// buffer.
void Wipe(std::string& text) noexcept
{
    if (text.capacity() != 0) {
        OPENSSL_cleanse(text.data(), text.capacity());
    }
    text.clear();
}

// Wipes the scratch plaintext however the reading ends.
struct WipedText {
    std::string text;
    ~WipedText() { Wipe(text); }
};

// Text values are checked as UTF-8 and stored as they are; Number and BitWord both parse as signed
// 32-bit decimals, and BitWord's store casts the result to unsigned, so "-1" is stored as
// 4294967295.
enum class Kind { Number, BitWord, Text };

// One row of the user table: the field name reported on failure, pointers to the reply's const
// accessors for the ciphertext and its length (called as (reply.*ciphertext)()), the kind, and a
// store that receives both the text and the parsed number and uses the one its kind supplies.
struct UserPair {
    std::string_view field;
    const std::string& (AuthenticateUserReply::*ciphertext)() const;
    std::int32_t (AuthenticateUserReply::*length)() const;
    Kind kind;
    void (*store)(User& user, const std::string& text, std::int32_t number);
};

// The user's pairs in field-number order (the e-mail pair, numbered 1235,
// travels between the description and the properties).
const std::array<UserPair, 23>& UserPairs()
{
    // clang-format off
    static const std::array<UserPair, 23> pairs = {{
        {"encrypted_user_id", &AuthenticateUserReply::encrypted_user_id,
         &AuthenticateUserReply::encrypted_user_id_len, Kind::Number,
         [](User& u, const std::string&, std::int32_t n) { u.set_user_id(n); }},
        {"encrypted_user_group_id", &AuthenticateUserReply::encrypted_user_group_id,
         &AuthenticateUserReply::encrypted_user_group_id_len, Kind::Number,
         [](User& u, const std::string&, std::int32_t n) { u.set_user_group_id(n); }},
        {"encrypted_user_name", &AuthenticateUserReply::encrypted_user_name,
         &AuthenticateUserReply::encrypted_user_name_len, Kind::Text,
         [](User& u, const std::string& t, std::int32_t) { u.set_user_name(t); }},
        {"encrypted_user_last_name", &AuthenticateUserReply::encrypted_user_last_name,
         &AuthenticateUserReply::encrypted_user_last_name_len, Kind::Text,
         [](User& u, const std::string& t, std::int32_t) { u.set_user_last_name(t); }},
        {"encrypted_user_first_name", &AuthenticateUserReply::encrypted_user_first_name,
         &AuthenticateUserReply::encrypted_user_first_name_len, Kind::Text,
         [](User& u, const std::string& t, std::int32_t) { u.set_user_first_name(t); }},
        {"encrypted_user_middle_name", &AuthenticateUserReply::encrypted_user_middle_name,
         &AuthenticateUserReply::encrypted_user_middle_name_len, Kind::Text,
         [](User& u, const std::string& t, std::int32_t) { u.set_user_middle_name(t); }},
        {"encrypted_user_description", &AuthenticateUserReply::encrypted_user_description,
         &AuthenticateUserReply::encrypted_user_description_len, Kind::Text,
         [](User& u, const std::string& t, std::int32_t) { u.set_user_description(t); }},
        {"encrypted_user_email_address", &AuthenticateUserReply::encrypted_user_email_address,
         &AuthenticateUserReply::encrypted_user_email_address_len, Kind::Text,
         [](User& u, const std::string& t, std::int32_t) { u.set_user_email_address(t); }},
        {"encrypted_user_properties", &AuthenticateUserReply::encrypted_user_properties,
         &AuthenticateUserReply::encrypted_user_properties_len, Kind::BitWord,
         [](User& u, const std::string&, std::int32_t n) { u.set_user_properties(static_cast<std::uint32_t>(n)); }},
        {"encrypted_user_creation_date", &AuthenticateUserReply::encrypted_user_creation_date,
         &AuthenticateUserReply::encrypted_user_creation_date_len, Kind::Text,
         [](User& u, const std::string& t, std::int32_t) { u.set_user_creation_date(t); }},
        {"encrypted_active", &AuthenticateUserReply::encrypted_active,
         &AuthenticateUserReply::encrypted_active_len, Kind::BitWord,
         [](User& u, const std::string&, std::int32_t n) {
             // mutable_user_security_descriptor creates the descriptor on first use, so the
             // record's descriptor exists as soon as any descriptor pair is stored.
             u.mutable_user_security_descriptor()->set_active(static_cast<std::uint32_t>(n)); }},
        {"encrypted_active_region", &AuthenticateUserReply::encrypted_active_region,
         &AuthenticateUserReply::encrypted_active_region_len, Kind::Text,
         [](User& u, const std::string& t, std::int32_t) { u.mutable_user_security_descriptor()->set_active_region(t); }},
        {"encrypted_active_from", &AuthenticateUserReply::encrypted_active_from,
         &AuthenticateUserReply::encrypted_active_from_len, Kind::Text,
         [](User& u, const std::string& t, std::int32_t) { u.mutable_user_security_descriptor()->set_active_from(t); }},
        {"encrypted_active_to", &AuthenticateUserReply::encrypted_active_to,
         &AuthenticateUserReply::encrypted_active_to_len, Kind::Text,
         [](User& u, const std::string& t, std::int32_t) { u.mutable_user_security_descriptor()->set_active_to(t); }},
        {"encrypted_audits", &AuthenticateUserReply::encrypted_audits,
         &AuthenticateUserReply::encrypted_audits_len, Kind::BitWord,
         [](User& u, const std::string&, std::int32_t n) {
             u.mutable_user_security_descriptor()->set_audits(static_cast<std::uint32_t>(n)); }},
        {"encrypted_password", &AuthenticateUserReply::encrypted_password,
         &AuthenticateUserReply::encrypted_password_len, Kind::Text,
         [](User& u, const std::string& t, std::int32_t) { u.mutable_user_security_descriptor()->set_password(t); }},
        {"encrypted_permissions", &AuthenticateUserReply::encrypted_permissions,
         &AuthenticateUserReply::encrypted_permissions_len, Kind::BitWord,
         [](User& u, const std::string&, std::int32_t n) {
             u.mutable_user_security_descriptor()->set_permissions(static_cast<std::uint32_t>(n)); }},
        {"encrypted_session_duration", &AuthenticateUserReply::encrypted_session_duration,
         &AuthenticateUserReply::encrypted_session_duration_len, Kind::Number,
         [](User& u, const std::string&, std::int32_t n) { u.mutable_user_security_descriptor()->set_session_duration(n); }},
        {"encrypted_expiration_date", &AuthenticateUserReply::encrypted_expiration_date,
         &AuthenticateUserReply::encrypted_expiration_date_len, Kind::Text,
         [](User& u, const std::string& t, std::int32_t) { u.mutable_user_security_descriptor()->set_expiration_date(t); }},
        {"encrypted_expiration_action", &AuthenticateUserReply::encrypted_expiration_action,
         &AuthenticateUserReply::encrypted_expiration_action_len, Kind::BitWord,
         [](User& u, const std::string&, std::int32_t n) {
             u.mutable_user_security_descriptor()->set_expiration_action(static_cast<std::uint32_t>(n)); }},
        {"encrypted_user_security_descriptor_password_length",
         &AuthenticateUserReply::encrypted_user_security_descriptor_password_length,
         &AuthenticateUserReply::encrypted_user_security_descriptor_password_length_len, Kind::Number,
         [](User& u, const std::string&, std::int32_t n) { u.set_user_security_descriptor_password_length(n); }},
        {"encrypted_user_folder_id", &AuthenticateUserReply::encrypted_user_folder_id,
         &AuthenticateUserReply::encrypted_user_folder_id_len, Kind::Number,
         [](User& u, const std::string&, std::int32_t n) { u.set_user_folder_id(n); }},
        {"encrypted_user_message_folder_id", &AuthenticateUserReply::encrypted_user_message_folder_id,
         &AuthenticateUserReply::encrypted_user_message_folder_id_len, Kind::Number,
         [](User& u, const std::string&, std::int32_t n) { u.set_user_message_folder_id(n); }},
    }};
    // clang-format on
    return pairs;
}

// Only the NotDecrypted failure passes a decryptResult; every other error keeps 0.
PairReadResult Failure(PairError error, std::string_view field, int decryptResult = 0)
{
    return PairReadResult{error, decryptResult, field};
}

// Accepts digits in either case: 'b' and 'B' both give 11, while any other character gives -1,
// which the key decoder takes as failure.
int HexDigitValue(char c) noexcept
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<std::string_view> CiphertextOfPair(const std::string& ciphertext, std::int32_t length) noexcept
{
    // Testing length <= 0 first keeps a negative length out of the size_t cast; the equality then
    // refuses any length that is short or long, so a 256-byte field needs exactly 256.
    if (length <= 0 || static_cast<std::size_t>(length) != ciphertext.size()) {
        return std::nullopt;
    }
    // The view borrows ciphertext's buffer and is valid only while that string lives unchanged.
    return std::string_view(ciphertext.data(), static_cast<std::size_t>(length));
}

// Leaves the result's field empty for the caller to name; on failure nothing here clears
// plaintext.
PairReadResult DecryptPair(const std::string& ciphertext, std::int32_t length, const PairDecryptor& decrypt,
                           std::string& plaintext)
{
    const auto span = CiphertextOfPair(ciphertext, length);
    if (!span) {
        return Failure(PairError::BadLength, {});
    }
    if (const int result = decrypt(*span, plaintext); result != 0) {
        return Failure(PairError::NotDecrypted, {}, result);
    }
    return {};
}

std::optional<std::int32_t> ParseDecimalInt32(std::string_view text) noexcept
{
    // from_chars takes no sign but minus and no leading white space; checking
    // that it consumed everything refuses trailing junk.
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    // An empty text fails with invalid_argument and "2147483648" with result_out_of_range, while
    // "-2147483648" parses.
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

bool DecodeEncryptionKeyText(std::string_view text, std::array<std::uint8_t, 16>& key) noexcept
{
    constexpr std::size_t Prefix = 2;
    // Exactly 2 + 2 * 16 = 34 characters: the two-character prefix, then two hex digits per key
    // byte.
    if (text.size() != Prefix + 2 * key.size()) {
        OPENSSL_cleanse(key.data(), key.size());
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int high = HexDigitValue(text[Prefix + 2 * i]);
        const int low = HexDigitValue(text[Prefix + 2 * i + 1]);
        if (high < 0 || low < 0) {
            // Bytes decoded before the bad digit are zeroed too, so a failure never leaves part of
            // a key behind.
            OPENSSL_cleanse(key.data(), key.size());
            return false;
        }
        // High digit first: "1f" gives 1 << 4 | 15 = 31.
        key[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

SessionValues::~SessionValues()
{
    Wipe(encryptionKeyText);
    // A defaulted move copies this array rather than emptying it, so a moved-from SessionValues
    // still holds the key until this cleanse runs.
    OPENSSL_cleanse(encryptionKey.data(), encryptionKey.size());
}

PairReadResult ReadAuthenticateUserReply(const AuthenticateUserReply& reply, const PairDecryptor& decrypt,
                                         SessionValues& session, User& user)
{
    // Decoding into these locals is how the caller's session and user stay untouched on failure:
    // only the last steps move the results out.
    SessionValues values;
    WipedText plaintext;

    // DecryptPair leaves the field empty, so this names it; every name passed in is a string
    // literal, so the view in the result stays valid after return.
    auto read = [&](std::string_view field, const std::string& ciphertext, std::int32_t length,
                    std::string& into) -> PairReadResult {
        PairReadResult result = DecryptPair(ciphertext, length, decrypt, into);
        result.field = field;
        return result;
    };

    if (auto r = read("encrypted_server_time_stamp", reply.encrypted_server_time_stamp(),
                      reply.encrypted_server_time_stamp_len(), values.serverTimestamp);
        !r) {
        return r;
    }
    if (auto r = read("encrypted_encryption_key", reply.encrypted_encryption_key(),
                      reply.encrypted_encryption_key_len(), values.encryptionKeyText);
        !r) {
        return r;
    }
    // The key text is checked as soon as it is decrypted, so a bad key stops the read before the
    // session id or any user pair is decrypted.
    if (!DecodeEncryptionKeyText(values.encryptionKeyText, values.encryptionKey)) {
        return Failure(PairError::BadKeyText, "encrypted_encryption_key");
    }
    if (auto r = read("encrypted_session_id", reply.encrypted_session_id(), reply.encrypted_session_id_len(),
                      values.sessionIdText);
        !r) {
        return r;
    }
    // Both forms are kept: the decrypted text in sessionIdText and its value in sessionId.
    const auto sessionId = ParseDecimalInt32(values.sessionIdText);
    if (!sessionId) {
        return Failure(PairError::BadNumber, "encrypted_session_id");
    }
    values.sessionId = *sessionId;

    User record;
    for (const UserPair& pair : UserPairs()) {
        // Clearing first hands each decryptor call an empty string, whatever the previous pair
        // left, while keeping the buffer that WipedText wipes at the end.
        plaintext.text.clear();
        if (auto r = read(pair.field, (reply.*pair.ciphertext)(), (reply.*pair.length)(), plaintext.text); !r) {
            // The password pair precedes several others, so a failure at encrypted_permissions,
            // say, leaves a stored password in record; it is wiped before record is destroyed, as
            // at the other two failure exits.
            Wipe(*record.mutable_user_security_descriptor()->mutable_password());
            return r;
        }
        std::int32_t number = 0;
        if (pair.kind == Kind::Text) {
            // A text field that is not UTF-8 would make every later message
            // that carries the record fail to parse at its receiver.
            if (!QByteArrayView(plaintext.text.data(), static_cast<qsizetype>(plaintext.text.size())).isValidUtf8()) {
                Wipe(*record.mutable_user_security_descriptor()->mutable_password());
                return Failure(PairError::BadText, pair.field);
            }
        } else {
            const auto parsed = ParseDecimalInt32(plaintext.text);
            if (!parsed) {
                Wipe(*record.mutable_user_security_descriptor()->mutable_password());
                return Failure(PairError::BadNumber, pair.field);
            }
            number = *parsed;
        }
        // Store runs only after the value has passed its kind's check, so no text that is not
        // UTF-8 and no unparsed number reaches the record.
        pair.store(record, plaintext.text, number);
    }

    session = std::move(values);
    // Swap hands the new record to user and leaves the caller's former user in record, so the wipe
    // below clears that old password before record is destroyed.
    user.Swap(&record);
    Wipe(*record.mutable_user_security_descriptor()->mutable_password());
    return {};
}

}  // namespace common

// Reading the RSA-encrypted pairs of the log-on reply. The decryptor here is
// a stand-in for RSA: a ciphertext is "RSA:" followed by the plaintext, and
// anything else fails with result code 7. What is under test is the pair
// handling around it: lengths, order, numbers, texts and the all-or-nothing
// result.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "encryptedpair.h"

namespace {

using brel::data::AuthenticateUserReply;
using brel::data::User;
using common::PairError;

// Checks the reading of the log-on reply's encrypted pairs. CiphertextOfPair picks the bytes a
// pair's length names, and DecryptPair passes them to a decryptor. ParseDecimalInt32 and
// DecodeEncryptionKeyText turn plaintexts into numbers and the key. ReadAuthenticateUserReply
// walks every pair into SessionValues and a User. The decryptor used here accepts only ciphertext
// that begins with "RSA:" and returns the rest, so SetPair builds each pair as that prefix plus
// plaintext, with a length four larger. A failed read must leave the caller's session and user
// untouched, which SetSentinels and ExpectSentinels check.
constexpr int NotOurCiphertext = 7;

// substr on a string_view never throws here, so a shorter ciphertext such as "XYZ" just compares
// unequal and fails with 7.
int StandInDecrypt(std::string_view ciphertext, std::string& plaintext)
{
    if (ciphertext.substr(0, 4) != "RSA:") {
        return NotOurCiphertext;
    }
    plaintext.assign(ciphertext.substr(4));
    return 0;
}

// ---------------------------------------------------------------- one pair

struct LengthCase {
    // fieldSize is the ciphertext field's size, length the length the pair claims, and usable
    // whether a span is expected.
    const char* name;
    std::size_t fieldSize;
    std::int32_t length;
    bool usable;
};

class PairLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(PairLengthTest, TakesExactlyLenBytesAndNeverReadsPastTheField)
{
    // The span must point into the field itself and be exactly length bytes long.
    const std::string field(GetParam().fieldSize, 'c');
    const auto span = common::CiphertextOfPair(field, GetParam().length);
    ASSERT_EQ(span.has_value(), GetParam().usable);
    if (span) {
        EXPECT_EQ(span->data(), field.data());
        EXPECT_EQ(span->size(), static_cast<std::size_t>(GetParam().length));
    }
}

// Only a length equal to the field size is usable; 255 of 256 fails as well as 0, negatives and
// anything beyond the field, and an empty field is never usable.
INSTANTIATE_TEST_SUITE_P(
    Lengths, PairLengthTest,
    ::testing::Values(LengthCase{"WholeField", 256, 256, true}, LengthCase{"ShorterThanField", 256, 255, false},
                      LengthCase{"OneByte", 1, 1, true}, LengthCase{"Zero", 256, 0, false},
                      LengthCase{"Negative", 256, -1, false}, LengthCase{"MostNegative", 256, INT_MIN, false},
                      LengthCase{"OneBeyondField", 256, 257, false}, LengthCase{"Largest", 256, INT_MAX, false},
                      LengthCase{"EmptyFieldZero", 0, 0, false}, LengthCase{"EmptyFieldOne", 0, 1, false}),
    [](const ::testing::TestParamInfo<LengthCase>& c) { return std::string(c.param.name); });

TEST(DecryptPair, UnusableLengthNeverReachesTheDecryptor)
{
    // A length of -4 must stop the pair as BadLength before the decryptor is called, so calls
    // stays 0.
    int calls = 0;
    std::string plaintext;
    const auto result = common::DecryptPair("RSA:x", -4,
                                            [&](std::string_view, std::string&) {
                                                ++calls;
                                                return 0;
                                            },
                                            plaintext);
    EXPECT_EQ(result.error, PairError::BadLength);
    EXPECT_EQ(calls, 0);
}

TEST(DecryptPair, DecryptorFailureKeepsItsResultCode)
{
    std::string plaintext;
    // The length 3 matches "XYZ", so the pair reaches the decryptor, whose code 7 is kept beside
    // NotDecrypted.
    const auto result = common::DecryptPair("XYZ", 3, StandInDecrypt, plaintext);
    EXPECT_EQ(result.error, PairError::NotDecrypted);
    EXPECT_EQ(result.decryptResult, NotOurCiphertext);
}

// ------------------------------------------------------------------ numbers

struct NumberCase {
    const char* name;
    std::string text;
    // nullopt marks a text that must be rejected.
    std::optional<std::int32_t> value;
};

class DecimalTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DecimalTextTest, AcceptsOnlyAWholeSigned32BitDecimal)
{
    EXPECT_EQ(common::ParseDecimalInt32(GetParam().text), GetParam().value);
}

// Accepted are an optional minus and then ASCII digits only, leading zeros allowed and -0 read as
// 0, within INT_MIN to INT_MAX; plus signs, spaces, hex, exponents, fractions and an embedded NUL
// all fail.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalTextTest,
    ::testing::Values(NumberCase{"Zero", "0", 0}, NumberCase{"MinusZero", "-0", 0}, NumberCase{"Id", "42", 42},
                      NumberCase{"LeadingZeros", "007", 7}, NumberCase{"NullId", "-2147483648", INT_MIN},
                      NumberCase{"Largest", "2147483647", INT_MAX},
                      NumberCase{"OneAboveLargest", "2147483648", std::nullopt},
                      NumberCase{"OneBelowNullId", "-2147483649", std::nullopt},
                      NumberCase{"UnsignedBitWord", "4294967295", std::nullopt},
                      NumberCase{"Empty", "", std::nullopt}, NumberCase{"MinusAlone", "-", std::nullopt},
                      NumberCase{"Plus", "+1", std::nullopt}, NumberCase{"LeadingSpace", " 1", std::nullopt},
                      NumberCase{"TrailingSpace", "1 ", std::nullopt}, NumberCase{"TrailingJunk", "12x", std::nullopt},
                      NumberCase{"Hexadecimal", "0x10", std::nullopt}, NumberCase{"Exponent", "1e3", std::nullopt},
                      NumberCase{"Fraction", "1.0", std::nullopt},
                      NumberCase{"TrailingNul", std::string("1\0", 2), std::nullopt},
                      NumberCase{"ArabicIndicDigit", "\xd9\xa1", std::nullopt}),
    [](const ::testing::TestParamInfo<NumberCase>& c) { return std::string(c.param.name); });

// ---------------------------------------------------------------- key text

constexpr const char* KeyHex = "00112233445566778899aabbccddeeff";
// The sixteen bytes KeyHex spells, two hex digits per byte.
constexpr std::array<std::uint8_t, 16> KeyBytes = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                                   0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};

struct KeyCase {
    const char* name;
    std::string text;
    bool valid;
};

class KeyTextTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTextTest, DecodesThirtyTwoHexDigitsAfterTheFirstTwoCharacters)
{
    // The 0x5a fill shows that a valid decode overwrites every byte, and that a failed one leaves
    // the key zero-filled rather than keeping the fill or a partial decode.
    std::array<std::uint8_t, 16> key;
    key.fill(0x5a);
    EXPECT_EQ(common::DecodeEncryptionKeyText(GetParam().text, key), GetParam().valid);
    if (GetParam().valid) {
        EXPECT_EQ(key, KeyBytes);
    } else {
        EXPECT_EQ(key, (std::array<std::uint8_t, 16>{}));
    }
}

// A valid text is exactly 34 characters: two characters that are not looked at, then 32 hex digits
// in either case; 33, 35 and the bare 32 digits all fail on length.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTextTest,
    ::testing::Values(KeyCase{"LowerCase", std::string("\\x") + KeyHex, true},
                      KeyCase{"UpperCase", "\\x00112233445566778899AABBCCDDEEFF", true},
                      KeyCase{"PrefixNotLookedAt", std::string("ab") + KeyHex, true},
                      KeyCase{"ThirtyThreeCharacters", std::string("\\x") + std::string(KeyHex).substr(1), false},
                      KeyCase{"ThirtyFiveCharacters", std::string("\\x") + KeyHex + "0", false},
                      KeyCase{"DigitsWithoutPrefix", KeyHex, false},
                      KeyCase{"NotHex", "\\x0011223344556677889g aabbccddeeff", false},
                      KeyCase{"LastDigitNotHex", "\\x00112233445566778899aabbccddeefz", false},
                      KeyCase{"Empty", "", false}),
    [](const ::testing::TestParamInfo<KeyCase>& c) { return std::string(c.param.name); });

// --------------------------------------------------------- whole log-on reply

struct PairField {
    const char* name;
    // Pointers to the reply's generated mutable ciphertext accessor and length setter, so one
    // SetPair serves all 26 pairs.
    std::string* (AuthenticateUserReply::*ciphertext)();
    void (AuthenticateUserReply::*setLength)(std::int32_t);
};

// The macro builds the name and both member pointers from one token, so a name can only exist if
// both accessors do.
#define TESSARIN_PAIR(field) \
    PairField { "encrypted_" #field, &AuthenticateUserReply::mutable_encrypted_##field, \
                &AuthenticateUserReply::set_encrypted_##field##_len }

// In field-number order, the order of decryption.
const std::vector<PairField>& Pairs()
{
    // The first three are the session values, the rest the user's fields.
    static const std::vector<PairField> pairs = {
        TESSARIN_PAIR(server_time_stamp), TESSARIN_PAIR(encryption_key), TESSARIN_PAIR(session_id),
        TESSARIN_PAIR(user_id), TESSARIN_PAIR(user_group_id), TESSARIN_PAIR(user_name),
        TESSARIN_PAIR(user_last_name), TESSARIN_PAIR(user_first_name), TESSARIN_PAIR(user_middle_name),
        TESSARIN_PAIR(user_description), TESSARIN_PAIR(user_email_address), TESSARIN_PAIR(user_properties),
        TESSARIN_PAIR(user_creation_date), TESSARIN_PAIR(active), TESSARIN_PAIR(active_region),
        TESSARIN_PAIR(active_from), TESSARIN_PAIR(active_to), TESSARIN_PAIR(audits), TESSARIN_PAIR(password),
        TESSARIN_PAIR(permissions), TESSARIN_PAIR(session_duration), TESSARIN_PAIR(expiration_date),
        TESSARIN_PAIR(expiration_action), TESSARIN_PAIR(user_security_descriptor_password_length),
        TESSARIN_PAIR(user_folder_id), TESSARIN_PAIR(user_message_folder_id),
    };
    return pairs;
}

#undef TESSARIN_PAIR

// A linear search over the 26 entries; an unknown name throws, so a mistyped name fails its test
// rather than spoiling another pair.
const PairField& Pair(std::string_view name)
{
    for (const auto& pair : Pairs()) {
        if (pair.name == name) {
            return pair;
        }
    }
    throw std::invalid_argument(std::string(name));
}

const std::string UserNameHash(64, 'A');
const std::string EncodedPassword(64, 'B');

// The plaintexts of a reply for a user without middle name and without home
// group, with multi-factor authentication (bit 0), both notifications and
// bit 31 set in the properties, so that word travels as a negative number.
const std::vector<std::pair<std::string, std::string>>& Plaintexts()
{
    // Must list the names in the same order as Pairs, since the order test compares the
    // decryptor's calls with these plaintexts.
    static const std::vector<std::pair<std::string, std::string>> plaintexts = {
        {"encrypted_server_time_stamp", "2026-03-01 14:05:09.250000"},
        {"encrypted_encryption_key", std::string("\\x") + KeyHex},
        {"encrypted_session_id", "314"},
        {"encrypted_user_id", "5"},
        {"encrypted_user_group_id", "-2147483648"},
        {"encrypted_user_name", UserNameHash},
        {"encrypted_user_last_name", "Ng"},
        {"encrypted_user_first_name", "Ann"},
        {"encrypted_user_middle_name", ""},
        {"encrypted_user_description", "Écrivaine"},
        {"encrypted_user_email_address", "ann@example.org"},
        {"encrypted_user_properties", "-2147483641"},  // 0x80000007
        {"encrypted_user_creation_date", "2024-05-06 07:08:09"},
        {"encrypted_active", "1048575"},  // 0xfffff
        {"encrypted_active_region", "Europe/Paris"},
        {"encrypted_active_from", "08:00:00"},
        {"encrypted_active_to", "18:00:00"},
        {"encrypted_audits", "1025"},  // bits 0 and 10
        {"encrypted_password", EncodedPassword},
        {"encrypted_permissions", "4095"},
        {"encrypted_session_duration", "0"},
        {"encrypted_expiration_date", "9999-12-31 00:00:00"},
        {"encrypted_expiration_action", "0"},
        {"encrypted_user_security_descriptor_password_length", "12"},
        {"encrypted_user_folder_id", "100"},
        {"encrypted_user_message_folder_id", "-7"},
    };
    return plaintexts;
}

void SetPair(AuthenticateUserReply& reply, std::string_view name, const std::string& plaintext)
{
    // "314" becomes "RSA:314" with length 7, so each length equals the field size.
    const PairField& pair = Pair(name);
    *(reply.*pair.ciphertext)() = "RSA:" + plaintext;
    (reply.*pair.setLength)(static_cast<std::int32_t>(plaintext.size() + 4));
}

AuthenticateUserReply WellFormedReply()
{
    AuthenticateUserReply reply;
    reply.set_user_name_found(true);
    reply.set_user_password_decoded(true);
    reply.set_user_session_inserted(true);
    // Every pair is filled, so any failure in a test comes from its own spoil.
    for (const auto& [name, plaintext] : Plaintexts()) {
        SetPair(reply, name, plaintext);
    }
    return reply;
}

// What the caller held before: a failed read must leave it as it was.
void SetSentinels(common::SessionValues& session, User& user)
{
    // These values differ from what the reply carries, so any partial write would show.
    session.serverTimestamp = "before";
    session.sessionId = 99;
    user.set_user_id(99);
    user.set_user_last_name("Before");
}

void ExpectSentinels(const common::SessionValues& session, const User& user)
{
    EXPECT_EQ(session.serverTimestamp, "before");
    // Neither key field is set by SetSentinels, so both must still hold their defaults.
    EXPECT_TRUE(session.encryptionKeyText.empty());
    EXPECT_EQ(session.encryptionKey, (std::array<std::uint8_t, 16>{}));
    EXPECT_EQ(session.sessionId, 99);
    User expected;
    expected.set_user_id(99);
    expected.set_user_last_name("Before");
    EXPECT_EQ(user.SerializeAsString(), expected.SerializeAsString());
}

TEST(AuthenticateUserReplyReading, WellFormedReplyFillsTheSessionAndEveryFieldOfTheUser)
{
    common::SessionValues session;
    User user;
    SetSentinels(session, user);

    // The result converts to bool, and field names the failing pair for the message.
    const auto result = common::ReadAuthenticateUserReply(WellFormedReply(), StandInDecrypt, session, user);
    ASSERT_TRUE(result) << result.field;

    EXPECT_EQ(session.serverTimestamp, "2026-03-01 14:05:09.250000");
    EXPECT_EQ(session.encryptionKeyText, std::string("\\x") + KeyHex);
    EXPECT_EQ(session.encryptionKey, KeyBytes);
    EXPECT_EQ(session.sessionIdText, "314");
    EXPECT_EQ(session.sessionId, 314);

    EXPECT_EQ(user.user_id(), 5);
    EXPECT_EQ(user.user_group_id(), INT_MIN);
    EXPECT_EQ(user.user_name(), UserNameHash);
    EXPECT_EQ(user.user_last_name(), "Ng");
    EXPECT_EQ(user.user_first_name(), "Ann");
    // The empty middle name still selects the oneof case rather than leaving it unset.
    EXPECT_EQ(user.user_middle_name_enum_case(), User::kUserMiddleName);
    EXPECT_EQ(user.user_middle_name(), "");
    EXPECT_EQ(user.user_description(), "Écrivaine");
    EXPECT_EQ(user.user_email_address(), "ann@example.org");
    // The text "-2147483641" reads as a negative int32 and lands in the unsigned field as
    // 0x80000007.
    EXPECT_EQ(user.user_properties(), 0x80000007u);
    EXPECT_EQ(user.user_creation_date(), "2024-05-06 07:08:09");
    EXPECT_EQ(user.user_security_descriptor_password_length(), 12);
    EXPECT_EQ(user.user_folder_id(), 100);
    EXPECT_EQ(user.user_message_folder_id(), -7);

    const auto& descriptor = user.user_security_descriptor();
    EXPECT_EQ(descriptor.active(), 0xfffffu);
    EXPECT_EQ(descriptor.active_region(), "Europe/Paris");
    EXPECT_EQ(descriptor.active_from(), "08:00:00");
    EXPECT_EQ(descriptor.active_to(), "18:00:00");
    EXPECT_EQ(descriptor.audits(), 0x401u);
    EXPECT_EQ(descriptor.password(), EncodedPassword);
    EXPECT_EQ(descriptor.permissions(), 0xfffu);
    EXPECT_EQ(descriptor.session_duration(), 0);
    EXPECT_EQ(descriptor.expiration_date(), "9999-12-31 00:00:00");
    EXPECT_EQ(descriptor.expiration_action(), 0u);

    // Every field of the record and of its descriptor is present, zeros included.
    const auto* userType = User::descriptor();
    // Reflection checks presence of each declared field, so the zero-valued ones such as
    // session_duration must also have been set.
    for (int i = 0; i < userType->field_count(); ++i) {
        EXPECT_TRUE(user.GetReflection()->HasField(user, userType->field(i))) << userType->field(i)->name();
    }
    const auto* descriptorType = brel::data::SecurityDescriptor::descriptor();
    for (int i = 0; i < descriptorType->field_count(); ++i) {
        EXPECT_TRUE(descriptor.GetReflection()->HasField(descriptor, descriptorType->field(i)))
            << descriptorType->field(i)->name();
    }
}

TEST(AuthenticateUserReplyReading, DecryptsTheSessionValuesFirstThenTheUserInFieldNumberOrder)
{
    std::vector<std::string> order;
    common::SessionValues session;
    User user;
    const auto result = common::ReadAuthenticateUserReply(
        WellFormedReply(),
        [&](std::string_view ciphertext, std::string& plaintext) {
            // Recording the text after the prefix lets the call order be compared with Plaintexts
            // directly.
            order.emplace_back(ciphertext.substr(4));
            return StandInDecrypt(ciphertext, plaintext);
        },
        session, user);
    ASSERT_TRUE(result);
    std::vector<std::string> expected;
    for (const auto& entry : Plaintexts()) {
        expected.push_back(entry.second);
    }
    EXPECT_EQ(order, expected);
}

TEST(AuthenticateUserReplyReading, LengthThatDisagreesWithTheFieldMakesTheReplyUnusable)
{
    // The length 7 covers exactly "RSA:100", yet the field is longer, so the pair is refused as
    // BadLength instead of being read short.
    auto reply = WellFormedReply();
    *reply.mutable_encrypted_user_folder_id() = "RSA:100 trailing bytes the pair does not name";
    reply.set_encrypted_user_folder_id_len(7);
    common::SessionValues session;
    User user;
    SetSentinels(session, user);
    const auto result = common::ReadAuthenticateUserReply(reply, StandInDecrypt, session, user);
    EXPECT_EQ(result.error, PairError::BadLength);
    EXPECT_EQ(result.field, "encrypted_user_folder_id");
    ExpectSentinels(session, user);
}

TEST(AuthenticateUserReplyReading, EmptyReplyFailsAtTheServerTimeStamp)
{
    common::SessionValues session;
    User user;
    SetSentinels(session, user);
    // In an empty reply the first pair has length 0, so the read fails there before any
    // decryption.
    const auto result = common::ReadAuthenticateUserReply(AuthenticateUserReply(), StandInDecrypt, session, user);
    EXPECT_EQ(result.error, PairError::BadLength);
    EXPECT_EQ(result.field, "encrypted_server_time_stamp");
    ExpectSentinels(session, user);
}

TEST(AuthenticateUserReplyReading, StopsAtTheFirstPairThatFails)
{
    auto reply = WellFormedReply();
    *reply.mutable_encrypted_active_region() = std::string(reply.encrypted_active_region().size(), 'x');
    int calls = 0;
    common::SessionValues session;
    User user;
    const auto result = common::ReadAuthenticateUserReply(
        reply,
        [&](std::string_view ciphertext, std::string& plaintext) {
            ++calls;
            return StandInDecrypt(ciphertext, plaintext);
        },
        session, user);
    EXPECT_EQ(result.error, PairError::NotDecrypted);
    EXPECT_EQ(result.decryptResult, NotOurCiphertext);
    EXPECT_EQ(result.field, "encrypted_active_region");
    // Twelve user pairs run from user_id to active_region; no later pair is tried.
    EXPECT_EQ(calls, 15);  // three session values, then the user's pairs up to active_region
}

struct MalformedCase {
    const char* name;
    // spoil alters a well-formed reply; error and field are what the read must report.
    std::function<void(AuthenticateUserReply&)> spoil;
    PairError error;
    const char* field;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class MalformedReplyTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedReplyTest, InstallsNoPartOfTheSession)
{
    auto reply = WellFormedReply();
    // The reply is spoiled before the sentinels are set, so only the read itself can change them.
    GetParam().spoil(reply);
    common::SessionValues session;
    User user;
    SetSentinels(session, user);

    const auto result = common::ReadAuthenticateUserReply(reply, StandInDecrypt, session, user);

    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, GetParam().error);
    EXPECT_EQ(result.field, GetParam().field);
    ExpectSentinels(session, user);
}

// The cases cover a cleared length (which reads as 0), a negative length, a length one past the
// field and a missing last ciphertext, all BadLength; a password of 68 x's, the right size but not
// decryptable; numbers the decimal parser rejects; key texts of bad length or digits; and a last
// name that is not valid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Replies, MalformedReplyTest,
    ::testing::Values(
        MalformedCase{"MissingPair", [](auto& r) { r.clear_encrypted_user_middle_name_len(); }, PairError::BadLength,
                      "encrypted_user_middle_name"},
        MalformedCase{"NegativeLength", [](auto& r) { r.set_encrypted_user_id_len(-1); }, PairError::BadLength,
                      "encrypted_user_id"},
        MalformedCase{"LengthBeyondTheField",
                      [](auto& r) {
                          // One byte more than the field holds, so the length no longer matches
                          // it.
                          r.set_encrypted_session_id_len(static_cast<std::int32_t>(r.encrypted_session_id().size() + 1));
                      },
                      PairError::BadLength, "encrypted_session_id"},
        MalformedCase{"LastPairMissing", [](auto& r) { r.clear_encrypted_user_message_folder_id(); },
                      PairError::BadLength, "encrypted_user_message_folder_id"},
        MalformedCase{"NotDecrypted", [](auto& r) { *r.mutable_encrypted_password() = std::string(68, 'x'); },
                      PairError::NotDecrypted, "encrypted_password"},
        MalformedCase{"NumberWithTrailingJunk", [](auto& r) { SetPair(r, "encrypted_user_folder_id", "12x"); },
                      PairError::BadNumber, "encrypted_user_folder_id"},
        MalformedCase{"NumberWithLeadingSpace", [](auto& r) { SetPair(r, "encrypted_user_id", " 5"); },
                      PairError::BadNumber, "encrypted_user_id"},
        MalformedCase{"NumberAbove32Bits", [](auto& r) { SetPair(r, "encrypted_permissions", "4294967295"); },
                      PairError::BadNumber, "encrypted_permissions"},
        MalformedCase{"EmptyNumber", [](auto& r) { SetPair(r, "encrypted_session_duration", ""); },
                      PairError::BadNumber, "encrypted_session_duration"},
        MalformedCase{"SessionIdNotANumber", [](auto& r) { SetPair(r, "encrypted_session_id", "abc"); },
                      PairError::BadNumber, "encrypted_session_id"},
        MalformedCase{"KeyTextTooLong",
                      [](auto& r) { SetPair(r, "encrypted_encryption_key", std::string("\\x") + KeyHex + "0"); },
                      PairError::BadKeyText, "encrypted_encryption_key"},
        MalformedCase{"KeyTextNotHex",
                      [](auto& r) { SetPair(r, "encrypted_encryption_key", "\\x00112233445566778899aabbccddeeGG"); },
                      PairError::BadKeyText, "encrypted_encryption_key"},
        MalformedCase{"TextNotUtf8", [](auto& r) { SetPair(r, "encrypted_user_last_name", "N\xffg"); },
                      PairError::BadText, "encrypted_user_last_name"}),
    [](const ::testing::TestParamInfo<MalformedCase>& c) { return std::string(c.param.name); });

}  // namespace

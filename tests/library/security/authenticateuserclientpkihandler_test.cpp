// The log-on handshake against the test server's halves of the key pairs:
// the client encrypts, the test decrypts with the server's private key and
// answers under the client's public key, and the client reads it back.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "authenticateuserclientpkihandler.h"
#include "crypto.h"
#include "testsupport.h"

namespace {

using brel::data::AuthenticateUserReply;
using brel::data::AuthenticateUserRequest;
using brel::data::User;

// The doubled backslash leaves a literal backslash in the text, so the key is compared as plain
// characters.
constexpr const char* SessionKeyText = "\\x00112233445566778899aabbccddeeff";

class AuthenticateUserClientPkiHandlerTest : public ::testing::Test
{
protected:
    testsupport::KeyVariables variables;  // no key-file variables: the built-in pair
    const testsupport::HandshakeServer server;

    // Encrypts plaintext for the client into the field and reports the ciphertext's byte count
    // through setLength, so in a good reply each field and its _len partner agree.
    void seal(std::string* ciphertext, const std::string& plaintext, const std::function<void(std::int32_t)>& setLength)
    {
        *ciphertext = server.encrypt(plaintext);
        setLength(static_cast<std::int32_t>(ciphertext->size()));
    }

    // The reply a server sends for a user without a middle name, whose
    // group id is null and whose properties word has bit 31 set.
    AuthenticateUserReply goodReply()
    {
        AuthenticateUserReply reply;
        reply.set_user_name_found(true);
        reply.set_user_password_decoded(true);
        reply.set_user_session_inserted(true);
// Token pasting turns SEAL(user_id, "7") into mutable_encrypted_user_id() and
// set_encrypted_user_id_len(n), so each field name is written only once.
#define SEAL(field, text) \
    seal(reply.mutable_encrypted_##field(), text, [&](std::int32_t n) { reply.set_encrypted_##field##_len(n); })
        SEAL(server_time_stamp, "2026-03-01 09:05:08.123456");
        SEAL(encryption_key, SessionKeyText);
        SEAL(session_id, "31337");
        SEAL(user_id, "7");
        // The lowest int32 value, to show that the most negative number parses.
        SEAL(user_group_id, "-2147483648");
        SEAL(user_name, HashUserName("alice"));
        SEAL(user_last_name, "Liddell");
        SEAL(user_first_name, "Alice");
        // An empty middle name is still sealed, so the client must set the field to empty rather
        // than leave it unset.
        SEAL(user_middle_name, "");
        SEAL(user_description, "Curious");
        SEAL(user_email_address, "alice@example.com");
        // The same text as the group id, but the client stores it in an unsigned field, where it
        // reads as 0x80000000.
        SEAL(user_properties, "-2147483648");
        SEAL(user_creation_date, "2025-12-24 18:00:00");
        // 1048575 is 0xfffff, the value checked on the descriptor.
        SEAL(active, "1048575");
        SEAL(active_region, "Europe/Zurich");
        SEAL(active_from, "08:00:00");
        SEAL(active_to, "18:00:00");
        SEAL(audits, "1025");
        // The password is sealed in its salted encoding, which EncodePassword makes with a fresh
        // salt each time, so it is checked with DecodePassword rather than by equality.
        SEAL(password, EncodePassword(HashPassword(std::string("secret"))));
        SEAL(permissions, "4095");
        SEAL(session_duration, "30");
        SEAL(expiration_date, "9999-12-31 00:00:00");
        SEAL(expiration_action, "0");
        SEAL(user_security_descriptor_password_length, "12");
        SEAL(user_folder_id, "100");
        SEAL(user_message_folder_id, "200");
#undef SEAL
        return reply;
    }
};

TEST_F(AuthenticateUserClientPkiHandlerTest, RequestCarriesTheHashesAndTheClockInWholeSeconds)
{
    // The injected clock reads 09:05:07.999; the request must carry 09:05:07, with the fraction
    // cut off rather than rounded and a T between date and time.
    AuthenticateUserClientPkiHandler handler(
        [] { return boost::posix_time::time_from_string("2026-03-01 09:05:07.999"); });
    handler.setUserNameHash(HashUserName("alice"));
    handler.setUserPasswordHash(HashPassword(std::string("secret")));
    AuthenticateUserRequest request;

    ASSERT_EQ(handler.encryptRequest(request), AUTH_CODE_SUCCESS);

    // Each ciphertext is 256 bytes whatever the length of its plaintext.
    EXPECT_EQ(request.encrypted_user_name_len(), 256);
    EXPECT_EQ(request.encrypted_user_name().size(), 256u);
    EXPECT_EQ(request.encrypted_user_password_len(), 256);
    EXPECT_EQ(request.encrypted_user_password().size(), 256u);
    EXPECT_EQ(request.encrypted_client_time_stamp_len(), 256);
    EXPECT_EQ(request.encrypted_client_time_stamp().size(), 256u);
    EXPECT_EQ(server.decrypt(request.encrypted_user_name()), HashUserName("alice"));
    EXPECT_EQ(server.decrypt(request.encrypted_user_password()), HashPassword(std::string("secret")));
    EXPECT_EQ(server.decrypt(request.encrypted_client_time_stamp()), std::string("2026-03-01T09:05:07"));
    // The handler keeps the same text it sent, for later use in the handshake.
    EXPECT_EQ(handler.getClientTimestamp(), "2026-03-01T09:05:07");
}

TEST_F(AuthenticateUserClientPkiHandlerTest, MissingHashSendsNothing)
{
    AuthenticateUserClientPkiHandler handler;
    handler.setUserNameHash(HashUserName("alice"));
    handler.setUserPasswordHash("");  // a broken precondition: logged, not stored
    AuthenticateUserRequest request;
    EXPECT_EQ(handler.encryptRequest(request), AUTH_CODE_ENCRYPT);
    // A size of zero means no field was set, not even the user name, whose hash was valid.
    EXPECT_EQ(request.ByteSizeLong(), 0u);
}

TEST_F(AuthenticateUserClientPkiHandlerTest, UnloadableKeySendsNothingAndSaysWhy)
{
    // With the private key file missing, key loading fails, and both directions of the handshake
    // then return AUTH_CODE_FOPEN.
    variables.set("TESSARIN_CLIENT_PRIVATE_KEY_FILE", "/nonexistent/client.pem");
    AuthenticateUserClientPkiHandler handler;
    handler.setUserNameHash(HashUserName("alice"));
    handler.setUserPasswordHash(HashPassword(std::string("secret")));
    AuthenticateUserRequest request;
    EXPECT_EQ(handler.encryptRequest(request), AUTH_CODE_FOPEN);
    EXPECT_EQ(request.ByteSizeLong(), 0u);
    User user;
    // Even a well-formed reply is refused with the loading code, and the user record is left
    // empty.
    EXPECT_EQ(handler.decryptReply(goodReply(), user), AUTH_CODE_FOPEN);
    EXPECT_EQ(user.ByteSizeLong(), 0u);
}

TEST_F(AuthenticateUserClientPkiHandlerTest, ReplyGivesTheSessionAndTheWholeUserRecord)
{
    AuthenticateUserClientPkiHandler handler;
    // Kept const so that the same reply can be decrypted a second time below.
    const AuthenticateUserReply reply = goodReply();
    User user;

    ASSERT_EQ(handler.decryptReply(reply, user), AUTH_CODE_SUCCESS);

    EXPECT_EQ(handler.getDecryptedServerTimestamp(), "2026-03-01 09:05:08.123456");
    EXPECT_EQ(handler.getDecryptedServerEncryptionKey(), SessionKeyText);
    EXPECT_EQ(handler.getDecryptedServerSessionId(), "31337");
    EXPECT_EQ(user.user_id(), 7);
    EXPECT_EQ(user.user_group_id(), -2147483648);
    EXPECT_EQ(user.user_name(), HashUserName("alice"));
    EXPECT_EQ(user.user_last_name(), "Liddell");
    EXPECT_EQ(user.user_first_name(), "Alice");
    // The field is present although empty, because the reply carried a sealed empty text.
    EXPECT_TRUE(user.has_user_middle_name());
    EXPECT_EQ(user.user_middle_name(), "");
    EXPECT_EQ(user.user_description(), "Curious");
    EXPECT_EQ(user.user_email_address(), "alice@example.com");
    // The text "-2147483648" lands in an unsigned field as 0x80000000.
    EXPECT_EQ(user.user_properties(), 0x80000000u);
    EXPECT_EQ(user.user_creation_date(), "2025-12-24 18:00:00");
    const auto& descriptor = user.user_security_descriptor();
    EXPECT_EQ(descriptor.active(), 0xfffffu);
    EXPECT_EQ(descriptor.active_region(), "Europe/Zurich");
    EXPECT_EQ(descriptor.active_from(), "08:00:00");
    EXPECT_EQ(descriptor.active_to(), "18:00:00");
    EXPECT_EQ(descriptor.audits(), 1025u);
    // The descriptor holds the salted encoding, so it is checked against the password hash with
    // DecodePassword.
    EXPECT_TRUE(DecodePassword(HashPassword(std::string("secret")), descriptor.password()));
    EXPECT_EQ(descriptor.permissions(), 4095u);
    EXPECT_EQ(descriptor.session_duration(), 30);
    EXPECT_EQ(descriptor.expiration_date(), "9999-12-31 00:00:00");
    // Zero is explicitly set, not left at its default.
    EXPECT_TRUE(descriptor.has_expiration_action());
    EXPECT_EQ(descriptor.expiration_action(), 0u);
    EXPECT_EQ(user.user_security_descriptor_password_length(), 12);
    EXPECT_EQ(user.user_folder_id(), 100);
    EXPECT_EQ(user.user_message_folder_id(), 200);

    // Decrypting again reproduces the same values.
    User again;
    ASSERT_EQ(handler.decryptReply(reply, again), AUTH_CODE_SUCCESS);
    // Identical serialization shows that state left by the first decode does not change the
    // second.
    EXPECT_EQ(again.SerializeAsString(), user.SerializeAsString());
}

// Each case damages one pair of an otherwise good reply. None may read past
// a field, crash, or hand out a session value that is not there.
struct MalformedCase {
    const char* name;
    std::function<void(AuthenticateUserReply&, const testsupport::HandshakeServer&)> damage;
    bool sessionValue;  // true: a session value fails, false: a user field
};

class MalformedReplyTest : public AuthenticateUserClientPkiHandlerTest,
                           public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedReplyTest, FailsTheHandshake)
{
    AuthenticateUserReply reply = goodReply();
    // Damage is applied after the good reply is built, so exactly one pair differs.
    GetParam().damage(reply, server);
    AuthenticateUserClientPkiHandler handler;
    User user;

    // Every kind of damage, whether to a length, a ciphertext or a decrypted text, yields the same
    // code.
    EXPECT_EQ(handler.decryptReply(reply, user), AUTH_CODE_DECRYPT);

    // Whether a session value or a user field failed, no half-read record
    // reaches the caller.
    EXPECT_EQ(user.ByteSizeLong(), 0u);
    // Even when only a user field fails, the key that did decrypt is not handed out.
    EXPECT_EQ(handler.getDecryptedServerEncryptionKey(), "");
}

// The name generator returns each case's name, so test names read like
// Fields/MalformedReplyTest.FailsTheHandshake/KeyLengthAbsent.
INSTANTIATE_TEST_SUITE_P(
    Fields, MalformedReplyTest,
    ::testing::Values(
        MalformedCase{"KeyLengthAbsent", [](auto& r, auto&) { r.clear_encrypted_encryption_key_len(); }, true},
        MalformedCase{"KeyLengthNegative", [](auto& r, auto&) { r.set_encrypted_encryption_key_len(-256); }, true},
        MalformedCase{"KeyLengthLargerThanField",
                      [](auto& r, auto&) { r.set_encrypted_encryption_key_len(100000); }, true},
        MalformedCase{"KeyLengthSmallerThanField", [](auto& r, auto&) { r.set_encrypted_encryption_key_len(128); },
                      true},
        MalformedCase{"KeyCiphertextTruncated",
                      [](auto& r, auto&) { r.mutable_encrypted_encryption_key()->resize(128); }, true},
        MalformedCase{"KeyCiphertextLongerThanTheKey",
                      [](auto& r, auto&) {
                          // The field grows to 300 bytes and the stated length matches it, so only
                          // the ciphertext's size, not a length mismatch, can be refused.
                          r.mutable_encrypted_encryption_key()->append(44, '\0');
                          r.set_encrypted_encryption_key_len(300);
                      },
                      true},
        MalformedCase{"KeyCiphertextAbsent", [](auto& r, auto&) { r.clear_encrypted_encryption_key(); }, true},
        MalformedCase{"KeyNotForTheClientKey",
                      [](auto& r, auto&) { r.mutable_encrypted_encryption_key()->assign(256, '\x01'); }, true},
        MalformedCase{"KeyEmpty", [](auto& r, auto& s) { r.set_encrypted_encryption_key(s.encrypt("")); }, true},
        MalformedCase{"TimestampEmpty", [](auto& r, auto& s) { r.set_encrypted_server_time_stamp(s.encrypt("")); },
                      true},
        MalformedCase{"SessionIdEmpty", [](auto& r, auto& s) { r.set_encrypted_session_id(s.encrypt("")); }, true},
        MalformedCase{"SessionIdLengthAbsent", [](auto& r, auto&) { r.clear_encrypted_session_id_len(); }, true},
        MalformedCase{"MiddleNameAbsent",
                      [](auto& r, auto&) {
                          // Both the field and its length are removed: an absent middle name fails
                          // the handshake, while an empty sealed one is accepted.
                          r.clear_encrypted_user_middle_name();
                          r.clear_encrypted_user_middle_name_len();
                      },
                      false},
        MalformedCase{"MiddleNameLengthLargerThanField",
                      [](auto& r, auto&) { r.set_encrypted_user_middle_name_len(257); }, false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct NumberCase {
    const char* text;
    bool accepted;
    std::int32_t value;  // when accepted
};

class NumberFieldTest : public AuthenticateUserClientPkiHandlerTest,
                        public ::testing::WithParamInterface<NumberCase> {};

// Numbers must be whole decimal texts: anything else fails the handshake
// without throwing and leaves the caller's record as it was.
TEST_P(NumberFieldTest, AcceptsOnlyWholeDecimalTexts)
{
    AuthenticateUserReply reply = goodReply();
    // The ciphertext and its length are replaced together, so only the decrypted text differs from
    // a good reply.
    reply.set_encrypted_user_folder_id(server.encrypt(GetParam().text));
    reply.set_encrypted_user_folder_id_len(static_cast<std::int32_t>(reply.encrypted_user_folder_id().size()));
    AuthenticateUserClientPkiHandler handler;
    User user;
    // A marker value that shows whether a failed decode wrote into the caller's record.
    user.set_user_first_name("untouched");
    int result = AUTH_CODE_SUCCESS;
    // A number that fails to parse must come back as a code, not as an exception leaving
    // decryptReply.
    EXPECT_NO_THROW(result = handler.decryptReply(reply, user));
    if (GetParam().accepted) {
        ASSERT_EQ(result, AUTH_CODE_SUCCESS);
        EXPECT_EQ(user.user_folder_id(), GetParam().value);
    } else {
        EXPECT_NE(result, AUTH_CODE_SUCCESS);
        EXPECT_EQ(user.user_first_name(), "untouched");
        // The folder id is not set even partially when its text is refused.
        EXPECT_FALSE(user.has_user_folder_id());
    }
}

// "-2147483647 - 1" is written so because 2147483648 does not fit an int. Leading or trailing
// spaces and trailing letters are refused, and "4294967295" fits an unsigned 32-bit value but not
// an int32, so it is refused too.
INSTANTIATE_TEST_SUITE_P(Texts, NumberFieldTest,
                         ::testing::Values(NumberCase{"42", true, 42},
                                           NumberCase{"-2147483648", true, -2147483647 - 1},
                                           NumberCase{" 42abc", false, 0}, NumberCase{"42 ", false, 0},
                                           NumberCase{"abc", false, 0}, NumberCase{"", false, 0},
                                           NumberCase{"4294967295", false, 0}));

TEST_F(AuthenticateUserClientPkiHandlerTest, GettersOfAFailedHandshakeGiveEmptyTexts)
{
    AuthenticateUserReply reply = goodReply();
    // Only the time stamp is emptied; the key and the session id still decrypt.
    reply.set_encrypted_server_time_stamp(server.encrypt(""));
    AuthenticateUserClientPkiHandler handler;
    User user;
    ASSERT_NE(handler.decryptReply(reply, user), AUTH_CODE_SUCCESS);
    // After a failure all three getters give empty texts, including the two values that were
    // decrypted.
    EXPECT_EQ(handler.getDecryptedServerTimestamp(), "");
    EXPECT_EQ(handler.getDecryptedServerEncryptionKey(), "");
    EXPECT_EQ(handler.getDecryptedServerSessionId(), "");
}

}  // namespace

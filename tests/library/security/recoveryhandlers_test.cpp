// The password and user-name recovery handshakes against the test server's
// halves of the key pairs.

#include <gtest/gtest.h>

#include <string>

#include "crypto.h"
#include "resetpasswordclientpkihandler.h"
#include "resetusernameclientpkihandler.h"
#include "testsupport.h"
#include "verifypasswordresetclientpkihandler.h"
#include "verifyusernameresetclientpkihandler.h"

namespace {

// What differs between the two verify exchanges: their types and the name
// of the reply's code field.
struct PasswordResetVerify {
    using Handler = VerifyPasswordResetClientPkiHandler;
    using Request = brel::data::VerifyPasswordResetRequest;
    using Reply = brel::data::VerifyPasswordResetReply;
    // Sets the ciphertext and its length separately, so a test can pass a length that disagrees
    // with the ciphertext size.
    static void setCode(Reply& reply, const std::string& ciphertext, std::int32_t length)
    {
        reply.set_encrypted_password_reset_authcode(ciphertext);
        reply.set_encrypted_password_reset_authcode_len(length);
    }
    // Removes only the length field; the ciphertext stays set.
    static void clearCodeLength(Reply& reply) { reply.clear_encrypted_password_reset_authcode_len(); }
    // Reads the code the handler kept from its last decryptReply.
    static std::string code(const Handler& handler) { return handler.getDecryptedPasswordResetAuthcode(); }
};

struct UserNameResetVerify {
    using Handler = VerifyUserNameResetClientPkiHandler;
    using Request = brel::data::VerifyUserNameResetRequest;
    using Reply = brel::data::VerifyUserNameResetReply;
    static void setCode(Reply& reply, const std::string& ciphertext, std::int32_t length)
    {
        reply.set_encrypted_user_name_reset_authcode(ciphertext);
        reply.set_encrypted_user_name_reset_authcode_len(length);
    }
    static void clearCodeLength(Reply& reply) { reply.clear_encrypted_user_name_reset_authcode_len(); }
    static std::string code(const Handler& handler) { return handler.getDecryptedUserNameResetAuthcode(); }
};

// Typed fixture run once per verify exchange. variables is declared before handler, so it is
// constructed first and is already in place when the handler is built.
template <typename Exchange>
class VerifyHandlerTest : public ::testing::Test
{
protected:
    testsupport::KeyVariables variables;
    const testsupport::HandshakeServer server;
    typename Exchange::Handler handler;

    // Builds a reply carrying code encrypted by the test server, with the length field set to the
    // true ciphertext size.
    typename Exchange::Reply replyWith(const std::string& code)
    {
        typename Exchange::Reply reply;
        const std::string ciphertext = server.encrypt(code);
        Exchange::setCode(reply, ciphertext, static_cast<std::int32_t>(ciphertext.size()));
        return reply;
    }
};

using VerifyExchanges = ::testing::Types<PasswordResetVerify, UserNameResetVerify>;
// Each TYPED_TEST below runs once for the password exchange and once for the user-name exchange.
TYPED_TEST_SUITE(VerifyHandlerTest, VerifyExchanges);

TYPED_TEST(VerifyHandlerTest, AddressGoesOutAndTheCodeComesBack)
{
    this->handler.setUserEmailAddress("alice@example.com");
    typename TypeParam::Request request;

    ASSERT_EQ(this->handler.encryptRequest(request), AUTH_CODE_SUCCESS);
    EXPECT_TRUE(request.has_encrypted_user_email_address_len());
    // One 256-byte RSA block, the same size as in the PkiHandler tests.
    EXPECT_EQ(request.encrypted_user_email_address_len(), 256);
    EXPECT_EQ(this->server.decrypt(request.encrypted_user_email_address()), std::string("alice@example.com"));

    // The hyphen lies outside createAuthcode's alphabet, yet the code comes back exactly as sent:
    // decryptReply does not check the alphabet.
    ASSERT_EQ(this->handler.decryptReply(this->replyWith("k7m-2p9")), AUTH_CODE_SUCCESS);
    EXPECT_EQ(TypeParam::code(this->handler), "k7m-2p9");
}

TYPED_TEST(VerifyHandlerTest, AddressTooLongForOneBlockSendsNothing)
{
    // 240 characters plus the 12 of "@example.com" make 252, above the 245-byte plaintext limit.
    this->handler.setUserEmailAddress(std::string(240, 'a') + "@example.com");
    typename TypeParam::Request request;
    EXPECT_EQ(this->handler.encryptRequest(request), AUTH_CODE_ENCRYPT);
    // A serialized size of 0 means no field was set on a failed encryption.
    EXPECT_EQ(request.ByteSizeLong(), 0u);
}

TYPED_TEST(VerifyHandlerTest, EmptyAddressSendsNothing)
{
    this->handler.setUserEmailAddress("");
    typename TypeParam::Request request;
    // The verify handlers refuse an empty address, while
    // ResetHandlerTest.EmptyAddressIsAcceptedAndSentAsAnEmptyText shows the reset handler accepts
    // one.
    EXPECT_EQ(this->handler.encryptRequest(request), AUTH_CODE_ENCRYPT);
    EXPECT_EQ(request.ByteSizeLong(), 0u);
}

TYPED_TEST(VerifyHandlerTest, CodeLengthAbsentFailsEvenWithTheCiphertextPresent)
{
    auto reply = this->replyWith("k7m2p9");
    TypeParam::clearCodeLength(reply);
    // The length field must be present; a ciphertext alone is not enough, and no code is kept.
    EXPECT_EQ(this->handler.decryptReply(reply), AUTH_CODE_DECRYPT);
    EXPECT_EQ(TypeParam::code(this->handler), "");
}

TYPED_TEST(VerifyHandlerTest, CodeLengthThatDisagreesWithTheFieldFails)
{
    // Each length differs from the 256 bytes actually sent: negative, one short, one long, and 1
    // << 30 = 1073741824.
    for (const std::int32_t length : {-1, 255, 257, 1 << 30}) {
        typename TypeParam::Reply reply;
        TypeParam::setCode(reply, this->server.encrypt("k7m2p9"), length);
        EXPECT_EQ(this->handler.decryptReply(reply), AUTH_CODE_DECRYPT) << length;
    }
}

TYPED_TEST(VerifyHandlerTest, EmptyReplyFails)
{
    // A reply with no fields set fails the same way as one with a missing length.
    EXPECT_EQ(this->handler.decryptReply(typename TypeParam::Reply()), AUTH_CODE_DECRYPT);
}

// An empty code used to trip the getter's precondition and abort; now the
// exchange simply fails and the getter has nothing to give.
TYPED_TEST(VerifyHandlerTest, EmptyCodeFailsTheExchange)
{
    EXPECT_EQ(this->handler.decryptReply(this->replyWith("")), AUTH_CODE_DECRYPT);
    EXPECT_EQ(TypeParam::code(this->handler), "");
}

class ResetHandlerTest : public ::testing::Test
{
protected:
    testsupport::KeyVariables variables;
    const testsupport::HandshakeServer server;
};

TEST_F(ResetHandlerTest, PasswordResetSendsThreeBlocksWithASaltedPassword)
{
    const std::string hash = HashPassword(std::string("new secret"));
    std::string sentPasswords[2];
    for (std::string& sent : sentPasswords) {
        ResetPasswordClientPkiHandler handler;
        handler.setUserEmailAddress("alice@example.com");
        handler.setPasswordResetAuthcode("k7m2p9");
        handler.setUserPassword(EncodePassword(hash));
        brel::data::ResetPasswordRequest request;

        // The request gets three fields, each a full 256-byte block.
        ASSERT_EQ(handler.encryptRequest(request), AUTH_CODE_SUCCESS);

        EXPECT_EQ(request.encrypted_user_email_address_len(), 256);
        EXPECT_EQ(request.encrypted_password_reset_authcode_len(), 256);
        EXPECT_EQ(request.encrypted_user_password_len(), 256);
        EXPECT_EQ(server.decrypt(request.encrypted_user_email_address()), std::string("alice@example.com"));
        EXPECT_EQ(server.decrypt(request.encrypted_password_reset_authcode()), std::string("k7m2p9"));
        // value_or turns a failed decryption into an empty text, so the size check below fails
        // cleanly instead of throwing on an empty optional.
        sent = server.decrypt(request.encrypted_user_password()).value_or("");
        ASSERT_EQ(sent.size(), 64u);
        // The sent text is an encoded password that the original hash still verifies against.
        EXPECT_TRUE(DecodePassword(hash, sent));
    }
    // The first 32 of the 64 characters differ between runs with the same hash, so the encoded
    // value is not fixed by the hash alone.
    EXPECT_NE(sentPasswords[0].substr(0, 32), sentPasswords[1].substr(0, 32));
}

TEST_F(ResetHandlerTest, UserNameResetSendsOnlyTheHashOfTheNewName)
{
    ResetUserNameClientPkiHandler handler;
    handler.setUserEmailAddress("alice@example.com");
    handler.setUserNameResetAuthcode("k7m2p9");
    handler.setUserName(HashUserName("alice2"));
    brel::data::ResetUserNameRequest request;

    ASSERT_EQ(handler.encryptRequest(request), AUTH_CODE_SUCCESS);

    EXPECT_EQ(request.encrypted_user_name_reset_authcode_len(), 256);
    EXPECT_EQ(server.decrypt(request.encrypted_user_name_reset_authcode()), std::string("k7m2p9"));
    EXPECT_EQ(request.encrypted_user_name_len(), 256);
    // The server receives the hash of the new name exactly as set, never the name "alice2" itself.
    EXPECT_EQ(server.decrypt(request.encrypted_user_name()), HashUserName("alice2"));
}

TEST_F(ResetHandlerTest, EmptyAddressIsAcceptedAndSentAsAnEmptyText)
{
    ResetUserNameClientPkiHandler handler;
    handler.setUserEmailAddress("");
    handler.setUserNameResetAuthcode("k7m2p9");
    handler.setUserName(HashUserName("alice2"));
    brel::data::ResetUserNameRequest request;
    ASSERT_EQ(handler.encryptRequest(request), AUTH_CODE_SUCCESS);
    // An empty address is still encrypted and sent; it decrypts to an empty text.
    EXPECT_EQ(server.decrypt(request.encrypted_user_email_address()), std::string());
}

TEST_F(ResetHandlerTest, OneFailedEncryptionLeavesTheRequestUntouched)
{
    ResetPasswordClientPkiHandler handler;
    handler.setUserEmailAddress("alice@example.com");
    // 246 characters is one over the 245-byte limit, so encrypting this field fails.
    handler.setPasswordResetAuthcode(std::string(246, 'k'));
    handler.setUserPassword(EncodePassword(HashPassword(std::string("new secret"))));
    brel::data::ResetPasswordRequest request;
    EXPECT_EQ(handler.encryptRequest(request), AUTH_CODE_ENCRYPT);
    // The email address encrypts fine, yet nothing was set on the request: one failed field leaves
    // no partial request.
    EXPECT_EQ(request.ByteSizeLong(), 0u);
}

}  // namespace

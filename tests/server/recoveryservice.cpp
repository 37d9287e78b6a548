/*
 * Answers the forgotten-user-name and forgotten-password requests against the in-memory store. A
 * verify request decrypts an e-mail address and, for a known account, issues a fixed code: the
 * code is kept under that address and returned encrypted. The matching reset request decrypts the
 * address, the code and the new value, redeems the code and writes the new user-name hash or
 * password encoding into the account. Issued codes live in two separate maps, so a user-name code
 * never redeems a password reset. Failures set only a major error code, and successes carry only a
 * serialized reply body.
 */
#include "recoveryservice.h"

#include <optional>

#include "crypto.h"
#include "ercode.h"
#include "opcode.h"
#include "replyjudgement.h"
#include "resetpasswordreply3.pb.h"
#include "resetpasswordrequest3.pb.h"
#include "resetusernamereply3.pb.h"
#include "resetusernamerequest3.pb.h"
#include "verifypasswordresetreply3.pb.h"
#include "verifypasswordresetrequest3.pb.h"
#include "verifyusernameresetreply3.pb.h"
#include "verifyusernameresetrequest3.pb.h"

namespace testserver {

namespace {

// Sets only the major error code and leaves the body empty.
Outcome Refusal(std::int32_t ercode)
{
    Outcome outcome;
    outcome.majorErcode = ercode;
    return outcome;
}

Outcome Answer(const google::protobuf::MessageLite& reply)
{
    Outcome outcome;
    outcome.body = reply.SerializeAsString();
    return outcome;
}

// A field is read only when its announced length is the length it has.
std::optional<std::string> Decrypted(const ServerPki& pki, const std::string& field, std::int32_t length)
{
    // For example, a 256-byte field announced as 255 bytes is refused without any decryption. The
    // decrypt result itself is returned unchanged, whether it is a value or nullopt.
    if (length <= 0 || static_cast<std::size_t>(length) != field.size()) {
        return std::nullopt;
    }
    return pki.decrypt(field);
}

// A user-name hash or a password encoding: 64 upper-case hex digits.
bool IsHexDigest(const std::string& text)
{
    // Lower-case hex fails too, so "ab…" is refused where "AB…" passes.
    if (text.size() != 64) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

RecoveryService::RecoveryService(TestServer& server, DemoStore& store, const std::string& keyDirectory)
    : m_store(store), m_pki(keyDirectory)
{
    // The handlers capture this, so the service must stay alive as long as the server may call
    // them.
    server.setHandler(common::VerifyUserNameReset, [this](const Request& r) { return verifyUserNameReset(r); });
    server.setHandler(common::ResetUserName, [this](const Request& r) { return resetUserName(r); });
    server.setHandler(common::VerifyPasswordReset, [this](const Request& r) { return verifyPasswordReset(r); });
    server.setHandler(common::ResetPassword, [this](const Request& r) { return resetPassword(r); });
}

std::int32_t RecoveryService::issue(const std::string& addressField, std::int32_t addressLength,
                                   const char* code, IssuedCodes& issued, std::string& cipher)
{
    // The checks run as decrypt, look up, then encrypt. cipher and issued are written only after
    // all three succeed, so a refused request leaves an earlier code in place.
    const auto address = Decrypted(m_pki, addressField, addressLength);
    if (!address) {
        return common::ServiceDecryptionAuthenticationEr;
    }
    // An unknown address learns nothing but the refusal.
    if (m_store.findByEmailAddress(*address) == nullptr) {
        return common::ServiceNoUserFoundEr;
    }
    const auto encrypted = m_pki.encrypt(code);
    if (!encrypted) {
        return common::ServiceEncryptionAuthenticationEr;
    }
    cipher = *encrypted;
    // A second verify for the same address overwrites the code issued before.
    issued[*address] = code;
    return common::NoEr;
}

Account* RecoveryService::redeem(const IssuedCodes& issued, const std::string& address,
                                 const std::string& code) const
{
    // The address must hold an issued code equal to the one sent. The account is then looked up
    // again by that address.
    const auto it = issued.find(address);
    if (it == issued.end() || it->second != code) {
        return nullptr;
    }
    return m_store.findByEmailAddress(address);
}

Outcome RecoveryService::verifyUserNameReset(const Request& request)
{
    brel::data::VerifyUserNameResetRequest verify;
    if (!verify.ParseFromString(request.body)) {
        return Refusal(common::ProtoParseFromStringEr);
    }
    std::string cipher;
    if (const auto ercode = issue(verify.encrypted_user_email_address(), verify.encrypted_user_email_address_len(),
                                  UserNameResetCode, m_userNameCodes, cipher);
        ercode != common::NoEr) {
        return Refusal(ercode);
    }
    brel::data::VerifyUserNameResetReply reply;
    // The length is read before the move, since a moved-from string has no usable size.
    reply.set_encrypted_user_name_reset_authcode_len(static_cast<std::int32_t>(cipher.size()));
    reply.set_encrypted_user_name_reset_authcode(std::move(cipher));
    return Answer(reply);
}

Outcome RecoveryService::verifyPasswordReset(const Request& request)
{
    brel::data::VerifyPasswordResetRequest verify;
    if (!verify.ParseFromString(request.body)) {
        return Refusal(common::ProtoParseFromStringEr);
    }
    std::string cipher;
    if (const auto ercode = issue(verify.encrypted_user_email_address(), verify.encrypted_user_email_address_len(),
                                  PasswordResetCode, m_passwordCodes, cipher);
        ercode != common::NoEr) {
        return Refusal(ercode);
    }
    brel::data::VerifyPasswordResetReply reply;
    reply.set_encrypted_password_reset_authcode_len(static_cast<std::int32_t>(cipher.size()));
    reply.set_encrypted_password_reset_authcode(std::move(cipher));
    return Answer(reply);
}

Outcome RecoveryService::resetUserName(const Request& request)
{
    brel::data::ResetUserNameRequest reset;
    if (!reset.ParseFromString(request.body)) {
        return Refusal(common::ProtoParseFromStringEr);
    }
    const auto address =
        Decrypted(m_pki, reset.encrypted_user_email_address(), reset.encrypted_user_email_address_len());
    const auto code = Decrypted(m_pki, reset.encrypted_user_name_reset_authcode(),
                                reset.encrypted_user_name_reset_authcode_len());
    const auto nameHash = Decrypted(m_pki, reset.encrypted_user_name(), reset.encrypted_user_name_len());
    // All three fields are decrypted first, and any failure, including a value that is not a hex
    // digest, gives the same error.
    if (!address || !code || !nameHash || !IsHexDigest(*nameHash)) {
        return Refusal(common::ServiceDecryptionAuthenticationEr);
    }
    // The client compares the code too, but only this check protects the account.
    Account* account = redeem(m_userNameCodes, *address, *code);
    if (account == nullptr) {
        return Refusal(common::ServiceNoDataFoundEr);
    }
    brel::data::ResetUserNameReply reply;
    const Account* holder = m_store.findByUserNameHash(*nameHash);
    // If the hash already belongs to this same account, the reset goes ahead.
    if (holder != nullptr && holder != account) {
        // Refused as the database would refuse it; the code stays issued so
        // that the user can choose another name.
        reply.mutable_sql_diag_rec()->set_sqlc(common::UniqueViolationSqlc);
        reply.mutable_sql_diag_rec()->set_sqls(std::string(common::UniqueViolationSqls));
        return Answer(reply);
    }
    account->user.set_user_name(*nameHash);
    // The code is erased only after the name is written, so each issued code works for one
    // successful reset.
    m_userNameCodes.erase(*address);
    // mutable_sql_diag_rec() creates an empty diagnostic record, so a successful reply still
    // carries one.
    reply.mutable_sql_diag_rec();
    return Answer(reply);
}

Outcome RecoveryService::resetPassword(const Request& request)
{
    brel::data::ResetPasswordRequest reset;
    if (!reset.ParseFromString(request.body)) {
        return Refusal(common::ProtoParseFromStringEr);
    }
    const auto address =
        Decrypted(m_pki, reset.encrypted_user_email_address(), reset.encrypted_user_email_address_len());
    const auto code = Decrypted(m_pki, reset.encrypted_password_reset_authcode(),
                                reset.encrypted_password_reset_authcode_len());
    const auto encoding = Decrypted(m_pki, reset.encrypted_user_password(), reset.encrypted_user_password_len());
    if (!address || !code || !encoding || !IsHexDigest(*encoding)) {
        return Refusal(common::ServiceDecryptionAuthenticationEr);
    }
    Account* account = redeem(m_passwordCodes, *address, *code);
    if (account == nullptr) {
        return Refusal(common::ServiceNoDataFoundEr);
    }
    account->user.mutable_user_security_descriptor()->set_password(*encoding);
    // As with user names, the password code is spent only on success.
    m_passwordCodes.erase(*address);
    return Answer(brel::data::ResetPasswordReply());
}

}  // namespace testserver

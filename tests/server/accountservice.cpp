/*
 * Implements the test server's account handlers, which the constructor registers by numeric
 * opcode; each handler turns a Request into an Outcome carrying either an error code or a
 * serialized reply. Log-on decrypts three ciphertexts with the server key, finds the account by
 * user-name hash, checks the password, opens a session, and then encrypts each user field into the
 * reply. If any of those encryptions fails, the session just opened is closed again. The other
 * handlers need a session user and reject a body that names another user; the dictionary handlers
 * share the store's dictionaries map.
 */
#include "accountservice.h"

#include <ctime>
#include <optional>

#include "authenticateuserreply3.pb.h"
#include "authenticateuserrequest3.pb.h"
#include "crypto.h"
#include "dbid.h"
#include "ercode.h"
#include "insertdictionaryrequest3.pb.h"
#include "selectdictionaryreply3.pb.h"
#include "selectdictionaryrequest3.pb.h"
#include "verifymultifactorauthenticationauthcodereply3.pb.h"
#include "verifymultifactorauthenticationauthcoderequest3.pb.h"

namespace testserver {

namespace {


// Sets only the major error code and an optional body; session id and the other fields keep their
// defaults.
Outcome Failure(std::int32_t ercode, std::string body = {})
{
    Outcome outcome;
    outcome.majorErcode = ercode;
    outcome.body = std::move(body);
    return outcome;
}

// Gives the current UTC time in the same form as the stamp check expects, 19 characters, which
// fits the 32-byte buffer.
std::string NowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// Writes a literal backslash and x, then two lowercase hex digits per byte, high nibble first; for
// example the bytes 0x01, 0xff give the text \x01ff.
std::string KeyText(const SessionKey& key)
{
    static const char* digits = "0123456789abcdef";
    std::string text = "\\x";
    for (unsigned char byte : key) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

// Takes exactly the announced number of ciphertext bytes; a length that
// disagrees with the field is a malformed request.
std::optional<std::string> Ciphertext(const std::string& field, std::int32_t length)
{
    // A zero or negative length is refused before the cast, so a negative value cannot wrap to a
    // large size; an empty field is refused too.
    if (length <= 0 || static_cast<std::size_t>(length) != field.size()) {
        return std::nullopt;
    }
    return field;
}

}  // namespace

std::string DefaultKeyDirectory()
{
    return TESSARIN_TEST_SERVER_KEY_DIRECTORY;
}

AccountService::AccountService(TestServer& server, DemoStore& store, const std::string& keyDirectory)
    : m_server(server), m_store(store), m_pki(keyDirectory)
{
    // Each handler captures this, so the service must stay alive for as long as the server can
    // call these handlers.
    server.setHandler(3, [this](const Request& r) { return authenticateUser(r); });
    server.setHandler(4, [this](const Request& r) { return terminateUserSession(r); });
    server.setHandler(72, [this](const Request& r) { return verifyMultiFactorAuthenticationAuthcode(r); });
    server.setHandler(39, [this](const Request& r) { return selectDictionary(r); });
    server.setHandler(20, [this](const Request& r) { return insertDictionary(r); });
}

Outcome AccountService::authenticateUser(const Request& request)
{
    brel::data::AuthenticateUserRequest logon;
    if (!logon.ParseFromString(request.body)) {
        return Failure(common::ProtoParseFromStringEr);
    }
    const auto nameCipher = Ciphertext(logon.encrypted_user_name(), logon.encrypted_user_name_len());
    const auto passwordCipher = Ciphertext(logon.encrypted_user_password(), logon.encrypted_user_password_len());
    const auto stampCipher =
        Ciphertext(logon.encrypted_client_time_stamp(), logon.encrypted_client_time_stamp_len());
    // All three lengths are checked before any decryption is attempted.
    if (!nameCipher || !passwordCipher || !stampCipher) {
        return Failure(common::ServiceDecryptionAuthenticationEr);
    }
    const auto nameHash = m_pki.decrypt(*nameCipher);
    const auto passwordHash = m_pki.decrypt(*passwordCipher);
    const auto stamp = m_pki.decrypt(*stampCipher);
    // The stamp must decrypt to exactly 19 characters, the length of a text in NowText's form.
    if (!nameHash || !passwordHash || !stamp || stamp->size() != 19) {
        return Failure(common::ServiceDecryptionAuthenticationEr);
    }

    brel::data::AuthenticateUserReply reply;
    const Account* account = m_store.findByUserNameHash(*nameHash);
    if (account == nullptr) {
        // An unknown user gets a reply with every flag false, so the client can tell that the name
        // was not found.
        return Failure(common::ServiceNoUserFoundEr, reply.SerializeAsString());
    }
    reply.set_user_name_found(true);
    const brel::data::User& user = account->user;
    // The hash must be 64 characters long and must decode against the stored password; the reply
    // sent back already has the name-found flag set.
    if (passwordHash->size() != 64 || !DecodePassword(*passwordHash, user.user_security_descriptor().password())) {
        return Failure(common::ServiceBadPasswordEr, reply.SerializeAsString());
    }
    reply.set_user_password_decoded(true);

    SessionKey key{};
    // openSession fills key; a null id means no session was opened, and the reply then shows both
    // name and password as accepted.
    const std::int32_t sessionId = m_server.openSession(user.user_id(), key);
    if (sessionId == DbId::m_NullId) {
        return Failure(common::ServiceEncryptionAuthenticationEr, reply.SerializeAsString());
    }
    // Counted only once a session exists, so refused log-ons leave the count at zero.
    ++m_sessionsOpened;
    reply.set_user_session_inserted(true);

    // seal records a failure instead of returning early, so every field is attempted and the
    // result is checked once afterwards.
    bool sealed = true;
    const auto seal = [&](const std::string& value, auto set) {
        const auto cipher = m_pki.encrypt(value);
        if (!cipher) {
            sealed = false;
            return;
        }
        set(*cipher, static_cast<std::int32_t>(cipher->size()));
    };
// Pastes the field name into both setter names, so each field's ciphertext and its length are
// always set together.
#define TESSARIN_SEAL(value, field)                                         \
    seal(value, [&](const std::string& cipher, std::int32_t length) {        \
        reply.set_encrypted_##field(cipher);                                \
        reply.set_encrypted_##field##_len(length);                          \
    })
    // Casts to int32 before printing, so bools, enums and unsigned values all print as signed
    // decimal; for example true becomes "1".
    const auto number = [](auto value) { return std::to_string(static_cast<std::int32_t>(value)); };
    const auto& sd = user.user_security_descriptor();
    TESSARIN_SEAL(NowText(), server_time_stamp);
    TESSARIN_SEAL(KeyText(key), encryption_key);
    TESSARIN_SEAL(std::to_string(sessionId), session_id);
    TESSARIN_SEAL(number(user.user_id()), user_id);
    TESSARIN_SEAL(number(user.user_group_id()), user_group_id);
    TESSARIN_SEAL(user.user_name(), user_name);
    TESSARIN_SEAL(user.user_last_name(), user_last_name);
    TESSARIN_SEAL(user.user_first_name(), user_first_name);
    TESSARIN_SEAL(user.user_middle_name(), user_middle_name);
    TESSARIN_SEAL(user.user_description(), user_description);
    TESSARIN_SEAL(user.user_email_address(), user_email_address);
    TESSARIN_SEAL(number(user.user_properties()), user_properties);
    TESSARIN_SEAL(user.user_creation_date(), user_creation_date);
    TESSARIN_SEAL(number(sd.active()), active);
    TESSARIN_SEAL(sd.active_region(), active_region);
    TESSARIN_SEAL(sd.active_from(), active_from);
    TESSARIN_SEAL(sd.active_to(), active_to);
    TESSARIN_SEAL(number(sd.audits()), audits);
    TESSARIN_SEAL(sd.password(), password);
    TESSARIN_SEAL(number(sd.permissions()), permissions);
    TESSARIN_SEAL(number(sd.session_duration()), session_duration);
    TESSARIN_SEAL(sd.expiration_date(), expiration_date);
    TESSARIN_SEAL(number(sd.expiration_action()), expiration_action);
    TESSARIN_SEAL(number(user.user_security_descriptor_password_length()), user_security_descriptor_password_length);
    TESSARIN_SEAL(number(user.user_folder_id()), user_folder_id);
    TESSARIN_SEAL(number(user.user_message_folder_id()), user_message_folder_id);
#undef TESSARIN_SEAL
    // The reply is dropped and the body left empty; m_sessionsOpened still counts the session that
    // was closed.
    if (!sealed) {
        m_server.closeSession(sessionId);
        return Failure(common::ServiceEncryptionAuthenticationEr);
    }
    Outcome outcome;
    outcome.body = reply.SerializeAsString();
    // Only a successful log-on sets the outcome's session id.
    outcome.sessionId = sessionId;
    return outcome;
}

Outcome AccountService::terminateUserSession(const Request& request)
{
    // closeSession returns false for a session it does not know, which becomes a bad-session
    // error; success returns an empty outcome.
    if (!m_server.closeSession(request.sessionId)) {
        return Failure(common::ServiceBadSessionIdEr);
    }
    return Outcome{};
}

Outcome AccountService::verifyMultiFactorAuthenticationAuthcode(const Request& request)
{
    // A request without a session user is refused before its body is parsed.
    if (request.sessionUserId == DbId::m_NullId) {
        return Failure(common::ServiceBadSessionIdEr);
    }
    brel::data::VerifyMultiFactorAuthenticationAuthcodeRequest check;
    if (!check.ParseFromString(request.body)) {
        return Failure(common::ProtoParseFromStringEr);
    }
    const auto account = m_store.accounts.find(check.user_id());
    brel::data::VerifyMultiFactorAuthenticationAuthcodeReply reply;
    // All four conditions must hold. An account with an empty stored code never verifies, even
    // when the request sends an empty code.
    reply.set_multi_factor_authentication_authcode_verified(
        check.user_id() == request.sessionUserId && account != m_store.accounts.end() &&
        !account->second.multiFactorCode.empty() &&
        check.multi_factor_authentication_authcode() == account->second.multiFactorCode);
    Outcome outcome;
    outcome.body = reply.SerializeAsString();
    return outcome;
}

Outcome AccountService::selectDictionary(const Request& request)
{
    if (request.sessionUserId == DbId::m_NullId) {
        return Failure(common::ServiceBadSessionIdEr);
    }
    brel::data::SelectDictionaryRequest select;
    if (!select.ParseFromString(request.body)) {
        return Failure(common::ProtoParseFromStringEr);
    }
    // A caller may read only the dictionary of their own session user.
    if (select.dictionary_user_id() != request.sessionUserId) {
        return Failure(common::ServiceBadUserIdEr);
    }
    brel::data::SelectDictionaryReply reply;
    // Creates an empty diagnostic record, so the field is present even when no words follow.
    reply.mutable_sql_diag_rec();
    // operator[] adds an empty list for a user who has none, so the reply then simply has no
    // entries.
    for (const std::string& word : m_store.dictionaries[request.sessionUserId]) {
        auto* entry = reply.add_dictionary();
        entry->set_dictionary_user_id(request.sessionUserId);
        entry->set_dictionary_word(word);
        entry->set_dictionary_description("");
        entry->set_dictionary_definition("");
        entry->set_dictionary_access(0);
    }
    Outcome outcome;
    outcome.body = reply.SerializeAsString();
    return outcome;
}

Outcome AccountService::insertDictionary(const Request& request)
{
    if (request.sessionUserId == DbId::m_NullId) {
        return Failure(common::ServiceBadSessionIdEr);
    }
    brel::data::InsertDictionaryRequest insert;
    // A body without a dictionary message counts as a parse failure.
    if (!insert.ParseFromString(request.body) || !insert.has_dictionary()) {
        return Failure(common::ProtoParseFromStringEr);
    }
    if (insert.dictionary().dictionary_user_id() != request.sessionUserId) {
        return Failure(common::ServiceBadUserIdEr);
    }
    // New words go to the end, and selectDictionary lists them in stored order, so the latest
    // insert comes last.
    m_store.dictionaries[request.sessionUserId].push_back(insert.dictionary().dictionary_word());
    return Outcome{};
}

}  // namespace testserver

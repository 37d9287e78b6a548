/*
 * Registers the user-account handlers on the test server and serves them from the shared demo
 * store. Every handler except the look-up first goes through Refuse, so an absent session user or
 * an unparsable body fails before anything else is checked. The e-mail change takes two calls in
 * order: the verify call records the requested address and the fixed code for the session user in
 * m_pendingAddresses, and the reset call must repeat both before the store changes. The
 * multi-factor handlers only check the user and hand back a fixed code, keeping no state.
 */
#include "userservice.h"

#include <optional>
#include <utility>

#include "dbid.h"
#include "ercode.h"
#include "resetuseremailaddressreply3.pb.h"
#include "resetuseremailaddressrequest3.pb.h"
#include "serverreplies.h"
#include "typedtext.h"
#include "updateuserreply3.pb.h"
#include "updateuserrequest3.pb.h"
#include "userselect.h"
#include "verifydisablemultifactorauthenticationreply3.pb.h"
#include "verifydisablemultifactorauthenticationrequest3.pb.h"
#include "verifyenablemultifactorauthenticationreply3.pb.h"
#include "verifyenablemultifactorauthenticationrequest3.pb.h"
#include "verifyuseremailaddressresetreply3.pb.h"
#include "verifyuseremailaddressresetrequest3.pb.h"

namespace testserver {

namespace {

// SQLSTATE for a unique violation; the reset handler puts it in sqls and, through PackSqlstate, in
// sqlc.
constexpr const char* UniqueViolation = "23505";

// Parses the body of a request that only the session user may send about
// their own account; the refusal to send back when it may not be served.
template <class Body>
std::optional<Outcome> Refuse(const Request& request, Body& body)
{
    // The session check comes before parsing, so a request without a session gets
    // ServiceBadSessionIdEr even if its body is garbage.
    if (request.sessionUserId == DbId::m_NullId) {
        return Failure(common::ServiceBadSessionIdEr);
    }
    if (!body.ParseFromString(request.body)) {
        return Failure(common::ProtoParseFromStringEr);
    }
    return std::nullopt;
}

// Answers a request for a code about the session user's own record: the
// code goes back in the reply, as the real server would also e-mail it.
template <class Verify, class Reply, class SetCode>
Outcome IssueCode(const Request& request, SetCode setCode)
{
    Verify verify;
    if (auto refusal = Refuse(request, verify)) {
        return *refusal;
    }
    // A code is issued only for the session user's own record; a request without a user field is
    // refused the same way.
    if (!verify.has_user() || verify.user().user_id() != request.sessionUserId) {
        return Failure(common::ServiceBadUserIdEr);
    }
    Reply reply;
    setCode(reply);
    return Answer(reply);
}

}  // namespace

UserService::UserService(TestServer& server, DemoStore& store)
    : m_store(store)
{
    // The look-up needs only the store, not any state of this service.
    server.setHandler(54, [this](const Request& r) { return SelectUsers(m_store, r); });
    server.setHandler(69, [this](const Request& r) { return updateUser(r); });
    server.setHandler(74, [this](const Request& r) { return verifyUserEmailAddressReset(r); });
    server.setHandler(36, [this](const Request& r) { return resetUserEmailAddress(r); });
    server.setHandler(71, [this](const Request& r) { return verifyEnableMultiFactorAuthentication(r); });
    server.setHandler(70, [this](const Request& r) { return verifyDisableMultiFactorAuthentication(r); });
}

Outcome UserService::updateUser(const Request& request)
{
    // Counted before any check, so refused requests count too; the tests expect 2 after one
    // refused and one accepted update.
    ++m_updatesReceived;
    brel::data::UpdateUserRequest update;
    if (auto refusal = Refuse(request, update)) {
        return *refusal;
    }
    brel::data::UpdateUserReply reply;
    reply.mutable_sql_diag_rec();
    // Only the session user's own record changes; anything else is refused
    // the way the client reads it, by a zero return code.
    const auto account = m_store.accounts.find(update.user().user_id());
    if (!update.has_user() || update.user().user_id() != request.sessionUserId || account == m_store.accounts.end()) {
        reply.set_return_code(0);
        return Answer(reply);
    }
    // Only fields present in the request are copied; the properties value replaces the stored one
    // whole.
    if (update.user().has_user_properties()) {
        account->second.user.set_user_properties(update.user().user_properties());
    }
    // A new password arrives hashed and encoded, as the account keeps it.
    if (update.user().user_security_descriptor().has_password()) {
        account->second.user.mutable_user_security_descriptor()->set_password(
            update.user().user_security_descriptor().password());
    }
    // A return code of 1, as opposed to the 0 above, tells the client the update took effect.
    reply.set_return_code(1);
    return Answer(reply);
}

Outcome UserService::verifyUserEmailAddressReset(const Request& request)
{
    brel::data::VerifyUserEmailAddressResetRequest verify;
    if (auto refusal = Refuse(request, verify)) {
        return *refusal;
    }
    // The address pattern is checked here, before a code is issued; the reset call relies on the
    // pending entry and does not check the pattern again.
    if (!verify.has_user() || verify.user().user_id() != request.sessionUserId ||
        !common::IsValidEmailAddress(verify.user_email_address())) {
        return Failure(common::ServiceBadUserIdEr);
    }
    // A later verify call overwrites the earlier pending address; the code is the same constant
    // every time.
    m_pendingAddresses[request.sessionUserId] = {verify.user_email_address(), EmailAddressResetCode};
    brel::data::VerifyUserEmailAddressResetReply reply;
    reply.set_user_email_address_reset_authcode(EmailAddressResetCode);
    return Answer(reply);
}

Outcome UserService::resetUserEmailAddress(const Request& request)
{
    brel::data::ResetUserEmailAddressRequest reset;
    if (auto refusal = Refuse(request, reset)) {
        return *refusal;
    }
    const auto pending = m_pendingAddresses.find(request.sessionUserId);
    // Address and code must both match the pending entry; a mismatch leaves the entry in place, so
    // a later correct reset still works.
    if (reset.user_id() != request.sessionUserId || pending == m_pendingAddresses.end() ||
        pending->second.address != reset.user_email_address() ||
        pending->second.code != reset.user_email_address_reset_authcode()) {
        return Failure(common::ServiceBadPasswordEr);
    }
    brel::data::ResetUserEmailAddressReply reply;
    for (const auto& [id, account] : m_store.accounts) {
        // The session user's own account is skipped, so re-entering the current address passes
        // this check.
        if (id != request.sessionUserId && account.user.user_email_address() == reset.user_email_address()) {
            auto* diagnostics = reply.mutable_sql_diag_rec();
            diagnostics->set_sqlc(PackSqlstate(UniqueViolation));
            diagnostics->set_sqls(UniqueViolation);
            diagnostics->set_sqlm("e-mail address already in use");
            // The clash is reported in the diagnostics of a normal answer rather than as an error
            // code, and the pending entry stays.
            return Answer(reply);
        }
    }
    // Dropping the entry only on success spends the code: the same reset sent again finds no
    // pending entry and is refused.
    m_pendingAddresses.erase(pending);
    m_store.accounts[request.sessionUserId].user.set_user_email_address(reset.user_email_address());
    reply.mutable_sql_diag_rec();
    return Answer(reply);
}

Outcome UserService::verifyEnableMultiFactorAuthentication(const Request& request)
{
    return IssueCode<brel::data::VerifyEnableMultiFactorAuthenticationRequest,
                     brel::data::VerifyEnableMultiFactorAuthenticationReply>(request, [](auto& reply) {
        reply.set_enable_multi_factor_authentication_authcode(EnableMultiFactorCode);
    });
}

Outcome UserService::verifyDisableMultiFactorAuthentication(const Request& request)
{
    return IssueCode<brel::data::VerifyDisableMultiFactorAuthenticationRequest,
                     brel::data::VerifyDisableMultiFactorAuthenticationReply>(request, [](auto& reply) {
        reply.set_disable_multi_factor_authentication_authcode(DisableMultiFactorCode);
    });
}

}  // namespace testserver

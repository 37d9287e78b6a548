#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "demostore.h"
#include "testserver.h"

namespace testserver {

// The codes the real server would e-mail for an address change and for
// switching multi-factor authentication on or off; the test server always
// issues these.
inline constexpr const char* EmailAddressResetCode = "R5E8M2";
inline constexpr const char* EnableMultiFactorCode = "N4B7X1";
inline constexpr const char* DisableMultiFactorCode = "F9C3Z6";

// The session user's own account: the user look-up, the update of the
// option bits, the e-mail address change (the address goes in only with the
// code issued for it, and one another account holds is refused with
// "23505") and the codes for switching multi-factor authentication.
class UserService
{
public:
    UserService(TestServer& server, DemoStore& store);

    // UpdateUser requests that reached the service (tests).
    int updatesReceived() const { return m_updatesReceived; }

private:
    Outcome updateUser(const Request& request);
    Outcome verifyUserEmailAddressReset(const Request& request);
    Outcome resetUserEmailAddress(const Request& request);
    Outcome verifyEnableMultiFactorAuthentication(const Request& request);
    Outcome verifyDisableMultiFactorAuthentication(const Request& request);

    struct PendingAddress {
        std::string address;
        std::string code;
    };

    DemoStore& m_store;
    // The address change each user was sent a code for, until it is used.
    std::map<std::int32_t, PendingAddress> m_pendingAddresses;
    std::atomic<int> m_updatesReceived{0};
};

}  // namespace testserver

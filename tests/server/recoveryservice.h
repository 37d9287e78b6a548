#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "demostore.h"
#include "serverpki.h"
#include "testserver.h"

namespace testserver {

// The codes the real server would e-mail for a forgotten user name or
// password; the test server issues these to every address it knows.
inline constexpr const char* UserNameResetCode = "N4R8T2";
inline constexpr const char* PasswordResetCode = "P6W3X5";

// Recovery of a forgotten user name or password: a verify step issues a code
// for the account's e-mail address, a reset step accepts that code once and
// stores the new user-name hash or password encoding.
class RecoveryService
{
public:
    RecoveryService(TestServer& server, DemoStore& store, const std::string& keyDirectory);
    bool ready() const { return m_pki.loaded(); }

private:
    // Codes issued and not yet used, by e-mail address.
    using IssuedCodes = std::map<std::string, std::string>;

    Outcome verifyUserNameReset(const Request& request);
    Outcome resetUserName(const Request& request);
    Outcome verifyPasswordReset(const Request& request);
    Outcome resetPassword(const Request& request);

    // The account of the address, with the code its verify step issued; null
    // when the address is unknown or the code is not the issued one.
    Account* redeem(const IssuedCodes& issued, const std::string& address, const std::string& code) const;
    // Issues code for the address the field carries, its ciphertext for the
    // client in cipher; 0, or the error code saying why it was refused.
    std::int32_t issue(const std::string& addressField, std::int32_t addressLength, const char* code,
                       IssuedCodes& issued, std::string& cipher);

    DemoStore& m_store;
    ServerPki m_pki;
    IssuedCodes m_userNameCodes;
    IssuedCodes m_passwordCodes;
};

}  // namespace testserver

#pragma once

#include <string>

#include "demostore.h"
#include "serverpki.h"
#include "testserver.h"

namespace testserver {

// The account operations of the test server: the log-on handshake, the end
// of a session, the multi-factor code check and the user's own dictionary.
class AccountService
{
public:
    AccountService(TestServer& server, DemoStore& store, const std::string& keyDirectory);
    bool ready() const { return m_pki.loaded(); }

    // Sessions the log-on opened and the end of a session closed (tests).
    int sessionsOpened() const { return m_sessionsOpened; }

private:
    Outcome authenticateUser(const Request& request);
    Outcome terminateUserSession(const Request& request);
    Outcome verifyMultiFactorAuthenticationAuthcode(const Request& request);
    Outcome selectDictionary(const Request& request);
    Outcome insertDictionary(const Request& request);

    TestServer& m_server;
    DemoStore& m_store;
    ServerPki m_pki;
    int m_sessionsOpened = 0;
};

// Where the server's key halves live in the source tree.
std::string DefaultKeyDirectory();

}  // namespace testserver

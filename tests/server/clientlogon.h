#pragma once

#include <cstdint>
#include <string>

#include "authenticateuserreply3.pb.h"
#include "user3.pb.h"

namespace testserver {

// Points the client at a test server on 127.0.0.1 as before any log-on: no
// session id, the session key cleared. False when the port is not usable.
bool ConnectLoggedOff(std::uint16_t port);

// Ends the client's side of a session: no session id, the key cleared.
void ForgetSession();

// Logs on the way the client does: the RSA handshake, then the session key
// into the cryptographer and the session id into the dispatcher. Fills user
// with the session user's record; false when any step fails.
bool LogOnAsClient(const std::string& userName, const std::string& password, brel::data::User& user);

// The second half of that: what the client does with a log-on reply that
// arrived. False, installing nothing, when the reply does not read.
bool InstallSession(const brel::data::AuthenticateUserReply& reply, brel::data::User& user);

}  // namespace testserver

#pragma once

#include <cstdint>
#include <string>

#include "authenticateuserreply3.pb.h"
#include "user3.pb.h"

namespace testserver {

// Points the client's dispatcher at the test server on 127.0.0.1, from no
// session; false when the port is not one the client talks to.
bool ConnectClient(std::uint16_t port);
// Forgets the client's session: its key and its id.
void ForgetClientSession();

// Logs on the way the client does: the RSA handshake, then the session key
// into the cryptographer and the session id into the dispatcher. Fills user
// with the session user's record; false when any step fails.
bool LogOnAsClient(const std::string& userName, const std::string& password, brel::data::User& user);

// The second half of that: what the client does with a log-on reply that
// arrived. False, installing nothing, when the reply does not read.
bool InstallSession(const brel::data::AuthenticateUserReply& reply, brel::data::User& user);

}  // namespace testserver

#pragma once

#include "demostore.h"
#include "testserver.h"

namespace testserver {

// The user look-up every caller shares: one user by user_id (the session
// user's own record included, as a reload needs it), or the users of a home
// group by user_group_id without the session user; either form leaves out
// the ids listed in exclude_user_id. The records go back whole, as the
// log-on reply delivers them.
Outcome SelectUsers(DemoStore& store, const Request& request);

}  // namespace testserver

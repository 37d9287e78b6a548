#pragma once

#include "demostore.h"
#include "testserver.h"

namespace testserver {

// SelectUser: one user by user_id, or the members of a group by
// user_group_id, either way leaving out every id of exclude_user_id. A
// member is listed once however often the store names him.
Outcome SelectUsers(DemoStore& store, const Request& request);

}  // namespace testserver

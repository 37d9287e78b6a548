#pragma once

#include "demostore.h"
#include "testserver.h"

namespace testserver {

// The group operations of the test server on the in-memory store: the
// group keys a user holds, a user's own user groups and their members, and
// the users of a group or one user (SelectUser). Each select leaves out the
// ids its request lists for exclusion.
class GroupService
{
public:
    GroupService(TestServer& server, DemoStore& store);

private:
    template <class Body, class Method>
    void serve(std::int32_t majorOpcode, Method method);

    TestServer& m_server;
    DemoStore& m_store;
};

}  // namespace testserver

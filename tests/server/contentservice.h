#pragma once

#include <cstdint>

#include "demostore.h"
#include "testserver.h"

namespace testserver {

// The content operations of the test server: select, insert, update and
// delete of folders, documents, web pages, document and folder keys,
// message folders, messages, their addressee rows and attachments, on the
// in-memory store. Refusals carry the diagnostics the client tells apart:
// "23505" for a name or row already there, "23503" for a folder that is not
// empty or an addressee row a reply still refers to, "23504" for a message
// another one answers. By default a refusal comes with error codes (0, 0)
// and return_code 0 where the client's reader goes by the return code, and
// with an error code everywhere else; the store's refusalForm can make every
// refusal take one form.
class ContentService
{
public:
    ContentService(TestServer& server, DemoStore& store);

private:
    template <class Body, class Method>
    void serve(std::int32_t majorOpcode, Method method);

    TestServer& m_server;
    DemoStore& m_store;
};

}  // namespace testserver

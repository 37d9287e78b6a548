#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testserver.h"

namespace testserver {

// For tests: the bodies of the requests of one operation the server
// received, in order, parsed into Request.
template <class Request>
std::vector<Request> SentBodies(const TestServer& server, std::int32_t majorOpcode)
{
    std::vector<Request> bodies;
    for (const testserver::Request& request : server.requests()) {
        if (request.majorOpcode == majorOpcode) {
            bodies.emplace_back();
            EXPECT_TRUE(bodies.back().ParseFromString(request.body));
        }
    }
    return bodies;
}

// For tests: the next answers of one operation are a body that reads as no
// reply.
inline void BreakOperation(TestServer& server, std::int32_t majorOpcode)
{
    server.setHandler(majorOpcode, [](const Request&) {
        Outcome outcome;
        outcome.body = std::string("\xff", 1);  // a field tag cut short
        return outcome;
    });
}

}  // namespace testserver

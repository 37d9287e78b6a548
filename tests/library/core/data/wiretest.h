#pragma once

// The wire round trip that the record and request tests share: a case builds
// one message and names, as hex encoded by hand, the bytes the server expects
// for it. Each test file instantiates WireTest with its own table.

#include <gtest/gtest.h>

#include <google/protobuf/message.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace wiretest {

std::string ToHex(const std::string& bytes);
std::string FromHex(const std::string& hex);

struct WireCase {
    const char* name;
    std::function<std::unique_ptr<google::protobuf::Message>()> build;
    const char* hex;
};

void PrintTo(const WireCase& c, std::ostream* os);
std::string CaseName(const ::testing::TestParamInfo<WireCase>& c);

class WireTest : public ::testing::TestWithParam<WireCase> {};

// A case whose message is a T filled by fill.
template <class T, class Fill>
std::function<std::unique_ptr<google::protobuf::Message>()> Build(Fill fill)
{
    return [fill] {
        auto message = std::make_unique<T>();
        fill(*message);
        return std::unique_ptr<google::protobuf::Message>(std::move(message));
    };
}

}  // namespace wiretest

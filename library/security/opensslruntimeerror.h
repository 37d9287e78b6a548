#pragma once

#include <stdexcept>
#include <string>

// A call into the cipher library failed; what() names the call.
class OpenSSLRuntimeError : public std::runtime_error
{
public:
    explicit OpenSSLRuntimeError(const std::string& call);
    ~OpenSSLRuntimeError() override;
};

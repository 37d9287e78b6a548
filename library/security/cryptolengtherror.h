#pragma once

#include <stdexcept>
#include <string>

// A password, key or digest of the wrong length reached the primitives.
class CryptoLengthError : public std::length_error
{
public:
    explicit CryptoLengthError(const std::string& what);
    ~CryptoLengthError() override;
};

/*
 * Builds OpenSSLRuntimeError on std::runtime_error with the failed call's name.
 */
#include "opensslruntimeerror.h"

OpenSSLRuntimeError::OpenSSLRuntimeError(const std::string& call)
    : std::runtime_error(call)
{
}

OpenSSLRuntimeError::~OpenSSLRuntimeError() = default;

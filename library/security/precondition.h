#pragma once

// A precondition of one of our own calls that the caller broke. It is
// reported with file, line and expression through the logging facility and
// then answered with the call's failure result: a user's log-on or recovery
// must end in a message, never in an aborted program.
#define TESSARIN_PRECONDITION(expression) \
    utils::CheckPrecondition(static_cast<bool>(expression), __FILE__, __LINE__, #expression)

namespace utils {

bool CheckPrecondition(bool holds, const char* file, int line, const char* expression);

}  // namespace utils

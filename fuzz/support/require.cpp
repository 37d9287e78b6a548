/*
 * Prints the failed check to standard error and flushes it before aborting, so the message
 * survives the abort.
 */
#include "require.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzzsupport

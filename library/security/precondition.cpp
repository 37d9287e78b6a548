/*
 * Logs a broken precondition with file, line and expression, then hands the truth value back
 * unchanged.
 */
#include "precondition.h"

#include <ace/Log_Msg.h>

namespace utils {

bool CheckPrecondition(bool holds, const char* file, int line, const char* expression)
{
    if (!holds) {
        ACE_ERROR((LM_ERROR, ACE_TEXT("%C:%d: assertion failed for '%C'\n"), file, line, expression));
    }
    return holds;
}

}  // namespace utils

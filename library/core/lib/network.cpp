/*
 * Checks a server port number against the unprivileged range, both ends inclusive.
 */
#include "network.h"

namespace network {

bool IsValidPort(int port)
{
    return port >= 1024 && port <= 65535;
}

}  // namespace network

#pragma once

namespace network {

// The server listens on an unprivileged port: 1024 to 65535.
bool IsValidPort(int port);

}  // namespace network

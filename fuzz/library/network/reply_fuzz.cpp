// Feeds arbitrary bytes to the client's reply-reading path exactly as they
// would arrive from a server: through a socket into receive(), then
// decrypt(). Whatever the peer sends, reading must end in success or a clean
// failure, never a crash, an overflow or an allocation the bytes did not pay
// for.

#include <cstddef>
#include <cstdint>

#include <sys/socket.h>
#include <unistd.h>

#include <ace/Log_Msg.h>

#include "message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // More than a socket buffer holds would need a second thread; the
    // interesting inputs are headers and short parts anyway.
    if (size > 100000) {
        return 0;
    }
    static const bool quiet = [] {
        ACE_Log_Msg::instance()->priority_mask(0, ACE_Log_Msg::PROCESS);
        return true;
    }();
    (void)quiet;

    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
        return 0;
    }
    int buffer = 256 * 1024;
    ::setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fds[1], data + written, size - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(fds[1]);

    Message frame(1024, "localhost");
    frame.getSockStream().set_handle(fds[0]);
    frame.setTimeLimit(ACE_Time_Value(1));
    if (frame.receive() == 0) {
        frame.decrypt(nullptr);
    }
    return 0;
}

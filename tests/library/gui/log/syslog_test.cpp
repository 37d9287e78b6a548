#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "auditfixture.h"
#include "logonlogevents.h"

namespace {

constexpr char SystemLogPath[] = "/dev/log";

// Stands in for the system logger: a datagram socket on the system log's
// own path, bound only where no logger is running.
class SystemLogSocket {
public:
    SystemLogSocket()
    {
        struct stat existing {};
        if (::stat(SystemLogPath, &existing) == 0) {
            return;
        }
        m_socket = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, SystemLogPath, sizeof address.sun_path - 1);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close();
            return;
        }
        m_bound = true;
    }
    ~SystemLogSocket()
    {
        close();
        if (m_bound) {
            ::unlink(SystemLogPath);
        }
    }

    bool bound() const { return m_bound; }

    // Datagrams until one holds text, or nothing after five seconds of silence.
    std::string receiveHolding(const std::string& text)
    {
        for (;;) {
            pollfd ready{m_socket, POLLIN, 0};
            if (::poll(&ready, 1, 5000) != 1) {
                return {};
            }
            char buffer[8192];
            const ssize_t size = ::recv(m_socket, buffer, sizeof buffer, 0);
            if (size <= 0) {
                return {};
            }
            const std::string datagram(buffer, static_cast<std::size_t>(size));
            if (datagram.find(text) != std::string::npos) {
                return datagram;
            }
        }
    }

private:
    void close()
    {
        if (m_socket >= 0) {
            ::close(m_socket);
            m_socket = -1;
        }
    }
    int m_socket = -1;
    bool m_bound = false;
};

using SystemLog = audittest::AuditFixture;

TEST_F(SystemLog, LineReachesTheSystemLog)
{
    SystemLogSocket logger;
    if (!logger.bound()) {
        GTEST_SKIP() << "a system logger runs here, or its path cannot be bound";
    }
    ACE_LOG_MSG->open(ACE_TEXT("TessarinAuditTest"), ACE_Log_Msg::SYSLOG, ACE_TEXT("TessarinAuditTest"));
    audittest::SetAuditBits(audittest::Bits({4}));
    TerminateUserSessionLogEvent event(common::TerminateUserSession, 0, "", 66, 0, "", nullptr);
    const std::string line = event();
    ASSERT_FALSE(line.empty());
    const std::string datagram = logger.receiveHolding(line);
    ACE_LOG_MSG->open(ACE_TEXT("tessarin_gui_log_test"), ACE_Log_Msg::STDERR);
    ASSERT_FALSE(datagram.empty());
    // syslog(3) frames it as "<priority>timestamp ident[pid]: line"; severity 4 is informational (6), user facility.
    EXPECT_EQ(datagram.rfind("<14>", 0), 0U) << datagram;
    EXPECT_NE(datagram.find("TessarinAuditTest"), std::string::npos);
    EXPECT_EQ(datagram.substr(datagram.size() - line.size()), line);
}

}  // namespace

#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>

#include <ace/Log_Msg.h>
#include <ace/Log_Msg_Callback.h>
#include <ace/Log_Record.h>
#include <ace/Null_Mutex.h>
#include <ace/OS_NS_unistd.h>
#include <ace/Singleton.h>

#include <gtest/gtest.h>

#include "logevent.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "registry.h"
#include "testserver.h"
#include "user3.pb.h"

namespace audittest {

inline int TestHostName(char* name, std::size_t size)
{
    std::strncpy(name, "testhost", size);
    return 0;
}

inline int BrokenHostName(char*, std::size_t)
{
    errno = EIO;
    return -1;
}

inline void SetAuditBits(std::uint32_t audits)
{
    brel::data::User user;
    user.set_user_id(1);
    user.mutable_user_security_descriptor()->set_audits(audits);
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(user);
}

inline std::uint32_t Bits(std::initializer_list<int> bits)
{
    std::uint32_t word = 0;
    for (const int bit : bits) {
        word |= 1U << bit;
    }
    return word;
}

inline std::optional<std::string> Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

inline void RestoreVariable(const char* name, const std::optional<std::string>& value)
{
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

// Collects what reaches the logging facility.
class LineCatcher : public ACE_Log_Msg_Callback {
public:
    struct Line {
        ACE_Log_Priority priority;
        std::string text;
    };

    void log(ACE_Log_Record& record) override
    {
        lines.push_back({static_cast<ACE_Log_Priority>(record.type()), record.msg_data()});
    }

    std::vector<Line> lines;
};

// One round trip to a server on this machine, so that the dispatcher knows
// where the last one connected. The port the server listened on, or 0.
inline std::uint16_t ConnectOnce(const std::string& serverName)
{
    testserver::TestServer server;
    server.setHandler(common::SelectGroup, [](const testserver::Request&) { return testserver::Outcome{}; });
    const std::uint16_t port = server.start();
    if (port == 0) {
        return 0;
    }
    MessageDispatcher::setServerName(serverName);
    MessageDispatcher::setServerPort(port);
    const std::string request;
    MessageDispatcher dispatcher(common::SelectGroup, common::DefaultOpcode, request);
    return dispatcher.dispatch() ? port : 0;
}

// A known machine, server, session, user and application identity, and every
// line the events write caught instead of printed.
class AuditFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_port = ConnectOnce("127.0.0.1");
        ASSERT_NE(m_port, 0);
        m_previousReader = LogEvent::setHostNameReader(&TestHostName);
        m_organization = QCoreApplication::organizationName();
        m_application = QCoreApplication::applicationName();
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setOrganizationName(QStringLiteral("Quillmoor Inc"));
        QCoreApplication::setApplicationName(QStringLiteral("TessarinClient"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        // The whole executable runs in one process: the user's names come back after each test.
        m_user = Variable("USER");
        m_userName = Variable("USERNAME");
        setenv("USER", "auditor", 1);
        MessageDispatcher::setSessionId(77);
        ACE_LOG_MSG->msg_callback(&m_catcher);
        ACE_LOG_MSG->set_flags(ACE_Log_Msg::MSG_CALLBACK);
        ACE_LOG_MSG->clr_flags(ACE_Log_Msg::STDERR);
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
    }

    void TearDown() override
    {
        ACE_LOG_MSG->clr_flags(ACE_Log_Msg::MSG_CALLBACK);
        ACE_LOG_MSG->msg_callback(nullptr);
        ACE_LOG_MSG->set_flags(ACE_Log_Msg::STDERR);
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
        MessageDispatcher::setSessionId(0);
        LogEvent::setHostNameReader(m_previousReader);
        QCoreApplication::setOrganizationName(m_organization);
        QCoreApplication::setApplicationName(m_application);
        QCoreApplication::setApplicationVersion(m_version);
        RestoreVariable("USER", m_user);
        RestoreVariable("USERNAME", m_userName);
    }

    // The destination and session keys every line of this fixture carries.
    std::string Server() const { return "dpt=" + std::to_string(m_port) + " dst=127.0.0.1 externalId=77 "; }

    static std::string Pid() { return std::to_string(static_cast<long>(ACE_OS::getpid())); }

    // The keys every line of this fixture ends with, in byte order after "dst".
    static std::string Tail() { return "shost=testhost spid=" + Pid() + " suser=auditor"; }

    LineCatcher m_catcher;
    std::uint16_t m_port = 0;

private:
    LogEvent::HostNameReader m_previousReader = nullptr;
    QString m_organization;
    QString m_application;
    QString m_version;
    std::optional<std::string> m_user;
    std::optional<std::string> m_userName;
};

}  // namespace audittest

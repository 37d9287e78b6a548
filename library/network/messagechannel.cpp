#include "messagechannel.h"

#include <ace/INET_Addr.h>
#include <ace/OS_NS_sys_socket.h>

MessageChannel::MessageChannel(std::uint16_t port, const char* host) : m_port(port), m_host(host ? host : "")
{
}

MessageChannel::~MessageChannel()
{
    if (m_stream.get_handle() != ACE_INVALID_HANDLE) {
        m_stream.close_reader();
        m_stream.close();
    }
}

int MessageChannel::connect()
{
    if (m_host.empty() || m_port == 0) {
        return -1;
    }
    // Either address family, as the name resolves.
    ACE_INET_Addr address;
    if (address.set(m_port, m_host.c_str(), 1, AF_UNSPEC) != 0) {
        return -1;
    }
    ACE_Time_Value limit = m_timeLimit;
    return m_connector.connect(m_stream, address, &limit) == 0 ? 0 : -1;
}

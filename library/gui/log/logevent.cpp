#include "logevent.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/OS_NS_unistd.h>
#include <ace/Singleton.h>

#include "precondition.h"
#include "registry.h"

namespace {

constexpr std::size_t HostNameSize = 1024;

int ReadHostName(char* name, std::size_t size)
{
    return ACE_OS::hostname(name, size);
}

std::string EnvironmentUser()
{
    for (const char* variable : {"USER", "USERNAME"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "unknown";
}

ACE_Log_Priority PriorityOf(cef::Severity severity)
{
    switch (severity) {
    case 1:
    case 4: return LM_INFO;
    case 2:
    case 5:
    case 7:
    case 9: return LM_WARNING;
    default: return LM_ERROR;
    }
}

}  // namespace

LogEvent::HostNameReader LogEvent::m_hostNameReader = &ReadHostName;

LogEvent::LogEvent(QObject* parent)
    : QObject(parent), m_cefVersion("CEF:0"), m_cefDeviceVendor("Quillmoor Inc")
{
    addKeyValuePair("spid", static_cast<std::int32_t>(ACE_OS::getpid()));
    char name[HostNameSize] = {};
    if (m_hostNameReader(name, sizeof name - 1) == -1) {
        throw std::system_error(errno, std::generic_category(), "cannot read the host name");
    }
    addKeyValuePair("shost", std::string(name));
    addKeyValuePair("suser", EnvironmentUser());
}

LogEvent::~LogEvent() = default;

bool LogEvent::handleEvent()
{
    return true;
}

bool LogEvent::auditSeverity(cef::Severity bit) const
{
    if (bit < 0 || bit > 31) {
        return false;
    }
    const brel::data::User& user = ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser();
    if (!user.has_user_security_descriptor()) {
        return false;
    }
    const auto& descriptor = user.user_security_descriptor();
    if (descriptor.audits_enum_case() != brel::data::SecurityDescriptor::kAudits) {
        return false;
    }
    return ((descriptor.audits() >> bit) & 1U) != 0;
}

bool LogEvent::auditEvent() const
{
    return m_cefSeverity >= 1 && m_cefSeverity <= 10 && auditSeverity(m_cefSeverity);
}

bool LogEvent::addEventDetails() const
{
    return m_cefSeverity >= 1 && m_cefSeverity <= 10 && auditSeverity(m_cefSeverity + 10);
}

void LogEvent::addKeyValuePair(const std::string& key, const std::string& value)
{
    storeValue(key, cef::extension(value));
}

void LogEvent::addKeyValuePair(const std::string& key, std::int32_t value)
{
    storeValue(key, std::to_string(value));
}

void LogEvent::addKeyValuePair(const std::string& key, std::uint32_t value)
{
    storeValue(key, std::to_string(value));
}

void LogEvent::storeValue(const std::string& key, std::string value)
{
    m_extension.emplace(key, std::move(value));
}

std::string LogEvent::header() const
{
    std::string line;
    for (const std::string& field :
         {m_cefVersion, m_cefDeviceVendor, m_cefDeviceProduct, m_cefDeviceVersion,
          std::to_string(m_cefDeviceEventClassId), m_cefName, std::to_string(m_cefSeverity)}) {
        line += field;
        line += '|';
    }
    return line;
}

std::string LogEvent::extension() const
{
    std::string text;
    for (const auto& [key, value] : m_extension) {
        if (!text.empty()) {
            text += ' ';
        }
        text += key;
        text += '=';
        text += value;
    }
    return text;
}

std::string LogEvent::logEvent(cef::Outcome outcome)
{
    if (!TESSARIN_PRECONDITION(!m_cefVersion.empty()) || !TESSARIN_PRECONDITION(!m_cefDeviceVendor.empty()) ||
        !TESSARIN_PRECONDITION(!m_cefDeviceProduct.empty()) ||
        !TESSARIN_PRECONDITION(!m_cefDeviceVersion.empty()) ||
        !TESSARIN_PRECONDITION(cef::NullClassId != m_cefDeviceEventClassId) ||
        !TESSARIN_PRECONDITION(!m_cefName.empty()) ||
        !TESSARIN_PRECONDITION(cef::NullSeverity != m_cefSeverity) || !TESSARIN_PRECONDITION(auditEvent())) {
        return {};
    }
    if (outcome == cef::Failure) {
        addKeyValuePair("outcome", std::string("failure"));
    } else if (outcome == cef::Success) {
        addKeyValuePair("outcome", std::string("success"));
    }
    const std::string line = header() + extension();
    // The line travels as an argument: what other users wrote into a name
    // is never read as a format.
    ACE_LOG_MSG->log(PriorityOf(m_cefSeverity), ACE_TEXT("%C"), line.c_str());
    return line;
}

LogEvent::HostNameReader LogEvent::setHostNameReader(HostNameReader reader)
{
    const HostNameReader previous = m_hostNameReader;
    m_hostNameReader = reader != nullptr ? reader : &ReadHostName;
    return previous;
}

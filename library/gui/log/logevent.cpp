/*
 * Builds one Common Event Format line per audited operation and writes it to the system log
 * through ACE. The constructor seeds the process id, host name and user, and subclasses set the
 * header fields and add pairs, where the first value for a key wins. logEvent() checks the header
 * fields and the user's audit bit, adds the outcome and logs. The system log copy is cut to
 * SystemLogLineLimit by shortening the longest non-identity values, while the returned line stays
 * whole.
 */
#include "logevent.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/OS_NS_unistd.h>
#include <ace/Singleton.h>

#include "precondition.h"
#include "registry.h"
#include "searchcriteria.h"

namespace {

// The constructor reads at most one byte less than this, so the zeroed last byte still ends the
// string when the name fills the buffer.
constexpr std::size_t HostNameSize = 1024;

int ReadHostName(char* name, std::size_t size)
{
    return ACE_OS::hostname(name, size);
}

// USER is tried before USERNAME; a variable that is unset or empty is skipped, and with neither
// set the user is "unknown".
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

// ACE cuts a message longer than its buffer before the system log sees it.
static_assert(LogEvent::SystemLogLineLimit < (ACE_MAXLOGMSGLEN));

constexpr std::string_view ListSeparator = ", ";

// Pairs come out in the map's key order, joined by single spaces: {cnt: 3, spid: 41} gives "cnt=3
// spid=41".
std::string JoinExtension(const std::map<std::string, std::string>& pairs)
{
    std::string text;
    for (const auto& [key, value] : pairs) {
        if (!text.empty()) {
            text += ' ';
        }
        text += key;
        text += '=';
        text += value;
    }
    return text;
}

// Who did what, to which server, in which session, with what result: these
// reach the system log whole.
bool IsIdentity(const std::string& key)
{
    static const std::set<std::string> identity = {"cnt",     "dpt",    "dst",   "externalId", "msg",
                                                   "outcome", "reason", "shost", "spid",       "suser"};
    return identity.count(key) != 0;
}

std::string LeftOut(std::size_t count, std::string_view unit)
{
    return "... (+" + std::to_string(count) + " more" + std::string(unit) + ")";
}

// The first items of a list, each followed by the separator, then the count
// of the others; as many items as fit in target bytes, none if none fit.
std::string ShortenList(const std::string& list, std::size_t target)
{
    std::vector<std::string_view> items;
    for (std::size_t from = 0;;) {
        const std::size_t at = list.find(ListSeparator, from);
        items.emplace_back(list.data() + from, (at == std::string::npos ? list.size() : at) - from);
        if (at == std::string::npos) {
            break;
        }
        from = at + ListSeparator.size();
    }
    // keep grows while the first k items with their separators, plus the marker for the rest, fit
    // in target; k stops one short of the item count, so at least one item is always counted as
    // left out. For "7, 12, 130" and target 20: k=1 needs 3+13=16 and k=2 needs 7+13=20, giving
    // "7, 12, ... (+1 more)".
    std::size_t keep = 0;
    std::size_t prefix = 0;
    for (std::size_t k = 1; k < items.size(); ++k) {
        prefix += items[k - 1].size() + ListSeparator.size();
        if (prefix + LeftOut(items.size() - k, "").size() > target) {
            break;
        }
        keep = k;
    }
    std::string shorter;
    for (std::size_t k = 0; k < keep; ++k) {
        shorter += items[k];
        shorter += ListSeparator;
    }
    return shorter + LeftOut(items.size() - keep, "");
}

// The beginning of an escaped text and the count of bytes left out. The
// cut never splits a character of several bytes nor an escape pair, whose
// lone backslash would escape what follows it.
std::string ShortenText(const std::string& text, std::size_t target)
{
    // The marker's room is sized with the whole text's length as the count, which has at least as
    // many digits as the count finally written.
    const std::size_t room = LeftOut(text.size(), " bytes").size();
    std::string kept = common::CutUtf8(text, target > room ? target - room : 0);
    std::size_t backslashes = 0;
    while (backslashes < kept.size() && kept[kept.size() - 1 - backslashes] == '\\') {
        ++backslashes;
    }
    // An odd run of trailing backslashes ends in half an escape pair: with three, the first two
    // are one escaped backslash and the third is dropped.
    if (backslashes % 2 == 1) {
        kept.pop_back();
    }
    return kept + LeftOut(text.size() - kept.size(), " bytes");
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

// Since a key's first value wins, the spid, shost and suser stored here cannot be replaced by a
// subclass; a failing host name reader makes construction throw std::system_error with its errno.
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

// Bits outside 0 to 31, and a user without a security descriptor or without audits set, read as
// not audited. With audits 0x4010, bits 4 and 14 are set.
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
    // Severity s from 1 to 10 is audited when bit s is set; addEventDetails() reads bit s + 10, so
    // severity 4 gates its line by bit 4 and its details by bit 14.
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

void LogEvent::addKeyValueList(const std::string& key, const std::vector<std::int32_t>& values)
{
    std::string text;
    for (const std::int32_t value : values) {
        if (!text.empty()) {
            text += ListSeparator;
        }
        text += std::to_string(value);
    }
    // The key is marked as a list only when this call stored it, so an earlier text under that key
    // is never shortened as a list.
    if (m_extension.emplace(key, std::move(text)).second) {
        m_lists.insert(key);
    }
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
    return JoinExtension(m_extension);
}

std::string LogEvent::systemLogLine() const
{
    const std::string head = header();
    std::map<std::string, std::string> values = m_extension;
    std::size_t length = head.size() + JoinExtension(values).size();
    std::set<std::string> shortened;
    // Each pass asks the longest value that is not yet shortened and not an identity key to lose
    // the whole excess: a 2100 byte line against 1920 has excess 180, so a 500 byte value gets
    // target 320. What is still over goes to the next longest; when none is left, the line stays
    // over the limit.
    while (length > SystemLogLineLimit) {
        auto longest = values.end();
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (!IsIdentity(it->first) && shortened.count(it->first) == 0 &&
                (longest == values.end() || it->second.size() > longest->second.size())) {
                longest = it;
            }
        }
        if (longest == values.end()) {
            break;
        }
        shortened.insert(longest->first);
        std::string& value = longest->second;
        const std::size_t excess = length - SystemLogLineLimit;
        const std::size_t target = value.size() > excess ? value.size() - excess : 0;
        std::string shorter =
            m_lists.count(longest->first) != 0 ? ShortenList(value, target) : ShortenText(value, target);
        if (shorter.size() < value.size()) {
            length -= value.size() - shorter.size();
            value = std::move(shorter);
        }
    }
    return head + JoinExtension(values);
}

std::string LogEvent::logEvent(cef::Outcome outcome)
{
    // When any check is false, nothing is logged, no outcome is added and the result is empty.
    if (!TESSARIN_PRECONDITION(!m_cefVersion.empty()) || !TESSARIN_PRECONDITION(!m_cefDeviceVendor.empty()) ||
        !TESSARIN_PRECONDITION(!m_cefDeviceProduct.empty()) ||
        !TESSARIN_PRECONDITION(!m_cefDeviceVersion.empty()) ||
        !TESSARIN_PRECONDITION(cef::NullClassId != m_cefDeviceEventClassId) ||
        !TESSARIN_PRECONDITION(!m_cefName.empty()) ||
        !TESSARIN_PRECONDITION(cef::NullSeverity != m_cefSeverity) || !TESSARIN_PRECONDITION(auditEvent())) {
        return {};
    }
    // Other outcomes add no pair, and an outcome stored earlier stays.
    if (outcome == cef::Failure) {
        addKeyValuePair("outcome", std::string("failure"));
    } else if (outcome == cef::Success) {
        addKeyValuePair("outcome", std::string("success"));
    }
    // The line travels as an argument: what other users wrote into a name
    // is never read as a format.
    ACE_LOG_MSG->log(PriorityOf(m_cefSeverity), ACE_TEXT("%C"), systemLogLine().c_str());
    // The caller gets the header and the full extension, not the shortened copy the system log
    // got.
    return header() + extension();
}

LogEvent::HostNameReader LogEvent::setHostNameReader(HostNameReader reader)
{
    const HostNameReader previous = m_hostNameReader;
    m_hostNameReader = reader != nullptr ? reader : &ReadHostName;
    return previous;
}

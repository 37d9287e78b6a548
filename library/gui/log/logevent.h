#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QObject>

#include "cef.h"

// One audited operation as one line in Common Event Format: the header, the
// extension pairs in byte order of their keys, the gating by the session
// user's audit bits and the output to the system log.
class LogEvent : public QObject {
    Q_OBJECT

public:
    // Reads the machine's name into a buffer; -1 with errno set on failure.
    using HostNameReader = int (*)(char* name, std::size_t size);

    explicit LogEvent(QObject* parent = nullptr);
    ~LogEvent() override;

    virtual bool handleEvent();

    bool auditSeverity(cef::Severity bit) const;
    bool auditEvent() const;
    bool addEventDetails() const;

    // The first value stored for a key wins; texts are escaped, numbers not.
    void addKeyValuePair(const std::string& key, const std::string& value);
    void addKeyValuePair(const std::string& key, std::int32_t value);
    void addKeyValuePair(const std::string& key, std::uint32_t value);
    // Stores the numbers as one value, "7, 12, 130"; the system log may get
    // a shortened list (see systemLogLine()).
    void addKeyValueList(const std::string& key, const std::vector<std::int32_t>& values);

    std::string header() const;
    std::string extension() const;

    std::string logEvent(cef::Outcome outcome);

    // The line as the system log gets it. A system log cuts what is too long
    // for it, and the keys that identify who did what (outcome, suser,
    // shost, spid) sort last: rather than lose them, the longest other
    // values give way, a list keeping its first numbers and the count of
    // those left out ("7, 12, ... (+498 more)"), a text its beginning and
    // the count of bytes left out.
    std::string systemLogLine() const;

    // RFC 5424 receivers need take no syslog message longer than 2048
    // octets; the priority, time stamp, identity and process id that
    // syslog(3) puts before the line take less than the rest.
    static constexpr std::size_t SystemLogLineLimit = 2048 - 128;

    // Replaces the reader of the machine's name; returns the one it replaced.
    static HostNameReader setHostNameReader(HostNameReader reader);

protected:
    std::string m_cefVersion;
    std::string m_cefDeviceVendor;
    std::string m_cefDeviceProduct;
    std::string m_cefDeviceVersion;
    cef::ClassId m_cefDeviceEventClassId = cef::NullClassId;
    std::string m_cefName;
    cef::Severity m_cefSeverity = cef::NullSeverity;

private:
    void storeValue(const std::string& key, std::string value);

    std::map<std::string, std::string> m_extension;
    // The keys whose values addKeyValueList() stored.
    std::set<std::string> m_lists;
    static HostNameReader m_hostNameReader;
};

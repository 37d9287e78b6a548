#include "clientlogevent.h"

#include <netinet/in.h>

#include <QCoreApplication>
#include <QtDebug>

#include <ace/INET_Addr.h>

#include "messagedispatcher.h"

ClientLogEvent::ClientLogEvent(QObject* parent) : LogEvent(parent)
{
    const std::string vendor = QCoreApplication::organizationName().toStdString();
    if (!vendor.empty()) {
        m_cefDeviceVendor = vendor;
    }
    m_cefDeviceProduct = QCoreApplication::applicationName().toStdString();
    m_cefDeviceVersion = QCoreApplication::applicationVersion().toStdString();

    // Resolved afresh every time: the stored server may have changed.
    const std::string serverName = MessageDispatcher::getServerName();
    const int serverPort = MessageDispatcher::getServerPort();
    ACE_INET_Addr address;
    if (!serverName.empty() && serverPort >= 0 && serverPort <= 65535 &&
        address.set(static_cast<u_short>(serverPort), serverName.c_str()) == 0) {
        const auto port = static_cast<std::int32_t>(address.get_port_number());
        if (port != 0) {
            addKeyValuePair("dpt", port);
        }
        char text[INET6_ADDRSTRLEN + 1] = {};
        if (address.get_host_addr(text, sizeof text) != nullptr && text[0] != '\0') {
            addKeyValuePair("dst", std::string(text));
        }
    }
    const int sessionId = MessageDispatcher::getSessionId();
    if (sessionId > 0) {
        addKeyValuePair("externalId", static_cast<std::int32_t>(sessionId));
    }
}

ClientLogEvent::~ClientLogEvent() = default;

namespace {

// The labels the events pass to label(); named here so that lupdate keeps
// them in the catalogue.
[[maybe_unused]] constexpr const char* Labels[] = {
    QT_TRANSLATE_NOOP("ClientLogEvent", "documentDescription"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "documentId"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "documentIdList"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "documentName"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "folderDescription"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "folderId"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "folderIdList"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "folderName"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "messageId"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "messageIdList"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "messageSubject"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "userFirstName"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "userId"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "userIdList"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "userLastName"),
    QT_TRANSLATE_NOOP("ClientLogEvent", "userMiddleName"),
};

} // namespace

std::string ClientLogEvent::label(const char* key)
{
    return QCoreApplication::translate("ClientLogEvent", key).toStdString();
}

void ClientLogEvent::warn(const char* text)
{
    qWarning("%s", text);
}

#include "clientlogevent.h"

#include <QCoreApplication>
#include <QtDebug>

#include "messagedispatcher.h"

ClientLogEvent::ClientLogEvent(QObject* parent) : LogEvent(parent)
{
    const std::string vendor = QCoreApplication::organizationName().toStdString();
    if (!vendor.empty()) {
        m_cefDeviceVendor = vendor;
    }
    m_cefDeviceProduct = QCoreApplication::applicationName().toStdString();
    m_cefDeviceVersion = QCoreApplication::applicationVersion().toStdString();

    // Where the last round trip went, as it connected: looking the stored
    // name up again would block the window on every line and could name
    // another machine than the one the data went to.
    const int port = MessageDispatcher::getConnectedPort();
    if (port != 0) {
        addKeyValuePair("dpt", static_cast<std::int32_t>(port));
    }
    const std::string address = MessageDispatcher::getConnectedAddress();
    if (!address.empty()) {
        addKeyValuePair("dst", address);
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

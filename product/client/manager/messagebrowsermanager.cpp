/*
 * Handles two requests. NewMessageBrowser always creates, wires and shows a new browser.
 * OpenMessageReader, for a message the user received, hands that message to an open browser. Open
 * browsers are found by scanning top-level widgets; none are tracked here.
 */
#include "messagebrowsermanager.h"

#include <optional>

#include <QApplication>

#include "applicationcomponent.h"
#include "busedge.h"
#include "messagebrowserview.h"
#include "opcode.h"
#include "openmessagerequest3.pb.h"

MessageBrowserManager::MessageBrowserManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent), m_applicationComponent(applicationComponent) {}

MessageBrowserManager::~MessageBrowserManager() = default;

void MessageBrowserManager::receiveRequest(const common::Opcode majorOpcode, const common::Opcode,
                                           const std::string& request) {
    // Left empty for any other opcode, so nothing is logged for it.
    std::optional<std::string> failure;
    if (majorOpcode == common::NewMessageBrowser) {
        failure = common::RunAtBusEdge([&] { handleNewMessageBrowser(); });
    } else if (majorOpcode == common::OpenMessageReader) {
        failure = common::RunAtBusEdge([&] { handleOpenMessage(request); });
    }
    if (failure) {
        qWarning("MessageBrowserManager: %s", failure->c_str());
    }
}

void MessageBrowserManager::handleNewMessageBrowser() {
    auto* browser = new MessageBrowserView();
    m_applicationComponent->connectAbstractViewWindow(browser);
    browser->show();
}

void MessageBrowserManager::handleOpenMessage(const std::string& request) {
    brel::data::OpenMessageRequest opened;
    // A message the user did not receive is skipped, and so is one without the flag, because an
    // unset protobuf bool reads as false.
    if (!opened.ParseFromString(request) || !opened.message().message_user_is_recipient()) {
        return;
    }
    // One request marks the message read on the server; its reply reaches
    // every open browser, each of which stops showing the message as unread.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The loop returns at the first visible browser, so only one browser is handed the
        // message; hidden browsers are passed over, and with none visible nothing happens.
        if (auto* browser = qobject_cast<MessageBrowserView*>(widget); browser != nullptr && browser->isVisible()) {
            browser->handleOpenMessage(opened.message());
            return;
        }
    }
}

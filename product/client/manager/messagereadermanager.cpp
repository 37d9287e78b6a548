/*
 * Opens a reader for an OpenMessageReader request whose message the user received, one reader per
 * message id. Closes readers when their message is deleted or when the signed-in user is taken off
 * it. Readers are found through keyringwindows::Find, keyed by the id of the message each reader
 * holds. Both DeleteMessage and DeleteMessageUser replies are judged first and then matched to the
 * request that was sent. For DeleteMessageUser, the request's user is also compared with the user
 * held by the Registry singleton.
 */
#include "messagereadermanager.h"

#include <optional>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "applicationcomponent.h"
#include "busedge.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "keyringwindows.h"
#include "messagereaderview.h"
#include "opcode.h"
#include "openmessagerequest3.pb.h"
#include "registry.h"
#include "replyjudgement.h"

namespace messagereadermanager {
namespace {

// Any value other than CloseMessage maps to Action::Raise.
enum MessageAction { RaiseMessage = 1, CloseMessage = 2 };

// Raises or closes the open reader of the message; whether there was one.
bool MessageReaderViewExists(int key, MessageAction action)
{
    // The id is read off the message each reader holds, through a lambda, since the reader is
    // matched via getMessage().
    return keyringwindows::Find<MessageReaderView>(
        key, [](const MessageReaderView& reader) { return reader.getMessage().message_id(); },
        action == CloseMessage ? keyringwindows::Action::Close : keyringwindows::Action::Raise);
}

} // namespace
} // namespace messagereadermanager

using messagereadermanager::MessageReaderViewExists;

MessageReaderManager::MessageReaderManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent), m_applicationComponent(applicationComponent) {}

MessageReaderManager::~MessageReaderManager() = default;

void MessageReaderManager::receiveRequest(const common::Opcode majorOpcode, const common::Opcode,
                                          const std::string& request) {
    // Other major opcodes are ignored, and so is the minor opcode.
    if (majorOpcode != common::OpenMessageReader) {
        return;
    }
    if (const std::optional<std::string> failure = common::RunAtBusEdge([&] { handleOpenMessage(request); })) {
        qWarning("MessageReaderManager: %s", failure->c_str());
    }
}

void MessageReaderManager::receiveReply(const common::Opcode majorOpcode, const common::Opcode,
                                        const std::string& request, const common::Ercode majorErcode,
                                        const common::Ercode minorErcode, const std::string& reply) {
    std::optional<std::string> failure;
    // Other reply opcodes leave failure empty, so nothing is logged for them.
    if (majorOpcode == common::DeleteMessage) {
        failure = common::RunAtBusEdge([&] { handleDeleteMessage(request, majorErcode, minorErcode, reply); });
    } else if (majorOpcode == common::DeleteMessageUser) {
        failure = common::RunAtBusEdge([&] { handleDeleteMessageUser(request, majorErcode, minorErcode, reply); });
    }
    if (failure) {
        qWarning("MessageReaderManager: %s", failure->c_str());
    }
}

void MessageReaderManager::handleOpenMessage(const std::string& request) {
    brel::data::OpenMessageRequest opened;
    // The flag must be present and true; these are exactly the messages MessageEditorManager turns
    // away.
    if (!opened.ParseFromString(request) || !opened.message().has_message_user_is_recipient() ||
        !opened.message().message_user_is_recipient()) {
        return;
    }
    // A reader already open for that id is raised, and no second one is made.
    if (MessageReaderViewExists(opened.message().message_id(), messagereadermanager::RaiseMessage)) {
        return;
    }
    auto* reader = new MessageReaderView(opened.message());
    // A reader the component cannot wire is deleted unshown.
    if (m_applicationComponent->connectAbstractViewWindow(reader)) {
        reader->show();
    } else {
        delete reader;
    }
}

void MessageReaderManager::handleDeleteMessage(const std::string& request, common::Ercode majorErcode,
                                               common::Ercode minorErcode, const std::string& reply) {
    brel::data::DeleteMessageRequest deleted;
    brel::data::DeleteMessageReply judged;
    // A refusal may come as error codes or as (0,0) with its state in the
    // diagnostics: either way the message is there, and its reader stays.
    if (!common::JudgeReply(majorErcode, minorErcode, reply, judged).succeeded() ||
        !deleted.ParseFromString(request)) {
        // A failed judgement or unreadable request leaves every reader open.
        return;
    }
    // The message id comes from the request; no reader being open for it is not an error.
    MessageReaderViewExists(deleted.message_id(), messagereadermanager::CloseMessage);
}

void MessageReaderManager::handleDeleteMessageUser(const std::string& request, common::Ercode majorErcode,
                                                   common::Ercode minorErcode, const std::string& reply) {
    brel::data::DeleteMessageUserRequest deleted;
    brel::data::DeleteMessageUserReply judged;
    if (!common::JudgeReply(majorErcode, minorErcode, reply, judged).succeeded() ||
        !deleted.ParseFromString(request)) {
        // A failed judgement or unreadable request leaves every reader open.
        return;
    }
    // A reader shows the user's own copy: an author taking another
    // addressee off his message leaves it open.
    if (deleted.message_user_user_id() != ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_id()) {
        return;
    }
    // Example: a request taking user 7 off message 12 closes the reader of message 12 only when
    // the Registry's user id is 7; for any other user it returns above.
    MessageReaderViewExists(deleted.message_user_message_id(), messagereadermanager::CloseMessage);
}

/*
 * Opens an editor for an OpenMessageEditor request whose message the user did not receive, one
 * editor per message id. Closes the editors of a message once a DeleteMessage reply succeeds. Open
 * editors are looked up by id through keyringwindows::Find with MessageEditorView::getMessageId,
 * which raises the first match or closes them all. An editor the component cannot wire is deleted
 * before it is ever shown.
 */
#include "messageeditormanager.h"

#include <optional>

#include "applicationcomponent.h"
#include "busedge.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "keyringwindows.h"
#include "messageeditorview.h"
#include "opcode.h"
#include "openmessagerequest3.pb.h"
#include "replyjudgement.h"

namespace messageeditormanager {
namespace {

// Any value other than CloseMessage maps to Action::Raise.
enum MessageAction { RaiseMessage = 1, CloseMessage = 2 };

// Raises the editor of the message, or closes every editor of it; whether
// there was one.
bool MessageEditorViewExists(int key, MessageAction action)
{
    return keyringwindows::Find<MessageEditorView>(
        key, &MessageEditorView::getMessageId,
        action == CloseMessage ? keyringwindows::Action::Close : keyringwindows::Action::Raise);
}

} // namespace
} // namespace messageeditormanager

MessageEditorManager::MessageEditorManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent), m_applicationComponent(applicationComponent)
{
}

MessageEditorManager::~MessageEditorManager() = default;

void MessageEditorManager::receiveRequest(const common::Opcode majorOpcode, const common::Opcode,
                                          const std::string& request)
{
    // Other major opcodes are ignored, and so is the minor opcode.
    if (majorOpcode != common::OpenMessageEditor)
        return;
    const std::optional<std::string> failure = common::RunAtBusEdge([&] { handleOpenMessage(request); });
    if (failure)
        qWarning("MessageEditorManager: opening abandoned: %s", failure->c_str());
}

void MessageEditorManager::receiveReply(const common::Opcode majorOpcode, const common::Opcode,
                                        const std::string& request, const common::Ercode majorErcode,
                                        const common::Ercode minorErcode, const std::string& reply)
{
    // Only DeleteMessage replies matter here; the minor opcode is not checked.
    if (majorOpcode != common::DeleteMessage)
        return;
    const std::optional<std::string> failure =
        common::RunAtBusEdge([&] { handleDeleteMessage(request, majorErcode, minorErcode, reply); });
    if (failure)
        qWarning("MessageEditorManager: reply to operation %d abandoned: %s", majorOpcode, failure->c_str());
}

void MessageEditorManager::handleOpenMessage(const std::string& request)
{
    using namespace messageeditormanager;
    brel::data::OpenMessageRequest opened;
    // Bytes that do not parse open nothing and log nothing.
    if (!opened.ParseFromString(request))
        return;
    // Only a recipient flag that is both present and true turns the editor away, so a message
    // without the flag opens here; the reader manager requires the flag present and true.
    const brel::data::Message& message = opened.message();
    // A received message belongs in the reader.
    if (message.has_message_user_is_recipient() && message.message_user_is_recipient())
        return;
    // Raising stops at the first editor of that id.
    if (MessageEditorViewExists(message.message_id(), RaiseMessage))
        return;
    auto* editor = new MessageEditorView(message);
    if (!m_applicationComponent->connectAbstractViewWindow(editor)) {
        // Cut off from the bus it could neither save nor hear a deletion.
        delete editor;
        return;
    }
    // Shown only after wiring succeeded.
    editor->show();
}

void MessageEditorManager::handleDeleteMessage(const std::string& request, common::Ercode majorErcode,
                                               common::Ercode minorErcode, const std::string& reply)
{
    using namespace messageeditormanager;
    brel::data::DeleteMessageReply judged;
    brel::data::DeleteMessageRequest deleted;
    // A refusal may come with error codes (0,0) and a state in its
    // diagnostics: the message is still there, and so is its editor.
    if (!common::JudgeReply(majorErcode, minorErcode, reply, judged).succeeded() ||
        !deleted.ParseFromString(request))
        return;
    // The id comes from the request that was sent; the result is dropped, since no open editor is
    // not an error.
    MessageEditorViewExists(deleted.message_id(), CloseMessage);
}

/*
 * Turns a message into drag data and back. MessageDragData serializes only the record that
 * MessageMoveRecord copies out of a message and stores it under MessageTransferFormat in a new
 * TransferMimeData. ParseMessageTransfer reads that format back from any drop and refuses empty or
 * unparsable bytes. MessageListSource tells whether a drop began in this program's message list
 * pane.
 */
#include "messagetransfer.h"

#include <climits>
#include <string>

#include <QDropEvent>
#include <QMimeData>

#include "documenttransfer.h"
#include "messagebrowsermainpanetreewidget.h"

namespace utils {

std::optional<brel::data::Message> ParseMessageTransfer(const QMimeData* data)
{
    if (data == nullptr || !data->hasFormat(QLatin1String(MessageTransferFormat)))
        return std::nullopt;
    const QByteArray bytes = data->data(QLatin1String(MessageTransferFormat));
    brel::data::Message message;
    // The size check keeps the cast to the int that ParseFromArray takes from wrapping. An empty
    // payload is refused outright, even though it would parse as a message with no fields.
    if (bytes.isEmpty() || bytes.size() > INT_MAX
        || !message.ParseFromArray(bytes.constData(), static_cast<int>(bytes.size())))
        return std::nullopt;
    return message;
}

brel::data::Message MessageMoveRecord(const brel::data::Message& message)
{
    // Any program may take the drop: the body, the conversation and the
    // permissions stay behind, whatever the message allows.
    brel::data::Message moved;
    // Each field is copied only when it is set, so a field the source lacks stays unset in the
    // record instead of taking its default value.
    if (message.has_message_id())
        moved.set_message_id(message.message_id());
    if (message.has_message_user_id())
        moved.set_message_user_id(message.message_user_id());
    if (message.has_message_folder_id())
        moved.set_message_folder_id(message.message_folder_id());
    if (message.has_message_subject())
        moved.set_message_subject(message.message_subject());
    if (message.has_message_user_is_recipient())
        moved.set_message_user_is_recipient(message.message_user_is_recipient());
    if (message.has_message_user_message_id())
        moved.set_message_user_message_id(message.message_user_message_id());
    if (message.has_message_user_user_id())
        moved.set_message_user_user_id(message.message_user_user_id());
    if (message.has_message_user_message_folder_id())
        moved.set_message_user_message_folder_id(message.message_user_message_folder_id());
    return moved;
}

TransferMimeData* MessageDragData(const brel::data::Message& message, QWidget* source)
{
    std::string bytes;
    // A failed serialization returns null before any mime data is allocated.
    if (!MessageMoveRecord(message).SerializeToString(&bytes))
        return nullptr;
    auto* data = new TransferMimeData(source);
    data->setData(QLatin1String(MessageTransferFormat), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return data;
}

const MessageBrowserMainPaneTreeWidget* MessageListSource(const QDropEvent& event)
{
    // qobject_cast gives null for a source that is not a message list pane, or for no source at
    // all.
    return qobject_cast<const MessageBrowserMainPaneTreeWidget*>(DragSource(event.source(), event.mimeData()));
}

} // namespace utils

#pragma once

#include <optional>

#include "message3.pb.h"

class MessageBrowserMainPaneTreeWidget;
class QDropEvent;
class QMimeData;
class QWidget;

namespace utils {

class TransferMimeData;

// The format under which a message travels in a drag: the serialized move
// record, nothing before or after it.
inline constexpr const char* MessageTransferFormat = "brel/proto/Message";

// The message that drag data carries; nothing when the data lacks the format,
// is empty or does not parse. Any program may have put it there.
std::optional<brel::data::Message> ParseMessageTransfer(const QMimeData* data);

// What of a message a drag carries: the ids, folders and subject a move
// needs, never its body, its conversation or its permissions.
brel::data::Message MessageMoveRecord(const brel::data::Message& message);

// The drag data of a message leaving a pane, its move record alone; null when
// it does not serialize.
TransferMimeData* MessageDragData(const brel::data::Message& message, QWidget* source);

// The message list pane of this program a drag came from; null for a drag
// from anywhere else.
const MessageBrowserMainPaneTreeWidget* MessageListSource(const QDropEvent& event);

} // namespace utils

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
    if (bytes.isEmpty() || bytes.size() > INT_MAX
        || !message.ParseFromArray(bytes.constData(), static_cast<int>(bytes.size())))
        return std::nullopt;
    return message;
}

TransferMimeData* MessageDragData(const brel::data::Message& message, QWidget* source)
{
    std::string bytes;
    if (!message.SerializeToString(&bytes))
        return nullptr;
    auto* data = new TransferMimeData(source);
    data->setData(QLatin1String(MessageTransferFormat), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return data;
}

const MessageBrowserMainPaneTreeWidget* MessageListSource(const QDropEvent& event)
{
    return qobject_cast<const MessageBrowserMainPaneTreeWidget*>(DragSource(event.source(), event.mimeData()));
}

} // namespace utils

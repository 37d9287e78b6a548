/*
 * Converts documents and folders to and from the serialized bytes that clipboard and drag data
 * carry. DragData serializes the record kept in a list item under its type's format, and
 * ParseTransfer reads such bytes back. DragSource recovers the widget a drag left, and BuildPaste
 * turns pasted document bytes into an insert request for a copy. All parsing goes through one
 * template that rejects empty, oversized or unparsable bytes.
 */
#include "documenttransfer.h"

#include <climits>

#include <QListWidgetItem>

#include "documentcopy.h"
#include "documentwriter.h"
#include "itemtype.h"
#include "recordmetatypes.h"

namespace utils {

namespace {

template <class Record>
std::optional<Record> ParseTransfer(const QByteArray& bytes)
{
    Record record;
    // Sizes over INT_MAX are refused because ParseFromArray takes an int length, so the cast never
    // truncates. Empty bytes count as no record.
    if (bytes.isEmpty() || bytes.size() > INT_MAX || !record.ParseFromArray(bytes.constData(), static_cast<int>(bytes.size())))
        return std::nullopt;
    return record;
}

} // namespace

std::optional<brel::data::Document> ParseDocumentTransfer(const QByteArray& bytes)
{
    return ParseTransfer<brel::data::Document>(bytes);
}

std::optional<brel::data::Folder> ParseFolderTransfer(const QByteArray& bytes)
{
    return ParseTransfer<brel::data::Folder>(bytes);
}

Transfer ParseTransfer(const QMimeData& data)
{
    Transfer transfer;
    // When both formats are offered, only the document is parsed, so a Transfer never holds both.
    // If a document fails to parse, the folder format is not tried.
    if (data.hasFormat(QLatin1String(DocumentTransferFormat)))
        transfer.document = ParseDocumentTransfer(data.data(QLatin1String(DocumentTransferFormat)));
    else if (data.hasFormat(QLatin1String(FolderTransferFormat)))
        transfer.folder = ParseFolderTransfer(data.data(QLatin1String(FolderTransferFormat)));
    return transfer;
}

namespace {

template <class Record>
TransferMimeData* RecordData(const QListWidgetItem& item, int role, const char* format, QWidget* source)
{
    std::string bytes;
    // A record that fails to serialize gives null, the same as an item of any other type.
    if (!utils::GetItemRecord<Record>(item, role).SerializeToString(&bytes))
        return nullptr;
    auto* data = new TransferMimeData(source);
    data->setData(QLatin1String(format), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return data;
}

} // namespace

TransferMimeData* DragData(const QListWidgetItem& item, QWidget* source)
{
    switch (item.type()) {
    case DocumentItem:
        return RecordData<brel::data::Document>(item, DocumentItemRole, DocumentTransferFormat, source);
    case FolderItem:
        return RecordData<brel::data::Folder>(item, FolderItemRole, FolderTransferFormat, source);
    default:
        return nullptr;
    }
}

QObject* DragSource(const QObject* toolkitSource, const QMimeData* data)
{
    // The toolkit's source wins. Otherwise the source comes from TransferMimeData, which is null
    // for another program's data or, through QPointer, once the pane is destroyed.
    if (toolkitSource != nullptr)
        return const_cast<QObject*>(toolkitSource);
    const auto* transfer = qobject_cast<const TransferMimeData*>(data);
    return transfer != nullptr ? transfer->source() : nullptr;
}

Paste BuildPaste(const QByteArray& bytes, int folderId, int userId, const QTime& localTime)
{
    Paste paste;
    const std::optional<brel::data::Document> pasted = ParseDocumentTransfer(bytes);
    // Bytes that are not a document leave the outcome at NotADocument with an empty request.
    if (!pasted)
        return paste;
    const std::optional<QString> name =
        common::DocumentCopyName(QString::fromStdString(pasted->document_name()), localTime);
    // With no usable copy name, the outcome is NameTooLong and the request stays empty.
    if (!name) {
        paste.outcome = PasteOutcome::NameTooLong;
        return paste;
    }
    brel::data::Document& copy = *paste.request.mutable_document();
    // The fields below are set after the writer is built on the copy. Owner, folder and name come
    // from the arguments; only description, properties, body and body format come from the pasted
    // record.
    const DocumentWriter defaults(copy, proxybits::OpenDefaults);
    copy.set_document_user_id(userId);
    copy.set_document_folder_id(folderId);
    copy.set_document_name(name->toStdString());
    copy.set_document_description(pasted->document_description());
    copy.set_document_properties(pasted->document_properties());
    copy.set_document_body(pasted->document_body());
    copy.set_document_body_format(pasted->document_body_format());
    paste.outcome = PasteOutcome::Pasted;
    return paste;
}

} // namespace utils

#include "documenttransfer.h"

#include <climits>

#include "documentcopy.h"
#include "documentwriter.h"

namespace utils {

namespace {

template <class Record>
std::optional<Record> ParseTransfer(const QByteArray& bytes)
{
    Record record;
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

Paste BuildPaste(const QByteArray& bytes, int folderId, int userId, const QTime& localTime)
{
    Paste paste;
    const std::optional<brel::data::Document> pasted = ParseDocumentTransfer(bytes);
    if (!pasted)
        return paste;
    const std::optional<QString> name =
        common::DocumentCopyName(QString::fromStdString(pasted->document_name()), localTime);
    if (!name) {
        paste.outcome = PasteOutcome::NameTooLong;
        return paste;
    }
    brel::data::Document& copy = *paste.request.mutable_document();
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

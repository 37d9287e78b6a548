// Bytes dropped on a pane or pasted from the clipboard, as any program may
// have put them there: the first byte picks the format they arrive under
// (even: a document, odd: a folder), the rest is the payload. Each input
// ends in a refusal or in a record and the request built from it, and a
// pasted copy never takes its owner or its rules from the payload.

#include <cstddef>
#include <cstdint>
#include <string>

#include <QMimeData>
#include <QTime>

#include "documenttransfer.h"
#include "updatedocumentrequest3.pb.h"
#include "updatefolderrequest3.pb.h"

namespace {

constexpr int SessionUserId = 1;
constexpr int TargetFolderId = 110;

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool asDocument = (data[0] & 1U) == 0;
    const QByteArray payload(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QMimeData mime;
    mime.setData(QLatin1String(asDocument ? utils::DocumentTransferFormat : utils::FolderTransferFormat), payload);

    const utils::Transfer transfer = utils::ParseTransfer(mime);
    Require(!(transfer.document && transfer.folder));
    Require(!transfer.document || asDocument);
    std::string serialized;
    if (transfer.document) {
        brel::data::UpdateDocumentRequest move;
        *move.mutable_document() = *transfer.document;
        move.mutable_document()->set_document_folder_id(TargetFolderId);
        Require(move.SerializeToString(&serialized));
    }
    if (transfer.folder) {
        brel::data::UpdateFolderRequest move;
        *move.mutable_folder() = *transfer.folder;
        move.mutable_folder()->set_folder_parent_id(TargetFolderId);
        Require(move.SerializeToString(&serialized));
    }

    if (asDocument) {
        const utils::Paste paste = utils::BuildPaste(payload, TargetFolderId, SessionUserId, QTime(14, 3, 7, 250));
        Require((paste.outcome == utils::PasteOutcome::NotADocument) == !transfer.document);
        if (paste.outcome == utils::PasteOutcome::Pasted) {
            const brel::data::Document& copy = paste.request.document();
            Require(copy.document_user_id() == SessionUserId);
            Require(copy.document_folder_id() == TargetFolderId);
            Require(copy.document_security_descriptor().permissions() == 0xfffU);
            Require(copy.document_security_descriptor().password().empty());
            Require(QString::fromStdString(copy.document_name()).size() <= 63);
            Require(copy.document_body() == transfer.document->document_body());
            Require(paste.request.SerializeToString(&serialized));
        }
    }
    return 0;
}

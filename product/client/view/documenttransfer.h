#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QTime>

#include "document3.pb.h"
#include "folder3.pb.h"
#include "insertdocumentrequest3.pb.h"

namespace utils {

// The formats under which folders and documents travel on the clipboard and
// in drags: the serialized record.
inline constexpr const char* DocumentTransferFormat = "brel/proto/Document";
inline constexpr const char* FolderTransferFormat = "brel/proto/Folder";

// The record that transfer bytes carry; nothing when they are empty or do
// not parse. Any program may have put them there.
std::optional<brel::data::Document> ParseDocumentTransfer(const QByteArray& bytes);
std::optional<brel::data::Folder> ParseFolderTransfer(const QByteArray& bytes);

enum class PasteOutcome { Pasted, NotADocument, NameTooLong };

struct Paste {
    PasteOutcome outcome = PasteOutcome::NotADocument;
    brel::data::InsertDocumentRequest request;
};

// The new document a paste of bytes into folderId makes for userId at the
// local time of day localTime. Only the content comes from the bytes: the
// owner and the access rules are those of any new document of the user.
Paste BuildPaste(const QByteArray& bytes, int folderId, int userId, const QTime& localTime);

} // namespace utils

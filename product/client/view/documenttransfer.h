#pragma once

#include <optional>

#include <QByteArray>
#include <QMimeData>
#include <QPointer>
#include <QWidget>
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

// What a drop carries: a document, tried first, or a folder; neither when
// the bytes under the format offered do not parse.
struct Transfer {
    std::optional<brel::data::Document> document;
    std::optional<brel::data::Folder> folder;
};
Transfer ParseTransfer(const QMimeData& data);

} // namespace utils
class QListWidgetItem;
namespace utils {

// The data of a drag from a pane: it remembers the pane it left, so that a
// drop in this program knows its source even when the toolkit does not
// tell it (a drop from another program never has one).
class TransferMimeData : public QMimeData {
    Q_OBJECT

public:
    explicit TransferMimeData(QWidget* source) : m_source(source) {}
    QWidget* source() const { return m_source; }

private:
    QPointer<QWidget> m_source;
};

// The drag data of a folder or document item, null for any other item.
TransferMimeData* DragData(const QListWidgetItem& item, QWidget* source);

// The widget a drag came from, when it came from this program.
QObject* DragSource(const QObject* toolkitSource, const QMimeData* data);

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

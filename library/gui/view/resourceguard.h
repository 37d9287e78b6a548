#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtGlobal>

class QTextDocument;
class QTextFrame;

namespace utils {

// The most a picture or style sheet named by stored text may bring in.
inline constexpr qint64 MaxStoredResourceSize = qint64{16} * 1024 * 1024;

// What a picture that cannot be shown looks like.
QImage MissingPicture();

// The most one text may load of what it names: names tried, bytes read and
// picture memory decoded. A body of a mebibyte can name forty thousand
// pictures; past these, a name shows as the missing picture unread.
inline constexpr int MaxStoredResourcesPerText = 1000;
inline constexpr qint64 MaxStoredResourceBytesPerText = qint64{64} * 1024 * 1024;
inline constexpr qint64 MaxStoredPictureBytesPerText = qint64{512} * 1024 * 1024;

// The guarded read of a picture or style sheet that stored rich text names,
// read by us and never by the toolkit, which would read whatever the name
// points at to its end: /proc/self/pagemap yields hundreds of gigabytes from
// a file of size 0, /dev/zero never ends, a FIFO blocks. Only an ordinary
// file is read (its links followed first), nothing under /proc, /sys or
// /dev, no ".." in a "pictures:" name, at most the size its file system
// reports, `limit` and the cap; a compiled-in resource and an inline "data:"
// picture are taken as well. Nothing when the name may not be read or holds
// more.
std::optional<QByteArray> ReadStoredResource(const QUrl& name, qint64 limit);

// How the guarded loader reads a name's bytes; the tests count reads
// through it.
using StoredResourceReader = std::function<std::optional<QByteArray>(const QUrl& name, qint64 limit)>;
// Puts `reader` in the place of the current one, the guarded read when it is
// empty, and gives back the one it replaces.
StoredResourceReader SetStoredResourceReader(StoredResourceReader reader);

// What one text has loaded of the pictures and style sheets it names, read
// through the guarded read. Never a null value, so the toolkit tries nothing
// of its own: a picture comes back decoded or as the missing picture, a style
// sheet as its bytes or empty. The toolkit asks for a picture at every layout
// and every paint, once for each place that names it: each name is read and
// decoded once for the text, a failure included, and every picture that
// cannot be shown is the one missing picture. A text given new content (its
// root frame replaced, as setting its HTML does) starts afresh, its caps with
// it.
class StoredResources {
public:
    QVariant load(const QTextDocument& text, int type, const QUrl& name);

private:
    QVariant loadNew(int type, const QUrl& name);
    QVariant missing(int type) const;

    QPointer<QTextFrame> m_content;
    QHash<std::pair<int, QUrl>, QVariant> m_loaded;
    int m_tried = 0;
    qint64 m_bytesRead = 0;
    qint64 m_pictureBytes = 0;
};

} // namespace utils

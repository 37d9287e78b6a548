#pragma once

#include <QImage>
#include <QUrl>
#include <QVariant>
#include <QtGlobal>

namespace utils {

// The most a picture or style sheet named by stored text may bring in.
inline constexpr qint64 MaxStoredResourceSize = qint64{16} * 1024 * 1024;

// A picture or style sheet that stored rich text names, read by us and never
// by the toolkit, which would read whatever the name points at to its end:
// /proc/self/pagemap yields hundreds of gigabytes from a file of size 0,
// /dev/zero never ends, a FIFO blocks. Only an ordinary file is read (its
// links followed first), nothing under /proc, /sys or /dev, no ".." in a
// "pictures:" name, at most the size its file system reports and never more
// than the cap; a compiled-in resource and an inline "data:" picture are
// taken as well. Never a null value, so the toolkit tries nothing of its own:
// a picture comes back decoded or as the missing picture, a style sheet as
// its bytes or empty.
QVariant LoadStoredResource(int type, const QUrl& name);

// What a picture that cannot be shown looks like.
QImage MissingPicture();

} // namespace utils

#include "resourceguard.h"

#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>

namespace utils {

std::optional<QVariant> ReplacementForUnreadableResource(int type, const QUrl& name)
{
    // The file the toolkit would read: a local name, or a picture name looked
    // up through the "pictures" search path.
    QString path;
    if (name.scheme() == QLatin1String("pictures"))
        path = name.toString();
    else if (name.isLocalFile() || name.scheme().isEmpty())
        path = name.isLocalFile() ? name.toLocalFile() : name.path();
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists() || file.isFile())
        return std::nullopt;
    if (type != QTextDocument::ImageResource)
        return QVariant(QByteArray());
    // Shown as a picture that could not be found; nothing else is tried.
    QImage missing(16, 16, QImage::Format_ARGB32);
    missing.fill(Qt::transparent);
    return QVariant(missing);
}

} // namespace utils

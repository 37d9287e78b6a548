#include "resourceguard.h"

#include <cerrno>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTextDocument>

namespace utils {

namespace {

bool IsUnderSystemTree(const QString& path)
{
    for (const QLatin1String tree : {QLatin1String("/proc"), QLatin1String("/sys"), QLatin1String("/dev")}) {
        if (path == tree || path.startsWith(tree + QLatin1Char('/')))
            return true;
    }
    return false;
}

// The name as given, each link it leads through and where it ends: a link
// into /proc is refused like /proc itself, and so is /proc/self/fd/1, though
// it ends in whatever file the process has open there.
bool NamesSystemTree(const QString& path)
{
    QString hop = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (int links = 0; links < 40; ++links) {
        if (IsUnderSystemTree(hop))
            return true;
        const QFileInfo info(hop);
        if (!info.isSymLink())
            break;
        hop = QDir::cleanPath(info.symLinkTarget());
    }
    return IsUnderSystemTree(QFileInfo(path).canonicalFilePath());
}

// Kernel file systems mounted elsewhere: their files report sizes that have
// nothing to do with what they yield.
bool IsKernelFileSystem(int fd)
{
#ifdef __linux__
    struct statfs mounted {};
    if (::fstatfs(fd, &mounted) != 0)
        return true;
    switch (static_cast<unsigned long>(mounted.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    default:
        return false;
    }
#else
    Q_UNUSED(fd);
    return false;
#endif
}

// An ordinary local file, read through one descriptor so that what was
// judged is what is read: a name swapped for a pipe meanwhile cannot block,
// and no more is read than the file system reported when it was judged.
std::optional<QByteArray> ReadOrdinaryFile(const QString& path)
{
    if (path.isEmpty() || NamesSystemTree(path))
        return std::nullopt;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    const QByteArray native = QFile::encodeName(canonical);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> content;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0
        && status.st_size <= MaxStoredResourceSize && !IsKernelFileSystem(fd)) {
        QByteArray bytes(static_cast<qsizetype>(status.st_size), Qt::Uninitialized);
        qsizetype got = 0;
        bool failed = false;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                failed = true;
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        if (!failed) {
            bytes.truncate(got);
            content = bytes;
        }
    }
    ::close(fd);
    return content;
}

// A resource compiled into the program: an inserted icon names one.
std::optional<QByteArray> ReadCompiledResource(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(file).isFile() || file.size() > MaxStoredResourceSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(MaxStoredResourceSize);
}

// "pictures:" and a file name, looked up in the picture directories in
// their order; the name may not climb out of them.
std::optional<QByteArray> ReadPicture(const QString& fileName)
{
    if (fileName.isEmpty() || QDir::isAbsolutePath(fileName))
        return std::nullopt;
    const QStringList segments = QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (segments.contains(QStringLiteral("..")))
        return std::nullopt;
    for (const QString& directory : QDir::searchPaths(QStringLiteral("pictures"))) {
        const QString candidate = QDir(directory).filePath(fileName);
        if (QFileInfo::exists(candidate))
            return ReadOrdinaryFile(candidate);
    }
    return std::nullopt;
}

// "data:[type][;base64],payload": the text carries the bytes itself.
std::optional<QByteArray> DecodeData(const QUrl& name)
{
    const QByteArray whole = name.toEncoded();
    const qsizetype comma = whole.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    const QByteArray header = whole.mid(5, comma - 5);
    const QByteArray payload = QByteArray::fromPercentEncoding(whole.mid(comma + 1));
    if (!header.endsWith(";base64"))
        return payload;
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(payload, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() > MaxStoredResourceSize)
        return std::nullopt;
    return std::move(decoded.decoded);
}

std::optional<QByteArray> ReadResource(const QUrl& name)
{
    const QString scheme = name.scheme();
    if (scheme == QLatin1String("pictures"))
        return ReadPicture(name.path(QUrl::FullyDecoded));
    if (scheme == QLatin1String("data"))
        return DecodeData(name);
    if (scheme == QLatin1String("qrc"))
        return ReadCompiledResource(QLatin1Char(':') + name.path(QUrl::FullyDecoded));
    if (scheme == QLatin1String("file"))
        return ReadOrdinaryFile(name.toLocalFile());
    if (!scheme.isEmpty())
        return std::nullopt;
    const QString path = name.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char(':')))
        return ReadCompiledResource(path);
    return path.isEmpty() ? std::nullopt : ReadOrdinaryFile(path);
}

} // namespace

QImage MissingPicture()
{
    // The toolkit's own sign for a picture it could not find.
    static const QImage missing = [] {
        QImage sign(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
        if (sign.isNull()) {
            sign = QImage(16, 16, QImage::Format_ARGB32);
            sign.fill(Qt::transparent);
        }
        return sign;
    }();
    return missing;
}

QVariant LoadStoredResource(int type, const QUrl& name)
{
    const std::optional<QByteArray> bytes = ReadResource(name);
    if (type != QTextDocument::ImageResource)
        return QVariant(bytes.value_or(QByteArray()));
    if (bytes) {
        const QImage picture = QImage::fromData(*bytes);
        if (!picture.isNull())
            return QVariant(picture);
    }
    return QVariant(MissingPicture());
}

} // namespace utils

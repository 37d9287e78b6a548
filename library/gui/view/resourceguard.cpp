#include "resourceguard.h"

#include <cerrno>
#include <mutex>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <QTextDocument>
#include <QTextFrame>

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
std::optional<QByteArray> ReadOrdinaryFile(const QString& path, qint64 limit)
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
        && status.st_size <= limit && !IsKernelFileSystem(fd)) {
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
std::optional<QByteArray> ReadCompiledResource(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!QFileInfo(file).isFile() || file.size() > limit || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(limit);
}

// "pictures:" and a file name, looked up in the picture directories in
// their order; the name may not climb out of them.
std::optional<QByteArray> ReadPicture(const QString& fileName, qint64 limit)
{
    if (fileName.isEmpty() || QDir::isAbsolutePath(fileName))
        return std::nullopt;
    const QStringList segments = QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (segments.contains(QStringLiteral("..")))
        return std::nullopt;
    for (const QString& directory : QDir::searchPaths(QStringLiteral("pictures"))) {
        const QString candidate = QDir(directory).filePath(fileName);
        if (QFileInfo::exists(candidate))
            return ReadOrdinaryFile(candidate, limit);
    }
    return std::nullopt;
}

// "data:[type][;base64],payload": the text carries the bytes itself.
std::optional<QByteArray> DecodeData(const QUrl& name, qint64 limit)
{
    const QByteArray whole = name.toEncoded();
    const qsizetype comma = whole.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    const QByteArray header = whole.mid(5, comma - 5);
    const QByteArray payload = QByteArray::fromPercentEncoding(whole.mid(comma + 1));
    if (!header.endsWith(";base64"))
        return payload.size() <= limit ? std::optional<QByteArray>(payload) : std::nullopt;
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(payload, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() > limit)
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace

std::optional<QByteArray> ReadStoredResource(const QUrl& name, qint64 limit)
{
    limit = qMin(limit, MaxStoredResourceSize);
    const QString scheme = name.scheme();
    if (scheme == QLatin1String("pictures"))
        return ReadPicture(name.path(QUrl::FullyDecoded), limit);
    if (scheme == QLatin1String("data"))
        return DecodeData(name, limit);
    if (scheme == QLatin1String("qrc"))
        return ReadCompiledResource(QLatin1Char(':') + name.path(QUrl::FullyDecoded), limit);
    if (scheme == QLatin1String("file"))
        return ReadOrdinaryFile(name.toLocalFile(), limit);
    if (!scheme.isEmpty())
        return std::nullopt;
    const QString path = name.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char(':')))
        return ReadCompiledResource(path, limit);
    return path.isEmpty() ? std::nullopt : ReadOrdinaryFile(path, limit);
}

namespace {

std::mutex ReaderMutex;

StoredResourceReader& CurrentReader()
{
    static StoredResourceReader reader;
    return reader;
}

// Through the seam when a test has put a reader there.
std::optional<QByteArray> Read(const QUrl& name, qint64 limit)
{
    StoredResourceReader reader;
    {
        const std::lock_guard<std::mutex> lock(ReaderMutex);
        reader = CurrentReader();
    }
    return reader ? reader(name, limit) : ReadStoredResource(name, limit);
}

// The picture the bytes hold, unless it would take more memory than `limit`
// once decoded: a small file can hold a picture of gigabytes.
QImage Decode(const QByteArray& bytes, qint64 limit)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && qint64{size.width()} * size.height() * 4 > limit)
        return QImage();
    QImage picture = reader.read();
    if (picture.isNull() || picture.sizeInBytes() > limit)
        return QImage();
    return picture;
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

StoredResourceReader SetStoredResourceReader(StoredResourceReader reader)
{
    const std::lock_guard<std::mutex> lock(ReaderMutex);
    return std::exchange(CurrentReader(), std::move(reader));
}

QVariant StoredResources::load(const QTextDocument& text, int type, const QUrl& name)
{
    QTextFrame* const content = text.rootFrame();
    if (m_content != content) {
        m_content = content;
        m_loaded.clear();
        m_tried = 0;
        m_bytesRead = 0;
        m_pictureBytes = 0;
    }
    const std::pair<int, QUrl> key(type, name);
    const auto known = m_loaded.constFind(key);
    if (known != m_loaded.cend())
        return *known;
    const QVariant loaded = loadNew(type, name);
    m_loaded.insert(key, loaded);
    return loaded;
}

QVariant StoredResources::loadNew(int type, const QUrl& name)
{
    if (m_tried >= MaxStoredResourcesPerText || m_bytesRead >= MaxStoredResourceBytesPerText)
        return missing(type);
    ++m_tried;
    const std::optional<QByteArray> bytes = Read(name, MaxStoredResourceBytesPerText - m_bytesRead);
    if (!bytes)
        return missing(type);
    m_bytesRead += bytes->size();
    if (type != QTextDocument::ImageResource)
        return QVariant(*bytes);
    const QImage picture = Decode(*bytes, MaxStoredPictureBytesPerText - m_pictureBytes);
    if (picture.isNull())
        return missing(type);
    m_pictureBytes += picture.sizeInBytes();
    return QVariant(picture);
}

QVariant StoredResources::missing(int type) const
{
    return type == QTextDocument::ImageResource ? QVariant(MissingPicture()) : QVariant(QByteArray());
}

} // namespace utils

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QResource>
#include <QString>
#include <QtEndian>

namespace {

// The zlib stream of a PNG's image data, its IDAT chunks joined; empty when
// the chunks do not add up.
QByteArray ImageData(const QByteArray& png)
{
    QByteArray data;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (length > quint32(png.size() - at - 12))
            return {};
        if (png.mid(at + 4, 4) == "IDAT")
            data += png.mid(at + 8, length);
        at += 12 + qsizetype(length);
    }
    return data;
}

// True when every deflate block of the zlib stream is a stored one.
bool OnlyStoredBlocks(const QByteArray& zlib)
{
    qsizetype at = 2;
    for (;;) {
        if (at + 5 > zlib.size())
            return false;
        const auto header = quint8(zlib[at]);
        if (((header >> 1) & 3) != 0)
            return false;
        const qsizetype length = qFromLittleEndian<quint16>(zlib.constData() + at + 1);
        at += 5 + length;
        if ((header & 1) != 0)
            return at <= zlib.size();
    }
}

// Windows decode their tool-bar icons before they first paint; stored
// pixels read as a copy where deflated ones had every row inflated and
// unfiltered. A new icon is rewritten by scripts/store-icons-uncompressed.py.
TEST(Icons, ToolBarIconsAreStoredAsPlainPixels)
{
    int seen = 0;
    QDirIterator icons(QStringLiteral(":/icons/32x32"), {QStringLiteral("*.png")});
    while (icons.hasNext()) {
        const QString path = icons.next();
        SCOPED_TRACE(path.toStdString());
        ++seen;
        EXPECT_EQ(QResource(path).compressionAlgorithm(), QResource::NoCompression);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = ImageData(file.readAll());
        ASSERT_FALSE(data.isEmpty());
        EXPECT_TRUE(OnlyStoredBlocks(data)) << "run scripts/store-icons-uncompressed.py on it";
    }
    EXPECT_GT(seen, 0);
}

}  // namespace

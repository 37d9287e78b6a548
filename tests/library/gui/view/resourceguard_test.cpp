#include <sys/stat.h>

#include <ostream>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include "resourceguard.h"

namespace {

constexpr QSize PictureSize(10, 20);

QByteArray RedPng()
{
    QImage red(PictureSize, QImage::Format_RGB32);
    red.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    red.save(&png, "PNG");
    return png.data();
}

// Stored text names these; "%1" is the fixture's folder. The pictures are all
// the same small red one: only where it lies and how it is named differ.
struct NameCase {
    const char* name;
    bool shows;
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << '"' << c.name << '"';
}

class StoredPictureTest : public ::testing::TestWithParam<NameCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        const QDir top(m_folder.path());
        ASSERT_TRUE(top.mkpath(QStringLiteral("pictures/deeper")));
        write(QStringLiteral("red.png"), RedPng());
        write(QStringLiteral("pictures/inside.png"), RedPng());
        write(QStringLiteral("secret.png"), RedPng());
        // Sparse: a picture at the start, then nothing stored up to the size.
        write(QStringLiteral("atcap.png"), RedPng(), utils::MaxStoredResourceSize);
        write(QStringLiteral("overcap.png"), RedPng(), utils::MaxStoredResourceSize + 1);
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"), path(QStringLiteral("pagemap.png"))));
        ASSERT_TRUE(QFile::link(path(QStringLiteral("pagemap.png")), path(QStringLiteral("pictures/chain.png"))));
        ASSERT_TRUE(QFile::link(path(QStringLiteral("red.png")), path(QStringLiteral("pictures/link.png"))));
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self"), path(QStringLiteral("self"))));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo.png"))).constData(), 0600), 0);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pictures/fifo.png"))).constData(), 0600), 0);
        m_searchPaths = QDir::searchPaths(QStringLiteral("pictures"));
        QDir::setSearchPaths(QStringLiteral("pictures"), {path(QStringLiteral("pictures/deeper")),
                                                          path(QStringLiteral("pictures"))});
    }

    void TearDown() override { QDir::setSearchPaths(QStringLiteral("pictures"), m_searchPaths); }

    QString path(const QString& name) const { return m_folder.filePath(name); }

    void write(const QString& name, const QByteArray& bytes, qint64 size = -1)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        if (size >= 0) {
            ASSERT_TRUE(file.resize(size));
        }
    }

    QUrl url(const char* name) const
    {
        return QUrl(QString::fromUtf8(name).replace(QStringLiteral("%1"), m_folder.path()));
    }

private:
    QTemporaryDir m_folder;
    QStringList m_searchPaths;
};

TEST_P(StoredPictureTest, ShowsOnlyOrdinaryFilesWithinTheCapElseTheMissingPicture)
{
    const QVariant loaded = utils::LoadStoredResource(QTextDocument::ImageResource, url(GetParam().name));

    // Never null: the toolkit would then read the name by itself.
    ASSERT_EQ(loaded.userType(), QMetaType::QImage);
    const QImage picture = loaded.value<QImage>();
    if (GetParam().shows) {
        ASSERT_EQ(picture.size(), PictureSize);
        EXPECT_EQ(picture.pixelColor(3, 3), QColor(Qt::red));
    } else {
        EXPECT_EQ(picture, utils::MissingPicture());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, StoredPictureTest,
    ::testing::Values(NameCase{"%1/red.png", true}, NameCase{"file://%1/red.png", true},
                      NameCase{"pictures:inside.png", true}, NameCase{"pictures:link.png", true},
                      NameCase{"%1/atcap.png", true},
                      NameCase{"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAoAAAAUCAIAAAA7jDsBAAAAFUlEQVR4"
                               "2mP4z8CABzGMSo9KU0saABWixzmf7+D1AAAAAElFTkSuQmCC",
                               true},
                      NameCase{"%1/overcap.png", false}, NameCase{"/proc/self/pagemap", false},
                      NameCase{"file:///proc/self/pagemap", false}, NameCase{"%1/pagemap.png", false},
                      NameCase{"pictures:chain.png", false},
                      NameCase{"%1/self/pagemap", false}, NameCase{"/proc/self/fd/1", false}, NameCase{"pictures:../secret.png", false},
                      NameCase{"pictures:../../secret.png", false},
                      NameCase{"pictures:../../etc/passwd", false},
                      NameCase{"pictures:..%2F..%2Fsecret.png", false}, NameCase{"pictures:%1/secret.png", false}, NameCase{"%1/fifo.png", false},
                      NameCase{"pictures:fifo.png", false}, NameCase{"%1/pictures", false},
                      NameCase{"/dev/zero", false}, NameCase{"/sys/kernel/uevent_seqnum", false},
                      NameCase{"%1/missing.png", false}, NameCase{"pictures:missing.png", false},
                      NameCase{"http://example.com/red.png", false}, NameCase{"data:image/png;base64,@@", false},
                      NameCase{"", false}));

TEST_F(StoredPictureTest, AStyleSheetIsReadFromAnOrdinaryFileOnly)
{
    write(QStringLiteral("style.css"), QByteArrayLiteral("p { color: red }"));
    write(QStringLiteral("overcap.css"), QByteArrayLiteral("p { color: red }"), utils::MaxStoredResourceSize + 1);
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"), path(QStringLiteral("pagemap.css"))));

    EXPECT_EQ(utils::LoadStoredResource(QTextDocument::StyleSheetResource, url("%1/style.css")).toByteArray(),
              QByteArrayLiteral("p { color: red }"));
    for (const char* refused : {"%1/overcap.css", "%1/pagemap.css", "/proc/self/pagemap", "%1/fifo.png"}) {
        const QVariant loaded = utils::LoadStoredResource(QTextDocument::StyleSheetResource, url(refused));
        EXPECT_TRUE(loaded.isValid() && !loaded.isNull()) << refused;
        EXPECT_TRUE(loaded.toByteArray().isEmpty()) << refused;
    }
}

TEST(StoredResourceTest, ACompiledInIconShows)
{
    for (const char* name : {":icons/32x32/clock_forward.png", "qrc:/icons/32x32/clock_forward.png"}) {
        const QImage icon = utils::LoadStoredResource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        EXPECT_EQ(icon.size(), QSize(32, 32)) << name;
    }
}

} // namespace

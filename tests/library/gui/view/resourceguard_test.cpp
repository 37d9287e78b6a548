#include <sys/stat.h>

#include <ostream>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <map>

#include <gtest/gtest.h>

#include "resourceguard.h"

namespace {

// What a text of its own loads for the name, as the first thing it loads.
QVariant LoadOnce(int type, const QUrl& name)
{
    const QTextDocument text;
    utils::StoredResources resources;
    return resources.load(text, type, name);
}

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
    const QVariant loaded = LoadOnce(QTextDocument::ImageResource, url(GetParam().name));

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

    EXPECT_EQ(LoadOnce(QTextDocument::StyleSheetResource, url("%1/style.css")).toByteArray(),
              QByteArrayLiteral("p { color: red }"));
    for (const char* refused : {"%1/overcap.css", "%1/pagemap.css", "/proc/self/pagemap", "%1/fifo.png"}) {
        const QVariant loaded = LoadOnce(QTextDocument::StyleSheetResource, url(refused));
        EXPECT_TRUE(loaded.isValid() && !loaded.isNull()) << refused;
        EXPECT_TRUE(loaded.toByteArray().isEmpty()) << refused;
    }
}

// Counts, by name, what the guarded loader reads, reading as it does.
class CountedReads {
public:
    CountedReads()
        : m_previous(utils::SetStoredResourceReader([this](const QUrl& name, qint64 limit) {
            ++m_reads[name.toString()];
            return m_read ? m_read(name, limit) : utils::ReadStoredResource(name, limit);
        }))
    {
    }
    ~CountedReads() { utils::SetStoredResourceReader(m_previous); }
    CountedReads(const CountedReads&) = delete;
    CountedReads& operator=(const CountedReads&) = delete;

    int of(const QString& name) const
    {
        const auto found = m_reads.find(name);
        return found == m_reads.end() ? 0 : found->second;
    }
    int total() const
    {
        int sum = 0;
        for (const auto& [name, reads] : m_reads)
            sum += reads;
        return sum;
    }
    // Reads through `read` instead of the guarded read.
    void readWith(utils::StoredResourceReader read) { m_read = std::move(read); }

private:
    std::map<QString, int> m_reads;
    utils::StoredResourceReader m_read;
    utils::StoredResourceReader m_previous;
};

// The toolkit asks for a picture once per place that names it, at every
// layout and paint: a text that names a few files thousands of times must
// read each once, a refusal or a missing file as much as a picture.
TEST_F(StoredPictureTest, ATextReadsEachNameOnceFailuresIncluded)
{
    write(QStringLiteral("notapicture.png"), QByteArray(4096, 'x'));
    const CountedReads reads;
    QTextDocument text;
    text.setHtml(QStringLiteral("<p>a body</p>"));
    utils::StoredResources loader;
    const QStringList names{url("%1/red.png").toString(), url("%1/notapicture.png").toString(),
                            url("%1/missing.png").toString(), QStringLiteral("/proc/self/pagemap")};

    QList<QVariant> shown;
    for (int round = 0; round < 50; ++round) {
        for (const QString& name : names)
            shown.append(loader.load(text, QTextDocument::ImageResource, QUrl(name)));
    }

    for (const QString& name : names)
        EXPECT_EQ(reads.of(name), 1) << name.toStdString();
    EXPECT_EQ(shown.at(0).value<QImage>().size(), PictureSize);
    // Whatever cannot be shown is the one missing picture, shared.
    for (qsizetype i = 1; i < names.size(); ++i)
        EXPECT_EQ(shown.at(i).value<QImage>().cacheKey(), utils::MissingPicture().cacheKey()) << i;
}

// New content is a new text: what the old one loaded is read again, and the
// caps count afresh.
TEST_F(StoredPictureTest, NewContentReadsItsNamesAgain)
{
    const CountedReads reads;
    QTextDocument text;
    utils::StoredResources loader;
    const QUrl red = url("%1/red.png");
    text.setHtml(QStringLiteral("<p>first</p>"));
    loader.load(text, QTextDocument::ImageResource, red);
    loader.load(text, QTextDocument::ImageResource, red);
    text.setHtml(QStringLiteral("<p>second</p>"));
    const QVariant again = loader.load(text, QTextDocument::ImageResource, red);

    EXPECT_EQ(reads.of(red.toString()), 2);
    EXPECT_EQ(again.value<QImage>().size(), PictureSize);
}

// A body of a mebibyte names tens of thousands of pictures: past the cap on
// names, a name shows as the missing picture without being read.
TEST_F(StoredPictureTest, ATextReadsNoMoreNamesThanTheCap)
{
    const CountedReads reads;
    QTextDocument text;
    utils::StoredResources loader;
    const int names = utils::MaxStoredResourcesPerText + 50;
    QVariant last;
    for (int i = 0; i < names; ++i)
        last = loader.load(text, QTextDocument::ImageResource,
                           QUrl(url("%1/red.png").toString() + QStringLiteral("?%1").arg(i)));

    EXPECT_EQ(reads.total(), utils::MaxStoredResourcesPerText);
    EXPECT_EQ(last.value<QImage>(), utils::MissingPicture());
}

// Nor more bytes than the cap, however the names are spelled.
TEST_F(StoredPictureTest, ATextReadsNoMoreBytesThanTheCap)
{
    CountedReads reads;
    constexpr qint64 Each = qint64{1024} * 1024;
    qint64 read = 0;
    reads.readWith([&read](const QUrl&, qint64 limit) -> std::optional<QByteArray> {
        if (limit < Each)
            return std::nullopt;
        read += Each;
        return QByteArray(static_cast<qsizetype>(Each), ' ');
    });
    QTextDocument text;
    utils::StoredResources loader;
    const int names = static_cast<int>(utils::MaxStoredResourceBytesPerText / Each) + 20;
    QVariant last;
    for (int i = 0; i < names; ++i)
        last = loader.load(text, QTextDocument::StyleSheetResource, QUrl(QStringLiteral("/styles/%1.css").arg(i)));

    EXPECT_LE(read, utils::MaxStoredResourceBytesPerText);
    EXPECT_LE(reads.total(), utils::MaxStoredResourceBytesPerText / Each + 1);
    EXPECT_TRUE(last.toByteArray().isEmpty());
}

// A small file can hold a large picture: a page of one colour packs a hundred
// megabytes into a few hundred kilobytes. Each such picture fits the text's
// picture memory alone; together they must not, or a body naming a few
// hundred of them takes gigabytes.
TEST_F(StoredPictureTest, PicturesThatDecodeLargeShareTheTextsPictureCap)
{
    // A little over a fifth of the cap decoded, and below the 128 MB the
    // toolkit decodes at most for any one picture.
    constexpr int Side = 5196;
    constexpr qint64 Decoded = qint64{Side} * Side * 4;
    static_assert(Decoded > utils::MaxStoredPictureBytesPerText / 5 && Decoded <= qint64{128} * 1024 * 1024);
    QByteArray png;
    {
        QImage page(Side, Side, QImage::Format_RGB32);
        page.fill(Qt::white);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(page.save(&buffer, "PNG"));
    }
    ASSERT_LT(png.size(), 1024 * 1024);
    constexpr int Names = 6;
    for (int i = 0; i < Names; ++i)
        write(QStringLiteral("page%1.png").arg(i), png);

    QTextDocument text;
    text.setHtml(QStringLiteral("<p>a body</p>"));
    utils::StoredResources loader;
    QList<QImage> shown;
    for (int i = 0; i < Names; ++i) {
        const QString name = url("%1/page").toString() + QString::number(i) + QStringLiteral(".png");
        shown.append(loader.load(text, QTextDocument::ImageResource, QUrl(name)).value<QImage>());
    }

    ASSERT_EQ(shown.first().size(), QSize(Side, Side)) << "one such picture alone shows";
    qsizetype missingFrom = 0;
    qint64 decoded = 0;
    while (missingFrom < shown.size() && shown.at(missingFrom) != utils::MissingPicture())
        decoded += shown.at(missingFrom++).sizeInBytes();
    ASSERT_LT(missingFrom, shown.size()) << "every picture showed: each was held against the whole cap alone";
    EXPECT_LE(decoded, utils::MaxStoredPictureBytesPerText);
    // The first one missing would have taken the text past its cap.
    EXPECT_GT(decoded + Decoded, utils::MaxStoredPictureBytesPerText);
    for (qsizetype i = missingFrom; i < shown.size(); ++i)
        EXPECT_EQ(shown.at(i), utils::MissingPicture()) << i;
}

TEST(StoredResourceTest, ACompiledInIconShows)
{
    for (const char* name : {":icons/32x32/clock_forward.png", "qrc:/icons/32x32/clock_forward.png"}) {
        const QImage icon = LoadOnce(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        EXPECT_EQ(icon.size(), QSize(32, 32)) << name;
    }
}

} // namespace

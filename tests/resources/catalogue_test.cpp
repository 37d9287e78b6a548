#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QResource>
#include <QTranslator>

namespace {

TEST(Catalogue, LoadsFromTheResourcesAndTranslatesByContextAndKey)
{
    QTranslator catalogue;
    ASSERT_TRUE(catalogue.load(QStringLiteral(":build/client_en.qm")));
    EXPECT_FALSE(catalogue.isEmpty());
    EXPECT_EQ(catalogue.translate("Linguist", "AboutBREL"), QStringLiteral("&About Tessarin..."));
}

// Start-up loads the catalogue before the console shows; unpacking a
// compressed one cost a copy of it and most of the load.
TEST(Catalogue, IsStoredUncompressedSoItIsReadInPlace)
{
    const QResource resource(QStringLiteral(":build/client_en.qm"));
    ASSERT_TRUE(resource.isValid());
    EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
    EXPECT_GT(resource.size(), 0);
}

TEST(Catalogue, UnknownKeyGivesNoTranslation)
{
    QTranslator catalogue;
    ASSERT_TRUE(catalogue.load(QStringLiteral(":build/client_en.qm")));
    EXPECT_TRUE(catalogue.translate("Linguist", "NoSuchKey").isEmpty());
}

}  // namespace

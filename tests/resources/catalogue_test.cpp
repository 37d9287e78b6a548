#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

namespace {

TEST(Catalogue, LoadsFromTheResourcesAndTranslatesByContextAndKey)
{
    QTranslator catalogue;
    ASSERT_TRUE(catalogue.load(QStringLiteral(":build/client_en.qm")));
    EXPECT_FALSE(catalogue.isEmpty());
    EXPECT_EQ(catalogue.translate("Linguist", "AboutBREL"), QStringLiteral("About Tessarin..."));
}

TEST(Catalogue, UnknownKeyGivesNoTranslation)
{
    QTranslator catalogue;
    ASSERT_TRUE(catalogue.load(QStringLiteral(":build/client_en.qm")));
    EXPECT_TRUE(catalogue.translate("Linguist", "NoSuchKey").isEmpty());
}

}  // namespace

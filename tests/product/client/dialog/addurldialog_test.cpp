// Which web addresses count as secure, as the add dialog and every other
// door of the attachments judge them, and what the add dialog lets through.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "addurldialog.h"
#include "crypto.h"
#include "url.h"

namespace {

// A typed address and whether it must count as secure.
struct SecureCase {
    const char* name;
    QString typed;
    bool secure;
};

// Lets gtest print a case by its name.
void PrintTo(const SecureCase& c, std::ostream* out)
{
    *out << c.name;
}

QLineEdit* Field(const AddUrlDialog& dialog, const char* name)
{
    // Finds the field by object name; findChild gives nullptr if the dialog has no such child.
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

QPushButton* Ok(const AddUrlDialog& dialog)
{
    return dialog.findChild<QPushButton*>(QStringLiteral("Ok"));
}

// Replaces the address field's text as a user who selects all and types.
void TypeAddress(AddUrlDialog& dialog, const QString& text)
{
    QLineEdit* field = Field(dialog, "Url");
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

class SecureAddress : public ::testing::TestWithParam<SecureCase> {};

TEST_P(SecureAddress, IsSecureAndOffersOkOnlyForHttpsWithAHost)
{
    // Both Url constructors must judge the same text alike, whether given the string or a QUrl
    // parsed from it.
    EXPECT_EQ(Url(GetParam().typed).isSecure(), GetParam().secure);
    EXPECT_EQ(Url(QUrl(GetParam().typed)).isSecure(), GetParam().secure);

    AddUrlDialog dialog(nullptr);
    TypeAddress(dialog, GetParam().typed);
    // The field keeps what was typed, refused addresses included, so only Ok reflects the
    // judgement.
    EXPECT_EQ(Field(dialog, "Url")->text(), GetParam().typed);
    EXPECT_EQ(Ok(dialog)->isEnabled(), GetParam().secure);
}

// The capitalised scheme still counts as https. The port 99999 is outside the 0 to 65535 range
// QUrl accepts, and the unparsable host leaves a bracket open. The empty case types nothing into
// the cleared field.
INSTANTIATE_TEST_SUITE_P(
    Addresses, SecureAddress,
    ::testing::Values(SecureCase{"https", QStringLiteral("https://tessarin.invalid/guide"), true},
                      SecureCase{"capitalScheme", QStringLiteral("HTTPS://tessarin.invalid/guide"), true},
                      SecureCase{"hostOnly", QStringLiteral("https://tessarin.invalid"), true},
                      SecureCase{"http", QStringLiteral("http://tessarin.invalid/guide"), false},
                      SecureCase{"ftp", QStringLiteral("ftp://tessarin.invalid/guide"), false},
                      SecureCase{"noScheme", QStringLiteral("tessarin.invalid/guide"), false},
                      SecureCase{"noHostPath", QStringLiteral("https:guide"), false},
                      SecureCase{"noHostTypedAgain", QStringLiteral("https://"), false},
                      SecureCase{"noHostWithPath", QStringLiteral("https:///guide"), false},
                      SecureCase{"unparsablePort", QStringLiteral("https://tessarin.invalid:99999/"), false},
                      SecureCase{"unparsableHost", QStringLiteral("https://[tessarin/"), false},
                      SecureCase{"empty", QString(), false}),
    [](const ::testing::TestParamInfo<SecureCase>& param) { return std::string(param.param.name); });

TEST(AddUrlDialog, OffersNoOkForTheUneditedSchemeAndKeepsBlanksAsTyped)
{
    AddUrlDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add URL"));
    // The field starts with the scheme alone, which has no host, so Ok starts disabled.
    EXPECT_EQ(Field(dialog, "Url")->text(), QStringLiteral("https://"));
    EXPECT_FALSE(Ok(dialog)->isEnabled());
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("URL:"));
    EXPECT_EQ(labels[0]->buddy(), Field(dialog, "Url"));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("URL description:"));

    TypeAddress(dialog, QStringLiteral("http://tessarin.invalid"));
    // http is never secure, even with a host.
    EXPECT_FALSE(Ok(dialog)->isEnabled());
    // A leading blank leaves no scheme, so nothing to store; a trailing one
    // is part of the path.
    TypeAddress(dialog, QStringLiteral(" https://tessarin.invalid/a "));
    EXPECT_FALSE(Ok(dialog)->isEnabled());
    // getUrl returns the field text as typed, blanks included, even while Ok refuses it.
    EXPECT_EQ(dialog.getUrl(), QStringLiteral(" https://tessarin.invalid/a "));
    TypeAddress(dialog, QStringLiteral("https://tessarin.invalid/a "));
    EXPECT_TRUE(Ok(dialog)->isEnabled());
    QTest::keyClicks(Field(dialog, "UrlDescription"), QStringLiteral("  notes "));
    // Typing into the description leaves the address alone, and both getters keep their blanks.
    EXPECT_EQ(dialog.getUrl(), QStringLiteral("https://tessarin.invalid/a "));
    EXPECT_EQ(dialog.getUrlDescription(), QStringLiteral("  notes "));
}

TEST(AddUrlDialog, RefusesThe2001stAddressAnd257thDescriptionCharacter)
{
    AddUrlDialog dialog(nullptr);
    const QString address = QStringLiteral("https://tessarin.invalid/");
    TypeAddress(dialog, address + QString(2000 - address.size(), QLatin1Char('a')));
    ASSERT_EQ(Field(dialog, "Url")->text().size(), 2000);
    // The field holds at most 2000 characters, so this 2001st one is dropped.
    QTest::keyClicks(Field(dialog, "Url"), QStringLiteral("b"));
    EXPECT_EQ(Field(dialog, "Url")->text().size(), 2000);
    EXPECT_FALSE(Field(dialog, "Url")->text().endsWith(QLatin1Char('b')));
    // At the limit the address is still secure, so Ok stays enabled.
    EXPECT_TRUE(Ok(dialog)->isEnabled());

    // Types 257 characters into the description, which keeps only the first 256.
    QTest::keyClicks(Field(dialog, "UrlDescription"), QString(256, QLatin1Char('d')) + QStringLiteral("e"));
    EXPECT_EQ(dialog.getUrlDescription(), QString(256, QLatin1Char('d')));
}

TEST(Url, KeepsTheStoredTextAndHashThatQUrlWouldRewrite)
{
    const std::string stored = "https://Tessarin.invalid/User%20Guide";
    Url url(QString::fromStdString(stored));
    // toString gives the QUrl form, with the host lower-cased and %20 decoded to a space.
    EXPECT_EQ(url.toString(), QStringLiteral("https://tessarin.invalid/User Guide"));
    // Typed by the user: stored as QUrl writes it.
    EXPECT_EQ(url.getStoredAddress(), "https://tessarin.invalid/User Guide");
    EXPECT_EQ(url.getStoredHash(), HashUrl("https://tessarin.invalid/User Guide"));

    // setStored replaces address and hash with the values given, verbatim.
    url.setStored(stored, HashUrl(stored));
    EXPECT_EQ(url.getStoredAddress(), stored);
    EXPECT_EQ(url.getStoredHash(), HashUrl(stored));
    // Neither the constructor nor setStored sets a document id or a description.
    EXPECT_EQ(url.getDocumentId(), DbId::m_NullId);
    EXPECT_TRUE(url.getDescription().isEmpty());
}

struct DropCase {
    const char* name;
    QList<QUrl> urls;
    bool acceptable;
};

void PrintTo(const DropCase& c, std::ostream* out)
{
    *out << c.name;
}

class UrlDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(UrlDrop, TakesLinksOnlyWhenEveryOneMayBeStored)
{
    QMimeData data;
    data.setUrls(GetParam().urls);
    // ParseUrlDrop judges the urls the mime data carries.
    const utils::UrlDrop drop = utils::ParseUrlDrop(data);
    EXPECT_EQ(drop.acceptable, GetParam().acceptable);
    // A refused drop carries no urls at all, not even its acceptable ones.
    EXPECT_EQ(drop.urls.size(), GetParam().acceptable ? static_cast<std::size_t>(GetParam().urls.size()) : 0U);
    // Accepted urls come back in the order they were dropped.
    for (std::size_t i = 0; i < drop.urls.size(); ++i)
        EXPECT_EQ(static_cast<const QUrl&>(drop.urls[i]), GetParam().urls[static_cast<qsizetype>(i)]);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, UrlDrop,
    ::testing::Values(
        DropCase{"twoHttps", {QUrl(QStringLiteral("https://a.invalid/1")), QUrl(QStringLiteral("https://b.invalid/2"))}, true},
        DropCase{"oneHttpAmongHttps",
                 {QUrl(QStringLiteral("https://a.invalid/1")), QUrl(QStringLiteral("http://b.invalid/2"))}, false},
        DropCase{"aFile", {QUrl(QStringLiteral("file:///etc/passwd"))}, false},
        DropCase{"noHost", {QUrl(QStringLiteral("https:guide"))}, false},
        DropCase{"longerThanAnAddressMayBe",
                 {QUrl(QStringLiteral("https://a.invalid/") + QString(1983, QLatin1Char('x')))}, false},
        DropCase{"asLongAsAnAddressMayBe",
                 {QUrl(QStringLiteral("https://a.invalid/") + QString(1982, QLatin1Char('x')))}, true},
        DropCase{"none", {}, false}),
    [](const ::testing::TestParamInfo<DropCase>& param) { return std::string(param.param.name); });

} // namespace

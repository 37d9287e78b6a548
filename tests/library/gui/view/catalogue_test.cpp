#include <map>
#include <set>
#include <string>
#include <utility>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

using Key = std::pair<QString, QString>;   // context, source key

// The catalogue's source: every (context, key) with its English text; a
// null text for a row that carries no translation.
std::map<Key, QString> ReadCatalogueSource()
{
    std::map<Key, QString> rows;
    QFile file(QStringLiteral(TESSARIN_SOURCE_DIR "/resources/client_en.ts"));
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
            const QString text = xml.readElementText();
            rows[{context, source}] = unfinished ? QString() : text;
        }
    }
    return rows;
}

// Every key the code of these rooms looks up, by the three forms the code
// uses: Linguist::tr("Key"), QCoreApplication::translate("Context", "Key")
// and makeAction(parent, "Context", "Key", ...).
std::set<Key> KeysLookedUp(const QStringList& rooms)
{
    static const QRegularExpression linguist(QString::fromLatin1(R"re(Linguist::tr\(\s*"([^"]+)")re"));
    static const QRegularExpression translate(
        QString::fromLatin1(R"re(translate\(\s*"(\w+)"\s*,\s*"([^"]+)")re"));
    static const QRegularExpression action(
        QString::fromLatin1(R"re(makeAction\([^;"]*"(\w+)"\s*,\s*"(\w+)")re"));
    std::set<Key> keys;
    for (const QString& room : rooms) {
        QDirIterator files(QStringLiteral(TESSARIN_SOURCE_DIR "/") + room,
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // Comments name the forms without looking anything up.
            static const QRegularExpression comment(QStringLiteral("//[^\n]*"));
            const QString code = QString::fromUtf8(file.readAll()).remove(comment);
            for (const auto& m : linguist.globalMatch(code))
                keys.insert({QStringLiteral("Linguist"), m.captured(1)});
            for (const auto& m : translate.globalMatch(code))
                keys.insert({m.captured(1), m.captured(2)});
            for (const auto& m : action.globalMatch(code))
                keys.insert({m.captured(1), m.captured(2)});
        }
    }
    return keys;
}

const QStringList Rooms{QStringLiteral("library/gui/log"), QStringLiteral("library/gui/view"), QStringLiteral("library/gui/dialog"),
                        QStringLiteral("library/core/proxy"),
                        QStringLiteral("product/client/view"),
                        QStringLiteral("tests/library/gui")};

TEST(Catalogue, EveryKeyTheCodeLooksUpIsInTheCatalogue)
{
    const auto rows = ReadCatalogueSource();
    ASSERT_FALSE(rows.empty());
    const auto keys = KeysLookedUp(Rooms);
    ASSERT_FALSE(keys.empty());
    for (const Key& key : keys)
        EXPECT_TRUE(rows.count(key) != 0) << key.first.toStdString() << " / " << key.second.toStdString();
}

TEST(Catalogue, TheCompiledCatalogueGivesEveryTranslatedTextTheCodeLooksUp)
{
    const auto rows = ReadCatalogueSource();
    for (const Key& key : KeysLookedUp(Rooms)) {
        const auto row = rows.find(key);
        if (row == rows.end() || row->second.isNull())
            continue;
        EXPECT_EQ(QCoreApplication::translate(key.first.toUtf8().constData(),
                                              key.second.toUtf8().constData()),
                  row->second)
            << key.second.toStdString();
    }
}

struct TextCase {
    const char* key;
    const char* text;
};

class LinguistText : public ::testing::TestWithParam<TextCase> {};

TEST_P(LinguistText, ReadsAsTheWindowsShowIt)
{
    EXPECT_EQ(QCoreApplication::translate("Linguist", GetParam().key),
              QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Table, LinguistText, ::testing::Values(
    TextCase{"SaveAll", "Save All"},
    TextCase{"DeleteStatusTip", "Delete the current selection."},
    TextCase{"DeleteToolTip", "Delete Key<p><small>Delete the current selection.</small></p>"},
    TextCase{"Ok", "OK"},
    TextCase{"StandardToolbar", "Standard"},
    TextCase{"UserGroups", "My Groups"},
    TextCase{"QDateTimeFormat", "yyyy-MM-dd HH:mm:ss"},
    TextCase{"P02BL", "2  ABC"},
    TextCase{"P07BL", "7 PQRS"},
    TextCase{"P10BL", "Enter "},
    TextCase{"P11BL", "0     "},
    TextCase{"Hours", "Hours"},
    TextCase{"hours", "hours"},
    TextCase{"Delete", "Delete"},
    TextCase{"RevertStatusTip", "RevertStatusTip"},
    TextCase{"ConditionKeyNotActiveMonth", "Key not active this month."}));

} // namespace

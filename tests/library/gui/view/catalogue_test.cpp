// The text catalogue, checked with Qt's own tools: lupdate reads the sources
// the way it reads any Qt project's (tr() in every form, translate(),
// QT_TRANSLATE_NOOP) and merges what it finds into a copy of the catalogue.
// A text it finds without a translation, or an entry it marks as gone from
// the sources, fails the check.
//
// After adding texts, bring the catalogue up to date from the source root with
//     lupdate -locations none library product -ts resources/client_en.ts
// and fill in the new translations.

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

using Key = std::pair<QString, QString>;   // context, source key

struct Row {
    QString translation;
    QString type;   // "unfinished", "vanished", "obsolete" or empty
};

std::map<Key, Row> ReadCatalogue(const QByteArray& content)
{
    std::map<Key, Row> rows;
    QXmlStreamReader xml(content);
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
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            rows[{context, source}] = Row{xml.readElementText(), type};
        }
    }
    return rows;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Finding {
    QString context;
    QString source;
    QString problem;

    bool operator==(const Finding&) const = default;
};

void PrintTo(const Finding& finding, std::ostream* out)
{
    *out << finding.context.toStdString() << " / " << finding.source.toStdString() << ": "
         << finding.problem.toStdString();
}

const QString NoTranslation = QStringLiteral("no translation");
const QString NotInTheSources = QStringLiteral("not in the sources");

struct CatalogueCheck {
    bool ran = false;
    QString log;
    QByteArray original;
    QByteArray updated;   // the catalogue as lupdate writes it back
    std::vector<Finding> findings;
};

// Runs lupdate over the source folders into a copy of the catalogue and
// reports every entry of the result that is not in order.
CatalogueCheck CheckCatalogue(const QStringList& sourceFolders, const QString& catalogue)
{
    CatalogueCheck check;
    QTemporaryDir work;
    if (!work.isValid())
        return check;
    check.original = ReadFile(catalogue);
    const QString copy = work.filePath(QStringLiteral("catalogue.ts"));
    if (check.original.isEmpty() || !QFile::copy(catalogue, copy))
        return check;
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(TESSARIN_LUPDATE),
                  QStringList{QStringLiteral("-locations"), QStringLiteral("none")} + sourceFolders
                      + QStringList{QStringLiteral("-ts"), copy});
    const bool finished = lupdate.waitForFinished(120000);
    check.log = QString::fromLocal8Bit(lupdate.readAll());
    check.ran = finished && lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0;
    check.updated = ReadFile(copy);

    for (const auto& [key, row] : ReadCatalogue(check.updated)) {
        if (row.type == QLatin1String("vanished") || row.type == QLatin1String("obsolete"))
            check.findings.push_back({key.first, key.second, NotInTheSources});
        else if (row.type == QLatin1String("unfinished") || row.translation.isEmpty())
            check.findings.push_back({key.first, key.second, NoTranslation});
    }
    return check;
}

const QString SourceRoot = QStringLiteral(TESSARIN_SOURCE_DIR);
const QString Fixture = SourceRoot + QStringLiteral("/tests/library/gui/view/cataloguefixture");

TEST(CatalogueCheck, FailsOnTextsWithoutTranslationInEveryFormAndOnEntriesGoneFromTheSources)
{
    const CatalogueCheck check = CheckCatalogue({Fixture + QStringLiteral("/source")},
                                                Fixture + QStringLiteral("/fixture_en.ts"));
    ASSERT_TRUE(check.ran) << check.log.toStdString();
    const QString window = QStringLiteral("FixtureWindow");
    EXPECT_EQ(check.findings, (std::vector<Finding>{
                                  {window, QStringLiteral("ClassScopeText"), NoTranslation},
                                  {window, QStringLiteral("Farewell"), NotInTheSources},
                                  {window, QStringLiteral("QualifiedText"), NoTranslation},
                                  {QStringLiteral("QObject"), QStringLiteral("PlainObjectText"), NoTranslation},
                              }));
    EXPECT_NE(check.updated, check.original);
}

TEST(CatalogueCheck, EveryTextOfTheClientIsTranslatedAndEveryEntryIsStillUsed)
{
    const CatalogueCheck check = CheckCatalogue({SourceRoot + QStringLiteral("/library"), SourceRoot + QStringLiteral("/product")},
                                                SourceRoot + QStringLiteral("/resources/client_en.ts"));
    ASSERT_TRUE(check.ran) << check.log.toStdString();
    EXPECT_TRUE(check.findings.empty()) << ::testing::PrintToString(check.findings);
    // What lupdate writes back is what is stored: the catalogue is kept in
    // its form, so that running lupdate never reorders a merged entry away.
    EXPECT_TRUE(check.updated == check.original)
        << "resources/client_en.ts is not in the form lupdate writes; run lupdate as the head of this file says";
}

TEST(CatalogueCheck, TheCompiledCatalogueGivesEveryTranslation)
{
    const auto rows = ReadCatalogue(ReadFile(SourceRoot + QStringLiteral("/resources/client_en.ts")));
    ASSERT_GT(rows.size(), 300u);
    for (const auto& [key, row] : rows) {
        if (!row.type.isEmpty())
            continue;
        EXPECT_EQ(QCoreApplication::translate(key.first.toUtf8().constData(), key.second.toUtf8().constData()),
                  row.translation)
            << key.first.toStdString() << " / " << key.second.toStdString();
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
    TextCase{"SaveAll", "Save &All"},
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
    TextCase{"Delete", "&Delete"},
    TextCase{"RevertStatusTip", "RevertStatusTip"},
    TextCase{"ConditionKeyNotActiveMonth", "Key not active this month."}));

} // namespace

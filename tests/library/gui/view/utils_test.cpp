/*
 * Pins the behaviour of the view helpers: full and sorting names, reading stored date-time text,
 * the UTC span of a calendar day under a pinned local zone, bounding rich text by table depth,
 * picture count and element depth, variant text, resource copies with normalised line ends, the
 * wait cursor and menu mnemonics. Most checks are tables: each case struct is expanded by
 * INSTANTIATE_TEST_SUITE_P, and PrintTo gives a case a readable name in failure output. The
 * rich-text inputs and their expected outputs are built from the same helpers, so a changed limit
 * shifts both sides together. LocalZone changes the process time zone only for the scope of one
 * test.
 */
#include <ctime>
#include <ostream>
#include <string>

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QResource>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVariant>

#include <gtest/gtest.h>

#include "nestingdepth.h"
#include "tabledepth.h"
#include "utils.h"
#include "waitcursor.h"

namespace {

struct NameCase {
    const char* first;
    const char* middle;
    const char* last;
    const char* full;          // null: a null string
    const char* alphabetical;  // null: a null string
};

class Names : public ::testing::TestWithParam<NameCase> {};

// Maps a null pointer to a null QString and anything else to its UTF-8 text, so a case can expect
// either a null or an empty result.
QString Expected(const char* text)
{
    return text == nullptr ? QString() : QString::fromUtf8(text);
}

TEST_P(Names, ReadingAndSortingOrder)
{
    const NameCase& c = GetParam();
    const QString full = utils::GetFullName(c.first, c.middle, c.last);
    const QString alphabetical = utils::GetAlphabeticalName(c.first, c.middle, c.last);
    EXPECT_EQ(full, Expected(c.full));
    // QString compares a null and an empty string as equal, so nullness is checked on its own. A
    // missing first or last name must give null, not merely empty.
    EXPECT_EQ(full.isNull(), c.full == nullptr);
    EXPECT_EQ(alphabetical, Expected(c.alphabetical));
    EXPECT_EQ(alphabetical.isNull(), c.alphabetical == nullptr);
}

// The middle name is optional, but the first and last names are both required. Non-ASCII letters
// must pass through the UTF-8 conversion unchanged.
INSTANTIATE_TEST_SUITE_P(Table, Names, ::testing::Values(
    NameCase{"Ann", "", "Lee", "Ann Lee", "Lee, Ann"},
    NameCase{"Ann", "B.", "Lee", "Ann B. Lee", "Lee, Ann B."},
    NameCase{"Ann", "B.", "", nullptr, nullptr},
    NameCase{"", "B.", "Lee", nullptr, nullptr},
    NameCase{"Zoë", "", "Ørsted", "Zoë Ørsted", "Ørsted, Zoë"}));

TEST(StoredDateTime, FractionOfSecondsIsDropped)
{
    // The digits are read as the given spec, here UTC, and the result keeps that spec.
    const QDateTime plain = utils::GetDateTimeFromStringDateTime("2024-03-05 06:07:08", Qt::UTC);
    const QDateTime fraction =
        utils::GetDateTimeFromStringDateTime("2024-03-05 06:07:08.123456", Qt::UTC);
    EXPECT_EQ(plain, fraction);
    EXPECT_EQ(plain, QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8), Qt::UTC));
    EXPECT_EQ(plain.timeSpec(), Qt::UTC);
}

TEST(StoredDateTime, EmptyOrUnreadableTextIsInvalid)
{
    EXPECT_FALSE(utils::GetDateTimeFromStringDateTime("", Qt::UTC).isValid());
    EXPECT_FALSE(utils::GetDateTimeFromStringDateTime("yesterday noon", Qt::UTC).isValid());
    EXPECT_FALSE(utils::GetDateTimeFromStringDateTime("2024-13-05 06:07:08", Qt::UTC).isValid());
    // A date with no time part is not accepted, so both the date and the time are required.
    EXPECT_FALSE(utils::GetDateTimeFromStringDateTime("2024-03-05", Qt::UTC).isValid());
}

// Pins the local time zone for one test.
class LocalZone {
public:
    // Records both the old value and whether TZ was set, because an unset TZ and an empty one
    // select different zones.
    explicit LocalZone(const char* zone)
        : m_old(qgetenv("TZ"))
        , m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // tzset makes the C library reread TZ, so the new zone applies to local-time conversions
        // at once.
        tzset();
    }
    ~LocalZone()
    {
        // An empty TZ is UTC, not the machine's zone: an unset one stays unset
        // for the tests after this one in the same process.
        if (m_wasSet) {
            qputenv("TZ", m_old);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    QByteArray m_old;
    bool m_wasSet;
};

TEST(DaySpan, DayTwoHoursEastOfUtc)
{
    // Local midnight of 2024-03-05 at UTC+2 is 22:00 UTC the day before. The day ends one
    // millisecond before the next local midnight, at 21:59:59.999 UTC.
    LocalZone zone("UTC-2");   // POSIX sign: two hours east of Greenwich
    const auto [start, end] = utils::DateToDurationUTC(QDate(2024, 3, 5));
    EXPECT_EQ(start, QDateTime(QDate(2024, 3, 4), QTime(22, 0, 0, 0), Qt::UTC));
    EXPECT_EQ(end, QDateTime(QDate(2024, 3, 5), QTime(21, 59, 59, 999), Qt::UTC));
    EXPECT_EQ(start.timeSpec(), Qt::UTC);
}

struct DaySpanCase {
    const char* what;
    const char* zone;
    QDate day;
    QDateTime start;  // UTC
    QDateTime end;    // UTC
};

// Lets gtest name each case by its description in failure output, instead of dumping the struct's
// bytes.
void PrintTo(const DaySpanCase& c, std::ostream* out)
{
    *out << c.what;
}

class DaySpanTest : public ::testing::TestWithParam<DaySpanCase> {};

// A day runs from its local midnight to the next local midnight, so a day
// of a daylight-saving change lasts 23 or 25 hours, not 24.
TEST_P(DaySpanTest, RunsFromLocalMidnightToTheNextLocalMidnight)
{
    const DaySpanCase& c = GetParam();
    LocalZone zone(c.zone);
    const auto [start, end] = utils::DateToDurationUTC(c.day);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(start.timeSpec(), Qt::UTC);
    EXPECT_EQ(end.timeSpec(), Qt::UTC);
}

// Builds a UTC date-time so the expected bounds in the table below stay short.
QDateTime Utc(int year, int month, int day, int hour, int minute = 0, int second = 0, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::UTC);
}

constexpr char Berlin[] = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr char NewYork[] = "EST5EDT,M3.2.0,M11.1.0";
// Brazil's rules of 2018: summer from the third Sunday of October to the
// third Sunday of February, both changes at midnight.
constexpr char SaoPaulo[] = "BRT3BRST,M10.3.0/0,M2.3.0/0";

// TZ=<zone> date -u -d 'TZ="<zone>" <day> 00:00' '+%F %T'
INSTANTIATE_TEST_SUITE_P(
    Days, DaySpanTest,
    ::testing::Values(
        DaySpanCase{"Berlin, an ordinary day", Berlin, QDate(2024, 3, 5), Utc(2024, 3, 4, 23),
                    Utc(2024, 3, 5, 22, 59, 59, 999)},
        DaySpanCase{"Berlin, spring forward: 23 hours", Berlin, QDate(2024, 3, 31), Utc(2024, 3, 30, 23),
                    Utc(2024, 3, 31, 21, 59, 59, 999)},
        DaySpanCase{"Berlin, fall back: 25 hours", Berlin, QDate(2024, 10, 27), Utc(2024, 10, 26, 22),
                    Utc(2024, 10, 27, 22, 59, 59, 999)},
        DaySpanCase{"Berlin, the day before spring forward", Berlin, QDate(2024, 3, 30), Utc(2024, 3, 29, 23),
                    Utc(2024, 3, 30, 22, 59, 59, 999)},
        DaySpanCase{"New York, spring forward: 23 hours", NewYork, QDate(2024, 3, 10), Utc(2024, 3, 10, 5),
                    Utc(2024, 3, 11, 3, 59, 59, 999)},
        DaySpanCase{"New York, fall back: 25 hours", NewYork, QDate(2024, 11, 3), Utc(2024, 11, 3, 4),
                    Utc(2024, 11, 4, 4, 59, 59, 999)},
        // The clocks skip from 00:00 to 01:00: the day starts when they jump.
        DaySpanCase{"Sao Paulo, midnight skipped", SaoPaulo, QDate(2018, 10, 21), Utc(2018, 10, 21, 3),
                    Utc(2018, 10, 22, 1, 59, 59, 999)},
        DaySpanCase{"Sao Paulo, the day before midnight is skipped", SaoPaulo, QDate(2018, 10, 20),
                    Utc(2018, 10, 20, 3), Utc(2018, 10, 21, 2, 59, 59, 999)},
        // The clocks go back from 00:00 to 23:00 of the day before.
        DaySpanCase{"Sao Paulo, the hour before midnight repeated", SaoPaulo, QDate(2019, 2, 16),
                    Utc(2019, 2, 16, 2), Utc(2019, 2, 17, 2, 59, 59, 999)}));

TEST(StoredDateTime, DigitsStayAsStoredAcrossALocalDaylightSavingGap)
{
    LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");   // clocks jump from 02:00 to 03:00 on 2024-03-31
    // Berlin has no 02:30 on this day, but the text is read as UTC digits and never passes through
    // local time. It comes back as 02:30 with the half second dropped.
    const QDateTime stored =
        utils::GetDateTimeFromStringDateTime("2024-03-31 02:30:00.5", Qt::UTC);
    EXPECT_EQ(stored, QDateTime(QDate(2024, 3, 31), QTime(2, 30, 0), Qt::UTC));
}

// n tables, each opened inside a cell of the one before and never closed.
QString Nested(int n, const char* open = "<table border=1><tr><td>")
{
    // Each level adds one table, row and cell and the word "w<level> ". For n = 2: "<table
    // border=1><tr><td>w1 <table border=1><tr><td>w2 ".
    QString html;
    for (int level = 1; level <= n; ++level)
        html += QString::fromLatin1(open) + QStringLiteral("w%1 ").arg(level);
    return html;
}

struct NestingCase {
    const char* name;
    QString html;
    QString expected;  // null: returned unchanged
};

void PrintTo(const NestingCase& c, std::ostream* out)
{
    *out << c.name;
}

class TableNesting : public ::testing::TestWithParam<NestingCase> {};

TEST_P(TableNesting, DeeperTablesLoseTheirFramesNotTheirText)
{
    const NestingCase& c = GetParam();
    const QString bounded = utils::BoundedRichText(c.html);
    // Comparing as std::string lets gtest print both markups readably when they differ.
    EXPECT_EQ(bounded.toStdString(), (c.expected.isNull() ? c.html : c.expected).toStdString());
    // Whatever the input, the result never holds tables deeper than the limit.
    EXPECT_LE(tabledepth::DeepestTable(bounded), utils::MaxTableNesting);
    // Every word of every level is still there.
    const QString text = QTextDocumentFragment::fromHtml(bounded).toPlainText();
    // The space after the word keeps w1 from matching w10. The loop stops at the first level the
    // input lacks.
    for (int level = 1; c.html.contains(QStringLiteral("w%1 ").arg(level)); ++level)
        EXPECT_TRUE(text.contains(QStringLiteral("w%1").arg(level))) << level;
}

const int Limit = utils::MaxTableNesting;
// Deep is the deepest markup that must come back exactly as it was.
const QString Deep = Nested(Limit);

// Markup as bounded: each "~" is the empty comment a left-out tag leaves.
QString Left(const char* text)
{
    // The comment stands in for each removed tag, so the text on either side of it cannot join
    // into a new tag.
    return QString::fromLatin1(text).replace(QLatin1Char('~'), QLatin1String("<!---->"));
}

// The levels from..to of Nested with their table tags left out.
QString Flattened(int from, int to)
{
    // The exact form, spaces included, that levels from..to of Nested take once their table, row
    // and cell tags are left out.
    QString flat;
    for (int level = from; level <= to; ++level)
        flat += Left("~~ ~ ") + QStringLiteral("w%1 ").arg(level);
    return flat;
}

// Only levels past the limit are flattened, and the first Limit levels are kept exactly. A stray
// cell or row counts as a table of its own, while comments, longer tag names and closings with no
// matching opening give or take no depth.
INSTANTIATE_TEST_SUITE_P(Table, TableNesting, ::testing::Values(
    NestingCase{"plain text", QStringLiteral("a < b > c </ d"), {}},
    NestingCase{"under the limit", Nested(Limit - 1), {}},
    NestingCase{"at the limit", Deep, {}},
    NestingCase{"one over", Nested(Limit + 1), Deep + Flattened(Limit + 1, Limit + 1)},
    NestingCase{"twenty deep", Nested(20), Deep + Flattened(Limit + 1, 20)},
    NestingCase{"any case and spaces in the tags",
                Deep + QStringLiteral("< TaBlE><TR><Td>w9 </ tAbLe >< /Table\n>w10 "),
                Deep + Left("~~ ~ w9 ~< /Table\n>w10 ")},
    NestingCase{"closed tables free their depth",
                Deep + QStringLiteral("</td></tr></table><table><tr><th>w9 </th></tr></table>"), {}},
    NestingCase{"row groups go with their table",
                Deep + QStringLiteral("<table><thead><tr><th>w9 </th></tr></thead><tbody><tr><td>w10 </tbody></table>"),
                Deep + Left("~~ ~ ~ w9 ~~~~ ~ ~ w10 ~~")},
    NestingCase{"stray closings do not make room",
                QStringLiteral("</table></TABLE>") + Nested(Limit + 1),
                QStringLiteral("</table></TABLE>") + Deep + Flattened(Limit + 1, Limit + 1)},
    NestingCase{"a comment hides its tags",
                QStringLiteral("<!-- <table><table> -->") + Deep, {}},
    NestingCase{"tables after a comment count",
                QStringLiteral("<!-- <td> --> ") + Nested(Limit + 1),
                QStringLiteral("<!-- <td> --> ") + Deep + Flattened(Limit + 1, Limit + 1)},
    NestingCase{"an unclosed comment hides the rest",
                Deep + QStringLiteral("<!-- <table><tr><td>"), {}},
    NestingCase{"a tag that never ends runs to the end",
                Deep + QStringLiteral("w9 <table border=1"), Deep + Left("w9 ~")},
    NestingCase{"a table in a kept tag still counts",
                Nested(Limit - 1) + QStringLiteral("<p title=\"<table>\">w8 <table><tr><td>w9 "),
                Nested(Limit - 1) + Left("<p title=\"<table>\">w8 ~~ ~ w9 ")},
    NestingCase{"what is left out joins no new tag",
                Nested(Limit + 1) + QStringLiteral("<</td>table border=1><</td>tr><</td>td>w10 "),
                Deep + Flattened(Limit + 1, Limit + 1) + Left("<~table border=1><~tr><~td>w10 ")},
    NestingCase{"names spelt with character references",
                Deep + QStringLiteral("<&#116;able><t&#x72;><&#84;d>w9 </&#116;able>"),
                Deep + Left("~~ ~ w9 ~")},
    NestingCase{"longer names are other tags",
                Deep + QStringLiteral("<tables><tdx><trace>w9 "), {}},
    NestingCase{"a stray cell opens a table of its own",
                QStringLiteral("<td>w0 ") + Deep,
                QStringLiteral("<td>w0 ") + Nested(Limit - 1) + Flattened(Limit, Limit)},
    NestingCase{"so does a stray row",
                QStringLiteral("<TR ><td>w0 ") + Deep,
                QStringLiteral("<TR ><td>w0 ") + Nested(Limit - 1) + Flattened(Limit, Limit)},
    NestingCase{"a stray cell's table closes like any other",
                QStringLiteral("<td>w0 </table>") + Deep, {}},
    NestingCase{"a cell within a table opens none",
                QStringLiteral("<table><tr><td>w0 <td>") + Nested(Limit - 1), {}},
    NestingCase{"empty", QString(), {}},
    NestingCase{"a lone opening", QStringLiteral("<"), {}},
    NestingCase{"a lone closing", QStringLiteral("</ "), {}}));

TEST(TableNesting, DocumentBodiesAreBounded)
{
    const std::string body = Nested(20).toStdString();
    // The std::string entry point bounds a document body exactly as BoundedRichText does the same
    // markup.
    EXPECT_LE(tabledepth::DeepestTable(utils::DocumentBodyText(body)), Limit);
    EXPECT_EQ(utils::DocumentBodyText(body), utils::BoundedRichText(Nested(20)));
}

// n pictures, each in a paragraph of its own with a word after it, the
// first `kept` of them as they stand and the rest left out.
QString Pictures(int n, int kept)
{
    // Pictures past the first kept are written as the empty comment, so Pictures(n, kept) is the
    // expected output of bounding Pictures(n).
    QString html;
    for (int i = 0; i < n; ++i) {
        // Each word follows its picture and is closed by "</p>", which is the "w<n><" pattern the
        // test searches for.
        const QString tag = i < kept ? QStringLiteral("<img src=\"p%1.png\">").arg(i) : QStringLiteral("<!---->");
        html += QStringLiteral("<p>%1 w%2</p>").arg(tag).arg(i);
    }
    return html;
}

QString Pictures(int n)
{
    return Pictures(n, n);
}

// The pictures the toolkit takes in from the markup.
int PicturesShown(const QString& html)
{
    // Counts the image fragments the toolkit builds from the markup, that is, the pictures it
    // would actually load.
    QTextDocument document;
    document.setHtml(html);
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            pictures += fragment.fragment().charFormat().isImageFormat() ? 1 : 0;
    }
    return pictures;
}

struct PictureCase {
    const char* name;
    QString html;
    QString expected;  // null: returned unchanged
    int shown;         // pictures the toolkit finds in what is returned
};

void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << c.name;
}

class PictureCount : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureCount, PicturesPastTheBoundLoseTheirTagsAndNothingElse)
{
    const PictureCase& c = GetParam();
    const QString bounded = utils::BoundedRichText(c.html);
    EXPECT_EQ(bounded.toStdString(), (c.expected.isNull() ? c.html : c.expected).toStdString());
    EXPECT_EQ(PicturesShown(bounded), c.shown);
    // A second pass must change nothing, so an already bounded text stays stable.
    EXPECT_EQ(utils::BoundedRichText(bounded), bounded);
    const QString text = QTextDocumentFragment::fromHtml(bounded).toPlainText();
    for (int word = 0; c.html.contains(QStringLiteral("w%1<").arg(word)); ++word)
        EXPECT_TRUE(text.contains(QStringLiteral("w%1").arg(word))) << word;
    // The t-words sit in the extra markup of a case and must survive too.
    for (int word = 1; c.html.contains(QStringLiteral("t%1").arg(word)); ++word)
        EXPECT_TRUE(text.contains(QStringLiteral("t%1").arg(word))) << word;
}

const int Most = utils::MaxPicturesPerText;
// Full holds exactly as many pictures as the bound allows, so every picture appended to it is one
// over.
const QString Full = Pictures(Most);

// A picture tag is recognised in any case, with a quoted name, with an entity in its name, or
// inside a kept tag's attribute. Quoted values may hold '>', and a tag with no end runs to the end
// of the text.
INSTANTIATE_TEST_SUITE_P(Picture, PictureCount, ::testing::Values(
    PictureCase{"under the bound", Pictures(Most - 1), {}, Most - 1},
    PictureCase{"at the bound", Full, {}, Most},
    PictureCase{"one over", Pictures(Most + 1), Pictures(Most + 1, Most), Most},
    PictureCase{"twice the bound", Pictures(2 * Most), Pictures(2 * Most, Most), Most},
    PictureCase{"any case and spaces",
                Full + QStringLiteral("< IMG\nsrc=a>t1<iMg>t2<"), Full + Left("~t1~t2<"), Most},
    PictureCase{"a quoted value may hold '>'",
                Full + QStringLiteral("<img alt=\"a>b\" title='c>d' src=e>t1"), Full + Left("~t1"), Most},
    PictureCase{"a single quote after a backslash does not close",
                Full + QStringLiteral("<img alt='a\\'>b' src=c>t1"), Full + Left("~t1"), Most},
    PictureCase{"an unquoted value ends at '>'",
                Full + QStringLiteral("<img src=a>b>t1"), Full + Left("~b>t1"), Most},
    PictureCase{"closed in itself",
                Full + QStringLiteral("<img src=a/>t1<img/>t2"), Full + Left("~t1~t2"), Most},
    PictureCase{"a quoted name",
                Full + QStringLiteral("<\"img\" src=a>t1"), Full + Left("~t1"), Most},
    PictureCase{"a name spelt with an entity",
                Full + QStringLiteral("<im&#103; src=a>t1"), Full + Left("~t1"), Most},
    PictureCase{"longer names and closings are other tags",
                Full + QStringLiteral("<imgx src=a><img-x src=b><image src=c></img>t1"), {}, Most},
    PictureCase{"a comment hides its pictures",
                Full + QStringLiteral("<!-- <img src=a> -->t1"), {}, Most},
    PictureCase{"pictures after a comment count",
                Pictures(Most - 1) + QStringLiteral("<!-- <img src=a> --><img src=b>t1<img src=c>t2"),
                Pictures(Most - 1) + Left("<!-- <img src=a> --><img src=b>t1~t2"), Most},
    PictureCase{"a picture in a kept tag still counts",
                Full + QStringLiteral("<p title=\"<img src=a>\">t1"), Full + Left("<p title=\"~\">t1"), Most},
    PictureCase{"a tag that never ends runs to the end",
                Full + QStringLiteral("t1 <img src=\"a>b"), Full + Left("t1 ~"), Most},
    PictureCase{"what is left out joins no new tag",
                Full + QStringLiteral("<<img src=a>img src=b>t1"), Full + Left("<~img src=b>t1"), Most},
    PictureCase{"tables and pictures are bounded together",
                Pictures(Most + 1) + Nested(Limit + 1),
                Pictures(Most + 1, Most) + Deep + Flattened(Limit + 1, Limit + 1), Most}));

// n levels of `open`, closed again with `close` after the innermost word.
QString NestedAndClosed(int n, const char* open, const char* close)
{
    // All closings follow the innermost word, so depth rises to n and then falls back to zero.
    QString html = nestingdepth::Nested(n, open);
    for (int level = 1; level <= n; ++level)
        html += QLatin1String(close);
    return html;
}

// n siblings "<tag>w<i> " of one parent, or n of `open` as they stand.
QString Repeated(int n, const char* open)
{
    // No closings are written, so element depth only grows if the tags do not close each other.
    QString html;
    for (int i = 1; i <= n; ++i)
        html += QLatin1String(open) + QStringLiteral("w%1 ").arg(i);
    return html;
}

const int Deepest = utils::MaxElementNesting;

struct ElementCase {
    const char* name;
    QString html;
    QString expected;  // null: returned unchanged
};

void PrintTo(const ElementCase& c, std::ostream* out)
{
    *out << c.name;
}

class ElementNesting : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ElementNesting, DeeperElementsLoseTheirTagsNotTheirText)
{
    const ElementCase& c = GetParam();
    // Starts true so the check below shows the function clears the flag when nothing is changed.
    bool simplified = true;
    const QString bounded = utils::BoundedRichText(c.html, &simplified);
    EXPECT_EQ(bounded.toStdString(), (c.expected.isNull() ? c.html : c.expected).toStdString());
    // The flag must be set exactly when the text was changed.
    EXPECT_EQ(simplified, !c.expected.isNull());
    EXPECT_EQ(utils::BoundedRichText(bounded), bounded);
    const QString text = QTextDocumentFragment::fromHtml(bounded).toPlainText();
    for (int word = 1; c.html.contains(QStringLiteral("w%1 ").arg(word)); ++word)
        EXPECT_TRUE(text.contains(QStringLiteral("w%1").arg(word))) << word;
}

// Levels from..to of Nested(n, "<div>") as bounded: their tags left out and
// their words kept apart.
QString FlatDivs(int from, int to)
{
    QString flat;
    for (int level = from; level <= to; ++level)
        flat += Left("~ ") + QStringLiteral("w%1 ").arg(level);
    // Each div level past the bound becomes the empty comment and a space, which keeps its word
    // apart from the next.
    return flat;
}

const QString DeepDivs = nestingdepth::Nested(Deepest, "<div>");

// Only elements past the depth bound lose their tags, and their closings go with them. Elements
// that close themselves, hold nothing, or are closed by a later sibling take no depth. Lists and
// quotations have a separate, lower indent bound.
INSTANTIATE_TEST_SUITE_P(Element, ElementNesting, ::testing::Values(
    ElementCase{"at the bound", DeepDivs, {}},
    ElementCase{"one over", nestingdepth::Nested(Deepest + 1, "<div>"), DeepDivs + FlatDivs(Deepest + 1, Deepest + 1)},
    ElementCase{"far over", nestingdepth::Nested(Deepest + 40, "<div>"), DeepDivs + FlatDivs(Deepest + 1, Deepest + 40)},
    ElementCase{"inline elements keep their words as they were",
                DeepDivs + QStringLiteral("<b>w%1 <i>w%2 </i></b>w%3 ").arg(Deepest + 1).arg(Deepest + 2).arg(Deepest + 3),
                DeepDivs + Left("~w%1 ~w%2 ~~w%3 ").arg(Deepest + 1).arg(Deepest + 2).arg(Deepest + 3)},
    ElementCase{"closings of the elements left out go with them",
                DeepDivs + QStringLiteral("<div>w%1 </div>w%2 </div><div>w%3 ").arg(Deepest + 1).arg(Deepest + 2).arg(Deepest + 3),
                DeepDivs + Left("~ w%1 ~ w%2 </div><div>w%3 ").arg(Deepest + 1).arg(Deepest + 2).arg(Deepest + 3)},
    ElementCase{"closed elements free their depth", NestedAndClosed(Deepest, "<div>", "</div>").repeated(3), {}},
    ElementCase{"one closing closes what it holds",
                QStringLiteral("<div>") + nestingdepth::Nested(Deepest - 1, "<span>") + QStringLiteral("</div>") +
                    nestingdepth::Nested(Deepest, "<i>"), {}},
    ElementCase{"stray closings make no room",
                QStringLiteral("</div></div>") + nestingdepth::Nested(Deepest + 1, "<div>"),
                QStringLiteral("</div></div>") + DeepDivs + FlatDivs(Deepest + 1, Deepest + 1)},
    ElementCase{"paragraphs and items left open follow one another",
                Repeated(4 * Deepest, "<p>") + QStringLiteral("<ul>") + Repeated(4 * Deepest, "<li>"), {}},
    ElementCase{"cells, rows and definitions left open follow one another",
                QStringLiteral("<table>") + Repeated(2 * Deepest, "<tr><td>") + QStringLiteral("</table><dl>") +
                    Repeated(2 * Deepest, "<dt>x<dd>"), {}},
    ElementCase{"elements that hold nothing", Repeated(4 * Deepest, "<br><hr><meta><span/><p />"), {}},
    ElementCase{"declarations and comments open nothing",
                Repeated(4 * Deepest, "<!DOCTYPE html><![if !supportLists]><!-- <div> -->"), {}},
    ElementCase{"a tag within an attribute is no tag",
                DeepDivs + QStringLiteral("<p title=\"</div>\">w%1 <b>w%2 ").arg(Deepest + 1).arg(Deepest + 2),
                DeepDivs + Left("~ w%1 ~w%2 ").arg(Deepest + 1).arg(Deepest + 2)},
    ElementCase{"a slash within a value closes nothing",
                nestingdepth::Nested(Deepest + 1, "<div a=x/ >"),
                nestingdepth::Nested(Deepest, "<div a=x/ >") + Left("~ w%1 ").arg(Deepest + 1)},
    ElementCase{"any case, quotes and references name the same element",
                DeepDivs + QStringLiteral("<DIV>w%1 <\"div\">w%2 <d&#105;v>w%3 ").arg(Deepest + 1).arg(Deepest + 2).arg(Deepest + 3),
                DeepDivs + FlatDivs(Deepest + 1, Deepest + 3)},
    ElementCase{"lists and quotations indent no deeper than their own bound",
                nestingdepth::Nested(utils::MaxIndentNesting, "<blockquote><div>") +
                    QStringLiteral("<ol><li>w%1 </ol><p>w%2 ").arg(utils::MaxIndentNesting + 1).arg(utils::MaxIndentNesting + 2),
                nestingdepth::Nested(utils::MaxIndentNesting, "<blockquote><div>") +
                    Left("~ ~ w%1 ~ <p>w%2 ").arg(utils::MaxIndentNesting + 1).arg(utils::MaxIndentNesting + 2)},
    ElementCase{"a cell outside a table stands in a table and a row",
                nestingdepth::Nested(Deepest - 3, "<div>") + QStringLiteral("<td>w%1 <td>w%2 <div>w%3 ").arg(Deepest - 2).arg(Deepest - 1).arg(Deepest),
                nestingdepth::Nested(Deepest - 3, "<div>") + QStringLiteral("<td>w%1 <td>w%2 ").arg(Deepest - 2).arg(Deepest - 1) + Left("~ w%1 ").arg(Deepest)}));

// The toolkit indents each list one step deeper than the list around it: a
// text nested far past the bounds reaches them no deeper, every word kept.
TEST(ElementNesting, TheToolkitNestsNoDeeperThanTheBound)
{
    // Four times the element bound, so the nesting goes far past every bound at once.
    const int lists = 4 * Deepest;
    bool simplified = false;
    const QString bounded = utils::BoundedRichText(nestingdepth::NestedLists(lists), &simplified);
    EXPECT_TRUE(simplified);
    QTextDocument document;
    document.setHtml(bounded);
    // The toolkit's own list depth after bounding equals the indent bound: it is reached, and not
    // exceeded.
    EXPECT_EQ(nestingdepth::DeepestList(document), utils::MaxIndentNesting);
    EXPECT_TRUE(nestingdepth::HoldsEveryLevel(document.toPlainText(), lists));
}

TEST(VariantText, OnlyValuesThatConvert)
{
    EXPECT_EQ(utils::GetStringFromVariant(QVariant(42)), QStringLiteral("42"));
    EXPECT_EQ(utils::GetStringFromVariant(QVariant(QStringLiteral("text"))), QStringLiteral("text"));
    EXPECT_TRUE(utils::GetStringFromVariant(QVariant()).isNull());
    // A QSize does not convert to text, so it gives a null string just as an invalid variant does.
    EXPECT_TRUE(utils::GetStringFromVariant(QVariant(QSize(1, 2))).isNull());
}

TEST(ResourceCopy, EveryLineEndsWithANewline)
{
    QTemporaryFile file;
    // The copy goes into the temporary file passed in, and its path is returned.
    const QString path = utils::CopyResourceToTempororyFile(":resources/license.txt", file);
    ASSERT_FALSE(path.isEmpty());
    QFile source(":resources/license.txt");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray expected = source.readAll();
    // The copy always ends with a newline, even where the resource does not.
    if (!expected.endsWith('\n'))
        expected += '\n';
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), expected);
}

struct CopyCase {
    const char* label;
    QByteArray source;
    QByteArray copy;
};

class ResourceBytes : public ::testing::TestWithParam<CopyCase> {};

// The copy keeps every byte but the line ends: a dictionary in another
// encoding must reach its library as it was written.
TEST_P(ResourceBytes, CopyKeepsTheBytesAndEndsEveryLine)
{
    QTemporaryFile source;
    ASSERT_TRUE(source.open());
    // Writing to a real file shows that a plain file path is accepted in place of a resource path.
    ASSERT_EQ(source.write(GetParam().source), GetParam().source.size());
    // Flushed so the bytes are on disk before the copy reads the file by its name.
    ASSERT_TRUE(source.flush());
    QTemporaryFile file;
    const QString path = utils::CopyResourceToTempororyFile(source.fileName(), file);
    ASSERT_FALSE(path.isEmpty());
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), GetParam().copy);
}

// CRLF becomes LF, but a lone CR inside a line stays. Latin-1 and NUL bytes pass through
// untouched. The lambda names each instance after its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceBytes,
    ::testing::Values(CopyCase{"Empty", QByteArray(), QByteArray()},
                      CopyCase{"LastLineWithoutEnd", QByteArray("one\ntwo"), QByteArray("one\ntwo\n")},
                      CopyCase{"WindowsLineEnds", QByteArray("one\r\ntwo\r\n"), QByteArray("one\ntwo\n")},
                      CopyCase{"CarriageReturnInALine", QByteArray("a\rb\r\n"), QByteArray("a\rb\n")},
                      CopyCase{"Latin1Bytes", QByteArray("caf\xe9\nna\xefve\n"), QByteArray("caf\xe9\nna\xefve\n")},
                      CopyCase{"NulByte", QByteArray("a\0b\n", 4), QByteArray("a\0b\n", 4)}),
    [](const auto& p) { return std::string(p.param.label); });

// The spelling files are written on the loading thread, by a writer of its
// own: it must leave the same bytes as the copy above, over whatever the
// file held before.
TEST_P(ResourceBytes, WritingIntoAnExistingFileLeavesTheSameBytes)
{
    QTemporaryFile target;
    ASSERT_TRUE(target.open());
    // The old content is longer than any case, so a copy that did not truncate the file would
    // leave a stale tail.
    ASSERT_GT(target.write("an older and longer content than any of the cases\n"), 0);
    // Closed so the writer opens the file by its name.
    target.close();
    ASSERT_TRUE(utils::WriteTextToExistingFile(GetParam().source, target.fileName().toStdString()));
    QFile copy(target.fileName());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), GetParam().copy);
}

TEST(ResourceCopy, MissingOrEmptyResourceGivesANullPath)
{
    QTemporaryFile file;
    // Each call gets a temporary file of its own, so a failure cannot reuse a file left from the
    // call before.
    EXPECT_TRUE(utils::CopyResourceToTempororyFile("", file).isNull());
    QTemporaryFile other;
    EXPECT_TRUE(utils::CopyResourceToTempororyFile(":no/such/resource", other).isNull());
}

// A file that start-up removes at exit while the loading thread has yet to
// write it must not come back as a stray temporary file.
TEST(ResourceCopy, WritingNeverMakesAMissingFile)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("removed.dic"));
    // The writer fails on a missing file and does not create one.
    EXPECT_FALSE(utils::WriteTextToExistingFile(QByteArray("word\n"), path.toStdString()));
    EXPECT_FALSE(QFile::exists(path));
}

// Only a resource stored as it is can be handed over without a copy; a
// packed one would hand over its packed bytes.
TEST(ResourceCopy, BytesInPlaceOnlyOfAResourceStoredAsItIs)
{
    QFile stored(QStringLiteral(":resources/resource.aff"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The uncompressed resource must give the same bytes as a normal read.
    EXPECT_EQ(utils::ResourceBytesInPlace(stored.fileName()), stored.readAll());

    // The premise is asserted: the licence resource must be compressed, or the next check would
    // prove nothing.
    ASSERT_NE(QResource(QStringLiteral(":resources/license.txt")).compressionAlgorithm(),
              QResource::NoCompression);
    EXPECT_TRUE(utils::ResourceBytesInPlace(QStringLiteral(":resources/license.txt")).isEmpty());
    EXPECT_TRUE(utils::ResourceBytesInPlace(QStringLiteral(":no/such/resource")).isEmpty());
}

int OverrideDepth()
{
    // Pops every override cursor to count them, then pushes them back.
    int depth = 0;
    // Qt keeps override cursors as a stack. Popping until none is left gives its depth.
    while (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::restoreOverrideCursor();
        ++depth;
    }
    for (int i = 0; i < depth; ++i)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return depth;
}

TEST(WaitCursorTest, PopsExactlyOnceAndNestsWithOthers)
{
    ASSERT_EQ(OverrideDepth(), 0);
    {
        utils::WaitCursor outer(true);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            utils::WaitCursor inner(true);
            EXPECT_EQ(OverrideDepth(), 2);
            // restore pops this object's cursor once, and a second call does nothing.
            inner.restore();
            EXPECT_EQ(OverrideDepth(), 1);
            inner.restore();
            EXPECT_EQ(OverrideDepth(), 1);
        }
        // The inner destructor does not pop again after restore.
        EXPECT_EQ(OverrideDepth(), 1);
    }
    EXPECT_EQ(OverrideDepth(), 0);
}

TEST(WaitCursorTest, OffNeverTouchesTheCursor)
{
    QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
    {
        utils::WaitCursor off(false);
        // A wait cursor made with false never pushed, so restore must not pop the cursor set
        // outside it.
        off.restore();
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    // Pops its own cursor so later tests start with an empty stack.
    QGuiApplication::restoreOverrideCursor();
}

// A menu entry's text shown where no key can use its mnemonic, and text a
// user wrote shown in a menu entry: each reads as the user typed or the
// catalogue says.
struct MnemonicCase {
    const char* withMarks;
    const char* plain;
};

class Mnemonics : public ::testing::TestWithParam<MnemonicCase> {};

TEST_P(Mnemonics, MarksGoAndTypedAmpersandsStay)
{
    EXPECT_EQ(utils::WithoutMnemonic(QString::fromUtf8(GetParam().withMarks)), QString::fromUtf8(GetParam().plain));
}

// "&&" becomes one "&", an "&" before a letter is dropped, and a trailing "&" is removed.
INSTANTIATE_TEST_SUITE_P(Table, Mnemonics, ::testing::Values(
    MnemonicCase{"&File", "File"},
    MnemonicCase{"Save &All", "Save All"},
    MnemonicCase{"R&&D &Plans", "R&D Plans"},
    MnemonicCase{"No marks", "No marks"},
    MnemonicCase{"Trailing &", "Trailing "},
    MnemonicCase{"", ""}));

TEST(Mnemonics, AUsersAmpersandInAMenuEntryTakesNoKey)
{
    const QString entry = utils::EscapeMnemonics(QStringLiteral("R&D & more"));
    // Escaping leaves no mnemonic key in the entry, and stripping the marks gives back the text
    // exactly as written.
    EXPECT_TRUE(QKeySequence::mnemonic(entry).isEmpty());
    EXPECT_EQ(utils::WithoutMnemonic(entry), QStringLiteral("R&D & more"));
}

} // namespace

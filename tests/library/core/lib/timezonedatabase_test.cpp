/*
 * Checks the zone table compiled in as a Qt resource, and TimeZoneDatabase, which reads such a
 * table into a boost::local_time::tz_database. The resource tests fix its size, encoding, line and
 * field counts, and the rows other tests rely on. The database tests cover deferred loading at the
 * first look-up, done once even under several threads, exact region look-up, and the default
 * region. They also cover loads that fail with an error naming the line, column or region while
 * keeping the table already held. readTable is measured against the date library's own reader, and
 * DbTimestamp's local text is checked at the ends of the library's range.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QResource>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "dbtimestamp.h"
#include "scopedtz.h"
#include "timezonedatabase.h"
#include "zonetable.h"
#include "zonetablereference.h"

namespace {

using boost::posix_time::hours;
using boost::posix_time::minutes;

// The column names; the loader takes the first line as the header whatever it holds. Columns count
// from 1, so 6 is the GMT offset, 7 the summer adjustment, 8 and 10 the day rules, and 9 and 11
// their times.
constexpr char Header[] =
    R"("ID","STD ABBR","STD NAME","DST ABBR","DST NAME","GMT offset","DST adjustment","DST Start Date rule","Start time","DST End date rule","End time")";
// A row with summer time: a day rule and a time for its start and for its end.
constexpr char BerlinRow[] =
    R"("Europe/Berlin","CET","CET","CEST","CEST","+01:00:00","+01:00:00","-1;0;3","+02:00:00","-1;0;10","+03:00:00")";
// A row without summer time: its summer abbreviations, rules and start time are empty.
constexpr char KolkataRow[] = R"("Asia/Kolkata","IST","IST","","","+05:30:00","+00:00:00","","","","+00:00:00")";

// Each line gets a '\n' after it.
QByteArray Table(std::initializer_list<char const*> lines)
{
    QByteArray table;
    for (char const* line : lines) {
        table.append(line).append('\n');
    }
    return table;
}

QList<QByteArray> Rows()
{
    // The resource ends with '\n', so the split gives one empty element last.
    QList<QByteArray> lines = ZoneTableResource().split('\n');
    lines.removeLast();  // after the last line end
    return lines;
}

// Start-up reads the table before the console shows: stored as it is, it is
// copied out without being unpacked into a buffer first.
TEST(ZoneTableResource, IsStoredUncompressedAndReadsBackWhole)
{
    // The path names the resource as it is compiled in.
    const QResource resource(QStringLiteral(":resources/resource.tmz"));
    ASSERT_TRUE(resource.isValid());
    EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
    // zcat /usr/share/doc/libboost-date-time1.74-dev/data/date_time_zonespec.csv.gz | wc -c  -> 48487
    EXPECT_EQ(resource.size(), 48487);
    const QByteArray table = ZoneTableResource();
    EXPECT_EQ(table.size(), 48487);
    EXPECT_TRUE(table.endsWith('\n'));
    // Only bytes 0x01 to 0x7e pass, whether char is signed or not: no NUL, no DEL and no bytes
    // above ASCII.
    EXPECT_TRUE(std::all_of(table.begin(), table.end(), [](char c) { return c > 0 && c < 0x7f; }));
}

TEST(ZoneTableResource, HoldsTheHeaderAnd519RegionsOf11QuotedFields)
{
    const QList<QByteArray> lines = Rows();
    // zcat .../date_time_zonespec.csv.gz | wc -l  -> 520
    ASSERT_EQ(lines.size(), 520);
    EXPECT_EQ(lines.front(), QByteArray(Header));
    int daylightSaving = 0;
    for (QByteArray const& line : lines) {
        ASSERT_TRUE(line.startsWith('"') && line.endsWith('"')) << line.constData();
        // The outer quotes are removed and each "," separator becomes \x01, so a split counts the
        // fields; a comma inside a field is not a separator here.
        QByteArray inner = line.mid(1, line.size() - 2);
        const QList<QByteArray> fields = inner.replace("\",\"", "\x01").split('\x01');
        ASSERT_EQ(fields.size(), 11) << line.constData();
        // Field 3, counting from 0, is the summer abbreviation; the header is not counted.
        if (line != lines.front() && !fields[3].isEmpty()) {
            ++daylightSaving;
        }
    }
    // zcat .../date_time_zonespec.csv.gz | awk -F'","' 'NR>1 && $4!=""' | wc -l  -> 204
    EXPECT_EQ(daylightSaving, 204);
}

TEST(ZoneTableResource, CarriesTheTellingRowsWhole)
{
    const QList<QByteArray> lines = Rows();
    // Rows whose values other tests depend on; each must appear exactly as written.
    for (char const* row :
         {R"("America/New_York","EST","Eastern Standard Time","EDT","Eastern Daylight Time","-05:00:00","+01:00:00","2;0;3","+02:00:00","1;0;11","+02:00:00")",
          BerlinRow,
          R"("Australia/Sydney","AEST","AEST","AEDT","AEDT","+10:00:00","+01:00:00","1;0;10","+02:00:00","1;0;4","+03:00:00")",
          R"("Australia/Lord_Howe","LHST","LHST","LHDT","LHDT","+10:30:00","+00:30:00","1;0;10","+02:00:00","1;0;4","+02:00:00")",
          R"("America/Godthab","WGT","WGT","WGST","WGST","-03:00:00","+01:00:00","-1;6;3","+22:00:00","-1;6;10","+23:00:00")",
          KolkataRow,
          R"("Atlantic/Reykjavik","GMT","GMT","","","+00:00:00","+00:00:00","","","","+00:00:00")"}) {
        EXPECT_TRUE(lines.contains(QByteArray(row))) << row;
    }
}

TEST(TimeZoneDatabase, StartsEmptyWithoutADefaultRegion)
{
    // Without loadOnFirstUse or a load, a database holds no region and no default.
    const TimeZoneDatabase database;
    EXPECT_TRUE(database.getTimeZoneDatabase().region_list().empty());
    EXPECT_EQ(database.getDefaultTimeZoneRegion(), "");
}

TEST(TimeZoneDatabase, LoadsEveryRegionOfTheBuiltInTableInByteOrder)
{
    // LoadedDatabase gives a database holding the built-in table.
    const auto regions = LoadedDatabase().getTimeZoneDatabase().region_list();
    EXPECT_EQ(regions.size(), 519U);
    EXPECT_TRUE(std::is_sorted(regions.begin(), regions.end()));
    EXPECT_EQ(regions.front(), "Africa/Abidjan");
    EXPECT_EQ(regions.back(), "Pacific/Yap");
    // Byte order, not dictionary order: '_' sorts before 'o' and 'T' before 'n'.
    const auto at = [&regions](char const* region) { return std::find(regions.begin(), regions.end(), region); };
    EXPECT_LT(at("America/Port_au_Prince"), at("America/Porto_Acre"));
    EXPECT_LT(at("Etc/UTC"), at("Etc/Universal"));
    EXPECT_NE(at("Etc/Universal"), regions.end());
}

// Start-up leaves the table to its first look-up: asking for the default
// region reads nothing, and either look-up loads it once.
enum class FirstLookUp { Table, DefaultRegion };

class TimeZoneDatabaseFirstUseTest : public ::testing::TestWithParam<FirstLookUp>
{
};

// The loader counts its runs. Asking for the default region must not start it, while a table
// look-up or setDefaultTimeZone must, and only the first time.
TEST_P(TimeZoneDatabaseFirstUseTest, LoadsOnceAtTheFirstLookUp)
{
    // The resource is written to a file so loadFromFile can read it; the file lasts for this test.
    TemporaryFile const table(ZoneTableResource());
    TimeZoneDatabase database;
    int loads = 0;
    // The callback is given the database itself and loads into it.
    database.loadOnFirstUse([&](TimeZoneDatabase& into) {
        ++loads;
        into.loadFromFile(table.path());
    });
    EXPECT_EQ(database.getDefaultTimeZoneRegion(), "");
    EXPECT_EQ(loads, 0);

    // In the DefaultRegion case, setDefaultTimeZone below is the first look-up.
    if (GetParam() == FirstLookUp::Table) {
        EXPECT_EQ(database.getTimeZoneDatabase().region_list().size(), 519U);
    }
    EXPECT_TRUE(database.setDefaultTimeZone("Europe/Berlin"));
    EXPECT_EQ(database.getDefaultTimeZonePtr()->std_zone_abbrev(), "CET");
    EXPECT_EQ(database.getTimeZoneDatabase().region_list().size(), 519U);
    EXPECT_EQ(loads, 1);
}

INSTANTIATE_TEST_SUITE_P(FirstUse, TimeZoneDatabaseFirstUseTest,
                         ::testing::Values(FirstLookUp::Table, FirstLookUp::DefaultRegion),
                         [](::testing::TestParamInfo<FirstLookUp> const& lookUp) {
                             // Gives each case a name gtest accepts.
                             return lookUp.param == FirstLookUp::Table ? "Table" : "DefaultRegion";
                         });

// Whichever thread asks first loads; the others wait for the whole table
// rather than read a half-made one, and nobody loads it twice.
TEST(TimeZoneDatabase, ThreadsAskingTogetherShareOneLoad)
{
    TemporaryFile const table(ZoneTableResource());
    TimeZoneDatabase database;
    // The counter is atomic because the callback runs on whichever thread asks first.
    std::atomic<int> loads{0};
    database.loadOnFirstUse([&](TimeZoneDatabase& into) {
        ++loads;
        // The delay keeps the load under way while the other threads ask, so they have to wait for
        // it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        into.loadFromFile(table.path());
    });
    // Each thread writes only its own slot, so seen needs no lock.
    std::vector<std::size_t> seen(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < seen.size(); ++index) {
        threads.emplace_back([&database, &seen, index] {
            seen[index] = database.getTimeZoneDatabase().region_list().size();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(loads.load(), 1);
    // Every thread must have seen all 519 regions, and none a partial table.
    EXPECT_THAT(seen, ::testing::Each(519U));
}

TEST(TimeZoneDatabase, AnExplicitLoadReplacesOneLeftForLater)
{
    TemporaryFile const table(ZoneTableResource());
    TimeZoneDatabase database;
    bool loaded = false;
    // The callback only records that it ran.
    database.loadOnFirstUse([&loaded](TimeZoneDatabase&) { loaded = true; });
    // An explicit load takes the place of the deferred one, which then never runs.
    database.loadFromFile(table.path());
    EXPECT_EQ(database.getTimeZoneDatabase().region_list().size(), 519U);
    EXPECT_FALSE(loaded);
}

TEST(TimeZoneDatabase, AnswersLookUpsByExactRegion)
{
    auto const& zones = LoadedDatabase().getTimeZoneDatabase();
    const auto newYork = zones.time_zone_from_region("America/New_York");
    ASSERT_TRUE(newYork);
    EXPECT_TRUE(newYork->has_dst());
    EXPECT_EQ(newYork->base_utc_offset(), hours(-5));

    const auto kolkata = zones.time_zone_from_region("Asia/Kolkata");
    ASSERT_TRUE(kolkata);
    EXPECT_FALSE(kolkata->has_dst());
    EXPECT_EQ(kolkata->base_utc_offset(), hours(5) + minutes(30));

    const auto lordHowe = zones.time_zone_from_region("Australia/Lord_Howe");
    ASSERT_TRUE(lordHowe);
    // The adjustment column gives Lord Howe a summer shift of 30 minutes rather than a whole hour.
    EXPECT_EQ(lordHowe->dst_offset(), minutes(30));

    EXPECT_TRUE(zones.time_zone_from_region("Europe/Berlin"));
    // Look-up is exact: a lowercase region or an empty one finds no zone.
    EXPECT_FALSE(zones.time_zone_from_region("europe/berlin"));
    EXPECT_FALSE(zones.time_zone_from_region(""));
}

TEST(TimeZoneDatabase, DefaultRegionKeepsAnUnknownTextButNoZone)
{
    TimeZoneDatabase database;
    const TemporaryFile table(Table({Header, BerlinRow}));
    database.loadFromFile(table.path());

    EXPECT_TRUE(database.setDefaultTimeZone("Europe/Berlin"));
    EXPECT_EQ(database.getDefaultTimeZoneRegion(), "Europe/Berlin");
    EXPECT_EQ(database.getDefaultTimeZonePtr(), database.getTimeZoneDatabase().time_zone_from_region("Europe/Berlin"));

    // An unknown region makes setDefaultTimeZone return false, yet the text is still stored as the
    // default region.
    EXPECT_FALSE(database.setDefaultTimeZone("Mars/Olympus_Mons"));
    EXPECT_EQ(database.getDefaultTimeZoneRegion(), "Mars/Olympus_Mons");
}

TEST(TimeZoneDatabase, TheFirstLineIsAlwaysTakenForTheHeader)
{
    TimeZoneDatabase database;
    // Berlin's row stands first and is taken as the header, so only Kolkata loads.
    const TemporaryFile table(Table({BerlinRow, KolkataRow}));
    database.loadFromFile(table.path());
    EXPECT_THAT(database.getTimeZoneDatabase().region_list(), ::testing::ElementsAre("Asia/Kolkata"));
}

TEST(TimeZoneDatabase, ARegionListedTwiceKeepsItsFirstZone)
{
    TimeZoneDatabase database;
    // The second row for the same region is ignored.
    const TemporaryFile table(
        Table({Header, KolkataRow, R"("Asia/Kolkata","XST","XST","","","+01:00:00","+00:00:00","","","","+00:00:00")"}));
    database.loadFromFile(table.path());
    EXPECT_EQ(database.getTimeZoneDatabase().time_zone_from_region("Asia/Kolkata")->std_zone_abbrev(), "IST");
}

TEST(TimeZoneDatabase, AMissingFileIsAClearError)
{
    TimeZoneDatabase database;
    try {
        database.loadFromFile("/nonexistent/resource.tmz");
        FAIL() << "no error";
    } catch (std::runtime_error const& error) {
        // The message must carry the path that was given.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("/nonexistent/resource.tmz"));
    }
}

// A name for the test, a line placed third in the table, and text the error must contain.
struct MalformedCase
{
    char const* name;
    char const* line;
    char const* error;  // part of the error text
};

class TimeZoneDatabaseMalformedTest : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(TimeZoneDatabaseMalformedTest, FailsWithAClearErrorAndKeepsTheTableItHad)
{
    TimeZoneDatabase database;
    // A good table is loaded first so the test can see it survive the failed load.
    const TemporaryFile good(Table({Header, KolkataRow}));
    database.loadFromFile(good.path());

    const TemporaryFile bad(Table({Header, BerlinRow, GetParam().line}));
    try {
        database.loadFromFile(bad.path());
        FAIL() << "no error";
    } catch (std::exception const& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().error));
    }
    // A failed load changes nothing: the earlier table is kept whole.
    EXPECT_THAT(database.getTimeZoneDatabase().region_list(), ::testing::ElementsAre("Asia/Kolkata"));
}

// Three kinds of message appear. A field count or escape error names the line. A column that is
// not a duration or a day rule is named by number. A range check names the region, as for an
// offset of a year or an adjustment of two days. A rule whose text reads but which holds month 13
// or weekday 7 fails on its value, not its form.
INSTANTIATE_TEST_SUITE_P(
    Lines, TimeZoneDatabaseMalformedTest,
    ::testing::Values(
        MalformedCase{"TenFields", R"("Asia/Tokyo","JST","JST","","","+09:00:00","+00:00:00","","","")",
                      "line 3: Expecting 11 fields, got 10"},
        MalformedCase{"EmptyLine", "", "line 3: Expecting 11 fields, got"},
        MalformedCase{"OffsetNotADuration",
                      R"("Asia/Tokyo","JST","JST","","","nine hours","+00:00:00","","","","+00:00:00")", "line 3"},
        MalformedCase{"EmptyOffset", R"("Asia/Tokyo","JST","JST","","","","+00:00:00","","","","+00:00:00")",
                      "line 3"},
        MalformedCase{"RuleOfTwoNumbers",
                      R"("Europe/Paris","CET","CET","CEST","CEST","+01:00:00","+01:00:00","-1;0","+02:00:00","-1;0;10","+03:00:00")",
                      "line 3: column 8 is not a day rule: \"-1;0\""},
        MalformedCase{"Month13",
                      R"("Europe/Paris","CET","CET","CEST","CEST","+01:00:00","+01:00:00","-1;0;13","+02:00:00","-1;0;10","+03:00:00")",
                      "line 3: Month number is out of range"},
        MalformedCase{"Weekday7",
                      R"("Europe/Paris","CET","CET","CEST","CEST","+01:00:00","+01:00:00","-1;7;3","+02:00:00","-1;0;10","+03:00:00")",
                      "line 3"},
        MalformedCase{"UnknownEscape", R"("Asia/To\kyo","JST","JST","","","+09:00:00","+00:00:00","","","","+00:00:00")",
                      "line 3: unknown escape sequence"},
        MalformedCase{"OffsetOfAYear",
                      R"("Asia/Tokyo","JST","JST","","","+8760:00:00","+00:00:00","","","","+00:00:00")",
                      "region \"Asia/Tokyo\""},
        MalformedCase{"StartTimeOfAYear",
                      R"("Europe/Paris","CET","CET","CEST","CEST","+01:00:00","+01:00:00","-1;0;3","+8760:00:00","-1;0;10","+03:00:00")",
                      "region \"Europe/Paris\""},
        // The date library's own reader overflows a signed integer on a '/'
        // where a digit belongs.
        MalformedCase{"OffsetWithASlashForADigit",
                      R"("Asia/Tokyo","JST","JST","","","+00:/00000","+00:00:00","","","","+00:00:00")",
                      "line 3: column 6 is not a duration: \"+00:/00000\""},
        MalformedCase{"EndTimeWithASlashForADigit",
                      R"("Europe/Paris","CET","CET","CEST","CEST","+01:00:00","+01:00:00","-1;0;3","+02:00:00","-1;0;10","+03:/00000")",
                      "line 3: column 11 is not a duration"},
        MalformedCase{"AdjustmentWithoutSeconds",
                      R"("Europe/Paris","CET","CET","CEST","CEST","+01:00:00","+01:00","-1;0;3","+02:00:00","-1;0;10","+03:00:00")",
                      "line 3: column 7 is not a duration"},
        MalformedCase{"StartTimeEmpty",
                      R"("Europe/Paris","CET","CET","CEST","CEST","+01:00:00","+01:00:00","-1;0;3","","-1;0;10","+03:00:00")",
                      "line 3: column 9 is not a duration"},
        MalformedCase{"RuleNumberTooLong",
                      R"("Europe/Paris","CET","CET","CEST","CEST","+01:00:00","+01:00:00","-1;0;3","+02:00:00","-1;0;99999999999","+03:00:00")",
                      "line 3: column 10 is not a day rule"},
        MalformedCase{"AdjustmentOfTwoDays",
                      R"("Europe/Paris","CET","CET","CEST","CEST","+01:00:00","+48:00:00","-1;0;3","+02:00:00","-1;0;10","+03:00:00")",
                      "region \"Europe/Paris\""}),
    [](auto const& malformed) { return std::string(malformed.param.name); });

// The check runs over the zones as the lines gave them; the region it names
// must still be the first in byte order, as the sorted table lists them.
TEST(TimeZoneDatabase, NamesTheFirstRegionOutOfRangeInByteOrder)
{
    TimeZoneDatabase database;
    // Paris comes first in the file but Tokyo comes first in byte order, and Tokyo is the one
    // named.
    const TemporaryFile table(
        Table({Header, R"("Europe/Paris","CET","CET","","","+8760:00:00","+00:00:00","","","","+00:00:00")",
               R"("Asia/Tokyo","JST","JST","","","+8760:00:00","+00:00:00","","","","+00:00:00")"}));
    try {
        database.loadFromFile(table.path());
        FAIL() << "no error";
    } catch (std::out_of_range const& error) {
        // Only std::out_of_range is caught here, so an error of another type fails the test.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("region \"Asia/Tokyo\""));
    }
}

// The loader reads the table by hand, for speed at start-up; it must read it
// exactly as Boost's own reader did, which is the yardstick here.
TEST(TimeZoneTableReading, GivesTheBuiltInTableTheZonesBoostsReaderGivesIn1970To2100)
{
    const std::string table = ZoneTableResource().toStdString();
    // The date library's own reader gives the expected database from the same text.
    const auto expected = fuzzsupport::ReadZoneTableWithDateLibrary(table);
    const auto actual = TimeZoneDatabase::readTable(table);
    ASSERT_EQ(expected.region_list().size(), 519U);
    // FirstZoneTableDifference gives nullopt when the two databases agree for every year from 1970
    // to 2100, and otherwise a text naming the first difference.
    EXPECT_EQ(fuzzsupport::FirstZoneTableDifference(expected, actual, 1970, 2100), std::nullopt);
}

// A name, Berlin's row changed in one way, and text the reported difference must contain.
struct ChangedRowCase
{
    char const* name;
    char const* row;       // Berlin's row with one thing changed
    char const* difference;  // part of the difference found
};

class ZoneTableDifferenceTest : public ::testing::TestWithParam<ChangedRowCase>
{
};

// Without this the comparison above could agree on anything.
TEST_P(ZoneTableDifferenceTest, IsFoundAndNamed)
{
    const auto original = TimeZoneDatabase::readTable(Table({Header, BerlinRow}).toStdString());
    const auto changed = TimeZoneDatabase::readTable(Table({Header, GetParam().row}).toStdString());
    const std::optional<std::string> difference = fuzzsupport::FirstZoneTableDifference(original, changed, 1970, 2100);
    ASSERT_TRUE(difference.has_value());
    EXPECT_THAT(*difference, ::testing::HasSubstr(GetParam().difference));
    // A table must show no difference from itself.
    EXPECT_EQ(fuzzsupport::FirstZoneTableDifference(original, original, 1970, 2100), std::nullopt);
}

// One change each: the region, the standard name, the offset, the end month, and the summer
// abbreviations dropped while the rules stay.
INSTANTIATE_TEST_SUITE_P(
    Rows, ZoneTableDifferenceTest,
    ::testing::Values(
        ChangedRowCase{"Region",
                       R"("Europe/Paris","CET","CET","CEST","CEST","+01:00:00","+01:00:00","-1;0;3","+02:00:00","-1;0;10","+03:00:00")",
                       "the regions differ"},
        ChangedRowCase{"StandardName",
                       R"("Europe/Berlin","CET","MEZ","CEST","CEST","+01:00:00","+01:00:00","-1;0;3","+02:00:00","-1;0;10","+03:00:00")",
                       "Europe/Berlin: standard name \"MEZ\" instead of \"CET\""},
        ChangedRowCase{"Offset",
                       R"("Europe/Berlin","CET","CET","CEST","CEST","+02:00:00","+01:00:00","-1;0;3","+02:00:00","-1;0;10","+03:00:00")",
                       "offset \"02:00:00\""},
        ChangedRowCase{"EndMonth",
                       R"("Europe/Berlin","CET","CET","CEST","CEST","+01:00:00","+01:00:00","-1;0;3","+02:00:00","-1;0;11","+03:00:00")",
                       "rules"},
        ChangedRowCase{"NoDaylightSaving",
                       R"("Europe/Berlin","CET","CET","","","+01:00:00","+01:00:00","-1;0;3","+02:00:00","-1;0;10","+03:00:00")",
                       "daylight-saving abbreviation"}),
    [](auto const& changed) { return std::string(changed.param.name); });

struct TableCase
{
    char const* name;
    char const* table;  // after the header
};

class ZoneTableReadingTest : public ::testing::TestWithParam<TableCase>
{
};

// Taken or refused alike, for the same line and reason, with equal zones.
TEST_P(ZoneTableReadingTest, MatchesBoostsReader)
{
    // The header plus the case's lines, given to both readers.
    const std::string table = std::string(Header) + "\n" + GetParam().table;
    std::optional<boost::local_time::tz_database> expected;
    // "none" stands for no error, so both outcomes compare as text and the errors must match word
    // for word.
    std::string expectedError = "none";
    try {
        expected = fuzzsupport::ReadZoneTableWithDateLibrary(table);
    } catch (std::exception const& error) {
        expectedError = error.what();
    }
    std::optional<boost::local_time::tz_database> actual;
    std::string actualError = "none";
    try {
        actual = TimeZoneDatabase::readTable(table);
    } catch (std::exception const& error) {
        actualError = error.what();
    }
    EXPECT_EQ(actualError, expectedError);
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (expected) {
        // An accepted table must hold at least one region, or the comparison would be empty.
        EXPECT_FALSE(expected->region_list().empty());
        EXPECT_EQ(fuzzsupport::FirstZoneTableDifference(*expected, *actual, 1970, 2100), std::nullopt);
    }
}

// Boost's reader decides each case, whether it accepts or refuses. The cases cover quoting
// oddities, backslash escapes, trailing blanks and carriage returns, and a 0xA0 byte. They also
// cover a missing last line end, empty lines, a twelfth field, and nth numbers such as 0, -2, 5
// and 99. The rest are fractions and negative times, duplicate regions, and rules out of range.
INSTANTIATE_TEST_SUITE_P(
    Tables, ZoneTableReadingTest,
    ::testing::Values(
        TableCase{"TwoRegions", "\"Europe/Berlin\",\"CET\",\"CET\",\"CEST\",\"CEST\",\"+01:00:00\",\"+01:00:00\",\"-1;0;3\","
                                "\"+02:00:00\",\"-1;0;10\",\"+03:00:00\"\n\"Asia/Kolkata\",\"IST\",\"IST\",\"\",\"\",\"+05:30:00\","
                                "\"+00:00:00\",\"\",\"\",\"\",\"+00:00:00\"\n"},
        TableCase{"WithoutTheLastLineEnd",
                  R"("Asia/Kolkata","IST","IST","","","+05:30:00","+00:00:00","","","","+00:00:00")"},
        TableCase{"CarriageReturnsAndBlanksAtTheEnd",
                  "\"Asia/Kolkata\",\"IST\",\"IST\",\"\",\"\",\"+05:30:00\",\"\",\"\",\"\",\"\",\"\" \t\r\n"},
        TableCase{"EveryBlankOfTheClassicLocaleAtTheEnd",
                  "\"Asia/Kolkata\",\"IST\",\"IST\",\"\",\"\",\"+05:30:00\",\"\",\"\",\"\",\"\",\"\"\v\f \t\r\n"
                  "\"Asia/Tokyo\",\"JST\",\"JST\",\"\",\"\",\"+09:00:00\",\"\",\"\",\"\",\"\",\"\xa0\"\xa0\n"},
        TableCase{"UnquotedFieldsAndQuotesWithinAField",
                  R"(Asia/Kol"kata",I"S"T,"I,S,T",,,+05:30:00,x,y,z,w,v)"},
        TableCase{"AnOpenQuoteToTheEnd",
                  R"("Asia/Kolkata","IST","IST","","","+05:30:00","+00:00:00","","","","+00:00:00)"},
        TableCase{"EscapedNamesAndLineEnd",
                  R"("Asia/\"Kol\\kata\,","I\nST","IST","","","+05:30:00","+00:00:00","","","","+00:00:00")"},
        TableCase{"EveryOtherNthIsTheLastWeek",
                  R"("Europe/Berlin","CET","CET","CEST","CEST","+01:00:00","+01:00:00","0;0;3","+02:00:00","-2;0;10","+03:00:00")"
                  "\n"
                  R"("Europe/Paris","CET","CET","CEST","CEST","+01:00:00","+01:00:00","5;6;3","+02:00:00","99;0;10","+03:00:00")"},
        TableCase{"FractionsAndNegativeTimes",
                  R"("Europe/Berlin","CET","CET","CEST","CEST","-01:30:00.123456789","-00:30:00.5","4;0;3","-02:00:00","1;6;12","+23:59:59.000001")"},
        TableCase{"DuplicateRegionKeepsTheFirst",
                  R"("Asia/Kolkata","IST","IST","","","+05:30:00","+00:00:00","","","","+00:00:00")"
                  "\n"
                  R"("Asia/Kolkata","XST","XST","","","+01:00:00","+00:00:00","","","","+00:00:00")"},
        TableCase{"EmptyLineAmidst",
                  "\n\"Asia/Kolkata\",\"IST\",\"IST\",\"\",\"\",\"+05:30:00\",\"\",\"\",\"\",\"\",\"\"\n"},
        TableCase{"TwelveFields",
                  R"("Asia/Kolkata","IST","IST","","","+05:30:00","+00:00:00","","","","+00:00:00",)"},
        TableCase{"EscapeAtTheEnd", R"("Asia/Kolkata","IST","IST","","","+05:30:00","","","","","\)"},
        TableCase{"UnknownEscapeBeforeAFieldCountError", R"("Asia/\Kolkata")"},
        TableCase{"OffsetWithoutSeconds", R"("Asia/Kolkata","IST","IST","","","+05:30","","","","","")"},
        TableCase{"StartRuleTooLong",
                  R"("Europe/Berlin","CET","CET","CEST","CEST","+01:00:00","+01:00:00","-1;0;123","+02:00:00","-1;0;10","+03:00:00")"},
        TableCase{"WeekdayAndMonthBothOutOfRange",
                  R"("Europe/Berlin","CET","CET","CEST","CEST","+01:00:00","+01:00:00","-1;7;13","+02:00:00","-1;9;0","+03:00:00")"},
        TableCase{"EndMonthZero",
                  R"("Europe/Berlin","CET","CET","CEST","CEST","+01:00:00","+01:00:00","-1;0;3","+02:00:00","-1;0;0","+03:00:00")"},
        TableCase{"SecondLineBadAfterAGoodOne",
                  R"("Asia/Kolkata","IST","IST","","","+05:30:00","+00:00:00","","","","+00:00:00")"
                  "\n"
                  R"("Europe/Berlin","CET","CET","CEST","CEST","+01:00:00","+01:00:00","-1;0;3","+02:00","-1;0;10","+03:00:00")"}),
    [](auto const& table) { return std::string(table.param.name); });

TEST(TimeZoneDatabaseDeathTest, RefusesAnEmptyFileName)
{
    TimeZoneDatabase database;
    // The message is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(database.loadFromFile(""), "assertion failed for '!fileName.empty\\(\\)'");
}

TEST(TimeZoneDatabaseDeathTest, HasNoDefaultZoneForAnUnknownRegion)
{
    TimeZoneDatabase database;
    const TemporaryFile table(Table({Header, BerlinRow}));
    database.loadFromFile(table.path());
    // The false result is ignored; no zone is held afterwards.
    database.setDefaultTimeZone("Mars/Olympus_Mons");
    // Asking for the default zone's pointer with no zone held ends the process on an assertion.
    EXPECT_DEATH(database.getDefaultTimeZonePtr(), "assertion failed for 'm_defaultTimeZonePtr'");
}

// A region, a UTC instant, and the expected local text, or "" when the local date falls outside
// the date library's range.
struct ZonedCase
{
    char const* region;
    char const* universal;
    char const* local;  // toLocalRfcString
};

class ZonedTimestampTest : public ::testing::TestWithParam<ZonedCase>
{
};

// The zone's rules apply to the instant's date: New York is at UTC-4 in summer, and Lord Howe at
// UTC+11 in its summer, 10:30 plus 30 minutes. An instant at the range's first midnight, in New
// York at UTC-5, falls on the day before. Late on the last day, in Kiritimati or in Sydney's
// summer, it falls on the day after. Those cases give "" and must not throw.
TEST_P(ZonedTimestampTest, ShowsTheInstantByTheRegionsRulesOrBlankNeverThrowing)
{
    const auto zone = LoadedDatabase().getTimeZoneDatabase().time_zone_from_region(GetParam().region);
    ASSERT_TRUE(zone);
    // The timestamp is built from UTC text.
    const DbTimestamp timestamp{std::string(GetParam().universal)};
    std::string local;
    // toLocalRfcString must not throw, even for a local date out of range.
    EXPECT_NO_THROW(local = timestamp.toLocalRfcString(zone));
    EXPECT_EQ(local, GetParam().local);
}

// TZ=<region> date -d @$(date -u -d '<universal>' +%s) '+%F %T' for today's rules; the markers by hand
// from the table's offsets.
INSTANTIATE_TEST_SUITE_P(
    Regions, ZonedTimestampTest,
    ::testing::Values(ZonedCase{"America/New_York", "2021-07-01 12:00:00", "2021-07-01 08:00:00"},
                      ZonedCase{"America/New_York", "2021-03-14 07:00:00", "2021-03-14 03:00:00"},
                      ZonedCase{"Australia/Lord_Howe", "2021-01-15 00:00:00", "2021-01-15 11:00:00"},
                      ZonedCase{"Asia/Kolkata", "1400-01-01 00:00:00", "1400-01-01 05:30:00"},
                      ZonedCase{"Europe/Berlin", "1400-01-01 00:00:00", "1400-01-01 01:00:00"},
                      // Local dates the date library cannot hold: 1399-12-31 and 10000-01-01.
                      ZonedCase{"America/New_York", "1400-01-01 00:00:00", ""},
                      ZonedCase{"Pacific/Kiritimati", "9999-12-31 12:00:00", ""},
                      ZonedCase{"Australia/Sydney", "9999-12-31 20:00:00", ""}));

}  // namespace

// Reads arbitrary bytes as the time-zone table twice, by the loader's own
// reading and by Boost's reader it must match: both must take or refuse the
// same text, refuse it for the same line and reason, and give the same
// zones. Then loads them into the process-wide database and puts every zone
// it accepted to work: timestamps shown in it, times of day laid on a day of
// daylight-saving changes, abbreviations and periods. A malformed table must
// end in an exception, never a crash, and a table that loads must give zones
// that work.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <optional>
#include <string>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/time_parsers.hpp>

#include "clock.h"
#include "dbtimestamp.h"
#include "memoryfile.h"
#include "temporal.h"
#include "timezonedatabase.h"
#include "zonetablereference.h"

namespace {

struct Reading
{
    std::optional<boost::local_time::tz_database> zones;
    std::string error;
};

template <typename Read>
Reading Outcome(Read const& read)
{
    try {
        return Reading{read(), {}};
    } catch (std::exception const& error) {
        return Reading{std::nullopt, error.what()};
    }
}

[[noreturn]] void Differ(std::string const& what)
{
    std::fprintf(stderr, "the loader's reading differs from Boost's: %s\n", what.c_str());
    std::abort();
}

void CompareWithTheDateLibrary(std::string const& text)
{
    const Reading expected = Outcome([&text] { return fuzzsupport::ReadZoneTableWithDateLibrary(text); });
    const Reading actual = Outcome([&text] { return TimeZoneDatabase::readTable(text); });
    if (expected.zones.has_value() != actual.zones.has_value() || expected.error != actual.error) {
        Differ("\"" + actual.error + "\" instead of \"" + expected.error + "\"");
    }
    if (expected.zones) {
        // The years around the ones the zone check and the timestamps use.
        for (int year : {1400, 1970, 1999, 2000, 2021, 2038, 9999}) {
            if (auto difference = fuzzsupport::FirstZoneTableDifference(*expected.zones, *actual.zones, year, year)) {
                Differ(*difference);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool machineZone = [] {
        ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        ::tzset();
        return true;
    }();
    (void)machineZone;

    CompareWithTheDateLibrary(std::string(reinterpret_cast<char const*>(data), size));

    // The loader reads a named file; this one is in memory only.
    static fuzzsupport::MemoryFile table("tessarin-zone-fuzz");
    table.write(data, size);
    TimeZoneDatabase& database = *ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
    try {
        database.loadFromFile(table.path());
    } catch (std::exception const&) {
        return 0;
    }

    const utils::Clock::Pin pin(boost::posix_time::time_from_string("2021-03-14 12:00:00"));
    const DbTimestamp instants[] = {DbTimestamp(std::string(DbTimestamp::m_MinTimestamp)),
                                    DbTimestamp(std::string("2021-03-14 07:00:00")),
                                    DbTimestamp(std::string("9999-12-31 23:59:59.999999"))};
    for (auto const& region : database.getTimeZoneDatabase().region_list()) {
        database.setDefaultTimeZone(region);
        const TimeZone zone(TimeZone::DefaultRegion);
        for (auto const& instant : instants) {
            (void)instant.toLocalDisplayString(zone.getTimeZone());
            (void)instant.toLocalIsoExtendedString(zone.getTimeZone());
        }
        (void)zone.getTimeZoneAbbrev();
        (void)zone.getDaylightSavingTimePeriod();
        (void)zone.daylightSavingTimeContains(boost::posix_time::time_from_string("2021-03-14 02:30:00"));
        const Time time(2, 30, 0, zone);
        (void)(time.getUniversalTime() + time.getLocalTime() + time.getLocalTime(TimeZone(TimeZone::UniversalRegion)));
    }
    return 0;
}

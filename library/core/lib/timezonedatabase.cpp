#include "timezonedatabase.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <ace/Assert.h>
#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/local_time/custom_time_zone.hpp>
#include <boost/date_time/local_time/dst_transition_day_rules.hpp>

#include "timetext.h"

namespace {

using boost::posix_time::hours;
using boost::posix_time::ptime;
using boost::posix_time::time_duration;

bool WithinADay(time_duration const& duration)
{
    return duration.is_special() || (duration >= hours(-24) && duration <= hours(24));
}

// The loader accepts any duration that fits an int of hours; offsets that
// large overflow the time arithmetic of every later conversion, so a zone
// must keep its offsets within a day and its transitions near their year.
bool IsSound(boost::local_time::time_zone_ptr const& zone)
{
    if (!WithinADay(zone->base_utc_offset())) {
        return false;
    }
    if (!zone->has_dst()) {
        return true;
    }
    constexpr int year = 2000;
    const ptime first(boost::gregorian::date(year, 1, 1));
    const auto nearTheYear = [&first](ptime const& transition) {
        return !transition.is_special() && transition > first - hours(24 * 7) &&
               transition < first + hours(24 * (366 + 7));
    };
    return WithinADay(zone->dst_offset()) && nearTheYear(zone->dst_local_start_time(year)) &&
           nearTheYear(zone->dst_local_end_time(year));
}

struct RegionZone
{
    std::string region;
    boost::local_time::time_zone_ptr zone;
};

// Of the zones out of range, the one of the first region in byte order is
// named, whatever the order of the lines.
void CheckZones(std::vector<RegionZone> const& zones)
{
    RegionZone const* first = nullptr;
    for (RegionZone const& entry : zones) {
        if ((first == nullptr || entry.region < first->region) && !IsSound(entry.zone)) {
            first = &entry;
        }
    }
    if (first != nullptr) {
        throw std::out_of_range("time-zone table: offsets out of range for region \"" + first->region + "\"");
    }
}

// The eleven columns of a region's line, in the layout of the date library's
// zone specification.
enum Column
{
    Region,
    StandardAbbrev,
    StandardName,
    DaylightSavingAbbrev,
    DaylightSavingName,
    Offset,
    Adjustment,
    StartRule,
    StartTime,
    EndRule,
    EndTime,
    ColumnCount
};

// The table has always been read by the date library's list reader, so the
// fields are cut exactly as that reader cuts them and a table it took is
// taken alike: a comma outside quotes ends a field, a quote switches quoting
// and is dropped, a backslash takes the next quote, comma or backslash as it
// stands and "\n" as a line end, and refuses anything else.
// The fields go into the strings the previous line left, so that reading a
// table allocates only where a field outgrows them.
void SplitFields(std::string_view line, std::vector<std::string>& fields)
{
    std::size_t count = 0;
    const auto nextField = [&fields, &count]() -> std::string& {
        if (count == fields.size()) {
            fields.emplace_back();
        }
        std::string& field = fields[count++];
        field.clear();
        return field;
    };
    if (line.empty()) {
        fields.clear();
        return;
    }
    std::string* field = &nextField();
    bool quoted = false;
    // Within quotes a comma is text like any other, so without escapes only
    // the closing quote ends a run there.
    const bool escapes = line.find('\\') != std::string_view::npos;
    for (std::size_t next = 0;;) {
        // The characters that mean nothing special go over in one piece.
        std::size_t special = next;
        if (quoted && !escapes) {
            special = std::min(line.find('"', next), line.size());
        } else {
            while (special < line.size() && line[special] != '\\' && line[special] != ',' && line[special] != '"') {
                ++special;
            }
        }
        if (special != next) {
            field->append(line.data() + next, special - next);
        }
        if (special == line.size()) {
            break;
        }
        next = special + 1;
        if (line[special] == '\\') {
            if (next == line.size()) {
                throw std::runtime_error("cannot end with escape");
            }
            const char escaped = line[next++];
            if (escaped == 'n') {
                *field += '\n';
            } else if (escaped == '"' || escaped == ',' || escaped == '\\') {
                *field += escaped;
            } else {
                throw std::runtime_error("unknown escape sequence");
            }
        } else if (line[special] == '"') {
            quoted = !quoted;
        } else if (quoted) {
            *field += ',';
        } else {
            field = &nextField();
            quoted = false;
        }
    }
    fields.resize(count);
}

// What the date library's reader drops from a line's end: the blanks of the
// classic locale, which the program never replaces.
std::string_view WithoutTrailingBlanks(std::string_view line)
{
    std::size_t size = line.size();
    while (size > 0 && (line[size - 1] == ' ' || (line[size - 1] >= '\t' && line[size - 1] <= '\r'))) {
        --size;
    }
    return line.substr(0, size);
}

using Rule = boost::local_time::nth_kday_dst_rule;
using StartRuleDay = Rule::start_rule;
using EndRuleDay = Rule::end_rule;

// Every "n" other than 1 to 4 means the last such weekday of the month, as
// the date library has always read it.
StartRuleDay::week_num WeekNumber(int nth)
{
    switch (nth) {
    case 1:
        return StartRuleDay::first;
    case 2:
        return StartRuleDay::second;
    case 3:
        return StartRuleDay::third;
    case 4:
        return StartRuleDay::fourth;
    default:
        return StartRuleDay::fifth;
    }
}

// Each number field must have its strict form: the date library's own
// readers overflow on a text such as "+00:/00000" and cannot tell a number
// that does not fit.
class ZoneFields
{
public:
    explicit ZoneFields(std::vector<std::string> const& fields) : m_fields(fields) {}

    time_duration duration(Column column) const
    {
        const auto value = utils::ReadDurationText(m_fields[column]);
        require(column, value.has_value(), "a duration");
        return *value;
    }

    utils::DayRuleNumbers dayRule(Column column) const
    {
        const auto value = utils::ReadDayRuleText(m_fields[column]);
        require(column, value.has_value(), "a day rule");
        return *value;
    }

private:
    void require(Column column, bool sound, char const* what) const
    {
        if (!sound) {
            throw std::invalid_argument(std::string("column ") + std::to_string(column + 1) + " is not " + what +
                                        ": \"" + m_fields[column] + "\"");
        }
    }

    std::vector<std::string> const& m_fields;
};

// Builds the zone the date library's reader built from the same fields.
boost::local_time::time_zone_ptr BuildZone(std::vector<std::string> const& fields)
{
    const ZoneFields read(fields);
    const time_duration offset = read.duration(Offset);
    boost::local_time::dst_adjustment_offsets adjustments(time_duration(0, 0, 0), time_duration(0, 0, 0),
                                                          time_duration(0, 0, 0));
    boost::shared_ptr<boost::local_time::dst_calc_rule> rules;
    // Without a daylight-saving abbreviation no other column is read.
    if (!fields[DaylightSavingAbbrev].empty()) {
        const time_duration adjustment = read.duration(Adjustment);
        const utils::DayRuleNumbers start = read.dayRule(StartRule);
        const time_duration startTime = read.duration(StartTime);
        const utils::DayRuleNumbers end = read.dayRule(EndRule);
        const time_duration endTime = read.duration(EndTime);
        adjustments = boost::local_time::dst_adjustment_offsets(adjustment, startTime, endTime);
        // Built in the very expression the date library uses, so that a
        // weekday and a month both out of range report the same one.
        rules = boost::shared_ptr<Rule>(new Rule(StartRuleDay(WeekNumber(start[0]), static_cast<unsigned short>(start[1]),
                                                              static_cast<unsigned short>(start[2])),
                                                 EndRuleDay(WeekNumber(end[0]), static_cast<unsigned short>(end[1]),
                                                            static_cast<unsigned short>(end[2]))));
    }
    const boost::local_time::time_zone_names names(fields[StandardName], fields[StandardAbbrev],
                                                   fields[DaylightSavingName], fields[DaylightSavingAbbrev]);
    return boost::local_time::time_zone_ptr(new boost::local_time::custom_time_zone(names, offset, adjustments, rules));
}

// Reads the table as readTable documents; `kept`, when given, receives
// each zone the table keeps under its region, in the order of the lines.
boost::local_time::tz_database ReadZones(std::string const& text, std::vector<RegionZone>* kept)
{
    boost::local_time::tz_database zones;
    std::vector<std::string> fields;
    fields.reserve(ColumnCount + 1);
    const std::string_view table(text);
    // The first line is the header.
    std::size_t start = table.find('\n');
    for (int number = 2; start != std::string_view::npos && ++start < table.size(); ++number) {
        const std::size_t end = table.find('\n', start);
        const std::string_view line = WithoutTrailingBlanks(
            table.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        start = end;
        try {
            SplitFields(line, fields);
            if (fields.size() != ColumnCount) {
                throw std::out_of_range("Expecting " + std::to_string(ColumnCount) + " fields, got " +
                                        std::to_string(fields.size()) + " fields in line: " + std::string(line));
            }
            // A region listed twice keeps its first zone.
            boost::local_time::time_zone_ptr zone = BuildZone(fields);
            if (zones.add_record(fields[Region], zone) && kept != nullptr) {
                kept->push_back({std::move(fields[Region]), std::move(zone)});
            }
        } catch (std::exception const& error) {
            throw std::runtime_error("line " + std::to_string(number) + ": " + error.what());
        }
    }
    return zones;
}

}  // namespace

TimeZoneDatabase::TimeZoneDatabase() = default;

TimeZoneDatabase::~TimeZoneDatabase() = default;

boost::local_time::tz_database TimeZoneDatabase::readTable(std::string const& text)
{
    return ReadZones(text, nullptr);
}

void TimeZoneDatabase::loadOnFirstUse(std::function<void(TimeZoneDatabase&)> load)
{
    std::lock_guard<std::recursive_mutex> const lock(m_firstUse);
    m_loadOnFirstUse = std::move(load);
    m_leftForFirstUse.store(static_cast<bool>(m_loadOnFirstUse), std::memory_order_release);
}

void TimeZoneDatabase::loadIfLeftForFirstUse() const
{
    if (!m_leftForFirstUse.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard<std::recursive_mutex> const lock(m_firstUse);
    if (!m_loadOnFirstUse) {
        // Loaded meanwhile, or replaced by an explicit load.
        m_leftForFirstUse.store(false, std::memory_order_release);
        return;
    }
    // Taken out first, so that a load that loads through loadFromFile, or
    // fails, runs once.
    auto const load = std::move(m_loadOnFirstUse);
    m_loadOnFirstUse = nullptr;
    try {
        load(const_cast<TimeZoneDatabase&>(*this));
    } catch (...) {
        m_leftForFirstUse.store(false, std::memory_order_release);
        throw;
    }
    m_leftForFirstUse.store(false, std::memory_order_release);
}

void TimeZoneDatabase::loadFromFile(std::string const& fileName)
{
    ACE_ASSERT(!fileName.empty());
    {
        // An explicit load replaces one left for later.
        std::lock_guard<std::recursive_mutex> const lock(m_firstUse);
        m_loadOnFirstUse = nullptr;
    }

    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open the time-zone table \"" + fileName + "\"");
    }
    // Read whole into a string of its size: each page start-up touches is
    // a page fault to pay for.
    std::string text;
    std::error_code unknown;
    if (const auto size = std::filesystem::file_size(fileName, unknown); !unknown) {
        text.reserve(static_cast<std::size_t>(size));
    }
    char buffer[16384];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
    }
    boost::local_time::tz_database loaded;
    std::vector<RegionZone> kept;
    try {
        loaded = ReadZones(text, &kept);
    } catch (std::exception const& error) {
        throw std::runtime_error("time-zone table \"" + fileName + "\", " + error.what());
    }
    CheckZones(kept);
    m_timeZoneDatabase = std::move(loaded);
}

boost::local_time::tz_database const& TimeZoneDatabase::getTimeZoneDatabase() const
{
    loadIfLeftForFirstUse();
    return m_timeZoneDatabase;
}

bool TimeZoneDatabase::setDefaultTimeZone(std::string const& region)
{
    loadIfLeftForFirstUse();
    m_defaultTimeZoneRegion = region;
    m_defaultTimeZonePtr = m_timeZoneDatabase.time_zone_from_region(region);
    return static_cast<bool>(m_defaultTimeZonePtr);
}

std::string TimeZoneDatabase::getDefaultTimeZoneRegion() const
{
    return m_defaultTimeZoneRegion;
}

boost::local_time::time_zone_ptr TimeZoneDatabase::getDefaultTimeZonePtr() const
{
    ACE_ASSERT(m_defaultTimeZonePtr);
    return m_defaultTimeZonePtr;
}

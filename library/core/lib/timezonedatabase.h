#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include <boost/date_time/local_time/local_time_types.hpp>
#include <boost/date_time/local_time/tz_database.hpp>

// The time zones by region ID ("Europe/Berlin"), loaded once from the table
// the program carries, and the region chosen at log-on.
// The process-wide instance is ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>.
class TimeZoneDatabase
{
public:
    TimeZoneDatabase();
    virtual ~TimeZoneDatabase();

    // Loads the table: a header line, then one region per line in the
    // eleven-field layout of Boost.DateTime's zone specification. A file
    // that cannot be read or a malformed line throws std::runtime_error
    // naming the file and line; a zone whose offsets or rule times lie far
    // outside a day throws std::out_of_range. A failed load leaves the table
    // as it was.
    void loadFromFile(std::string const& fileName);

    // Leaves the table to `load` (which loads it, normally through
    // loadFromFile) until it is first needed: the first look-up of the table
    // or of a default region runs it, once, from whichever thread asks first,
    // while any other waits. A program that never looks a zone up never reads
    // the table. Failures are `load`'s own to report; the table then stays
    // as it was.
    void loadOnFirstUse(std::function<void(TimeZoneDatabase&)> load);

    // The regions of a table's text, read as the date library's own reader
    // reads it, but each number field in its strict form: a malformed line
    // throws std::runtime_error "line <n>: <reason>". No range check here.
    static boost::local_time::tz_database readTable(std::string const& text);

    boost::local_time::tz_database const& getTimeZoneDatabase() const;

    // Keeps the region text whatever it is; true when the table holds it.
    bool setDefaultTimeZone(std::string const& region);
    std::string getDefaultTimeZoneRegion() const;
    boost::local_time::time_zone_ptr getDefaultTimeZonePtr() const;

private:
    void loadIfLeftForFirstUse() const;

    // Recursive: the load left for first use loads through loadFromFile.
    mutable std::recursive_mutex m_firstUse;
    mutable std::function<void(TimeZoneDatabase&)> m_loadOnFirstUse;
    mutable std::atomic<bool> m_leftForFirstUse{false};
    boost::local_time::tz_database m_timeZoneDatabase;
    std::string m_defaultTimeZoneRegion;
    boost::local_time::time_zone_ptr m_defaultTimeZonePtr;
};

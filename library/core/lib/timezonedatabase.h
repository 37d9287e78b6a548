#pragma once

#include <string>

#include <boost/date_time/local_time/local_time_types.hpp>
#include <boost/date_time/local_time/tz_database.hpp>

// The time zones by region ID ("Europe/Berlin"), loaded once at start-up
// from the table the program carries, and the region chosen at log-on.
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
    boost::local_time::tz_database m_timeZoneDatabase;
    std::string m_defaultTimeZoneRegion;
    boost::local_time::time_zone_ptr m_defaultTimeZonePtr;
};

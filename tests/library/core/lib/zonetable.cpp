/*
 * Loads the built-in time-zone table into the process-wide database by writing the resource bytes
 * to a uniquely named temporary file and loading from its path. The load runs once per process
 * through a function-local static, and the file is removed as soon as loading ends.
 */
#include "zonetable.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <unistd.h>

#include <QFile>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "timezonedatabase.h"

TemporaryFile::TemporaryFile(QByteArray const& content)
{
    // mkstemp rewrites the trailing XXXXXX in place, so the pattern must be a writable buffer
    // ending in those six characters.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarin-zones-XXXXXX").string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        throw std::runtime_error("mkstemp failed");
    }
    m_path = pattern;
    const auto written = ::write(descriptor, content.constData(), static_cast<std::size_t>(content.size()));
    ::close(descriptor);
    if (written != content.size()) {
        throw std::runtime_error("cannot write " + m_path);
    }
}

TemporaryFile::~TemporaryFile()
{
    std::remove(m_path.c_str());
}

QByteArray ZoneTableResource()
{
    QFile table(QStringLiteral(":resources/resource.tmz"));
    if (!table.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the time-zone table is missing from the resources");
    }
    return table.readAll();
}

TimeZoneDatabase& LoadedDatabase()
{
    TimeZoneDatabase& database = *ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
    // If loadFromFile throws, the static stays uninitialised and the next call tries the load
    // again.
    static const bool loaded = [&database] {
        // The copy exists only for this load; its destructor deletes the file right after.
        const TemporaryFile copy(ZoneTableResource());
        database.loadFromFile(copy.path());
        return true;
    }();
    (void)loaded;
    return database;
}

#pragma once

#include <string>

#include <QByteArray>

class TimeZoneDatabase;

// A file in the temporary directory, removed when the object goes.
class TemporaryFile
{
public:
    explicit TemporaryFile(QByteArray const& content);
    ~TemporaryFile();
    TemporaryFile(TemporaryFile const&) = delete;
    TemporaryFile& operator=(TemporaryFile const&) = delete;

    std::string const& path() const { return m_path; }

private:
    std::string m_path;
};

// The time-zone table as the resources hand it out.
QByteArray ZoneTableResource();

// The process-wide database, loaded from the built-in table the way start-up
// loads it (through a temporary copy) the first time it is asked for.
TimeZoneDatabase& LoadedDatabase();

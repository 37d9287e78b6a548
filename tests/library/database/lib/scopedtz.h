#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// Sets the machine's time zone (TZ) for one test and restores it after.
// The C library reads TZ again only on tzset().
class ScopedTz
{
public:
    explicit ScopedTz(char const* zone)
    {
        if (char const* previous = std::getenv("TZ")) {
            m_previous = previous;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

    ~ScopedTz()
    {
        if (m_previous) {
            ::setenv("TZ", m_previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

    ScopedTz(ScopedTz const&) = delete;
    ScopedTz& operator=(ScopedTz const&) = delete;

private:
    std::optional<std::string> m_previous;
};

// POSIX rules that hold for every year, so that expectations do not depend
// on the machine's zone files.
inline constexpr char NewYorkRules[] = "EST5EDT,M3.2.0,M11.1.0";
inline constexpr char BerlinRules[] = "CET-1CEST,M3.5.0,M10.5.0/3";

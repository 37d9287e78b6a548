/*
 * Formats instants and durations through a Boost time facet on a string stream in the classic
 * locale. Each call builds its own stream and facet, and the stream's locale owns that facet.
 */
#include "timeformat.h"

#include <locale>
#include <sstream>
#include <stdexcept>

#include <boost/date_time/posix_time/posix_time_io.hpp>

namespace utils {

namespace {

// The stream owns the facet through its locale.
std::ostringstream ClassicStream(boost::posix_time::time_facet* facet)
{
    std::ostringstream stream;
    stream.imbue(std::locale(std::locale::classic(), facet));
    return stream;
}

}  // namespace

std::string FormatPosixTime(boost::posix_time::ptime const& time, char const* format)
{
    std::ostringstream stream = ClassicStream(new boost::posix_time::time_facet(format));
    // Only out_of_range is caught, and whatever the stream already holds is dropped, so no
    // half-written date escapes.
    try {
        stream << time;
    } catch (std::out_of_range const&) {
        return {};
    }
    return stream.str();
}

std::string FormatTimeDuration(boost::posix_time::time_duration const& duration, char const* format)
{
    auto* facet = new boost::posix_time::time_facet();
    facet->time_duration_format(format);
    std::ostringstream stream = ClassicStream(facet);
    stream << duration;
    return stream.str();
}

}  // namespace utils

#include "timetext.h"

#include <charconv>

#include <boost/regex.hpp>

namespace utils {

namespace {

int Number(boost::ssub_match const& digits)
{
    int value = 0;
    // The pattern let only a few digits through, so the number always fits.
    std::from_chars(&*digits.first, &*digits.first + digits.length(), value);
    return value;
}

}  // namespace

std::optional<boost::posix_time::time_duration> ReadDurationText(std::string const& text)
{
    static const boost::regex format(R"(([+-]?)(\d{1,4}):([0-5]\d):([0-5]\d)(?:\.(\d{1,9}))?)");
    boost::smatch parts;
    if (!boost::regex_match(text, parts, format)) {
        return std::nullopt;
    }
    // Microseconds are all a duration keeps: further digits are cut, not rounded.
    std::string fraction = parts[5].matched ? parts[5].str().substr(0, 6) : std::string();
    fraction.resize(6, '0');
    int microseconds = 0;
    std::from_chars(fraction.data(), fraction.data() + fraction.size(), microseconds);
    const boost::posix_time::time_duration duration = boost::posix_time::hours(Number(parts[2])) +
                                                      boost::posix_time::minutes(Number(parts[3])) +
                                                      boost::posix_time::seconds(Number(parts[4])) +
                                                      boost::posix_time::microseconds(microseconds);
    return parts[1] == "-" ? duration.invert_sign() : duration;
}

bool IsDayRuleText(std::string const& text)
{
    static const boost::regex format(R"(-?\d{1,2};\d{1,2};\d{1,2})");
    return boost::regex_match(text, format);
}

}  // namespace utils

#include "timetext.h"

#include <string_view>

namespace utils {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Takes from one to `most` digits off the front of the text into `value`;
// false when the text does not start with a digit.
bool TakeNumber(std::string_view& text, std::size_t most, int& value)
{
    std::size_t count = 0;
    value = 0;
    while (count < text.size() && count < most && IsDigit(text[count])) {
        value = value * 10 + (text[count] - '0');
        ++count;
    }
    text.remove_prefix(count);
    return count > 0;
}

bool TakeChar(std::string_view& text, char expected)
{
    if (text.empty() || text.front() != expected) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

// Minutes and seconds: two digits, 00 to 59.
bool TakeSixtieth(std::string_view& text, int& value)
{
    if (text.size() < 2 || text[0] < '0' || text[0] > '5' || !IsDigit(text[1])) {
        return false;
    }
    value = (text[0] - '0') * 10 + (text[1] - '0');
    text.remove_prefix(2);
    return true;
}

}  // namespace

// Read by hand rather than by a pattern: the time-zone table alone hands
// over a thousand of these texts at every start.
std::optional<boost::posix_time::time_duration> ReadDurationText(std::string const& text)
{
    std::string_view rest(text);
    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        rest.remove_prefix(1);
    }
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    if (!TakeNumber(rest, 4, hours) || IsDigit(rest.empty() ? '\0' : rest.front()) || !TakeChar(rest, ':') ||
        !TakeSixtieth(rest, minutes) || !TakeChar(rest, ':') || !TakeSixtieth(rest, seconds)) {
        return std::nullopt;
    }
    // Microseconds are all a duration keeps: further digits are cut, not rounded.
    int microseconds = 0;
    if (TakeChar(rest, '.')) {
        std::size_t count = 0;
        while (count < rest.size() && IsDigit(rest[count])) {
            if (count < 6) {
                microseconds = microseconds * 10 + (rest[count] - '0');
            }
            ++count;
        }
        if (count == 0 || count > 9) {
            return std::nullopt;
        }
        for (std::size_t scale = count; scale < 6; ++scale) {
            microseconds *= 10;
        }
        rest.remove_prefix(count);
    }
    if (!rest.empty()) {
        return std::nullopt;
    }
    const boost::posix_time::time_duration duration =
        boost::posix_time::hours(hours) + boost::posix_time::minutes(minutes) +
        boost::posix_time::seconds(seconds) + boost::posix_time::microseconds(microseconds);
    return negative ? duration.invert_sign() : duration;
}

std::optional<DayRuleNumbers> ReadDayRuleText(std::string const& text)
{
    std::string_view rest(text);
    const bool negative = TakeChar(rest, '-');
    DayRuleNumbers numbers{};
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        if ((index > 0 && !TakeChar(rest, ';')) || !TakeNumber(rest, 2, numbers[index])) {
            return std::nullopt;
        }
    }
    if (!rest.empty()) {
        return std::nullopt;
    }
    if (negative) {
        numbers[0] = -numbers[0];
    }
    return numbers;
}

bool IsDayRuleText(std::string const& text)
{
    return ReadDayRuleText(text).has_value();
}

}  // namespace utils

/*
 * Formats a person's name from optional parts, with NonEmpty turning empty texts into nullopt
 * before they reach DisplayName.
 */
#include "displayname.h"

#include <boost/format.hpp>

namespace proxyname {

std::string DisplayName(std::optional<std::string> const& last, std::optional<std::string> const& first,
                        std::optional<std::string> const& middle, bool alphabetical)
{
    // Both last and first are required, so a missing one yields "".
    if (!last || !first) {
        return {};
    }
    if (alphabetical) {
        return middle ? (boost::format("%1%, %2% %3%") % *last % *first % *middle).str()
                      : (boost::format("%1%, %2%") % *last % *first).str();
    }
    // Natural order, for example last "Park", first "Ann", middle "Lee" gives "Ann Lee Park".
    return middle ? (boost::format("%1% %2% %3%") % *first % *middle % *last).str()
                  : (boost::format("%1% %2%") % *first % *last).str();
}

std::optional<std::string> NonEmpty(std::string const& text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

} // namespace proxyname

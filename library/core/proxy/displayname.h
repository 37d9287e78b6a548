#pragma once

#include <optional>
#include <string>

namespace proxyname {

// A person's name in natural order ("first middle last") or alphabetical order
// ("last, first middle"). A name given as nullopt does not qualify: without a
// qualifying last and first name the result is empty, without a middle name
// the two-part form is used. Names go in as stored.
std::string DisplayName(std::optional<std::string> const& last, std::optional<std::string> const& first,
                        std::optional<std::string> const& middle, bool alphabetical);

// A name that qualifies only when its text is not empty.
std::optional<std::string> NonEmpty(std::string const& text);

} // namespace proxyname

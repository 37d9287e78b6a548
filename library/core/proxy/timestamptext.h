#pragma once

#include <string>

namespace proxytime {

// The ISO and display forms of a stored timestamp text; "" when the text is
// no timestamp.
std::string IsoText(std::string const& stored);
std::string DisplayText(std::string const& stored);

} // namespace proxytime

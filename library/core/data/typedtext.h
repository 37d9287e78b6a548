#pragma once

#include <string>
#include <string_view>

namespace common {

// The e-mail address pattern of the log-on dialog's recovery prompts and of
// the e-mail change; case-sensitive, so upper-case letters are refused.
inline constexpr std::string_view EmailAddressPattern = R"(^[a-z0-9._%+-]+@[a-z0-9.-]+\.[a-z]{2,}$)";

// Removes every space, tab, line feed, vertical tab, form feed and carriage
// return from a UTF-8 text, as typed codes and addresses lose them.
std::string RemoveWhiteSpace(std::string_view text);

// True when the whole text matches EmailAddressPattern.
bool IsValidEmailAddress(std::string_view address);

// True when the typed code, white space removed, equals the code the server
// gave byte for byte, letter case included. No typed text matches an empty
// code: the server gave none.
bool MatchesAuthorizationCode(std::string_view typed, std::string_view expected);

}  // namespace common

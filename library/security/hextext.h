#pragma once

#include <cstddef>
#include <string>

namespace utils {

// Upper-case hexadecimal, two characters per byte, high nibble first: the
// form of every digest, salt and derived key that travels to the server.
std::string HexText(const unsigned char* bytes, std::size_t length);

}  // namespace utils

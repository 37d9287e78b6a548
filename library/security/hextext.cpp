/*
 * Turns bytes into upper-case hex text, two characters per byte, high nibble first.
 */
#include "hextext.h"

namespace utils {

std::string HexText(const unsigned char* bytes, std::size_t length)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text(2 * length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        // The byte 0x3C gives '3' then 'C'.
        text[2 * i] = Digits[bytes[i] >> 4];
        text[2 * i + 1] = Digits[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace utils

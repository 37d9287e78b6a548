/*
 * Escapes one CEF extension value character by character, turning backslash, equals and line
 * breaks into two-character escapes.
 */
#include "cef.h"

namespace cef {

std::string extension(std::string_view value)
{
    std::string escaped;
    // Escaping only lengthens the text.
    escaped.reserve(value.size());
    for (const char c : value) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '=': escaped += "\\="; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

}  // namespace cef

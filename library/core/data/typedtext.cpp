/*
 * Tidies and checks text the user typed. It strips ASCII white space byte by byte, matches an
 * e-mail address against the shared pattern with Qt's regular expressions, and compares a typed
 * authorization code with the server's.
 */
#include "typedtext.h"

#include <QRegularExpression>
#include <QString>

namespace common {

namespace {

bool IsWhiteSpace(char c) noexcept
{
    // Only these six ASCII bytes count. No byte of a multibyte UTF-8 character is one of them, so
    // other characters pass through whole.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::string RemoveWhiteSpace(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (!IsWhiteSpace(c)) {
            kept.push_back(c);
        }
    }
    return kept;
}

bool IsValidEmailAddress(std::string_view address)
{
    // Anchored as a whole: the pattern's own "$" would also match before a
    // final line feed.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QString::fromUtf8(EmailAddressPattern.data(), static_cast<qsizetype>(EmailAddressPattern.size()))));
    return pattern.match(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size()))).hasMatch();
}

bool MatchesAuthorizationCode(std::string_view typed, std::string_view expected)
{
    return !expected.empty() && RemoveWhiteSpace(typed) == expected;
}

}  // namespace common

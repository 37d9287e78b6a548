#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>
#include <QString>

namespace brel::data {
class SelectDocumentKeyRequest;
class SelectDocumentRequest;
class SelectMessageRequest;
class SelectMessageUserRequest;
}  // namespace brel::data

namespace common {

// One row of a search dialog's criteria table: the subject (column) and the
// predicate (operator) are the positions in the dialog's lists.
struct SearchCriterion {
    int subject = 0;
    int predicate = 0;
    QString text;
    QDate date;
};

// The longest prefix of whole UTF-8 characters of text that fits in
// maxBytes. The server rejects a text that ends inside a character.
std::string CutUtf8(std::string_view text, std::size_t maxBytes);

// The start of date in the machine's local zone, as the database text of
// the UTC instant; nothing when the date is invalid or the instant lies
// outside the timestamp range.
std::optional<std::string> LocalMidnightDbText(const QDate& date);

// Append each row's value to the criterion field its subject and predicate
// name, in row order. Rows without a value or with a pair the search does
// not know add nothing. The look-up key, the logical operator and the
// subfolder flag are the caller's.
void AddDocumentCriteria(const std::vector<SearchCriterion>& rows, brel::data::SelectDocumentRequest& request);
void AddDocumentCriteria(const std::vector<SearchCriterion>& rows, brel::data::SelectDocumentKeyRequest& request);
void AddMessageCriteria(const std::vector<SearchCriterion>& rows, brel::data::SelectMessageRequest& request);
void AddMessageCriteria(const std::vector<SearchCriterion>& rows, brel::data::SelectMessageUserRequest& request);

}  // namespace common

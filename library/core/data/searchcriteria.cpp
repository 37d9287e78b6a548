/*
 * Turns the rows of a search dialog's criteria table into repeated string fields of the document,
 * document-key, message and message-user select requests. Two static tables map each (subject,
 * predicate) pair to a request field, a value kind and a byte limit. AddCriteria walks the rows in
 * order, finds the table entry with the row's pair and appends the row's value to that field. Text
 * values are cut to whole UTF-8 characters, and dates become local midnight written as DbTimestamp
 * database text.
 */
#include "searchcriteria.h"

#include <cerrno>
#include <cstdint>
#include <ctime>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "dbtimestamp.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserrequest3.pb.h"

namespace common {

namespace {

using TextList = google::protobuf::RepeatedPtrField<std::string>;

enum class ValueKind { Text, Date };

// One table entry. subject and predicate are the dialog positions it answers, and maxBytes is read
// only for Text entries; Date entries carry 0 there.
template <class Request>
struct CriterionField {
    int subject;
    int predicate;
    // A pointer to the request's mutable accessor. AddCriteria calls it on the request to reach
    // the list it appends to.
    TextList* (Request::*field)();
    ValueKind kind;
    std::size_t maxBytes;
};

// Byte limits on the UTF-8 form of a text value, applied by CutUtf8: one for names and senders,
// one for subjects and one for body searches.
constexpr std::size_t NameBytes = 64;
constexpr std::size_t SubjectBytes = 256;
constexpr std::size_t ContentBytes = 2000;

// Seconds from 1970 of the first and one past the last instant a
// DbTimestamp holds: 1400-01-01 and 10000-01-01, both UTC.
//   python3 -c "import datetime as d; e=d.date(1970,1,1);
//     print((d.date(1400,1,1)-e).days*86400, ((d.date(9999,12,31)-e).days+1)*86400)"
constexpr std::int64_t FirstSecond = -17987443200;
constexpr std::int64_t EndSecond = 253402300800;

// Document and document-key searches share field names, so one table serves both.
template <class Request>
const std::vector<CriterionField<Request>>& DocumentTable()
{
    using R = Request;
    // Built once, on the first call for each Request type, and each instantiation keeps its own
    // vector. Each pair appears once, so the first-match scan never hides an entry.
    static const std::vector<CriterionField<R>> table = {
        {0, 0, &R::mutable_document_name_equal, ValueKind::Text, NameBytes},
        {0, 1, &R::mutable_document_name_not_equal, ValueKind::Text, NameBytes},
        {0, 2, &R::mutable_document_name_like, ValueKind::Text, NameBytes},
        {0, 3, &R::mutable_document_name_not_like, ValueKind::Text, NameBytes},
        {1, 0, &R::mutable_document_body_contains, ValueKind::Text, ContentBytes},
        {2, 0, &R::mutable_document_creation_date_equal, ValueKind::Date, 0},
        {2, 1, &R::mutable_document_creation_date_not_equal, ValueKind::Date, 0},
        {2, 2, &R::mutable_document_creation_date_less_than, ValueKind::Date, 0},
        {2, 3, &R::mutable_document_creation_date_greater_than, ValueKind::Date, 0},
        {2, 4, &R::mutable_document_creation_date_less_than_or_equal, ValueKind::Date, 0},
        {2, 5, &R::mutable_document_creation_date_greater_than_or_equal, ValueKind::Date, 0},
        {3, 0, &R::mutable_document_modification_date_equal, ValueKind::Date, 0},
        {3, 1, &R::mutable_document_modification_date_not_equal, ValueKind::Date, 0},
        {3, 2, &R::mutable_document_modification_date_less_than, ValueKind::Date, 0},
        {3, 3, &R::mutable_document_modification_date_greater_than, ValueKind::Date, 0},
        {3, 4, &R::mutable_document_modification_date_less_than_or_equal, ValueKind::Date, 0},
        {3, 5, &R::mutable_document_modification_date_greater_than_or_equal, ValueKind::Date, 0},
    };
    return table;
}

// Serves both message requests, which share these field names. Subjects run 0 to 4, and body
// search, at 2, takes only predicate 0.
template <class Request>
const std::vector<CriterionField<Request>>& MessageTable()
{
    using R = Request;
    static const std::vector<CriterionField<R>> table = {
        {0, 0, &R::mutable_message_from_equal, ValueKind::Text, NameBytes},
        {0, 1, &R::mutable_message_from_not_equal, ValueKind::Text, NameBytes},
        {0, 2, &R::mutable_message_from_like, ValueKind::Text, NameBytes},
        {0, 3, &R::mutable_message_from_not_like, ValueKind::Text, NameBytes},
        {1, 0, &R::mutable_message_subject_equal, ValueKind::Text, SubjectBytes},
        {1, 1, &R::mutable_message_subject_not_equal, ValueKind::Text, SubjectBytes},
        {1, 2, &R::mutable_message_subject_like, ValueKind::Text, SubjectBytes},
        {1, 3, &R::mutable_message_subject_not_like, ValueKind::Text, SubjectBytes},
        {2, 0, &R::mutable_message_body_contains, ValueKind::Text, ContentBytes},
        {3, 0, &R::mutable_message_creation_date_equal, ValueKind::Date, 0},
        {3, 1, &R::mutable_message_creation_date_not_equal, ValueKind::Date, 0},
        {3, 2, &R::mutable_message_creation_date_less_than, ValueKind::Date, 0},
        {3, 3, &R::mutable_message_creation_date_greater_than, ValueKind::Date, 0},
        {3, 4, &R::mutable_message_creation_date_less_than_or_equal, ValueKind::Date, 0},
        {3, 5, &R::mutable_message_creation_date_greater_than_or_equal, ValueKind::Date, 0},
        {4, 0, &R::mutable_message_modification_date_equal, ValueKind::Date, 0},
        {4, 1, &R::mutable_message_modification_date_not_equal, ValueKind::Date, 0},
        {4, 2, &R::mutable_message_modification_date_less_than, ValueKind::Date, 0},
        {4, 3, &R::mutable_message_modification_date_greater_than, ValueKind::Date, 0},
        {4, 4, &R::mutable_message_modification_date_less_than_or_equal, ValueKind::Date, 0},
        {4, 5, &R::mutable_message_modification_date_greater_than_or_equal, ValueKind::Date, 0},
    };
    return table;
}

// Gives the string to append for one row, or nothing. A date that LocalMidnightDbText rejects, or
// an empty text, yields nothing, so that row adds no criterion.
template <class Request>
std::optional<std::string> Value(const CriterionField<Request>& field, const SearchCriterion& row)
{
    if (field.kind == ValueKind::Date) {
        return LocalMidnightDbText(row.date);
    }
    if (row.text.isEmpty()) {
        return std::nullopt;
    }
    const QByteArray utf8 = row.text.toUtf8();
    return CutUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), field.maxBytes);
}

// Values land in each repeated field in row order. Two rows with the same pair and value add that
// value twice.
template <class Request>
void AddCriteria(const std::vector<CriterionField<Request>>& table, const std::vector<SearchCriterion>& rows,
                 Request& request)
{
    for (const SearchCriterion& row : rows) {
        for (const CriterionField<Request>& field : table) {
            if (field.subject != row.subject || field.predicate != row.predicate) {
                continue;
            }
            if (auto value = Value(field, row)) {
                (request.*field.field)()->Add(std::move(*value));
            }
            // The first entry with the row's pair ends the scan, even when the value was absent. A
            // row whose pair no entry has runs through the loop and adds nothing.
            break;
        }
    }
}

}  // namespace

std::string CutUtf8(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return std::string(text);
    }
    // Example: a one-byte character followed by a two-byte one, with maxBytes 2. cut starts at
    // index 2, a continuation byte, and backs off to index 1, that character's lead byte, so one
    // byte is returned. text[cut] is in range because text is longer than maxBytes here.
    std::size_t cut = maxBytes;
    // Back off over continuation bytes to the lead byte of the character
    // the limit falls in; that character is left out whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut));
}

// Fills a std::tm with the date's local midnight and lets mktime give seconds from 1970. It checks
// those seconds against the timestamp range, then adds them to the 1970 epoch as UTC. For example,
// in a zone one hour ahead of UTC, the result is 23:00 UTC of the day before.
std::optional<std::string> LocalMidnightDbText(const QDate& date)
{
    if (!date.isValid()) {
        return std::nullopt;
    }
    std::tm local{};
    local.tm_year = date.year() - 1900;
    local.tm_mon = date.month() - 1;
    local.tm_mday = date.day();
    // The zone's own rules decide whether midnight falls in summer time; a
    // midnight skipped by a change comes out as the first instant of the day.
    local.tm_isdst = -1;
    // mktime can also return -1 for the real instant one second before 1970. errno is cleared
    // first, and only a -1 with errno set counts as failure.
    errno = 0;
    const std::time_t instant = std::mktime(&local);
    if (instant == static_cast<std::time_t>(-1) && errno != 0) {
        return std::nullopt;
    }
    const auto seconds = static_cast<std::int64_t>(instant);
    if (seconds < FirstSecond || seconds >= EndSecond) {
        return std::nullopt;
    }
    const boost::posix_time::ptime utc =
        boost::posix_time::ptime(boost::gregorian::date(1970, 1, 1)) +
        boost::posix_time::seconds(static_cast<long>(seconds));
    const DbTimestamp timestamp(utc);
    if (!timestamp.isValid()) {
        return std::nullopt;
    }
    return timestamp.toDbString();
}

// Each overload only picks the table for its request type; the four differ in nothing else.
void AddDocumentCriteria(const std::vector<SearchCriterion>& rows, brel::data::SelectDocumentRequest& request)
{
    AddCriteria(DocumentTable<brel::data::SelectDocumentRequest>(), rows, request);
}

void AddDocumentCriteria(const std::vector<SearchCriterion>& rows, brel::data::SelectDocumentKeyRequest& request)
{
    AddCriteria(DocumentTable<brel::data::SelectDocumentKeyRequest>(), rows, request);
}

void AddMessageCriteria(const std::vector<SearchCriterion>& rows, brel::data::SelectMessageRequest& request)
{
    AddCriteria(MessageTable<brel::data::SelectMessageRequest>(), rows, request);
}

void AddMessageCriteria(const std::vector<SearchCriterion>& rows, brel::data::SelectMessageUserRequest& request)
{
    AddCriteria(MessageTable<brel::data::SelectMessageUserRequest>(), rows, request);
}

}  // namespace common

// Criterion rows of the search dialogs turned into request fields.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <string>
#include <vector>

#include "scopedtz.h"
#include "searchcriteria.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserrequest3.pb.h"

namespace {

using common::SearchCriterion;
namespace bd = brel::data;

// The numbers and values of the repeated text fields a request carries.
std::vector<std::pair<int, std::vector<std::string>>> Filled(const google::protobuf::Message& request)
{
    // Records, in declaration order, only the repeated string fields holding at least one value,
    // each with its field number. A request with nothing added yields an empty vector, and
    // comparing whole results also proves that no other text field was filled.
    std::vector<std::pair<int, std::vector<std::string>>> filled;
    const auto* descriptor = request.GetDescriptor();
    const auto* reflection = request.GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const auto* field = descriptor->field(i);
        if (!field->is_repeated() || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_STRING) {
            continue;
        }
        const int size = reflection->FieldSize(request, field);
        if (size == 0) {
            continue;
        }
        std::vector<std::string> values;
        for (int j = 0; j < size; ++j) {
            values.push_back(reflection->GetRepeatedString(request, field, j));
        }
        filled.emplace_back(field->number(), values);
    }
    return filled;
}

// The default QDate is invalid, so only the text of this row can be used.
SearchCriterion TextRow(int subject, int predicate, const QString& text)
{
    return SearchCriterion{subject, predicate, text, QDate()};
}

// A date row carries a null QString, so only its date can be used.
SearchCriterion DateRow(int subject, int predicate, QDate date)
{
    return SearchCriterion{subject, predicate, QString(), date};
}

// One row per pair a search knows, and the field it fills in each of the
// two requests of that search: the document and the document-key request,
// or the message and the addressee request.
struct PairCase {
    // True selects the message search and its two requests; false selects the document search.
    bool message;
    // Subject index of the row. The document table knows 0 to 3 and the message table 0 to 4.
    int subject;
    int predicate;
    // Field number expected in SelectMessageRequest or SelectDocumentRequest.
    int firstField;
    // Field number expected in SelectMessageUserRequest or SelectDocumentKeyRequest.
    int secondField;
};

// gtest finds this overload by lookup and names a failing parameter with it, for example "document
// 2/3", instead of dumping raw bytes.
void PrintTo(const PairCase& c, std::ostream* os)
{
    *os << (c.message ? "message " : "document ") << c.subject << "/" << c.predicate;
}

class CriterionPair : public ::testing::TestWithParam<PairCase> {};

// Each row holds both a text and a valid date, so the test also proves that the subject decides
// which one is sent.
TEST_P(CriterionPair, LandsInItsOwnFieldOfBothRequests)
{
    // Pins the zone, so local midnight of 2 May 2024 is sent as 2024-05-02 00:00:00 whatever the
    // machine's zone.
    ScopedTz tz("UTC0");
    const auto& c = GetParam();
    const std::vector<SearchCriterion> rows = {
        SearchCriterion{c.subject, c.predicate, QStringLiteral("Plan"), QDate(2024, 5, 2)}};
    std::vector<std::pair<int, std::vector<std::string>>> first;
    std::vector<std::pair<int, std::vector<std::string>>> second;
    if (c.message) {
        bd::SelectMessageRequest messages;
        common::AddMessageCriteria(rows, messages);
        bd::SelectMessageUserRequest addressees;
        // The same rows go through the overload for the second request type, so each pair must
        // land in a field of both requests.
        common::AddMessageCriteria(rows, addressees);
        first = Filled(messages);
        second = Filled(addressees);
    } else {
        bd::SelectDocumentRequest documents;
        common::AddDocumentCriteria(rows, documents);
        bd::SelectDocumentKeyRequest keys;
        common::AddDocumentCriteria(rows, keys);
        first = Filled(documents);
        second = Filled(keys);
    }
    // Document subjects from 2 and message subjects from 3 are dates. For example, document 0/0
    // expects "Plan" and document 2/0 expects the date text.
    const int firstDateSubject = c.message ? 3 : 2;
    const std::string expected = c.subject < firstDateSubject ? "Plan" : "2024-05-02 00:00:00";
    using Filling = std::vector<std::pair<int, std::vector<std::string>>>;
    // Exactly one field with exactly one value; any extra filled field or value fails the
    // comparison.
    EXPECT_EQ(first, (Filling{{c.firstField, {expected}}}));
    EXPECT_EQ(second, (Filling{{c.secondField, {expected}}}));
}

// In every row the key request's number is ten below the document request's, for example 1090 and
// 1080 for subject 0 with predicate 0. Subject 1 sits apart, at 1250 and 1240.
INSTANTIATE_TEST_SUITE_P(
    DocumentTable, CriterionPair,
    ::testing::Values(PairCase{false, 0, 0, 1090, 1080}, PairCase{false, 0, 1, 1100, 1090},
                      PairCase{false, 0, 2, 1110, 1100}, PairCase{false, 0, 3, 1120, 1110},
                      PairCase{false, 1, 0, 1250, 1240}, PairCase{false, 2, 0, 1130, 1120},
                      PairCase{false, 2, 1, 1140, 1130}, PairCase{false, 2, 2, 1150, 1140},
                      PairCase{false, 2, 3, 1160, 1150}, PairCase{false, 2, 4, 1170, 1160},
                      PairCase{false, 2, 5, 1180, 1170}, PairCase{false, 3, 0, 1190, 1180},
                      PairCase{false, 3, 1, 1200, 1190}, PairCase{false, 3, 2, 1210, 1200},
                      PairCase{false, 3, 3, 1220, 1210}, PairCase{false, 3, 4, 1230, 1220},
                      PairCase{false, 3, 5, 1240, 1230}));

// In every row the addressee request's number is twenty above the message request's, for example
// 1080 and 1100. Subject 2 sits apart, at 1280 and 1300.
INSTANTIATE_TEST_SUITE_P(
    MessageTable, CriterionPair,
    ::testing::Values(PairCase{true, 0, 0, 1080, 1100}, PairCase{true, 0, 1, 1090, 1110},
                      PairCase{true, 0, 2, 1100, 1120}, PairCase{true, 0, 3, 1110, 1130},
                      PairCase{true, 1, 0, 1120, 1140}, PairCase{true, 1, 1, 1130, 1150},
                      PairCase{true, 1, 2, 1140, 1160}, PairCase{true, 1, 3, 1150, 1170},
                      PairCase{true, 2, 0, 1280, 1300}, PairCase{true, 3, 0, 1160, 1180},
                      PairCase{true, 3, 1, 1170, 1190}, PairCase{true, 3, 2, 1180, 1200},
                      PairCase{true, 3, 3, 1190, 1210}, PairCase{true, 3, 4, 1200, 1220},
                      PairCase{true, 3, 5, 1210, 1230}, PairCase{true, 4, 0, 1220, 1240},
                      PairCase{true, 4, 1, 1230, 1250}, PairCase{true, 4, 2, 1240, 1260},
                      PairCase{true, 4, 3, 1250, 1270}, PairCase{true, 4, 4, 1260, 1280},
                      PairCase{true, 4, 5, 1270, 1290}));

// Every row here must be dropped, so nothing at all is serialized. That includes a predicate 6 on
// a date subject, which lies past the table's last predicate, 5.
TEST(SearchCriteria, PairsOutsideTheTableAndEmptyTextsAddNothing)
{
    const std::vector<SearchCriterion> documentRows = {
        TextRow(1, 1, QStringLiteral("body")),   // content has Contains only
        TextRow(0, 4, QStringLiteral("name")),   // no fifth name predicate
        TextRow(4, 0, QStringLiteral("x")),      // no fifth subject
        TextRow(-1, 0, QStringLiteral("x")),
        TextRow(0, 0, QString()),                // an empty text
        DateRow(2, 6, QDate(2024, 5, 2)),
        DateRow(2, 0, QDate()),                  // not a date
    };
    bd::SelectDocumentRequest documents;
    common::AddDocumentCriteria(documentRows, documents);
    EXPECT_TRUE(documents.SerializeAsString().empty());

    // Message subject 2 has no predicate 1, the text of the second row is empty, and 30 February
    // is not a date.
    const std::vector<SearchCriterion> messageRows = {TextRow(2, 1, QStringLiteral("body")),
                                                      TextRow(1, 0, QString()), DateRow(4, 0, QDate(2024, 2, 30))};
    bd::SelectMessageRequest messages;
    common::AddMessageCriteria(messageRows, messages);
    EXPECT_TRUE(messages.SerializeAsString().empty());
}

// Rows of one pair append to one repeated field in row order, with % and _ sent unchanged rather
// than escaped.
TEST(SearchCriteria, RowsOfOnePairKeepTheirOrderAndTextsGoAsTyped)
{
    bd::SelectDocumentRequest request;
    common::AddDocumentCriteria({TextRow(0, 2, QStringLiteral("50%")), TextRow(0, 0, QStringLiteral("a")),
                                 TextRow(0, 2, QStringLiteral("a_b"))},
                                request);
    ASSERT_EQ(request.document_name_like_size(), 2);
    EXPECT_EQ(request.document_name_like(0), "50%");
    EXPECT_EQ(request.document_name_like(1), "a_b");
    // A row of another pair between them does not disturb the order of the first pair.
    EXPECT_EQ(request.document_name_equal(0), "a");
}

// Byte limits: 64 for names and senders, 256 for subjects, 2000 for contents.
struct LimitCase {
    const char* name;
    bool message;
    int subject;
    QString text;
    // Expected byte count after the cut; the sent value must also equal the first sentBytes bytes
    // of the typed UTF-8.
    std::size_t sentBytes;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class CriterionTextLimit : public ::testing::TestWithParam<LimitCase> {};

// Each text is cut to the byte limit of its subject, at the end of the last whole UTF-8 character
// that fits.
TEST_P(CriterionTextLimit, CutsAtAWholeCharacter)
{
    const auto& c = GetParam();
    std::vector<std::pair<int, std::vector<std::string>>> filled;
    if (c.message) {
        bd::SelectMessageRequest request;
        common::AddMessageCriteria({TextRow(c.subject, 0, c.text)}, request);
        filled = Filled(request);
    } else {
        bd::SelectDocumentRequest request;
        common::AddDocumentCriteria({TextRow(c.subject, 0, c.text)}, request);
        filled = Filled(request);
    }
    ASSERT_EQ(filled.size(), 1u);
    // at(0) throws on an empty value list, which gtest reports as a failure instead of reading
    // past the end.
    const std::string sent = filled[0].second.at(0);
    EXPECT_EQ(sent.size(), c.sentBytes);
    const QByteArray typed = c.text.toUtf8();
    // std::string(data, n) copies exactly n bytes, so this checks the cut keeps the start of the
    // text unchanged.
    EXPECT_EQ(sent, std::string(typed.constData(), c.sentBytes));
    // What is sent decodes as UTF-8 without loss.
    EXPECT_EQ(QString::fromUtf8(sent.data(), static_cast<qsizetype>(sent.size())).toUtf8().size(),
              static_cast<qsizetype>(sent.size()));
}

// Document subject 0 and message subject 0 take the 64-byte limit, message subject 1 takes 256,
// and document subject 1 and message subject 2 take 2000.
INSTANTIATE_TEST_SUITE_P(
    Limits, CriterionTextLimit,
    ::testing::Values(
        LimitCase{"DocumentName70Ascii", false, 0, QString(70, QChar('n')), 64},
        LimitCase{"DocumentNameExactly64", false, 0, QString(64, QChar('n')), 64},
        LimitCase{"DocumentContent2500Ascii", false, 1, QString(2500, QChar('c')), 2000},
        // 63 ASCII bytes, then "é" (2 bytes) would end at byte 65: it is left out whole.
        LimitCase{"DocumentNameTwoByteCharacterAcrossTheLimit", false, 0,
                  QString(63, QChar('n')) + QString::fromUtf8("\xc3\xa9"), 63},
        // 62 ASCII bytes, then an emoji of 4 bytes: bytes 63 to 66.
        LimitCase{"DocumentNameFourByteCharacterAcrossTheLimit", false, 0,
                  QString(62, QChar('n')) + QString::fromUtf8("\xf0\x9f\x98\x80"), 62},
        LimitCase{"MessageSubject300Ascii", true, 1, QString(300, QChar('s')), 256},
        // 255 ASCII bytes, then "é" at bytes 256 and 257.
        LimitCase{"MessageSubjectTwoByteCharacterAt256", true, 1,
                  QString(255, QChar('s')) + QString::fromUtf8("\xc3\xa9"), 255},
        LimitCase{"MessageSenderExactly64", true, 0, QString(64, QChar('f')), 64},
        // 32 two-byte characters fill 64 bytes exactly.
        LimitCase{"MessageSenderTwoByteCharactersExactly64", true, 0,
                  QString(32, QChar(0x00e9)), 64},
        LimitCase{"MessageContent2001Ascii", true, 2, QString(2001, QChar('b')), 2000}),
    [](const ::testing::TestParamInfo<LimitCase>& c) { return std::string(c.param.name); });

// A limit at or above the length keeps the whole text. A limit that ends inside a multi-byte
// character drops that character whole, so a 3-byte character cut at 2 leaves nothing.
TEST(SearchCriteria, CutUtf8KeepsShortTextsAndNeverSplitsACharacter)
{
    EXPECT_EQ(common::CutUtf8("abc", 3), "abc");
    EXPECT_EQ(common::CutUtf8("abc", 0), "");
    EXPECT_EQ(common::CutUtf8("\xe2\x82\xac", 2), "");      // "€" needs 3 bytes
    EXPECT_EQ(common::CutUtf8("a\xe2\x82\xac", 4), "a\xe2\x82\xac");
}

// A date row sends local midnight of its day, as UTC database text.
struct DateCase {
    const char* name;
    // Zone rules in POSIX TZ form, where the sign is reversed: "UTC-2" is two hours east of
    // Greenwich.
    const char* zone;
    QDate date;
    const char* sent;  // nullptr: the row sends nothing
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class CriterionDate : public ::testing::TestWithParam<DateCase> {};

// Uses message subject 3 with predicate 0. Midnight east of Greenwich falls on the previous UTC
// day: 1 March 2026 in Berlin, at UTC+1, gives 28 February 23:00. A midnight before year 1400 or
// after 9999 in UTC, or an invalid date, sends nothing.
TEST_P(CriterionDate, SendsLocalMidnightInUtc)
{
    const auto& c = GetParam();
    // Set before the request is built, because the conversion reads the local zone.
    ScopedTz tz(c.zone);
    bd::SelectMessageRequest request;
    common::AddMessageCriteria({DateRow(3, 0, c.date)}, request);
    if (c.sent == nullptr) {
        // A size of zero shows the row was dropped rather than sent as an empty string.
        EXPECT_EQ(request.message_creation_date_equal_size(), 0);
    } else {
        ASSERT_EQ(request.message_creation_date_equal_size(), 1);
        EXPECT_EQ(request.message_creation_date_equal(0), c.sent);
    }
}

// Expected values: python3 -c "from zoneinfo import ZoneInfo; import datetime as d;
//   print(d.datetime(Y, M, D, tzinfo=ZoneInfo(ZONE)).astimezone(d.timezone.utc))"
// with the POSIX rules standing for Europe/Berlin and America/New_York.
INSTANTIATE_TEST_SUITE_P(
    Zones, CriterionDate,
    ::testing::Values(
        DateCase{"FirstOfMonthEastOfGreenwich", BerlinRules, QDate(2026, 3, 1), "2026-02-28 23:00:00"},
        DateCase{"TwoHoursEast", "UTC-2", QDate(2024, 5, 2), "2024-05-01 22:00:00"},
        DateCase{"AtUtc", "UTC0", QDate(2024, 5, 2), "2024-05-02 00:00:00"},
        // Summer time begins at 02:00 on 2026-03-29: that midnight is still winter time.
        DateCase{"BerlinDayOfSpringChange", BerlinRules, QDate(2026, 3, 29), "2026-03-28 23:00:00"},
        DateCase{"BerlinDayAfterSpringChange", BerlinRules, QDate(2026, 3, 30), "2026-03-29 22:00:00"},
        DateCase{"NewYorkDayOfAutumnChange", NewYorkRules, QDate(2026, 11, 1), "2026-11-01 04:00:00"},
        DateCase{"NewYorkDayAfterAutumnChange", NewYorkRules, QDate(2026, 11, 2), "2026-11-02 05:00:00"},
        DateCase{"FirstValidDayAtUtc", "UTC0", QDate(1400, 1, 1), "1400-01-01 00:00:00"},
        DateCase{"FirstValidDayEastFallsBeforeTheRange", "UTC-2", QDate(1400, 1, 1), nullptr},
        DateCase{"LastValidDayWest", NewYorkRules, QDate(9999, 12, 31), "9999-12-31 05:00:00"},
        DateCase{"YearTenThousand", "UTC0", QDate(10000, 1, 1), nullptr},
        DateCase{"InvalidDate", "UTC0", QDate(2024, 2, 30), nullptr}),
    [](const ::testing::TestParamInfo<DateCase>& c) { return std::string(c.param.name); });

TEST(SearchCriteria, MidnightSkippedBySummerTimeGivesTheFirstInstantOfTheDay)
{
    // In 2018 Sao Paulo went from 00:00 to 01:00 on 4 November; the day
    // starts at 01:00 -02, which is 03:00 UTC.
    //   python3: d.datetime(2018,11,4,1,tzinfo=ZoneInfo("America/Sao_Paulo")).astimezone(utc)
    ScopedTz tz("<-03>3<-02>,M11.1.0/0,M2.3.0/0");
    // Under these rules the clocks jump from 00:00 to 01:00 on the first Sunday of November. The
    // day therefore begins at 01:00 local time, and the function returns that instant as UTC
    // database text.
    EXPECT_EQ(common::LocalMidnightDbText(QDate(2018, 11, 4)), std::optional<std::string>("2018-11-04 03:00:00"));
}

}  // namespace

// A message rendered with the earlier messages of its conversation, against
// the test server's demo conversation: what each entry shows, in which
// order, and which messages each content filter leaves out.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTextDocumentFragment>

#include "messagefixture.h"
#include "messagereadermixin.h"
#include "messageviewer.h"
#include "opcode.h"
#include "scopedtz.h"
#include "selectmessageuserrequest3.pb.h"
#include "tabledepth.h"
#include "textreader.h"
#include "utils.h"

namespace {

namespace bd = brel::data;
using messagetest::MessageFixture;
using testserver::ConversationAnswerId;
using testserver::ConversationOpeningId;
using testserver::ConversationReplyId;

const QString OpeningBody = QStringLiteral("<p>Here is the plan.</p>");
const QString ReplyBody = QStringLiteral("<p>Looks good.</p>");
const QString AnswerBody = QStringLiteral("<p>Then we go ahead.</p>");

// Builds a user for the FormatUserNames cases. A null pointer leaves that name field unset, while
// "" sets it to an empty string, so a case can tell an absent name from an empty one.
bd::User User(const char* first, const char* middle, const char* last)
{
    bd::User user;
    if (first != nullptr)
        user.set_user_first_name(first);
    if (middle != nullptr)
        user.set_user_middle_name(middle);
    if (last != nullptr)
        user.set_user_last_name(last);
    return user;
}

// Which of the demo conversation's bodies a text holds, each entry (the
// pieces between "<hr>") holding exactly one, in the order shown.
QStringList Bodies(const QString& text)
{
    QStringList bodies;
    // An empty text returns an empty list at once, because splitting "" on "<hr>" yields one empty
    // piece, and that piece would otherwise be counted as a "?" entry.
    if (text.isEmpty())
        return bodies;
    // For example, "<b>From</b>: …<p>Looks good.</p><hr><b>From</b>: …<p>Here is the plan.</p>"
    // gives {ReplyBody, OpeningBody}.
    for (const QString& entry : text.split(QStringLiteral("<hr>"))) {
        QStringList found;
        for (const QString& body : {OpeningBody, ReplyBody, AnswerBody}) {
            if (entry.contains(body))
                found.append(body);
        }
        // A piece that matches no body, matches several, or does not begin with the From line
        // becomes "?". A stray leading or trailing "<hr>" leaves an empty piece that ends up as
        // "?", so comparing the body lists also checks the separators.
        bodies.append(found.size() == 1 && entry.startsWith(QStringLiteral("<b>From</b>: ")) ? found.front()
                                                                                            : QStringLiteral("?"));
    }
    return bodies;
}

// The text of one header line of an entry ("Created", "Cc", ...); nothing
// when the entry has no such line.
std::optional<QString> HeaderLine(const QString& entry, const char* label)
{
    // For the label "Cc" the line starts with "<b>Cc</b>: ", and the value runs from there to the
    // next "<br>".
    const QString start = QStringLiteral("<b>%1</b>: ").arg(QLatin1String(label));
    const qsizetype from = entry.indexOf(start);
    // A missing line gives nullopt, while a line present with no value gives an empty string, and
    // the tests tell these two apart.
    if (from < 0)
        return std::nullopt;
    const qsizetype valueFrom = from + start.size();
    return entry.mid(valueFrom, entry.indexOf(QStringLiteral("<br>"), valueFrom) - valueFrom);
}

// An unset subject means the message's subject field is never set, not set to an empty string.
struct SubjectCase {
    std::optional<std::string> subject;
    const char* expected;
};

class ReplySubject : public ::testing::TestWithParam<SubjectCase> {};

// The cases expect "RE: " to be put in front unconditionally: before a subject that already starts
// with it, and before an unset subject, which gives "RE: " alone.
TEST_P(ReplySubject, PrefixesEveryAnswerOnceMore)
{
    bd::Message message;
    if (GetParam().subject)
        message.set_message_subject(*GetParam().subject);
    EXPECT_EQ(FormatMessageReplySubject(message), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Subjects, ReplySubject,
                         ::testing::Values(SubjectCase{std::string("Plan"), "RE: Plan"},
                                           SubjectCase{std::nullopt, "RE: "},
                                           SubjectCase{std::string("RE: Plan"), "RE: RE: Plan"},
                                           SubjectCase{std::string("Grüße"), "RE: Grüße"}));

// The name field serves only as the label that PrintTo gives to each instance.
struct NamesCase {
    const char* name;
    std::vector<bd::User> users;
    const char* expected;
};

// Lets gtest print each case by its name rather than dumping the object's bytes, which is what it
// does for a type it cannot print.
void PrintTo(const NamesCase& c, std::ostream* out)
{
    *out << c.name;
}

class UserNames : public ::testing::TestWithParam<NamesCase> {};

// Each user is expected as "Last, First" with " Middle" added when there is one, and the users are
// joined by "; " in list order. A user lacking a first or a last name gives an empty slot that
// keeps its place: Factor, Nico and Copley give "Factor, Milo; ; Copley, Cora".
TEST_P(UserNames, JoinsAlphabeticalNamesInListOrder)
{
    bd::Users users;
    for (const bd::User& user : GetParam().users)
        *users.add_user() = user;
    EXPECT_EQ(FormatUserNames(users), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, UserNames,
    ::testing::Values(
        NamesCase{"none", {}, ""},
        NamesCase{"two in reply order", {User("Milo", "", "Factor"), User("Cora", nullptr, "Copley")},
                  "Factor, Milo; Copley, Cora"},
        NamesCase{"middle name", {User("Ada", "B.", "Archer")}, "Archer, Ada B."},
        NamesCase{"two without a first name", {User(nullptr, "", "Solo"), User("", "", "Alone")}, "; "},
        NamesCase{"first name only between two", {User("Milo", "", "Factor"), User("Nico", "", ""),
                                                  User("Cora", "", "Copley")},
                  "Factor, Milo; ; Copley, Cora"}));

// Both sentinels are negative, so they can never equal a 32-bit permissions word. NoDescriptor
// leaves the descriptor unset; NoWord creates the descriptor but gives it no permissions word.
constexpr std::int64_t NoDescriptor = -1;
constexpr std::int64_t NoWord = -2;

// copy, text, pdf and print are the four filter switches, passed to canDisplayMessage in that
// order, and shown is the expected result.
struct DisplayCase {
    const char* name;
    std::int64_t permissions;  // NoDescriptor, NoWord or the word
    bool copy, text, pdf, print;
    bool shown;
};

void PrintTo(const DisplayCase& c, std::ostream* out)
{
    *out << c.name;
}

class DisplayFilter : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayFilter, ShowsOnlyWhatTheMessageAndEveryActiveFilterAllow)
{
    const DisplayCase& c = GetParam();
    bd::Message message;
    // Setting active is only a way to make the descriptor exist without a permissions word. The
    // case expects this to hide the message, the same as having no descriptor at all.
    if (c.permissions == NoWord)
        message.mutable_message_security_descriptor()->set_active(1);
    else if (c.permissions != NoDescriptor)
        message.mutable_message_security_descriptor()->set_permissions(static_cast<std::uint32_t>(c.permissions));
    EXPECT_EQ(MessageViewer::canDisplayMessage(message, c.copy, c.text, c.pdf, c.print), c.shown);
}

// The cases expect bit 0 to be needed for any display, and each switched-on filter to need its own
// bit (3, 4, 5 or 6). Bits of filters that are off are ignored.
constexpr std::uint32_t View = 1U << 0;
constexpr std::uint32_t Copy = 1U << 3;
constexpr std::uint32_t Text = 1U << 4;
constexpr std::uint32_t Pdf = 1U << 5;
constexpr std::uint32_t Print = 1U << 6;

// 0x7FE sets bits 1 to 10 and leaves only bit 0 clear, so it is hidden with or without filters.
// View alone (1) is shown only while every filter is off.
INSTANTIATE_TEST_SUITE_P(
    Bits, DisplayFilter,
    ::testing::Values(DisplayCase{"no descriptor", NoDescriptor, false, false, false, false, false},
                      DisplayCase{"descriptor without a word", NoWord, false, false, false, false, false},
                      DisplayCase{"view alone", View, false, false, false, false, true},
                      DisplayCase{"everything but view", 0x7FEU, false, false, false, false, false},
                      DisplayCase{"everything but view, copy filter", 0x7FEU, true, false, false, false, false},
                      DisplayCase{"copy filter, bit 3", View | Copy, true, false, false, false, true},
                      DisplayCase{"copy filter, no bit 3", View | Text | Pdf | Print, true, false, false, false,
                                  false},
                      DisplayCase{"text filter, bit 4", View | Text, false, true, false, false, true},
                      DisplayCase{"text filter, no bit 4", View | Copy | Pdf | Print, false, true, false, false,
                                  false},
                      DisplayCase{"PDF filter, bit 5", View | Pdf, false, false, true, false, true},
                      DisplayCase{"PDF filter, no bit 5", View | Copy | Text | Print, false, false, true, false,
                                  false},
                      DisplayCase{"print filter, bit 6", View | Print, false, false, false, true, true},
                      DisplayCase{"print filter, no bit 6", View | Copy | Text | Pdf, false, false, false, true,
                                  false},
                      DisplayCase{"all filters, all bits", View | Copy | Text | Pdf | Print, true, true, true, true,
                                  true},
                      DisplayCase{"all filters, no bit 0", Copy | Text | Pdf | Print, true, true, true, true,
                                  false}));

// Adds a viewer to MessageFixture, whose stored, sentCount, sent and breakOperation helpers the
// tests use to read demo messages, count requests and make an operation fail.
class MessageChain : public MessageFixture {
protected:
    MessageViewer m_viewer;
};

TEST_F(MessageChain, ShowsTheMessageThenItsConversationOldestFirst)
{
    // The first result holds the message's own entry followed by the chain; the second holds only
    // the earlier messages, oldest first. endsWith checks that the own entry comes first and the
    // chain follows unchanged.
    const auto [whole, chain] = m_viewer.getMessageChain(stored(ConversationAnswerId), false, false, false, false);
    EXPECT_EQ(Bodies(whole), (QStringList{AnswerBody, OpeningBody, ReplyBody}));
    EXPECT_EQ(Bodies(chain), (QStringList{OpeningBody, ReplyBody}));
    EXPECT_TRUE(whole.endsWith(chain));
    // One look-up of the conversation, a To and a Cc look-up per entry shown.
    EXPECT_EQ(sentCount(common::SelectMessage), 1u);
    // Three entries are shown (answer, opening and reply), and each needs two look-ups, which
    // gives 6.
    EXPECT_EQ(sentCount(common::SelectMessageUser), 6u);
}

struct ChainFilterCase {
    const char* name;
    bool copy, text, pdf, print;
    QStringList whole;
};

void PrintTo(const ChainFilterCase& c, std::ostream* out)
{
    *out << c.name;
}

class ChainFilter : public MessageChain, public ::testing::WithParamInterface<ChainFilterCase> {};

TEST_P(ChainFilter, LeavesOutEveryMessageThatLacksTheFiltersPermission)
{
    const ChainFilterCase& c = GetParam();
    // The filters apply to the own entry as well as to the chain, so a filtered answer drops out
    // of both results.
    const auto [whole, chain] = m_viewer.getMessageChain(stored(ConversationAnswerId), c.copy, c.text, c.pdf, c.print);
    EXPECT_EQ(Bodies(whole), c.whole);
    // Leaving out the first or last entry must not leave a dangling "<hr>" behind.
    EXPECT_FALSE(whole.startsWith(QStringLiteral("<hr>")));
    EXPECT_FALSE(whole.endsWith(QStringLiteral("<hr>")));
    // The chain is expected to be the whole list minus the answer's own body; removeAll is enough
    // because each body appears at most once.
    QStringList earlier = c.whole;
    earlier.removeAll(AnswerBody);
    EXPECT_EQ(Bodies(chain), earlier);
}

// The answer lacks copy and print, the reply text and PDF export.
INSTANTIATE_TEST_SUITE_P(
    Conversation, ChainFilter,
    ::testing::Values(ChainFilterCase{"none", false, false, false, false, {AnswerBody, OpeningBody, ReplyBody}},
                      ChainFilterCase{"copy", true, false, false, false, {OpeningBody, ReplyBody}},
                      ChainFilterCase{"text", false, true, false, false, {AnswerBody, OpeningBody}},
                      ChainFilterCase{"pdf", false, false, true, false, {AnswerBody, OpeningBody}},
                      ChainFilterCase{"print", false, false, false, true, {OpeningBody, ReplyBody}},
                      ChainFilterCase{"copy and text", true, true, false, false, {OpeningBody}}));

TEST_F(MessageChain, MessageWithoutViewPermissionShowsItsChainAloneWithoutALeadingRule)
{
    bd::Message answer = stored(ConversationAnswerId);
    // Permissions 0 clears bit 0, so the own entry is left out. whole then equals chain, with no
    // "<hr>" in front of it.
    answer.mutable_message_security_descriptor()->set_permissions(0);
    const auto [whole, chain] = m_viewer.getMessageChain(answer, false, false, false, false);
    EXPECT_EQ(whole, chain);
    EXPECT_EQ(Bodies(whole), (QStringList{OpeningBody, ReplyBody}));
}

TEST_F(MessageChain, OpeningMessageHasItsOwnEntryAndAnEmptyChain)
{
    // The opening has no earlier messages, so the chain is empty and whole holds just its own
    // entry.
    const auto [whole, chain] = m_viewer.getMessageChain(stored(ConversationOpeningId), false, false, false, false);
    EXPECT_EQ(Bodies(whole), QStringList{OpeningBody});
    EXPECT_TRUE(chain.isEmpty());
}

TEST_F(MessageChain, FailedConversationLookUpStillShowsTheMessage)
{
    // When the conversation look-up fails, the chain comes back empty, but the message's own entry
    // is still rendered.
    breakOperation(common::SelectMessage);
    const auto [whole, chain] = m_viewer.getMessageChain(stored(ConversationAnswerId), false, false, false, false);
    EXPECT_EQ(Bodies(whole), QStringList{AnswerBody});
    EXPECT_TRUE(chain.isEmpty());
}

TEST_F(MessageChain, EntryNamesSenderAddresseesAndSwitchesToTheCcFormWithACcUser)
{
    // Header lines take the form "<b>Label</b>: value<br>", and the body follows the last one
    // directly. That last line is Cc when the message has a Cc user and To otherwise.
    const QString opening = FormatMessageReplyContent(stored(ConversationOpeningId));
    EXPECT_EQ(HeaderLine(opening, "From"), QStringLiteral("Factor, Milo"));
    EXPECT_EQ(HeaderLine(opening, "Subject"), QStringLiteral("Quarterly plan"));
    EXPECT_EQ(HeaderLine(opening, "To"), QStringLiteral("Demo, Dana"));
    EXPECT_EQ(HeaderLine(opening, "Cc"), QStringLiteral("Copley, Cora"));
    EXPECT_TRUE(opening.endsWith(QStringLiteral("<b>Cc</b>: Copley, Cora<br>") + OpeningBody));

    const QString reply = FormatMessageReplyContent(stored(ConversationReplyId));
    EXPECT_EQ(HeaderLine(reply, "Cc"), std::nullopt);
    EXPECT_TRUE(reply.endsWith(QStringLiteral("<b>To</b>: Factor, Milo<br>") + ReplyBody));

    // Nico has no last name, so no display name; his place stays.
    const QString answer = FormatMessageReplyContent(stored(ConversationAnswerId));
    // The answer's Cc user has no last name, yet the Cc line is still written, with an empty
    // value. So the Cc form follows from the user being present, not from a name being shown.
    EXPECT_EQ(HeaderLine(answer, "Cc"), QString());
}

TEST_F(MessageChain, SubjectNamesAndDatesOfOtherUsersCannotForgeHeaderLines)
{
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        // This changes account 1's last name in the server's store, so the To name returned by the
        // look-up carries markup as well.
        m_store.accounts.at(1).user.set_user_last_name("Demo & <i>Sons</i>");
    }
    bd::Message reply = stored(ConversationAnswerId);
    // Subject, sender name and date all carry tag text. The expected entry escapes each of them to
    // entities, so only one real From line and one real To line remain.
    reply.set_message_subject("<b>From</b>: Forged<br><b>To</b>: Everyone");
    reply.mutable_message_sender()->set_user_last_name("<img src=x>");
    reply.set_message_creation_date("<b>Created</b>");

    const QString entry = FormatMessageReplyContent(reply);
    EXPECT_EQ(entry.count(QStringLiteral("<b>From</b>")), 1);
    EXPECT_EQ(entry.count(QStringLiteral("<b>To</b>")), 1);
    EXPECT_EQ(HeaderLine(entry, "Subject"),
              QStringLiteral("&lt;b&gt;From&lt;/b&gt;: Forged&lt;br&gt;&lt;b&gt;To&lt;/b&gt;: Everyone"));
    EXPECT_EQ(HeaderLine(entry, "From"), QStringLiteral("&lt;img src=x&gt;, Milo"));
    EXPECT_EQ(HeaderLine(entry, "To"), QStringLiteral("Demo &amp; &lt;i&gt;Sons&lt;/i&gt;, Dana"));
    EXPECT_TRUE(entry.endsWith(AnswerBody));

    // Once rendered, the escaped entities appear as literal characters in the plain text rather
    // than acting as tags.
    m_viewer.displayMessageChain(reply, false, false, false, false);
    const QString shown = m_viewer.textReader()->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Subject: <b>From</b>: Forged<br><b>To</b>: Everyone"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("From: <img src=x>, Milo")));
}

TEST_F(MessageChain, BodyDeclaringACharsetLeavesTheOtherEntriesAsTheyAre)
{
    bd::Message answer = stored(ConversationAnswerId);
    // The own body declares its own charset. The non-ASCII subject of the opening entry must still
    // read the same in both results, so that declaration must not change how the other entries are
    // read.
    answer.set_message_body(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>"
        "<body><p>Kurz</p></body></html>");
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        m_store.messages.at(ConversationOpeningId).set_message_subject("Grüße aus Köln");
    }
    const auto [whole, chain] = m_viewer.getMessageChain(answer, false, false, false, false);
    EXPECT_TRUE(whole.contains(QStringLiteral("Grüße aus Köln"))) << whole.toStdString();
    EXPECT_TRUE(chain.contains(QStringLiteral("Grüße aus Köln")));
}

struct DateCase {
    const char* name;
    std::optional<std::string> stored;
    const char* shown;
};

void PrintTo(const DateCase& c, std::ostream* out)
{
    *out << c.name;
}

class EntryDate : public MessageChain, public ::testing::WithParamInterface<DateCase> {};

TEST_P(EntryDate, ShowsLocalTimeWithAFractionOnlyWhenThereIsOne)
{
    // Sets the zone that the expected local times below are based on, so the results do not depend
    // on the host's zone.
    const ScopedTz zone(BerlinRules);
    bd::Message message = stored(ConversationReplyId);
    // Both dates are set to the same value so that one expected string covers Created and
    // Modified; the absent case clears both.
    message.clear_message_creation_date();
    if (GetParam().stored) {
        message.set_message_creation_date(*GetParam().stored);
        message.set_message_modification_date(*GetParam().stored);
    } else {
        message.clear_message_modification_date();
    }
    const QString entry = FormatMessageReplyContent(message);
    EXPECT_EQ(HeaderLine(entry, "Created"), QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(HeaderLine(entry, "Modified"), QString::fromUtf8(GetParam().shown));
}

// The expected times treat stored dates as UTC: 08:15 becomes 09:15 in winter (+1) and 12:00
// becomes 14:00 in summer (+2). A .25 fraction is shown with six digits, and an absent or
// unreadable date leaves the line with an empty value.
INSTANTIATE_TEST_SUITE_P(
    Berlin, EntryDate,
    ::testing::Values(DateCase{"winter, whole second", std::string("2026-03-02 08:15:00"), "2026-03-02 09:15:00"},
                      DateCase{"quarter second", std::string("2026-03-02 09:00:00.25"), "2026-03-02 10:00:00.250000"},
                      DateCase{"summer", std::string("2026-07-01 12:00:00"), "2026-07-01 14:00:00"},
                      DateCase{"absent", std::nullopt, ""},
                      DateCase{"unreadable", std::string("yesterday"), ""}));

TEST_F(MessageChain, AddresseeLookUpIsTheSameRequestForEitherOptionAndEmptyWhenItFails)
{
    const bd::Message opening = stored(ConversationOpeningId);
    // Including or excluding the session user is expected to send the same request, with no user
    // id in it, and to return the same single Cc user.
    const bd::Users included = SelectMessageUsers(opening, bd::Message::CC, IncludeSessionUser);
    const bd::Users excluded = SelectMessageUsers(opening, bd::Message::CC, ExcludeSessionUser);
    ASSERT_EQ(included.user_size(), 1);
    EXPECT_EQ(included.user(0).user_id(), testserver::CcUserId);
    EXPECT_EQ(excluded.SerializeAsString(), included.SerializeAsString());
    const auto requests = sent<bd::SelectMessageUserRequest>(common::SelectMessageUser);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].SerializeAsString(), requests[1].SerializeAsString());
    EXPECT_EQ(requests[0].message_user_message_id(), ConversationOpeningId);
    EXPECT_EQ(requests[0].message_user_field(), bd::Message::CC);
    EXPECT_FALSE(requests[0].has_message_user_user_id());

    // After a failed look-up the result is empty. The entry keeps its To line with an empty value
    // and drops the Cc line entirely.
    breakOperation(common::SelectMessageUser);
    EXPECT_EQ(SelectMessageUsers(opening, bd::Message::TO, IncludeSessionUser).user_size(), 0);
    const QString entry = FormatMessageReplyContent(opening);
    EXPECT_EQ(HeaderLine(entry, "To"), QString());
    EXPECT_EQ(HeaderLine(entry, "Cc"), std::nullopt);
}

TEST_F(MessageChain, DisplayReplacesTheWholeViewWithTheRenderedConversation)
{
    // Text already in the reader must be gone afterwards, which shows that display replaces the
    // content rather than appending to it.
    m_viewer.textReader()->setPlainText(QStringLiteral("left over"));
    m_viewer.displayMessageChain(stored(ConversationAnswerId), false, false, false, false);
    const QString shown = m_viewer.textReader()->toPlainText();
    EXPECT_FALSE(shown.contains(QStringLiteral("left over")));
    // Positions in the plain text confirm the rendered order: the answer first, then the opening,
    // then the reply.
    const qsizetype answer = shown.indexOf(QStringLiteral("Then we go ahead."));
    const qsizetype opening = shown.indexOf(QStringLiteral("Here is the plan."));
    const qsizetype reply = shown.indexOf(QStringLiteral("Looks good."));
    EXPECT_GE(answer, 0);
    EXPECT_LT(answer, opening);
    EXPECT_LT(opening, reply);
    EXPECT_TRUE(shown.contains(QStringLiteral("Cc: Copley, Cora")));
}

// Re-exports the mixin's protected filter widgets so the test can read their text and state.
class MixinProbe : public MessageReaderMixin {
public:
    using MessageReaderMixin::m_filterContentsCopiedToClipboardCheckBox;
    using MessageReaderMixin::m_filterContentsExportedToPdfFileCheckBox;
    using MessageReaderMixin::m_filterContentsExportedToTextFileCheckBox;
    using MessageReaderMixin::m_filterContentsLabel;
    using MessageReaderMixin::m_filterContentsPrintedCheckBox;
};

TEST(MessageReaderMixin, OffersFourUncheckedFiltersUnderAReaderThatSelectsNothing)
{
    MixinProbe mixin;
    EXPECT_EQ(mixin.m_filterContentsLabel->text(), QStringLiteral("Display messages that can be"));
    const std::vector<std::pair<QCheckBox*, const char*>> boxes{
        {mixin.m_filterContentsCopiedToClipboardCheckBox, "Copied to the Clipboard"},
        {mixin.m_filterContentsExportedToTextFileCheckBox, "Exported to a Text File"},
        {mixin.m_filterContentsExportedToPdfFileCheckBox, "Exported to a PDF File"},
        {mixin.m_filterContentsPrintedCheckBox, "Printed"},
    };
    for (const auto& [box, text] : boxes) {
        EXPECT_EQ(box->text(), QString::fromUtf8(text));
        EXPECT_FALSE(box->isChecked());
    }
    // The reader is expected to be read-only and to take no text interaction, so nothing in it can
    // be selected.
    TextReader* reader = mixin.textReader();
    EXPECT_TRUE(reader->isReadOnly());
    EXPECT_EQ(reader->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_EQ(reader->document()->defaultFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(reader->document()->defaultFont().pointSize(), 10);
    // The document follows the reader: its pictures load through the reader.
    EXPECT_EQ(reader->document()->parent(), reader);
}

// Bodies of another user's making, each with tables nested as deep as they
// may be and left open: one entry's open tables go on in the next.
QString OpenTables(const char* word)
{
    QString html;
    // For word "own", level 1 adds "<table border=1><tr><td>own1 ", and so on up to
    // MaxTableNesting. No table is ever closed, so the next text lands in the innermost cell.
    for (int level = 1; level <= utils::MaxTableNesting; ++level)
        html += QStringLiteral("<table border=1><tr><td>%1%2 ").arg(QLatin1String(word)).arg(level);
    return html;
}

struct JoinCase {
    const char* name;
    QString own;
    QString chain;
};

void PrintTo(const JoinCase& c, std::ostream* out)
{
    *out << c.name;
}

class ChainTables : public ::testing::TestWithParam<JoinCase> {};

TEST_P(ChainTables, NestNoDeeperThanTheBoundAcrossEntries)
{
    const JoinCase& c = GetParam();
    // However deep each part leaves its tables open, the joined result must not nest deeper than
    // MaxTableNesting. Every marker cell's text must still survive when the HTML is parsed.
    const QString whole = MessageViewer::joinMessageChain(c.own, c.chain);
    EXPECT_LE(tabledepth::DeepestTable(whole), utils::MaxTableNesting);
    const QString text = QTextDocumentFragment::fromHtml(whole).toPlainText();
    for (int level = 1; level <= utils::MaxTableNesting; ++level) {
        for (const char* word : {"own", "chain"})
            EXPECT_TRUE(text.contains(QStringLiteral("%1%2").arg(QLatin1String(word)).arg(level))) << word << level;
    }
}

// The second and third cases put both sets of open tables into one part, so the bound must hold
// inside a single part and when the other part is empty.
INSTANTIATE_TEST_SUITE_P(Table, ChainTables, ::testing::Values(
    JoinCase{"own and chain", OpenTables("own"), OpenTables("chain")},
    JoinCase{"own alone", OpenTables("own") + OpenTables("chain"), QString()},
    JoinCase{"chain alone", QString(), OpenTables("own") + OpenTables("chain")}));

} // namespace

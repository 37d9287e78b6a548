/*
 * Checks how audit events reach the system log: calling an event returns its whole line, while the
 * line the fixture's catcher records must fit LogEvent::SystemLogLineLimit. To fit, the cs1 value
 * is cut and a count of what was left out is appended, and everything before cs1 and from cs1Label
 * on is kept. Parameterised tests drive a folder select with many ids and a document update with a
 * long escaped name. They check that the cut lands after a whole id, a whole UTF-8 character and a
 * whole backslash escape. Two tests bind a datagram socket on the system log path when no logger
 * holds it, route ACE logging to syslog, read the datagram back, and restore stderr logging before
 * asserting.
 */
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <QString>

#include <gtest/gtest.h>

#include "auditbodies.h"
#include "auditfixture.h"
#include "logonlogevents.h"
#include "selectlogevents.h"
#include "updatelogevents.h"

namespace {

// The path syslog(3) sends datagrams to; SystemLogSocket binds it only when nothing already exists
// there.
constexpr char SystemLogPath[] = "/dev/log";

// Stands in for the system logger: a datagram socket on the system log's
// own path, bound only where no logger is running.
class SystemLogSocket {
public:
    SystemLogSocket()
    {
        // Anything at the path, whether a running logger's socket or any other file, leaves
        // bound() false so the tests skip instead of replacing it.
        struct stat existing {};
        if (::stat(SystemLogPath, &existing) == 0) {
            return;
        }
        // A datagram socket, so each syslog(3) message arrives as one datagram and one recv reads
        // it whole.
        m_socket = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying at most size - 1 bytes leaves the zero-initialised last byte as the terminator.
        std::strncpy(address.sun_path, SystemLogPath, sizeof address.sun_path - 1);
        // A failed socket or bind leaves m_bound false; close() tolerates the -1 descriptor.
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close();
            return;
        }
        // From here on the destructor owns the path and unlinks it.
        m_bound = true;
    }
    ~SystemLogSocket()
    {
        // Only a path this object bound is unlinked, so an unbound instance never removes an
        // existing log socket.
        close();
        if (m_bound) {
            ::unlink(SystemLogPath);
        }
    }

    bool bound() const { return m_bound; }

    // Datagrams until one holds text, or nothing after five seconds of silence.
    std::string receiveHolding(const std::string& text)
    {
        // Loops past datagrams that lack the text, since anything else writing to the path lands
        // on this socket too; the five seconds restart with each datagram.
        for (;;) {
            pollfd ready{m_socket, POLLIN, 0};
            // A return of 0 (timeout) or -1 (error) both end the wait with an empty string, which
            // the callers assert against.
            if (::poll(&ready, 1, 5000) != 1) {
                return {};
            }
            // A datagram longer than this buffer is cut by recv; the lines these tests expect are
            // shorter.
            char buffer[8192];
            const ssize_t size = ::recv(m_socket, buffer, sizeof buffer, 0);
            // An empty or failed read ends the wait as a timeout would.
            if (size <= 0) {
                return {};
            }
            const std::string datagram(buffer, static_cast<std::size_t>(size));
            if (datagram.find(text) != std::string::npos) {
                return datagram;
            }
        }
    }

private:
    void close()
    {
        if (m_socket >= 0) {
            ::close(m_socket);
            // Marking the descriptor -1 makes the destructor's later close() do nothing.
            m_socket = -1;
        }
    }
    int m_socket = -1;
    bool m_bound = false;
};

using SystemLog = audittest::AuditFixture;
using audittest::Bits;
using audittest::SetAuditBits;

// A select of ids 1 to count.
std::string Folders(int count)
{
    // Serialises a SelectFolderReply holding folder ids 1..count, the reply bytes the select event
    // reads its id list from; count 0 gives an empty reply.
    brel::data::SelectFolderReply reply;
    for (int id = 1; id <= count; ++id) {
        reply.add_folder()->set_folder_id(id);
    }
    return reply.SerializeAsString();
}

// Joins ids with ", " in the form the event writes into cs1, e.g. IdList(1, 3) is "1, 2, 3"; from
// > to gives an empty string.
std::string IdList(int from, int to)
{
    std::string list;
    for (int id = from; id <= to; ++id) {
        list += (list.empty() ? "" : ", ") + std::to_string(id);
    }
    return list;
}

// The value of key in a line, up to the next known key.
std::string ValueOf(const std::string& line, const std::string& key, const std::string& next)
{
    // Searching for a leading space and a trailing '=' keeps "cs1" from matching inside
    // "cs1Label=". For "a cs1=1, 2 cs1Label=x" and key cs1, the value starts key.size() + 2 = 5
    // bytes after the space and runs up to " cs1Label", giving "1, 2".
    const auto from = line.find(" " + key + "=");
    const auto to = line.find(" " + next + "=");
    // A missing key, or the next key standing before it, gives an empty value rather than a wrong
    // substring.
    if (from == std::string::npos || to == std::string::npos || to < from) {
        return {};
    }
    return line.substr(from + key.size() + 2, to - from - key.size() - 2);
}

// The parameter is how many folder ids the select returns.
class LongSelect : public SystemLog, public ::testing::WithParamInterface<int> {};

// However many records a select hands out, the system log gets who, where
// and with what result; the list gives way, saying how much of it did.
TEST_P(LongSelect, KeepsTheIdentityAndCountsTheIdsLeftOut)
{
    const int count = GetParam();
    SetAuditBits(Bits({1}));
    SelectFolderLogEvent event(common::SelectFolder, 0, "", 0, 0, Folders(count), nullptr);
    // The returned line is built in full, whatever the logged copy had to give up.
    const std::string line = event();
    EXPECT_EQ(ValueOf(line, "cs1", "cs1Label"), IdList(1, count)) << "the line handed back stays whole";

    ASSERT_EQ(m_catcher.lines.size(), 1U);
    const std::string logged = m_catcher.lines.front().text;
    EXPECT_LE(logged.size(), LogEvent::SystemLogLineLimit);
    // Everything before cs1 must reach the log unchanged.
    EXPECT_EQ(logged.substr(0, logged.find(" cs1=")), line.substr(0, line.find(" cs1=")));
    EXPECT_EQ(logged.substr(logged.find(" cs1Label=")), line.substr(line.find(" cs1Label=")))
        << "everything after the list, outcome, shost, spid and suser among it, reaches the log";

    const std::string list = ValueOf(logged, "cs1", "cs1Label");
    // The last marker is taken, so ids themselves can never be mistaken for it.
    const auto more = list.rfind("... (+");
    ASSERT_NE(more, std::string::npos) << list;
    ASSERT_GT(more, 0U) << "as many ids as fit are kept";
    // Dropping the ", " before the marker leaves only ids; the commas plus one give their count,
    // e.g. "1, 2, 3" has two commas and three ids, which must be 1 to 3 in order.
    const std::string kept = list.substr(0, more - 2);
    const int keptCount = static_cast<int>(std::count(kept.begin(), kept.end(), ',')) + 1;
    EXPECT_EQ(kept, IdList(1, keptCount));
    // E.g. with 500 ids and 300 kept, the list must end ", ... (+200 more)".
    EXPECT_EQ(list.substr(more - 2), ", ... (+" + std::to_string(count - keptCount) + " more)");
    // Fails when the logged line is 12 or more bytes under the limit, meaning the cut left room
    // unused.
    EXPECT_GT(logged.size() + 12, LogEvent::SystemLogLineLimit) << "no more ids left out than needed";
}

// Both counts are large enough that the test expects the marker to appear.
INSTANTIATE_TEST_SUITE_P(Ids, LongSelect, ::testing::Values(500, 5000));

TEST_F(SystemLog, ShortLineIsLoggedAsItStands)
{
    SetAuditBits(Bits({1}));
    // Twenty ids are few enough that the whole line fits the limit.
    SelectFolderLogEvent event(common::SelectFolder, 0, "", 0, 0, Folders(20), nullptr);
    const std::string line = event();
    ASSERT_EQ(m_catcher.lines.size(), 1U);
    EXPECT_EQ(m_catcher.lines.front().text, line);
    // The spaces on both sides make sure the full list is there and is not a cut prefix of it.
    EXPECT_NE(line.find(" cs1=" + IdList(1, 20) + " "), std::string::npos);
}

// The parameter is the number of leading 'x' bytes. Shifting 0 to 3 bytes moves the four-byte
// escaped unit "é\=" across every offset relative to where the cut falls.
class LongName : public SystemLog, public ::testing::WithParamInterface<int> {};

// A name another user chose cannot push the identity out either. Whatever
// byte the cut would fall on, it splits neither a character nor an escape.
TEST_P(LongName, GivesWayWithoutSplittingACharacterOrAnEscape)
{
    std::string name(static_cast<std::size_t>(GetParam()), 'x');
    while (name.size() < 6000) {
        name += "\xc3\xa9=";  // é and an equals sign, stored as "é\="
    }
    SetAuditBits(Bits({4, 14}));
    UpdateDocumentLogEvent event(common::UpdateDocument, 0, auditbody::UpdateDocument(5, name, ""), 0, 0,
                                 auditbody::ReturnCode<brel::data::UpdateDocumentReply>(1), nullptr);
    const std::string line = event();
    const std::string whole = ValueOf(line, "cs1", "cs1Label");
    // The escaped value is longer than the name because each '=' gains a backslash.
    ASSERT_GT(whole.size(), name.size());

    ASSERT_EQ(m_catcher.lines.size(), 1U);
    const std::string logged = m_catcher.lines.front().text;
    EXPECT_LE(logged.size(), LogEvent::SystemLogLineLimit);
    EXPECT_EQ(logged.substr(logged.find(" cs1Label=")), line.substr(line.find(" cs1Label=")));
    const std::string value = ValueOf(logged, "cs1", "cs1Label");
    const auto more = value.rfind("... (+");
    ASSERT_NE(more, std::string::npos);
    // For names the marker follows the kept bytes directly, with no ", " between them.
    const std::string kept = value.substr(0, more);
    // What is kept must be a byte prefix of the whole escaped value.
    EXPECT_EQ(whole.compare(0, kept.size(), kept), 0);
    // Here the count is in bytes, the whole value's length less the kept prefix.
    EXPECT_EQ(value.substr(more), "... (+" + std::to_string(whole.size() - kept.size()) + " more bytes)");
    // Decoding and re-encoding changes a truncated UTF-8 sequence, so a mismatch means the cut
    // fell inside é.
    EXPECT_EQ(QString::fromUtf8(kept.data(), static_cast<int>(kept.size())).toUtf8().toStdString(), kept)
        << "a character cut in two";
    // Counts the trailing backslashes. An odd count means the last escape lost the character it
    // escapes: a prefix ending "é\" fails, while one ending "é\=" has none and passes.
    const auto lastOther = kept.find_last_not_of('\\');
    const auto backslashes = kept.size() - (lastOther == std::string::npos ? 0 : lastOther + 1);
    EXPECT_EQ(backslashes % 2, 0U) << "an escape cut in two";
}

INSTANTIATE_TEST_SUITE_P(EveryCutPosition, LongName, ::testing::Values(0, 1, 2, 3));

TEST_F(SystemLog, LineReachesTheSystemLog)
{
    SystemLogSocket logger;
    if (!logger.bound()) {
        GTEST_SKIP() << "a system logger runs here, or its path cannot be bound";
    }
    // Routes ACE's process-wide log to syslog(3) under this ident, so the event's line goes to the
    // socket bound above.
    ACE_LOG_MSG->open(ACE_TEXT("TessarinAuditTest"), ACE_Log_Msg::SYSLOG, ACE_TEXT("TessarinAuditTest"));
    audittest::SetAuditBits(audittest::Bits({4}));
    TerminateUserSessionLogEvent event(common::TerminateUserSession, 0, "", 66, 0, "", nullptr);
    const std::string line = event();
    ASSERT_FALSE(line.empty());
    // Read before logging is switched back, because the datagram has already been sent by then.
    const std::string datagram = logger.receiveHolding(line);
    // Restored before any ASSERT can return early, so later tests keep logging to stderr.
    ACE_LOG_MSG->open(ACE_TEXT("tessarin_gui_log_test"), ACE_Log_Msg::STDERR);
    ASSERT_FALSE(datagram.empty());
    // syslog(3) frames it as "<priority>timestamp ident[pid]: line"; severity 4 is informational (6), user facility.
    EXPECT_EQ(datagram.rfind("<14>", 0), 0U) << datagram;
    EXPECT_NE(datagram.find("TessarinAuditTest"), std::string::npos);
    // A short line must end the datagram byte for byte, with nothing added after it or cut from
    // it.
    EXPECT_EQ(datagram.substr(datagram.size() - line.size()), line);
}

TEST_F(SystemLog, LongSelectReachesTheSystemLogWithItsIdentity)
{
    SystemLogSocket logger;
    if (!logger.bound()) {
        GTEST_SKIP() << "a system logger runs here, or its path cannot be bound";
    }
    ACE_LOG_MSG->open(ACE_TEXT("TessarinAuditTest"), ACE_Log_Msg::SYSLOG, ACE_TEXT("TessarinAuditTest"));
    SetAuditBits(Bits({1}));
    SelectFolderLogEvent event(common::SelectFolder, 0, "", 0, 0, Folders(5000), nullptr);
    const std::string line = event();
    // The full line cannot be matched because the logged copy is cut, so the wait keys on text in
    // the part before cs1.
    const std::string datagram = logger.receiveHolding("|select folder|");
    ACE_LOG_MSG->open(ACE_TEXT("tessarin_gui_log_test"), ACE_Log_Msg::STDERR);
    ASSERT_FALSE(datagram.empty());
    // The whole datagram, syslog framing included, stays within 2048 bytes.
    EXPECT_LE(datagram.size(), 2048U);
    // The identity and outcome fields after the list survive the real syslog path too.
    EXPECT_EQ(datagram.substr(datagram.find(" cs1Label=")), line.substr(line.find(" cs1Label=")));
}

}  // namespace

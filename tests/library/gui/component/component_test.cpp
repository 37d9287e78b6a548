// The bus bases: hubs pass everything on untouched, managers split replies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abstractservercomponent.h"
#include "abstractviewmanager.h"
#include "component.h"
#include "connector.h"

namespace {

// One received signal. payload keeps the address of the string that reached the slot, so a test
// can tell the caller's own object from a copy.
struct Seen {
    std::string kind;
    int major = 0;
    int minor = 0;
    const std::string* payload = nullptr;
};

// Overrides the three receive slots to append what arrives; a reply's request text and error codes
// are not recorded.
class Recorder : public Component {
public:
    void receiveEvent(const common::Evcode major, const common::Evcode minor, const std::string& event) override {
        seen.push_back({"event", major, minor, &event});
    }
    void receiveReply(const common::Opcode major, const common::Opcode minor, const std::string&,
                      const common::Ercode, const common::Ercode, const std::string& reply) override {
        seen.push_back({"reply", major, minor, &reply});
    }
    void receiveRequest(const common::Opcode major, const common::Opcode minor, const std::string& request) override {
        seen.push_back({"request", major, minor, &request});
    }
    std::vector<Seen> seen;
};

// Both objects live on the test thread, so the default connection calls Recorder directly inside
// each hub.receive call. The three entries are therefore in call order.
TEST(ConnectorTest, PassesEachSignalOnUnchangedAndWithoutCopyingThePayload) {
    Connector hub;
    Recorder below;
    QObject::connect(&hub, &Connector::deliverEvent, &below, &Recorder::receiveEvent);
    QObject::connect(&hub, &Connector::deliverReply, &below, &Recorder::receiveReply);
    QObject::connect(&hub, &Connector::deliverRequest, &below, &Recorder::receiveRequest);

    const std::string event = "CEF:0|line";
    // Built with an explicit length so the leading NUL byte stays in the string.
    const std::string request = std::string("\0\x01raw", 5);
    const std::string reply = "reply bytes";
    hub.receiveEvent(-32, 2, event);
    // The request string is passed as the reply's request text; only the reply payload's address
    // is checked for this call.
    hub.receiveReply(46, -7, request, 0, 0, reply);
    hub.receiveRequest(46, -7, request);

    ASSERT_EQ(below.seen.size(), 3u);
    EXPECT_EQ(below.seen[0].kind, "event");
    EXPECT_EQ(below.seen[0].major, -32);
    EXPECT_EQ(below.seen[0].minor, 2);
    // Pointer equality proves the slot got a reference to the caller's string, not a copy.
    EXPECT_EQ(below.seen[0].payload, &event);
    EXPECT_EQ(below.seen[1].kind, "reply");
    EXPECT_EQ(below.seen[1].minor, -7);
    EXPECT_EQ(below.seen[1].payload, &reply);
    EXPECT_EQ(below.seen[2].kind, "request");
    EXPECT_EQ(below.seen[2].payload, &request);
}

// The listener is wired to all three signals, and the empty result shows the base receive slots
// emit none of them.
TEST(ComponentTest, BaseSlotsIgnoreEverything) {
    Component component;
    Recorder listener;
    QObject::connect(&component, &Component::deliverReply, &listener, &Recorder::receiveReply);
    QObject::connect(&component, &Component::deliverRequest, &listener, &Recorder::receiveRequest);
    QObject::connect(&component, &Component::deliverEvent, &listener, &Recorder::receiveEvent);
    component.receiveEvent(-1, 1, "");
    component.receiveRequest(46, 1, "");
    component.receiveReply(46, 1, "", 0, 0, "");
    EXPECT_TRUE(listener.seen.empty());
}

// Records which of the two processing hooks AbstractViewManager::receiveReply chose, tagging each
// entry with the major opcode, the error codes for errors, and the reply text.
class SplittingManager : public AbstractViewManager {
public:
    void processReply(const common::Opcode major, const common::Opcode, const std::string&,
                      const std::string& reply) override {
        replies.push_back(std::to_string(major) + ":" + reply);
    }
    void processError(const common::Opcode major, const common::Opcode, const std::string&,
                      const common::Ercode majorErcode, const common::Ercode minorErcode,
                      const std::string& reply) override {
        errors.push_back(std::to_string(major) + ":" + std::to_string(majorErcode) + "," +
                         std::to_string(minorErcode) + ":" + reply);
    }
    std::vector<std::string> replies;
    std::vector<std::string> errors;
};

struct SplitCase {
    int majorErcode;
    int minorErcode;
    bool success;
};

class ReplySplitTest : public ::testing::TestWithParam<SplitCase> {};

// For {0, 5}, a non-zero minor code alone sends the reply to processError. For {81, 0}, a non-zero
// major code does the same.
TEST_P(ReplySplitTest, OnlyErrorCodesZeroZeroReachProcessReply) {
    SplittingManager manager;
    manager.receiveReply(46, -3, "request", GetParam().majorErcode, GetParam().minorErcode, "body");
    if (GetParam().success) {
        EXPECT_EQ(manager.replies, std::vector<std::string>{"46:body"});
        EXPECT_TRUE(manager.errors.empty());
    } else {
        EXPECT_TRUE(manager.replies.empty());
        // The reply text travels to the error path too.
        EXPECT_EQ(manager.errors, std::vector<std::string>{"46:" + std::to_string(GetParam().majorErcode) + "," +
                                                           std::to_string(GetParam().minorErcode) + ":body"});
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, ReplySplitTest,
                         ::testing::Values(SplitCase{0, 0, true}, SplitCase{0, 5, false}, SplitCase{-1, 1, false},
                                           SplitCase{1, 1, false}, SplitCase{81, 0, false}));

// Records every request its default handler gets, as "major/minor:text".
class CountingServer : public AbstractServerComponent {
public:
    void defaultRequestHandler(const common::Opcode major, const common::Opcode minor,
                               const std::string& request) override {
        handled.push_back(std::to_string(major) + "/" + std::to_string(minor) + ":" + request);
    }
    std::vector<std::string> handled;
};

// Negative opcodes reach the handler unchanged, and requests arrive in call order.
TEST(AbstractServerComponentTest, EveryRequestGoesToTheDefaultHandler) {
    CountingServer server;
    server.receiveRequest(3, 1, "a");
    server.receiveRequest(-26, -36, "b");
    EXPECT_EQ(server.handled, (std::vector<std::string>{"3/1:a", "-26/-36:b"}));
}

}  // namespace

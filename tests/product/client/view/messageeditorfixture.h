/*
 * Test fixture for message editor windows. SetUp writes the demo conversation into the server
 * store, then requires the client to be ready and logged on. Tests open an editor by sending an
 * open request on the console bus, then look up the visible window with that message id. Each
 * window opened this way reports the requests it delivers into busRequests. Other helpers read
 * back the store, the server's received requests and the prompter's messages, and find panes,
 * actions and buttons by object name. Store reads take the same mutex that SetUp writes under.
 */
#pragma once

// A logged-on client against its own test server holding the demo
// conversation, in which message editors open through the bus the way the
// browser and the reader ask for them.

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <QTextCursor>

#include "consoleview.h"
#include "demomessages.h"
#include "messageeditor.h"
#include "messageeditorview.h"
#include "opcode.h"
#include "openmessagerequest3.pb.h"
#include "prompter.h"
#include "sentrequests.h"
#include "textreader.h"
#include "updatemessagerequest3.pb.h"
#include "windowharness.h"

namespace messageeditortest {

namespace bd = brel::data;

// One request a window delivered: its major opcode and serialized body, with the minor opcode
// dropped.
struct BusRequest {
    int major;
    std::string body;
};

// The editing actions the two panes share, by name.
inline const char* const Shared[] = {"Save", "Undo",  "Cut",     "Copy",             "Paste",           "SelectAll",
                              "Find", "Replace", "ExportToTextFile", "ExportToPdfFile", "Print", "PrintPreview"};

class MessageEditorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            // The store is shared with the server, so the demo data is written while holding its
            // mutex.
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            testserver::AddDemoConversation(client.store());
        }
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
        // Clearing after logOn means messageTexts sees only prompts raised by the test itself.
        client.prompter().calls.clear();
    }

    // A window closed is deleted once the event loop comes round.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    bd::Message stored(int id)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // at throws std::out_of_range for an id not in the store; storeHolds can check first.
        return client.store().messages.at(id);
    }
    bool storeHolds(int id)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return client.store().messages.count(id) != 0;
    }

    // Asks for the editor the way the browser and the reader do: the
    // message, as they hold it, in an open-editor request on the bus.
    void request(const bd::Message& message)
    {
        bd::OpenMessageRequest open;
        *open.mutable_message() = message;
        client.console()->sendRequest(common::OpenMessageEditor, common::DefaultOpcode, open.SerializeAsString());
    }

    MessageEditorView* editorOf(int id) const
    {
        // Closed windows may linger until settle deletes them, so only a visible window with the
        // id counts.
        for (MessageEditorView* editor : client.windows<MessageEditorView>()) {
            if (editor->getMessageId() == id && editor->isVisible())
                return editor;
        }
        return nullptr;
    }

    MessageEditorView* open(const bd::Message& message)
    {
        request(message);
        // The lookup comes straight after sending, so it finds the window only if sendRequest has
        // already shown it; otherwise this returns nullptr.
        MessageEditorView* editor = editorOf(message.message_id());
        if (editor == nullptr)
            return nullptr;
        editor->resize(1280, 720);
        // Only windows opened through this method feed busRequests. The editor is the connection's
        // context, so the connection ends when the window is deleted.
        QObject::connect(editor, &AbstractMainWindow::deliverRequest, editor,
                         [this](int major, int, const std::string& body) { busRequests.push_back({major, body}); });
        return editor;
    }
    // Opens the editor on the store's current copy of message id; at throws for an unknown id.
    MessageEditorView* open(int id) { return open(stored(id)); }

    std::vector<std::string> sentOnBus(int major) const
    {
        std::vector<std::string> bodies;
        for (const BusRequest& sent : busRequests) {
            if (sent.major == major)
                bodies.push_back(sent.body);
        }
        return bodies;
    }

    std::size_t served(int major)
    {
        std::size_t count = 0;
        for (const testserver::Request& received : client.server().requests())
            count += received.majorOpcode == major ? 1 : 0;
        return count;
    }

    // The messages of the update requests the server received, in order.
    std::vector<bd::Message> updates()
    {
        std::vector<bd::Message> messages;
        for (const bd::UpdateMessageRequest& update :
             testserver::SentBodies<bd::UpdateMessageRequest>(client.server(), common::UpdateMessage))
            messages.push_back(update.message());
        return messages;
    }

    static MessageEditor* editorPane(QWidget* window) { return window->findChild<MessageEditor*>(); }
    static TextReader* readerPane(QWidget* window) { return window->findChild<TextReader*>(); }
    static QAction* action(QWidget* window, const char* name)
    {
        // Looks up by objectName and returns nullptr when no action has that name.
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }
    // The filters in the order copy, text file, PDF file, print.
    static QList<QCheckBox*> filters(QWidget* window) { return window->findChildren<QCheckBox*>(); }
    static QPushButton* button(QWidget* window, const char* name)
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // The names from Shared whose action exists and is enabled; a missing action is simply left
    // out of the set.
    static std::set<std::string> enabledActions(QWidget* window)
    {
        std::set<std::string> enabled;
        for (const char* name : Shared) {
            if (QAction* found = action(window, name); found != nullptr && found->isEnabled())
                enabled.insert(name);
        }
        return enabled;
    }

    static void type(QWidget* window, const QString& text)
    {
        // Appends at the end of the editor's document through a cursor, not through key events,
        // wherever the visible cursor is.
        QTextCursor cursor(editorPane(window)->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }

    static void focusIn(QWidget* pane)
    {
        // sendEvent delivers this FocusIn synchronously to the pane, without calling setFocus.
        QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(pane, &event);
    }

    std::vector<QString> messageTexts()
    {
        std::vector<QString> texts;
        for (const utils::ScriptedPrompter::Call& call : client.prompter().calls) {
            if (call.kind == utils::ScriptedPrompter::Kind::Message)
                texts.push_back(call.text);
        }
        return texts;
    }

    // Looks up the key in the MessageEditorView translation context; with no translator installed,
    // Qt returns the key itself.
    static QString english(const char* key) { return QCoreApplication::translate("MessageEditorView", key); }

    harness::WindowHarness client;
    // Requests in the order the windows delivered them.
    std::vector<BusRequest> busRequests;
};

} // namespace messageeditortest

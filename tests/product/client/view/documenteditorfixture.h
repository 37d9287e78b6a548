#pragma once

// A logged-on client with one document browser, from which documents open
// in their editor windows through the bus and the editor manager: the
// demo user's own documents under chosen permissions, and the other user's
// notes through his key under chosen permissions and session duration.

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include <QAction>
#include <QCoreApplication>
#include <QTextCursor>
#include <QToolBar>

#include "applicationcomponent.h"
#include "connector.h"
#include "democontent.h"
#include "documentbrowserview.h"
#include "documenteditor.h"
#include "documenteditorview.h"
#include "evcode.h"
#include "windowharness.h"

namespace editorfixture {

namespace bd = brel::data;

inline constexpr std::uint32_t V = 1U << 0;
inline constexpr std::uint32_t U = 1U << 1;
inline constexpr std::uint32_t CF = 1U << 7;
inline constexpr std::uint32_t CT = 1U << 8;
inline constexpr std::uint32_t ET = 1U << 9;
inline constexpr std::uint32_t EP = 1U << 10;
inline constexpr std::uint32_t P = 1U << 11;

// Every action the permissions switch, by name.
inline const char* const Switched[] = {"Save",  "ExportToTextFile", "ExportToPdfFile", "Print",   "PrintPreview",
                                "Undo",  "Redo",             "Cut",             "Copy",    "Paste",
                                "SelectAll", "Find",         "Replace",         "Bold",    "CheckSpelling",
                                "Options"};

class DocumentEditorViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
        ASSERT_TRUE(client.trigger("DocumentBrowser"));
        ASSERT_EQ(client.windows<DocumentBrowserView>().size(), 1U);
        browser = client.windows<DocumentBrowserView>().front();
        client.prompter().calls.clear();
    }

    // A window closed is deleted once the event loop comes round.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    DocumentEditorView* editorOf(int documentId)
    {
        for (DocumentEditorView* editor : client.windows<DocumentEditorView>()) {
            if (editor->getDocument()->document_id() == documentId)
                return editor;
        }
        return nullptr;
    }

    // Opens one of the demo user's own documents from the browser, under
    // these permissions of its descriptor.
    DocumentEditorView* openOwn(int documentId, std::uint32_t permissions)
    {
        bd::Document document;
        {
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            bd::Document& stored = client.store().documents.at(documentId);
            stored.mutable_document_security_descriptor()->set_permissions(permissions);
            stored.mutable_document_security_descriptor()->set_session_duration(0);
            document = stored;
        }
        browser->openDocument(document);
        return editorOf(documentId);
    }

    // Opens the other user's notes through his key, under these permissions
    // and this session duration of the key.
    DocumentEditorView* openKeyed(std::uint32_t permissions, std::int32_t sessionDuration = 0)
    {
        bd::DocumentKey key;
        {
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            for (bd::DocumentKey& stored : client.store().documentKeys) {
                if (stored.document_key_document().document_id() == testserver::OtherNotesDocumentId &&
                    stored.document_key_user().user_id() == 1) {
                    stored.mutable_document_key_security_descriptor()->set_permissions(permissions);
                    stored.mutable_document_key_security_descriptor()->set_session_duration(sessionDuration);
                    key = stored;
                }
            }
        }
        browser->openDocumentKey(key);
        return editorOf(testserver::OtherNotesDocumentId);
    }

    bd::Document stored(int documentId)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return client.store().documents.at(documentId);
    }

    static QAction* action(QWidget* window, const char* name)
    {
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }
    static DocumentEditor* editorWidget(QWidget* window) { return window->findChild<DocumentEditor*>(); }
    static QToolBar* bar(QWidget* window, const char* name)
    {
        return window->findChild<QToolBar*>(QString::fromLatin1(name));
    }

    static std::set<std::string> enabledActions(QWidget* window)
    {
        std::set<std::string> enabled;
        for (const char* name : Switched) {
            QAction* found = action(window, name);
            if (found != nullptr && found->isEnabled())
                enabled.insert(name);
        }
        return enabled;
    }

    static void type(QWidget* window, const QString& text)
    {
        QTextCursor cursor(editorWidget(window)->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }

    void tick()
    {
        emit client.application().getExecutiveConnector()->deliverEvent(common::TimeoutEvent, common::DefaultEvent,
                                                                        std::string());
    }

    harness::WindowHarness client;
    DocumentBrowserView* browser = nullptr;
};

}  // namespace editorfixture

// The document editor manager through the whole client: the options event
// for every editor, the editors of a deleted document, and a key pinned to
// an earlier revision.

#include <gtest/gtest.h>

#include <mutex>

#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include "contentservice.h"
#include "deletedocumentreply3.pb.h"
#include "documenteditorfixture.h"
#include "serverreplies.h"
#include "settings.h"

namespace {

using namespace editorfixture;

using DocumentEditorManagerTest = DocumentEditorViewTest;

TEST_F(DocumentEditorManagerTest, OptionsEventRearrangesOnlyTheOwnersEditors)
{
    // One editor is opened on its own document and another through a key; the options event should
    // rearrange only the first.
    DocumentEditorView* own = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    DocumentEditorView* keyed = openKeyed(V | U | CF | CT);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(keyed, nullptr);
    // Every dialog is accepted and a Yes answer is queued for a message box, so the Options action
    // runs to the end without input.
    client.prompter().onDialog = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    client.prompter().buttons.push_back(QMessageBox::Yes);
    // The stored area 8 is Qt::BottomToolBarArea; the setting is removed right after the trigger
    // so later tests see the default again.
    Settings::instance()->setValue(QStringLiteral("DocumentEditor/Options/FormattingToolBarArea"), 8);
    ASSERT_TRUE(client.trigger("Options", own));
    Settings::instance()->remove(QStringLiteral("DocumentEditor/Options/FormattingToolBarArea"));
    EXPECT_EQ(own->toolBarArea(bar(own, "FormattingToolBar")), Qt::BottomToolBarArea);
    // The keyed editor keeps its toolbar at the top, and its Options action stays disabled.
    EXPECT_EQ(keyed->toolBarArea(bar(keyed, "FormattingToolBar")), Qt::TopToolBarArea);
    EXPECT_FALSE(action(keyed, "Options")->isEnabled());
}

TEST_F(DocumentEditorManagerTest, SuccessfulDeleteClosesTheEditorAndARefusedOneDoesNot)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    // The QPointer turns null once the window is destroyed, so the test can tell whether the
    // delete closed it without touching a dangling pointer.
    const QPointer<DocumentEditorView> alive(window);
    const bd::Document document = stored(testserver::DemoWelcomeDocumentId);

    // This handler answers the delete with an SQL diagnostic instead of success; with an Ok queued
    // for the message box, the editor must survive and the document must stay in the store.
    const auto refuse = [](const testserver::Request&) {
        bd::DeleteDocumentReply reply;
        reply.mutable_sql_diag_rec()->set_sqlc(testserver::PackSqlstate("23503"));
        return testserver::Answer(reply);
    };
    client.server().setHandler(common::DeleteDocument, refuse);
    client.prompter().buttons.push_back(QMessageBox::Ok);
    browser->deleteDocument(document);
    settle();
    EXPECT_FALSE(alive.isNull());
    EXPECT_EQ(stored(testserver::DemoWelcomeDocumentId).document_id(), testserver::DemoWelcomeDocumentId);

    // The second attempt runs with a ContentService built on the same server and store; afterwards
    // the editor must be gone and the document absent.
    testserver::ContentService again(client.server(), client.store());
    client.prompter().buttons.push_back(QMessageBox::Ok);
    browser->deleteDocument(document);
    settle();
    EXPECT_TRUE(alive.isNull());
    // The store is read while holding the server's store mutex, the same lock taken when a later
    // test edits the store.
    const std::lock_guard<std::mutex> lock(client.server().storeMutex());
    EXPECT_EQ(client.store().documents.count(testserver::DemoWelcomeDocumentId), 0U);
}

// Raising alone leaves a minimized editor on the task bar: opening the
// document again brings it back as it was, maximized.
TEST_F(DocumentEditorManagerTest, OpeningTheDocumentAgainBringsAMinimizedEditorBack)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    window->showMaximized();
    // The minimized flag is added on top of the maximized state, so reopening must clear only the
    // minimized part and leave the window maximized.
    window->setWindowState(window->windowState() | Qt::WindowMinimized);
    ASSERT_TRUE(window->isMinimized());

    // Opening the same document again must return the existing editor, not a new one.
    EXPECT_EQ(openOwn(testserver::DemoWelcomeDocumentId, 0xFFF), window);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isMaximized());
}

// A key pinned to an earlier revision opens that revision.
TEST_F(DocumentEditorManagerTest, KeyPinnedToARevisionOpensThatRevision)
{
    {
        // The edits sit in their own scope so the lock is released before the editor is opened.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // A copy of the current document, with a different body and a closed system period, is
        // stored as a revision. Every key for that document is then pinned to the period's start,
        // so the key must resolve to the revision and not to the current body.
        bd::Document earlier = client.store().documents.at(testserver::OtherNotesDocumentId);
        earlier.set_document_body("<p>As it was.</p>");
        earlier.mutable_sys_period()->set_from("2026-01-01 10:00:00");
        earlier.mutable_sys_period()->set_to("2026-01-02 10:00:00");
        client.store().revisions.push_back(earlier);
        for (bd::DocumentKey& key : client.store().documentKeys) {
            if (key.document_key_document().document_id() == testserver::OtherNotesDocumentId)
                key.set_document_key_document_revision("2026-01-01 10:00:00");
        }
    }
    DocumentEditorView* window = openKeyed(V);
    ASSERT_NE(window, nullptr);
    // The editor must show the revision's body, with its markup removed by toPlainText.
    EXPECT_EQ(editorWidget(window)->document()->toPlainText().toStdString(), "As it was.");
}

} // namespace

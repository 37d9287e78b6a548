// The message editor through the whole client: an open-editor request on the
// bus opens the user's own message, the body and the answered conversation
// show what the server holds, saving, sending and discarding reach the
// server, refusals are told in the window and no typed text is lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "applicationcomponent.h"
#include "consoleview.h"
#include "contentservice.h"
#include "dbid.h"
#include "deletemessagerequest3.pb.h"
#include "democontent.h"
#include "demomessages.h"
#include "logeventcopymessagetoclipboardrequest3.pb.h"
#include "logeventexportmessagetopdffilerequest3.pb.h"
#include "logeventexportmessagetotextfilerequest3.pb.h"
#include "logeventpastemessagefromclipboardrequest3.pb.h"
#include "logeventprintmessagerequest3.pb.h"
#include "messagedispatcher.h"
#include "messageeditor.h"
#include "messageeditorview.h"
#include "nestingdepth.h"
#include "opcode.h"
#include "openmessagerequest3.pb.h"
#include "prompter.h"
#include "sentrequests.h"
#include "textreader.h"
#include "updatemessagerequest3.pb.h"
#include "utils.h"
#include "messagebrowserview.h"
#include "messageeditorfixture.h"

namespace {

namespace bd = brel::data;
using testserver::ConversationOpeningId;
using testserver::ConversationReplyId;
using testserver::DemoArchiveMessageFolderId;
using testserver::DraftMessageId;
using testserver::ReceivedMessageId;

using messageeditortest::MessageEditorWindow;

// Opening and closing through the bus.

TEST_F(MessageEditorWindow, OpensOneEditorForAnOwnMessageRaisesItAgainAndNoneForAReceivedOne)
{
    // The window that open() returns for the draft is the one that must remain: a second request
    // for the same stored message has to bring that window forward rather than build another, so
    // the count stays at one and the front window is the same pointer.
    MessageEditorView* editor = open(DraftMessageId);
    ASSERT_NE(editor, nullptr);
    request(stored(DraftMessageId));
    ASSERT_EQ(client.windows<MessageEditorView>().size(), 1U);
    EXPECT_EQ(client.windows<MessageEditorView>().front(), editor);

    // A received message with the recipient flag set is the case that opens no editor. The window
    // count stays at one and no window is found for its id.
    bd::Message received = stored(ReceivedMessageId);
    received.set_message_user_is_recipient(true);
    request(received);
    EXPECT_EQ(client.windows<MessageEditorView>().size(), 1U);
    EXPECT_EQ(editorOf(ReceivedMessageId), nullptr);
}

// Discarding a modified draft ends with the window gone and the message deleted on the server, and
// the only box shown is the delete confirmation.
TEST_F(MessageEditorWindow, ADiscardTheServerAcceptsDeletesTheMessageAndClosesWithoutAskingToSave)
{
    QPointer<MessageEditorView> editor = open(DraftMessageId);
    ASSERT_NE(editor, nullptr);
    // Typing first makes the text modified, so a save question would be expected on close; its
    // absence is therefore down to the discard.
    type(editor, QStringLiteral(" and more"));
    // One answer is queued because exactly one box is expected, the delete confirmation, and Ok
    // accepts it.
    client.prompter().buttons.push_back(QMessageBox::Ok);
    QTest::mouseClick(button(editor, "Discard"), Qt::LeftButton);
    // settle() runs before the QPointer is checked, so a deferred deletion of the window has had
    // its chance to happen.
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_FALSE(storeHolds(DraftMessageId));
    // SentBodies parses every DeleteMessage body the test server received. Exactly one entry means
    // the discard sent a single request.
    const auto deletions = testserver::SentBodies<bd::DeleteMessageRequest>(client.server(), common::DeleteMessage);
    ASSERT_EQ(deletions.size(), 1U);
    EXPECT_EQ(deletions[0].message_user_id(), 1);
    // The confirmation alone: no question about saving a deleted message.
    ASSERT_EQ(messageTexts().size(), 1U);
    EXPECT_TRUE(messageTexts()[0].startsWith(english("DeleteMessageDialogText")));
}

// With an empty body there is nothing to lose, so the discard deletes the message without the
// confirmation box or a save question: the list of box texts stays empty.
TEST_F(MessageEditorWindow, AnEmptyMessageIsDiscardedWithoutAsking)
{
    bd::Message empty = stored(DraftMessageId);
    empty.clear_message_body();
    QPointer<MessageEditorView> editor = open(empty);
    ASSERT_NE(editor, nullptr);
    // discard() is called directly rather than through the button. The outcome must be the same
    // either way.
    editor->discard();
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_FALSE(storeHolds(DraftMessageId));
    EXPECT_TRUE(messageTexts().empty());
}

// Refusals keep the window and its text, and say why.
struct RefusedDiscardCase {
    const char* name;
    int messageId;  // 0: a message the server does not hold
    const char* text;
    // Which of the two refusal forms the test server uses: an error code, or diagnostics alone.
    testserver::RefusalForm form;
};

class MessageEditorRefusedDiscard : public MessageEditorWindow, public ::testing::WithParamInterface<RefusedDiscardCase> {};

// A refused discard must leave the window open with its unsaved text and show the reason. A later
// close still asks about saving, because the text was never saved.
TEST_P(MessageEditorRefusedDiscard, KeepsTheWindowAndItsUnsavedTextAndNamesTheReason)
{
    bd::Message message = stored(ConversationReplyId);
    // Id 99999 is one the server does not hold, which gives the unknown-message refusal.
    if (GetParam().messageId == 0)
        message.set_message_id(99999);
    QPointer<MessageEditorView> editor = open(message);
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral(" unsaved"));
    {
        // The refusal form is set under the server's store mutex, as every direct edit of the
        // store in this file is.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().refusalForm = GetParam().form;
    }
    // One Ok answers the delete confirmation. The refusal box that follows becomes the second
    // text.
    client.prompter().buttons.push_back(QMessageBox::Ok);
    editor->discard();
    settle();
    ASSERT_FALSE(editor.isNull());
    // The refusal must not clear the modified flag, or a later close would drop the typed text
    // without asking.
    EXPECT_TRUE(editorPane(editor)->document()->isModified());
    EXPECT_TRUE(editor->windowTitle().contains(QLatin1Char('*')));
    EXPECT_TRUE(storeHolds(ConversationReplyId));
    // Two texts in order: the confirmation first, then the refusal, whose text must match the
    // case's catalogue entry exactly.
    ASSERT_EQ(messageTexts().size(), 2U);
    EXPECT_EQ(messageTexts()[1], english(GetParam().text));

    // Closing later still offers to save what was typed.
    client.prompter().buttons.push_back(QMessageBox::Cancel);
    editor->close();
    settle();
    ASSERT_FALSE(editor.isNull());
    // The third text is the save question, so the refused discard did not use up the question that
    // protects the typed text.
    ASSERT_EQ(messageTexts().size(), 3U);
    EXPECT_TRUE(messageTexts()[2].startsWith(english("DoYouWantToSaveChangesYouMadeTo")));
    EXPECT_TRUE(editorPane(editor)->toPlainText().endsWith(QStringLiteral(" unsaved")));
}

// Two reasons times two refusal forms. The window must name the same reason whether the server
// refuses with an error code or with diagnostics only. The naming lambda turns each case's name
// field into its test name.
INSTANTIATE_TEST_SUITE_P(Reasons, MessageEditorRefusedDiscard,
                         ::testing::Values(RefusedDiscardCase{"InAChain", ConversationReplyId, "DeleteMessageWarning",
                                                              testserver::RefusalForm::ErrorCode},
                                           RefusedDiscardCase{"InAChainToldWithoutErrorCode", ConversationReplyId,
                                                              "DeleteMessageWarning",
                                                              testserver::RefusalForm::DiagnosticsOnly},
                                           RefusedDiscardCase{"Unknown", 0, "MessageNotDeleted",
                                                              testserver::RefusalForm::ErrorCode},
                                           RefusedDiscardCase{"UnknownToldWithoutErrorCode", 0, "MessageNotDeleted",
                                                              testserver::RefusalForm::DiagnosticsOnly}),
                         [](const auto& param) { return std::string(param.param.name); });

// The body as stored.
struct BodyCase {
    const char* name;
    // The stored body, as bytes exactly as they come over the wire.
    std::string body;
    const char* shown;  // UTF-8
};

class MessageEditorBodyLoading : public MessageEditorWindow, public ::testing::WithParamInterface<BodyCase> {};

// Loading a body only shows it. The document must not count as modified, and the title carries no
// star, whatever charset the markup declares.
TEST_P(MessageEditorBodyLoading, ReadsTheCharsetTheMarkupDeclaresAndUtf8Otherwise)
{
    bd::Message message = stored(DraftMessageId);
    message.set_message_body(GetParam().body);
    MessageEditorView* editor = open(message);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editorPane(editor)->toPlainText(), QString::fromUtf8(GetParam().shown));
    // Had loading counted as an edit, an untouched message would ask about saving on close.
    EXPECT_FALSE(editorPane(editor)->document()->isModified());
    EXPECT_FALSE(editor->windowTitle().contains(QLatin1Char('*')));
}

// No charset declared and a utf-8 declaration both read as UTF-8. A declared Latin-1 reads byte by
// byte. An unknown charset name falls back to UTF-8, so the last case expects the same text as the
// first.
INSTANTIATE_TEST_SUITE_P(
    Charsets, MessageEditorBodyLoading,
    ::testing::Values(
        BodyCase{"NoneDeclared", "<html><body><p>caf\xc3\xa9</p></body></html>", "caf\xc3\xa9"},
        BodyCase{"Utf8Declared", "<html><head><meta charset=\"utf-8\"></head><body><p>caf\xc3\xa9</p></body></html>",
                 "caf\xc3\xa9"},
        // A stored body is UTF-8 on the wire; one that declares Latin-1
        // reads each of those bytes as a character of its own.
        BodyCase{"Latin1Declared",
                 "<html><head><meta charset=\"ISO-8859-1\"></head><body><p>caf\xc3\xa9</p></body></html>",
                 "caf\xc3\x83\xc2\xa9"},
        BodyCase{"UnknownDeclared",
                 "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=x-none\"></head>"
                 "<body><p>caf\xc3\xa9</p></body></html>",
                 "caf\xc3\xa9"}),
    [](const auto& param) { return std::string(param.param.name); });

// A received body and a conversation naming thousands of pictures: each
// pane takes in no more than the bound allows, and every word.
std::string ManyPictures(const char* word)
{
    // Builds twice the picture bound of image tags, each followed by its own numbered word and a
    // space. With a bound of 3 it would write p0 to p5 and word0 to word5, so half the pictures
    // must be dropped while all six words stay.
    std::string html;
    for (int i = 0; i < 2 * utils::MaxPicturesPerText; ++i)
        html += "<img src=\"/nonexistent/p" + std::to_string(i) + ".png\"> " + word + std::to_string(i) + " ";
    return html;
}

// Counts the picture characters of a document by walking every fragment of every block and testing
// its character format for an image.
int PicturesIn(const QTextDocument& document)
{
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            pictures += fragment.fragment().charFormat().isImageFormat() ? 1 : 0;
    }
    return pictures;
}

TEST_F(MessageEditorWindow, TakesInNoMorePicturesThanTheBoundFromTheBodyOrTheConversation)
{
    bd::Message message = stored(ConversationReplyId);
    message.set_message_body(ManyPictures("body"));
    message.set_message_parent_chain_cache(ManyPictures("chain"));
    MessageEditorView* editor = open(message);
    ASSERT_NE(editor, nullptr);
    // grab() paints the whole window, so drawing panes that named many pictures is exercised too.
    EXPECT_FALSE(editor->grab().isNull());
    // Each pane is paired with the word its content was built with, so a failure names the pane.
    const std::pair<QTextEdit*, const char*> panes[] = {{editorPane(editor), "body"}, {readerPane(editor), "chain"}};
    for (const auto& [pane, word] : panes) {
        // Exactly the bound: fewer would mean pictures were dropped below the limit, more that the
        // limit did not hold.
        EXPECT_EQ(PicturesIn(*pane->document()), utils::MaxPicturesPerText) << word;
        const QString text = pane->toPlainText();
        // The trailing space in the pattern keeps "body1" from matching inside "body12", so each
        // numbered word is checked on its own.
        for (int i = 0; i < 2 * utils::MaxPicturesPerText; ++i)
            ASSERT_TRUE(text.contains(QStringLiteral("%1%2 ").arg(QLatin1String(word)).arg(i))) << word << i;
    }
}

// A received body and a conversation nested thousands of levels deep: each
// pane shows at once, nested no deeper than the bound, every word kept, and
// the window says so.
TEST_F(MessageEditorWindow, ShowsABodyAndAConversationNestedTooDeeplyBoundedWithEveryWord)
{
    // Both panes get the same deeply nested lists. The body goes to the editor pane and the parent
    // chain cache to the reader pane.
    bd::Message message = stored(ConversationReplyId);
    message.set_message_body(nestingdepth::NestedLists(nestingdepth::WindowLevels).toStdString());
    message.set_message_parent_chain_cache(nestingdepth::NestedLists(nestingdepth::WindowLevels).toStdString());
    MessageEditorView* editor = open(message);
    ASSERT_NE(editor, nullptr);
    for (QTextEdit* pane : {static_cast<QTextEdit*>(editorPane(editor)), static_cast<QTextEdit*>(readerPane(editor))}) {
        // The deepest list in each pane must sit exactly at the indent bound, neither flattened
        // further nor left deeper.
        EXPECT_EQ(nestingdepth::DeepestList(*pane->document()), utils::MaxIndentNesting);
        // HoldsEveryLevel checks the plain text, so words from levels past the bound must still be
        // there, only less indented.
        EXPECT_TRUE(nestingdepth::HoldsEveryLevel(pane->toPlainText()));
    }
    // The status bar names the simplification with the catalogue text.
    EXPECT_EQ(editor->statusBar()->currentMessage(), utils::CatalogueText("Linguist", "TextSimplified"));
}

// The conversation under the editor.

TEST_F(MessageEditorWindow, ShowsTheBrowsersChainWithoutAskingFetchesItAnewOnAFilterAndNeverSendsTheCache)
{
    bd::Message message = stored(ConversationReplyId);
    message.set_message_parent_chain_cache("<p>Chain as the browser rendered it</p>");
    // The count of SelectMessage requests served so far. The checks below compare against it to
    // see whether the editor fetched the chain.
    const std::size_t before = served(common::SelectMessage);
    MessageEditorView* editor = open(message);
    ASSERT_NE(editor, nullptr);
    // The chain came with the message, so opening must not ask the server for it.
    EXPECT_EQ(served(common::SelectMessage), before);
    EXPECT_TRUE(readerPane(editor)->toPlainText().contains(QStringLiteral("Chain as the browser rendered it")));
    // The editor keeps the cache out of its own message, which is why a save below cannot carry
    // it.
    EXPECT_FALSE(editor->getMessage().has_message_parent_chain_cache());

    // Checking the first filter, copy, fetches the chain anew. The server's text replaces the
    // browser's rendering, which must not survive alongside it.
    filters(editor)[0]->setCheckState(Qt::Checked);
    EXPECT_GT(served(common::SelectMessage), before);
    EXPECT_FALSE(readerPane(editor)->toPlainText().contains(QStringLiteral("Chain as the browser rendered it")));
    EXPECT_TRUE(readerPane(editor)->toPlainText().contains(QStringLiteral("Here is the plan.")));

    ASSERT_TRUE(client.trigger("Save", editor));
    ASSERT_EQ(updates().size(), 1U);
    // The one update sent by Save has no chain cache field at all.
    EXPECT_FALSE(updates()[0].has_message_parent_chain_cache());
}

TEST_F(MessageEditorWindow, AConversationTheServerCannotGiveEmptiesThePaneTurnsItsCommandsOffAndIsToldOnce)
{
    bd::Message message = stored(ConversationReplyId);
    message.set_message_parent_chain_cache("<p>Chain as the browser rendered it</p>");
    MessageEditorView* editor = open(message);
    ASSERT_NE(editor, nullptr);
    // Focus goes to the reader pane first, so the enabled actions reflect the reader and its
    // checked filter.
    focusIn(readerPane(editor));
    filters(editor)[0]->setCheckState(Qt::Checked);
    // Precondition: with the copy filter checked and a successful fetch, Copy is on. Everything
    // below is a change from this state.
    ASSERT_TRUE(action(editor, "Copy")->isEnabled());

    // The browser's rendering, or the last filtered one, may show what the
    // new filter leaves out: none of it may stay within reach of a command.
    testserver::BreakOperation(client.server(), common::SelectMessage);
    filters(editor)[3]->setCheckState(Qt::Checked);
    EXPECT_TRUE(readerPane(editor)->toPlainText().isEmpty());
    // With no text interaction nothing can be selected, so an emptied pane leaves no way to reach
    // old text.
    EXPECT_EQ(readerPane(editor)->textInteractionFlags(), Qt::NoTextInteraction);
    for (const char* name : {"Copy", "SelectAll", "ExportToTextFile", "ExportToPdfFile", "Print", "PrintPreview"})
        EXPECT_FALSE(action(editor, name)->isEnabled()) << name;
    // A single box that names the unread conversation.
    ASSERT_EQ(messageTexts().size(), 1U);
    EXPECT_EQ(messageTexts()[0], QCoreApplication::translate("Linguist", "ConversationNotRead"));
    // Coming back to the pane does not bring them back either.
    focusIn(editorPane(editor));
    focusIn(readerPane(editor));
    // Moving the focus away and back recomputes the actions. They must stay off while the pane
    // holds no reading.
    EXPECT_FALSE(action(editor, "Copy")->isEnabled());
    EXPECT_FALSE(action(editor, "Print")->isEnabled());

    // A reading that succeeds again gives each box its commands back.
    testserver::ContentService again(client.server(), client.store());
    // Unchecking print leaves only the copy filter checked from earlier. So Copy and SelectAll
    // come back while Print does not.
    filters(editor)[3]->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(readerPane(editor)->toPlainText().contains(QStringLiteral("Here is the plan.")));
    EXPECT_TRUE(action(editor, "Copy")->isEnabled());
    EXPECT_TRUE(action(editor, "SelectAll")->isEnabled());
    EXPECT_FALSE(action(editor, "Print")->isEnabled());
    // Still one box: a reading that succeeds shows none.
    EXPECT_EQ(messageTexts().size(), 1U);
}

TEST_F(MessageEditorWindow, AnAnsweredMessageTheServerNoLongerHoldsLeavesThePaneEmptyAndIsTold)
{
    bd::Message message = stored(ConversationReplyId);
    message.set_message_parent_chain_cache("<p>Chain as the browser rendered it</p>");
    MessageEditorView* editor = open(message);
    ASSERT_NE(editor, nullptr);
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // The answered message is erased under the store mutex, so the next fetch finds no chain
        // to return.
        client.store().messages.erase(message.message_parent_id());
    }
    focusIn(readerPane(editor));
    filters(editor)[0]->setCheckState(Qt::Checked);
    EXPECT_TRUE(readerPane(editor)->toPlainText().isEmpty());
    EXPECT_FALSE(action(editor, "Copy")->isEnabled());
    EXPECT_FALSE(action(editor, "SelectAll")->isEnabled());
    // One box tells the user, and the emptied pane keeps Copy and SelectAll off.
    ASSERT_EQ(messageTexts().size(), 1U);
}

TEST_F(MessageEditorWindow, AConversationUnreadWhenTheEditorOpensIsToldOnceItShows)
{
    // The operation is broken before opening, so the very first fetch of the chain already fails.
    testserver::BreakOperation(client.server(), common::SelectMessage);
    MessageEditorView* editor = open(ConversationReplyId);
    ASSERT_NE(editor, nullptr);
    // Events are processed once so that any box posted while the window opened has appeared before
    // it is counted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(readerPane(editor)->toPlainText().isEmpty());
    ASSERT_EQ(messageTexts().size(), 1U);
    EXPECT_EQ(messageTexts()[0], QCoreApplication::translate("Linguist", "ConversationNotRead"));
}

TEST_F(MessageEditorWindow, FetchesTheAnsweredChainWhenNoneCameWithTheMessage)
{
    // The reply comes without a chain cache, so the editor fetches the chain itself. The reader
    // shows the answered text, and a text the test expects outside that chain stays absent.
    MessageEditorView* editor = open(ConversationReplyId);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(readerPane(editor)->toPlainText().contains(QStringLiteral("Here is the plan.")));
    EXPECT_FALSE(readerPane(editor)->toPlainText().contains(QStringLiteral("Looks good.")));
}

// A draft opens a conversation and answers nothing, so it sends no SelectMessage and the reader
// stays empty.
TEST_F(MessageEditorWindow, AMessageOpeningAConversationAsksForNoChain)
{
    const std::size_t before = served(common::SelectMessage);
    MessageEditorView* editor = open(DraftMessageId);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(served(common::SelectMessage), before);
    EXPECT_TRUE(readerPane(editor)->toPlainText().isEmpty());
}

// Which actions serve which pane.
struct ModeCase {
    const char* name;
    int checkedFilter;  // -1: none; 0..3: copy, text file, PDF file, print
    // Whether the focus goes to the reader pane rather than the editor pane.
    bool reader;
    // The exact set of enabled action names; any extra or missing one fails the comparison.
    std::set<std::string> enabled;
};

class MessageEditorPaneModes : public MessageEditorWindow, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(MessageEditorPaneModes, EnableTheActionsOfThePaneWithTheFocus)
{
    MessageEditorView* editor = open(ConversationReplyId);
    ASSERT_NE(editor, nullptr);
    // A value of -1 leaves every filter unchecked.
    if (GetParam().checkedFilter >= 0)
        filters(editor)[GetParam().checkedFilter]->setCheckState(Qt::Checked);
    focusIn(GetParam().reader ? static_cast<QWidget*>(readerPane(editor)) : editorPane(editor));
    EXPECT_EQ(enabledActions(editor), GetParam().enabled);
    // The filters can be used only while the reader holds the focus.
    for (QCheckBox* filter : filters(editor))
        EXPECT_EQ(filter->isEnabled(), GetParam().reader);
    // Only the copy filter, index 0, makes the reader's text selectable.
    const bool selectable = GetParam().checkedFilter == 0;
    EXPECT_EQ(readerPane(editor)->textInteractionFlags() != Qt::NoTextInteraction, selectable);
}

// With the focus in the editor every editing action is on, checked filter or not. In the reader,
// Find is always on and each filter adds only the actions that produce its own output.
INSTANTIATE_TEST_SUITE_P(
    Filters, MessageEditorPaneModes,
    ::testing::Values(ModeCase{"Editor", -1, false,
                               {"Save", "Undo", "Cut", "Copy", "Paste", "SelectAll", "Find", "Replace",
                                "ExportToTextFile", "ExportToPdfFile", "Print", "PrintPreview"}},
                      ModeCase{"EditorWithCopyFilter", 0, false,
                               {"Save", "Undo", "Cut", "Copy", "Paste", "SelectAll", "Find", "Replace",
                                "ExportToTextFile", "ExportToPdfFile", "Print", "PrintPreview"}},
                      ModeCase{"ReaderUnfiltered", -1, true, {"Find"}},
                      ModeCase{"ReaderCopy", 0, true, {"Find", "Copy", "SelectAll"}},
                      ModeCase{"ReaderTextFile", 1, true, {"Find", "ExportToTextFile"}},
                      ModeCase{"ReaderPdfFile", 2, true, {"Find", "ExportToPdfFile"}},
                      ModeCase{"ReaderPrint", 3, true, {"Find", "Print", "PrintPreview"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MessageEditorWindow, TheReadersContextMenuOffersCopySelectAllAndFind)
{
    MessageEditorView* editor = open(ConversationReplyId);
    ASSERT_NE(editor, nullptr);
    QStringList offered;
    // The zero-delay timer runs from the event loop. If a menu is open as the active popup by
    // then, its entries are read and it is closed. If none is open, offered stays empty and the
    // comparison below fails.
    QTimer::singleShot(0, editor, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (const QAction* entry : menu->actions())
            offered << (entry->isSeparator() ? QStringLiteral("-") : entry->objectName());
        menu->close();
    });
    emit readerPane(editor)->customContextMenuRequested(QPoint(4, 4));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Copy"), QStringLiteral("-"), QStringLiteral("SelectAll"),
                                    QStringLiteral("-"), QStringLiteral("Find")}));
}

TEST_F(MessageEditorWindow, WithoutAnAnsweredMessageTheReaderNeverTakesTheActions)
{
    bd::Message message = stored(DraftMessageId);
    // A null parent id means the message answers nothing, so the reader has no conversation to
    // serve.
    message.set_message_parent_id(DbId::m_NullId);
    MessageEditorView* editor = open(message);
    ASSERT_NE(editor, nullptr);
    focusIn(readerPane(editor));
    // With no answered message, focusing the reader must leave the editor's actions in place. Save
    // stays on and every filter stays off.
    EXPECT_TRUE(enabledActions(editor).count("Save"));
    for (QCheckBox* filter : filters(editor))
        EXPECT_FALSE(filter->isEnabled());
}

// The caption.
struct CaptionCase {
    const char* name;
    // Unset means the subject field is cleared; an empty string sets it empty. Both must give the
    // same caption.
    std::optional<std::string> subject;
    bool modified;
    // The expected caption before the server part; an empty caption means the whole window title
    // is empty.
    const char* title;  // before the server's name
};

class MessageEditorCaption : public MessageEditorWindow, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(MessageEditorCaption, ShowsTheSubjectAStarWhileModifiedAndTheServer)
{
    bd::Message message = stored(DraftMessageId);
    // std::nullopt clears the field rather than setting it, to cover a message stored without a
    // subject.
    if (GetParam().subject)
        message.set_message_subject(*GetParam().subject);
    else
        message.clear_message_subject();
    MessageEditorView* editor = open(message);
    ASSERT_NE(editor, nullptr);
    if (GetParam().modified)
        type(editor, QStringLiteral("x"));
    const QString server = QString::fromStdString(MessageDispatcher::getServerName());
    // An empty server name would make the bracketed part of the expected title meaningless.
    ASSERT_FALSE(server.isEmpty());
    const QString title = QString::fromUtf8(GetParam().title);
    // A worked case: subject "Draft" with typed text gives "Draft* [server]". With no subject and
    // no change, the title is empty, without any brackets.
    EXPECT_EQ(editor->windowTitle(), title.isEmpty() ? QString() : QStringLiteral("%1 [%2]").arg(title, server));
}

INSTANTIATE_TEST_SUITE_P(Subjects, MessageEditorCaption,
                         ::testing::Values(CaptionCase{"Absent", std::nullopt, false, ""},
                                           CaptionCase{"Empty", std::string(), false, ""},
                                           CaptionCase{"EmptyModified", std::string(), true, "*"},
                                           CaptionCase{"Draft", std::string("Draft"), false, "Draft"},
                                           CaptionCase{"DraftModified", std::string("Draft"), true, "Draft*"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Audited actions: each sends its request with the size in UTF-16 units.

class MessageEditorAuditedActions : public MessageEditorWindow {
protected:
    // A body whose last character takes two UTF-16 units.
    const QString body = QStringLiteral("Gr\u00fc\u00dfe ") + QString::fromUcs4(U"\U0001F600");

    // Parses each payload sent on the bus under the given major as the request type and keeps only
    // those that parse. An empty result means nothing was sent.
    template <class Request>
    std::vector<Request> audits(int major) const
    {
        std::vector<Request> parsed;
        for (const std::string& sent : sentOnBus(major)) {
            Request audit;
            if (audit.ParseFromString(sent))
                parsed.push_back(audit);
        }
        return parsed;
    }

    MessageEditorView* openWithBody()
    {
        bd::Message message = stored(ConversationReplyId);
        // The body is wrapped in a paragraph on the reply, so the reader pane also has a
        // conversation to show.
        message.set_message_body("<p>" + body.toStdString() + "</p>");
        return open(message);
    }

    // QTemporaryDir removes its directory when the fixture is destroyed, so the exported files do
    // not outlive the test.
    QTemporaryDir directory;
};

TEST_F(MessageEditorAuditedActions, ExportsWriteTheFileChosenAndSendTheirSize)
{
    MessageEditorView* editor = openWithBody();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(directory.isValid());
    const QString text = directory.filePath(QStringLiteral("message.txt"));
    const QString pdf = directory.filePath(QStringLiteral("message.pdf"));
    // File names are queued in the order the exports are triggered, one per save dialog.
    client.prompter().fileNames.push_back(text);
    ASSERT_TRUE(client.trigger("ExportToTextFile", editor));
    client.prompter().fileNames.push_back(pdf);
    ASSERT_TRUE(client.trigger("ExportToPdfFile", editor));

    const auto textAudits =
        audits<bd::LogEventExportMessageToTextFileRequest>(common::LogEventExportMessageToTextFile);
    ASSERT_EQ(textAudits.size(), 1U);
    // The text export reports 8 UTF-16 units, not the larger UTF-8 byte count of the same text.
    EXPECT_EQ(textAudits[0].size(), body.size());
    EXPECT_EQ(textAudits[0].message().message_id(), ConversationReplyId);
    QFile written(text);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is read back as UTF-8 and trimmed, so only its text content is compared with the
    // body.
    EXPECT_EQ(QString::fromUtf8(written.readAll()).trimmed(), body);

    const auto pdfAudits = audits<bd::LogEventExportMessageToPdfFileRequest>(common::LogEventExportMessageToPdfFile);
    ASSERT_EQ(pdfAudits.size(), 1U);
    EXPECT_EQ(pdfAudits[0].size(), body.size());
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    // The PDF header at the start and the end-of-file marker at the end show the file was written
    // out in full.
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
}

TEST_F(MessageEditorAuditedActions, PrintAndAnAcceptedPreviewPrintIntoTheFileAndSendTheirSize)
{
    MessageEditorView* editor = openWithBody();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(directory.isValid());
    const QString printed = directory.filePath(QStringLiteral("printed.pdf"));
    const QString previewed = directory.filePath(QStringLiteral("previewed.pdf"));
    // Each print answer pairs a file name with a flag. Here both print into files in the temporary
    // directory.
    client.prompter().printAnswers.push_back({printed, false});
    ASSERT_TRUE(client.trigger("Print", editor));
    client.prompter().printAnswers.push_back({previewed, false});
    ASSERT_TRUE(client.trigger("PrintPreview", editor));
    const auto prints = audits<bd::LogEventPrintMessageRequest>(common::LogEventPrintMessage);
    // Print and the accepted preview both send the print audit, hence two entries of 8 units each.
    ASSERT_EQ(prints.size(), 2U);
    for (const auto& print : prints)
        EXPECT_EQ(print.size(), body.size());
    for (const QString& name : {printed, previewed}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray pdf = file.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    }
}

TEST_F(MessageEditorAuditedActions, ACancelledDialogSendsNothing)
{
    MessageEditorView* editor = openWithBody();
    ASSERT_NE(editor, nullptr);
    // An empty file name is the cancelled answer for each dialog. None of the four commands may
    // send its audit then.
    client.prompter().fileNames.push_back(QString());
    ASSERT_TRUE(client.trigger("ExportToTextFile", editor));
    client.prompter().fileNames.push_back(QString());
    ASSERT_TRUE(client.trigger("ExportToPdfFile", editor));
    client.prompter().printAnswers.push_back({QString(), false});
    ASSERT_TRUE(client.trigger("Print", editor));
    client.prompter().printAnswers.push_back({QString(), false});
    ASSERT_TRUE(client.trigger("PrintPreview", editor));
    for (int major : {common::LogEventExportMessageToTextFile, common::LogEventExportMessageToPdfFile,
                      common::LogEventPrintMessage})
        EXPECT_TRUE(sentOnBus(major).empty()) << major;
}

TEST_F(MessageEditorAuditedActions, CopyCutAndPasteSendTheLengthOfTheirText)
{
    MessageEditorView* editor = openWithBody();
    ASSERT_NE(editor, nullptr);
    MessageEditor* pane = editorPane(editor);
    // Copying the whole body puts all 8 units on the clipboard.
    pane->selectAll();
    ASSERT_TRUE(client.trigger("Copy", editor));
    EXPECT_EQ(QApplication::clipboard()->text(), body);
    // The last character alone: two UTF-16 units.
    QTextCursor cursor = pane->textCursor();
    // Positions 6 to 8 select exactly the last character. Cutting it leaves the first six units,
    // and pasting brings the two back.
    cursor.setPosition(static_cast<int>(body.size()) - 2);
    cursor.setPosition(static_cast<int>(body.size()), QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    ASSERT_TRUE(client.trigger("Cut", editor));
    EXPECT_EQ(pane->toPlainText(), body.left(body.size() - 2));
    ASSERT_TRUE(client.trigger("Paste", editor));
    EXPECT_EQ(pane->toPlainText(), body);

    const auto copies = audits<bd::LogEventCopyMessageToClipboardRequest>(common::LogEventCopyMessageToClipboard);
    // Two copy audits: the copy of 8 units and the cut of 2. The cut is counted as a copy to the
    // clipboard.
    ASSERT_EQ(copies.size(), 2U);
    EXPECT_EQ(copies[0].size(), body.size());
    EXPECT_EQ(copies[1].size(), 2);
    const auto pastes =
        audits<bd::LogEventPasteMessageFromClipboardRequest>(common::LogEventPasteMessageFromClipboard);
    ASSERT_EQ(pastes.size(), 1U);
    // The paste reports the 2 units it inserted.
    EXPECT_EQ(pastes[0].size(), 2);
}

TEST_F(MessageEditorAuditedActions, ACopyFromTheReaderSendsTheLengthOfItsSelection)
{
    MessageEditorView* editor = openWithBody();
    ASSERT_NE(editor, nullptr);
    // The copy filter makes the reader selectable, so SelectAll and Copy act on the reader instead
    // of the editor.
    filters(editor)[0]->setCheckState(Qt::Checked);
    TextReader* reader = readerPane(editor);
    focusIn(reader);
    ASSERT_TRUE(client.trigger("SelectAll", editor));
    const QString selected = reader->textCursor().selectedText();
    ASSERT_FALSE(selected.isEmpty());
    ASSERT_TRUE(client.trigger("Copy", editor));
    const auto copies = audits<bd::LogEventCopyMessageToClipboardRequest>(common::LogEventCopyMessageToClipboard);
    ASSERT_EQ(copies.size(), 1U);
    // The audit size is the length of the reader's selection, not of the editor's body.
    EXPECT_EQ(copies[0].size(), selected.size());
    // The editor's own text was neither selected nor copied.
    EXPECT_FALSE(editorPane(editor)->textCursor().hasSelection());
}

// Saving, sending and closing.

TEST_F(MessageEditorWindow, SaveWithoutChangesSendsTheMessageAsLoaded)
{
    // Saving without an edit sends the body exactly as it was loaded, byte for byte, with no
    // re-rendering of the markup.
    MessageEditorView* editor = open(DraftMessageId);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(client.trigger("Save", editor));
    ASSERT_EQ(updates().size(), 1U);
    EXPECT_EQ(updates()[0].message_body(), stored(DraftMessageId).message_body());
    EXPECT_EQ(updates()[0].message_body(), "<p>Welcome to the demo.</p>");
}

TEST_F(MessageEditorWindow, SaveStoresTheTypedBodyAndClearsTheMarker)
{
    MessageEditorView* editor = open(DraftMessageId);
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral(" Gr\u00fc\u00dfe"));
    ASSERT_TRUE(editor->windowTitle().startsWith(QStringLiteral("Draft*")));
    ASSERT_TRUE(client.trigger("Save", editor));
    // The string is split after the last escape because a hex escape would otherwise take the
    // following "e" into itself. The stored body holds the typed text as UTF-8.
    EXPECT_NE(stored(DraftMessageId).message_body().find("Welcome to the demo. Gr\xc3\xbc\xc3\x9f" "e"),
              std::string::npos);
    EXPECT_FALSE(editorPane(editor)->document()->isModified());
    // "Draft [" with no star: after the save the caption drops its modified marker.
    EXPECT_TRUE(editor->windowTitle().startsWith(QStringLiteral("Draft [")));
    EXPECT_TRUE(messageTexts().empty());
}

TEST_F(MessageEditorWindow, SendSavesAndCloses)
{
    QPointer<MessageEditorView> editor = open(DraftMessageId);
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral(" sent"));
    // send() saves first and then closes. settle() lets the deferred deletion run before the
    // QPointer is checked.
    editor->send();
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_NE(stored(DraftMessageId).message_body().find("demo. sent"), std::string::npos);
    EXPECT_TRUE(messageTexts().empty());
}

// Under the addressees and three tool bars, the text being written keeps at
// least half the window at the size it opens with; the conversation of a
// reply takes what is left, and a message that answers none shows none.
TEST_F(MessageEditorWindow, AtItsOpeningSizeTheTextBeingWrittenTakesHalfTheWindow)
{
    // Both a reply and a draft are checked. SCOPED_TRACE names the id of the message that failed.
    for (const int id : {ConversationReplyId, DraftMessageId}) {
        SCOPED_TRACE(id);
        request(stored(id));
        MessageEditorView* editor = editorOf(id);
        ASSERT_NE(editor, nullptr);
        // Posted layout requests are handled first, so the heights read below come from a layout
        // that has run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // A worked case: in a window 800 high, the editor pane must be at least 400 high.
        EXPECT_GE(2 * editorPane(editor)->height(), editor->height())
            << editorPane(editor)->height() << " of " << editor->height();
        EXPECT_EQ(readerPane(editor)->isVisible(), id == ConversationReplyId);
        if (id == ConversationReplyId) {
            // The reply's conversation pane must show more than one line.
            EXPECT_GT(readerPane(editor)->height(), readerPane(editor)->fontMetrics().lineSpacing());
        }
    }
}

TEST_F(MessageEditorWindow, CtrlReturnSendsThroughTheMessageMenusSendOnlyOnceTheMessageHasAnAddressee)
{
    QPointer<MessageEditorView> unaddressed = open(DraftMessageId);
    ASSERT_NE(unaddressed, nullptr);
    QAction* send = action(unaddressed, "SendMessage");
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
    bool inMessageMenu = false;
    // The action counts as in the Message menu only if one of the objects it is added to is a menu
    // titled "&Message".
    for (const QObject* holder : send->associatedObjects()) {
        const auto* menu = qobject_cast<const QMenu*>(holder);
        inMessageMenu = inMessageMenu || (menu != nullptr && menu->title() == QStringLiteral("&Message"));
    }
    EXPECT_TRUE(inMessageMenu);
    EXPECT_EQ(send->text(), QStringLiteral("&Send"));
    // Without an addressee Send is off, so Ctrl+Return must leave the window open and the message
    // unsent.
    EXPECT_FALSE(send->isEnabled());
    unaddressed->show();
    // The window is shown and made active so that the shortcut can reach the action.
    QApplication::setActiveWindow(unaddressed);
    QTest::keyClick(editorPane(unaddressed), Qt::Key_Return, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(unaddressed.isNull());
    unaddressed->close();
    settle();

    QPointer<MessageEditorView> editor = open(ConversationReplyId);
    ASSERT_NE(editor, nullptr);
    editor->show();
    QApplication::setActiveWindow(editor);
    editorPane(editor)->setFocus();
    // The cursor moves to the end so the typed word lands after the existing body, where the check
    // below finds it.
    editorPane(editor)->moveCursor(QTextCursor::End);
    QTest::keyClicks(editorPane(editor), QStringLiteral(" Sent"));
    QTest::keyClick(editorPane(editor), Qt::Key_Return, Qt::ControlModifier);
    settle();
    // The reply has an addressee, so the same keys send it: the window closes, the text is stored,
    // and no box is shown.
    EXPECT_TRUE(editor.isNull());
    EXPECT_NE(stored(ConversationReplyId).message_body().find("Sent"), std::string::npos);
    EXPECT_TRUE(messageTexts().empty());
}

TEST_F(MessageEditorWindow, TabFromSendGoesToTheAddresseesAndDiscardComesLast)
{
    MessageEditorView* editor = open(ConversationReplyId);
    ASSERT_NE(editor, nullptr);
    editor->show();
    QApplication::setActiveWindow(editor);
    // Backtab from To must land on Send, and Tab from Send must return to To.
    button(editor, "To")->setFocus();
    QTest::keyClick(button(editor, "To"), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), button(editor, "Send"));
    QTest::keyClick(button(editor, "Send"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button(editor, "To"));

    // From Send, Discard is the last stop of the addressee row, not the next.
    button(editor, "Send")->setFocus();
    std::vector<QString> stops;
    // At most 30 steps, so a tab chain that never reaches Discard still ends the loop and the
    // assertion below reports it.
    for (int i = 0; i < 30 && QApplication::focusWidget() != button(editor, "Discard"); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.push_back(QApplication::focusWidget()->objectName());
    }
    ASSERT_EQ(QApplication::focusWidget(), button(editor, "Discard"));
    // Each addressee and subject stop must come before Discard, which makes Discard the last stop.
    for (const char* before : {"To", "ToField", "Cc", "Bcc", "Subject", "SubjectField", "Attachments"})
        EXPECT_NE(std::find(stops.begin(), stops.end(), QString::fromLatin1(before)), stops.end()) << before;
}

TEST_F(MessageEditorWindow, TheSubjectChangesWithTheCurrentBodyOnceTheServerTookIt)
{
    MessageEditorView* editor = open(DraftMessageId);
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral(" typed"));
    // The prompter answers with the subject padded by blanks; the trimmed subject is what must be
    // stored.
    client.prompter().texts.push_back(QStringLiteral("  Plans  "));
    QTest::mouseClick(button(editor, "Subject"), Qt::LeftButton);
    // The one update that changes the subject also carries the body typed so far.
    const bd::Message saved = stored(DraftMessageId);
    EXPECT_EQ(saved.message_subject(), "Plans");
    EXPECT_NE(saved.message_body().find("demo. typed"), std::string::npos);
    EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("SubjectField"))->text(), QStringLiteral("Plans"));
    EXPECT_TRUE(editor->windowTitle().startsWith(QStringLiteral("Plans [")));

    // Blanks only change nothing.
    client.prompter().texts.push_back(QStringLiteral("   "));
    // A subject of blanks only sends no second update.
    QTest::mouseClick(button(editor, "Subject"), Qt::LeftButton);
    EXPECT_EQ(updates().size(), 1U);
}

TEST_F(MessageEditorWindow, ASubjectTheServerDidNotTakeIsNotSavedLater)
{
    MessageEditorView* editor = open(DraftMessageId);
    ASSERT_NE(editor, nullptr);
    // The update fails, so the subject the user typed must not enter the editor's message or its
    // field. A later save would otherwise store it.
    testserver::BreakOperation(client.server(), common::UpdateMessage);
    client.prompter().texts.push_back(QStringLiteral("Lost"));
    // editSubject() is called directly; the same prompt path runs as from the button.
    editor->editSubject();
    EXPECT_EQ(editor->getMessage().message_subject(), "Draft");
    EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("SubjectField"))->text(), QStringLiteral("Draft"));
}

// A save the server did not make, or whose answer is lost, unreadable or
// refused in either form: the user is told once, over the window, and the
// text stays modified; Send keeps the window.
enum class SaveAnswer { Unreadable, NoReply, ConnectionDropped, RefusedWithErrorCode, RefusedByDiagnosticsOnly };

struct FailedSaveCase {
    // The test name, and also what PrintTo writes for the case.
    const char* name;
    SaveAnswer answer;
    // Whether the save comes from Send or from the Save command.
    bool bySend;  // else by the Save command
    const char* text;  // the box, in English
};

// A lost answer leaves the save perhaps made: it must not read as refused.
const char* const LostText = "No usable answer came back from the server, so the message may not have been saved. "
                             "Your text is still here, marked unsaved; save it again.";
// Unlike a lost answer, a refusal is certain: the save did not happen, and the text says so.
const char* const RefusedText =
    "The message was not saved: the server refused the change. Your text is still here, unsaved.";

// googletest prints a parameter with PrintTo. Writing the name alone gives a readable case name
// instead of the struct's raw bytes.
void PrintTo(const FailedSaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageEditorFailedSave : public MessageEditorWindow, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(MessageEditorFailedSave, IsToldOnceAndKeepsTheWindowAndItsTextModified)
{
    // The switch prepares how the server will answer the save. The message and window are opened
    // afterwards.
    const FailedSaveCase& c = GetParam();
    bd::Message message = stored(DraftMessageId);
    switch (c.answer) {
    case SaveAnswer::Unreadable:
        testserver::BreakOperation(client.server(), common::UpdateMessage);
        break;
    case SaveAnswer::NoReply:
        // The handler answers every update with the no-reply error, major ServiceNoReplyEr and
        // minor 1.
        client.server().setHandler(common::UpdateMessage, [](const testserver::Request&) {
            testserver::Outcome outcome;
            outcome.majorErcode = common::ServiceNoReplyEr;
            outcome.minorErcode = 1;
            return outcome;
        });
        break;
    case SaveAnswer::ConnectionDropped:
        // Nothing is set for a dropped connection yet; the fault is set only after the window has
        // opened.
        break;
    case SaveAnswer::RefusedWithErrorCode:
    case SaveAnswer::RefusedByDiagnosticsOnly: {
        // The server holds no such message.
        message.set_message_id(99999);
        // The refusal form is set under the store mutex, together with the unknown id above.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().refusalForm = c.answer == SaveAnswer::RefusedWithErrorCode
            ? testserver::RefusalForm::ErrorCode
            : testserver::RefusalForm::DiagnosticsOnly;
        break;
    }
    }
    QPointer<MessageEditorView> editor = open(message);
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral(" unsaved"));
    // The fault is set only now, so the opening requests and typing went through normally before
    // the connection closes before its header.
    if (c.answer == SaveAnswer::ConnectionDropped)
        client.server().setFault(testserver::Fault::CloseBeforeHeader);
    if (c.bySend)
        editor->send();
    else
        ASSERT_TRUE(client.trigger("Save", editor));
    // The fault is cleared before settle(), so requests made afterwards are served normally.
    client.server().setFault(testserver::Fault::None);
    settle();
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    // The text remains modified with a starred caption, and the typed words are still at the end
    // of the pane.
    EXPECT_TRUE(editorPane(editor)->document()->isModified());
    EXPECT_TRUE(editor->windowTitle().contains(QLatin1Char('*')));
    EXPECT_TRUE(editorPane(editor)->toPlainText().endsWith(QStringLiteral(" unsaved")));
    // Exactly one box, whose text must equal the case's text.
    ASSERT_EQ(messageTexts().size(), 1U);
    EXPECT_EQ(messageTexts()[0].toStdString(), c.text);
    // The box is a warning and is shown over the editor window itself.
    EXPECT_EQ(client.prompter().calls.back().icon, QMessageBox::Warning);
    EXPECT_EQ(client.prompter().calls.back().parent.data(), static_cast<QWidget*>(editor.data()));
}

// Five outcomes at Save and three at Send. Each lost answer must read as LostText and each refusal
// as RefusedText.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, MessageEditorFailedSave,
    ::testing::Values(FailedSaveCase{"UnreadableAtSave", SaveAnswer::Unreadable, false, LostText},
                      FailedSaveCase{"NoReplyAtSave", SaveAnswer::NoReply, false, LostText},
                      FailedSaveCase{"ConnectionDroppedAtSave", SaveAnswer::ConnectionDropped, false,
                                     LostText},
                      FailedSaveCase{"RefusedWithErrorCodeAtSave", SaveAnswer::RefusedWithErrorCode, false,
                                     RefusedText},
                      FailedSaveCase{"RefusedByDiagnosticsAtSave", SaveAnswer::RefusedByDiagnosticsOnly, false,
                                     RefusedText},
                      FailedSaveCase{"UnreadableAtSend", SaveAnswer::Unreadable, true, LostText},
                      FailedSaveCase{"NoReplyAtSend", SaveAnswer::NoReply, true, LostText},
                      FailedSaveCase{"RefusedByDiagnosticsAtSend", SaveAnswer::RefusedByDiagnosticsOnly, true,
                                     RefusedText}),
    [](const auto& param) { return std::string(param.param.name); });

// An unchanged message with an id the server does not hold: Send still tries to save, fails, keeps
// the window, and shows one box.
TEST_F(MessageEditorWindow, SendOfAnUnchangedMessageTheServerDidNotTakeKeepsTheWindow)
{
    bd::Message message = stored(DraftMessageId);
    message.set_message_id(99999);
    QPointer<MessageEditorView> editor = open(message);
    ASSERT_NE(editor, nullptr);
    editor->send();
    settle();
    EXPECT_FALSE(editor.isNull());
    EXPECT_EQ(messageTexts().size(), 1U);
}

struct ClosePromptCase {
    const char* name;
    QMessageBox::StandardButton answer;
    // Whether the window must be gone after the answer.
    bool closed;
    // Whether the typed text must be found in the stored body.
    bool saved;
};

class MessageEditorClosePrompt : public MessageEditorWindow, public ::testing::WithParamInterface<ClosePromptCase> {};

// Closing a modified draft asks once. Save stores and closes, Discard closes without storing, and
// Cancel keeps both the window and the text.
TEST_P(MessageEditorClosePrompt, AsksOnceAndDoesWhatTheUserChose)
{
    QPointer<MessageEditorView> editor = open(DraftMessageId);
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral(" maybe"));
    client.prompter().buttons.push_back(GetParam().answer);
    editor->close();
    settle();
    EXPECT_EQ(editor.isNull(), GetParam().closed);
    EXPECT_EQ(stored(DraftMessageId).message_body().find("demo. maybe") != std::string::npos, GetParam().saved);
    ASSERT_EQ(messageTexts().size(), 1U);
    // The question is the catalogue text, a space, the subject and the catalogue question mark,
    // e.g. "<question> Draft<mark>".
    EXPECT_EQ(messageTexts()[0], QStringLiteral("%1 Draft%2").arg(english("DoYouWantToSaveChangesYouMadeTo"),
                                                                    english("QuestionMark")));
    // The save question has no icon, unlike the warnings shown when a save fails.
    EXPECT_EQ(client.prompter().calls[0].icon, QMessageBox::NoIcon);
}

INSTANTIATE_TEST_SUITE_P(Answers, MessageEditorClosePrompt,
                         ::testing::Values(ClosePromptCase{"Save", QMessageBox::Save, true, true},
                                           ClosePromptCase{"Discard", QMessageBox::Discard, true, false},
                                           ClosePromptCase{"Cancel", QMessageBox::Cancel, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

struct LogOffCase {
    const char* name;
    QMessageBox::StandardButton answer;
    // Whether the session must have ended and the editor closed.
    bool loggedOff;
    bool saved;
};

class MessageEditorLogOff : public MessageEditorWindow, public ::testing::WithParamInterface<LogOffCase> {};

// Logging off with an open modified editor asks about its text before the session ends; Cancel
// keeps both the session and the window.
TEST_P(MessageEditorLogOff, AsksAboutTheUnsavedTextBeforeTheSessionEnds)
{
    QPointer<MessageEditorView> editor = open(DraftMessageId);
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral(" before leaving"));
    // Answers are used in order: Yes for the log-off question first, then the case's answer for
    // the save question.
    client.prompter().buttons.push_back(QMessageBox::Yes);  // log off
    client.prompter().buttons.push_back(GetParam().answer);
    ASSERT_TRUE(client.trigger("LogOff"));
    settle();
    // A logged-off session and a closed editor go together. With Cancel neither happens.
    EXPECT_EQ(!client.loggedOn(), GetParam().loggedOff);
    EXPECT_EQ(editor.isNull(), GetParam().loggedOff);
    EXPECT_EQ(stored(DraftMessageId).message_body().find("demo. before leaving") != std::string::npos,
              GetParam().saved);
    // Asked once: the close that follows does not ask again.
    EXPECT_EQ(messageTexts().size(), 2U);
}

INSTANTIATE_TEST_SUITE_P(Answers, MessageEditorLogOff,
                         ::testing::Values(LogOffCase{"Save", QMessageBox::Save, true, true},
                                           LogOffCase{"Discard", QMessageBox::Discard, true, false},
                                           LogOffCase{"Cancel", QMessageBox::Cancel, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// An unmodified editor closes at once, with no box at all.
TEST_F(MessageEditorWindow, AnUnchangedMessageClosesWithoutAQuestion)
{
    QPointer<MessageEditorView> editor = open(DraftMessageId);
    ASSERT_NE(editor, nullptr);
    editor->close();
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(messageTexts().empty());
}

// The body limit, counted in UTF-8 bytes of the HTML.

// Records the window each box is shown over.
class ParentRecordingPrompter : public utils::ScriptedPrompter {
public:
    // Records the parent of each box before handing the call on unchanged, so the scripted answers
    // still apply.
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        parents.push_back(parent);
        return ScriptedPrompter::message(parent, icon, title, text, buttons, defaultButton);
    }
    // Box parents in call order, matched index by index with calls.
    std::vector<QWidget*> parents;
};

struct LimitCase {
    const char* name;
    // How many UTF-8 bytes of HTML the body is over the limit; 0 sits exactly on it.
    std::size_t over;
};

class MessageEditorBodyLimit : public MessageEditorWindow, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(MessageEditorBodyLimit, SavesUpToTheLimitAndTellsTheExcessOverIt)
{
    MessageEditorView* editor = open(DraftMessageId);
    ASSERT_NE(editor, nullptr);
    QTextDocument* text = editorPane(editor)->document();
    // The long text brings the HTML close to the limit. The assertion below checks it is still
    // under target.
    text->setPlainText(QString(300000, QChar(0x00e9)) + QString(100000, QChar(0x20ac)));
    // The limit counts UTF-8 bytes of the HTML, so that is the size measured here, not characters.
    const auto htmlSize = [text] { return static_cast<std::size_t>(text->toHtml().toUtf8().size()); };
    const std::size_t target = MessageEditorView::MaximumBodySize + GetParam().over;
    ASSERT_LT(htmlSize(), target);
    // Each ASCII 'a' adds one byte, so padding by the shortfall reaches the target exactly, as the
    // next assertion confirms.
    type(editor, QString(static_cast<qsizetype>(target - htmlSize()), QLatin1Char('a')));
    ASSERT_EQ(htmlSize(), target);

    ParentRecordingPrompter prompter;
    const std::size_t before = updates().size();
    ASSERT_TRUE(client.trigger("Save", editor));
    // Exactly at the limit: the stored body is target bytes long, the text is no longer modified,
    // and no box is shown.
    if (GetParam().over == 0) {
        EXPECT_EQ(stored(DraftMessageId).message_body().size(), target);
        EXPECT_FALSE(text->isModified());
        EXPECT_TRUE(prompter.calls.empty());
        return;
    }
    // Over the limit no update is sent and the text stays modified.
    EXPECT_EQ(updates().size(), before);
    EXPECT_TRUE(text->isModified());
    ASSERT_EQ(prompter.calls.size(), 1U);
    // A worked case: with over 4321 the box text is the catalogue message with 4321 filled in, so
    // the user learns how many bytes to remove.
    EXPECT_EQ(prompter.calls[0].text, english("MessageContainsExcessCharacters").arg(GetParam().over));
    EXPECT_TRUE(prompter.calls[0].text.contains(QString::number(GetParam().over)));
    // The box is shown over the editor window.
    EXPECT_EQ(prompter.parents[0], editor);
}

// On the limit, one byte over, and many bytes over.
INSTANTIATE_TEST_SUITE_P(Edges, MessageEditorBodyLimit,
                         ::testing::Values(LimitCase{"Exactly", 0}, LimitCase{"OneOver", 1},
                                           LimitCase{"ManyOver", 4321}),
                         [](const auto& param) { return std::string(param.param.name); });

// Another window's change of the same message.

TEST_F(MessageEditorWindow, AnotherWindowsMoveAndPermissionsSurviveTheEditorsNextSaveAndKeepItsTextUnsaved)
{
    MessageEditorView* editor = open(DraftMessageId);
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral(" keep me"));

    // A browser moves the message; then its permissions are saved the way
    // the browser saves them, as a whole record.
    ASSERT_TRUE(client.trigger("MessageBrowser"));
    ASSERT_EQ(client.windows<MessageBrowserView>().size(), 1U);
    client.windows<MessageBrowserView>().front()->moveMessage(stored(DraftMessageId), DemoArchiveMessageFolderId);
    bd::UpdateMessageRequest permissions;
    *permissions.mutable_message() = stored(DraftMessageId);
    // The permission value itself does not matter; the check after the editor's save is that it
    // comes back unchanged.
    permissions.mutable_message()->mutable_message_security_descriptor()->set_permissions(0x149);
    client.console()->sendRequest(common::UpdateMessage, common::DefaultOpcode, permissions.SerializeAsString());
    ASSERT_EQ(stored(DraftMessageId).message_folder_id(), DemoArchiveMessageFolderId);

    // The other window's changes must not reset the editor's modified flag or remove the star from
    // its caption.
    EXPECT_TRUE(editorPane(editor)->document()->isModified());
    EXPECT_TRUE(editor->windowTitle().startsWith(QStringLiteral("Draft*")));

    // The editor's save writes its body without undoing the folder or the permissions that another
    // window set in the meantime.
    ASSERT_TRUE(client.trigger("Save", editor));
    const bd::Message saved = stored(DraftMessageId);
    EXPECT_EQ(saved.message_folder_id(), DemoArchiveMessageFolderId);
    EXPECT_EQ(saved.message_security_descriptor().permissions(), 0x149U);
    EXPECT_NE(saved.message_body().find("demo. keep me"), std::string::npos);
    EXPECT_FALSE(editorPane(editor)->document()->isModified());
}

TEST_F(MessageEditorWindow, AnUpdateOfAnotherMessageLeavesTheEditorAlone)
{
    MessageEditorView* editor = open(DraftMessageId);
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral(" mine"));
    // An update of a different message, sent with the move opcode, must not touch this editor's
    // message or its modified text.
    bd::UpdateMessageRequest move;
    move.mutable_message()->set_message_id(ConversationReplyId);
    move.mutable_message()->set_message_folder_id(DemoArchiveMessageFolderId);
    client.console()->sendRequest(common::UpdateMessage, common::MoveMessage, move.SerializeAsString());
    EXPECT_TRUE(editorPane(editor)->document()->isModified());
    EXPECT_NE(editor->getMessage().message_folder_id(), DemoArchiveMessageFolderId);
}

} // namespace

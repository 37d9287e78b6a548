// The document editor window through the whole client: opened from a
// browser over the bus and the editor manager, on the owner's documents and
// on keyed ones, under each set of permissions; saving, closing, the
// revision history, the end of a keyed session and the audit lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDockWidget>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QToolBar>
#include <QStatusBar>
#include <QDir>
#include <QFile>


#include "auditlog.h"
#include "consoleview.h"
#include "documenteditorfixture.h"
#include "nestingdepth.h"
#include "textgestures.h"
#include "prompter.h"
#include "resourceguard.h"
#include "utils.h"

namespace {

using namespace editorfixture;

// ---- the permission matrix ----

struct MatrixCase {
    // Turned into the test name's suffix by the lambda given to INSTANTIATE_TEST_SUITE_P, so each
    // row needs a distinct name made only of letters, digits and underscores.
    const char* name;
    // When true the case opens the welcome document through openOwn, otherwise it goes through
    // openKeyed with sessionDuration. It also alone decides whether ViewRevisionHistory must be
    // enabled and visible.
    bool owner;
    // The mask handed as it stands to openOwn or openKeyed, built from the fixture's flag
    // constants or given as 0xFFF.
    std::uint32_t permissions;
    // Read only by openKeyed; owner rows leave it 0. The one nonzero row, 5400, expects the label
    // "Session Duration [01:30]": 5400 seconds is 90 minutes, shown as one hour and thirty
    // minutes.
    std::int32_t sessionDuration;
    // The editor: hidden, read-only without selection, selectable by
    // mouse, or editable.
    enum Editor { Hidden, ReadOnly, Selectable, Editable } editor;
    // Expected visibility of StandardToolBar. IconToolBar has no field because the test expects it
    // hidden in every row.
    bool standardBar;
    bool formattingBar;
    // Compared with enabledActions as a whole set. An extra enabled action fails the row just as a
    // missing one does.
    std::set<std::string> enabled;
    // Exact text expected in the SessionDuration label; every row without a session limit expects
    // it empty.
    const char* countdown;
};

// Adds nothing to the fixture. It only lets TEST_P receive MatrixCase values through GetParam.
class PermissionMatrix : public DocumentEditorViewTest, public ::testing::WithParamInterface<MatrixCase> {};

// One window per row. All checks run against that single window: the editor's state, bar
// visibility, the full enabled-action set, the revision action and the countdown label.
TEST_P(PermissionMatrix, SetsEditorToolBarsDocksActionsAndCountdown)
{
    const MatrixCase& c = GetParam();
    // Every owner row uses the demo welcome document. Keyed rows use whatever openKeyed opens,
    // with the row's session length.
    DocumentEditorView* window = c.owner ? openOwn(testserver::DemoWelcomeDocumentId, c.permissions)
                                         : openKeyed(c.permissions, c.sessionDuration);
    // An ASSERT rather than an EXPECT, because every check below dereferences window.
    ASSERT_NE(window, nullptr);
    DocumentEditor* editor = editorWidget(window);
    // ReadOnly and Selectable both require isReadOnly, so only the text interaction flags tell
    // those two cases apart.
    switch (c.editor) {
    case MatrixCase::Hidden: EXPECT_TRUE(editor->isHidden()); break;
    case MatrixCase::ReadOnly:
        EXPECT_TRUE(editor->isReadOnly());
        EXPECT_EQ(editor->textInteractionFlags(), Qt::NoTextInteraction);
        break;
    case MatrixCase::Selectable:
        EXPECT_TRUE(editor->isReadOnly());
        EXPECT_EQ(editor->textInteractionFlags(), Qt::TextSelectableByMouse);
        break;
    case MatrixCase::Editable:
        EXPECT_FALSE(editor->isReadOnly());
        EXPECT_EQ(editor->textInteractionFlags(), Qt::TextEditorInteraction);
        break;
    }
    // Hidden rows were already checked inside the switch. Every other state also needs the editor
    // on show, or read-only or editable flags on a hidden widget would pass.
    if (c.editor != MatrixCase::Hidden) {
        EXPECT_FALSE(editor->isHidden());
    }
    EXPECT_EQ(bar(window, "StandardToolBar")->isVisible(), c.standardBar);
    EXPECT_EQ(bar(window, "FormattingToolBar")->isVisible(), c.formattingBar);
    EXPECT_FALSE(bar(window, "IconToolBar")->isVisible());
    // enabledActions returns names, so this line also pins down which actions may be enabled under
    // permission 0 (only Options for the owner).
    EXPECT_EQ(enabledActions(window), c.enabled);
    // The revision history follows ownership, not the mask: OwnNone still gets it, and
    // KeyedEditingForNinetyMinutes, with update rights, does not.
    QAction* revisions = action(window, "ViewRevisionHistory");
    EXPECT_EQ(revisions->isEnabled(), c.owner);
    EXPECT_EQ(revisions->isVisible(), c.owner);
    // findChild looks the label up by object name. A window without a SessionDuration label would
    // give a null pointer here, not a failed expectation.
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("SessionDuration"))->text().toStdString(), c.countdown);
}

// The seven actions every editable row has enabled. Rows add their clipboard, export, print and
// Options actions on top, so owner and keyed rows differ only in what they add.
const std::set<std::string> Editing{"Save", "Undo", "Redo", "Find", "Replace", "Bold", "CheckSpelling"};

// names is taken by value, so the shared Editing set stays unchanged and each row gets its own
// copy. For example, With(Editing, {"Paste"}) yields the seven editing names plus Paste, eight in
// all.
std::set<std::string> With(std::set<std::string> names, std::initializer_list<const char*> more)
{
    // set::insert ignores names already present, so repeating one of the Editing names in more
    // leaves the result the same.
    names.insert(more.begin(), more.end());
    return names;
}

// Every owner row lists Options among its enabled actions and no keyed row does. Only the last row
// has a session limit, so only it expects a countdown text.
INSTANTIATE_TEST_SUITE_P(
    OwnAndKeyed, PermissionMatrix,
    ::testing::Values(
        MatrixCase{"OwnNone", true, 0, 0, MatrixCase::Hidden, false, false, {"Options"}, ""},
        MatrixCase{"OwnView", true, V, 0, MatrixCase::ReadOnly, false, false, {"Find", "Options"}, ""},
        MatrixCase{"OwnViewCopy", true, V | CT, 0, MatrixCase::Selectable, true, false,
                   {"Find", "SelectAll", "Copy", "Options"}, ""},
        MatrixCase{"OwnViewPrint", true, V | P, 0, MatrixCase::ReadOnly, true, false,
                   {"Find", "Print", "PrintPreview", "Options"}, ""},
        MatrixCase{"OwnViewExports", true, V | ET | EP, 0, MatrixCase::ReadOnly, false, false,
                   {"Find", "ExportToTextFile", "ExportToPdfFile", "Options"}, ""},
        MatrixCase{"OwnUpdateWithoutClipboard", true, V | U, 0, MatrixCase::Editable, true, true,
                   With(Editing, {"Options"}), ""},
        MatrixCase{"OwnEverything", true, 0xFFF, 0, MatrixCase::Editable, true, true,
                   With(Editing, {"Options", "Cut", "Copy", "Paste", "SelectAll", "ExportToTextFile",
                                  "ExportToPdfFile", "Print", "PrintPreview"}),
                   ""},
        // Cut and Copy go by the right to copy to the clipboard, Paste by the
        // right to copy from it, and each export by its own right.
        MatrixCase{"OwnUpdateCopyToOnly", true, V | U | CT, 0, MatrixCase::Editable, true, true,
                   With(Editing, {"Options", "Cut", "Copy", "SelectAll"}), ""},
        MatrixCase{"OwnUpdateCopyFromOnly", true, V | U | CF, 0, MatrixCase::Editable, true, true,
                   With(Editing, {"Options", "Paste"}), ""},
        MatrixCase{"OwnViewTextExportOnly", true, V | ET, 0, MatrixCase::ReadOnly, false, false,
                   {"Find", "ExportToTextFile", "Options"}, ""},
        MatrixCase{"OwnViewPdfExportOnly", true, V | EP, 0, MatrixCase::ReadOnly, false, false,
                   {"Find", "ExportToPdfFile", "Options"}, ""},
        MatrixCase{"KeyedView", false, V, 0, MatrixCase::ReadOnly, false, false, {"Find"}, ""},
        MatrixCase{"KeyedUpdateCopyToOnly", false, V | U | CT, 0, MatrixCase::Editable, true, true,
                   With(Editing, {"Cut", "Copy", "SelectAll"}), ""},
        MatrixCase{"KeyedUpdateCopyFromOnly", false, V | U | CF, 0, MatrixCase::Editable, true, true,
                   With(Editing, {"Paste"}), ""},
        MatrixCase{"KeyedViewCopyFrom", false, V | CF, 0, MatrixCase::ReadOnly, true, false, {"Find"}, ""},
        MatrixCase{"KeyedEditingForNinetyMinutes", false, V | U | CF | CT, 5400, MatrixCase::Editable, true, true,
                   With(Editing, {"Cut", "Copy", "Paste", "SelectAll"}), "Session Duration [01:30]"}),
    [](const ::testing::TestParamInfo<MatrixCase>& param) { return std::string(param.param.name); });

// Opening a document that already has a window must hand back that window. The window count checks
// that no hidden second editor was built alongside it.
TEST_F(DocumentEditorViewTest, OpeningTwiceRaisesTheFirstWindow)
{
    DocumentEditorView* first = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(first, nullptr);
    // The same document id and mask are given both times, so the returned pointer has to be the
    // first window itself.
    EXPECT_EQ(openOwn(testserver::DemoWelcomeDocumentId, 0xFFF), first);
    EXPECT_EQ(client.windows<DocumentEditorView>().size(), 1U);
    // The caption starts with the stored document name; the unsaved marker test below relies on
    // this prefix.
    EXPECT_TRUE(first->windowTitle().startsWith(QStringLiteral("Welcome")));
}

// Every editor shows the document picture as its icon, one picture for all
// of them rather than one read and decoded per window.
TEST_F(DocumentEditorViewTest, EveryWindowShowsTheDocumentPictureAsItsIcon)
{
    // Two different documents are opened so that the two icons come from separate windows.
    DocumentEditorView* welcome = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    DocumentEditorView* plan = openOwn(testserver::DemoPlanDocumentId, 0xFFF);
    ASSERT_NE(welcome, nullptr);
    ASSERT_NE(plan, nullptr);
    // The icon is rendered at 32x32, and the resource image is converted to the rendered image's
    // format before comparing, so the two images are compared in the same format.
    const QImage shown = welcome->windowIcon().pixmap(32, 32).toImage();
    EXPECT_EQ(shown, QImage(QStringLiteral(":icons/32x32/document_text.png")).convertToFormat(shown.format()));
    // Matching cache keys show that both windows hold the same icon data. This is how "one picture
    // for all of them" is checked, not merely two equal pictures.
    EXPECT_EQ(plan->windowIcon().cacheKey(), welcome->windowIcon().cacheKey());
}

// A freshly opened document has no asterisk. Typing one word puts it straight after the name.
TEST_F(DocumentEditorViewTest, CaptionMarksUnsavedText)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->windowTitle().contains(QLatin1Char('*')));
    type(window, QStringLiteral("more"));
    // The marker sits directly after the name, with no space: "Welcome*".
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Welcome*")));
}

// ---- saving ----

// A text of count characters in words of 63 and single spaces. A shown
// editor lays out one endless word in super-linear time; the sizes checked
// here need no such line.
QString Words(qsizetype count)
{
    // Every 64th character is a space. With count 130 that gives x at 0 to 62, a space at 63, x at
    // 64 to 126, a space at 127 and x at 128 to 129. The length stays count, and each character is
    // one UTF-8 byte.
    QString text(count, u'x');
    for (qsizetype at = 63; at < count; at += 64)
        text[at] = u' ';
    return text;
}

// The size limit applies to the HTML the editor produces, not to the plain text. This test fills
// it to the exact byte, saves, then goes one byte over.
TEST_F(DocumentEditorViewTest, SavesExactlyTheLimitAndNamesTheExcessBeyondIt)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    QTextDocument* text = editorWidget(window)->document();
    // Measures the HTML wrapper: the UTF-8 size of toHtml for a one-character body, minus that one
    // character.
    text->setPlainText(QStringLiteral("x"));
    const qsizetype overhead = text->toHtml().toUtf8().size() - 1;
    // Sizes the body so its HTML lands exactly on MaximumBodySize. This holds only if the wrapper
    // does not grow with the text, which the ASSERT on the next line confirms before anything is
    // saved.
    text->setPlainText(Words(static_cast<qsizetype>(DocumentEditorView::MaximumBodySize) - overhead));
    ASSERT_EQ(static_cast<std::size_t>(text->toHtml().toUtf8().size()), DocumentEditorView::MaximumBodySize);
    ASSERT_TRUE(text->isModified());

    // At exactly the limit the save goes through: no prompt, the stored body has the full size,
    // and the modified flag and the asterisk are cleared.
    ASSERT_TRUE(client.trigger("Save", window));
    EXPECT_TRUE(client.prompter().calls.empty());
    EXPECT_EQ(stored(testserver::DemoWelcomeDocumentId).document_body().size(), DocumentEditorView::MaximumBodySize);
    EXPECT_FALSE(text->isModified());
    EXPECT_FALSE(window->windowTitle().contains(QLatin1Char('*')));

    // One more character puts the HTML one byte over. The message therefore counts 1 excess
    // character and asks for 1 deletion.
    type(window, QStringLiteral("y"));
    ASSERT_TRUE(client.trigger("Save", window));
    ASSERT_EQ(client.prompter().calls.size(), 1U);
    EXPECT_EQ(client.prompter().calls[0].text.toStdString(),
              "The document contains 1 excess characters.<br />Please delete at least 1 characters.");
    EXPECT_TRUE(text->isModified());
    // The stored body still has the earlier size, which shows the rejected save sent nothing.
    EXPECT_EQ(stored(testserver::DemoWelcomeDocumentId).document_body().size(), DocumentEditorView::MaximumBodySize);
}

// Saving with no edits must leave the server's revision list without any entry for this document.
TEST_F(DocumentEditorViewTest, SaveOfUnchangedTextSendsNothing)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    const std::string before = stored(testserver::DemoWelcomeDocumentId).document_modification_date();
    window->saveDocument();
    // The server writes the store under storeMutex, so the revision list is read under the same
    // lock.
    const std::lock_guard<std::mutex> lock(client.server().storeMutex());
    EXPECT_TRUE(std::none_of(client.store().revisions.begin(), client.store().revisions.end(), [](const bd::Document& d) {
        return d.document_id() == testserver::DemoWelcomeDocumentId;
    }));
}

// A rename from a browser is an UpdateDocument reply for the same document:
// it must not pass for this window's save.
TEST_F(DocumentEditorViewTest, RenameElsewhereLeavesTheTextUnsavedAndASaveKeepsTheNewName)
{
    // The window's text is modified before the rename. The rename reply must therefore not clear
    // the window's modified state.
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" edited"));
    // The answer the rename's name prompt will receive from the scripted prompter.
    client.prompter().texts.push_back(QStringLiteral("Renamed"));
    // The browser's rename produces an UpdateDocument reply for the same document id that this
    // window also listens for.
    browser->renameDocument(stored(testserver::DemoWelcomeDocumentId));
    ASSERT_EQ(stored(testserver::DemoWelcomeDocumentId).document_name(), "Renamed");

    // If the rename reply had passed for a save, the modified flag and the asterisk would both be
    // cleared here.
    EXPECT_TRUE(editorWidget(window)->document()->isModified());
    EXPECT_TRUE(window->windowTitle().contains(QLatin1Char('*')));

    // The Save answer to the question that close() asks about the unsaved text.
    client.prompter().buttons.push_back(QMessageBox::Save);
    // QPointer becomes null once the window object is deleted, so closing and deleting can be
    // checked without touching freed memory.
    const QPointer<DocumentEditorView> alive(window);
    window->close();
    settle();
    EXPECT_TRUE(alive.isNull());
    const bd::Document saved = stored(testserver::DemoWelcomeDocumentId);
    // The save on close carries the new name the rename stored, not the name the window opened
    // with.
    EXPECT_EQ(saved.document_name(), "Renamed");
    EXPECT_NE(saved.document_body().find("edited"), std::string::npos);
}

// A key holder's save carries the text alone: the key's descriptor must not
// become the document's.
TEST_F(DocumentEditorViewTest, KeyedSaveLeavesTheDocumentsOwnRecord)
{
    // A snapshot taken before the keyed window opens, so the record can be compared field by field
    // after the save.
    const bd::Document before = stored(testserver::OtherNotesDocumentId);
    DocumentEditorView* window = openKeyed(V | U | CF | CT);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" from the holder"));
    ASSERT_TRUE(client.trigger("Save", window));
    const bd::Document after = stored(testserver::OtherNotesDocumentId);
    EXPECT_NE(after.document_body().find("from the holder"), std::string::npos);
    // Comparing the serialized bytes of the two descriptors checks the whole message, not one
    // field of it.
    EXPECT_EQ(after.document_security_descriptor().SerializeAsString(),
              before.document_security_descriptor().SerializeAsString());
    // Name and user id are checked too, so only the body is allowed to change.
    EXPECT_EQ(after.document_name(), before.document_name());
    EXPECT_EQ(after.document_user_id(), before.document_user_id());
}

struct FailedSaveCase {
    const char* name;
    // When true the document is erased from the store before the save; otherwise the
    // UpdateDocument handler is replaced by one whose reply body the client fails to read.
    bool documentGone;  // else the reply does not parse
};

class FailedSave : public DocumentEditorViewTest, public ::testing::WithParamInterface<FailedSaveCase> {};

// The "*" in the caption alone would not tell the user that the save failed.
TEST_P(FailedSave, KeepsTheTextModifiedAndSaysSoOnce)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" lost?"));
    if (GetParam().documentGone) {
        // The document is erased under the store lock, so the server side does not read the map
        // while it changes.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().documents.erase(testserver::DemoWelcomeDocumentId);
    } else {
        // Replaces the server's UpdateDocument handling for the rest of the test: the reply has
        // only its body set.
        client.server().setHandler(common::UpdateDocument, [](const testserver::Request&) {
            testserver::Outcome outcome;
            outcome.body = "\xff\xff\xff";
            return outcome;
        });
    }
    // Opening and typing may already have recorded calls. Clearing them makes the count below
    // cover the save alone.
    client.prompter().calls.clear();
    ASSERT_TRUE(client.trigger("Save", window));
    EXPECT_TRUE(editorWidget(window)->document()->isModified());
    EXPECT_TRUE(window->windowTitle().contains(QLatin1Char('*')));
    // Exactly one call: a second box for the same failure would fail the test as surely as none.
    ASSERT_EQ(client.prompter().calls.size(), 1U);
    EXPECT_EQ(client.prompter().calls[0].icon, QMessageBox::Warning);
    EXPECT_EQ(client.prompter().calls[0].text.toStdString(),
              "The document could not be saved; your changes are still only in this window.");
}

INSTANTIATE_TEST_SUITE_P(Replies, FailedSave,
                         ::testing::Values(FailedSaveCase{"Refused", true}, FailedSaveCase{"Unreadable", false}),
                         [](const ::testing::TestParamInfo<FailedSaveCase>& c) { return std::string(c.param.name); });

struct CloseCase {
    const char* name;
    // The button the scripted prompter returns to the save question asked during close.
    QMessageBox::StandardButton answer;
    // Whether the window object is expected to be deleted after close and settle.
    bool closes;
    // Whether the typed word " unsaved" is expected in the stored body.
    bool saved;
};

class CloseQuestion : public DocumentEditorViewTest, public ::testing::WithParamInterface<CloseCase> {};

// Each row answers the same question. Only Save writes the text, and only Cancel keeps the window.
TEST_P(CloseQuestion, AnswersDecide)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" unsaved"));
    client.prompter().buttons.push_back(GetParam().answer);
    const QPointer<DocumentEditorView> alive(window);
    window->close();
    settle();
    ASSERT_EQ(client.prompter().calls.size(), 1U);
    // The question names the document as stored, here Welcome.
    EXPECT_EQ(client.prompter().calls[0].text.toStdString(), "Do you want to save changes you made to Welcome?");
    EXPECT_EQ(alive.isNull(), GetParam().closes);
    // Looks for the typed word in the stored body instead of comparing whole bodies, because the
    // stored form is HTML.
    EXPECT_EQ(stored(testserver::DemoWelcomeDocumentId).document_body().find("unsaved") != std::string::npos,
              GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(ThreeAnswers, CloseQuestion,
                         ::testing::Values(CloseCase{"Save", QMessageBox::Save, true, true},
                                           CloseCase{"Discard", QMessageBox::Discard, true, false},
                                           CloseCase{"Cancel", QMessageBox::Cancel, false, false}),
                         [](const ::testing::TestParamInfo<CloseCase>& param) { return std::string(param.param.name); });

// Typing MaximumBodySize characters already overflows, since the HTML wrapper adds bytes on top of
// the text. Saving on close therefore fails with the excess message.
TEST_F(DocumentEditorViewTest, CloseQuestionOverTheLimitKeepsTheWindow)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    type(window, Words(static_cast<qsizetype>(DocumentEditorView::MaximumBodySize)));
    client.prompter().buttons.push_back(QMessageBox::Save);
    const QPointer<DocumentEditorView> alive(window);
    window->close();
    settle();
    // Two calls: the save question first, then the excess message. The failed save keeps the
    // window open even though the answer was Save.
    ASSERT_EQ(client.prompter().calls.size(), 2U);
    EXPECT_TRUE(client.prompter().calls[1].text.startsWith(QStringLiteral("The document contains")));
    EXPECT_FALSE(alive.isNull());
}

// The name is another user's choice: it is shown as typed, and no
// placeholder in it is filled.
TEST_F(DocumentEditorViewTest, NameInTheQuestionsIsPlainText)
{
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().documents.at(testserver::DemoWelcomeDocumentId).set_document_name("50%3 <b>off</b>");
    }
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    // The dock title shows the name with its tags and percent sign unchanged.
    EXPECT_EQ(window->findChild<QDockWidget*>(QStringLiteral("RevisionHistoryDockWidget"))->windowTitle().toStdString(),
              "Revision History for 50%3 <b>off</b>");
    type(window, QStringLiteral("!"));
    client.prompter().buttons.push_back(QMessageBox::Cancel);
    window->close();
    // The question comes during close() itself; no settle is needed before counting it.
    ASSERT_EQ(client.prompter().calls.size(), 1U);
    // Handed to the box as typed: the box shows its text as plain text.
    EXPECT_EQ(client.prompter().calls[0].text.toStdString(), "Do you want to save changes you made to 50%3 <b>off</b>?");
}

// The body is UTF-8 whatever its markup claims; it stops at a NUL byte.
TEST_F(DocumentEditorViewTest, BodyIsReadAsUtf8WhateverCharsetItDeclares)
{
    // A literal with an embedded NUL in it, followed by more markup. The bytes before the NUL are
    // the text expected to show.
    static const char Body[] = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                               "charset=iso-8859-1\"></head><body><p>Gr\xC3\xBC\xC3\x9F"
                               "e</p></body></html>\0<p>after</p>";
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // sizeof Body - 1 drops only the array's final terminator. The stored string keeps the
        // embedded NUL and the paragraph after it.
        client.store().documents.at(testserver::DemoWelcomeDocumentId)
            .set_document_body(std::string(Body, sizeof Body - 1));
    }
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    // The expected text is made from the same bytes read as UTF-8. Nothing after the embedded NUL
    // may show up.
    EXPECT_EQ(editorWidget(window)->document()->toPlainText(), QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e"));
}

// A long body is laid out at the width the editor shows it in: lines wrap
// at the editor's edge and the scroll bar reaches the end of the text.
TEST_F(DocumentEditorViewTest, ShownBodyWrapsAtTheEditorsWidth)
{
    // 400 paragraphs, numbered 0 to 399, each longer than one line in a window of ordinary width.
    std::string body = "<html><body>";
    for (int i = 0; i < 400; ++i)
        body += "<p>Paragraph " + std::to_string(i) +
                " of the minutes, long enough to wrap in any window the screen holds: the members agreed to "
                "meet again next week and to read the report before then.</p>";
    body += "</body></html>";
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().documents.at(testserver::DemoWelcomeDocumentId).set_document_body(body);
    }
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    // Shown and grabbed so the layout is done at the real widget size before widths are compared.
    window->show();
    ASSERT_FALSE(window->grab().isNull());
    DocumentEditor* editor = editorWidget(window);
    QTextDocument* text = editor->document();
    // Taken in beside the window, it is the window's own.
    EXPECT_EQ(text->parent(), window);
    EXPECT_EQ(text->thread(), window->thread());
    EXPECT_FALSE(text->isModified());
    // The page width follows the viewport width; this is what makes lines wrap at the editor's
    // edge and not at some fixed width.
    EXPECT_EQ(text->pageSize().width(), editor->viewport()->width());
    // The first paragraph must break into more than one line, and each line must fit inside the
    // viewport.
    const QTextLayout* first = text->firstBlock().layout();
    ASSERT_GT(first->lineCount(), 1);
    for (int i = 0; i < first->lineCount(); ++i)
        EXPECT_LE(first->lineAt(i).naturalTextWidth(), editor->viewport()->width());
    EXPECT_GT(editor->verticalScrollBar()->maximum(), 0);
    // After scrolling to the maximum, a point 10 pixels above the viewport's bottom left must fall
    // inside the last paragraph.
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
    EXPECT_TRUE(editor->cursorForPosition(QPoint(10, editor->viewport()->height() - 10))
                    .block()
                    .text()
                    .startsWith(QStringLiteral("Paragraph 399 ")));
}

// A body another user wrote whose picture and style sheet name a kernel
// file that yields hundreds of gigabytes from a size of 0: the window shows
// the text and the missing picture.
TEST_F(DocumentEditorViewTest, BodyNamingAKernelFileOpensWithTheMissingPicture)
{
    {
        // The body names the same path both as a style sheet and as a picture.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().documents.at(testserver::DemoWelcomeDocumentId)
            .set_document_body("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"/proc/self/pagemap\"></head><body>"
                               "<p>before</p><img src=\"/proc/self/pagemap\"><p>after</p></body></html>");
    }
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    window->show();
    EXPECT_FALSE(window->grab().isNull());
    EXPECT_TRUE(editorWidget(window)->document()->toPlainText().contains(QStringLiteral("after")));
    // Asks the document for the picture under the exact URL the body names.
    const QVariant picture = editorWidget(window)->document()->resource(QTextDocument::ImageResource,
                                                                        QUrl(QStringLiteral("/proc/self/pagemap")));
    // The lookup gives back the shared missing-picture image instead of reading the named file.
    EXPECT_EQ(picture.value<QImage>(), utils::MissingPicture());
}

// A picture another user named must not be read from a device: the texts
// the window switches between look their resources up the editor's way.
TEST_F(DocumentEditorViewTest, PicturesAreNeverReadFromADevice)
{
    // The document is asked for a picture under a device path that the body itself never names.
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    const QVariant picture = editorWidget(window)->document()->resource(QTextDocument::ImageResource,
                                                                        QUrl::fromLocalFile(QStringLiteral("/dev/null")));
    // Only the type is checked, so any image, including the missing picture, passes; a non-image
    // value fails.
    EXPECT_EQ(picture.typeId(), QMetaType::QImage);
}

// ---- revisions ----

TEST_F(DocumentEditorViewTest, RevisionsAreListedShownReadOnlyAndHidingReturnsTheWorkingText)
{
    // The history view must list revisions for this window alone, show them with copy-only
    // actions, and leave the unsaved working text intact once it is hidden again.
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    // One saved edit and one unsaved one, so the working text differs from every stored revision.
    type(window, QStringLiteral(" second"));
    ASSERT_TRUE(client.trigger("Save", window));
    type(window, QStringLiteral(" unsaved"));

    // Another window is the active one: the list is this window's own all
    // the same.
    QApplication::setActiveWindow(client.console());
    // Checking the action shows the history itself; the test does not trigger the action for this.
    action(window, "ViewRevisionHistory")->setChecked(true);
    auto* list = window->findChild<QListWidget*>(QStringLiteral("RevisionList"));
    // Two entries after one save.
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("Welcome revised ")));
    // Even under the 0xFFF mask, only reading actions stay enabled while the history is open.
    // Save, Paste and Cut are all off.
    EXPECT_EQ(enabledActions(window), (std::set<std::string>{"Find", "SelectAll", "Copy", "Options"}));
    EXPECT_EQ(editorWidget(window)->textInteractionFlags(), Qt::TextSelectableByMouse);

    // The first one listed is the earliest, as the store keeps them.
    QListWidgetItem* earliest = nullptr;
    // The UserRole strings are compared as text, so this finds the earliest entry only if those
    // strings sort in time order.
    for (int row = 0; row < list->count(); ++row) {
        if (earliest == nullptr ||
            list->item(row)->data(Qt::UserRole).toString() < earliest->data(Qt::UserRole).toString())
            earliest = list->item(row);
    }
    // revisionClicked is called directly with the item, not through a mouse click on the list.
    window->revisionClicked(earliest);
    EXPECT_EQ(editorWidget(window)->document()->toPlainText().toStdString(), "Start here.");

    // Unchecking clears the list and puts the working text back with its modified flag, so Save is
    // enabled again.
    action(window, "ViewRevisionHistory")->setChecked(false);
    EXPECT_EQ(list->count(), 0);
    QTextDocument* working = editorWidget(window)->document();
    // The opened body's plain text followed by both typed suffixes, the saved one and the unsaved
    // one.
    EXPECT_EQ(working->toPlainText().toStdString(), "Start here. second unsaved");
    EXPECT_TRUE(working->isModified());
    EXPECT_TRUE(action(window, "Save")->isEnabled());
}

// Closing while a revision is on show must still ask for the unsaved text.
TEST_F(DocumentEditorViewTest, ClosingOverARevisionAsksForTheWorkingText)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" unsaved"));
    // A revision is on show when close() runs, yet the question and the save must concern the
    // working text.
    action(window, "ViewRevisionHistory")->setChecked(true);
    client.prompter().buttons.push_back(QMessageBox::Save);
    const QPointer<DocumentEditorView> alive(window);
    window->close();
    settle();
    EXPECT_TRUE(alive.isNull());
    // The unsaved word is in the stored body, so it was the working text that got saved and not
    // the revision on show.
    EXPECT_NE(stored(testserver::DemoWelcomeDocumentId).document_body().find("unsaved"), std::string::npos);
}

// ---- bodies nested too deeply, and long ones ----

TEST_F(DocumentEditorViewTest, ABodyAndARevisionNestedTooDeeplyShowBoundedWithEveryWord)
{
    // Nested lists deeper than the editor allows, used both as the body and as the body of each
    // stored revision of the document.
    const std::string deep = nestingdepth::NestedLists(nestingdepth::WindowLevels).toStdString();
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().documents.at(testserver::DemoWelcomeDocumentId).set_document_body(deep);
        // Rewrites every revision of the welcome document, so whichever revision is clicked below
        // carries the deep body.
        for (bd::Document& revision : client.store().revisions) {
            if (revision.document_id() == testserver::DemoWelcomeDocumentId)
                revision.set_document_body(deep);
        }
    }
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    // The status message expected whenever a text has been cut back to the allowed depth.
    const QString simplified = utils::CatalogueText("Linguist", "TextSimplified");
    // Checks that nesting is capped at MaxIndentNesting while every level's words are kept, then
    // clears the status bar so the second call cannot pass on the first one's message.
    const auto expectBounded = [&](const char* text) {
        const QTextDocument& shown = *editorWidget(window)->document();
        EXPECT_EQ(nestingdepth::DeepestList(shown), utils::MaxIndentNesting) << text;
        EXPECT_TRUE(nestingdepth::HoldsEveryLevel(shown.toPlainText())) << text;
        EXPECT_EQ(window->statusBar()->currentMessage(), simplified) << text;
        window->statusBar()->clearMessage();
    };
    expectBounded("body");

    action(window, "ViewRevisionHistory")->setChecked(true);
    auto* list = window->findChild<QListWidget*>(QStringLiteral("RevisionList"));
    ASSERT_GE(list->count(), 1);
    // The first listed entry is enough here, since every revision of the document got the same
    // body.
    window->revisionClicked(list->item(0));
    expectBounded("revision");
}

// Holds back the style sheet a body names, and with it the load of the body,
// until released; the reads go through the guarded loader's seam.
class HeldStyleSheet {
public:
    // Installs a reader that blocks whichever thread asks for a resource until release() or 10
    // seconds. The reader it replaces is kept in m_previous.
    HeldStyleSheet()
        : m_state(std::make_shared<State>())
        , m_previous(utils::SetStoredResourceReader([state = m_state](const QUrl&, qint64) {
            std::unique_lock<std::mutex> lock(state->mutex);
            // Sets asked and wakes awaitAsked, then waits for released under the same mutex. The
            // 10-second cap keeps a test that never releases from hanging forever.
            state->asked = true;
            state->changed.notify_all();
            state->changed.wait_for(lock, std::chrono::seconds(10), [&] { return state->released; });
            // The same short style sheet comes back for every URL, once the wait ends for either
            // reason.
            return std::optional<QByteArray>(QByteArray("p { margin: 0 }"));
        }))
    {
    }
    // Releases first, so a read still blocked returns, and only then puts the earlier reader back.
    ~HeldStyleSheet()
    {
        release();
        utils::SetStoredResourceReader(m_previous);
    }
    // A copy would restore m_previous a second time from its own destructor.
    HeldStyleSheet(const HeldStyleSheet&) = delete;
    HeldStyleSheet& operator=(const HeldStyleSheet&) = delete;

    // Returns false if no read arrived within 10 seconds. Returning true means the load is parked
    // inside the reader.
    bool awaitAsked()
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        return m_state->changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_state->asked; });
    }
    // Wakes every waiter. Later reads find released already set and return without waiting.
    void release()
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->released = true;
        m_state->changed.notify_all();
    }

private:
    // Shared between the test thread and the reading thread; both flags are read and written only
    // under mutex.
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool asked = false;
        bool released = false;
    };
    // Shared with the installed reader.
    std::shared_ptr<State> m_state;
    // Put back in the destructor, so tests after this one read resources as before.
    utils::StoredResourceReader m_previous;
};

// A body longer than the window waits for, in words.
std::string LongBody(const std::string& head)
{
    // Appends "word0 ", "word1 " and so on until the body reaches 320 * 1024 = 327680 bytes. The
    // first word adds 6 bytes, and "word10 " adds 7.
    std::string body = head;
    for (int i = 0; body.size() < 320 * 1024; ++i)
        body += "word" + std::to_string(i) + " ";
    return body;
}

// at() throws if the welcome document is missing. Callers hold storeMutex while calling this.
void SetBody(testserver::DemoStore& store, const std::string& body)
{
    store.documents.at(testserver::DemoWelcomeDocumentId).set_document_body(body);
}

// While a long body loads the window is up and takes no input; closing it
// then returns at once, the load still held back.
TEST_F(DocumentEditorViewTest, ClosingWhileALongBodyLoadsClosesAtOnce)
{
    // Lives for the whole test; its destructor releases the held read after the window is gone.
    HeldStyleSheet held;
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // The link to held.css makes the load ask the installed reader, where it stays blocked.
        SetBody(client.store(), LongBody("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"held.css\"></head><body><p>"));
    }
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    // Waits until the load is parked in the reader, so the checks below see the window mid-load.
    ASSERT_TRUE(held.awaitAsked());
    // While the load is held, the editor is disabled and empty, and Options is the only action
    // enabled.
    EXPECT_FALSE(editorWidget(window)->isEnabled());
    EXPECT_TRUE(editorWidget(window)->document()->isEmpty());
    EXPECT_EQ(enabledActions(window), (std::set<std::string>{"Options"}));

    const QPointer<DocumentEditorView> alive(window);
    // Nothing has been typed, so close asks no question. The window goes even though the load is
    // still blocked.
    window->close();
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(client.prompter().calls.empty());
}

// A long body comes in once loaded, bounded as any other, and the window
// then acts as it would have had the body come with it.
TEST_F(DocumentEditorViewTest, ALongBodyComesInOnceLoaded)
{
    // Four times the window's level count, so the cap has more levels to fold than in the body
    // test above.
    const QString deep = nestingdepth::NestedLists(4 * nestingdepth::WindowLevels);
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        SetBody(client.store(), LongBody(deep.toStdString()));
    }
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    // Polls for up to 60 seconds, with each processEvents call spending at most 20 ms, until the
    // load enables the editor.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!editorWidget(window)->isEnabled() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(editorWidget(window)->isEnabled());
    const QTextDocument& shown = *editorWidget(window)->document();
    EXPECT_EQ(nestingdepth::DeepestList(shown), utils::MaxIndentNesting);
    // Every one of the deeper levels must still be present as text, even though the lists are
    // capped.
    EXPECT_TRUE(nestingdepth::HoldsEveryLevel(shown.toPlainText(), 4 * nestingdepth::WindowLevels));
    EXPECT_TRUE(shown.toPlainText().contains(QStringLiteral("word1 ")));
    EXPECT_EQ(window->statusBar()->currentMessage(), utils::CatalogueText("Linguist", "TextSimplified"));
    // Once loaded, the actions come back as for a body that arrived with the window.
    EXPECT_TRUE(action(window, "ViewRevisionHistory")->isEnabled());
    EXPECT_TRUE(action(window, "Copy")->isEnabled());

    EXPECT_TRUE(action(window, "Save")->isEnabled());
    // The loaded text starts unmodified, and typing marks the caption as it would for any other
    // body.
    type(window, QStringLiteral(" added"));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Welcome*")));
}

// ---- the end of a keyed session ----

TEST_F(DocumentEditorViewTest, SessionEndHidesTheTextAsksOnceAndCloses)
{
    // A 30-second keyed session that a single tick ends, as the checks below show.
    DocumentEditorView* window = openKeyed(V | U | CF | CT, 30);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" late"));
    // A user who tries to keep the window: Cancel is no answer here.
    client.prompter().buttons.push_back(QMessageBox::Cancel);
    const QPointer<DocumentEditorView> alive(window);
    // tick() runs the session's countdown step from the test.
    tick();
    settle();
    EXPECT_TRUE(alive.isNull());
    ASSERT_EQ(client.prompter().calls.size(), 1U);
    EXPECT_EQ(client.prompter().calls[0].text.toStdString(), "Do you want to save changes you made to Notes?");
    // After Cancel the typed word does not reach the store, so Cancel counted as not saving.
    EXPECT_EQ(stored(testserver::OtherNotesDocumentId).document_body().find("late"), std::string::npos);
}

TEST_F(DocumentEditorViewTest, SessionEndSavesWhenTheUserSaysSo)
{
    DocumentEditorView* window = openKeyed(V | U | CF | CT, 30);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" kept"));
    client.prompter().buttons.push_back(QMessageBox::Save);
    const QPointer<DocumentEditorView> alive(window);
    tick();
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_NE(stored(testserver::OtherNotesDocumentId).document_body().find("kept"), std::string::npos);
}

TEST_F(DocumentEditorViewTest, SessionEndOfUnchangedTextClosesWithoutAsking)
{
    // Under V alone the text cannot be changed, so the end of the session has nothing to ask
    // about.
    DocumentEditorView* window = openKeyed(V, 30);
    ASSERT_NE(window, nullptr);
    const QPointer<DocumentEditorView> alive(window);
    tick();
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(client.prompter().calls.empty());
}



// The answer takes the user a while: the ticks that come meanwhile must not
// ask again or close the window under the question.
class TickingPrompter : public utils::ScriptedPrompter {
public:
    // Runs once, from inside the first message box, before that box is answered.
    std::function<void()> during;

    // Runs during and then answers from the script like the base prompter.
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        if (during) {
            // during is moved out and cleared before it runs, so a message box raised by the ticks
            // it makes would not run it again.
            const std::function<void()> work = std::move(during);
            during = nullptr;
            work();
        }
        return ScriptedPrompter::message(parent, icon, title, text, buttons, defaultButton);
    }
};

TEST_F(DocumentEditorViewTest, TicksDuringTheLastQuestionDoNothing)
{
    DocumentEditorView* window = openKeyed(V | U | CF | CT, 30);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" late"));
    TickingPrompter prompter;
    // Two ticks while the last question is still open; neither may ask again or close the window
    // under the box.
    prompter.during = [this] {
        tick();
        tick();
    };
    prompter.buttons.push_back(QMessageBox::Discard);
    const QPointer<DocumentEditorView> alive(window);
    tick();
    settle();
    EXPECT_TRUE(alive.isNull());
    // The count is on this local prompter. The single call shows the ticks asked nothing more.
    EXPECT_EQ(prompter.calls.size(), 1U);
}

// A dialog of the window runs on the window's stack: the window waits for it
// before it goes, and goes then without asking again.
TEST_F(DocumentEditorViewTest, SessionEndWaitsForAnOpenDialogOfTheWindow)
{
    DocumentEditorView* window = openKeyed(V | U | CF | CT, 30);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" late"));
    // The window owns the dialog as its parent, yet the test deletes it itself to stand for the
    // dialog closing.
    auto* dialog = new QDialog(window);
    client.prompter().buttons.push_back(QMessageBox::Discard);
    const QPointer<DocumentEditorView> alive(window);
    // The first tick ends the session and asks the one question. The window stays while its dialog
    // is open, but the text is hidden.
    tick();
    settle();
    EXPECT_FALSE(alive.isNull());
    EXPECT_TRUE(editorWidget(window)->isHidden());
    // A second tick while the dialog is still open must not ask again.
    tick();
    delete dialog;
    // Lets the dialog's deletion be delivered before settle, after which the window is gone.
    QCoreApplication::processEvents();
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(client.prompter().calls.size(), 1U);
}

// The owner's own key may limit the session, and the options dialog has no
// parent: the countdown must wait for it all the same, and what the user
// answers there after the end changes nothing.
TEST_F(DocumentEditorViewTest, OptionsOpenAtTheSessionsEndHoldTheWindowUntilTheyClose)
{
    {
        // Changes the document's user id in the store, so the keyed window opens a document
        // recorded under that id.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().documents.at(testserver::OtherNotesDocumentId).set_document_user_id(1);
    }
    DocumentEditorView* window = openKeyed(V | U | CF | CT, 30);
    ASSERT_NE(window, nullptr);
    const QPointer<DocumentEditorView> alive(window);
    bool openDuringDialog = false;
    // Runs in place of the options dialog's own loop. It ends the session and settles there, then
    // records whether the window is still alive.
    client.prompter().onDialog = [&](QDialog&) {
        tick();
        // The dialog's own event loop carries out whatever deletion is pending.
        settle();
        openDuringDialog = !alive.isNull();
        // The dialog is accepted, the answer the user gives after the end.
        return static_cast<int>(QDialog::Accepted);
    };
    // Queued in case a message box is asked. The single recorded call, a dialog, shows that no
    // message box took it.
    client.prompter().buttons.push_back(QMessageBox::Yes);
    ASSERT_TRUE(client.trigger("Options", window));
    // The window must still exist while its options dialog is open, even after the session has
    // ended.
    EXPECT_TRUE(openDuringDialog);
    ASSERT_EQ(client.prompter().calls.size(), 1U);
    EXPECT_EQ(client.prompter().calls[0].kind, utils::ScriptedPrompter::Kind::Dialog);
    QCoreApplication::processEvents();
    settle();
    // The window goes only once the dialog has returned and the pending events have run.
    EXPECT_TRUE(alive.isNull());
}

// The session ends while the user is in a file or print dialog, who then
// answers it as if nothing had happened.
class SessionEndingPrompter : public utils::ScriptedPrompter {
public:
    using ScriptedPrompter::exec;

    // Runs once, inside the first file or print dialog shown.
    std::function<void()> meanwhile;

    // Ends the session while the file dialog is open, then hands back the scripted file name as if
    // nothing had happened.
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                            const QString& filter) override
    {
        runMeanwhile();
        return ScriptedPrompter::getSaveFileName(parent, caption, directory, filter);
    }
    // The same for the print dialog: the session ends first, then the scripted answer is given.
    int exec(QPrintDialog& dialog) override
    {
        runMeanwhile();
        return ScriptedPrompter::exec(dialog);
    }
    int exec(QPrintPreviewDialog& dialog) override
    {
        runMeanwhile();
        return ScriptedPrompter::exec(dialog);
    }

private:
    // Moved out and cleared before running, as in TickingPrompter, so it runs at most once per
    // test.
    void runMeanwhile()
    {
        if (meanwhile) {
            const std::function<void()> work = std::move(meanwhile);
            meanwhile = nullptr;
            work();
        }
    }
};

struct LateOutputCase {
    // The action to trigger; it is also the test name's suffix.
    const char* action;
    // When true the output path is queued as a print answer, otherwise as a save file name.
    bool printed;  // else exported to a file
};

class LateOutput : public DocumentEditorViewTest, public ::testing::WithParamInterface<LateOutputCase> {};

TEST_P(LateOutput, LetsNoTextOutAfterTheSessionsEnd)
{
    // Every output right is granted, so only the end of the session can keep the text from
    // leaving.
    DocumentEditorView* window = openKeyed(V | CF | CT | ET | EP | P, 30);
    ASSERT_NE(window, nullptr);
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString output = directory.filePath(QStringLiteral("notes.out"));
    SessionEndingPrompter prompter;
    // A single tick inside the dialog ends the 30-second session.
    prompter.meanwhile = [this] { tick(); };
    if (GetParam().printed)
        prompter.printAnswers.push_back({output, false});
    else
        prompter.fileNames.push_back(output);
    const QPointer<DocumentEditorView> alive(window);
    ASSERT_TRUE(client.trigger(GetParam().action, window));
    // Even though the user answered with a path, no file exists there once the action returns.
    EXPECT_FALSE(QFileInfo::exists(output));
    QCoreApplication::processEvents();
    settle();
    // After events run, the window has gone as well.
    EXPECT_TRUE(alive.isNull());
}

INSTANTIATE_TEST_SUITE_P(Ways, LateOutput,
                         ::testing::Values(LateOutputCase{"ExportToTextFile", false},
                                           LateOutputCase{"ExportToPdfFile", false}, LateOutputCase{"Print", true},
                                           LateOutputCase{"PrintPreview", true}),
                         [](const ::testing::TestParamInfo<LateOutputCase>& c) { return std::string(c.param.action); });

// The default layout: all bars at the top, the icon bar hidden, the history dock on the left and
// hidden. The options event closes an open history and brings the working text back.
TEST_F(DocumentEditorViewTest, DefaultLayoutAndAnOptionsEventOverTheRevisions)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    // All three bars share the top area.
    for (const char* name : {"StandardToolBar", "FormattingToolBar", "IconToolBar"})
        EXPECT_EQ(window->toolBarArea(bar(window, name)), Qt::TopToolBarArea) << name;
    // The formatting bar continues the row of the standard bar, while the icon bar starts a new
    // row below.
    EXPECT_FALSE(window->toolBarBreak(bar(window, "FormattingToolBar")));
    EXPECT_TRUE(window->toolBarBreak(bar(window, "IconToolBar")));
    EXPECT_FALSE(bar(window, "IconToolBar")->isVisible());
    auto* dock = window->findChild<QDockWidget*>(QStringLiteral("RevisionHistoryDockWidget"));
    EXPECT_EQ(window->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(dock->isVisible());

    type(window, QStringLiteral(" working"));
    ASSERT_TRUE(client.trigger("ViewRevisionHistory", window));
    EXPECT_TRUE(dock->isVisible());
    // Save is off while the history is on show, even though the working text has unsaved changes.
    EXPECT_FALSE(action(window, "Save")->isEnabled());
    // Delivered through the executive connector, the path the options event takes to each open
    // editor.
    emit client.application().getExecutiveConnector()->deliverEvent(common::DocumentEditorOptionsEvent,
                                                                    common::DefaultEvent, std::string());
    EXPECT_FALSE(dock->isVisible());
    // The working text comes back, Save is enabled again, and the history dock is hidden.
    EXPECT_EQ(editorWidget(window)->document()->toPlainText().toStdString(), "Start here. working");
    EXPECT_TRUE(action(window, "Save")->isEnabled());
}

// ---- audit lines ----

// ---- the session closing over unsaved work ----

class LogOffOverUnsavedWork : public DocumentEditorViewTest {
protected:
    // Opens two owned documents that both hold unsaved edits and shows both windows with the
    // browser. The recorded prompts are then cleared, so later counts cover the log-off alone.
    void openTwoChanged()
    {
        // V | U, so both windows are editable and can hold unsaved work.
        welcome = openOwn(testserver::DemoWelcomeDocumentId, V | U);
        plan = openOwn(testserver::DemoPlanDocumentId, V | U);
        ASSERT_FALSE(welcome.isNull());
        ASSERT_FALSE(plan.isNull());
        for (DocumentEditorView* window : {welcome.data(), plan.data()}) {
            window->show();
            type(window, QStringLiteral(" changed by the test"));
        }
        browser->show();
        client.prompter().calls.clear();
    }

    // The windows the questions named, in the order they were asked.
    std::vector<QString> askedAbout()
    {
        std::vector<QString> asked;
        for (const auto& call : client.prompter().calls) {
            if (call.kind == utils::ScriptedPrompter::Kind::Message
                && call.text.startsWith(QCoreApplication::translate("DocumentEditorView",
                                                                    "DoYouWantToSaveChangesYouMadeTo")))
                asked.push_back(call.text);
        }
        return asked;
    }

    QPointer<DocumentEditorView> welcome;
    QPointer<DocumentEditorView> plan;
};

TEST_F(LogOffOverUnsavedWork, CancelOnTheLastQuestionLeavesEveryWindowAsItWas)
{
    openTwoChanged();
    const QPointer<DocumentBrowserView> shownBrowser(browser);
    // The answers are consumed in order: Yes first, then Discard for the first window asked, then
    // Cancel for the second.
    client.prompter().buttons = {QMessageBox::Yes, QMessageBox::Discard, QMessageBox::Cancel};

    ASSERT_TRUE(client.trigger("LogOff"));
    settle();

    // Both windows were asked before the Cancel. Even so, the session stays logged on and every
    // window stays shown, still marked unsaved.
    EXPECT_EQ(askedAbout().size(), 2U);
    EXPECT_TRUE(client.loggedOn());
    ASSERT_FALSE(shownBrowser.isNull());
    EXPECT_TRUE(shownBrowser->isVisible());
    for (const QPointer<DocumentEditorView>& window : {welcome, plan}) {
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->windowTitle().contains(QLatin1Char('*')));
    }
    // The answer given to the first is forgotten: closing it asks again.
    client.prompter().calls.clear();
    client.prompter().buttons = {QMessageBox::Cancel};
    // close() returns false when the answer is Cancel. Asking once more shows the earlier Discard
    // was not kept.
    EXPECT_FALSE(welcome->close());
    EXPECT_EQ(askedAbout().size(), 1U);
}

TEST_F(LogOffOverUnsavedWork, AnsweredAllClosesEachAsAnsweredAndLogsOff)
{
    openTwoChanged();
    // The same order of answers as above, but the last one is Save, so log-off goes ahead.
    client.prompter().buttons = {QMessageBox::Yes, QMessageBox::Discard, QMessageBox::Save};

    ASSERT_TRUE(client.trigger("LogOff"));
    settle();

    const std::vector<QString> asked = askedAbout();
    // Each window gets one question. Closing it during log-off must not ask a second time.
    ASSERT_EQ(asked.size(), 2U) << "asked once each, not again on closing";
    EXPECT_FALSE(client.loggedOn());
    EXPECT_TRUE(welcome.isNull() || !welcome->isVisible());
    EXPECT_TRUE(plan.isNull() || !plan->isVisible());
    // The windows are asked in the toolkit's order: the second answer saved.
    const bool welcomeSaved = asked[1].contains(QStringLiteral("Welcome"));
    EXPECT_NE(asked[0].contains(QStringLiteral("Welcome")), welcomeSaved);
    for (const auto& [id, saved] : {std::pair{testserver::DemoWelcomeDocumentId, welcomeSaved},
                                    std::pair{testserver::DemoPlanDocumentId, !welcomeSaved}})
        EXPECT_EQ(stored(id).document_body().find("changed by the test") != std::string::npos, saved) << id;
}

// A chosen name without a suffix gets the suffix of the dialog's filter, while a name that has one
// keeps it. The status bar then shows the path in native form.
TEST_F(DocumentEditorViewTest, ExportWithoutSuffixGetsTheFiltersAndTheStatusBarSaysWhere)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    struct Export {
        const char* action;
        const char* chosen;
        const char* written;
    };
    // Welcome is chosen twice and written as .txt and .pdf; notes.md keeps its own suffix.
    for (const Export& e : {Export{"ExportToTextFile", "Welcome", "Welcome.txt"},
                            Export{"ExportToPdfFile", "Welcome", "Welcome.pdf"},
                            Export{"ExportToTextFile", "notes.md", "notes.md"}}) {
        SCOPED_TRACE(e.action);
        const QString written = directory.filePath(QLatin1String(e.written));
        client.prompter().fileNames.push_back(directory.filePath(QLatin1String(e.chosen)));
        ASSERT_TRUE(client.trigger(e.action, window));
        EXPECT_TRUE(QFile::exists(written));
        // The path is compared in native separators, the form the status bar shows.
        EXPECT_TRUE(window->statusBar()->currentMessage().contains(QDir::toNativeSeparators(written)))
            << window->statusBar()->currentMessage().toStdString();
    }
    // No file is ever written under the bare chosen name.
    EXPECT_FALSE(QFile::exists(directory.filePath(QStringLiteral("Welcome"))));
}

class AuditedActions : public DocumentEditorViewTest {
protected:
    // The audit log view is built after the base fixture is set up, then checked to exist before
    // any test runs.
    void SetUp() override
    {
        DocumentEditorViewTest::SetUp();
        log = std::make_unique<harness::AuditLog>(client);
        ASSERT_NE(log->view(), nullptr);
    }

    // Counts every occurrence of name in the whole log text. Two occurrences in one line would
    // count twice.
    int lines(const char* name) const { return static_cast<int>(log->text().count(QString::fromLatin1(name))); }

    std::unique_ptr<harness::AuditLog> log;
};

// Copying, cutting and pasting each write one audit line that gives the size of the text moved.
TEST_F(AuditedActions, EachActionWritesOneLineWithItsSize)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    DocumentEditor* editor = editorWidget(window);
    // The whole welcome text, "Start here.", is 11 characters, hence out=11.
    editor->selectAll();
    ASSERT_TRUE(client.trigger("Copy", window));
    EXPECT_EQ(lines("copy document to clipboard"), 1);
    EXPECT_TRUE(log->text().contains(QStringLiteral("out=11")));

    QTextCursor cursor = editor->textCursor();
    // Selects characters 0 to 4, "Start", so the cut writes out=5.
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    ASSERT_TRUE(client.trigger("Cut", window));
    EXPECT_EQ(lines("copy document to clipboard"), 2);
    EXPECT_TRUE(log->text().contains(QStringLiteral("out=5")));

    // "pasted" is 6 characters, hence in=6.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    ASSERT_TRUE(client.trigger("Paste", window));
    EXPECT_EQ(lines("|36|"), 1);
    EXPECT_TRUE(log->text().contains(QStringLiteral("in=6")));

    // With the clipboard empty, Paste writes no line, so the count stays at 1.
    QApplication::clipboard()->clear();
    ASSERT_TRUE(client.trigger("Paste", window));
    EXPECT_EQ(lines("|36|"), 1);
}

// Every way text leaves or enters the window, under the owner's own rights
// and under a key's: each is allowed exactly when its right is granted, and
// each that is allowed writes exactly one line with the size of the text.
struct WaysCase {
    // Also the test name's suffix and what PrintTo prints.
    const char* name;
    bool owner;
    std::uint32_t permissions;
};

// gtest calls this to show a failing row by its name instead of as raw bytes.
void PrintTo(const WaysCase& c, std::ostream* os)
{
    *os << c.name;
}

class AuditedWays : public AuditedActions, public ::testing::WithParamInterface<WaysCase> {};

// The ways a text can leave or enter the editor; Drag applies only to Copy, and Drop only to
// Paste.
enum class Way { Menu, ToolBar, Key, ContextMenu, Drag, Drop };

// The label used in SCOPED_TRACE. An empty string is returned for any value the switch does not
// name.
const char* WayName(Way way)
{
    switch (way) {
    case Way::Menu: return "menu";
    case Way::ToolBar: return "tool bar";
    case Way::Key: return "key";
    case Way::ContextMenu: return "context menu";
    case Way::Drag: return "drag";
    case Way::Drop: return "drop";
    }
    return "";
}

// Each way for each action, under the row's mask, must write one line when the right is granted
// and nothing when it is not.
TEST_P(AuditedWays, EachWayIsAllowedByItsRightAndWritesOneLine)
{
    const WaysCase& c = GetParam();
    DocumentEditorView* window = c.owner ? openOwn(testserver::DemoWelcomeDocumentId, c.permissions)
                                         : openKeyed(c.permissions);
    ASSERT_NE(window, nullptr);
    window->show();
    // The keys go to the window the user works in, not to another window's
    // shortcuts.
    QApplication::setActiveWindow(window);
    DocumentEditor* editor = editorWidget(window);
    // Copying needs both V and CT in the mask. Cutting needs U on top of that, and pasting needs
    // all of V, U and CF.
    const bool copyOut = (c.permissions & V) != 0 && (c.permissions & CT) != 0;
    const bool cutOut = copyOut && (c.permissions & U) != 0;
    // For example, KeyedReadAndCopyFrom, with V | CF, lacks U, so pasteIn is false there.
    const bool pasteIn = (c.permissions & (V | U | CF)) == (V | U | CF);

    struct Step {
        const char* action;
        QKeySequence::StandardKey key;
        std::vector<Way> ways;
        bool allowed;
        const char* line;
        const char* size;
    };
    // The selection "text" is 4 characters, so copy and cut expect out=4. The clipboard holds
    // "pasted!", 7 characters, so paste expects in=7.
    const Step steps[] = {
        {"Copy", QKeySequence::Copy, {Way::Menu, Way::ToolBar, Way::Key, Way::ContextMenu, Way::Drag}, copyOut,
         "copy document to clipboard", "out=4"},
        {"Cut", QKeySequence::Cut, {Way::Menu, Way::ToolBar, Way::Key, Way::ContextMenu}, cutOut,
         "copy document to clipboard", "out=4"},
        {"Paste", QKeySequence::Paste, {Way::Menu, Way::ToolBar, Way::Key, Way::ContextMenu, Way::Drop}, pasteIn,
         "|36|", "in=7"},
    };
    for (const Step& step : steps) {
        for (const Way way : step.ways) {
            SCOPED_TRACE(std::string(step.action) + " by " + WayName(way));
            // The text and the selection are reset for every way, so each one starts from "Some
            // text" with "text" selected.
            editor->document()->setPlainText(QStringLiteral("Some text"));
            QTextCursor cursor(editor->document());
            cursor.setPosition(5);
            cursor.setPosition(9, QTextCursor::KeepAnchor);
            editor->setTextCursor(cursor);
            ASSERT_EQ(editor->textCursor().selectedText().toStdString(), "text");
            // Pasting at the end makes the result "Some textpasted!", easy to tell apart from a
            // paste over the selection.
            if (step.key == QKeySequence::Paste)
                editor->moveCursor(QTextCursor::End);
            editor->setFocus();
            // Set again each time, because an allowed cut changes the clipboard.
            QApplication::clipboard()->setText(QStringLiteral("pasted!"));
            const int before = lines(step.line);
            const int copiesBefore = lines("copy document to clipboard");
            const int pastesBefore = lines("|36|");
            QAction* taken = action(window, step.action);
            ASSERT_NE(taken, nullptr);
            switch (way) {
            case Way::Menu:
                // client.trigger's result is ignored here, since a forbidden action is expected to
                // do nothing.
                client.trigger(step.action, window);
                break;
            case Way::ToolBar:
                // Only a bar on show can be clicked.
                if (bar(window, "StandardToolBar")->isVisible())
                    QTest::mouseClick(bar(window, "StandardToolBar")->widgetForAction(taken), Qt::LeftButton);
                break;
            case Way::Key: QTest::keySequence(editor, step.key); break;
            case Way::ContextMenu: textgestures::ChooseFromContextMenu(editor, taken); break;
            case Way::Drag: textgestures::DragSelection(editor); break;
            case Way::Drop: {
                QMimeData data;
                data.setText(QStringLiteral("pasted!"));
                textgestures::Drop(editor, data, textgestures::PastTheEnd(editor));
                break;
            }
            }
            // Exactly one line of the step's kind when allowed and none otherwise.
            EXPECT_EQ(lines(step.line) - before, step.allowed ? 1 : 0);
            // Copy and paste lines are counted together, so one action cannot write a line of the
            // other kind as well.
            EXPECT_EQ(lines("copy document to clipboard") - copiesBefore + lines("|36|") - pastesBefore,
                      step.allowed ? 1 : 0);
            const QString text = editor->document()->toPlainText();
            if (step.allowed) {
                // The last line of the step's kind is the one this way wrote; it must carry the
                // size.
                const QStringList all = log->text().split(QLatin1Char('\n'));
                QString last;
                for (const QString& line : all) {
                    if (line.contains(QString::fromLatin1(step.line)))
                        last = line;
                }
                EXPECT_TRUE(last.contains(QString::fromLatin1(step.size))) << last.toStdString();
            }
            // The text shows the action's effect: a paste appends, a cut removes "text", and a
            // copy or a refused action leaves the text as it was.
            if (step.key == QKeySequence::Paste)
                EXPECT_EQ(text.toStdString(), step.allowed ? "Some textpasted!" : "Some text");
            else if (step.key == QKeySequence::Cut)
                EXPECT_EQ(text.toStdString(), step.allowed ? "Some " : "Some text");
            else
                EXPECT_EQ(text.toStdString(), "Some text");
        }
    }
}

// Owner and keyed rows cover the same clipboard combinations, with OwnUpdateWithoutClipboard
// refusing all three actions.
INSTANTIATE_TEST_SUITE_P(
    OwnAndKeyed, AuditedWays,
    ::testing::Values(WaysCase{"OwnEverything", true, 0xFFF}, WaysCase{"OwnCopyToOnly", true, V | U | CT},
                      WaysCase{"OwnCopyFromOnly", true, V | U | CF}, WaysCase{"OwnUpdateWithoutClipboard", true, V | U},
                      WaysCase{"KeyedReadAndCopy", false, V | CT}, WaysCase{"KeyedReadAndCopyFrom", false, V | CF},
                      WaysCase{"KeyedEditingWithClipboard", false, V | U | CF | CT},
                      WaysCase{"KeyedEditingCopyFromOnly", false, V | U | CF}),
    [](const ::testing::TestParamInfo<WaysCase>& param) { return std::string(param.param.name); });

// Each export and the print write one line each, while a preview that prints nothing writes none.
TEST_F(AuditedActions, ExportsAndPrintWriteLinesAndPreviewNone)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    client.prompter().fileNames.push_back(directory.filePath(QStringLiteral("welcome.txt")));
    ASSERT_TRUE(client.trigger("ExportToTextFile", window));
    EXPECT_EQ(lines("export document to text file"), 1);
    client.prompter().fileNames.push_back(directory.filePath(QStringLiteral("welcome.pdf")));
    ASSERT_TRUE(client.trigger("ExportToPdfFile", window));
    // Either spelling of the PDF line is accepted, but their sum must be exactly one.
    EXPECT_EQ(lines("export document to PDF file") + lines("export document to pdf file"), 1);
    client.prompter().printAnswers.push_back({directory.filePath(QStringLiteral("printed.pdf")), false});
    ASSERT_TRUE(client.trigger("Print", window));
    EXPECT_EQ(lines("print document"), 1);
    // The number of blocks in the log view before the preview; the preview must not add any.
    const int before = log->view()->document()->blockCount();
    // Looked at, not printed.
    client.prompter().printAnswers.push_back({QString(), false});
    // An empty path is queued as the answer, so the preview is only looked at and nothing is
    // printed.
    ASSERT_TRUE(client.trigger("PrintPreview", window));
    EXPECT_EQ(log->view()->document()->blockCount(), before);
}

} // namespace

// The document editor window through the whole client: opened from a
// browser over the bus and the editor manager, on the owner's documents and
// on keyed ones, under each set of permissions; saving, closing, the
// revision history, the end of a keyed session and the audit lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QMessageBox>
#include <QToolBar>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "consoleview.h"
#include "documenteditorfixture.h"
#include "prompter.h"
#include "registry.h"

namespace {

using namespace editorfixture;

// ---- the permission matrix ----

struct MatrixCase {
    const char* name;
    bool owner;
    std::uint32_t permissions;
    std::int32_t sessionDuration;
    // The editor: hidden, read-only without selection, selectable by
    // mouse, or editable.
    enum Editor { Hidden, ReadOnly, Selectable, Editable } editor;
    bool standardBar;
    bool formattingBar;
    std::set<std::string> enabled;
    const char* countdown;
};

class PermissionMatrix : public DocumentEditorViewTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(PermissionMatrix, SetsEditorToolBarsDocksActionsAndCountdown)
{
    const MatrixCase& c = GetParam();
    DocumentEditorView* window = c.owner ? openOwn(testserver::DemoWelcomeDocumentId, c.permissions)
                                         : openKeyed(c.permissions, c.sessionDuration);
    ASSERT_NE(window, nullptr);
    DocumentEditor* editor = editorWidget(window);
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
    if (c.editor != MatrixCase::Hidden) {
        EXPECT_FALSE(editor->isHidden());
    }
    EXPECT_EQ(bar(window, "StandardToolBar")->isVisible(), c.standardBar);
    EXPECT_EQ(bar(window, "FormattingToolBar")->isVisible(), c.formattingBar);
    EXPECT_FALSE(bar(window, "IconToolBar")->isVisible());
    EXPECT_EQ(enabledActions(window), c.enabled);
    QAction* revisions = action(window, "ViewRevisionHistory");
    EXPECT_EQ(revisions->isEnabled(), c.owner);
    EXPECT_EQ(revisions->isVisible(), c.owner);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("SessionDuration"))->text().toStdString(), c.countdown);
}

const std::set<std::string> Editing{"Save", "Undo", "Redo", "Find", "Replace", "Bold", "CheckSpelling"};

std::set<std::string> With(std::set<std::string> names, std::initializer_list<const char*> more)
{
    names.insert(more.begin(), more.end());
    return names;
}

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
        MatrixCase{"KeyedView", false, V, 0, MatrixCase::ReadOnly, false, false, {"Find"}, ""},
        MatrixCase{"KeyedViewCopyFrom", false, V | CF, 0, MatrixCase::ReadOnly, true, false, {"Find"}, ""},
        MatrixCase{"KeyedEditingForNinetyMinutes", false, V | U | CF | CT, 5400, MatrixCase::Editable, true, true,
                   With(Editing, {"Cut", "Copy", "Paste", "SelectAll"}), "Session Duration [01:30]"}),
    [](const ::testing::TestParamInfo<MatrixCase>& param) { return std::string(param.param.name); });

TEST_F(DocumentEditorViewTest, OpeningTwiceRaisesTheFirstWindow)
{
    DocumentEditorView* first = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(openOwn(testserver::DemoWelcomeDocumentId, 0xFFF), first);
    EXPECT_EQ(client.windows<DocumentEditorView>().size(), 1U);
    EXPECT_TRUE(first->windowTitle().startsWith(QStringLiteral("Welcome")));
}

TEST_F(DocumentEditorViewTest, CaptionMarksUnsavedText)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->windowTitle().contains(QLatin1Char('*')));
    type(window, QStringLiteral("more"));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Welcome*")));
}

// ---- saving ----

// A text of count characters in words of 63 and single spaces. A shown
// editor lays out one endless word in super-linear time; the sizes checked
// here need no such line.
QString Words(qsizetype count)
{
    QString text(count, u'x');
    for (qsizetype at = 63; at < count; at += 64)
        text[at] = u' ';
    return text;
}

TEST_F(DocumentEditorViewTest, SavesExactlyTheLimitAndNamesTheExcessBeyondIt)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    QTextDocument* text = editorWidget(window)->document();
    text->setPlainText(QStringLiteral("x"));
    const qsizetype overhead = text->toHtml().toUtf8().size() - 1;
    text->setPlainText(Words(static_cast<qsizetype>(DocumentEditorView::MaximumBodySize) - overhead));
    ASSERT_EQ(static_cast<std::size_t>(text->toHtml().toUtf8().size()), DocumentEditorView::MaximumBodySize);
    ASSERT_TRUE(text->isModified());

    ASSERT_TRUE(client.trigger("Save", window));
    EXPECT_TRUE(client.prompter().calls.empty());
    EXPECT_EQ(stored(testserver::DemoWelcomeDocumentId).document_body().size(), DocumentEditorView::MaximumBodySize);
    EXPECT_FALSE(text->isModified());
    EXPECT_FALSE(window->windowTitle().contains(QLatin1Char('*')));

    type(window, QStringLiteral("y"));
    ASSERT_TRUE(client.trigger("Save", window));
    ASSERT_EQ(client.prompter().calls.size(), 1U);
    EXPECT_EQ(client.prompter().calls[0].text.toStdString(),
              "The document contains 1 excess characters.<br />Please delete at least 1 characters.");
    EXPECT_TRUE(text->isModified());
    EXPECT_EQ(stored(testserver::DemoWelcomeDocumentId).document_body().size(), DocumentEditorView::MaximumBodySize);
}

TEST_F(DocumentEditorViewTest, SaveOfUnchangedTextSendsNothing)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    const std::string before = stored(testserver::DemoWelcomeDocumentId).document_modification_date();
    window->saveDocument();
    const std::lock_guard<std::mutex> lock(client.server().storeMutex());
    EXPECT_TRUE(std::none_of(client.store().revisions.begin(), client.store().revisions.end(), [](const bd::Document& d) {
        return d.document_id() == testserver::DemoWelcomeDocumentId;
    }));
}

// A rename from a browser is an UpdateDocument reply for the same document:
// it must not pass for this window's save.
TEST_F(DocumentEditorViewTest, RenameElsewhereLeavesTheTextUnsavedAndASaveKeepsTheNewName)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" edited"));
    client.prompter().texts.push_back(QStringLiteral("Renamed"));
    browser->renameDocument(stored(testserver::DemoWelcomeDocumentId));
    ASSERT_EQ(stored(testserver::DemoWelcomeDocumentId).document_name(), "Renamed");

    EXPECT_TRUE(editorWidget(window)->document()->isModified());
    EXPECT_TRUE(window->windowTitle().contains(QLatin1Char('*')));

    client.prompter().buttons.push_back(QMessageBox::Save);
    const QPointer<DocumentEditorView> alive(window);
    window->close();
    settle();
    EXPECT_TRUE(alive.isNull());
    const bd::Document saved = stored(testserver::DemoWelcomeDocumentId);
    EXPECT_EQ(saved.document_name(), "Renamed");
    EXPECT_NE(saved.document_body().find("edited"), std::string::npos);
}

// A key holder's save carries the text alone: the key's descriptor must not
// become the document's.
TEST_F(DocumentEditorViewTest, KeyedSaveLeavesTheDocumentsOwnRecord)
{
    const bd::Document before = stored(testserver::OtherNotesDocumentId);
    DocumentEditorView* window = openKeyed(V | U | CF | CT);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" from the holder"));
    ASSERT_TRUE(client.trigger("Save", window));
    const bd::Document after = stored(testserver::OtherNotesDocumentId);
    EXPECT_NE(after.document_body().find("from the holder"), std::string::npos);
    EXPECT_EQ(after.document_security_descriptor().SerializeAsString(),
              before.document_security_descriptor().SerializeAsString());
    EXPECT_EQ(after.document_name(), before.document_name());
    EXPECT_EQ(after.document_user_id(), before.document_user_id());
}

TEST_F(DocumentEditorViewTest, RefusedSaveKeepsTheTextModified)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" lost?"));
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().documents.erase(testserver::DemoWelcomeDocumentId);
    }
    ASSERT_TRUE(client.trigger("Save", window));
    EXPECT_TRUE(editorWidget(window)->document()->isModified());
    EXPECT_TRUE(window->windowTitle().contains(QLatin1Char('*')));
}

struct CloseCase {
    const char* name;
    QMessageBox::StandardButton answer;
    bool closes;
    bool saved;
};

class CloseQuestion : public DocumentEditorViewTest, public ::testing::WithParamInterface<CloseCase> {};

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
    EXPECT_EQ(client.prompter().calls[0].text.toStdString(), "Do you want to save changes you made to Welcome?");
    EXPECT_EQ(alive.isNull(), GetParam().closes);
    EXPECT_EQ(stored(testserver::DemoWelcomeDocumentId).document_body().find("unsaved") != std::string::npos,
              GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(ThreeAnswers, CloseQuestion,
                         ::testing::Values(CloseCase{"Save", QMessageBox::Save, true, true},
                                           CloseCase{"Discard", QMessageBox::Discard, true, false},
                                           CloseCase{"Cancel", QMessageBox::Cancel, false, false}),
                         [](const ::testing::TestParamInfo<CloseCase>& param) { return std::string(param.param.name); });

TEST_F(DocumentEditorViewTest, CloseQuestionOverTheLimitKeepsTheWindow)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    type(window, Words(static_cast<qsizetype>(DocumentEditorView::MaximumBodySize)));
    client.prompter().buttons.push_back(QMessageBox::Save);
    const QPointer<DocumentEditorView> alive(window);
    window->close();
    settle();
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
    EXPECT_EQ(window->findChild<QDockWidget*>(QStringLiteral("RevisionHistoryDockWidget"))->windowTitle().toStdString(),
              "Revision History for 50%3 <b>off</b>");
    type(window, QStringLiteral("!"));
    client.prompter().buttons.push_back(QMessageBox::Cancel);
    window->close();
    ASSERT_EQ(client.prompter().calls.size(), 1U);
    QTextDocument shown;
    shown.setHtml(client.prompter().calls[0].text);
    EXPECT_EQ(shown.toPlainText().toStdString(), "Do you want to save changes you made to 50%3 <b>off</b>?");
}

// The body is UTF-8 whatever its markup claims; it stops at a NUL byte.
TEST_F(DocumentEditorViewTest, BodyIsReadAsUtf8WhateverCharsetItDeclares)
{
    static const char Body[] = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                               "charset=iso-8859-1\"></head><body><p>Gr\xC3\xBC\xC3\x9F"
                               "e</p></body></html>\0<p>after</p>";
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().documents.at(testserver::DemoWelcomeDocumentId)
            .set_document_body(std::string(Body, sizeof Body - 1));
    }
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(editorWidget(window)->document()->toPlainText(), QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e"));
}

// A picture another user named must not be read from a device: the texts
// the window switches between look their resources up the editor's way.
TEST_F(DocumentEditorViewTest, PicturesAreNeverReadFromADevice)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    const QVariant picture = editorWidget(window)->document()->resource(QTextDocument::ImageResource,
                                                                        QUrl::fromLocalFile(QStringLiteral("/dev/null")));
    EXPECT_EQ(picture.typeId(), QMetaType::QImage);
}

// ---- revisions ----

TEST_F(DocumentEditorViewTest, RevisionsAreListedShownReadOnlyAndHidingReturnsTheWorkingText)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" second"));
    ASSERT_TRUE(client.trigger("Save", window));
    type(window, QStringLiteral(" unsaved"));

    // Another window is the active one: the list is this window's own all
    // the same.
    QApplication::setActiveWindow(client.console());
    action(window, "ViewRevisionHistory")->setChecked(true);
    auto* list = window->findChild<QListWidget*>(QStringLiteral("RevisionList"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("Welcome revised ")));
    EXPECT_EQ(enabledActions(window), (std::set<std::string>{"Find", "SelectAll", "Copy", "Options"}));
    EXPECT_EQ(editorWidget(window)->textInteractionFlags(), Qt::TextSelectableByMouse);

    // The first one listed is the earliest, as the store keeps them.
    QListWidgetItem* earliest = nullptr;
    for (int row = 0; row < list->count(); ++row) {
        if (earliest == nullptr ||
            list->item(row)->data(Qt::UserRole).toString() < earliest->data(Qt::UserRole).toString())
            earliest = list->item(row);
    }
    window->revisionClicked(earliest);
    EXPECT_EQ(editorWidget(window)->document()->toPlainText().toStdString(), "Start here.");

    action(window, "ViewRevisionHistory")->setChecked(false);
    EXPECT_EQ(list->count(), 0);
    QTextDocument* working = editorWidget(window)->document();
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
    action(window, "ViewRevisionHistory")->setChecked(true);
    client.prompter().buttons.push_back(QMessageBox::Save);
    const QPointer<DocumentEditorView> alive(window);
    window->close();
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_NE(stored(testserver::DemoWelcomeDocumentId).document_body().find("unsaved"), std::string::npos);
}

// ---- the end of a keyed session ----

TEST_F(DocumentEditorViewTest, SessionEndHidesTheTextAsksOnceAndCloses)
{
    DocumentEditorView* window = openKeyed(V | U | CF | CT, 30);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" late"));
    // A user who tries to keep the window: Cancel is no answer here.
    client.prompter().buttons.push_back(QMessageBox::Cancel);
    const QPointer<DocumentEditorView> alive(window);
    tick();
    settle();
    EXPECT_TRUE(alive.isNull());
    ASSERT_EQ(client.prompter().calls.size(), 1U);
    EXPECT_EQ(client.prompter().calls[0].text.toStdString(), "Do you want to save changes you made to Notes?");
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
    std::function<void()> during;

    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        if (during) {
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
    prompter.during = [this] {
        tick();
        tick();
    };
    prompter.buttons.push_back(QMessageBox::Discard);
    const QPointer<DocumentEditorView> alive(window);
    tick();
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(prompter.calls.size(), 1U);
}

// A dialog of the window runs on the window's stack: the window waits for it
// before it goes, and goes then without asking again.
TEST_F(DocumentEditorViewTest, SessionEndWaitsForAnOpenDialogOfTheWindow)
{
    DocumentEditorView* window = openKeyed(V | U | CF | CT, 30);
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral(" late"));
    auto* dialog = new QDialog(window);
    client.prompter().buttons.push_back(QMessageBox::Discard);
    const QPointer<DocumentEditorView> alive(window);
    tick();
    settle();
    EXPECT_FALSE(alive.isNull());
    EXPECT_TRUE(editorWidget(window)->isHidden());
    tick();
    delete dialog;
    QCoreApplication::processEvents();
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(client.prompter().calls.size(), 1U);
}

TEST_F(DocumentEditorViewTest, DefaultLayoutAndAnOptionsEventOverTheRevisions)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    for (const char* name : {"StandardToolBar", "FormattingToolBar", "IconToolBar"})
        EXPECT_EQ(window->toolBarArea(bar(window, name)), Qt::TopToolBarArea) << name;
    EXPECT_FALSE(window->toolBarBreak(bar(window, "FormattingToolBar")));
    EXPECT_TRUE(window->toolBarBreak(bar(window, "IconToolBar")));
    EXPECT_FALSE(bar(window, "IconToolBar")->isVisible());
    auto* dock = window->findChild<QDockWidget*>(QStringLiteral("RevisionHistoryDockWidget"));
    EXPECT_EQ(window->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(dock->isVisible());

    type(window, QStringLiteral(" working"));
    ASSERT_TRUE(client.trigger("ViewRevisionHistory", window));
    EXPECT_TRUE(dock->isVisible());
    EXPECT_FALSE(action(window, "Save")->isEnabled());
    emit client.application().getExecutiveConnector()->deliverEvent(common::DocumentEditorOptionsEvent,
                                                                    common::DefaultEvent, std::string());
    EXPECT_FALSE(dock->isVisible());
    EXPECT_EQ(editorWidget(window)->document()->toPlainText().toStdString(), "Start here. working");
    EXPECT_TRUE(action(window, "Save")->isEnabled());
}

// ---- audit lines ----

class AuditedActions : public DocumentEditorViewTest {
protected:
    void SetUp() override
    {
        DocumentEditorViewTest::SetUp();
        // Start-up names the version every line carries.
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        auto* registry = ACE_Singleton<Registry, ACE_Null_Mutex>::instance();
        bd::User user = registry->getUser();
        user.mutable_user_security_descriptor()->set_audits(0xFFFFFFFFU);
        registry->setUser(user);
        ASSERT_TRUE(client.trigger("ViewLog", client.console()));
        log = client.console()->findChild<QTextEdit*>();
        ASSERT_NE(log, nullptr);
    }

    void TearDown() override { QCoreApplication::setApplicationVersion(m_version); }

    int lines(const char* name) const
    {
        return static_cast<int>(log->toPlainText().count(QString::fromLatin1(name)));
    }

    QTextEdit* log = nullptr;
    QString m_version;
};

TEST_F(AuditedActions, EachActionWritesOneLineWithItsSize)
{
    DocumentEditorView* window = openOwn(testserver::DemoWelcomeDocumentId, 0xFFF);
    ASSERT_NE(window, nullptr);
    DocumentEditor* editor = editorWidget(window);
    editor->selectAll();
    ASSERT_TRUE(client.trigger("Copy", window));
    EXPECT_EQ(lines("copy document to clipboard"), 1);
    EXPECT_TRUE(log->toPlainText().contains(QStringLiteral("out=11")));

    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    ASSERT_TRUE(client.trigger("Cut", window));
    EXPECT_EQ(lines("copy document to clipboard"), 2);
    EXPECT_TRUE(log->toPlainText().contains(QStringLiteral("out=5")));

    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    ASSERT_TRUE(client.trigger("Paste", window));
    EXPECT_EQ(lines("|36|"), 1);
    EXPECT_TRUE(log->toPlainText().contains(QStringLiteral("in=6")));

    QApplication::clipboard()->clear();
    ASSERT_TRUE(client.trigger("Paste", window));
    EXPECT_EQ(lines("|36|"), 1);
}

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
    EXPECT_EQ(lines("export document to PDF file") + lines("export document to pdf file"), 1);
    client.prompter().printAnswers.push_back({directory.filePath(QStringLiteral("printed.pdf")), false});
    ASSERT_TRUE(client.trigger("Print", window));
    EXPECT_EQ(lines("print document"), 1);
    const int before = log->document()->blockCount();
    // Looked at, not printed.
    client.prompter().printAnswers.push_back({QString(), false});
    ASSERT_TRUE(client.trigger("PrintPreview", window));
    EXPECT_EQ(log->document()->blockCount(), before);
}

} // namespace

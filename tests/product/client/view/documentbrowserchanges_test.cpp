// Changing folders and documents from the document browser, through the whole
// client against the test server: two browsers, one listing the home folder
// and one its Projects folder, follow every change in their own folder, and
// only the browser that asked reports a refusal.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>


#include <boost/date_time/posix_time/posix_time.hpp>

#include "applicationcomponent.h"
#include "auditlog.h"
#include "clock.h"
#include "deletedocumentrequest3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "connector.h"
#include "consoleview.h"
#include "democontent.h"
#include "documenttransfer.h"
#include "documentbrowserview.h"
#include "executiveconnector.h"
#include "insertdocumentrequest3.pb.h"
#include "itemtype.h"
#include "mainpanelistwidget.h"
#include "opcode.h"
#include "scopedtz.h"
#include "sidepanelistwidget.h"
#include "updatedocumentrequest3.pb.h"
#include "updatefolderrequest3.pb.h"
#include "windowharness.h"

namespace {

namespace bd = brel::data;
using utils::ScriptedPrompter;

// Collects each row's display text from top to bottom, so a test can compare a pane's whole
// listing with one EXPECT_EQ. An empty pane gives an empty vector.
std::vector<std::string> Texts(const QListWidget* list)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list->count(); ++row)
        texts.push_back(list->item(row)->text().toStdString());
    return texts;
}

// Matches the text exactly. It returns null both when no row matches and when several rows do, so
// a duplicated name shows up as a missing row instead of one of the two being picked.
QListWidgetItem* Row(QListWidget* list, const char* text)
{
    const QList<QListWidgetItem*> found = list->findItems(QString::fromUtf8(text), Qt::MatchExactly);
    return found.size() == 1 ? found.front() : nullptr;
}

// The click goes to the viewport, the widget that takes the list's mouse events, at the centre of
// the item's visual rectangle.
void Click(QListWidget* list, QListWidgetItem* item)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Opens the row with that text as a user does: a click, then a double click.
void Open(QListWidget* list, const char* text)
{
    // A fatal assertion inside a void helper ends only this helper. The calling test goes on, but
    // the failure is still recorded.
    QListWidgetItem* item = Row(list, text);
    ASSERT_NE(item, nullptr) << text;
    // The centre is computed once so that the click and the double click land on the same point.
    const QPoint centre = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

// Answers the creation dialog as a user who types a name and a description.
// Answers the creation dialog as a user who types once; should a refusal
// bring the dialog back, the user cancels it.
std::function<int(QDialog&)> Fill(const char* name, const char* description)
{
    // The returned lambda is copied into a std::function and may be copied again. The shared flag
    // keeps one answered state across all the copies, so every showing after the first is
    // rejected.
    auto answered = std::make_shared<bool>(false);
    return [name, description, answered](QDialog& dialog) {
        // std::exchange stores true and returns the old value. The first call sees false and fills
        // the fields; every later call sees true and cancels.
        if (std::exchange(*answered, true))
            return static_cast<int>(QDialog::Rejected);
        // The dialog's line edits are found by their object names, "Name" and "Description".
        dialog.findChild<QLineEdit*>(QStringLiteral("Name"))->setText(QString::fromUtf8(name));
        dialog.findChild<QLineEdit*>(QStringLiteral("Description"))->setText(QString::fromUtf8(description));
        return static_cast<int>(QDialog::Accepted);
    };
}

// Each test starts with two browser windows. One lists the home folder (Projects, Welcome) and the
// other the Projects folder (Plan). Every request delivered through the executive connector is
// recorded in sent, and prompts made during setup are cleared so that boxes() and calls see only
// the test's own.
class DocumentBrowserChanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The client must be ready and logged on before any window is opened.
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
        // Triggering the action twice opens two browser windows. The order client.windows returns
        // is taken as home first and projects second.
        ASSERT_TRUE(client.trigger("DocumentBrowser"));
        ASSERT_TRUE(client.trigger("DocumentBrowser"));
        const std::vector<DocumentBrowserView*> browsers = client.windows<DocumentBrowserView>();
        ASSERT_EQ(browsers.size(), 2U);
        home = browsers[0];
        projects = browsers[1];
        // Row 0 of each side pane is the home folder shortcut, so both browsers first list the
        // home folder.
        Click(side(home), side(home)->item(0));
        Click(side(projects), side(projects)->item(0));
        // Only the second browser goes down into Projects, which gives the two browsers different
        // folders to follow.
        Open(main(projects), "Projects");
        // These baseline listings are the starting point for every expected vector in the tests
        // below.
        ASSERT_EQ(Texts(main(home)), (std::vector<std::string>{"Projects", "Welcome"}));
        ASSERT_EQ(Texts(main(projects)), std::vector<std::string>{"Plan"});
        // The connection is made after the setup traffic, so sent holds only requests made by the
        // test body. They are kept in delivery order as major, minor and serialized body.
        QObject::connect(client.application().getExecutiveConnector(), &Connector::deliverRequest,
                         [this](const common::Opcode major, const common::Opcode minor, const std::string& request) {
                             sent.push_back({major, minor, request});
                         });
        // Dropping setup prompts lets the tests assert exact prompt counts and orders.
        client.prompter().calls.clear();
    }

    // Panes are looked up by object name; the result is null if the browser has no such child.
    static MainPaneListWidget* main(DocumentBrowserView* browser)
    {
        return browser->findChild<MainPaneListWidget*>(QStringLiteral("MainPane"));
    }
    static SidePaneListWidget* side(DocumentBrowserView* browser)
    {
        return browser->findChild<SidePaneListWidget*>(QStringLiteral("SidePane"));
    }
    // Reads the record stored on the row under the given role. A missing or ambiguous row gives a
    // default record with id 0, which tests guard with ASSERT_NE(..., 0).
    template <class Record>
    static Record RecordOf(QListWidget* list, const char* text, int role)
    {
        QListWidgetItem* item = Row(list, text);
        return item != nullptr ? utils::GetItemRecord<Record>(*item, role) : Record();
    }

    // Reads the server's store directly, holding its mutex so the read does not overlap the
    // server's own use of the store. It returns the first name match in the store's iteration
    // order, or a default Document with id 0, which deletion tests use as "gone".
    bd::Document storedDocument(const char* name)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        for (const auto& [id, document] : client.store().documents) {
            if (document.document_name() == name)
                return document;
        }
        return bd::Document();
    }
    // Looks a folder up by id in the server's store under the same mutex. A default Folder with id
    // 0 means the store has no such folder.
    bd::Folder storedFolder(std::int32_t id)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        const auto found = client.store().folders.find(id);
        return found != client.store().folders.end() ? found->second : bd::Folder();
    }
    // What the boxes said, in order.
    std::vector<std::string> boxes() const
    {
        std::vector<std::string> texts;
        for (const ScriptedPrompter::Call& call : const_cast<harness::WindowHarness&>(client).prompter().calls) {
            if (call.kind == ScriptedPrompter::Kind::Message)
                texts.push_back(call.text.toStdString());
        }
        return texts;
    }
    // Counts by major opcode alone, so different minors, such as a rename and a redescription,
    // count together.
    std::size_t sentOf(common::Opcode major) const
    {
        return static_cast<std::size_t>(
            std::count_if(sent.begin(), sent.end(), [major](const Sent& s) { return s.major == major; }));
    }

    // One request as handed to the connector. The body stays serialized and tests parse it with
    // the matching request message.
    struct Sent {
        common::Opcode major;
        common::Opcode minor;
        std::string request;
    };
    // The whole client with its test server, store and scripted prompter. home and projects point
    // to two of its windows.
    harness::WindowHarness client;
    DocumentBrowserView* home = nullptr;
    DocumentBrowserView* projects = nullptr;
    std::vector<Sent> sent;
};

TEST_F(DocumentBrowserChanges, NewFolderAndDocumentAppearOnlyWhereTheyWereCreated)
{
    // The name is given with spaces around it. The stored name is checked as "Archive", so it is
    // trimmed before it is sent.
    client.prompter().onDialog = Fill("  Archive  ", "Old things");
    // Folder and document are made in different browsers, so each listing must gain only its own
    // item.
    home->newFolderAction()->trigger();
    client.prompter().onDialog = Fill("Minutes", "");
    projects->newDocumentAction()->trigger();

    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Projects", "Welcome", "Archive"}));
    EXPECT_EQ(Texts(main(projects)), (std::vector<std::string>{"Plan", "Minutes"}));
    // The new folder's id comes from the record on its row, and the server's copy is then checked
    // under that id.
    const bd::Folder archive = RecordOf<bd::Folder>(main(home), "Archive", FolderItemRole);
    const bd::Folder stored = storedFolder(archive.folder_id());
    EXPECT_EQ(stored.folder_name(), "Archive");
    EXPECT_EQ(stored.folder_description(), "Old things");
    // The parent is the home folder because the home browser made it; the document below goes into
    // Projects for the same reason.
    EXPECT_EQ(stored.folder_parent_id(), testserver::DemoHomeFolderId);
    EXPECT_EQ(stored.folder_user_id(), 1);
    const bd::Document minutes = storedDocument("Minutes");
    EXPECT_EQ(minutes.document_folder_id(), testserver::DemoProjectsFolderId);
    EXPECT_EQ(minutes.document_user_id(), 1);
    // The security descriptor's permissions are expected to be exactly this value on a new
    // document.
    EXPECT_EQ(minutes.document_security_descriptor().permissions(), 0xfffU);
    // Successful creations raise no box at all.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DocumentBrowserChanges, BlankNameWarnsAndSendsNothing)
{
    // Three spaces trim to an empty name. Fill cancels any second showing, so if the dialog comes
    // back after the warning the test does not loop.
    client.prompter().onDialog = Fill("   ", "x");
    home->newFolderAction()->trigger();
    EXPECT_EQ(boxes(), std::vector<std::string>{"Please enter a folder name."});
    // The last recorded prompt is expected to carry the title "Folder...".
    EXPECT_EQ(client.prompter().calls.back().title, QStringLiteral("Folder..."));
    // No InsertFolder may leave the client for a blank name.
    EXPECT_EQ(sentOf(common::InsertFolder), 0U);
}

TEST_F(DocumentBrowserChanges, RenameAndRedescribeReachServerAndBothBrowsers)
{
    // Text prompts take these answers in order: the first for the rename and the second for the
    // redescription. " Work " is expected to arrive trimmed.
    client.prompter().texts = {QStringLiteral(" Work "), QStringLiteral("Current plans")};
    home->renameFolder(RecordOf<bd::Folder>(main(home), "Projects", FolderItemRole));
    projects->redescribeDocument(RecordOf<bd::Document>(main(projects), "Plan", DocumentItemRole));

    // The renamed folder keeps its place at the top of the home listing.
    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Work", "Welcome"}));
    EXPECT_EQ(storedFolder(testserver::DemoProjectsFolderId).folder_name(), "Work");
    const bd::Document plan = storedDocument("Plan");
    EXPECT_EQ(plan.document_description(), "Current plans");
    // The description is shown as the row's tooltip in the other browser.
    EXPECT_EQ(main(projects)->item(0)->toolTip(), QStringLiteral("Current plans"));
    // The redescription carries the id and the description alone.
    ASSERT_FALSE(sent.empty());
    bd::UpdateDocumentRequest redescribe;
    ASSERT_TRUE(redescribe.ParseFromString(sent.back().request));
    EXPECT_EQ(sent.back().minor, common::RedescribeDocument);
    // A redescription must not carry the name or the body, so a stale listing cannot overwrite
    // them.
    EXPECT_FALSE(redescribe.document().has_document_name());
    EXPECT_FALSE(redescribe.document().has_document_body());
    EXPECT_EQ(redescribe.document().document_id(), testserver::DemoPlanDocumentId);
    const std::vector<ScriptedPrompter::Call>& calls = client.prompter().calls;
    // Exactly two prompts, the two text questions, and no box.
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[1].title, QStringLiteral("Redescribe Document"));
}

TEST_F(DocumentBrowserChanges, ANameClashIsReportedOnceByTheSender)
{
    // "Projects" already exists in the home folder. Fill cancels the dialog if it comes back after
    // the refusal.
    client.prompter().onDialog = Fill("Projects", "");
    home->newFolderAction()->trigger();
    // Only the home browser, which sent the request, reports the clash, and it does so once.
    EXPECT_EQ(boxes(), std::vector<std::string>{"A folder named 'Projects' already exists."});
    // The refused name adds no row.
    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Projects", "Welcome"}));
}

TEST_F(DocumentBrowserChanges, ANameThatLooksLikeMarkupIsShownAsTyped)
{
    // The first creation succeeds; the second, with the same name, clashes and must raise exactly
    // one box.
    client.prompter().onDialog = Fill("<b>Bold</b>", "");
    home->newFolderAction()->trigger();
    client.prompter().onDialog = Fill("<b>Bold</b>", "");
    home->newFolderAction()->trigger();
    ASSERT_EQ(boxes().size(), 1U);
    // Handed to the box as typed, which shows its text as plain text.
    EXPECT_EQ(boxes()[0], "A folder named '<b>Bold</b>' already exists.");
}

// A name the server refuses brings the dialog back with the name and the
// description as typed, after a box titled as the browser; OK then sends the
// corrected name with the description kept.
struct RetypeCase {
    // Used as the test name suffix.
    const char* label;
    // Name of the action triggered on the home window.
    const char* action;
    // A name already used in the home folder, typed first.
    const char* taken;
    // The box expected after the refusal.
    const char* box;
    // The name typed on the second showing, which must be accepted.
    const char* corrected;
};

class DocumentBrowserRetype : public DocumentBrowserChanges, public ::testing::WithParamInterface<RetypeCase> {};

TEST_P(DocumentBrowserRetype, ARefusedNameComesBackInTheDialogAsTyped)
{
    // What each showing of the dialog held when it opened, as name and description.
    std::vector<std::pair<QString, QString>> shown;
    client.prompter().onDialog = [&shown](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("Name"));
        auto* description = dialog.findChild<QLineEdit*>(QStringLiteral("Description"));
        shown.emplace_back(name->text(), description->text());
        // The first showing types the clashing name and a description. The second changes only the
        // name, so the description it already shows is the one that is sent. Any third showing
        // cancels.
        if (shown.size() == 1) {
            name->setText(QString::fromUtf8(GetParam().taken));
            description->setText(QStringLiteral("Kept words"));
        } else if (shown.size() == 2) {
            name->setText(QString::fromUtf8(GetParam().corrected));
        } else {
            return static_cast<int>(QDialog::Rejected);
        }
        return static_cast<int>(QDialog::Accepted);
    };
    // The action is triggered by its name on the home window only.
    ASSERT_TRUE(client.trigger(GetParam().action, home));

    // Two showings mean the corrected name was accepted without a further dialog.
    ASSERT_EQ(shown.size(), 2U);
    // The dialog comes back holding exactly what was typed, not blank fields.
    EXPECT_EQ(shown[1], std::make_pair(QString::fromUtf8(GetParam().taken), QStringLiteral("Kept words")));
    const std::vector<ScriptedPrompter::Call>& calls = client.prompter().calls;
    // The order must be dialog, then box, then dialog.
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[0].kind, ScriptedPrompter::Kind::Dialog);
    EXPECT_EQ(calls[1].kind, ScriptedPrompter::Kind::Message);
    EXPECT_EQ(calls[1].icon, QMessageBox::Information);
    // The box is titled with the browser's own window title.
    EXPECT_EQ(calls[1].title, home->windowTitle());
    EXPECT_EQ(calls[1].text.toStdString(), GetParam().box);
    EXPECT_EQ(calls[2].kind, ScriptedPrompter::Kind::Dialog);
    // The accepted item is listed after the existing rows.
    EXPECT_EQ(Texts(main(home)),
              (std::vector<std::string>{"Projects", "Welcome", GetParam().corrected}));
}

// The name generator uses the label, so the two instances are told apart as Folder and Document.
INSTANTIATE_TEST_SUITE_P(
    Items, DocumentBrowserRetype,
    ::testing::Values(RetypeCase{"Folder", "NewFolder", "Projects", "A folder named 'Projects' already exists.",
                                 "Projects 2"},
                      RetypeCase{"Document", "NewDocument", "Welcome", "A document named 'Welcome' already exists.",
                                 "Welcome 2"}),
    [](const auto& c) { return std::string(c.param.label); });

TEST_F(DocumentBrowserChanges, TheRetypedItemIsSentWithTheDescriptionTypedFirst)
{
    // Counts showings of the dialog. The lambda captures it by reference, so the test can read it
    // afterwards.
    int shown = 0;
    client.prompter().onDialog = [&shown](QDialog& dialog) {
        // The description is typed only on the first showing. The second showing must already hold
        // it for the retry to carry it.
        if (++shown == 1)
            dialog.findChild<QLineEdit*>(QStringLiteral("Description"))->setText(QStringLiteral("Kept words"));
        // "Welcome" clashes with the document in the home folder; "Notes" does not.
        dialog.findChild<QLineEdit*>(QStringLiteral("Name"))->setText(shown == 1 ? QStringLiteral("Welcome")
                                                                                   : QStringLiteral("Notes"));
        // The first two showings are accepted and any later one is cancelled.
        return static_cast<int>(shown <= 2 ? QDialog::Accepted : QDialog::Rejected);
    };
    ASSERT_TRUE(client.trigger("NewDocument", home));
    EXPECT_EQ(shown, 2);
    // Two InsertDocument requests: the refused one and the retry.
    ASSERT_EQ(sentOf(common::InsertDocument), 2U);
    bd::InsertDocumentRequest retyped;
    // The retry is the last request sent.
    ASSERT_TRUE(retyped.ParseFromString(sent.back().request));
    EXPECT_EQ(retyped.document().document_name(), "Notes");
    EXPECT_EQ(retyped.document().document_description(), "Kept words");
}

// F2 on a folder, a name another folder has: the box, then the same
// question with the name as typed, and the corrected name is taken.
TEST_F(DocumentBrowserChanges, ARefusedRenameAsksAgainWithTheNameAsTyped)
{
    // Archive is made first so that renaming Projects to Archive clashes.
    client.prompter().onDialog = Fill("Archive", "");
    home->newFolderAction()->trigger();
    ASSERT_EQ(Texts(main(home)), (std::vector<std::string>{"Projects", "Welcome", "Archive"}));
    // The count below starts at the F2 press.
    client.prompter().calls.clear();

    // The window is made active and the pane focused so the key clicks reach the list. Home moves
    // to the first row and Space selects it.
    QApplication::setActiveWindow(home);
    main(home)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main(home), Qt::Key_Home);
    QTest::keyClick(main(home), Qt::Key_Space);
    // The rename must apply to Projects, so the current row is checked before F2.
    ASSERT_EQ(main(home)->currentItem()->text(), QStringLiteral("Projects"));
    // The first answer clashes with Archive; the second is accepted.
    client.prompter().texts = {QStringLiteral("Archive"), QStringLiteral("Plans")};
    QTest::keyClick(main(home), Qt::Key_F2);

    const std::vector<ScriptedPrompter::Call>& calls = client.prompter().calls;
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[0].kind, ScriptedPrompter::Kind::Text);
    // The first question opens with the folder's present name.
    EXPECT_EQ(calls[0].value, QStringLiteral("Projects"));
    EXPECT_EQ(calls[1].text, QStringLiteral("A folder named 'Archive' already exists."));
    EXPECT_EQ(calls[2].kind, ScriptedPrompter::Kind::Text);
    // The repeated question opens with the refused name as typed, not with the old name.
    EXPECT_EQ(calls[2].value, QStringLiteral("Archive"));
    // The folder is renamed in place, keeping the listing's order.
    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Plans", "Welcome", "Archive"}));
    EXPECT_EQ(storedFolder(testserver::DemoProjectsFolderId).folder_name(), "Plans");
}

// The server made the item, or never got to, and its answer was lost: the
// user is told so, the folder is read again, and the dialog comes back with
// what was typed only when the item is not there.
struct LostCreationCase {
    // Used as the test name suffix.
    const char* label;
    const char* action;
    // Major opcode of the request whose answer is lost.
    common::Opcode major;
    // Whether the store takes the change before its answer is replaced.
    bool made;
    // The box expected after the lost answer.
    const char* box;
};

class DocumentBrowserLostCreation : public DocumentBrowserChanges,
                                    public ::testing::WithParamInterface<LostCreationCase> {};

TEST_P(DocumentBrowserLostCreation, TellsRereadsAndBringsTheDialogBackOnlyWhenNothingWasMade)
{
    const common::Opcode major = GetParam().major;
    const bool made = GetParam().made;
    bool lost = false;
    // Passes every request through except the first one with the given major. std::exchange flips
    // lost on that first one, so any retry or reread is answered normally.
    client.server().setOverride([major, made, &lost](const testserver::Request& request,
                                                     const std::function<testserver::Outcome()>& handlerAnswer) {
        if (request.majorOpcode != major || std::exchange(lost, true))
            return handlerAnswer();
        testserver::Outcome outcome;
        // When made is true the real handler runs and changes the store, but its answer is still
        // replaced. Otherwise a default Outcome is used and nothing is stored.
        if (made)
            outcome = handlerAnswer();
        // Error codes are zeroed and the body is replaced with fixed bytes, whatever the handler
        // returned.
        outcome.majorErcode = 0;
        outcome.minorErcode = 0;
        outcome.body = std::string("\xff\xff\xff", 3);
        return outcome;
    });
    std::vector<std::pair<QString, QString>> shown;
    // The first showing types Archive and a description; every later showing records what it held
    // and cancels.
    client.prompter().onDialog = [&shown](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("Name"));
        auto* description = dialog.findChild<QLineEdit*>(QStringLiteral("Description"));
        shown.emplace_back(name->text(), description->text());
        if (shown.size() > 1)
            return static_cast<int>(QDialog::Rejected);
        name->setText(QStringLiteral("Archive"));
        description->setText(QStringLiteral("Kept words"));
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(client.trigger(GetParam().action, home));
    // The override captures the local lost by reference, so it is removed before the test's locals
    // go out of scope.
    client.server().setOverride(nullptr);

    EXPECT_EQ(boxes(), std::vector<std::string>{GetParam().box});
    // The lost-answer box is titled with the browser's window title.
    EXPECT_EQ(client.prompter().messages().front().title, home->windowTitle());
    const std::vector<std::string> listed = Texts(main(home));
    // After the reread, Archive appears once if the server made it and not at all if it did not.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Archive"), made ? 1 : 0);
    // The dialog comes back with the typed values only when nothing was made.
    ASSERT_EQ(shown.size(), made ? 1U : 2U);
    if (!made) {
        EXPECT_EQ(shown[1], std::make_pair(QStringLiteral("Archive"), QStringLiteral("Kept words")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, DocumentBrowserLostCreation,
    ::testing::Values(
        LostCreationCase{"FolderMade", "NewFolder", common::InsertFolder, true,
                         "No answer came from the server, so the folder 'Archive' may or may not have been created. "
                         "The folder was read again and shows what the server holds now."},
        LostCreationCase{"FolderNotMade", "NewFolder", common::InsertFolder, false,
                         "No answer came from the server, so the folder 'Archive' may or may not have been created. "
                         "The folder was read again and shows what the server holds now."},
        LostCreationCase{"DocumentMade", "NewDocument", common::InsertDocument, true,
                         "No answer came from the server, so the document 'Archive' may or may not have been "
                         "created. The folder was read again and shows what the server holds now."},
        LostCreationCase{"DocumentNotMade", "NewDocument", common::InsertDocument, false,
                         "No answer came from the server, so the document 'Archive' may or may not have been "
                         "created. The folder was read again and shows what the server holds now."}),
    [](const auto& c) { return std::string(c.param.label); });

// A rename, move or deletion whose answer was lost may have been made: the
// browser that asked says so once and shows the folder as the server holds
// it, whichever way it went.
enum class LostChange { RenameDocument, RenameFolder, DeleteDocument, MoveDocument };

struct LostChangeCase {
    // Used as the test name suffix.
    const char* label;
    LostChange change;
    // Major opcode of the request whose answer is lost.
    common::Opcode major;
    bool made;
    // The home listing expected after the reread.
    std::vector<std::string> listed;
};

class DocumentBrowserLostChange : public DocumentBrowserChanges, public ::testing::WithParamInterface<LostChangeCase> {
protected:
    // Performs one change on the home browser. Welcome's record is read first even though the
    // folder rename does not use it.
    void change(LostChange which)
    {
        const bd::Document welcome = RecordOf<bd::Document>(main(home), "Welcome", DocumentItemRole);
        switch (which) {
        case LostChange::RenameDocument: home->renameDocument(welcome); break;
        case LostChange::RenameFolder:
            home->renameFolder(RecordOf<bd::Folder>(main(home), "Projects", FolderItemRole));
            break;
        case LostChange::DeleteDocument: home->deleteDocument(welcome); break;
        // Moves Welcome into Projects, which takes it out of the home listing.
        case LostChange::MoveDocument: home->moveDocument(welcome, testserver::DemoProjectsFolderId); break;
        }
    }
};

TEST_P(DocumentBrowserLostChange, IsToldAsMaybeMadeAndTheFolderShowsWhatTheServerHolds)
{
    const LostChangeCase& given = GetParam();
    bool lost = false;
    // Same interception as in the lost-creation test. given refers to the suite's parameter, which
    // stays alive for the whole test.
    client.server().setOverride([&given, &lost](const testserver::Request& request,
                                                const std::function<testserver::Outcome()>& handlerAnswer) {
        if (request.majorOpcode != given.major || std::exchange(lost, true))
            return handlerAnswer();
        testserver::Outcome outcome;
        if (given.made)
            outcome = handlerAnswer();
        // An answer the client cannot read is as good as none.
        outcome.majorErcode = 0;
        outcome.minorErcode = 0;
        outcome.body = std::string("\xff\xff\xff", 3);
        return outcome;
    });
    // The text answer used by the two rename cases.
    client.prompter().texts = {QStringLiteral("Renamed")};
    // One OK for the deletion's confirmation and one for the box that follows.
    client.prompter().buttons = {QMessageBox::Ok, QMessageBox::Ok};
    // Runs the single change under test on the home browser.
    change(given.change);
    // Removes the override before the assertions, since it captures the local lost by reference.
    client.server().setOverride(nullptr);

    // Proves the change's request was actually intercepted.
    ASSERT_TRUE(lost);
    // Told once, after the deletion's own question.
    const std::vector<std::string> shown = boxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "No answer came from the server, so the change may or may not have been made. The folder "
                            "was read again and shows what the server holds now.");
    // The lost-answer box appears exactly once, even if other handlers saw the failure.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), shown.back()), 1);
    // A deletion allows its confirmation plus the box; the other changes allow only the box.
    EXPECT_LE(shown.size(), given.change == LostChange::DeleteDocument ? 2U : 1U);
    EXPECT_EQ(Texts(main(home)), given.listed);
}

// The home listing from SetUp, expected whenever the change was not made.
const std::vector<std::string> Unchanged{"Projects", "Welcome"};

// Each change appears once as made and once as not made. A deleted or moved Welcome leaves only
// Projects, and a rename shows "Renamed" in the old row's place.
INSTANTIATE_TEST_SUITE_P(
    Changes, DocumentBrowserLostChange,
    ::testing::Values(
        LostChangeCase{"DocumentRenamed", LostChange::RenameDocument, common::UpdateDocument, true,
                       {"Projects", "Renamed"}},
        LostChangeCase{"DocumentNotRenamed", LostChange::RenameDocument, common::UpdateDocument, false, Unchanged},
        LostChangeCase{"FolderRenamed", LostChange::RenameFolder, common::UpdateFolder, true, {"Renamed", "Welcome"}},
        LostChangeCase{"FolderNotRenamed", LostChange::RenameFolder, common::UpdateFolder, false, Unchanged},
        LostChangeCase{"DocumentDeleted", LostChange::DeleteDocument, common::DeleteDocument, true, {"Projects"}},
        LostChangeCase{"DocumentNotDeleted", LostChange::DeleteDocument, common::DeleteDocument, false, Unchanged},
        LostChangeCase{"DocumentMoved", LostChange::MoveDocument, common::UpdateDocument, true, {"Projects"}},
        LostChangeCase{"DocumentNotMoved", LostChange::MoveDocument, common::UpdateDocument, false, Unchanged}),
    [](const auto& c) { return std::string(c.param.label); });

TEST_F(DocumentBrowserChanges, AnotherRefusalIsReportedOnceByTheSender)
{
    // A name of 65 characters, which the test server refuses.
    client.prompter().texts = {QString(65, QLatin1Char('n'))};
    // The rename comes from the projects browser, so only that browser reports the refusal.
    projects->renameDocument(RecordOf<bd::Document>(main(projects), "Plan", DocumentItemRole));
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0], "The change was not made: the server refused it or could not be reached.");
    EXPECT_EQ(Texts(main(projects)), std::vector<std::string>{"Plan"});
    // The stored document is still found under its old name, so the rename did not take.
    EXPECT_EQ(storedDocument("Plan").document_id(), testserver::DemoPlanDocumentId);
}

TEST_F(DocumentBrowserChanges, MovesInAndOutFollowInBothBrowsers)
{
    // The record is read once from the home listing and used for the move.
    const bd::Document welcome = RecordOf<bd::Document>(main(home), "Welcome", DocumentItemRole);
    // After the move, both listings follow: Welcome leaves home and appears in the projects
    // browser.
    home->moveDocument(welcome, testserver::DemoProjectsFolderId);
    EXPECT_EQ(Texts(main(home)), std::vector<std::string>{"Projects"});
    EXPECT_EQ(Texts(main(projects)), (std::vector<std::string>{"Plan", "Welcome"}));
    EXPECT_EQ(storedDocument("Welcome").document_folder_id(), testserver::DemoProjectsFolderId);

    // Back out, onto the other browser's free area.
    home->moveDocument(RecordOf<bd::Document>(main(projects), "Welcome", DocumentItemRole));
    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Projects", "Welcome"}));
    EXPECT_EQ(Texts(main(projects)), std::vector<std::string>{"Plan"});
    EXPECT_TRUE(boxes().empty());
}

// The listings are older than the server's records: a key holder saved a
// new body and another window renamed both items since. A move must carry
// the new parent alone, and the browser showing the target lists the items
// as the server now holds them.
TEST_F(DocumentBrowserChanges, AMoveKeepsWhatChangedSinceTheListing)
{
    // Archive is made so that a folder can be moved as well as a document.
    client.prompter().onDialog = Fill("Archive", "");
    home->newFolderAction()->trigger();
    // These records are read before the store is edited, so the moves below are made from
    // out-of-date listings.
    const bd::Folder archive = RecordOf<bd::Folder>(main(home), "Archive", FolderItemRole);
    const bd::Document welcome = RecordOf<bd::Document>(main(home), "Welcome", DocumentItemRole);
    ASSERT_NE(archive.folder_id(), 0);
    {
        // The store is changed directly under its mutex, without going through the client, so no
        // browser hears of the new names or body.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        bd::Document& document = client.store().documents.at(welcome.document_id());
        document.set_document_name("Welcome back");
        document.set_document_body("<p>Saved meanwhile.</p>");
        client.store().folders.at(archive.folder_id()).set_folder_name("Old things");
    }
    // Only the two moves' requests are checked below.
    sent.clear();

    home->moveDocument(welcome, testserver::DemoProjectsFolderId);
    home->moveFolder(archive, testserver::DemoProjectsFolderId);

    // Looked up by the new name. The same id shows it is the moved document, renamed behind the
    // browser's back.
    const bd::Document moved = storedDocument("Welcome back");
    EXPECT_EQ(moved.document_id(), welcome.document_id());
    EXPECT_EQ(moved.document_body(), "<p>Saved meanwhile.</p>");
    EXPECT_EQ(moved.document_folder_id(), testserver::DemoProjectsFolderId);
    const bd::Folder folder = storedFolder(archive.folder_id());
    EXPECT_EQ(folder.folder_name(), "Old things");
    EXPECT_EQ(folder.folder_parent_id(), testserver::DemoProjectsFolderId);
    EXPECT_EQ(Texts(main(home)), std::vector<std::string>{"Projects"});
    // The target browser lists the items under the server's current names, not the stale ones.
    EXPECT_EQ(Texts(main(projects)), (std::vector<std::string>{"Plan", "Welcome back", "Old things"}));
    EXPECT_EQ(RecordOf<bd::Document>(main(projects), "Welcome back", DocumentItemRole).document_body(),
              "<p>Saved meanwhile.</p>");
    // Each move names the item and its new parent, nothing else.
    std::size_t moves = 0;
    for (const Sent& request : sent) {
        if (request.major == common::UpdateDocument) {
            bd::UpdateDocumentRequest move;
            ASSERT_TRUE(move.ParseFromString(request.request));
            bd::Document expected;
            expected.set_document_id(welcome.document_id());
            expected.set_document_folder_id(testserver::DemoProjectsFolderId);
            EXPECT_EQ(move.document().SerializeAsString(), expected.SerializeAsString());
            ++moves;
        } else if (request.major == common::UpdateFolder) {
            bd::UpdateFolderRequest move;
            ASSERT_TRUE(move.ParseFromString(request.request));
            bd::Folder expected;
            expected.set_folder_id(archive.folder_id());
            expected.set_folder_parent_id(testserver::DemoProjectsFolderId);
            EXPECT_EQ(move.folder().SerializeAsString(), expected.SerializeAsString());
            ++moves;
        }
    }
    // Exactly one document move and one folder move.
    EXPECT_EQ(moves, 2U);
    EXPECT_TRUE(boxes().empty());
}

// A move into a folder that already holds the name is reported under the
// moved item's name, which the request no longer carries.
TEST_F(DocumentBrowserChanges, AMoveThatClashesNamesTheMovedItem)
{
    {
        // Plan is renamed in the store so that Projects already holds a "Welcome".
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().documents.at(testserver::DemoPlanDocumentId).set_document_name("Welcome");
    }
    // Moves home's Welcome into Projects, where the name is now taken.
    home->moveDocument(RecordOf<bd::Document>(main(home), "Welcome", DocumentItemRole), testserver::DemoProjectsFolderId);
    // The box names the moved item even though the move request carries only id and parent.
    EXPECT_EQ(boxes(), std::vector<std::string>{"A document named 'Welcome' already exists."});
    // The refused move leaves the home listing as it was.
    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Projects", "Welcome"}));
}

// Drops the item's drag data at a point of a pane, as the toolkit would at
// the end of a drag from the item's pane.
bool Drop(QListWidget* from, QListWidgetItem* item, QListWidget* onto, const QPoint& at)
{
    // The drag data is built from the item as its pane builds it. The test owns it because no
    // QDrag takes it over.
    std::unique_ptr<QMimeData> data(utils::DragData(*item, from));
    // The toolkit hands a drop to the widget that took the drag's entry.
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // A viewport that turns down the entry never gets the drop, and the helper reports false.
    QApplication::sendEvent(onto->viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    // The drop uses the same point and data as the entry.
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(onto->viewport(), &drop);
    // The result tells whether the target accepted the drop.
    return drop.isAccepted();
}

TEST_F(DocumentBrowserChanges, DropsMoveOntoAFolderItemAShortcutAndTheOtherPane)
{
    // Onto the Projects item of the home listing.
    ASSERT_TRUE(Drop(main(home), Row(main(home), "Welcome"), main(home),
                     main(home)->visualItemRect(Row(main(home), "Projects")).center()));
    // Dropped on a folder row, Welcome moves into that folder and both browsers follow.
    EXPECT_EQ(Texts(main(home)), std::vector<std::string>{"Projects"});
    // The projects browser shows the document that just arrived.
    EXPECT_EQ(Texts(main(projects)), (std::vector<std::string>{"Plan", "Welcome"}));
    // Onto the Home Folder row of the side pane.
    ASSERT_TRUE(Drop(main(projects), Row(main(projects), "Welcome"), side(projects),
                     side(projects)->visualItemRect(side(projects)->item(0)).center()));
    // Dropped on the home shortcut, Welcome goes back to the home folder.
    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Projects", "Welcome"}));
    // The projects browser loses the document again.
    EXPECT_EQ(Texts(main(projects)), std::vector<std::string>{"Plan"});
    // Onto the free space of the other browser's main pane.
    ASSERT_TRUE(Drop(main(home), Row(main(home), "Welcome"), main(projects), QPoint(5, main(projects)->visualItemRect(Row(main(projects), "Plan")).bottom() + 4)));
    // Dropped on free space, the document goes into the folder that pane lists. The point lies 5
    // pixels from the left and 4 pixels below the Plan row, under the last row.
    EXPECT_EQ(Texts(main(projects)), (std::vector<std::string>{"Plan", "Welcome"}));
    // The store confirms the free-space drop moved Welcome into Projects.
    EXPECT_EQ(storedDocument("Welcome").document_folder_id(), testserver::DemoProjectsFolderId);
    // A folder dropped on its own shortcut is not sent.
    sent.clear();
    // Side row 2 is the Projects shortcut, as the side listing in a later test shows, so this
    // drops Projects on itself. The drop's result is not checked; only the absence of a request
    // and the single box are.
    Drop(main(home), Row(main(home), "Projects"), side(projects),
         side(projects)->visualItemRect(side(projects)->item(2)).center());
    EXPECT_EQ(sentOf(common::UpdateFolder), 0U);
    EXPECT_EQ(boxes().size(), 1U);
}

// The home browser moves Projects, which the other browser shows, into a
// new sibling. The folder still exists: the browser that shows it keeps
// its listing, its shortcut and the folder that new documents go into.
TEST_F(DocumentBrowserChanges, MovingTheFolderAnotherBrowserShowsLeavesThatBrowserAsItWas)
{
    // Elsewhere is a sibling of Projects in the home folder, a target outside Projects.
    client.prompter().onDialog = Fill("Elsewhere", "");
    home->newFolderAction()->trigger();
    const std::int32_t elsewhere = RecordOf<bd::Folder>(main(home), "Elsewhere", FolderItemRole).folder_id();
    ASSERT_NE(elsewhere, 0);
    // The side pane's rows are kept to check later that the move leaves them alone.
    const std::vector<std::string> shortcuts = Texts(side(projects));
    ASSERT_NE(side(projects)->currentItem(), nullptr);
    ASSERT_EQ(side(projects)->currentItem()->text(), QStringLiteral("Projects"));

    // Dragging Projects onto the Elsewhere row moves it inside Elsewhere.
    ASSERT_TRUE(Drop(main(home), Row(main(home), "Projects"), main(home),
                     main(home)->visualItemRect(Row(main(home), "Elsewhere")).center()));

    // The store confirms that Elsewhere is the new parent.
    EXPECT_EQ(storedFolder(testserver::DemoProjectsFolderId).folder_parent_id(), elsewhere);
    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Welcome", "Elsewhere"}));
    EXPECT_EQ(Texts(main(projects)), std::vector<std::string>{"Plan"});
    // The projects browser keeps its shortcuts and keeps Projects current.
    EXPECT_EQ(Texts(side(projects)), shortcuts);
    ASSERT_NE(side(projects)->currentItem(), nullptr);
    EXPECT_EQ(side(projects)->currentItem()->text(), QStringLiteral("Projects"));
    // A document made afterwards must still go into Projects by id.
    client.prompter().onDialog = Fill("Minutes", "");
    projects->newDocumentAction()->trigger();
    EXPECT_EQ(Texts(main(projects)), (std::vector<std::string>{"Plan", "Minutes"}));
    EXPECT_EQ(storedDocument("Minutes").document_folder_id(), testserver::DemoProjectsFolderId);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DocumentBrowserChanges, AFolderIsNeverMovedIntoItselfOrBelowItself)
{
    client.prompter().onDialog = Fill("Inner", "");
    // Inner is made inside Projects through the projects browser.
    projects->newFolderAction()->trigger();
    const bd::Folder inner = RecordOf<bd::Folder>(main(projects), "Inner", FolderItemRole);
    ASSERT_NE(inner.folder_id(), 0);
    const bd::Folder folder = RecordOf<bd::Folder>(main(home), "Projects", FolderItemRole);
    sent.clear();
    // The first move targets the folder itself and the second its child. Each must raise a box and
    // send nothing.
    home->moveFolder(folder, folder.folder_id());
    home->moveFolder(folder, inner.folder_id());
    EXPECT_EQ(sentOf(common::UpdateFolder), 0U);
    EXPECT_EQ(boxes().size(), 2U);
    // The store keeps Projects under the home folder.
    EXPECT_EQ(storedFolder(testserver::DemoProjectsFolderId).folder_parent_id(), testserver::DemoHomeFolderId);

    // A sibling target is fine: the folder leaves the home listing.
    client.prompter().onDialog = Fill("Elsewhere", "");
    home->newFolderAction()->trigger();
    // Moving into a sibling is sent and takes Projects out of the home listing.
    home->moveFolder(folder, RecordOf<bd::Folder>(main(home), "Elsewhere", FolderItemRole).folder_id());
    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Welcome", "Elsewhere"}));
}

// The walk up from a target folder asks the server once per folder: a branch
// deeper than the walk's bound is refused with its own message after a
// bounded number of look-ups, one within the bound still takes the folder.
TEST_F(DocumentBrowserChanges, AMoveBelowABranchTooDeepToWalkIsRefusedAfterBoundedLookUps)
{
    // Branch folder ids start here and run on one per level.
    constexpr std::int32_t FirstId = 5000;
    // The walk's bound, read from the view so the test follows any change to it.
    const std::size_t bound = DocumentBrowserView::MaxFolderDepth;
    // Writes depth chained folders into the store under the home folder, each one the parent of
    // the next, using Projects' record as a template. It returns the deepest id.
    const auto branch = [this](std::int32_t first, std::size_t depth) {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        bd::Folder folder = client.store().folders.at(testserver::DemoProjectsFolderId);
        std::int32_t parent = testserver::DemoHomeFolderId;
        for (std::size_t level = 0; level < depth; ++level) {
            folder.set_folder_id(first + static_cast<std::int32_t>(level));
            folder.set_folder_parent_id(parent);
            folder.set_folder_name("Level " + std::to_string(level));
            client.store().folders[folder.folder_id()] = folder;
            parent = folder.folder_id();
        }
        return parent;
    };
    // Counts the SelectFolder requests the server has received so far.
    const auto folderLookUps = [this] {
        std::size_t count = 0;
        for (const testserver::Request& request : client.server().requests())
            count += request.majorOpcode == common::SelectFolder ? 1 : 0;
        return count;
    };
    const bd::Folder folder = RecordOf<bd::Folder>(main(home), "Projects", FolderItemRole);

    // Twenty levels more than the bound, so the walk cannot reach the top.
    const std::int32_t deepest = branch(FirstId, bound + 20);
    const std::size_t before = folderLookUps();
    client.prompter().buttons = {QMessageBox::Ok};
    home->moveFolder(folder, deepest);
    EXPECT_EQ(sentOf(common::UpdateFolder), 0U);
    // Only look-ups made after before are counted, and there must be no more of them than the
    // bound.
    EXPECT_LE(folderLookUps() - before, bound);
    EXPECT_EQ(boxes(), std::vector<std::string>{
                           "The folder was not moved: the folder it would go into lies too deep to be checked."});
    EXPECT_EQ(storedFolder(testserver::DemoProjectsFolderId).folder_parent_id(), testserver::DemoHomeFolderId);

    // One level less than the bound. Its ids start 1000 further on, apart from the first branch's
    // ids as long as bound + 20 stays below 1000.
    const std::int32_t shallow = branch(FirstId + 1000, bound - 1);
    home->moveFolder(folder, shallow);
    // This is the first UpdateFolder since setup, since the refused move sent none.
    EXPECT_EQ(sentOf(common::UpdateFolder), 1U);
    EXPECT_EQ(storedFolder(testserver::DemoProjectsFolderId).folder_parent_id(), shallow);
}

TEST_F(DocumentBrowserChanges, DeletesFollowAndANonEmptyFolderIsExplainedOnce)
{
    // Each box, the explanations included, takes the next answer.
    client.prompter().buttons = {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    // Projects still holds Plan, so this deletion is refused after its confirmation.
    home->deleteFolder(RecordOf<bd::Folder>(main(home), "Projects", FolderItemRole));
    // The refusal leaves Projects listed.
    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Projects", "Welcome"}));
    // Two boxes: the confirmation and the explanation.
    ASSERT_EQ(boxes().size(), 2U);
    EXPECT_EQ(boxes()[1], "You cannot delete a non-empty folder.");

    // Deleting Plan from the projects browser empties Projects.
    projects->deleteDocument(RecordOf<bd::Document>(main(projects), "Plan", DocumentItemRole));
    EXPECT_TRUE(Texts(main(projects)).empty());
    // The store no longer has Plan, so storedDocument returns a default record with id 0.
    EXPECT_EQ(storedDocument("Plan").document_id(), 0);

    // Projects is now empty, so the same deletion goes through.
    home->deleteFolder(RecordOf<bd::Folder>(main(home), "Projects", FolderItemRole));
    EXPECT_EQ(Texts(main(home)), std::vector<std::string>{"Welcome"});
    EXPECT_EQ(storedFolder(testserver::DemoProjectsFolderId).folder_id(), 0);
    // Two boxes from the first attempt, plus one confirmation for Plan and one for the second
    // folder deletion, make four.
    EXPECT_EQ(boxes().size(), 4U);
}

// The projects browser also has a shortcut to a folder after Projects, which
// the list would make current when Projects goes.
TEST_F(DocumentBrowserChanges, AShownFolderDeletedElsewhereLeavesNoFolderCurrent)
{
    // Archive is made in the home folder. The projects browser then opens it, which adds an
    // Archive shortcut after Projects, and goes back to listing Projects.
    client.prompter().onDialog = Fill("Archive", "");
    home->newFolderAction()->trigger();
    Click(side(projects), side(projects)->item(0));
    Open(main(projects), "Archive");
    Click(side(projects), Row(side(projects), "Projects"));
    // Side rows in order; Archive follows Projects.
    ASSERT_EQ(Texts(side(projects)), (std::vector<std::string>{"Home Folder", "Home Groups", "Projects", "Archive"}));
    ASSERT_EQ(Texts(main(projects)), std::vector<std::string>{"Plan"});

    // Each deletion is confirmed.
    client.prompter().buttons = {QMessageBox::Ok, QMessageBox::Ok};
    // Plan is deleted first so that Projects is empty when the home browser deletes it.
    projects->deleteDocument(RecordOf<bd::Document>(main(projects), "Plan", DocumentItemRole));
    home->deleteFolder(RecordOf<bd::Folder>(main(home), "Projects", FolderItemRole));
    // The store no longer holds Projects.
    ASSERT_EQ(storedFolder(testserver::DemoProjectsFolderId).folder_id(), 0);

    // The Projects shortcut is gone while Archive's stays.
    EXPECT_EQ(Texts(side(projects)), (std::vector<std::string>{"Home Folder", "Home Groups", "Archive"}));
    // Nothing is selected or current in place of the deleted folder.
    EXPECT_TRUE(side(projects)->selectedItems().isEmpty());
    EXPECT_EQ(side(projects)->currentItem(), nullptr);
    EXPECT_TRUE(Texts(main(projects)).empty());
    int folderId = 0;
    // With no folder shown, currentFolderId reports false.
    EXPECT_FALSE(projects->currentFolderId(folderId));
    // The actions that make or paste items are disabled while no folder is shown.
    EXPECT_FALSE(projects->newFolderAction()->isEnabled());
    EXPECT_FALSE(projects->newDocumentAction()->isEnabled());
    EXPECT_FALSE(projects->pasteItemAction()->isEnabled());
    // Nothing the user makes there lands in the folder next to the gone one.
    const std::size_t inserts = sentOf(common::InsertFolder);
    client.prompter().onDialog = Fill("Stray", "");
    // Calls newFolder directly, bypassing the disabled action, to check that it still sends
    // nothing.
    projects->newFolder();
    EXPECT_EQ(sentOf(common::InsertFolder), inserts);
}

TEST_F(DocumentBrowserChanges, ADocumentDeletionRefusedWithoutErrorCodesKeepsTheItem)
{
    bd::Document gone = RecordOf<bd::Document>(main(home), "Welcome", DocumentItemRole);
    // A copy of Welcome's record with its id changed, added to the listing through the view's
    // addDocumentItem signal.
    gone.set_document_id(987654);
    emit home->addDocumentItem(gone);
    client.prompter().buttons = {QMessageBox::Ok};
    // One OK confirms the deletion. The request then fails, as the box checked below shows.
    home->deleteDocument(gone);
    // The row is kept: Projects, Welcome and the added copy make three.
    EXPECT_EQ(main(home)->count(), 3);
    // Two boxes: the confirmation and the refusal.
    ASSERT_EQ(boxes().size(), 2U);
    EXPECT_EQ(boxes()[1], "The change was not made: the server refused it or could not be reached.");
}

// ---- audit lines of deletes ----

struct DeleteAuditCase {
    // Used as the test name suffix.
    const char* name;
    // Major opcode of the delete request under test.
    common::Opcode major;
    const char* line;      // the event's name in the audit line
    const char* cs1;       // the deleted item's name as the line carries it
};

// gtest prints the parameter through this function, so messages show the case name.
void PrintTo(const DeleteAuditCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fixture for one delete of a folder or a document, each checked against the audit log.
class DeleteAudit : public DocumentBrowserChanges, public ::testing::WithParamInterface<DeleteAuditCase> {};

// The router writes a delete's line only from a request that names what
// went; the line is the user's record of what was removed.
TEST_P(DeleteAudit, WritesOneLineNamingWhatWent)
{
    const DeleteAuditCase& c = GetParam();
    // The audit log is opened over the client before any deletion, so the line written for it can
    // be found.
    const harness::AuditLog log(client);
    ASSERT_NE(log.view(), nullptr);

    // Old drafts is an empty folder, so its deletion is not refused.
    client.prompter().onDialog = Fill("Old drafts", "");
    home->newFolderAction()->trigger();
    const bd::Folder folder = RecordOf<bd::Folder>(main(home), "Old drafts", FolderItemRole);
    ASSERT_NE(folder.folder_id(), 0);
    const bd::Document document = RecordOf<bd::Document>(main(projects), "Plan", DocumentItemRole);
    ASSERT_NE(document.document_id(), 0);
    // Only the deletion's request is kept.
    sent.clear();
    // One OK answers the deletion's confirmation.
    client.prompter().buttons = {QMessageBox::Ok};
    if (c.major == common::DeleteFolder)
        home->deleteFolder(folder);
    else
        projects->deleteDocument(document);

    // Exactly one delete request goes out.
    ASSERT_EQ(sentOf(c.major), 1U);
    if (c.major == common::DeleteFolder) {
        bd::DeleteFolderRequest request;
        ASSERT_TRUE(request.ParseFromString(sent.back().request));
        EXPECT_EQ(request.folder_id(), folder.folder_id());
        // The request's name field is the one set in its oneof and holds the folder's name.
        EXPECT_EQ(request.folder_name_enum_case(), bd::DeleteFolderRequest::kFolderName);
        EXPECT_EQ(request.folder_name(), "Old drafts");
        EXPECT_EQ(storedFolder(folder.folder_id()).folder_id(), 0);
    } else {
        bd::DeleteDocumentRequest request;
        ASSERT_TRUE(request.ParseFromString(sent.back().request));
        EXPECT_EQ(request.document_id(), document.document_id());
        // The request's name field is the one set in its oneof and holds the document's name.
        EXPECT_EQ(request.document_name_enum_case(), bd::DeleteDocumentRequest::kDocumentName);
        EXPECT_EQ(request.document_name(), "Plan");
        EXPECT_EQ(storedDocument("Plan").document_id(), 0);
    }
    // Lines that carry the event's name; exactly one is expected. The whole log is printed if that
    // fails.
    const QStringList written = log.linesWith(QString::fromLatin1(c.line));
    ASSERT_EQ(written.size(), 1) << log.text().toStdString();
    EXPECT_TRUE(written.front().contains(QString::fromUtf8(c.cs1))) << written.front().toStdString();
    // The line must record a successful outcome.
    EXPECT_TRUE(written.front().contains(QStringLiteral("outcome=success"))) << written.front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    FolderAndDocument, DeleteAudit,
    ::testing::Values(DeleteAuditCase{"Folder", common::DeleteFolder, "|delete folder|", "cs1=Old drafts"},
                      DeleteAuditCase{"Document", common::DeleteDocument, "|delete document|", "cs1=Plan"}),
    [](const ::testing::TestParamInfo<DeleteAuditCase>& param) { return std::string(param.param.name); });

// ---- paste ----

struct PasteCase {
    // Used as the test name suffix.
    const char* name;
    // Builds the clipboard bytes when the test runs.
    std::function<QByteArray()> payload;
    const char* pastedName;  // null: nothing is inserted
    const char* box;         // null: no box
};

// gtest prints the parameter through this function, so messages show the case name.
void PrintTo(const PasteCase& c, std::ostream* out)
{
    *out << c.name;
}

// The explicit size keeps any zero bytes inside the serialized message.
QByteArray Serialized(const bd::Document& document)
{
    const std::string bytes = document.SerializeAsString();
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A full record owned by user 1 in the home folder. The paste cases check which of its fields the
// pasted copy keeps.
bd::Document Report(const std::string& name)
{
    bd::Document document;
    document.set_document_id(1001);
    document.set_document_user_id(1);
    document.set_document_folder_id(testserver::DemoHomeFolderId);
    document.set_document_name(name);
    document.set_document_description("Quarter");
    document.set_document_body("<p>figures</p>");
    document.set_document_body_format(1);
    document.set_document_properties(4);
    return document;
}

class DocumentPaste : public DocumentBrowserChanges, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(DocumentPaste, PastesOnlyTheContentAsTheSessionUsersNewDocument)
{
    // The time zone and the clock are fixed so that the copy's name ends in "(14:03:07.250)".
    const ScopedTz zone("UTC0");
    const utils::Clock::Pin pin(boost::posix_time::time_from_string("2026-03-02 14:03:07.250"));
    // Allocated with new because QClipboard::setMimeData takes ownership of the data.
    auto* data = new QMimeData;
    // The MIME type under which browser records are put on the clipboard.
    data->setData(QStringLiteral("brel/proto/Document"), GetParam().payload());
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    // With a document on the clipboard, the projects browser's paste is enabled.
    ASSERT_TRUE(projects->pasteItemAction()->isEnabled());
    projects->pasteItemAction()->trigger();

    if (GetParam().box != nullptr)
        EXPECT_EQ(boxes(), std::vector<std::string>{GetParam().box});
    else
        EXPECT_TRUE(boxes().empty());
    // A case that inserts nothing must send no InsertDocument and leave the listing as it was.
    if (GetParam().pastedName == nullptr) {
        EXPECT_EQ(sentOf(common::InsertDocument), 0U);
        EXPECT_EQ(Texts(main(projects)), std::vector<std::string>{"Plan"});
        return;
    }
    // The copy is listed after Plan in the projects browser.
    EXPECT_EQ(Texts(main(projects)), (std::vector<std::string>{"Plan", GetParam().pastedName}));
    const bd::Document copy = storedDocument(GetParam().pastedName);
    // The copy belongs to user 1 and to the folder it was pasted into, whatever the clipboard
    // record said. It keeps the content fields.
    EXPECT_EQ(copy.document_user_id(), 1);
    EXPECT_EQ(copy.document_folder_id(), testserver::DemoProjectsFolderId);
    EXPECT_EQ(copy.document_body(), "<p>figures</p>");
    EXPECT_EQ(copy.document_description(), "Quarter");
    EXPECT_EQ(copy.document_body_format(), 1);
    EXPECT_EQ(copy.document_properties(), 4);
    // The descriptor values are expected to be these whatever the pasted record held, and the
    // password empty.
    EXPECT_EQ(copy.document_security_descriptor().active(), 0xfffffU);
    EXPECT_EQ(copy.document_security_descriptor().permissions(), 0xfffU);
    EXPECT_EQ(copy.document_security_descriptor().password(), "");
}

// The suffix " - Copy (14:03:07.250)" is 22 characters long. With 41 'r's the name is 63
// characters and is pasted; with 42 it is 64 and is refused with a box.
INSTANTIATE_TEST_SUITE_P(
    Payloads, DocumentPaste,
    ::testing::Values(
        PasteCase{"ThisProgramsCopy", [] { return Serialized(Report("Report")); },
                  "Report - Copy (14:03:07.250)", nullptr},
        PasteCase{"AnotherOwnerAndACraftedDescriptor",
                  [] {
                      // Report with another owner and its own descriptor fields. The pasted copy
                      // must still get user 1 and the session's descriptor values.
                      bd::Document crafted = Report("Report");
                      crafted.set_document_user_id(2);
                      crafted.mutable_document_security_descriptor()->set_permissions(0);
                      crafted.mutable_document_security_descriptor()->set_password("chosen-by-the-clipboard");
                      crafted.mutable_document_security_descriptor()->set_active(0);
                      return Serialized(crafted);
                  },
                  "Report - Copy (14:03:07.250)", nullptr},
        PasteCase{"GarbageBytes", [] { return QByteArray("\xff\xff\xff", 3); }, nullptr,
                  "The clipboard does not hold a document that can be pasted."},
        PasteCase{"FortyOneUnitsStillFit", [] { return Serialized(Report(std::string(41, 'r'))); },
                  "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr - Copy (14:03:07.250)", nullptr},
        PasteCase{"FortyTwoUnitsAreTooLong", [] { return Serialized(Report(std::string(42, 'r'))); }, nullptr,
                  "The document's name is too long for its copy; rename it before pasting."}),
    [](const ::testing::TestParamInfo<PasteCase>& c) { return std::string(c.param.name); });

TEST_F(DocumentBrowserChanges, CopyPutsTheItemsRecordOnTheClipboard)
{
    // The record of the Plan row, compared below with the clipboard bytes.
    const bd::Document plan = RecordOf<bd::Document>(main(projects), "Plan", DocumentItemRole);
    // Copy acts on the current item, so Plan is made current first.
    main(projects)->setCurrentItem(main(projects)->item(0));
    // The copy action is looked up by its object name.
    projects->findChild<QAction*>(QStringLiteral("CopyItem"))->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    ASSERT_NE(data, nullptr);
    // The clipboard holds the row's record, serialized exactly as Serialized produces it.
    EXPECT_EQ(data->data(QStringLiteral("brel/proto/Document")), Serialized(plan));
    // The other browser sees the same clipboard, so its paste becomes enabled.
    EXPECT_TRUE(home->pasteItemAction()->isEnabled());
}

} // namespace

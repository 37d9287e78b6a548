// The document restore through the console's Restore Document command,
// logged on against the loopback test server with the demo's deleted
// documents and the clock pinned: the range, the deleted documents and their
// revisions, the folder choice and the request that brings the document back.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QWizard>

#include "clock.h"
#include "democontent.h"
#include "demorestore.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "ercode.h"
#include "opcode.h"
#include "restoredocumentwizard.h"
#include "selectdocumentrequest3.pb.h"
#include "serverreplies.h"
#include "windowharness.h"

namespace {

using utils::ScriptedPrompter;

// Page ids as `wizard.page()` and `currentId()` use them.
constexpr int DocumentPage = 1;
constexpr int FolderPage = 2;
constexpr int ConfirmationPage = 3;
// `BackHomeAndForwardWalkThePath` adds a folder named Reports under this id, as a child of the
// projects folder.
constexpr std::int32_t ReportsFolderId = 120;  // under the projects folder, made here

// The clock and the zone are pinned before the server builds its demo data,
// so the deletions fall at known times: now is 2026-06-15 12:00:00 UTC.
struct PinnedTime {
    // The environment is changed inside the constructor, so the zone is set before anything in the
    // fixture is built.
    PinnedTime()
    {
        // `tzset()` makes the C library reread TZ. Local times then equal UTC, so `Local` and
        // `EditText` see the same strings that appear in the expectations.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // The clock stays pinned for the whole life of the fixture, and all the expected dates are
    // counted from this instant.
    utils::Clock::Pin pin{boost::posix_time::time_from_string("2026-06-15 12:00:00")};
};

// Looks up a page descendant by object name and returns null if none matches.
template <class Widget>
Widget* Find(QWizard& wizard, int page, const char* name)
{
    return wizard.page(page)->findChild<Widget*>(QLatin1String(name));
}

// Parses the text as local time, which equals UTC under the pinned zone. Text that does not fit
// the pattern yields an invalid `QDateTime`.
QDateTime Local(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Formats an edit's current value with the same pattern, so it can be compared against the literal
// strings in the expectations.
QString EditText(QWizard& wizard, const char* name)
{
    return Find<QDateTimeEdit>(wizard, DocumentPage, name)->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Returns the item texts in row order, so order matters when comparing.
std::vector<QString> Names(const QListWidget* list)
{
    std::vector<QString> names;
    for (int row = 0; row < list->count(); ++row)
        names.push_back(list->item(row)->text());
    return names;
}

// `time` is declared before `client`, and members are constructed in declaration order. This pins
// the clock and zone before the harness's server builds its demo data.
class RestoreDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.ready());
        // Logs on with the harness's default credentials.
        ASSERT_TRUE(client.logOn());
        // Empties the record after logging on, so checks on warnings and the last call see only
        // the test's own prompts.
        client.prompter().calls.clear();
    }

    // The script receives the wizard on its first page, and its return value becomes the wizard's
    // result.
    void run(std::function<int(QWizard&)> script)
    {
        client.prompter().onWizard = std::move(script);
        ASSERT_TRUE(client.trigger("RestoreDocument"));
    }

    // The requests of one operation the server received so far.
    std::vector<testserver::Request> requests(common::Opcode opcode) const
    {
        // Returns copies of the requests the server recorded, in arrival order, filtered by major
        // opcode. The cast lets this const member reach `server()`.
        std::vector<testserver::Request> found;
        for (const testserver::Request& request : const_cast<harness::WindowHarness&>(client).server().requests()) {
            if (request.majorOpcode == opcode)
                found.push_back(request);
        }
        return found;
    }

    // Searches for deleted documents by period, not by document.
    int periodSearches() const
    {
        // Searches by period ask for deleted documents without a document id. A revision look-up
        // carries a document id, and bodies that fail to parse are not counted.
        int count = 0;
        for (const testserver::Request& request : requests(common::SelectDocument)) {
            brel::data::SelectDocumentRequest search;
            if (search.ParseFromString(request.body) && search.select_deleted_documents() && !search.has_document_id())
                ++count;
        }
        return count;
    }

    static QTableWidget* table(QWizard& wizard)
    {
        return Find<QTableWidget>(wizard, DocumentPage, "documentsTableWidget");
    }

    // Clicks the name cell of the row showing that document, as the user would.
    static void clickDocument(QWizard& wizard, const char* name)
    {
        // The item is found by exact text across every cell, so exactly one cell may carry the
        // name. The row is selected first and `itemClicked` is then emitted directly, which runs
        // the page's handler just as a mouse click would.
        QTableWidget* documents = table(wizard);
        const auto found = documents->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        documents->selectRow(found.first()->row());
        emit documents->itemClicked(found.first());
    }

    std::vector<ScriptedPrompter::Call> warnings()
    {
        std::vector<ScriptedPrompter::Call> found;
        // Keeps only message boxes with the warning icon.
        for (const ScriptedPrompter::Call& call : client.prompter().calls) {
            if (call.kind == ScriptedPrompter::Kind::Message && call.icon == QMessageBox::Warning)
                found.push_back(call);
        }
        return found;
    }

    void addDeleted(const char* name, std::int32_t id, std::int32_t folder)
    {
        // The store is shared with the server, so it is changed under the store's mutex.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // Copying the welcome document keeps its owner and body. Only the fields set below differ.
        brel::data::Document document = client.store().documents.at(testserver::DemoWelcomeDocumentId);
        document.set_document_id(id);
        document.set_document_name(name);
        document.set_document_folder_id(folder);
        document.mutable_sys_period()->set_from("2026-06-10 09:00:00");
        // The revision ends at 2026-06-15 08:00, which lies inside the default range from 06-14
        // 12:00 to 06-15 12:00. The document is therefore listed as soon as the page opens.
        document.mutable_sys_period()->set_to("2026-06-15 08:00:00");
        client.store().deletedDocuments.push_back(document);
    }

    PinnedTime time;
    harness::WindowHarness client;
};

// A deleted revision another user wrote, whose picture and style sheet name
// a kernel file that yields hundreds of gigabytes from a size of 0: the
// revision view shows its text and the missing picture.
TEST_F(RestoreDocument, RevisionViewShowsABodyNamingAKernelFileWithoutReadingIt)
{
    // The single revision is placed in the home folder so it can be listed and double-clicked.
    addDeleted("Hostile", 9001, testserver::DemoHomeFolderId);
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // Both the style sheet link and the image point at the same kernel file. The test checks
        // only that the text around them is shown.
        client.store().deletedDocuments.back().set_document_body(
            "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"/proc/self/pagemap\"></head><body><p>before</p>"
            "<img src=\"/proc/self/pagemap\"><p>after</p></body></html>");
    }
    QString shown;
    bool painted = false;
    // The dialog is shown and grabbed so that its view is laid out and painted, just as it would
    // be on screen, before the text is read.
    client.prompter().onDialog = [&](QDialog& dialog) {
        dialog.show();
        // `grab()` returns a null pixmap if nothing could be rendered.
        painted = !dialog.grab().isNull();
        if (const auto* view = dialog.findChild<QTextEdit*>())
            shown = view->toPlainText();
        return static_cast<int>(QDialog::Rejected);
    };
    run([&](QWizard& wizard) {
        wizard.next();
        clickDocument(wizard, "Hostile");
        QListWidget* revisions = Find<QListWidget>(wizard, DocumentPage, "revisionsListWidget");
        EXPECT_EQ(revisions->count(), 1);
        // The guard keeps a missing revision from dereferencing a null item. The count check above
        // already reports that failure.
        if (revisions->count() > 0)
            emit revisions->itemDoubleClicked(revisions->item(0));
        return QDialog::Rejected;
    });
    EXPECT_TRUE(painted);
    EXPECT_TRUE(shown.contains(QStringLiteral("before")) && shown.contains(QStringLiteral("after")))
        << shown.toStdString();
}

TEST_F(RestoreDocument, FitsTheScreensFreeAreaWithItsButtonsInSight)
{
    // The headless screen is smaller than the wizard's own minimum.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // This is a precondition rather than the property under test: without a screen narrower than
    // 1280, the checks below would prove nothing.
    ASSERT_LT(available.width(), 1280);
    QSize minimum;
    QSize shown;
    run([&](QWizard& wizard) {
        minimum = wizard.minimumSize();
        // The frame geometry includes the window frame only once the wizard is shown, so it is
        // measured while visible.
        wizard.show();
        shown = wizard.frameGeometry().size();
        wizard.hide();
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_LE(minimum.width(), available.width());
    EXPECT_LE(minimum.height(), available.height());
    EXPECT_LE(shown.width(), available.width());
    EXPECT_LE(shown.height(), available.height());
}

// On entry the range covers the 24 hours up to the pinned now. Three documents fall inside it,
// each listed in one row, in name order.
TEST_F(RestoreDocument, ListsEachDocumentDeletedSinceYesterdayOnceWithItsLastRevision)
{
    run([&](QWizard& wizard) {
        wizard.next();
        EXPECT_EQ(wizard.currentId(), DocumentPage);
        EXPECT_EQ(EditText(wizard, "fromDateTimeEdit"), QStringLiteral("2026-06-14 12:00:00"));
        EXPECT_EQ(EditText(wizard, "toDateTimeEdit"), QStringLiteral("2026-06-15 12:00:00"));
        QTableWidget* documents = table(wizard);
        EXPECT_EQ(documents->rowCount(), 3);
        const std::vector<std::pair<QString, QString>> expected = {
            {QStringLiteral("Archive notes"), QStringLiteral("2026-06-14 16:00:00")},
            {QStringLiteral("Budget"), QStringLiteral("2026-06-14 14:00:00")},
            {QStringLiteral("Shopping list"), QStringLiteral("2026-06-14 18:00:00")}};
        // The row bound keeps a short table from indexing past the end of `expected`.
        for (int row = 0; row < documents->rowCount() && row < 3; ++row) {
            EXPECT_EQ(documents->item(row, 0)->text(), expected[row].first);
            EXPECT_EQ(documents->item(row, 1)->text(), expected[row].second);
        }
        // No document is chosen yet, so Next must stay disabled.
        EXPECT_FALSE(wizard.currentPage()->isComplete());
        return QDialog::Rejected;
    });
}

// An empty list after a failed search would read as "nothing was deleted".
TEST_F(RestoreDocument, AFailedSearchSaysTheDeletedDocumentsCouldNotBeRead)
{
    // Every document search, including the period search made on entering the page, fails with a
    // database error.
    client.server().setHandler(common::SelectDocument, [](const testserver::Request&) {
        testserver::Outcome outcome;
        outcome.majorErcode = common::DatabaseExecuteStatementEr;
        return outcome;
    });
    run([&](QWizard& wizard) {
        wizard.next();
        EXPECT_EQ(wizard.currentId(), DocumentPage);
        // The failure leaves the table empty, and the warning checked below is what tells the user
        // why.
        EXPECT_EQ(table(wizard)->rowCount(), 0);
        return QDialog::Rejected;
    });
    const auto shown = warnings();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("The deleted documents could not be read from the server, so none are "
                                            "listed; please try again later."));
}

TEST_F(RestoreDocument, RowsShareOneIconPerColumnAndTheRevisionsOneIcon)
{
    run([&](QWizard& wizard) {
        wizard.next();
        QTableWidget* documents = table(wizard);
        EXPECT_EQ(documents->rowCount(), 3);
        // Equal `cacheKey` values mean the items share one icon's data. A different key means that
        // row got its own copy.
        for (int column = 0; column < 2; ++column) {
            for (int row = 1; row < documents->rowCount(); ++row)
                EXPECT_EQ(documents->item(row, column)->icon().cacheKey(),
                          documents->item(0, column)->icon().cacheKey())
                    << row << "," << column;
        }
        // The name column and the date column use two distinct icons.
        EXPECT_NE(documents->item(0, 0)->icon().cacheKey(), documents->item(0, 1)->icon().cacheKey());
        clickDocument(wizard, "Budget");
        QListWidget* revisions = Find<QListWidget>(wizard, DocumentPage, "revisionsListWidget");
        EXPECT_EQ(revisions->count(), 3);
        for (int row = 1; row < revisions->count(); ++row)
            EXPECT_EQ(revisions->item(row)->icon().cacheKey(), revisions->item(0)->icon().cacheKey()) << row;
        return QDialog::Rejected;
    });
}

TEST_F(RestoreDocument, ClickedDocumentShowsItsRevisionsNewestFirstAndAsksForItsFolderOnce)
{
    run([&](QWizard& wizard) {
        wizard.next();
        // This count is taken after entering the page, so it holds only the folder look-ups made
        // so far.
        const std::size_t folderLookups = requests(common::SelectFolder).size();
        clickDocument(wizard, "Budget");
        QListWidget* revisions = Find<QListWidget>(wizard, DocumentPage, "revisionsListWidget");
        // The newest revision comes first.
        EXPECT_EQ(Names(revisions), (std::vector<QString>{QStringLiteral("2026-06-14 14:00:00"),
                                                          QStringLiteral("2026-06-14 06:00:00"),
                                                          QStringLiteral("2026-06-13 12:00:00")}));
        // The newest revision is also preselected, which is what lets the page complete without a
        // further click.
        EXPECT_EQ(revisions->currentRow(), 0);
        // Clicking Budget makes exactly one folder look-up.
        EXPECT_EQ(requests(common::SelectFolder).size(), folderLookups + 1);
        // `isComplete()` may be evaluated many times, so it must reuse the folder it already has
        // rather than ask the server again.
        for (int evaluation = 0; evaluation < 3; ++evaluation)
            EXPECT_TRUE(wizard.currentPage()->isComplete());
        EXPECT_EQ(requests(common::SelectFolder).size(), folderLookups + 1);

        // A click on the date cell loads nothing.
        clickDocument(wizard, "Shopping list");
        // In name order, row 0 is Archive notes, so this click lands on another document's date
        // cell. The revisions list must still show Shopping list's single revision.
        emit table(wizard)->itemClicked(table(wizard)->item(0, 1));
        EXPECT_EQ(revisions->count(), 1);

        // A double click shows the revision read-only.
        emit revisions->itemDoubleClicked(revisions->item(0));
        return QDialog::Rejected;
    });
    ASSERT_FALSE(client.prompter().calls.empty());
    EXPECT_EQ(client.prompter().calls.back().kind, ScriptedPrompter::Kind::Dialog);
    EXPECT_TRUE(client.prompter().calls.back().title.contains(QStringLiteral("Shopping list")))
        << client.prompter().calls.back().title.toStdString();
}

// An empty revision list after a failed look-up leaves Next disabled with no
// word why; a second click, once the server answers, lists them.
TEST_F(RestoreDocument, AFailedRevisionLookUpSaysSoAndAnotherClickRetries)
{
    // Only a revision look-up, which is a `SelectDocument` request that carries a document id, is
    // made to fail. Period searches and every other request go through to the server unchanged.
    client.server().setOverride(
        [](const testserver::Request& request, const std::function<testserver::Outcome()>& served) {
            brel::data::SelectDocumentRequest search;
            if (request.majorOpcode == common::SelectDocument && search.ParseFromString(request.body) &&
                search.has_document_id())
                return testserver::Failure(common::DatabaseExecuteStatementEr);
            return served();
        });
    run([&](QWizard& wizard) {
        wizard.next();
        clickDocument(wizard, "Budget");
        QListWidget* revisions = Find<QListWidget>(wizard, DocumentPage, "revisionsListWidget");
        EXPECT_EQ(revisions->count(), 0);
        EXPECT_FALSE(wizard.currentPage()->isComplete());
        const auto shown = warnings();
        EXPECT_EQ(shown.size(), 1u);
        if (!shown.empty()) {
            // The warning is titled like the page it comes from.
            EXPECT_EQ(shown[0].title, wizard.currentPage()->title());
            EXPECT_EQ(shown[0].text, QStringLiteral("The revisions of Budget could not be read from the server, so "
                                                    "none are listed; click the document again to retry."));
        }

        // With the override removed, the same click must succeed and list all three revisions.
        client.server().setOverride(nullptr);
        clickDocument(wizard, "Budget");
        EXPECT_EQ(revisions->count(), 3);
        EXPECT_TRUE(wizard.currentPage()->isComplete());
        return QDialog::Rejected;
    });
    // The successful retry adds no second warning.
    EXPECT_EQ(warnings().size(), 1u);
}

// A revision is shown as the editor would load its body: up to the first NUL,
// as UTF-8; what follows the NUL never reaches the view.
TEST_F(RestoreDocument, RevisionViewStopsAtTheFirstNulAsTheEditorDoes)
{
    addDeleted("Torn", 1601, testserver::DemoHomeFolderId);
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // The NUL is appended as a separate `char`. A string literal containing it would be cut
        // short when turned into a `std::string`, and the trailing paragraph would never reach the
        // server.
        const std::string body = std::string("<p>Kept \xc3\xa9</p>") + '\0' + "<p>Hidden</p>";
        client.store().deletedDocuments.back().set_document_body(body);
    }
    QString shown;
    client.prompter().onDialog = [&](QDialog& dialog) {
        if (const auto* text = dialog.findChild<QTextEdit*>())
            shown = text->toPlainText();
        return static_cast<int>(QDialog::Rejected);
    };
    run([&](QWizard& wizard) {
        wizard.next();
        clickDocument(wizard, "Torn");
        QListWidget* revisions = Find<QListWidget>(wizard, DocumentPage, "revisionsListWidget");
        EXPECT_EQ(revisions->count(), 1);
        if (revisions->count() > 0)
            emit revisions->itemDoubleClicked(revisions->item(0));
        return QDialog::Rejected;
    });
    // Only the text before the NUL reaches the view, with its multibyte character arriving as the
    // one character the test expects.
    EXPECT_EQ(shown, QStringLiteral("Kept \u00e9"));
}

// Archive notes' original folder no longer exists. The original-folder choice is therefore
// disabled, the manual choice is checked, and Next leads to the folder page.
TEST_F(RestoreDocument, GoneOriginalFolderLeavesOnlyTheManualChoice)
{
    run([&](QWizard& wizard) {
        wizard.next();
        clickDocument(wizard, "Archive notes");
        EXPECT_FALSE(Find<QRadioButton>(wizard, DocumentPage, "originalFolderRadioButton")->isEnabled());
        EXPECT_TRUE(Find<QRadioButton>(wizard, DocumentPage, "selectedFolderRadioButton")->isChecked());
        EXPECT_TRUE(wizard.currentPage()->isComplete());
        wizard.next();
        EXPECT_EQ(wizard.currentId(), FolderPage);
        return QDialog::Rejected;
    });
}

TEST_F(RestoreDocument, HomeFolderDocumentComesBackWithoutAFolderLookUp)
{
    // The baseline is taken before the run, so any folder look-up made during the wizard would
    // show up in the comparison below.
    const std::size_t folderLookups = requests(common::SelectFolder).size();
    QString confirmation;
    run([&](QWizard& wizard) {
        wizard.next();
        clickDocument(wizard, "Shopping list");
        EXPECT_TRUE(wizard.currentPage()->isComplete());
        wizard.next();
        EXPECT_EQ(wizard.currentId(), ConfirmationPage);
        confirmation = Find<QTextEdit>(wizard, ConfirmationPage, "confirmation")->toPlainText();
        wizard.button(QWizard::FinishButton)->click();
        return wizard.result();
    });
    EXPECT_EQ(requests(common::SelectFolder).size(), folderLookups);
    EXPECT_EQ(confirmation, QStringLiteral("Click Finish to restore 'Shopping list' (revision 2026-06-13 10:00:00) in "
                                           "the 'Home Folder' folder."));
    EXPECT_TRUE(warnings().empty());

    const auto inserts = requests(common::InsertDocument);
    ASSERT_EQ(inserts.size(), 1u);
    // A restore travels as an `InsertDocument` request with the `RestoreDocument` minor opcode.
    EXPECT_EQ(inserts[0].minorOpcode, common::RestoreDocument);
    brel::data::InsertDocumentRequest sent;
    ASSERT_TRUE(sent.ParseFromString(inserts[0].body));
    // The expected values are those the request must carry: the document id as sent, user 1, the
    // home folder, and the body and start time of the revision that was restored.
    EXPECT_EQ(sent.document().document_id(), INT_MIN);
    EXPECT_EQ(sent.document().document_user_id(), 1);
    EXPECT_EQ(sent.document().document_folder_id(), testserver::DemoHomeFolderId);
    EXPECT_EQ(sent.document().document_body(), "<p>Milk, bread.</p>");
    EXPECT_EQ(sent.document().sys_period().from(), "2026-06-13 10:00:00");

    const std::lock_guard<std::mutex> lock(client.server().storeMutex());
    bool back = false;
    // The restored document may get any id, so it is found by its name, folder and body.
    for (const auto& [id, document] : client.store().documents) {
        back = back || (document.document_name() == "Shopping list"
                        && document.document_folder_id() == testserver::DemoHomeFolderId
                        && document.document_body() == "<p>Milk, bread.</p>");
    }
    EXPECT_TRUE(back);
}

TEST_F(RestoreDocument, NameAlreadyInTheOriginalFolderIsRefusedOnThePage)
{
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // The copy keeps the plan document's folder and only takes the name Budget, so that the
        // name clashes where Budget is to be restored.
        brel::data::Document clash = client.store().documents.at(testserver::DemoPlanDocumentId);
        clash.set_document_id(1500);
        clash.set_document_name("Budget");
        client.store().documents[1500] = clash;
    }
    run([&](QWizard& wizard) {
        wizard.next();
        clickDocument(wizard, "Budget");
        wizard.next();
        // The clash is caught before leaving the document page, so the wizard never reaches the
        // folder page.
        EXPECT_EQ(wizard.currentId(), DocumentPage);
        return QDialog::Rejected;
    });
    const auto shown = warnings();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Restore Document"));
    EXPECT_EQ(shown[0].text, QStringLiteral("The selected folder already contains a document with the same name as "
                                            "the name of the document to be restored."));
}

TEST_F(RestoreDocument, NameIsShownAsTypedInTheConfirmation)
{
    // The name contains a "%2" placeholder and HTML tags. Both must appear unchanged in the
    // confirmation, so it must not pass through a second `arg()` nor be rendered as rich text.
    addDeleted("%2 <b>draft</b>", 1600, testserver::DemoHomeFolderId);
    QString confirmation;
    run([&](QWizard& wizard) {
        wizard.next();
        clickDocument(wizard, "%2 <b>draft</b>");
        wizard.next();
        confirmation = Find<QTextEdit>(wizard, ConfirmationPage, "confirmation")->toPlainText();
        return QDialog::Rejected;
    });
    EXPECT_EQ(confirmation, QStringLiteral("Click Finish to restore '%2 <b>draft</b>' (revision 2026-06-10 09:00:00) "
                                           "in the 'Home Folder' folder."));
}

TEST_F(RestoreDocument, RefusedRestoreIsReported)
{
    // The test expects a reply whose return code is 0 to be read as a refused restore.
    client.server().setHandler(common::InsertDocument, [](const testserver::Request&) {
        brel::data::InsertDocumentReply reply;
        reply.mutable_sql_diag_rec();
        reply.set_return_code(0);
        return testserver::Answer(reply);
    });
    run([&](QWizard& wizard) {
        wizard.next();
        clickDocument(wizard, "Shopping list");
        wizard.next();
        wizard.button(QWizard::FinishButton)->click();
        return wizard.result();
    });
    const auto shown = warnings();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("The document cannot be restored at this time."));
}

// The two revisions lie in different folders: the older one, 06-10 to 06-12, in the home folder,
// and the newer one, 06-12 to 06-15 09:00, in the projects folder.
TEST_F(RestoreDocument, OlderRevisionGoesBackToTheFolderThatHeldIt)
{
    {
        // Moved from the home folder to the projects folder, then deleted.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        brel::data::Document older = client.store().documents.at(testserver::DemoWelcomeDocumentId);
        older.set_document_id(1700);
        older.set_document_name("Travel");
        older.mutable_sys_period()->set_from("2026-06-10 09:00:00");
        older.mutable_sys_period()->set_to("2026-06-12 09:00:00");
        brel::data::Document newer = older;
        newer.set_document_folder_id(testserver::DemoProjectsFolderId);
        newer.mutable_sys_period()->set_from("2026-06-12 09:00:00");
        newer.mutable_sys_period()->set_to("2026-06-15 09:00:00");
        client.store().deletedDocuments.push_back(older);
        client.store().deletedDocuments.push_back(newer);
    }
    QString confirmation;
    run([&](QWizard& wizard) {
        wizard.next();
        clickDocument(wizard, "Travel");
        QListWidget* revisions = Find<QListWidget>(wizard, DocumentPage, "revisionsListWidget");
        EXPECT_EQ(revisions->count(), 2);
        // Newest first, so row 1 is the older revision that lay in the home folder.
        revisions->setCurrentRow(1);
        wizard.next();
        confirmation = Find<QTextEdit>(wizard, ConfirmationPage, "confirmation")->toPlainText();
        wizard.button(QWizard::FinishButton)->click();
        return wizard.result();
    });
    EXPECT_EQ(confirmation, QStringLiteral("Click Finish to restore 'Travel' (revision 2026-06-10 09:00:00) in the "
                                           "'Home Folder' folder."));
    const auto inserts = requests(common::InsertDocument);
    ASSERT_EQ(inserts.size(), 1u);
    brel::data::InsertDocumentRequest sent;
    ASSERT_TRUE(sent.ParseFromString(inserts[0].body));
    // The folder sent is that of the chosen revision, not that of the latest one.
    EXPECT_EQ(sent.document().document_folder_id(), testserver::DemoHomeFolderId);
}

// ---- the range -------------------------------------------------------------

struct RangeCase {
    // The edit the user changes, named by its object name.
    const char* label;
    const char* editor;  // the one the user changes
    const char* value;
    const char* from;    // both afterwards
    const char* to;
};

class RestoreDocumentRange : public RestoreDocument, public ::testing::WithParamInterface<RangeCase> {};

// Changing one edit may also move the other, but each change must lead to exactly one period
// search.
TEST_P(RestoreDocumentRange, StaysOrderedAndIsSearchedOncePerChange)
{
    const RangeCase& c = GetParam();
    run([&](QWizard& wizard) {
        wizard.next();
        const int before = periodSearches();
        Find<QDateTimeEdit>(wizard, DocumentPage, c.editor)->setDateTime(Local(c.value));
        EXPECT_EQ(EditText(wizard, "fromDateTimeEdit"), QString::fromLatin1(c.from));
        EXPECT_EQ(EditText(wizard, "toDateTimeEdit"), QString::fromLatin1(c.to));
        EXPECT_EQ(periodSearches(), before + 1);
        return QDialog::Rejected;
    });
}

// When a change would cross the other bound, that bound is moved to one day away. ToBeforeFrom
// sets to = 06-14 06:00, which falls before from = 06-14 12:00, so from becomes 06-13 06:00. The
// end cannot pass the pinned now, so FromAtToPastTheMaximum pulls from back to 06-14 12:00.
INSTANTIATE_TEST_SUITE_P(
    Changes, RestoreDocumentRange,
    ::testing::Values(
        RangeCase{"FromEarlier", "fromDateTimeEdit", "2026-06-13 00:00:00", "2026-06-13 00:00:00",
                  "2026-06-15 12:00:00"},
        RangeCase{"FromAtToPastTheMaximum", "fromDateTimeEdit", "2026-06-15 12:00:00", "2026-06-14 12:00:00",
                  "2026-06-15 12:00:00"},
        RangeCase{"ToBeforeFrom", "toDateTimeEdit", "2026-06-14 06:00:00", "2026-06-13 06:00:00",
                  "2026-06-14 06:00:00"},
        RangeCase{"ToAtFrom", "toDateTimeEdit", "2026-06-14 12:00:00", "2026-06-13 12:00:00", "2026-06-14 12:00:00"},
        RangeCase{"ToLater", "toDateTimeEdit", "2026-06-15 00:00:00", "2026-06-14 12:00:00", "2026-06-15 00:00:00"}),
    [](const ::testing::TestParamInfo<RangeCase>& testInfo) { return std::string(testInfo.param.label); });

// Setting to = 06-13 00:00 first moves from to 06-12 00:00. Setting from = 06-13 06:00 then lands
// after to, so to moves one day past from, to 06-14 06:00.
TEST_F(RestoreDocument, FromAfterToMovesToOneDayOn)
{
    run([&](QWizard& wizard) {
        wizard.next();
        Find<QDateTimeEdit>(wizard, DocumentPage, "toDateTimeEdit")->setDateTime(Local("2026-06-13 00:00:00"));
        Find<QDateTimeEdit>(wizard, DocumentPage, "fromDateTimeEdit")->setDateTime(Local("2026-06-13 06:00:00"));
        EXPECT_EQ(EditText(wizard, "toDateTimeEdit"), QStringLiteral("2026-06-14 06:00:00"));
        return QDialog::Rejected;
    });
}

// ---- the folder page ---------------------------------------------------------

struct NavigationCase {
    // Each letter is one step; letters the switch does not know are skipped.
    const char* label;
    const char* steps;  // d: double click the first folder, b: Back, h: Home, f: Forward
    // The folder names the list must show once every step has run.
    std::vector<QString> shown;
    // Whether Next must be enabled once every step has run.
    bool complete;
};

class RestoreDocumentFolders : public RestoreDocument, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(RestoreDocumentFolders, BackHomeAndForwardWalkThePath)
{
    {
        // Adds Reports as the only child of the projects folder, which gives the path two levels
        // below home.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        brel::data::Folder reports = client.store().folders.at(testserver::DemoProjectsFolderId);
        reports.set_folder_id(ReportsFolderId);
        reports.set_folder_parent_id(testserver::DemoProjectsFolderId);
        reports.set_folder_name("Reports");
        client.store().folders[ReportsFolderId] = reports;
    }
    const NavigationCase& c = GetParam();
    run([&](QWizard& wizard) {
        wizard.next();
        // Archive notes' original folder is gone, so the folder page is where its destination is
        // chosen.
        clickDocument(wizard, "Archive notes");
        wizard.next();
        EXPECT_EQ(wizard.currentId(), FolderPage);
        QListWidget* folders = Find<QListWidget>(wizard, FolderPage, "folderListWidget");
        for (const char* step = c.steps; *step != '\0'; ++step) {
            switch (*step) {
            // `item(0)` is the first folder at the current level. At the home level that is
            // Projects, and inside Projects it is Reports.
            case 'd': emit folders->itemDoubleClicked(folders->item(0)); break;
            case 'b': Find<QToolButton>(wizard, FolderPage, "back")->click(); break;
            case 'h': Find<QToolButton>(wizard, FolderPage, "home")->click(); break;
            case 'f': Find<QToolButton>(wizard, FolderPage, "forward")->click(); break;
            default: break;
            }
        }
        EXPECT_EQ(Names(folders), c.shown);
        EXPECT_EQ(wizard.currentPage()->isComplete(), c.complete);
        return QDialog::Rejected;
    });
}

// On entry the list shows the home level, Projects, and Next is enabled. In these cases Next stays
// enabled only when the home level is shown. For example, "dbf" goes into Projects, back to home,
// then forward into Projects again, showing Reports. Back at home changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Paths, RestoreDocumentFolders,
    ::testing::Values(NavigationCase{"Entered", "", {QStringLiteral("Projects")}, true},
                      NavigationCase{"BackAtHome", "b", {QStringLiteral("Projects")}, true},
                      NavigationCase{"IntoProjects", "d", {QStringLiteral("Reports")}, false},
                      NavigationCase{"Back", "db", {QStringLiteral("Projects")}, false},
                      NavigationCase{"BackForward", "dbf", {QStringLiteral("Reports")}, false},
                      NavigationCase{"BackHome", "dbh", {QStringLiteral("Projects")}, true},
                      NavigationCase{"TwoDown", "dd", {}, false},
                      NavigationCase{"TwoDownBack", "ddb", {QStringLiteral("Reports")}, false},
                      NavigationCase{"DownAfterBackKeepsForward", "ddbbdf", {QStringLiteral("Reports")}, false}),
    [](const ::testing::TestParamInfo<NavigationCase>& testInfo) { return std::string(testInfo.param.label); });

TEST_F(RestoreDocument, ChosenSubFolderTakesTheDocument)
{
    QString confirmation;
    run([&](QWizard& wizard) {
        wizard.next();
        clickDocument(wizard, "Archive notes");
        wizard.next();
        QListWidget* folders = Find<QListWidget>(wizard, FolderPage, "folderListWidget");
        // The home level completes the page before any folder is selected.
        EXPECT_TRUE(wizard.currentPage()->isComplete());
        // Selecting Projects at the home level makes it the destination.
        folders->item(0)->setSelected(true);
        wizard.next();
        EXPECT_EQ(wizard.currentId(), ConfirmationPage);
        confirmation = Find<QTextEdit>(wizard, ConfirmationPage, "confirmation")->toPlainText();
        wizard.button(QWizard::FinishButton)->click();
        return wizard.result();
    });
    EXPECT_TRUE(confirmation.endsWith(QStringLiteral("in the 'Projects' folder."))) << confirmation.toStdString();
    const std::lock_guard<std::mutex> lock(client.server().storeMutex());
    bool back = false;
    // The restored document may get any id, so it is found by its name and folder.
    for (const auto& [id, document] : client.store().documents)
        back = back || (document.document_name() == "Archive notes"
                        && document.document_folder_id() == testserver::DemoProjectsFolderId);
    EXPECT_TRUE(back);
}

}  // namespace

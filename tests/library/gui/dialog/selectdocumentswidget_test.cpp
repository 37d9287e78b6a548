// The document picker against the test server, logged on as the demo user,
// whose home folder holds the document Welcome and the folder Projects;
// Projects holds Plan and, for these tests, the folders Archive and Drafts,
// and Drafts the folder Old.

#include <string>
#include <vector>

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "democontent.h"
#include "opcode.h"
#include "pickerfixture.h"
#include "selectdocumentrequest3.pb.h"
#include "selectdocumentsdialog.h"
#include "selectdocumentswidget.h"
#include "selectfolderrequest3.pb.h"

namespace {

namespace bd = brel::data;
using pickertest::DoubleClickItem;
using pickertest::Texts;

// Ids of the three folders the set-up adds; each is written into m_store.folders under its id, so
// an id shared with a demo folder would replace that folder.
constexpr std::int32_t DraftsFolderId = 111;
constexpr std::int32_t ArchiveFolderId = 112;
constexpr std::int32_t OldFolderId = 113;

// Adds Drafts, Archive and Old to the demo store, sets the user and shows the dialog; init() is
// left to each test, so a test can add selections or exclusions first.
class DocumentPickerTest : public pickertest::PickerFixture {
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        {
            // The server reads the store under this mutex, so the folders are added while it is
            // held.
            const std::lock_guard<std::mutex> lock(m_server.storeMutex());
            const auto folder = [this](std::int32_t id, std::int32_t parent, const char* name) {
                // Each new folder is a copy of Projects with its id, parent and name replaced, so
                // every other field matches the demo folder.
                bd::Folder made = m_store.folders.at(testserver::DemoProjectsFolderId);
                made.set_folder_id(id);
                made.set_folder_parent_id(parent);
                made.set_folder_name(name);
                m_store.folders[id] = made;
            };
            folder(DraftsFolderId, testserver::DemoProjectsFolderId, "Drafts");
            folder(ArchiveFolderId, testserver::DemoProjectsFolderId, "Archive");
            // Old is made a child of Drafts, so the history can go two levels below Projects.
            folder(OldFolderId, DraftsFolderId, "Old");
        }
        m_dialog.setUserId(m_user.user_id());
        m_dialog.show();
    }

    // A missing child is reported with its name through a non-fatal check, and nullptr is still
    // returned to the caller.
    template <class T>
    T* find(const char* name)
    {
        T* found = m_dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    SelectDocumentsWidget& widget() { return *m_dialog.findChild<SelectDocumentsWidget*>(); }
    QListWidget* folders() { return find<QListWidget>("folders"); }
    QListWidget* unselected() { return find<QListWidget>("unselectedDocuments"); }
    QListWidget* selected() { return find<QListWidget>("selectedDocuments"); }
    void click(const char* button) { QTest::mouseClick(find<QAbstractButton>(button), Qt::LeftButton); }
    bool enabled(const char* button) { return find<QAbstractButton>(button)->isEnabled(); }
    // Counts every SelectFolder request so far, so a test can tell whether a click asked the
    // server again.
    std::size_t folderRequests() { return sent<bd::SelectFolderRequest>(common::SelectFolder).size(); }
    // Reads a document straight from the store under the lock, for comparing with what the dialog
    // hands back.
    bd::Document stored(std::int32_t id)
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        return m_store.documents.at(id);
    }

    SelectDocumentsDialog m_dialog{nullptr};
};

// mode points to one of the widget's int mode members, which the test reads and passes to setMode;
// written has one character per control, in the order its comment lists.
struct DocumentModeRow {
    const char* name;
    int SelectDocumentsWidget::*mode;
    const char* written;  // include, includeAll, add, addAll, remove, removeAll
};

void PrintTo(const DocumentModeRow& row, std::ostream* out)
{
    *out << row.name;
}

class DocumentModeTable : public DocumentPickerTest, public ::testing::WithParamInterface<DocumentModeRow> {};

// Each mode is entered through Written; Subfolders' row "-100--", for example, means includeAll
// switches on, add and addAll switch off, and include, remove and removeAll are untouched.
TEST_P(DocumentModeTable, EnteringTheModeWritesItsRowAndLeavesTheRestAlone)
{
    std::vector<QAbstractButton*> controls;
    for (const char* name : {"include", "includeAll", "add", "addAll", "remove", "removeAll"})
        controls.push_back(find<QAbstractButton>(name));
    // checkedCount is 0, so all six controls are set and read by their enabled state.
    EXPECT_EQ(pickertest::Written(controls, 0, [this] { emit widget().setMode(widget().*GetParam().mode); }),
              GetParam().written);
    // Browsing is never switched off.
    for (const char* name : {"back", "home", "forward"})
        EXPECT_TRUE(enabled(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DocumentModeTable,
    ::testing::Values(
        DocumentModeRow{"NoFolder", &SelectDocumentsWidget::modeNoFolder, "000000"},
        DocumentModeRow{"NoSubfolders", &SelectDocumentsWidget::modeNoSubfolders, "00----"},
        DocumentModeRow{"Subfolders", &SelectDocumentsWidget::modeSubfolders, "-100--"},
        DocumentModeRow{"NoFolderSelected", &SelectDocumentsWidget::modeNoFolderSelected, "0-----"},
        DocumentModeRow{"FoldersSelected", &SelectDocumentsWidget::modeFoldersSelected, "1-----"},
        DocumentModeRow{"FoldersIncluded", &SelectDocumentsWidget::modeFoldersIncluded, "0-----"},
        DocumentModeRow{"AllFoldersIncluded", &SelectDocumentsWidget::modeAllFoldersIncluded, "00----"},
        DocumentModeRow{"NoUnselectedDocuments", &SelectDocumentsWidget::modeNoUnselectedDocuments, "--00--"},
        DocumentModeRow{"UnselectedDocumentsAvailable", &SelectDocumentsWidget::modeUnselectedDocumentsAvailable,
                        "--01--"},
        DocumentModeRow{"NoUnselectedDocumentSelected", &SelectDocumentsWidget::modeNoUnselectedDocumentSelected,
                        "--0---"},
        DocumentModeRow{"UnselectedDocumentsSelected", &SelectDocumentsWidget::modeUnselectedDocumentsSelected,
                        "--1---"},
        DocumentModeRow{"NoSelectedDocuments", &SelectDocumentsWidget::modeNoSelectedDocuments, "----00"},
        DocumentModeRow{"SelectedDocumentsAvailable", &SelectDocumentsWidget::modeSelectedDocumentsAvailable,
                        "-----1"},
        DocumentModeRow{"NoSelectedDocumentSelected", &SelectDocumentsWidget::modeNoSelectedDocumentSelected,
                        "----0-"},
        DocumentModeRow{"SelectedDocumentsSelected", &SelectDocumentsWidget::modeSelectedDocumentsSelected,
                        "----1-"}),
    [](const ::testing::TestParamInfo<DocumentModeRow>& row) { return std::string(row.param.name); });

// After init the home folder's content is shown: the subfolder Projects and the document Welcome;
// OK stays off because nothing is selected yet.
TEST_F(DocumentPickerTest, InitOffersTheHomeFoldersDocumentsWithAddAllEnabled)
{
    m_dialog.init();

    EXPECT_EQ(Texts(folders()), QStringList({"Projects"}));
    EXPECT_EQ(Texts(unselected()), QStringList({"Welcome"}));
    EXPECT_TRUE(enabled("addAll"));
    EXPECT_FALSE(enabled("add"));
    EXPECT_TRUE(enabled("includeAll"));
    EXPECT_FALSE(enabled("include"));
    EXPECT_FALSE(find<QPushButton>("ok")->isEnabled());
    // Subfolders to open: the keyboard goes to them.
    EXPECT_EQ(m_dialog.focusWidget(), folders());

    // init asks once for the home folder's children, with no user id and no excluded folders.
    const auto folderRequestsSent = sent<bd::SelectFolderRequest>(common::SelectFolder);
    ASSERT_EQ(folderRequestsSent.size(), 1u);
    EXPECT_EQ(folderRequestsSent[0].folder_parent_id(), testserver::DemoHomeFolderId);
    EXPECT_FALSE(folderRequestsSent[0].has_folder_user_id());
    EXPECT_EQ(folderRequestsSent[0].exclude_folder_id_size(), 0);

    // One folder in the history, nothing ahead: Back and Forward ask nothing.
    click("back");
    click("forward");
    // Neither Back nor Forward sent a request; the count is still the one from init.
    EXPECT_EQ(folderRequests(), 1u);
    EXPECT_EQ(Texts(folders()), QStringList({"Projects"}));
}

// Opening a folder by double click, or going Back, lists no documents; Home, unlike Back, lists
// the home folder's Welcome again.
TEST_F(DocumentPickerTest, BackReturnsToTheParentWithoutItsDocumentsAndForwardReturns)
{
    m_dialog.init();
    DoubleClickItem(folders(), "Projects");
    EXPECT_EQ(Texts(folders()), QStringList({"Archive", "Drafts"}));
    EXPECT_EQ(unselected()->count(), 0);

    click("back");
    EXPECT_EQ(Texts(folders()), QStringList({"Projects"}));
    EXPECT_EQ(unselected()->count(), 0);

    click("forward");
    EXPECT_EQ(Texts(folders()), QStringList({"Archive", "Drafts"}));
    // At the end of the history Forward does nothing and sends no request.
    const std::size_t asked = folderRequests();
    click("forward");
    EXPECT_EQ(folderRequests(), asked);

    click("home");
    EXPECT_EQ(Texts(folders()), QStringList({"Projects"}));
    EXPECT_EQ(Texts(unselected()), QStringList({"Welcome"}));
}

// After Back, Back, Forward the history still holds Drafts ahead, and opening Archive from there
// keeps it, so Forward leads on to Drafts and its folder Old.
TEST_F(DocumentPickerTest, OpeningAFolderKeepsTheFoldersStillAhead)
{
    m_dialog.init();
    DoubleClickItem(folders(), "Projects");
    DoubleClickItem(folders(), "Drafts");
    EXPECT_EQ(Texts(folders()), QStringList({"Old"}));
    click("back");
    click("back");
    click("forward");
    EXPECT_EQ(Texts(folders()), QStringList({"Archive", "Drafts"}));
    DoubleClickItem(folders(), "Archive");
    // Archive has no subfolders, so there is nothing to include and Include All turns off.
    EXPECT_EQ(folders()->count(), 0);
    EXPECT_FALSE(enabled("includeAll"));

    click("forward");
    EXPECT_EQ(Texts(folders()), QStringList({"Old"}));
}

// The failed Back empties the folder list but leaves the position at Projects, so Forward has
// nothing ahead and sends nothing; once SelectFolder is answered again, Back and Forward work as
// before.
TEST_F(DocumentPickerTest, AFailedBackKeepsTheHistorySoBackWorksOnceTheServerAnswers)
{
    m_dialog.init();
    DoubleClickItem(folders(), "Projects");
    breakOperation(common::SelectFolder);
    click("back");
    EXPECT_EQ(folders()->count(), 0);
    EXPECT_FALSE(enabled("includeAll"));

    // A new ContentService on the same server and store is made here so that SelectFolder requests
    // get answers again.
    testserver::ContentService again(m_server, m_store);
    const std::size_t asked = folderRequests();
    click("forward");
    EXPECT_EQ(folderRequests(), asked);
    click("back");
    EXPECT_EQ(Texts(folders()), QStringList({"Projects"}));
    click("forward");
    EXPECT_EQ(Texts(folders()), QStringList({"Archive", "Drafts"}));
}

// Including Projects moves its document Plan into the offered list next to Welcome and takes the
// folder off the list, which leaves Include and Include All with nothing to act on.
TEST_F(DocumentPickerTest, IncludeOffersTheFoldersDocumentsAndTakesTheFolderOff)
{
    m_dialog.init();
    pickertest::ClickItem(folders(), "Projects");
    ASSERT_TRUE(enabled("include"));
    click("include");

    EXPECT_EQ(Texts(unselected()), QStringList({"Plan", "Welcome"}));
    EXPECT_EQ(folders()->count(), 0);
    EXPECT_FALSE(enabled("include"));
    EXPECT_FALSE(enabled("includeAll"));
    EXPECT_TRUE(enabled("addAll"));
    EXPECT_FALSE(enabled("add"));
}

// Keyboard path: Home selects Projects and Return presses the default Include; Tab moves to the
// documents, where Add becomes the default; Return in the selected list then accepts the dialog.
TEST_F(DocumentPickerTest, TheKeyboardIncludesAFolderAndAddsADocumentWithEnter)
{
    m_dialog.init();
    QApplication::setActiveWindow(&m_dialog);
    ASSERT_EQ(m_dialog.focusWidget(), folders());
    EXPECT_TRUE(find<QPushButton>("include")->isDefault());
    ASSERT_TRUE(folders()->selectedItems().isEmpty());
    QTest::keyClick(folders(), Qt::Key_Home);
    QTest::keyClick(folders(), Qt::Key_Return);
    EXPECT_EQ(Texts(unselected()), QStringList({"Plan", "Welcome"}));
    EXPECT_EQ(folders()->count(), 0);
    // Return pressed Include and not OK, so the dialog is still open.
    EXPECT_TRUE(m_dialog.isVisible());

    // With the folders taken, Include and Include All are greyed: Tab goes
    // straight on to the documents.
    QTest::keyClick(folders(), Qt::Key_Tab);
    ASSERT_EQ(m_dialog.focusWidget(), unselected());
    EXPECT_TRUE(find<QPushButton>("add")->isDefault());
    QTest::keyClick(unselected(), Qt::Key_End);
    QTest::keyClick(unselected(), Qt::Key_Return);
    EXPECT_EQ(Texts(selected()), QStringList({"Welcome"}));
    EXPECT_TRUE(find<QPushButton>("ok")->isEnabled());

    // The focus is set by hand because the test does not tab on to this list.
    selected()->setFocus();
    QTest::keyClick(selected(), Qt::Key_Return);
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    ASSERT_EQ(m_dialog.selectedDocuments().document_size(), 1);
    EXPECT_EQ(m_dialog.selectedDocuments().document(0).document_id(), testserver::DemoWelcomeDocumentId);
}

// A document added before init goes straight into the selected list and is left out of the offered
// ones, so Add All is off and OK is on.
TEST_F(DocumentPickerTest, ASelectedDocumentIsNotOfferedAgain)
{
    m_dialog.addDocument(stored(testserver::DemoWelcomeDocumentId));
    m_dialog.init();

    EXPECT_EQ(unselected()->count(), 0);
    EXPECT_EQ(Texts(selected()), QStringList({"Welcome"}));
    EXPECT_FALSE(enabled("addAll"));
    EXPECT_TRUE(find<QPushButton>("ok")->isEnabled());
}

// Welcome is removed while Projects is being browsed, yet it still returns to the offered list.
TEST_F(DocumentPickerTest, RemoveGivesADocumentBackWhereverTheUserBrowses)
{
    m_dialog.init();
    click("addAll");
    DoubleClickItem(folders(), "Projects");
    pickertest::ClickItem(selected(), "Welcome");
    ASSERT_TRUE(enabled("remove"));
    click("remove");

    EXPECT_EQ(Texts(unselected()), QStringList({"Welcome"}));
    EXPECT_EQ(selected()->count(), 0);
    EXPECT_TRUE(enabled("addAll"));
    EXPECT_FALSE(enabled("removeAll"));
}

// Reset keeps the selection, so Welcome stays selected and OK stays on; Remove All empties the
// selection and turns OK off.
TEST_F(DocumentPickerTest, OkIsEnabledOnlyWhileADocumentIsSelected)
{
    QPushButton* ok = find<QPushButton>("ok");
    m_dialog.init();
    EXPECT_FALSE(ok->isEnabled());
    pickertest::ClickItem(unselected(), "Welcome");
    click("add");
    EXPECT_TRUE(ok->isEnabled());
    click("reset");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(Texts(selected()), QStringList({"Welcome"}));
    click("removeAll");
    EXPECT_FALSE(ok->isEnabled());

    pickertest::ClickItem(unselected(), "Welcome");
    click("add");
    click("ok");
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    const bd::Documents chosen = m_dialog.selectedDocuments();
    ASSERT_EQ(chosen.document_size(), 1);
    // The returned document is compared with the stored one as serialized bytes, so every field
    // must match.
    EXPECT_EQ(chosen.document(0).SerializeAsString(), stored(testserver::DemoWelcomeDocumentId).SerializeAsString());
}

// init asks for the home folder's documents and Include All asks for those of Projects, in that
// order; each request carries both exclusions in the order they were added and none of the
// subfolder, deleted or period options, so nothing is offered.
TEST_F(DocumentPickerTest, EveryDocumentRequestCarriesTheExclusions)
{
    m_dialog.addExcludedDocument(testserver::DemoPlanDocumentId);
    m_dialog.addExcludedDocument(testserver::DemoWelcomeDocumentId);
    m_dialog.init();
    click("includeAll");

    const auto requests = sent<bd::SelectDocumentRequest>(common::SelectDocument);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].document_folder_id(), testserver::DemoHomeFolderId);
    EXPECT_EQ(requests[1].document_folder_id(), testserver::DemoProjectsFolderId);
    for (const bd::SelectDocumentRequest& request : requests) {
        EXPECT_EQ(std::vector<std::int32_t>(request.exclude_document_id().begin(), request.exclude_document_id().end()),
                  (std::vector<std::int32_t>{testserver::DemoPlanDocumentId, testserver::DemoWelcomeDocumentId}));
        EXPECT_FALSE(request.search_subfolders() || request.select_deleted_documents() || request.has_sys_period());
    }
    EXPECT_EQ(unselected()->count(), 0);
}

// With SelectDocument broken, Include All cannot take Projects: the folder stays listed, Welcome
// from init is still offered, and a single warning names the folder.
TEST_F(DocumentPickerTest, AFolderWhoseDocumentsDidNotArriveStaysAndIsNamed)
{
    m_dialog.init();
    breakOperation(common::SelectDocument);
    click("includeAll");

    EXPECT_EQ(Texts(folders()), QStringList({"Projects"}));
    EXPECT_EQ(Texts(unselected()), QStringList({"Welcome"}));
    EXPECT_FALSE(enabled("include"));
    ASSERT_EQ(m_prompter.calls.size(), 1u);
    EXPECT_EQ(m_prompter.calls[0].icon, QMessageBox::Warning);
    EXPECT_EQ(m_prompter.calls[0].text, QStringLiteral("The documents of Projects could not be loaded."));
}

} // namespace

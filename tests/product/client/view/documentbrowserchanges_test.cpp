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
#include "clock.h"
#include "connector.h"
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
#include "windowharness.h"

namespace {

namespace bd = brel::data;
using utils::ScriptedPrompter;

std::vector<std::string> Texts(const QListWidget* list)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list->count(); ++row)
        texts.push_back(list->item(row)->text().toStdString());
    return texts;
}

QListWidgetItem* Row(QListWidget* list, const char* text)
{
    const QList<QListWidgetItem*> found = list->findItems(QString::fromUtf8(text), Qt::MatchExactly);
    return found.size() == 1 ? found.front() : nullptr;
}

void Click(QListWidget* list, QListWidgetItem* item)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Answers the creation dialog as a user who types a name and a description.
std::function<int(QDialog&)> Fill(const char* name, const char* description)
{
    return [name, description](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Name"))->setText(QString::fromUtf8(name));
        dialog.findChild<QLineEdit*>(QStringLiteral("Description"))->setText(QString::fromUtf8(description));
        return static_cast<int>(QDialog::Accepted);
    };
}

class DocumentBrowserChanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
        ASSERT_TRUE(client.trigger("DocumentBrowser"));
        ASSERT_TRUE(client.trigger("DocumentBrowser"));
        const std::vector<DocumentBrowserView*> browsers = client.windows<DocumentBrowserView>();
        ASSERT_EQ(browsers.size(), 2U);
        home = browsers[0];
        projects = browsers[1];
        Click(side(home), side(home)->item(0));
        Click(side(projects), side(projects)->item(0));
        QListWidgetItem* folder = Row(main(projects), "Projects");
        ASSERT_NE(folder, nullptr);
        const QPoint centre = main(projects)->visualItemRect(folder).center();
        QTest::mouseClick(main(projects)->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(main(projects)->viewport(), Qt::LeftButton, {}, centre);
        ASSERT_EQ(Texts(main(home)), (std::vector<std::string>{"Projects", "Welcome"}));
        ASSERT_EQ(Texts(main(projects)), std::vector<std::string>{"Plan"});
        QObject::connect(client.application().getExecutiveConnector(), &Connector::deliverRequest,
                         [this](const common::Opcode major, const common::Opcode minor, const std::string& request) {
                             sent.push_back({major, minor, request});
                         });
        client.prompter().calls.clear();
    }

    static MainPaneListWidget* main(DocumentBrowserView* browser)
    {
        return browser->findChild<MainPaneListWidget*>(QStringLiteral("MainPane"));
    }
    static SidePaneListWidget* side(DocumentBrowserView* browser)
    {
        return browser->findChild<SidePaneListWidget*>(QStringLiteral("SidePane"));
    }
    template <class Record>
    static Record RecordOf(QListWidget* list, const char* text, int role)
    {
        QListWidgetItem* item = Row(list, text);
        return item != nullptr ? utils::GetItemRecord<Record>(*item, role) : Record();
    }

    bd::Document storedDocument(const char* name)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        for (const auto& [id, document] : client.store().documents) {
            if (document.document_name() == name)
                return document;
        }
        return bd::Document();
    }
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
    std::size_t sentOf(common::Opcode major) const
    {
        return static_cast<std::size_t>(
            std::count_if(sent.begin(), sent.end(), [major](const Sent& s) { return s.major == major; }));
    }

    struct Sent {
        common::Opcode major;
        common::Opcode minor;
        std::string request;
    };
    harness::WindowHarness client;
    DocumentBrowserView* home = nullptr;
    DocumentBrowserView* projects = nullptr;
    std::vector<Sent> sent;
};

TEST_F(DocumentBrowserChanges, NewFolderAndDocumentAppearOnlyWhereTheyWereCreated)
{
    client.prompter().onDialog = Fill("  Archive  ", "Old things");
    home->newFolderAction()->trigger();
    client.prompter().onDialog = Fill("Minutes", "");
    projects->newDocumentAction()->trigger();

    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Projects", "Welcome", "Archive"}));
    EXPECT_EQ(Texts(main(projects)), (std::vector<std::string>{"Plan", "Minutes"}));
    const bd::Folder archive = RecordOf<bd::Folder>(main(home), "Archive", FolderItemRole);
    const bd::Folder stored = storedFolder(archive.folder_id());
    EXPECT_EQ(stored.folder_name(), "Archive");
    EXPECT_EQ(stored.folder_description(), "Old things");
    EXPECT_EQ(stored.folder_parent_id(), testserver::DemoHomeFolderId);
    EXPECT_EQ(stored.folder_user_id(), 1);
    const bd::Document minutes = storedDocument("Minutes");
    EXPECT_EQ(minutes.document_folder_id(), testserver::DemoProjectsFolderId);
    EXPECT_EQ(minutes.document_user_id(), 1);
    EXPECT_EQ(minutes.document_security_descriptor().permissions(), 0xfffU);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DocumentBrowserChanges, BlankNameWarnsAndSendsNothing)
{
    client.prompter().onDialog = Fill("   ", "x");
    home->newFolderAction()->trigger();
    EXPECT_EQ(boxes(), std::vector<std::string>{"Please enter a folder name."});
    EXPECT_EQ(client.prompter().calls.back().title, QStringLiteral("Folder..."));
    EXPECT_EQ(sentOf(common::InsertFolder), 0U);
}

TEST_F(DocumentBrowserChanges, RenameAndRedescribeReachServerAndBothBrowsers)
{
    client.prompter().texts = {QStringLiteral(" Work "), QStringLiteral("Current plans")};
    home->renameFolder(RecordOf<bd::Folder>(main(home), "Projects", FolderItemRole));
    projects->redescribeDocument(RecordOf<bd::Document>(main(projects), "Plan", DocumentItemRole));

    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Work", "Welcome"}));
    EXPECT_EQ(storedFolder(testserver::DemoProjectsFolderId).folder_name(), "Work");
    const bd::Document plan = storedDocument("Plan");
    EXPECT_EQ(plan.document_description(), "Current plans");
    EXPECT_EQ(main(projects)->item(0)->toolTip(), QStringLiteral("Current plans"));
    // The redescription carries the id and the description alone.
    ASSERT_FALSE(sent.empty());
    bd::UpdateDocumentRequest redescribe;
    ASSERT_TRUE(redescribe.ParseFromString(sent.back().request));
    EXPECT_EQ(sent.back().minor, common::RedescribeDocument);
    EXPECT_FALSE(redescribe.document().has_document_name());
    EXPECT_FALSE(redescribe.document().has_document_body());
    EXPECT_EQ(redescribe.document().document_id(), testserver::DemoPlanDocumentId);
    const std::vector<ScriptedPrompter::Call>& calls = client.prompter().calls;
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[1].title, QStringLiteral("Redescribe Document"));
}

TEST_F(DocumentBrowserChanges, ANameClashIsReportedOnceByTheSender)
{
    client.prompter().onDialog = Fill("Projects", "");
    home->newFolderAction()->trigger();
    EXPECT_EQ(boxes(), std::vector<std::string>{"A folder named 'Projects' already exists."});
    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Projects", "Welcome"}));
}

TEST_F(DocumentBrowserChanges, ANameThatLooksLikeMarkupIsShownAsTyped)
{
    client.prompter().onDialog = Fill("<b>Bold</b>", "");
    home->newFolderAction()->trigger();
    home->newFolderAction()->trigger();
    ASSERT_EQ(boxes().size(), 1U);
    // Shown as rich text, the name would lose its brackets.
    QTextDocument shown;
    shown.setHtml(QString::fromStdString(boxes()[0]));
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("A folder named '<b>Bold</b>' already exists."));
}

TEST_F(DocumentBrowserChanges, AnotherRefusalIsReportedOnceByTheSender)
{
    client.prompter().texts = {QString(65, QLatin1Char('n'))};
    projects->renameDocument(RecordOf<bd::Document>(main(projects), "Plan", DocumentItemRole));
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0], "The change was not made: the server refused it or could not be reached.");
    EXPECT_EQ(Texts(main(projects)), std::vector<std::string>{"Plan"});
    EXPECT_EQ(storedDocument("Plan").document_id(), testserver::DemoPlanDocumentId);
}

TEST_F(DocumentBrowserChanges, MovesInAndOutFollowInBothBrowsers)
{
    const bd::Document welcome = RecordOf<bd::Document>(main(home), "Welcome", DocumentItemRole);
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

// Drops the item's drag data at a point of a pane, as the toolkit would at
// the end of a drag from the item's pane.
bool Drop(QListWidget* from, QListWidgetItem* item, QListWidget* onto, const QPoint& at)
{
    std::unique_ptr<QMimeData> data(utils::DragData(*item, from));
    // The toolkit hands a drop to the widget that took the drag's entry.
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(onto->viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(onto->viewport(), &drop);
    return drop.isAccepted();
}

TEST_F(DocumentBrowserChanges, DropsMoveOntoAFolderItemAShortcutAndTheOtherPane)
{
    // Onto the Projects item of the home listing.
    ASSERT_TRUE(Drop(main(home), Row(main(home), "Welcome"), main(home),
                     main(home)->visualItemRect(Row(main(home), "Projects")).center()));
    EXPECT_EQ(Texts(main(home)), std::vector<std::string>{"Projects"});
    EXPECT_EQ(Texts(main(projects)), (std::vector<std::string>{"Plan", "Welcome"}));
    // Onto the Home Folder row of the side pane.
    ASSERT_TRUE(Drop(main(projects), Row(main(projects), "Welcome"), side(projects),
                     side(projects)->visualItemRect(side(projects)->item(0)).center()));
    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Projects", "Welcome"}));
    EXPECT_EQ(Texts(main(projects)), std::vector<std::string>{"Plan"});
    // Onto the free space of the other browser's main pane.
    ASSERT_TRUE(Drop(main(home), Row(main(home), "Welcome"), main(projects), QPoint(5, main(projects)->visualItemRect(Row(main(projects), "Plan")).bottom() + 4)));
    EXPECT_EQ(Texts(main(projects)), (std::vector<std::string>{"Plan", "Welcome"}));
    EXPECT_EQ(storedDocument("Welcome").document_folder_id(), testserver::DemoProjectsFolderId);
    // A folder dropped on its own shortcut is not sent.
    sent.clear();
    Drop(main(home), Row(main(home), "Projects"), side(projects),
         side(projects)->visualItemRect(side(projects)->item(2)).center());
    EXPECT_EQ(sentOf(common::UpdateFolder), 0U);
    EXPECT_EQ(boxes().size(), 1U);
}

TEST_F(DocumentBrowserChanges, AFolderIsNeverMovedIntoItselfOrBelowItself)
{
    client.prompter().onDialog = Fill("Inner", "");
    projects->newFolderAction()->trigger();
    const bd::Folder inner = RecordOf<bd::Folder>(main(projects), "Inner", FolderItemRole);
    ASSERT_NE(inner.folder_id(), 0);
    const bd::Folder folder = RecordOf<bd::Folder>(main(home), "Projects", FolderItemRole);
    sent.clear();
    home->moveFolder(folder, folder.folder_id());
    home->moveFolder(folder, inner.folder_id());
    EXPECT_EQ(sentOf(common::UpdateFolder), 0U);
    EXPECT_EQ(boxes().size(), 2U);
    EXPECT_EQ(storedFolder(testserver::DemoProjectsFolderId).folder_parent_id(), testserver::DemoHomeFolderId);

    // A sibling target is fine: the folder leaves the home listing.
    client.prompter().onDialog = Fill("Elsewhere", "");
    home->newFolderAction()->trigger();
    home->moveFolder(folder, RecordOf<bd::Folder>(main(home), "Elsewhere", FolderItemRole).folder_id());
    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Welcome", "Elsewhere"}));
}

// The walk up from a target folder asks the server once per folder: a branch
// deeper than the walk's bound is refused with its own message after a
// bounded number of look-ups, one within the bound still takes the folder.
TEST_F(DocumentBrowserChanges, AMoveBelowABranchTooDeepToWalkIsRefusedAfterBoundedLookUps)
{
    constexpr std::int32_t FirstId = 5000;
    const std::size_t bound = DocumentBrowserView::MaxFolderDepth;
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
    const auto folderLookUps = [this] {
        std::size_t count = 0;
        for (const testserver::Request& request : client.server().requests())
            count += request.majorOpcode == common::SelectFolder ? 1 : 0;
        return count;
    };
    const bd::Folder folder = RecordOf<bd::Folder>(main(home), "Projects", FolderItemRole);

    const std::int32_t deepest = branch(FirstId, bound + 20);
    const std::size_t before = folderLookUps();
    client.prompter().buttons = {QMessageBox::Ok};
    home->moveFolder(folder, deepest);
    EXPECT_EQ(sentOf(common::UpdateFolder), 0U);
    EXPECT_LE(folderLookUps() - before, bound);
    EXPECT_EQ(boxes(), std::vector<std::string>{
                           "The folder was not moved: the folder it would go into lies too deep to be checked."});
    EXPECT_EQ(storedFolder(testserver::DemoProjectsFolderId).folder_parent_id(), testserver::DemoHomeFolderId);

    const std::int32_t shallow = branch(FirstId + 1000, bound - 1);
    home->moveFolder(folder, shallow);
    EXPECT_EQ(sentOf(common::UpdateFolder), 1U);
    EXPECT_EQ(storedFolder(testserver::DemoProjectsFolderId).folder_parent_id(), shallow);
}

TEST_F(DocumentBrowserChanges, DeletesFollowAndANonEmptyFolderIsExplainedOnce)
{
    // Each box, the explanations included, takes the next answer.
    client.prompter().buttons = {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    home->deleteFolder(RecordOf<bd::Folder>(main(home), "Projects", FolderItemRole));
    EXPECT_EQ(Texts(main(home)), (std::vector<std::string>{"Projects", "Welcome"}));
    ASSERT_EQ(boxes().size(), 2U);
    EXPECT_EQ(boxes()[1], "You cannot delete a non-empty folder.");

    projects->deleteDocument(RecordOf<bd::Document>(main(projects), "Plan", DocumentItemRole));
    EXPECT_TRUE(Texts(main(projects)).empty());
    EXPECT_EQ(storedDocument("Plan").document_id(), 0);

    home->deleteFolder(RecordOf<bd::Folder>(main(home), "Projects", FolderItemRole));
    EXPECT_EQ(Texts(main(home)), std::vector<std::string>{"Welcome"});
    EXPECT_EQ(storedFolder(testserver::DemoProjectsFolderId).folder_id(), 0);
    EXPECT_EQ(boxes().size(), 4U);
}

TEST_F(DocumentBrowserChanges, ADocumentDeletionRefusedWithoutErrorCodesKeepsTheItem)
{
    bd::Document gone = RecordOf<bd::Document>(main(home), "Welcome", DocumentItemRole);
    gone.set_document_id(987654);
    emit home->addDocumentItem(gone);
    client.prompter().buttons = {QMessageBox::Ok};
    home->deleteDocument(gone);
    EXPECT_EQ(main(home)->count(), 3);
    ASSERT_EQ(boxes().size(), 2U);
    EXPECT_EQ(boxes()[1], "The change was not made: the server refused it or could not be reached.");
}

// ---- paste ----

struct PasteCase {
    const char* name;
    std::function<QByteArray()> payload;
    const char* pastedName;  // null: nothing is inserted
    const char* box;         // null: no box
};

void PrintTo(const PasteCase& c, std::ostream* out)
{
    *out << c.name;
}

QByteArray Serialized(const bd::Document& document)
{
    const std::string bytes = document.SerializeAsString();
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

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
    const ScopedTz zone("UTC0");
    const utils::Clock::Pin pin(boost::posix_time::time_from_string("2026-03-02 14:03:07.250"));
    auto* data = new QMimeData;
    data->setData(QStringLiteral("brel/proto/Document"), GetParam().payload());
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    ASSERT_TRUE(projects->pasteItemAction()->isEnabled());
    projects->pasteItemAction()->trigger();

    if (GetParam().box != nullptr)
        EXPECT_EQ(boxes(), std::vector<std::string>{GetParam().box});
    else
        EXPECT_TRUE(boxes().empty());
    if (GetParam().pastedName == nullptr) {
        EXPECT_EQ(sentOf(common::InsertDocument), 0U);
        EXPECT_EQ(Texts(main(projects)), std::vector<std::string>{"Plan"});
        return;
    }
    EXPECT_EQ(Texts(main(projects)), (std::vector<std::string>{"Plan", GetParam().pastedName}));
    const bd::Document copy = storedDocument(GetParam().pastedName);
    EXPECT_EQ(copy.document_user_id(), 1);
    EXPECT_EQ(copy.document_folder_id(), testserver::DemoProjectsFolderId);
    EXPECT_EQ(copy.document_body(), "<p>figures</p>");
    EXPECT_EQ(copy.document_description(), "Quarter");
    EXPECT_EQ(copy.document_body_format(), 1);
    EXPECT_EQ(copy.document_properties(), 4);
    EXPECT_EQ(copy.document_security_descriptor().active(), 0xfffffU);
    EXPECT_EQ(copy.document_security_descriptor().permissions(), 0xfffU);
    EXPECT_EQ(copy.document_security_descriptor().password(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, DocumentPaste,
    ::testing::Values(
        PasteCase{"ThisProgramsCopy", [] { return Serialized(Report("Report")); },
                  "Report - Copy (14:03:07.250)", nullptr},
        PasteCase{"AnotherOwnerAndACraftedDescriptor",
                  [] {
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
    const bd::Document plan = RecordOf<bd::Document>(main(projects), "Plan", DocumentItemRole);
    main(projects)->setCurrentItem(main(projects)->item(0));
    projects->findChild<QAction*>(QStringLiteral("CopyItem"))->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QStringLiteral("brel/proto/Document")), Serialized(plan));
    EXPECT_TRUE(home->pasteItemAction()->isEnabled());
}

} // namespace

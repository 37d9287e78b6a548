// The keyring managers stand between the document editor's manager and the
// granted-keys managers; each opens one keyring per document or folder from
// the browser's reply, fills it in the right order, raises it when asked
// again, and closes the keyrings of what the server deleted.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <QTreeWidget>

#include "applicationcomponent.h"
#include "connector.h"
#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "documenteditormanager.h"
#include "ercode.h"
#include "documentkeyringmanager.h"
#include "documentkeyringview.h"
#include "documentkeysmanager.h"
#include "folderkeyringmanager.h"
#include "folderkeyringview.h"
#include "keyringpanetreewidget.h"
#include "opcode.h"
#include "prompter.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "viewmanagertest.h"

namespace {

namespace bd = brel::data;

using managertest::ShownWindows;

// These helpers build replies as the service connector delivers them and read the rows a keyring
// window lists. The tests drive the managers only through these helpers and the bus.
class KeyringManagersTest : public managertest::ViewManagerTest {
protected:
    // Both messages are serialized and emitted with ercode as the first code and NoEr as the
    // second, so a test sets only the first. Its default of NoEr makes a successful reply.
    void reply(common::Opcode major, common::Opcode minor, const google::protobuf::MessageLite& request,
               const google::protobuf::MessageLite& reply, common::Ercode ercode = common::NoEr)
    {
        emit m_bus->getServiceConnector()->deliverReply(major, minor, request.SerializeAsString(), ercode,
                                                        common::NoEr, reply.SerializeAsString());
    }

    // The reply uses the OpenDocumentKeyring minor, which is the one that opens a document
    // keyring. Each last name becomes a key on the same document held by user "Ann <last>", with
    // user ids counting up from 2: {"Lind", "Abel"} gives ids 2 and 3. An empty list gives a reply
    // with no keys.
    void openDocumentKeyring(int id, const char* name, const std::vector<const char*>& users)
    {
        bd::SelectDocumentKeyRequest request;
        request.set_document_key_document_id(id);
        request.set_document_key_document_name(name);
        bd::SelectDocumentKeyReply keys;
        int userId = 2;
        for (const char* last : users) {
            bd::DocumentKey& key = *keys.add_document_key();
            key.mutable_document_key_document()->set_document_id(id);
            key.mutable_document_key_user()->set_user_id(userId++);
            key.mutable_document_key_user()->set_user_first_name("Ann");
            key.mutable_document_key_user()->set_user_last_name(last);
        }
        reply(common::SelectDocumentKey, common::OpenDocumentKeyring, request, keys);
    }

    // This returns the first-column text of each top-level row, top to bottom, from the first
    // KeyringPaneTreeWidget that findChild finds in the window.
    static std::vector<std::string> names(QWidget* window)
    {
        std::vector<std::string> found;
        auto* pane = window->findChild<KeyringPaneTreeWidget*>();
        for (int i = 0; i < pane->topLevelItemCount(); ++i)
            found.push_back(pane->topLevelItem(i)->text(0).toStdString());
        return found;
    }
};

// editor starts at the size, so a missing editor manager fails the ASSERT before any later index
// is read. The three managers after it must come in exactly this order.
TEST_F(KeyringManagersTest, StandBetweenTheEditorAndTheGrantedKeysManagers)
{
    const auto& managers = m_bus->getViewManagers();
    std::size_t editor = managers.size();
    for (std::size_t i = 0; i < managers.size(); ++i) {
        if (qobject_cast<DocumentEditorManager*>(managers[i]) != nullptr)
            editor = i;
    }
    ASSERT_LT(editor + 3, managers.size());
    EXPECT_NE(qobject_cast<FolderKeyringManager*>(managers[editor + 1]), nullptr);
    EXPECT_NE(qobject_cast<DocumentKeyringManager*>(managers[editor + 2]), nullptr);
    EXPECT_NE(qobject_cast<DocumentKeysManager*>(managers[editor + 3]), nullptr);
}

TEST_F(KeyringManagersTest, DocumentKeysComeInReplyOrderAndASecondRequestOnlyRaises)
{
    // The second request for document 12 carries other keys. The names check below expects the
    // first reply's rows to remain, so a repeat must not refill the window. Document 13 has no
    // keys and must still open.
    openDocumentKeyring(12, "Plan", {"Lind", "Abel"});
    openDocumentKeyring(12, "Plan", {"Other"});
    openDocumentKeyring(13, "Empty", {});
    const std::vector<DocumentKeyringView*> shown = ShownWindows<DocumentKeyringView>();
    ASSERT_EQ(shown.size(), 2U);
    // The order of the window list is not relied on: the two windows are told apart by document
    // id.
    DocumentKeyringView* plan = shown[0]->getDocumentId() == 12 ? shown[0] : shown[1];
    DocumentKeyringView* empty = plan == shown[0] ? shown[1] : shown[0];
    EXPECT_EQ(plan->parent(), nullptr);
    EXPECT_TRUE(plan->windowTitle().startsWith(QStringLiteral("Plan Document Keyring")));
    // Rows keep the reply's order, Lind before Abel, not name order, and each row reads "last,
    // first".
    EXPECT_EQ(names(plan), (std::vector<std::string>{"Lind, Ann", "Abel, Ann"}));
    EXPECT_EQ(empty->getDocumentId(), 13);
    EXPECT_TRUE(names(empty).empty());
}

// A keyring the user minimized comes back when he opens it again; raising
// alone would leave it on the task bar.
TEST_F(KeyringManagersTest, OpeningAMinimizedKeyringAgainBringsItBack)
{
    openDocumentKeyring(12, "Plan", {"Lind"});
    const std::vector<DocumentKeyringView*> shown = ShownWindows<DocumentKeyringView>();
    ASSERT_EQ(shown.size(), 1U);
    shown[0]->showMinimized();
    ASSERT_TRUE(shown[0]->isMinimized());

    // The repeat must restore the same window rather than add a second one, so the checks below
    // read the pointer taken before minimizing.
    openDocumentKeyring(12, "Plan", {"Lind"});

    EXPECT_EQ(ShownWindows<DocumentKeyringView>().size(), 1U);
    EXPECT_FALSE(shown[0]->isMinimized());
    EXPECT_TRUE(shown[0]->isVisible());
}

TEST_F(KeyringManagersTest, FolderKeysComeSortedByTheHoldersName)
{
    bd::SelectFolderKeyRequest request;
    request.set_folder_key_folder_id(110);
    request.set_folder_key_folder_name("Projects");
    bd::SelectFolderKeyReply keys;
    int userId = 2;
    // An empty last name marks a key whose user gets no names at all. User ids run 2, 3 and 4.
    for (const char* last : {"Lind", "", "Abel"}) {
        bd::FolderKey& key = *keys.add_folder_key();
        key.mutable_folder_key_folder()->set_folder_id(110);
        key.mutable_folder_key_user()->set_user_id(userId++);
        if (*last != '\0') {
            key.mutable_folder_key_user()->set_user_first_name("Ann");
            key.mutable_folder_key_user()->set_user_last_name(last);
        }
    }
    reply(common::SelectFolderKey, common::OpenFolderKeyring, request, keys);
    const std::vector<FolderKeyringView*> shown = ShownWindows<FolderKeyringView>();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_TRUE(shown[0]->windowTitle().startsWith(QStringLiteral("Projects Folder Keyring")));
    // Unlike document keys, these rows are expected sorted by holder: the nameless holder's empty
    // row comes first, then Abel, then Lind, although the reply sent Lind first.
    EXPECT_EQ(names(shown[0]), (std::vector<std::string>{"", "Abel, Ann", "Lind, Ann"}));
}

TEST_F(KeyringManagersTest, ADeletedDocumentOrFolderClosesOnlyItsOwnKeyring)
{
    openDocumentKeyring(12, "Plan", {"Lind"});
    openDocumentKeyring(13, "Notes", {"Abel"});
    bd::SelectFolderKeyRequest folderRequest;
    folderRequest.set_folder_key_folder_id(110);
    // The folder request has an id but no name, and the reply has no keys, yet it still opens a
    // keyring, as the folder count further down expects.
    reply(common::SelectFolderKey, common::OpenFolderKeyring, folderRequest, bd::SelectFolderKeyReply());
    ASSERT_EQ(ShownWindows<DocumentKeyringView>().size(), 2U);

    bd::DeleteDocumentRequest deleted;
    deleted.set_document_id(12);
    // A refused delete closes nothing.
    reply(common::DeleteDocument, common::DefaultOpcode, deleted, bd::DeleteDocumentReply(), 1);
    EXPECT_EQ(ShownWindows<DocumentKeyringView>().size(), 2U);
    // The same request with NoEr closes only document 12's keyring, while 13's and the folder's
    // stay open.
    reply(common::DeleteDocument, common::DefaultOpcode, deleted, bd::DeleteDocumentReply());
    const std::vector<DocumentKeyringView*> left = ShownWindows<DocumentKeyringView>();
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0]->getDocumentId(), 13);
    EXPECT_EQ(ShownWindows<FolderKeyringView>().size(), 1U);

    bd::DeleteFolderRequest folder;
    folder.set_folder_id(110);
    bd::DeleteFolderReply done;
    // The ercode stays NoEr while the body's return_code is set, and the test still expects the
    // folder keyring to close.
    done.set_return_code(1);
    reply(common::DeleteFolder, common::DefaultOpcode, folder, done);
    EXPECT_TRUE(ShownWindows<FolderKeyringView>().empty());
}

// Each case gives a test-name suffix and the minor opcode that the SelectFolderKey reply carries.
struct ListingCase {
    const char* name;
    common::Opcode minor;
};

// gtest finds this PrintTo overload and prints a case by its name in failure output instead of its
// raw bytes.
void PrintTo(const ListingCase& c, std::ostream* out)
{
    *out << c.name;
}

class FolderKeyListing : public KeyringManagersTest, public ::testing::WithParamInterface<ListingCase> {};

// The browser and the key windows list folder keys for their own ends; only
// the keyring's own request opens a keyring.
TEST_P(FolderKeyListing, ForAnythingButTheKeyringOpensNothing)
{
    bd::SelectFolderKeyRequest request;
    request.set_folder_key_folder_id(110);
    request.set_folder_key_folder_name("Projects");
    bd::SelectFolderKeyReply keys;
    bd::FolderKey& key = *keys.add_folder_key();
    key.mutable_folder_key_folder()->set_folder_id(110);
    key.mutable_folder_key_user()->set_user_first_name("Ann");
    key.mutable_folder_key_user()->set_user_last_name("Lind");

    // The first reply, under a minor other than OpenFolderKeyring, must open nothing. The
    // identical reply under OpenFolderKeyring then opens one, which shows the request and keys
    // themselves were acceptable.
    reply(common::SelectFolderKey, GetParam().minor, request, keys);
    EXPECT_TRUE(ShownWindows<FolderKeyringView>().empty());

    reply(common::SelectFolderKey, common::OpenFolderKeyring, request, keys);
    EXPECT_EQ(ShownWindows<FolderKeyringView>().size(), 1U);
}

// The generator makes each case name the test-name suffix, so the names must be unique and made
// only of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Minors, FolderKeyListing,
                         ::testing::Values(ListingCase{"TheBrowsersListing", common::BrowseFolderKeys},
                                           ListingCase{"TheKeyWindowsListing", common::NewFolderKeys},
                                           ListingCase{"OpeningOneKey", common::OpenFolderKey},
                                           ListingCase{"TheDocumentKeyringsMinor", common::OpenDocumentKeyring},
                                           ListingCase{"NoMinor", common::DefaultOpcode}),
                         [](const ::testing::TestParamInfo<ListingCase>& param) {
                             return std::string(param.param.name);
                         });

struct RefusedListingCase {
    const char* name;
    bool folder;
    bool diagnosticsOnly;  // (0, 0) with the diagnostics, else an error code
};

void PrintTo(const RefusedListingCase& c, std::ostream* out)
{
    *out << c.name;
}

// The keyring managers with their boxes answered by the test.
class RefusedKeyListingBase : public KeyringManagersTest {
protected:
    // The scripted prompter goes in for the whole test, and install's return value is kept.
    // TearDown puts that prompter back before the base teardown runs.
    void SetUp() override { m_previous = utils::Prompter::install(&m_prompter); }
    void TearDown() override
    {
        utils::Prompter::install(m_previous);
        KeyringManagersTest::TearDown();
    }

    // This records every box the managers raise, with its icon and text, in calls.
    utils::ScriptedPrompter m_prompter;
    utils::Prompter* m_previous = nullptr;
};

class RefusedKeyListing : public RefusedKeyListingBase, public ::testing::WithParamInterface<RefusedListingCase> {};

// A listing the server refused, in either form, opens no keyring: an empty
// one would read as no keys given.
TEST_P(RefusedKeyListing, OpensNoKeyringAndSaysWhoseKeysWereNotRead)
{
    const RefusedListingCase& c = GetParam();
    // With diagnosticsOnly, the ercode is NoEr, so the refusal can be read only from the
    // diagnostic record. Otherwise the reply also carries a database error code.
    const common::Ercode ercode = c.diagnosticsOnly ? common::NoEr : common::DatabaseExecuteStatementEr;
    if (c.folder) {
        bd::SelectFolderKeyRequest request;
        request.set_folder_key_folder_id(110);
        request.set_folder_key_folder_name("Projects");
        bd::SelectFolderKeyReply keys;
        // The reply holds one key along with the refusal, so an opened keyring would not be empty,
        // and the test still expects no window.
        keys.add_folder_key()->mutable_folder_key_folder()->set_folder_id(110);
        keys.mutable_sql_diag_rec()->set_sqlc(1);
        keys.mutable_sql_diag_rec()->set_sqls("42501");
        reply(common::SelectFolderKey, common::OpenFolderKeyring, request, keys, ercode);
    } else {
        bd::SelectDocumentKeyRequest request;
        request.set_document_key_document_id(12);
        request.set_document_key_document_name("Projects");
        bd::SelectDocumentKeyReply keys;
        keys.add_document_key()->mutable_document_key_document()->set_document_id(12);
        keys.mutable_sql_diag_rec()->set_sqlc(1);
        keys.mutable_sql_diag_rec()->set_sqls("42501");
        reply(common::SelectDocumentKey, common::OpenDocumentKeyring, request, keys, ercode);
    }

    EXPECT_TRUE(ShownWindows<FolderKeyringView>().empty());
    EXPECT_TRUE(ShownWindows<DocumentKeyringView>().empty());
    // Exactly one warning box is expected, and its text must name the document or folder. Both
    // requests name "Projects", and the streamed text appears if the check fails.
    ASSERT_EQ(m_prompter.calls.size(), 1U);
    EXPECT_EQ(m_prompter.calls[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(m_prompter.calls[0].text.contains(QStringLiteral("Projects"))) << m_prompter.calls[0].text.toStdString();
}

// These four cases cover document and folder keys, each refused either by an error code or by the
// diagnostic record alone.
INSTANTIATE_TEST_SUITE_P(EitherForm, RefusedKeyListing,
                         ::testing::Values(RefusedListingCase{"DocumentKeysByErrorCode", false, false},
                                           RefusedListingCase{"DocumentKeysByDiagnostics", false, true},
                                           RefusedListingCase{"FolderKeysByErrorCode", true, false},
                                           RefusedListingCase{"FolderKeysByDiagnostics", true, true}),
                         [](const ::testing::TestParamInfo<RefusedListingCase>& param) {
                             return std::string(param.param.name);
                         });

// A keyring without keys, as a server that reports no data or a warning
// answers for it, packed, as text or both: no refusal, the keyring opens
// empty and nothing is told.
struct EmptyListingCase {
    const char* name;
    bool folder;
    std::int32_t sqlc;  // the state packed, or 0
    const char* sqls;   // the state as text, or ""
};

void PrintTo(const EmptyListingCase& c, std::ostream* out)
{
    *out << c.name;
}

// This reuses the prompter fixture, so any box is recorded and the test can require that none was
// raised.
class EmptyKeyListing : public RefusedKeyListingBase, public ::testing::WithParamInterface<EmptyListingCase> {};

TEST_P(EmptyKeyListing, OpensAnEmptyKeyringAndTellsNothing)
{
    const EmptyListingCase& c = GetParam();
    if (c.folder) {
        bd::SelectFolderKeyRequest request;
        request.set_folder_key_folder_id(110);
        request.set_folder_key_folder_name("Projects");
        bd::SelectFolderKeyReply keys;
        // The reply has no keys and no error code; only the diagnostic record changes from case to
        // case.
        keys.mutable_sql_diag_rec()->set_sqlc(c.sqlc);
        keys.mutable_sql_diag_rec()->set_sqls(c.sqls);
        reply(common::SelectFolderKey, common::OpenFolderKeyring, request, keys);
    } else {
        bd::SelectDocumentKeyRequest request;
        request.set_document_key_document_id(12);
        request.set_document_key_document_name("Projects");
        bd::SelectDocumentKeyReply keys;
        keys.mutable_sql_diag_rec()->set_sqlc(c.sqlc);
        keys.mutable_sql_diag_rec()->set_sqls(c.sqls);
        reply(common::SelectDocumentKey, common::OpenDocumentKeyring, request, keys);
    }

    // No box may appear, and exactly one keyring of the requested kind must open with no rows.
    EXPECT_TRUE(m_prompter.calls.empty());
    if (c.folder) {
        ASSERT_EQ(ShownWindows<FolderKeyringView>().size(), 1U);
        EXPECT_TRUE(names(ShownWindows<FolderKeyringView>()[0]).empty());
    } else {
        ASSERT_EQ(ShownWindows<DocumentKeyringView>().size(), 1U);
        EXPECT_TRUE(names(ShownWindows<DocumentKeyringView>()[0]).empty());
    }
}

// "01000" packs to 0x40, "02000" to 0x80.
INSTANTIATE_TEST_SUITE_P(
    NoDataOrWarning, EmptyKeyListing,
    ::testing::Values(EmptyListingCase{"DocumentKeysNoDataPacked", false, 0x80, ""},
                      EmptyListingCase{"DocumentKeysNoDataAsText", false, 0, "02000"},
                      EmptyListingCase{"DocumentKeysWarningInBoth", false, 0x40, "01000"},
                      EmptyListingCase{"FolderKeysNoDataPacked", true, 0x80, ""},
                      EmptyListingCase{"FolderKeysNoDataInBoth", true, 0x80, "02000"},
                      EmptyListingCase{"FolderKeysWarningAsText", true, 0, "01000"}),
    [](const ::testing::TestParamInfo<EmptyListingCase>& param) { return std::string(param.param.name); });

} // namespace

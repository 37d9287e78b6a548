// The content operations of the test server, driven by the client's
// dispatcher after a log-on, over 127.0.0.1.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "accountservice.h"
#include "clientlogon.h"
#include "clock.h"
#include "contentservice.h"
#include "createdmessage.h"
#include "crypto.h"
#include "cryptographer.h"
#include "dbid.h"
#include "democontent.h"
#include "demokeys.h"
#include "deletedocumentkeyreply3.pb.h"
#include "deletedocumentkeyrequest3.pb.h"
#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "deletedocumentwebpagereply3.pb.h"
#include "deletedocumentwebpagerequest3.pb.h"
#include "deletefolderkeyrequest3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "deletemessagedocumentreply3.pb.h"
#include "deletemessagedocumentrequest3.pb.h"
#include "deletemessagefolderreply3.pb.h"
#include "deletemessagefolderrequest3.pb.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "ercode.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "insertdocumentwebpagerequest3.pb.h"
#include "insertfolderkeyreply3.pb.h"
#include "insertfolderkeyrequest3.pb.h"
#include "insertfolderreply3.pb.h"
#include "insertfolderrequest3.pb.h"
#include "insertmessagedocumentreply3.pb.h"
#include "insertmessagedocumentrequest3.pb.h"
#include "insertmessagefolderreply3.pb.h"
#include "insertmessagefolderrequest3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "insertmessageuserreply3.pb.h"
#include "insertmessageuserrequest3.pb.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "replyjudgement.h"
#include "searchcriteria.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectdocumentwebpagereply3.pb.h"
#include "selectdocumentwebpagerequest3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "selectmessagedocumentreply3.pb.h"
#include "selectmessagedocumentrequest3.pb.h"
#include "selectmessagefolderreply3.pb.h"
#include "selectmessagefolderrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatedocumentwebpagereply3.pb.h"
#include "updatedocumentwebpagerequest3.pb.h"
#include "updatefolderkeyreply3.pb.h"
#include "updatefolderkeyrequest3.pb.h"
#include "updatefolderreply3.pb.h"
#include "updatefolderrequest3.pb.h"
#include "updatemessagefolderreply3.pb.h"
#include "updatemessagefolderrequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserreply3.pb.h"
#include "updatemessageuserrequest3.pb.h"

namespace {

using namespace testserver;
namespace bd = brel::data;
using common::JudgeReply;
using common::ReplyJudgement;
using common::ReplyRule;

// Each test gets a fresh fixture: a started TestServer, a DemoStore seeded with demo data, and the
// account and content services bound to both. The members are initialized in declaration order, so
// m_server and m_store must stay declared above m_accounts and m_content, which take references to
// them.
class ContentServiceTest : public ::testing::Test {
protected:
    // The three steps run in order and each is fatal: a failed ASSERT in SetUp skips the test
    // body, so no test runs against a server that is not serving or a client that is not logged
    // on.
    void SetUp() override
    {
        // The account service is checked before any connection is made, so a broken key directory
        // stops the test here instead of surfacing later as a failed log-on.
        ASSERT_TRUE(m_accounts.ready());
        ASSERT_TRUE(ConnectClient(m_server.start()));
        // The log-on fills m_user. Tests read its home folder and message folder ids from it and
        // copy it whole as the owner of a given document key.
        ASSERT_TRUE(LogOnAsClient(DemoUserName, DemoPassword, m_user));
    }
    // The session id is set on MessageDispatcher as a whole, not on an instance (see the session
    // test at the end). Forgetting it here keeps one test's session, including the bogus one set
    // there, from reaching the next test.
    void TearDown() override { ForgetClientSession(); }

    // One round trip; the reply judged by rule, parsed into reply.
    template <ReplyRule Rule, class Reply, class Request>
    ReplyJudgement send(common::Opcode major, const Request& request, Reply& reply)
    {
        // The request is serialized before the dispatcher is built, because the dispatcher takes
        // the major opcode, the default minor opcode and the raw body bytes.
        const std::string body = request.SerializeAsString();
        MessageDispatcher dispatcher(major, common::DefaultOpcode, body);
        // A false dispatch means the round trip itself failed and there is no reply to read. The
        // judgement is then built from the error codes alone, without parsing anything into reply.
        if (!dispatcher.dispatch()) {
            return common::FailedReply(dispatcher.getMajorErcode(), dispatcher.getMinorErcode());
        }
        // JudgeReply applies Rule to the error codes and the reply bytes. The same call decides
        // success or refusal and parses the bytes into reply.
        return JudgeReply<Rule>(dispatcher.getMajorErcode(), dispatcher.getMinorErcode(), dispatcher.getReply(),
                                reply);
    }

    // A select, read in place whatever came back.
    template <class Reply, class Request>
    Reply select(common::Opcode major, const Request& request)
    {
        // ASSERT cannot be used in a function that returns a value, so a failed select is only
        // recorded. The possibly empty reply still goes back, and the callers' ASSERT_EQ on its
        // size stops the test.
        Reply reply;
        EXPECT_TRUE((send<ReplyRule::ErrorCodes>(major, request, reply).succeeded()));
        return reply;
    }

    // A change judged by the rule its readers share.
    template <class Reply, class Request>
    ReplyJudgement change(common::Opcode major, const Request& request)
    {
        // The rule comes from the reply type through ReplyRuleOf. Each change is therefore judged
        // the way the client's reader for that reply judges it: by return code for some replies,
        // by error codes for others. The parsed reply itself is dropped.
        Reply reply;
        return send<common::ReplyRuleOf<Reply>::value>(major, request, reply);
    }

    // An operation without reply message: carried out means error codes (0, 0).
    template <class Request>
    bool post(common::Opcode major, const Request& request)
    {
        // Used for the two operations that have no reply message in this file, attaching a web
        // page and withdrawing a folder key. Success is a completed dispatch with both error codes
        // zero.
        const std::string body = request.SerializeAsString();
        MessageDispatcher dispatcher(major, common::DefaultOpcode, body);
        return dispatcher.dispatch() && dispatcher.noEr();
    }

    // Maps each record through id, keeping the server's order. The comparisons against Ids{...}
    // therefore also check the order the server returns, and an empty list yields an empty vector.
    template <class Records, class Id>
    static std::vector<std::int32_t> IdsOf(const Records& records, Id id)
    {
        std::vector<std::int32_t> ids;
        for (const auto& record : records) {
            ids.push_back(id(record));
        }
        return ids;
    }

    // Sets only the folder id, with no subfolder search, so the list holds just the documents
    // filed directly in that folder.
    std::vector<std::int32_t> documentsOfFolder(std::int32_t folder)
    {
        bd::SelectDocumentRequest request;
        request.set_document_folder_id(folder);
        return IdsOf(select<bd::SelectDocumentReply>(common::SelectDocument, request).document(),
                   [](const bd::Document& d) { return d.document_id(); });
    }

    // The server and store are plain members and are rebuilt for every test. Changes one test
    // makes to the demo data never reach another test.
    TestServer m_server;
    DemoStore m_store = DemoStore::WithDemoData();
    AccountService m_accounts{m_server, m_store, DefaultKeyDirectory()};
    ContentService m_content{m_server, m_store};
    bd::User m_user;
};

using Ids = std::vector<std::int32_t>;

// Home holds one subfolder, Projects, and one document, Welcome. Later tests measure their inserts
// and deletes against these counts.
TEST_F(ContentServiceTest, BrowsingAFolderListsItsFoldersAndDocuments)
{
    bd::SelectFolderRequest folders;
    folders.set_folder_parent_id(m_user.user_folder_id());
    const auto reply = select<bd::SelectFolderReply>(common::SelectFolder, folders);
    ASSERT_EQ(reply.folder_size(), 1);
    EXPECT_EQ(reply.folder(0).folder_name(), "Projects");
    EXPECT_EQ(documentsOfFolder(DemoHomeFolderId), Ids{DemoWelcomeDocumentId});

    // A lone folder id is one of the listed look-up shapes (see the table below). The parent it
    // reports ties Projects to the home folder.
    bd::SelectFolderRequest one;
    one.set_folder_id(DemoProjectsFolderId);
    EXPECT_EQ(select<bd::SelectFolderReply>(common::SelectFolder, one).folder(0).folder_parent_id(), DemoHomeFolderId);
}

// Plan is not filed directly in the home folder, since the browsing test lists only Welcome there.
// It can only be reached through search_subfolders.
TEST_F(ContentServiceTest, FolderSearchAppliesCriteriaAndSubfolders)
{
    bd::SelectDocumentRequest search;
    search.set_document_folder_id(DemoHomeFolderId);
    search.set_search_subfolders(true);
    search.set_logical_operator(bd::SelectDocumentRequest::LOGICAL_OR);
    // Two criteria are added through the client's own helper. The numbers in each entry are passed
    // on exactly as the client would build them.
    common::AddDocumentCriteria({{0, 2, QStringLiteral("Pl%"), QDate()}, {1, 0, QStringLiteral("Start"), QDate()}},
                                search);
    auto found = select<bd::SelectDocumentReply>(common::SelectDocument, search);
    // With OR and subfolders searched, each of the two documents satisfies at least one criterion.
    // The expected order is Welcome first, then Plan.
    EXPECT_EQ(IdsOf(found.document(), [](const bd::Document& d) { return d.document_id(); }),
              (Ids{DemoWelcomeDocumentId, DemoPlanDocumentId}));

    // Switching to AND leaves no document that satisfies both criteria, though each was found
    // above.
    search.set_logical_operator(bd::SelectDocumentRequest::LOGICAL_AND);
    found = select<bd::SelectDocumentReply>(common::SelectDocument, search);
    EXPECT_EQ(found.document_size(), 0);

    // Only the criterion that filled document_body_contains is cleared. The remaining one, limited
    // now to documents filed directly in the home folder, matches none of them.
    search.set_search_subfolders(false);
    search.clear_document_body_contains();
    found = select<bd::SelectDocumentReply>(common::SelectDocument, search);
    EXPECT_EQ(found.document_size(), 0);
}

// A period wide enough to hold any timestamp returns every revision of one document. Plan has a
// single revision in the demo data, so its period starts at the stored value.
TEST_F(ContentServiceTest, RevisionHistoryCarriesThePeriodOfEachRevision)
{
    bd::SelectDocumentRequest history;
    history.set_document_id(DemoPlanDocumentId);
    history.mutable_sys_period()->set_from("1400-01-01 00:00:00");
    history.mutable_sys_period()->set_to("9999-12-31 00:00:00");
    const auto reply = select<bd::SelectDocumentReply>(common::SelectDocument, history);
    ASSERT_EQ(reply.document_size(), 1);
    EXPECT_EQ(reply.document(0).sys_period().from(), "2026-02-10 16:45:00");
}

TEST_F(ContentServiceTest, FolderLifeCycleReportsNameTakenAndNotEmpty)
{
    // The null id asks the server to assign one. The reply is judged by return code explicitly,
    // and the assigned id must differ from null.
    bd::InsertFolderRequest insert;
    bd::Folder& folder = *insert.mutable_folder();
    folder.set_folder_id(DbId::m_NullId);
    folder.set_folder_user_id(1);
    folder.set_folder_parent_id(DemoHomeFolderId);
    folder.set_folder_name("Letters");
    bd::InsertFolderReply inserted;
    ASSERT_TRUE((send<ReplyRule::ReturnCode>(common::InsertFolder, insert, inserted).succeeded()));
    const std::int32_t id = inserted.folder_id();
    EXPECT_NE(id, DbId::m_NullId);

    // Sending the identical request again repeats the name under the same parent. That is refused
    // as a name already taken.
    EXPECT_TRUE((change<bd::InsertFolderReply>(common::InsertFolder, insert)
                     .refusedWithSqlc(common::UniqueViolationSqlc)));

    // The rename carries only the id and the new name. Projects already sits in the same parent,
    // so this gives the same unique violation as the insert.
    bd::UpdateFolderRequest rename;
    rename.mutable_folder()->set_folder_id(id);
    rename.mutable_folder()->set_folder_name("Projects");
    EXPECT_TRUE((change<bd::UpdateFolderReply>(common::UpdateFolder, rename)
                     .refusedWithSqlc(common::UniqueViolationSqlc)));
    rename.mutable_folder()->set_folder_name("Mail");
    EXPECT_TRUE((change<bd::UpdateFolderReply>(common::UpdateFolder, rename).succeeded()));

    // Home still holds Projects and Welcome, so deleting it is refused with the not-empty
    // diagnostic rather than removing its contents.
    bd::DeleteFolderRequest removeHome;
    removeHome.set_folder_id(DemoHomeFolderId);
    removeHome.set_folder_name("Home");
    EXPECT_TRUE((change<bd::DeleteFolderReply>(common::DeleteFolder, removeHome)
                     .refusedWithSqlc(common::ForeignKeyViolationSqlc)));

    // The delete names the folder by id and by its current name, which is the one given by the
    // successful rename above.
    bd::DeleteFolderRequest remove;
    remove.set_folder_id(id);
    remove.set_folder_name("Mail");
    EXPECT_TRUE((change<bd::DeleteFolderReply>(common::DeleteFolder, remove).succeeded()));
    // The store is read directly, so the server's store mutex is taken first. The lock_guard holds
    // it until the end of the test, after every request has been made.
    std::lock_guard<std::mutex> lock(m_server.storeMutex());
    EXPECT_EQ(m_store.folders.count(id), 0u);
}

TEST_F(ContentServiceTest, RefusesOverLongNamesAndAFolderBelowItself)
{
    bd::UpdateFolderRequest rename;
    rename.mutable_folder()->set_folder_id(DemoProjectsFolderId);
    // 65 characters are refused with SQLSTATE 22001 and 64 are accepted, which puts the limit at
    // exactly 64.
    rename.mutable_folder()->set_folder_name(std::string(65, 'n'));
    const ReplyJudgement tooLong = change<bd::UpdateFolderReply>(common::UpdateFolder, rename);
    EXPECT_TRUE(tooLong.refusedWithSqls("22001"));
    rename.mutable_folder()->set_folder_name(std::string(64, 'n'));
    EXPECT_TRUE((change<bd::UpdateFolderReply>(common::UpdateFolder, rename).succeeded()));

    // Moving Home below Projects, its own child, would close a loop, and so would making Projects
    // its own parent. Both are refused in whatever form the store uses.
    bd::UpdateFolderRequest move;
    move.mutable_folder()->set_folder_id(DemoHomeFolderId);
    move.mutable_folder()->set_folder_parent_id(DemoProjectsFolderId);
    EXPECT_TRUE((change<bd::UpdateFolderReply>(common::UpdateFolder, move).refused()));
    move.mutable_folder()->set_folder_id(DemoProjectsFolderId);
    EXPECT_TRUE((change<bd::UpdateFolderReply>(common::UpdateFolder, move).refused()));
    // The direct read confirms that neither refused move touched the stored parent.
    std::lock_guard<std::mutex> lock(m_server.storeMutex());
    EXPECT_EQ(m_store.folders[DemoProjectsFolderId].folder_parent_id(), DemoHomeFolderId);
}

TEST_F(ContentServiceTest, DocumentLifeCycleEndsAmongTheDeletedDocuments)
{
    bd::InsertDocumentRequest insert;
    // The modification date given here becomes the start of the first revision's period, as the
    // deleted-document check below shows.
    insert.mutable_document()->set_document_id(DbId::m_NullId);
    insert.mutable_document()->set_document_folder_id(DemoHomeFolderId);
    insert.mutable_document()->set_document_name("Minutes");
    insert.mutable_document()->set_document_modification_date("2026-03-01 10:00:00");
    bd::InsertDocumentReply inserted;
    ASSERT_TRUE((send<ReplyRule::ReturnCode>(common::InsertDocument, insert, inserted).succeeded()));
    const std::int32_t id = inserted.document_id();
    // The new document joins Welcome in the home folder's direct listing.
    EXPECT_EQ(documentsOfFolder(DemoHomeFolderId), (Ids{DemoWelcomeDocumentId, id}));

    // The same insert request is reused under Welcome's name in the same folder, which gives a
    // unique violation.
    insert.mutable_document()->set_document_name("Welcome");
    EXPECT_TRUE((change<bd::InsertDocumentReply>(common::InsertDocument, insert)
                     .refusedWithSqlc(common::UniqueViolationSqlc)));

    bd::UpdateDocumentRequest save;
    save.mutable_document()->set_document_id(id);
    save.mutable_document()->set_document_body("<p>Agreed.</p>");
    bd::UpdateDocumentReply saved;
    {
        // Pinning the clock fixes the instant at which the update ends the first revision and
        // starts the second. The pin is released when the block closes, so later calls see the
        // normal clock.
        const utils::Clock::Pin pin(boost::posix_time::time_from_string("2026-03-02 12:00:00"));
        EXPECT_TRUE((send<ReplyRule::ReturnCode>(common::UpdateDocument, save, saved).succeeded()));
    }

    // The live document's history: the ended revision and the current one;
    // a period of one instant finds the revision that starts then.
    bd::SelectDocumentRequest history;
    // The wide period returns both revisions, the ended one and the current one.
    history.set_document_id(id);
    history.mutable_sys_period()->set_from("1400-01-01 00:00:00");
    history.mutable_sys_period()->set_to("9999-12-31 00:00:00");
    EXPECT_EQ(select<bd::SelectDocumentReply>(common::SelectDocument, history).document_size(), 2);
    // The ended revision also ends at this instant, yet only the new one is found. A revision's
    // end is not counted as inside it.
    history.mutable_sys_period()->set_from("2026-03-02 12:00:00");
    history.mutable_sys_period()->set_to("2026-03-02 12:00:00");
    const auto current = select<bd::SelectDocumentReply>(common::SelectDocument, history);
    ASSERT_EQ(current.document_size(), 1);
    EXPECT_EQ(current.document(0).document_body(), "<p>Agreed.</p>");

    // Like a folder delete, this one carries the id and the current name. The pin fixes the moment
    // the live revision ends.
    bd::DeleteDocumentRequest remove;
    remove.set_document_id(id);
    remove.set_document_name("Minutes");
    {
        const utils::Clock::Pin pin(boost::posix_time::time_from_string("2026-03-03 08:00:00"));
        EXPECT_TRUE((change<bd::DeleteDocumentReply>(common::DeleteDocument, remove).succeeded()));
    }
    // After deletion the document drops out of the live folder listing, and the folder is back to
    // Welcome alone.
    EXPECT_EQ(documentsOfFolder(DemoHomeFolderId), Ids{DemoWelcomeDocumentId});

    // Found by the day of its deletion, with every revision; the demo's
    // deleted documents lie outside that day.
    bd::SelectDocumentRequest deleted;
    deleted.set_select_deleted_documents(true);
    deleted.mutable_sys_period()->set_from("2026-03-03 00:00:00");
    deleted.mutable_sys_period()->set_to("2026-03-03 23:00:00");
    // The reply order is not relied on. The two revisions are sorted by the start of their periods
    // before they are checked.
    auto reply = select<bd::SelectDocumentReply>(common::SelectDocument, deleted);
    ASSERT_EQ(reply.document_size(), 2);
    std::sort(reply.mutable_document()->begin(), reply.mutable_document()->end(),
              [](const bd::Document& a, const bd::Document& b) { return a.sys_period().from() < b.sys_period().from(); });
    // The first revision has an empty body because the insert set none. It runs from the insert's
    // modification date to the update's pinned instant, and the second runs from there to the
    // deletion's pinned instant.
    EXPECT_EQ(reply.document(0).document_body(), "");
    EXPECT_EQ(reply.document(0).sys_period().from(), "2026-03-01 10:00:00");
    EXPECT_EQ(reply.document(0).sys_period().to(), "2026-03-02 12:00:00");
    EXPECT_EQ(reply.document(1).document_body(), "<p>Agreed.</p>");
    EXPECT_EQ(reply.document(1).sys_period().from(), "2026-03-02 12:00:00");
    EXPECT_EQ(reply.document(1).sys_period().to(), "2026-03-03 08:00:00");

    // A window that starts after the day of deletion finds nothing, so the search goes by when the
    // document was deleted.
    deleted.mutable_sys_period()->set_from("2026-03-04 00:00:00");
    deleted.mutable_sys_period()->set_to("2026-03-05 00:00:00");
    EXPECT_EQ(select<bd::SelectDocumentReply>(common::SelectDocument, deleted).document_size(), 0);

    // Adding the document id narrows the search to this document, and the wide period again
    // returns both of its revisions.
    deleted.set_document_id(id);
    deleted.mutable_sys_period()->set_from("1400-01-01 00:00:00");
    deleted.mutable_sys_period()->set_to("9999-12-31 00:00:00");
    EXPECT_EQ(select<bd::SelectDocumentReply>(common::SelectDocument, deleted).document_size(), 2);
}

TEST_F(ContentServiceTest, WebPagesAreAttachedChangedAndDetachedByTheirHash)
{
    const std::string url = "https://tessarin.invalid/faq";
    bd::InsertDocumentWebpageRequest attach;
    attach.mutable_document_webpage()->set_document_webpage_document_id(DemoPlanDocumentId);
    attach.mutable_document_webpage()->set_document_webpage_url(url);
    // The hash is computed from the URL by HashUrl. The update and the delete below name the page
    // by this hash and the document, never by the URL.
    attach.mutable_document_webpage()->set_document_webpage_url_hash(HashUrl(url));
    attach.mutable_document_webpage()->set_document_webpage_description("FAQ");
    EXPECT_TRUE(post(common::InsertDocumentWebpage, attach));

    bd::UpdateDocumentWebpageRequest describe;
    describe.mutable_document_webpage()->set_document_webpage_document_id(DemoPlanDocumentId);
    describe.mutable_document_webpage()->set_document_webpage_url_hash(HashUrl(url));
    describe.mutable_document_webpage()->set_document_webpage_description("Questions");
    // Only the document id, the hash and the new description are sent. The stored URL stays as
    // attached, as the select confirms.
    EXPECT_TRUE((change<bd::UpdateDocumentWebpageReply>(common::UpdateDocumentWebpage, describe).succeeded()));

    bd::SelectDocumentWebpageRequest pages;
    pages.set_document_webpage_document_id(DemoPlanDocumentId);
    auto reply = select<bd::SelectDocumentWebpageReply>(common::SelectDocumentWebpage, pages);
    ASSERT_EQ(reply.document_webpage_size(), 1);
    EXPECT_EQ(reply.document_webpage(0).document_webpage_url(), url);
    EXPECT_EQ(reply.document_webpage(0).document_webpage_description(), "Questions");

    bd::DeleteDocumentWebpageRequest detach;
    detach.set_document_webpage_document_id(DemoPlanDocumentId);
    // The detach also carries a user id alongside the document and the hash.
    detach.set_document_webpage_user_id(1);
    detach.set_document_webpage_url_hash(HashUrl(url));
    EXPECT_TRUE((change<bd::DeleteDocumentWebpageReply>(common::DeleteDocumentWebpage, detach).succeeded()));
    reply = select<bd::SelectDocumentWebpageReply>(common::SelectDocumentWebpage, pages);
    EXPECT_EQ(reply.document_webpage_size(), 0);
}

TEST_F(ContentServiceTest, DocumentKeysAreGivenChangedAndWithdrawn)
{
    // Called on the store directly, before any select, so the counts in this test are taken
    // against the store as that call leaves it.
    RemoveGivenKeys(m_store);
    bd::SelectDocumentKeyRequest held;
    held.set_document_key_user_id(1);
    held.set_document_key_document_id(OtherNotesDocumentId);
    // A held key is looked up by holder and document. The key comes back with the document nested
    // in it, body included.
    auto keys = select<bd::SelectDocumentKeyReply>(common::SelectDocumentKey, held);
    ASSERT_EQ(keys.document_key_size(), 1);
    EXPECT_EQ(keys.document_key(0).document_key_document().document_body(), "<p>Shared notes.</p>");

    bd::InsertDocumentKeyRequest give;
    bd::DocumentKey& key = *give.mutable_document_key();
    key.mutable_document_key_document()->set_document_id(DemoPlanDocumentId);
    key.mutable_document_key_document()->set_document_name("Plan");
    // User 2 receives the key and the session user, copied whole from the log-on, is named as its
    // owner.
    key.mutable_document_key_user()->set_user_id(2);
    *key.mutable_document_key_owner() = m_user;
    key.set_document_key_properties(1);
    EXPECT_TRUE((change<bd::InsertDocumentKeyReply>(common::InsertDocumentKey, give).succeeded()));
    // Giving the same key a second time is refused as a duplicate.
    EXPECT_TRUE((change<bd::InsertDocumentKeyReply>(common::InsertDocumentKey, give)
                     .refusedWithSqlc(common::UniqueViolationSqlc)));

    bd::UpdateDocumentKeyRequest opened;
    *opened.mutable_document_key() = key;
    opened.mutable_document_key()->set_document_key_properties(0);
    EXPECT_TRUE((change<bd::UpdateDocumentKeyReply>(common::UpdateDocumentKey, opened).succeeded()));

    // Document id plus document name is the listed keyring shape. The one remaining key belongs to
    // user 2.
    bd::SelectDocumentKeyRequest keyring;
    keyring.set_document_key_document_id(DemoPlanDocumentId);
    keyring.set_document_key_document_name("Plan");
    keys = select<bd::SelectDocumentKeyReply>(common::SelectDocumentKey, keyring);
    ASSERT_EQ(keys.document_key_size(), 1);
    EXPECT_EQ(keys.document_key(0).document_key_properties(), 0u);

    // A key is withdrawn by document id and holder alone.
    bd::DeleteDocumentKeyRequest withdraw;
    withdraw.set_document_key_document_id(DemoPlanDocumentId);
    withdraw.set_document_key_user_id(2);
    EXPECT_TRUE((change<bd::DeleteDocumentKeyReply>(common::DeleteDocumentKey, withdraw).succeeded()));
    EXPECT_EQ((select<bd::SelectDocumentKeyReply>(common::SelectDocumentKey, keyring).document_key_size()), 0);
}

TEST_F(ContentServiceTest, FolderKeysAreGivenChangedAndWithdrawn)
{
    RemoveGivenKeys(m_store);
    bd::SelectFolderKeyRequest held;
    held.set_folder_key_user_id(1);
    held.set_folder_parent_id(0);
    // Holder plus parent id is a listed shape ("folder keys held below a folder"). The only folder
    // key user 1 holds is on OtherHomeFolderId.
    auto keys = select<bd::SelectFolderKeyReply>(common::SelectFolderKey, held);
    ASSERT_EQ(keys.folder_key_size(), 1);
    EXPECT_EQ(keys.folder_key(0).folder_key_folder().folder_id(), OtherHomeFolderId);

    bd::InsertFolderKeyRequest give;
    bd::FolderKey& key = *give.mutable_folder_key();
    key.mutable_folder_key_folder()->set_folder_id(DemoProjectsFolderId);
    key.mutable_folder_key_folder()->set_folder_name("Projects");
    key.mutable_folder_key_user()->set_user_id(2);
    // The key names the folder by id and name and gives it to user 2. A second identical give is
    // refused as a duplicate.
    EXPECT_TRUE((change<bd::InsertFolderKeyReply>(common::InsertFolderKey, give).succeeded()));
    EXPECT_TRUE((change<bd::InsertFolderKeyReply>(common::InsertFolderKey, give)
                     .refusedWithSqlc(common::UniqueViolationSqlc)));

    bd::UpdateFolderKeyRequest edit;
    *edit.mutable_folder_key() = key;
    // The permissions value is only written and read back unchanged by the select below.
    edit.mutable_folder_key()->mutable_folder_key_security_descriptor()->set_permissions(0x41);
    EXPECT_TRUE((change<bd::UpdateFolderKeyReply>(common::UpdateFolderKey, edit).succeeded()));

    bd::SelectFolderKeyRequest keyring;
    keyring.set_folder_key_folder_id(DemoProjectsFolderId);
    // Setting the name, even to an empty string, makes this the "folder keyring, named" shape of
    // the table.
    keyring.set_folder_key_folder_name("");
    keys = select<bd::SelectFolderKeyReply>(common::SelectFolderKey, keyring);
    ASSERT_EQ(keys.folder_key_size(), 1);
    EXPECT_EQ(keys.folder_key(0).folder_key_security_descriptor().permissions(), 0x41u);

    bd::DeleteFolderKeyRequest withdraw;
    withdraw.set_folder_key_folder_id(DemoProjectsFolderId);
    withdraw.set_folder_key_user_id(2);
    // Sent through post because there is no reply message to parse. Success is error codes (0, 0),
    // and the keyring then comes back empty.
    EXPECT_TRUE(post(common::DeleteFolderKey, withdraw));
    EXPECT_EQ((select<bd::SelectFolderKeyReply>(common::SelectFolderKey, keyring).folder_key_size()), 0);
}

// The request that fill makes, serialized.
template <class Request>
std::string Body(const std::function<void(Request&)>& fill)
{
    // A default-constructed request is filled by the caller's lambda and serialized. The generic
    // lambdas in the table convert to std::function<void(Request&)> for each request type.
    Request request;
    fill(request);
    return request.SerializeAsString();
}

// A strict server serves the combinations of look-up fields the client's
// uses name and refuses any other, rather than guess what it meant.
TEST_F(ContentServiceTest, SelectsServeOnlyTheListedCombinationsOfLookUpFields)
{
    // what labels the case in failure output. listed tells whether the server must serve the body
    // or refuse it.
    struct ShapeCase {
        const char* what;
        common::Opcode major;
        std::string body;
        bool listed;
    };
    // Each alias is a pointer to one instantiation of Body, so every case builds its request
    // inline without naming its type.
    const auto folderKeys = Body<bd::SelectFolderKeyRequest>;
    const auto documentKeys = Body<bd::SelectDocumentKeyRequest>;
    const auto folders = Body<bd::SelectFolderRequest>;
    const auto documents = Body<bd::SelectDocumentRequest>;
    const auto webpages = Body<bd::SelectDocumentWebpageRequest>;
    // Each unlisted case either mixes look-up fields the listed shapes keep apart or leaves out
    // one a listed shape needs. For listed cases only the absence of an error is checked, not what
    // comes back.
    const ShapeCase cases[] = {
        {"folder keyring", common::SelectFolderKey, folderKeys([](auto& r) { r.set_folder_key_folder_id(210); }), true},
        {"folder keyring, named", common::SelectFolderKey,
         folderKeys([](auto& r) { r.set_folder_key_folder_id(210); r.set_folder_key_folder_name(""); }), true},
        {"folder keys held", common::SelectFolderKey, folderKeys([](auto& r) { r.set_folder_key_user_id(1); }), true},
        {"folder keys held below a folder", common::SelectFolderKey,
         folderKeys([](auto& r) { r.set_folder_key_user_id(1); r.set_folder_parent_id(0); }), true},
        {"holder and folder", common::SelectFolderKey,
         folderKeys([](auto& r) { r.set_folder_key_user_id(1); r.set_folder_key_folder_id(210); }), false},
        {"folder owner", common::SelectFolderKey, folderKeys([](auto& r) { r.set_folder_user_id(2); }), false},
        {"no folder key look-up", common::SelectFolderKey, folderKeys([](auto&) {}), false},
        {"document keyring", common::SelectDocumentKey,
         documentKeys([](auto& r) { r.set_document_key_document_id(2101); r.set_document_key_document_name("Agenda"); }),
         true},
        {"document key held", common::SelectDocumentKey,
         documentKeys([](auto& r) { r.set_document_key_user_id(1); r.set_document_key_document_id(2101); }), true},
        {"document keys searched in a folder", common::SelectDocumentKey, documentKeys([](auto& r) {
             // A holder, a folder, subfolder search and a name pattern together are listed. The
             // same search without the holder is refused below.
             r.set_document_key_user_id(1);
             r.set_document_folder_id(210);
             r.set_search_subfolders(true);
             r.add_document_name_like("A%");
         }),
         true},
        {"search without a holder", common::SelectDocumentKey, documentKeys([](auto& r) {
             r.set_document_folder_id(210);
             r.add_document_name_like("A%");
         }),
         false},
        {"holder and document owner", common::SelectDocumentKey,
         documentKeys([](auto& r) { r.set_document_key_user_id(1); r.set_document_user_id(2); }), false},
        {"one folder", common::SelectFolder, folders([](auto& r) { r.set_folder_id(DemoProjectsFolderId); }), true},
        {"folders by owner", common::SelectFolder, folders([](auto& r) { r.set_folder_user_id(1); }), false},
        {"sub-folders but some", common::SelectFolder, folders([](auto& r) {
             // Excluding folders from a sub-folder listing is refused. Excluding documents from a
             // folder's documents is accepted two cases later.
             r.set_folder_parent_id(DemoHomeFolderId);
             r.add_exclude_folder_id(DemoProjectsFolderId);
         }),
         false},
        {"documents of a folder but some", common::SelectDocument, documents([](auto& r) {
             r.set_document_folder_id(DemoHomeFolderId);
             r.add_exclude_document_id(DemoWelcomeDocumentId);
         }),
         true},
        {"deleted documents", common::SelectDocument, documents([](auto& r) {
             // The deleted-document shape needs the flag and both ends of the period.
             r.set_select_deleted_documents(true);
             r.mutable_sys_period()->set_from("1400-01-01 00:00:00");
             r.mutable_sys_period()->set_to("9999-12-31 00:00:00");
         }),
         true},
        {"documents by owner", common::SelectDocument, documents([](auto& r) { r.set_document_user_id(1); }), false},
        {"a folder's revisions", common::SelectDocument, documents([](auto& r) {
             // A folder with only a period start is refused. Revision history is served by
             // document id, as the revision test does.
             r.set_document_folder_id(DemoHomeFolderId);
             r.mutable_sys_period()->set_from("1400-01-01 00:00:00");
         }),
         false},
        {"web pages of a document", common::SelectDocumentWebpage,
         webpages([](auto& r) { r.set_document_webpage_document_id(DemoPlanDocumentId); }), true},
        {"one web page by its hash", common::SelectDocumentWebpage,
         webpages([](auto& r) { r.set_document_webpage_document_id(DemoPlanDocumentId); r.set_document_webpage_url_hash("x"); }),
         false},
    };
    // Bodies are sent raw through the dispatcher without judging a reply. The transport must
    // succeed every time, and a failed dispatch stops the loop.
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        MessageDispatcher dispatcher(c.major, common::DefaultOpcode, c.body);
        ASSERT_TRUE(dispatcher.dispatch());
        if (c.listed) {
            EXPECT_TRUE(dispatcher.noEr());
        } else {
            // A refused shape comes back as DatabaseInvalidArgumentEr with an empty reply, never
            // as a partial answer.
            EXPECT_EQ(dispatcher.getMajorErcode(), common::DatabaseInvalidArgumentEr);
            EXPECT_TRUE(dispatcher.getReply().empty());
        }
    }
}

TEST_F(ContentServiceTest, MessageFolderLifeCycleReportsNameTakenAndNotEmpty)
{
    // The user's message folder holds one subfolder at the start. The count returns to 1 after the
    // insert and delete below.
    bd::SelectMessageFolderRequest tree;
    tree.set_message_folder_user_id(1);
    tree.set_message_folder_parent_id(m_user.user_message_folder_id());
    EXPECT_EQ((select<bd::SelectMessageFolderReply>(common::SelectMessageFolder, tree).message_folder_size()), 1);

    bd::InsertMessageFolderRequest insert;
    insert.mutable_message_folder()->set_message_folder_user_id(1);
    insert.mutable_message_folder()->set_message_folder_parent_id(DemoRootMessageFolderId);
    // The name keeps its surrounding spaces as sent. Repeating the insert gives a unique
    // violation, so the name is taken in the same parent.
    insert.mutable_message_folder()->set_message_folder_name(" Travel ");
    bd::InsertMessageFolderReply inserted;
    ASSERT_TRUE((send<ReplyRule::ErrorCodes>(common::InsertMessageFolder, insert, inserted).succeeded()));
    EXPECT_TRUE((change<bd::InsertMessageFolderReply>(common::InsertMessageFolder, insert)
                     .refusedWithSqlc(common::UniqueViolationSqlc)));

    // A message folder is renamed by id and name alone.
    bd::UpdateMessageFolderRequest rename;
    rename.mutable_message_folder()->set_message_folder_id(inserted.message_folder_id());
    rename.mutable_message_folder()->set_message_folder_name("Trips");
    EXPECT_TRUE((change<bd::UpdateMessageFolderReply>(common::UpdateMessageFolder, rename).succeeded()));

    // The root still holds other folders, so deleting it is refused as not empty.
    bd::DeleteMessageFolderRequest removeRoot;
    removeRoot.set_message_folder_id(DemoRootMessageFolderId);
    EXPECT_TRUE((change<bd::DeleteMessageFolderReply>(common::DeleteMessageFolder, removeRoot)
                     .refusedWithSqlc(common::ForeignKeyViolationSqlc)));
    bd::DeleteMessageFolderRequest remove;
    remove.set_message_folder_id(inserted.message_folder_id());
    EXPECT_TRUE((change<bd::DeleteMessageFolderReply>(common::DeleteMessageFolder, remove).succeeded()));
    EXPECT_EQ((select<bd::SelectMessageFolderReply>(common::SelectMessageFolder, tree).message_folder_size()), 1);
}

TEST_F(ContentServiceTest, ReplyToAllIsStoredWithOneRowPerAddresseeAndGuardsItsParent)
{
    // The received message as the browser lists it.
    bd::SelectMessageUserRequest inbox;
    inbox.set_message_user_user_id(1);
    inbox.set_message_user_message_folder_id(m_user.user_message_folder_id());
    // The session user's inbox holds exactly one message, the received one, and its recipient
    // fields name the session user.
    const auto received = select<bd::SelectMessageUserReply>(common::SelectMessageUser, inbox);
    ASSERT_EQ(received.message_size(), 1);
    const bd::Message& message = received.message(0);
    EXPECT_EQ(message.message_id(), ReceivedMessageId);
    EXPECT_EQ(message.message_recipient().user_id(), 1);
    EXPECT_TRUE(message.message_user_is_recipient());

    // The To list of the received message holds the session user and Ada
    // Archer: the session user gets no row of his own answer.
    bd::SelectMessageUserRequest to;
    to.set_message_user_message_id(ReceivedMessageId);
    to.set_message_user_field(bd::Message::TO);
    std::vector<bd::User> toUsers;
    // Each To row carries its recipient, and these are gathered as the To list that the client's
    // reply-to-all builder takes.
    const auto toRows = select<bd::SelectMessageUserReply>(common::SelectMessageUser, to);
    for (const bd::Message& row : toRows.message()) {
        toUsers.push_back(row.message_recipient());
    }
    // The request is built by the client's own helper from the session user, a time zone, the
    // received message and its To list. The last argument is left empty.
    const auto replyAll = common::ReplyToAllRequest(m_user, "Europe/Berlin", message, toUsers, {});
    bd::InsertMessageReply inserted;
    ASSERT_TRUE((send<ReplyRule::ErrorCodes>(common::InsertMessage, replyAll, inserted).succeeded()));
    const std::int32_t id = inserted.message_id();

    bd::SelectMessageUserRequest addressees;
    addressees.set_message_user_message_id(id);
    const auto rows = select<bd::SelectMessageUserReply>(common::SelectMessageUser, addressees);
    // One row per addressee, in this order: user 2, who authored the received message, and the
    // other To user.
    EXPECT_EQ(IdsOf(rows.message(), [](const bd::Message& m) { return m.message_user_user_id(); }),
              (Ids{2, testserver::ReceivedSecondToUserId}));

    bd::SelectMessageRequest chain;
    chain.set_message_chain_id(id);
    // Selecting by chain id with the reply's id returns the parent first, then the reply.
    EXPECT_EQ(IdsOf(select<bd::SelectMessageReply>(common::SelectMessage, chain).message(),
                  [](const bd::Message& m) { return m.message_id(); }),
              (Ids{ReceivedMessageId, id}));

    // The answered message is part of a chain now; its author cannot delete it.
    bd::DeleteMessageRequest removeParent;
    // The delete names its author, user 2, and the subject the parent carries.
    removeParent.set_message_id(ReceivedMessageId);
    removeParent.set_message_user_id(2);
    removeParent.set_message_subject("Welcome aboard");
    const auto refused = change<bd::DeleteMessageReply>(common::DeleteMessage, removeParent);
    // The answered message is refused with the chain diagnostic. It is also the one refusal here
    // checked for its major code, DatabaseExecuteStatementEr.
    EXPECT_TRUE(refused.refusedWithSqls(common::MessageChainSqls));
    EXPECT_EQ(refused.majorErcode, common::DatabaseExecuteStatementEr);

    // Nor may the session user drop his copy while his reply refers to it.
    bd::DeleteMessageUserRequest removeCopy;
    removeCopy.set_message_user_message_id(ReceivedMessageId);
    removeCopy.set_message_user_user_id(1);
    EXPECT_TRUE((change<bd::DeleteMessageUserReply>(common::DeleteMessageUser, removeCopy)
                     .refusedWithSqlc(common::ForeignKeyViolationSqlc)));

    // Order matters: deleting the reply first removes what still refers to the parent copy. The
    // same removeCopy request that was refused above then succeeds, and the inbox is empty.
    bd::DeleteMessageRequest remove;
    remove.set_message_id(id);
    remove.set_message_user_id(1);
    remove.set_message_subject(replyAll.message().message_subject());
    EXPECT_TRUE((change<bd::DeleteMessageReply>(common::DeleteMessage, remove).succeeded()));
    EXPECT_TRUE((change<bd::DeleteMessageUserReply>(common::DeleteMessageUser, removeCopy).succeeded()));
    EXPECT_EQ((select<bd::SelectMessageUserReply>(common::SelectMessageUser, inbox).message_size()), 0);
}

TEST_F(ContentServiceTest, MessageSearchFindsOwnAndReceivedMessages)
{
    bd::SelectMessageRequest own;
    // The user's own messages in the root folder are searched with AND and a single criterion,
    // which matches only the draft.
    own.set_message_folder_id(DemoRootMessageFolderId);
    own.set_message_user_id(1);
    own.set_logical_operator(bd::SelectMessageRequest::LOGICAL_AND);
    common::AddMessageCriteria({{1, 2, QStringLiteral("Dr%"), QDate()}}, own);
    EXPECT_EQ(IdsOf(select<bd::SelectMessageReply>(common::SelectMessage, own).message(),
                  [](const bd::Message& m) { return m.message_id(); }),
              Ids{DraftMessageId});

    bd::SelectMessageUserRequest received;
    received.set_message_user_message_folder_id(DemoRootMessageFolderId);
    received.set_message_user_user_id(1);
    received.set_logical_operator(bd::SelectMessageUserRequest::LOGICAL_AND);
    // Searching received messages in the same folder with this value finds one.
    common::AddMessageCriteria({{0, 0, QStringLiteral("Factor"), QDate()}}, received);
    EXPECT_EQ((select<bd::SelectMessageUserReply>(common::SelectMessageUser, received).message_size()), 1);
    // The earlier criterion is cleared before the next is added, so the zero count reflects the
    // second value alone.
    received.clear_message_from_equal();
    common::AddMessageCriteria({{0, 0, QStringLiteral("Demo"), QDate()}}, received);
    EXPECT_EQ((select<bd::SelectMessageUserReply>(common::SelectMessageUser, received).message_size()), 0);
}

TEST_F(ContentServiceTest, AddresseesAreAddedMovedMarkedReadAndRemoved)
{
    // The draft's id is set both as the message and as the addressee row's message. The new row
    // files the message for user 2 in that user's root folder as a CC.
    bd::Message draft;
    draft.set_message_id(DraftMessageId);
    bd::InsertMessageUserRequest add;
    *add.mutable_message() = draft;
    add.mutable_message()->set_message_user_message_id(DraftMessageId);
    add.mutable_message()->set_message_user_user_id(2);
    add.mutable_message()->set_message_user_message_folder_id(OtherRootMessageFolderId);
    add.mutable_message()->set_message_user_field(bd::Message::CC);
    bd::InsertMessageUserReply added;
    ASSERT_TRUE((send<ReplyRule::ErrorCodes>(common::InsertMessageUser, add, added).succeeded()));
    // The reply returns the stored row with its recipient filled in from user 2. A second
    // identical insert is refused as a duplicate.
    EXPECT_EQ(added.message_user_message().message_recipient().user_id(), 2);
    EXPECT_TRUE((change<bd::InsertMessageUserReply>(common::InsertMessageUser, add)
                     .refusedWithSqlc(common::UniqueViolationSqlc)));

    // The session user files his received copy and reads it.
    bd::UpdateMessageUserRequest move;
    // The session user's own row of the received message is moved to the archive folder with
    // properties set to 0.
    move.mutable_message()->set_message_id(ReceivedMessageId);
    move.mutable_message()->set_message_user_message_id(ReceivedMessageId);
    move.mutable_message()->set_message_user_user_id(1);
    move.mutable_message()->set_message_user_message_folder_id(DemoArchiveMessageFolderId);
    move.mutable_message()->set_message_user_properties(0);
    EXPECT_TRUE((change<bd::UpdateMessageUserReply>(common::UpdateMessageUser, move).succeeded()));
    bd::SelectMessageUserRequest archive;
    archive.set_message_user_user_id(1);
    archive.set_message_user_message_folder_id(DemoArchiveMessageFolderId);
    // The archive then lists that one message with the properties as written.
    const auto filed = select<bd::SelectMessageUserReply>(common::SelectMessageUser, archive);
    ASSERT_EQ(filed.message_size(), 1);
    EXPECT_EQ(filed.message(0).message_user_properties(), 0u);

    bd::DeleteMessageUserRequest remove;
    remove.set_message_user_message_id(DraftMessageId);
    remove.set_message_user_user_id(2);
    // The row is removed by message id and user id. A second removal does not succeed because the
    // row is gone, and any refusal form counts.
    EXPECT_TRUE((change<bd::DeleteMessageUserReply>(common::DeleteMessageUser, remove).succeeded()));
    EXPECT_FALSE((change<bd::DeleteMessageUserReply>(common::DeleteMessageUser, remove).succeeded()));
}

TEST_F(ContentServiceTest, MessageSaveAndAttachmentsAreWrittenOneByOne)
{
    // Only the id and the new subject are sent. The select at the end reads the subject back.
    bd::UpdateMessageRequest save;
    save.mutable_message()->set_message_id(DraftMessageId);
    save.mutable_message()->set_message_subject("Draft v2");
    EXPECT_TRUE((change<bd::UpdateMessageReply>(common::UpdateMessage, save).succeeded()));

    bd::InsertMessageDocumentRequest attach;
    attach.mutable_message_document()->set_message_document_message_id(DraftMessageId);
    attach.mutable_message_document()->set_message_document_document_id(DemoPlanDocumentId);
    attach.mutable_message_document()->set_message_document_properties(0);
    // Attaching the same document twice is refused as a duplicate pair of message and document.
    EXPECT_TRUE((change<bd::InsertMessageDocumentReply>(common::InsertMessageDocument, attach).succeeded()));
    EXPECT_TRUE((change<bd::InsertMessageDocumentReply>(common::InsertMessageDocument, attach)
                     .refusedWithSqlc(common::UniqueViolationSqlc)));

    bd::SelectMessageDocumentRequest attachments;
    attachments.set_message_document_message_id(DraftMessageId);
    auto reply = select<bd::SelectMessageDocumentReply>(common::SelectMessageDocument, attachments);
    // The attachment comes back with the document nested in it, named Plan.
    ASSERT_EQ(reply.message_document_size(), 1);
    EXPECT_EQ(reply.message_document(0).message_document_document().document_name(), "Plan");

    bd::DeleteMessageDocumentRequest detach;
    detach.set_message_document_message_id(DraftMessageId);
    detach.set_message_document_document_id(DemoPlanDocumentId);
    // Detaching names the pair, and the message then has no attachments.
    EXPECT_TRUE((change<bd::DeleteMessageDocumentReply>(common::DeleteMessageDocument, detach).succeeded()));
    reply = select<bd::SelectMessageDocumentReply>(common::SelectMessageDocument, attachments);
    EXPECT_EQ(reply.message_document_size(), 0);

    bd::SelectMessageRequest one;
    one.set_message_id(DraftMessageId);
    EXPECT_EQ((select<bd::SelectMessageReply>(common::SelectMessage, one).message(0).message_subject()), "Draft v2");
}

TEST_F(ContentServiceTest, RequestsOutsideASessionOrUnreadableAreRefused)
{
    const std::string garbage("\xc2\x3e\x05", 3);  // a field that announces 5 bytes and has none
    MessageDispatcher unreadable(common::SelectFolder, common::DefaultOpcode, garbage);
    // The transport succeeds. The server reports the body it could not parse through the major
    // error code.
    ASSERT_TRUE(unreadable.dispatch());
    EXPECT_EQ(unreadable.getMajorErcode(), common::ProtoParseFromStringEr);

    // Set on the dispatcher class, so every later request carries this session id, which the
    // server does not know. TearDown's ForgetClientSession clears it after the test.
    MessageDispatcher::setSessionId(987654);
    bd::SelectFolderRequest folders;
    folders.set_folder_parent_id(DemoHomeFolderId);
    const std::string body = folders.SerializeAsString();
    MessageDispatcher outside(common::SelectFolder, common::DefaultOpcode, body);
    // The dispatch result is not checked. The refusal must show as ServiceBadSessionIdEr.
    outside.dispatch();
    EXPECT_EQ(outside.getMajorErcode(), common::ServiceBadSessionIdEr);
}

}  // namespace

/*
 * Runs the revision-choosing wizard page against a live loopback test server. The fixture logs the
 * demo user on, puts that user in the registry singleton and installs a fixed SelectDocument
 * handler whose records mix readable and unreadable start times. The tests then check four things:
 * a new page asks the server nothing, choosing the previous revision sends one revisions request
 * and lists only usable starts, each kind of server failure falls back silently to the current
 * revision, and SetRevisionWizard hands the chosen start on unchanged. SetUp must connect and log
 * on before any page dispatches a request.
 */
#include <QListWidget>
#include <QRadioButton>
#include <QTextEdit>
#include <QWizard>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <gtest/gtest.h>

#include "accountservice.h"
#include "clientlogon.h"
#include "demostore.h"
#include "opcode.h"
#include "prompter.h"
#include "registry.h"
#include "revisionhistorylistwidget.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectrevisionwizardpage.h"
#include "setrevisionwizard.h"
#include "testserver.h"
#include "wizardtestsupport.h"

namespace {

// Every record in the canned reply carries this id, and every page under test is built for it, so
// the request check can compare against it.
constexpr int DocumentId = 4242;

// The demo user logged on against a server of his own, whose document has
// three revisions, newest first, among records a list must not show.
class RevisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the server's key halves loaded the log-on could not decrypt anything, so the
        // test stops here rather than failing later with a less clear error.
        ASSERT_TRUE(m_accounts.ready());
        // Later dispatches from the client code go to whatever the started server reports.
        ASSERT_TRUE(testserver::ConnectClient(m_server.start()));
        ASSERT_TRUE(testserver::LogOnAsClient(testserver::DemoUserName, testserver::DemoPassword, m_user));
        // Pages read the logged-on user from this singleton; TearDown clears it so the next test
        // starts without a user.
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(m_user);
        // The handler ignores the request and answers each SelectDocument call with the same
        // reply.
        m_server.setHandler(common::SelectDocument, [](const testserver::Request&) {
            brel::data::SelectDocumentReply reply;
            // Of these five start texts, the tests expect only three rows: the empty one and the
            // one not written year-first must not be listed.
            for (const char* start : {"2024-03-03 17:45:10", "", "2024-03-02 08:00:00.5", "03/01/2024",
                                      "2024-03-01 09:15:00.123456"}) {
                brel::data::Document* document = reply.add_document();
                document->set_document_id(DocumentId);
                // An empty text leaves sys_period unset instead of setting it to an empty string,
                // so the page sees a record with no period.
                if (*start)
                    document->mutable_sys_period()->set_from(start);
            }
            reply.add_document()->set_document_id(DocumentId);  // no period at all
            testserver::Outcome outcome;
            // Only the body is filled; the outcome's other fields keep their defaults, so the
            // reply carries no error.
            reply.SerializeToString(&outcome.body);
            return outcome;
        });
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order: registry, then client session, then server.
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
        testserver::ForgetClientSession();
        m_server.stop();
    }

    // Keeps only SelectDocument traffic, so the log-on requests from SetUp do not count toward "no
    // request sent" or "exactly one request".
    std::vector<testserver::Request> selects() const
    {
        std::vector<testserver::Request> found;
        for (const testserver::Request& request : m_server.requests())
            if (request.majorOpcode == common::SelectDocument)
                found.push_back(request);
        return found;
    }

    // Declared first so it is built before and destroyed after everything else; times read the
    // same in UTC on any machine.
    const ScopedTz m_zone{"UTC0"};
    testserver::TestServer m_server;
    testserver::DemoStore m_store = testserver::DemoStore::WithDemoData();
    // m_store is declared before this member because members initialise in declaration order and
    // the service keeps a reference to the store.
    testserver::AccountService m_accounts{m_server, m_store, testserver::DefaultKeyDirectory()};
    brel::data::User m_user;
};

QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// Before any choice the current revision is granted, both text fields are empty and the list is
// hidden; no fetch happens until the previous revision is chosen.
TEST_F(RevisionTest, ANewPageGrantsTheCurrentRevision)
{
    QWizard wizard;
    auto* page = new SelectRevisionWizardPage(&wizard, DocumentId);
    wizard.addPage(page);
    wizardtest::Show(wizard);
    EXPECT_TRUE(wizard.field("currentRevision").toBool());
    EXPECT_FALSE(wizard.field("previousRevision").toBool());
    EXPECT_EQ(wizard.field("revisionDateTime").toString(), QString());
    EXPECT_EQ(wizard.field("revisionSysStart").toString(), QString());
    EXPECT_FALSE(page->findChild<QListWidget*>("revisions")->isVisible());
    EXPECT_EQ(page->revisionHistoryListWidgetItem(), nullptr);
    EXPECT_TRUE(selects().empty());
}

TEST_F(RevisionTest, PreviousRevisionListsTheServersRevisionsWithTheFirstSelected)
{
    QWizard wizard;
    auto* page = new SelectRevisionWizardPage(&wizard, DocumentId);
    wizard.addPage(page);
    wizardtest::Show(wizard);
    // The fetch and list fill happen inside this call, so the list can be read straight after it.
    page->findChild<QRadioButton*>("previousRevision")->setChecked(true);

    auto* list = page->findChild<QListWidget*>("revisions");
    EXPECT_TRUE(list->isVisible());
    // Fractional seconds are dropped from the shown text; unreadable and missing starts give no
    // row.
    EXPECT_EQ(Texts(list), QStringList({"2024-03-03 17:45:10", "2024-03-02 08:00:00", "2024-03-01 09:15:00"}));
    // The tooltip keeps the full start, with the fraction padded to six digits.
    EXPECT_EQ(list->item(1)->toolTip(), QStringLiteral("2024-03-02 08:00:00.500000"));
    // revisionSysStart holds the start as the server sent it, while revisionDateTime holds the
    // shown text; row 2 makes the difference visible because its start has a fraction.
    EXPECT_EQ(wizard.field("revisionSysStart").toString(), QStringLiteral("2024-03-03 17:45:10"));
    ASSERT_NE(page->revisionHistoryListWidgetItem(), nullptr);
    EXPECT_EQ(page->revisionHistoryListWidgetItem()->text(), QStringLiteral("2024-03-03 17:45:10"));

    list->setCurrentRow(2);
    EXPECT_EQ(wizard.field("revisionSysStart").toString(), QStringLiteral("2024-03-01 09:15:00.123456"));
    EXPECT_EQ(wizard.field("revisionDateTime").toString(), QStringLiteral("2024-03-01 09:15:00"));
    // With no row selected both fields become empty again.
    list->clearSelection();
    EXPECT_EQ(wizard.field("revisionSysStart").toString(), QString());
    EXPECT_EQ(wizard.field("revisionDateTime").toString(), QString());

    const std::vector<testserver::Request> sent = selects();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().minorOpcode, common::SelectDocumentRevisions);
    brel::data::SelectDocumentRequest request;
    ASSERT_TRUE(request.ParseFromString(sent.front().body));
    EXPECT_EQ(request.document_id(), DocumentId);
    // The request asks for the whole span between two fixed far bounds rather than a narrower
    // window.
    EXPECT_EQ(request.sys_period().from(), "1400-01-01 00:00:00");
    EXPECT_EQ(request.sys_period().to(), "9999-12-31 00:00:00");

    // Going back to the current revision empties the list as well as hiding it.
    page->findChild<QRadioButton*>("currentRevision")->setChecked(true);
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(list->isVisible());
}

// NoDocuments takes neither branch in breakServer's handler, so the server answers with an empty
// reply.
enum class Failure { Unreachable, NoUsableRevision, UnreadableReply, NoDocuments };

class RevisionFailureTest : public RevisionTest, public ::testing::WithParamInterface<Failure> {
protected:
    void breakServer()
    {
        // Stopping the server makes the dispatch fail at the transport, before any handler runs.
        if (GetParam() == Failure::Unreachable) {
            m_server.stop();
            return;
        }
        // The value is copied into the lambda because the handler is called after this method has
        // returned.
        const Failure failure = GetParam();
        m_server.setHandler(common::SelectDocument, [failure](const testserver::Request&) {
            brel::data::SelectDocumentReply reply;
            if (failure == Failure::NoUsableRevision)
                reply.add_document()->mutable_sys_period()->set_from("not a time");
            testserver::Outcome outcome;
            reply.SerializeToString(&outcome.body);
            if (failure == Failure::UnreadableReply)
                outcome.body = std::string("\xff", 1);  // a field tag cut short
            return outcome;
        });
    }
};

// For every failure kind the radio choice reverts to current, the list stays empty and hidden, and
// the prompter records no call.
TEST_P(RevisionFailureTest, FallsBackToTheCurrentRevisionSilently)
{
    breakServer();
    QWizard wizard;
    auto* page = new SelectRevisionWizardPage(&wizard, DocumentId);
    wizard.addPage(page);
    wizardtest::Show(wizard);
    // Created before the click so that any prompt raised by the fetch would be recorded in its
    // calls.
    utils::ScriptedPrompter prompter;
    page->findChild<QRadioButton*>("previousRevision")->setChecked(true);
    EXPECT_TRUE(wizard.field("currentRevision").toBool());
    EXPECT_FALSE(wizard.field("previousRevision").toBool());
    EXPECT_FALSE(page->findChild<QListWidget*>("revisions")->isVisible());
    EXPECT_EQ(page->findChild<QListWidget*>("revisions")->count(), 0);
    EXPECT_TRUE(prompter.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Failures, RevisionFailureTest, ::testing::Values(
    Failure::Unreachable, Failure::NoUsableRevision, Failure::UnreadableReply, Failure::NoDocuments));

TEST_F(RevisionTest, SetRevisionWizardHandsOverTheChosenRevisionAsSent)
{
    SetRevisionWizard wizard(QStringLiteral("Plan"), QStringLiteral("Ann Lee"), nullptr, DocumentId);
    wizardtest::Show(wizard);
    // The first next() leaves the first page; the test relies on the revision page coming second.
    wizard.next();
    wizard.findChild<QRadioButton*>("previousRevision")->setChecked(true);
    wizard.findChild<QListWidget*>("revisions")->setCurrentRow(2);
    wizard.next();
    // The summary sentence quotes the shown, trimmed text of the chosen row.
    EXPECT_EQ(wizard.currentPage()->findChild<QTextEdit*>("sentence")->toPlainText(),
              QStringLiteral("You have selected a previous (2024-03-01 09:15:00) revision of the document."));
    EXPECT_TRUE(wizard.button(QWizard::FinishButton)->isEnabled());
    wizard.accept();
    EXPECT_FALSE(wizard.currentRevision());
    // After accept the start is still the server's text with its fraction, while the date-time is
    // the trimmed text.
    EXPECT_EQ(wizard.revisionSysStart(), "2024-03-01 09:15:00.123456");
    EXPECT_EQ(wizard.revisionDateTime(), "2024-03-01 09:15:00");
}

} // namespace

// The message list filled from one select reply of n messages, from the
// reply's bytes to the painted pane in a 1280 x 720 window with the list
// sorted by Modified, beside the floor: a bare QTreeWidget in the same place
// and sort, filled in one batch with the same rows (five texts, icon, bold,
// both copies of the record, the Permissions row and its nine check rows),
// the To addressees looked up for the rows on screen only, then painted.
// Each iteration runs one of each, in alternating order, against the same
// loopback test server; the reported time is ours, the counters give our
// mean, the floor's mean, their ratio, and the look-ups ours sent per fill
// beside the rows on screen. The growth from n to 10n shows in the ratio of
// the two sizes' times.

#include <benchmark/benchmark.h>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "accountservice.h"
#include "baremessagerows.h"
#include "clientlogon.h"
#include "contentservice.h"
#include "dbtimestamp.h"
#include "demomessages.h"
#include "democontent.h"
#include "demostore.h"
#include "directrequest.h"
#include "itemtype.h"
#include "messagebrowsermainpanetreewidget.h"
#include "messagereader.h"
#include "messageviewer.h"
#include "opcode.h"
#include "pairedtiming.h"
#include "registry.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "testserver.h"

namespace {

namespace bd = brel::data;

constexpr int ListedFolderId = testserver::DemoArchiveMessageFolderId;

// The demo user logged on against a server whose archive holds n messages,
// and the bytes of the reply that lists them.
class Session {
public:
    explicit Session(int count)
    {
        testserver::AddGeneratedMessages(m_store, ListedFolderId, count);
        m_ready = m_accounts.ready() && testserver::ConnectClient(m_server.start())
            && testserver::LogOnAsClient(testserver::DemoUserName, testserver::DemoPassword, m_user);
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(m_user);
        bd::SelectMessageRequest request;
        request.set_message_folder_id(ListedFolderId);
        request.set_message_user_id(m_user.user_id());
        bd::SelectMessageReply reply;
        m_ready = m_ready
            && utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectMessage, request, reply).succeeded()
            && reply.message_size() == count;
        m_reply = reply.SerializeAsString();
    }

    ~Session()
    {
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
        testserver::ForgetClientSession();
        m_server.stop();
    }

    bool ready() const { return m_ready; }
    const std::string& reply() const { return m_reply; }
    std::size_t lookUps() const
    {
        std::size_t count = 0;
        for (const testserver::Request& request : m_server.requests())
            count += request.majorOpcode == common::SelectMessageUser ? 1 : 0;
        return count;
    }

private:
    testserver::TestServer m_server;
    testserver::DemoStore m_store = testserver::DemoStore::WithDemoData();
    testserver::AccountService m_accounts{m_server, m_store, testserver::DefaultKeyDirectory()};
    testserver::ContentService m_content{m_server, m_store};
    bd::User m_user;
    bool m_ready = false;
    std::string m_reply;
};

// A window of the size the browser opens at, holding one list.
struct Shown {
    explicit Shown(QWidget* list)
    {
        window.resize(1280, 720);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
};

void BM_FillMessageList(benchmark::State& state)
{
    using benchsupport::Clock;
    using benchsupport::Timed;
    const int count = static_cast<int>(state.range(0));
    Session session(count);
    if (!session.ready()) {
        state.SkipWithError("the test server did not list the messages");
        return;
    }
    const QIcon icon(QStringLiteral(":icons/32x32/mail_out.png"));
    double lookUps = 0;
    double onScreen = 0;
    int ourRuns = 0;
    benchsupport::RunPaired<std::milli>(
        state, "ms", "a list did not take every message",
        [&] {
            auto* pane = new MessageBrowserMainPaneTreeWidget();
            pane->resetPane(ListedFolderId);
            Shown shown(pane);
            const std::size_t before = session.lookUps();
            const auto started = Clock::now();
            bd::SelectMessageReply reply;
            reply.ParseFromString(session.reply());
            pane->addMessageItems(reply.message());
            // The look-ups of the rows on screen wait for the event loop.
            QApplication::processEvents();
            pane->viewport()->repaint();
            const auto elapsed = Clock::now() - started;
            lookUps += static_cast<double>(session.lookUps() - before);
            onScreen += benchsupport::RowsOnScreen(*pane);
            ++ourRuns;
            return Timed{elapsed, pane->topLevelItemCount() == count};
        },
        [&] {
            auto* tree = new QTreeWidget();
            tree->setColumnCount(5);
            tree->setHeaderLabels({QStringLiteral("To"), QStringLiteral("From"), QStringLiteral("Subject"),
                                   QStringLiteral("Created"), QStringLiteral("Modified")});
            tree->setSortingEnabled(true);
            tree->sortByColumn(4, Qt::DescendingOrder);
            Shown shown(tree);
            const auto started = Clock::now();
            bd::SelectMessageReply reply;
            reply.ParseFromString(session.reply());
            QList<QTreeWidgetItem*> rows;
            rows.reserve(reply.message_size());
            for (const bd::Message& message : reply.message())
                rows.append(benchsupport::BareMessageRow(message, icon));
            benchsupport::ShowBareRows(*tree, rows);
            return Timed{Clock::now() - started, tree->topLevelItemCount() == count};
        });
    if (ourRuns > 0) {
        state.counters["lookups"] = lookUps / ourRuns;
        state.counters["rows_on_screen"] = onScreen / ourRuns;
    }
}
BENCHMARK(BM_FillMessageList)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

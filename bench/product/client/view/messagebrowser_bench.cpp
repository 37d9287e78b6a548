// The message browser of a user with n own and n received messages, the
// whole client against the loopback test server.
//
// BM_SelectRoot: a click on "Messages", from the click to the painted list
// in a 1280 x 720 window, beside the floor: a bare shown QTreeWidget in the
// same place and sort, filled in one batch with the same rows parsed from the
// same reply bytes (fetched once beforehand), the To addressees looked up for
// the rows on screen, then painted. Ours also makes the three list round
// trips the floor is spared. Each iteration runs one of each, in alternating
// order; the counters give both medians, their ratio, the requests ours sent
// per selection and the most it may send: the three lists and one look-up a
// row on screen. Ours starts from an empty list, as a browser just opened
// does. The floor fetches the three list replies afresh before each fill,
// untimed; "ratio_with_lists" sets ours beside the floor's fill plus those
// three round trips, as any client must make them.
//
// BM_SaveAll: n own messages listed, a few of them with a permission ticked
// as a user ticks them (each row scrolled into view first, so its To is
// looked up as it shows, then back to the top of the list), Save All
// answered Yes; the counters give the updates it sent beside the rows
// changed, and the other requests that followed them until the event loop
// was idle.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "baremessagerows.h"
#include "dbtimestamp.h"
#include "democontent.h"
#include "demomessages.h"
#include "directrequest.h"
#include "itemtype.h"
#include "messagebrowsermainpanetreewidget.h"
#include "messagebrowsersidepanetreewidget.h"
#include "messagebrowserview.h"
#include "messagereader.h"
#include "messageviewer.h"
#include "opcode.h"
#include "pairedtiming.h"
#include "privatesettings.h"
#include "requesttally.h"
#include "selectmessagefolderreply3.pb.h"
#include "selectmessagefolderrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "windowharness.h"

namespace {

namespace bd = brel::data;

constexpr int DemoUserId = 1;
constexpr int OtherUserId = 2;

// The whole client logged on as the demo user, whose root holds n messages
// of their own and n received from another user, in one browser shown at
// the size it opens at.
class Session {
public:
    explicit Session(int count, bool received)
    {
        {
            const std::lock_guard<std::mutex> lock(m_client.server().storeMutex());
            testserver::DemoStore& store = m_client.store();
            testserver::AddGeneratedMessages(store, testserver::DemoRootMessageFolderId, count);
            if (received) {
                for (const std::int32_t id :
                     testserver::AddGeneratedMessages(store, testserver::OtherRootMessageFolderId, count)) {
                    bd::Message copy;
                    copy.set_message_user_message_id(id);
                    copy.set_message_user_user_id(DemoUserId);
                    copy.set_message_user_message_folder_id(testserver::DemoRootMessageFolderId);
                    copy.set_message_user_field(bd::Message::TO);
                    copy.set_message_user_properties(1);
                    copy.set_message_user_creation_date(store.messages.at(id).message_creation_date());
                    store.messageUsers.push_back(copy);
                }
            }
        }
        if (!m_client.ready() || !m_client.logOn() || !m_client.trigger("MessageBrowser"))
            return;
        const std::vector<MessageBrowserView*> browsers = m_client.windows<MessageBrowserView>();
        if (browsers.size() != 1)
            return;
        m_browser = browsers.front();
        m_browser->resize(1280, 720);
        m_browser->show();
        QApplication::processEvents();
        m_ready = true;
    }

    bool ready() const { return m_ready; }
    harness::WindowHarness& client() { return m_client; }
    MessageBrowserView& browser() const { return *m_browser; }
    MessageBrowserMainPaneTreeWidget& list() const
    {
        return *m_browser->findChild<MessageBrowserMainPaneTreeWidget*>();
    }
    std::vector<testserver::Request> requests() const { return m_client.server().requests(); }
    void forgetRequests() { m_client.server().forgetRequests(); }

private:
    benchsupport::PrivateSettings m_settings{"MessageBrowserBench"};
    mutable harness::WindowHarness m_client;
    MessageBrowserView* m_browser = nullptr;
    bool m_ready = false;
};

// The bytes of the two message list replies the root's selection asks for;
// it asks for the root's folders too.
bool FetchListReplies(std::string& own, std::string& received, int& rows)
{
    bd::SelectMessageFolderRequest foldersRequest;
    foldersRequest.set_message_folder_user_id(DemoUserId);
    foldersRequest.set_message_folder_parent_id(testserver::DemoRootMessageFolderId);
    bd::SelectMessageFolderReply foldersReply;
    if (!utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectMessageFolder, foldersRequest, foldersReply)
             .succeeded())
        return false;
    bd::SelectMessageRequest ownRequest;
    ownRequest.set_message_user_id(DemoUserId);
    bd::SelectMessageReply ownReply;
    bd::SelectMessageUserRequest receivedRequest;
    receivedRequest.set_message_user_user_id(DemoUserId);
    bd::SelectMessageUserReply receivedReply;
    if (!utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectMessage, ownRequest, ownReply).succeeded()
        || !utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectMessageUser, receivedRequest,
                                                              receivedReply)
                .succeeded()) {
        return false;
    }
    own = ownReply.SerializeAsString();
    received = receivedReply.SerializeAsString();
    rows = ownReply.message_size() + receivedReply.message_size();
    return true;
}

void BM_SelectRoot(benchmark::State& state)
{
    using benchsupport::Clock;
    using benchsupport::Timed;
    const int count = static_cast<int>(state.range(0));
    Session session(count, true);
    std::string ownBytes;
    std::string receivedBytes;
    int rows = 0;
    if (!session.ready() || !FetchListReplies(ownBytes, receivedBytes, rows) || rows < 2 * count) {
        state.SkipWithError("the test server did not list the messages");
        return;
    }
    MessageBrowserSidePaneTreeWidget* folders = session.browser().findChild<MessageBrowserSidePaneTreeWidget*>();
    const QIcon icon(QStringLiteral(":icons/32x32/mail_out.png"));
    double requests = 0;
    double allowed = 0;
    double worst = 0;
    int ourRuns = 0;
    std::vector<double> oursTimes;
    std::vector<double> floorWithLists;
    benchsupport::RunPaired<std::milli>(
        state, "ms", "a list did not take every message",
        [&] {
            MessageBrowserMainPaneTreeWidget& list = session.list();
            list.resetPane();
            QApplication::processEvents();
            session.forgetRequests();
            const auto started = Clock::now();
            folders->setCurrentItem(folders->rootItem());
            session.browser().messagesSelected();
            // The look-ups of the rows on screen wait for the event loop.
            QApplication::processEvents();
            list.viewport()->repaint();
            const auto elapsed = Clock::now() - started;
            const double sent = static_cast<double>(session.requests().size());
            const double limit = 3.0 + benchsupport::RowsOnScreen(list);
            requests += sent;
            allowed += limit;
            worst = std::max(worst, sent - limit);
            ++ourRuns;
            oursTimes.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
            return Timed{elapsed, list.topLevelItemCount() == rows};
        },
        [&] {
            int fetched = 0;
            const auto fetching = Clock::now();
            if (!FetchListReplies(ownBytes, receivedBytes, fetched) || fetched != rows)
                return Timed{Clock::duration{}, false};
            const auto lists = Clock::now() - fetching;
            auto* tree = new QTreeWidget();
            QWidget window;
            window.resize(1280, 720);
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(tree);
            tree->setColumnCount(5);
            tree->setHeaderLabels({QStringLiteral("To"), QStringLiteral("From"), QStringLiteral("Subject"),
                                   QStringLiteral("Created"), QStringLiteral("Modified")});
            tree->setSortingEnabled(true);
            tree->sortByColumn(4, Qt::DescendingOrder);
            window.show();
            QApplication::processEvents();
            const auto started = Clock::now();
            bd::SelectMessageReply own;
            own.ParseFromString(ownBytes);
            bd::SelectMessageUserReply received;
            received.ParseFromString(receivedBytes);
            QList<QTreeWidgetItem*> items;
            items.reserve(own.message_size() + received.message_size());
            for (const bd::Message& message : own.message())
                items.append(benchsupport::BareMessageRow(message, icon));
            for (const bd::Message& message : received.message())
                items.append(benchsupport::BareMessageRow(message, icon));
            benchsupport::ShowBareRows(*tree, items);
            const auto elapsed = Clock::now() - started;
            floorWithLists.push_back(std::chrono::duration<double, std::milli>(elapsed + lists).count());
            return Timed{elapsed, tree->topLevelItemCount() == rows};
        });
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(oursTimes.size(), floorWithLists.size()); ++i)
        ratios.push_back(oursTimes[i] / floorWithLists[i]);
    state.counters["ratio_with_lists"] = benchsupport::Median(ratios);
    if (ourRuns > 0) {
        state.counters["requests"] = requests / ourRuns;
        state.counters["requests_allowed"] = allowed / ourRuns;
        // Above zero: some selection sent more than it may.
        state.counters["requests_over"] = worst;
        state.counters["rows"] = rows;
    }
}
BENCHMARK(BM_SelectRoot)
    ->Arg(benchsupport::Size(1000))
    ->Iterations(benchsupport::Pairs(9))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Ticks one permission box of the row, as a click on it would.
void Toggle(QTreeWidgetItem& row, int place)
{
    QTreeWidgetItem* box = row.child(0)->child(place);
    box->setCheckState(0, box->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void BM_SaveAll(benchmark::State& state)
{
    using benchsupport::Clock;
    const int count = static_cast<int>(state.range(0));
    const int changed = static_cast<int>(state.range(1));
    Session session(count, false);
    if (!session.ready()) {
        state.SkipWithError("the client did not open the browser");
        return;
    }
    MessageBrowserMainPaneTreeWidget& list = session.list();
    session.browser().messagesSelected();
    QApplication::processEvents();
    if (list.topLevelItemCount() < count) {
        state.SkipWithError("the test server did not list the messages");
        return;
    }
    benchsupport::RequestTally tally(common::UpdateMessage);
    for (auto _ : state) {
        // Rows spread over the list, each changed in Print (place 4).
        const int step = list.topLevelItemCount() / changed;
        QList<QTreeWidgetItem*> rows;
        for (int i = 0; i < changed; ++i)
            rows.append(list.topLevelItem(i * step));
        for (QTreeWidgetItem* row : rows) {
            list.scrollToItem(row);
            QApplication::processEvents();
            Toggle(*row, 4);
        }
        list.scrollToTop();
        QApplication::processEvents();
        session.forgetRequests();
        session.client().prompter().buttons.push_back(QMessageBox::Yes);
        const auto started = Clock::now();
        session.browser().saveAllMessages();
        const auto elapsed = Clock::now() - started;
        QApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        tally.add(session.requests());
        if (list.isMessageModified()) {
            state.SkipWithError("a changed row was left unsaved");
            break;
        }
    }
    tally.report(state, changed);
}
BENCHMARK(BM_SaveAll)
    ->Args({benchsupport::Size(1000), 10})
    ->Iterations(benchsupport::Pairs(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

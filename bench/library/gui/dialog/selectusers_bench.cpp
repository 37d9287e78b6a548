// The user picker with one big group, against the loopback test server:
// include a group of n members, then Add All, then Remove All (which puts
// every member back on offer), beside the floor any picker pays: the same
// member request's round trip, its reply parsed, and a bare fill of n items
// with the same texts into a QListWidget. Each iteration runs one of each,
// in alternating order; the reported time is ours, the counters give our
// mean, the floor's mean and the ratio. The growth from n/2 to n shows in
// the ratio of the two sizes' times.

#include <benchmark/benchmark.h>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QWidget>

#include "accountservice.h"
#include "clientlogon.h"
#include "demogroups.h"
#include "demostore.h"
#include "groupservice.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "pairedtiming.h"
#include "widgetmain.h"
#include "recordmetatypes.h"
#include "registry.h"
#include "selectuserreply3.pb.h"
#include "selectuserrequest3.pb.h"
#include "selectuserswidget.h"
#include "testserver.h"
#include "utils.h"

namespace {

namespace bd = brel::data;

constexpr std::int32_t BigGroupId = testserver::EditorsGroupId;
constexpr std::int32_t FirstMemberId = 100000;

// A store whose Editors group has n members more. They are stored without a
// password: nobody logs on as them, and encoding one is the slow part of a
// demo account.
testserver::DemoStore StoreWithBigGroup(int members)
{
    testserver::DemoStore store = testserver::DemoStore::WithDemoData();
    for (int i = 0; i < members; ++i) {
        const std::int32_t id = FirstMemberId + i;
        bd::User& user = store.accounts[id].user;
        user.set_user_id(id);
        user.set_user_group_id(BigGroupId);
        user.set_user_first_name("Member");
        user.set_user_middle_name("");
        user.set_user_last_name("Number " + std::to_string(members - i));
        user.set_user_email_address("member" + std::to_string(id) + "@tessarin.invalid");
        store.groupMembers.emplace_back(BigGroupId, id);
    }
    return store;
}

std::string MemberRequest()
{
    bd::SelectUserRequest request;
    request.set_user_group_id(BigGroupId);
    request.add_exclude_user_id(1);
    return request.SerializeAsString();
}

// The floor: the round trip, the parse and n plain items.
bool Floor(const std::string& request)
{
    MessageDispatcher dispatcher(common::SelectUser, common::DefaultOpcode, request);
    bd::SelectUserReply reply;
    if (!dispatcher.dispatch() || !reply.ParseFromString(dispatcher.getReply())) {
        return false;
    }
    QListWidget list;
    for (const bd::User& user : reply.user()) {
        list.addItem(utils::GetAlphabeticalName(user.user_first_name(), user.user_middle_name(),
                                                user.user_last_name()));
    }
    return list.count() == reply.user_size();
}

void BM_IncludeAddAllRemoveAll(benchmark::State& state)
{
    const int members = static_cast<int>(state.range(0));
    testserver::TestServer server;
    testserver::DemoStore store = StoreWithBigGroup(members);
    testserver::AccountService accounts(server, store, testserver::DefaultKeyDirectory());
    testserver::GroupService groups(server, store);
    bd::User user;
    if (!accounts.ready() || !testserver::ConnectClient(server.start())) {
        state.SkipWithError("no test server");
        return;
    }
    if (!testserver::LogOnAsClient(testserver::DemoUserName, testserver::DemoPassword, user)) {
        state.SkipWithError("no log-on");
        return;
    }
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(user);
    const std::string request = MemberRequest();

    using benchsupport::Clock;
    using benchsupport::Timed;
    benchsupport::RunPaired<std::milli>(
        state, "ms", "the group did not arrive whole",
        [&] {
            QWidget host;
            auto* picker = new SelectUsersWidget(&host);
            host.setLayout(picker->getLayout());
            picker->init();
            auto* groupList = host.findChild<QListWidget*>(QStringLiteral("groups"));
            auto* unselected = host.findChild<QListWidget*>(QStringLiteral("unselectedUsers"));
            const QList<QListWidgetItem*> big = groupList->findItems(QStringLiteral("Editors"), Qt::MatchExactly);
            if (big.size() != 1)
                return Timed{{}, false};
            big.front()->setSelected(true);
            const auto started = Clock::now();
            picker->include();
            picker->addAll();
            picker->removeAll();
            const Clock::duration elapsed = Clock::now() - started;
            // The four demo editors come along with the big group.
            return Timed{elapsed, unselected->count() == members + 4};
        },
        [&] {
            const auto started = Clock::now();
            const bool whole = Floor(request);
            return Timed{Clock::now() - started, whole};
        });
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
    testserver::ForgetClientSession();
    server.stop();
}
BENCHMARK(BM_IncludeAddAllRemoveAll)->Arg(2500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunWidgetBenchmarks(argc, argv);
}

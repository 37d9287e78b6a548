// The member list of the user-group browser filled with n users, as the
// window fills it from a member look-up, beside the floor any list pays: a
// bare QListWidget filled with the same rows (the alphabetical name, one
// shared user icon, the record under its role), without the look-up by
// user id that keeps a member from being listed twice. Each iteration runs
// one of each, in alternating order, each into a fresh list; the reported
// time is ours, the counters give our mean, the floor's mean and the ratio.
// The growth from n to 10n shows in the ratio of the two sizes' times.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <QIcon>
#include <QListWidget>

#include "itemtype.h"
#include "pairedtiming.h"
#include "usergroupmainpanelistwidget.h"
#include "utils.h"

namespace {

namespace bd = brel::data;

std::vector<bd::User> Users(int count)
{
    std::vector<bd::User> users;
    users.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        bd::User user;
        user.set_user_id(100 + i);
        user.set_user_first_name("First" + std::to_string(i));
        user.set_user_middle_name("");
        user.set_user_last_name("Last" + std::to_string(i));
        user.set_user_email_address("user" + std::to_string(i) + "@example.org");
        users.push_back(user);
    }
    return users;
}

void BM_FillMemberList(benchmark::State& state)
{
    using benchsupport::Clock;
    using benchsupport::Timed;
    const std::vector<bd::User> users = Users(static_cast<int>(state.range(0)));
    const int count = static_cast<int>(users.size());
    benchsupport::RunPaired<std::milli>(
        state, "ms", "the list did not take every member",
        [&] {
            UserGroupMainPaneListWidget pane(nullptr);
            const auto started = Clock::now();
            for (const bd::User& user : users)
                pane.addUserItem(user);
            return Timed{Clock::now() - started, pane.count() == count};
        },
        [&] {
            QListWidget list;
            const auto started = Clock::now();
            const QIcon icon(QStringLiteral(":icons/32x32/user.png"));
            for (const bd::User& user : users) {
                auto* item = new QListWidgetItem(
                    utils::GetAlphabeticalName(user.user_first_name(), user.user_middle_name(), user.user_last_name()),
                    nullptr, UserItem);
                utils::SetItemRecord(*item, UserItemRole, user);
                item->setIcon(icon);
                list.addItem(item);
            }
            return Timed{Clock::now() - started, list.count() == count};
        });
}
BENCHMARK(BM_FillMemberList)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

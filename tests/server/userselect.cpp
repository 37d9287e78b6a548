#include "userselect.h"

#include <algorithm>
#include <set>

#include "dbid.h"
#include "ercode.h"
#include "selectuserreply3.pb.h"
#include "selectuserrequest3.pb.h"

namespace testserver {

namespace bd = brel::data;

Outcome SelectUsers(DemoStore& store, const Request& request)
{
    Outcome outcome;
    bd::SelectUserRequest select;
    if (request.sessionUserId == DbId::m_NullId) {
        outcome.majorErcode = common::ServiceBadSessionIdEr;
        outcome.minorErcode = 1;
        return outcome;
    }
    if (!select.ParseFromString(request.body)) {
        outcome.majorErcode = common::ProtoParseFromStringEr;
        outcome.minorErcode = 1;
        return outcome;
    }
    const auto excluded = [&](std::int32_t id) {
        return std::find(select.exclude_user_id().begin(), select.exclude_user_id().end(), id) !=
               select.exclude_user_id().end();
    };
    std::set<std::int32_t> wanted;
    switch (select.id_enum_case()) {
    case bd::SelectUserRequest::kUserId:
        wanted.insert(select.user_id());
        break;
    case bd::SelectUserRequest::kUserGroupId:
        for (const auto& [group, user] : store.groupMembers) {
            if (group == select.user_group_id()) {
                wanted.insert(user);
            }
        }
        break;
    default:
        break;
    }
    bd::SelectUserReply reply;
    reply.mutable_sql_diag_rec();
    for (const std::int32_t id : wanted) {
        const auto account = store.accounts.find(id);
        if (account != store.accounts.end() && !excluded(id)) {
            *reply.add_user() = account->second.user;
        }
    }
    outcome.body = reply.SerializeAsString();
    return outcome;
}

}  // namespace testserver

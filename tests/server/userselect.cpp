/*
 * Answers a SelectUser request from the demo store. After the session and parse checks, the
 * request's id case picks either a look-up of one account by id or a group look-up; any other
 * case, including none set, fails with ServiceBadIdEr. The group form gathers ids from both
 * home-group and membership rows into a set, drops the session user unless the request asks to
 * keep it, and clears each listed user's password. Either way the reply is serialized into the
 * outcome body.
 */
#include "userselect.h"

#include <algorithm>
#include <set>

#include "dbid.h"
#include "ercode.h"
#include "selectuserreply3.pb.h"
#include "selectuserrequest3.pb.h"
#include "serverreplies.h"

namespace testserver {

Outcome SelectUsers(DemoStore& store, const Request& request)
{
    if (request.sessionUserId == DbId::m_NullId) {
        return Failure(common::ServiceBadSessionIdEr);
    }
    brel::data::SelectUserRequest select;
    if (!select.ParseFromString(request.body)) {
        return Failure(common::ProtoParseFromStringEr);
    }
    // Scans exclude_user_id linearly for each candidate; an id listed twice excludes exactly as
    // once.
    const auto excluded = [&select](std::int32_t id) {
        return std::find(select.exclude_user_id().begin(), select.exclude_user_id().end(), id) !=
               select.exclude_user_id().end();
    };
    brel::data::SelectUserReply reply;
    reply.mutable_sql_diag_rec();
    switch (select.id_enum_case()) {
    case brel::data::SelectUserRequest::kUserId: {
        const auto found = store.accounts.find(select.user_id());
        // Unlike the group form, this keeps the session user and the password hash; an unknown or
        // excluded id yields an empty user list, not an error.
        if (found != store.accounts.end() && !excluded(select.user_id())) {
            *reply.add_user() = found->second.user;
        }
        break;
    }
    case brel::data::SelectUserRequest::kUserGroupId: {
        // A group's users are those whose home group it is and those the
        // membership rows add; a user both ways is still listed once.
        std::set<std::int32_t> members;
        for (const auto& [id, account] : store.accounts) {
            if (account.user.user_group_id() == select.user_group_id()) {
                members.insert(id);
            }
        }
        for (const auto& [group, id] : store.groupMembers) {
            if (group == select.user_group_id()) {
                members.insert(id);
            }
        }
        // Ids come out of the set in ascending order, e.g. 1, 2, 3 for group 1; a membership row
        // naming an id without an account fails the find and is skipped.
        for (const std::int32_t id : members) {
            const auto found = store.accounts.find(id);
            const bool sessionUser = id == request.sessionUserId && !select.do_not_exclude_session_user_id();
            if (found != store.accounts.end() && !sessionUser && !excluded(id)) {
                // Another user's password hash is no business of the caller.
                brel::data::User& user = *reply.add_user() = found->second.user;
                user.mutable_user_security_descriptor()->clear_password();
            }
        }
        break;
    }
    default:
        return Failure(common::ServiceBadIdEr);
    }
    Outcome outcome;
    outcome.body = reply.SerializeAsString();
    return outcome;
}

}  // namespace testserver

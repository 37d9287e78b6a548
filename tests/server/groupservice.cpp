#include "groupservice.h"

#include <algorithm>

#include "dbid.h"
#include "ercode.h"
#include "opcode.h"
#include "selectgroupkeyreply3.pb.h"
#include "selectgroupkeyrequest3.pb.h"
#include "selectusergroupreply3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "selectusergroupuserreply3.pb.h"
#include "selectusergroupuserrequest3.pb.h"
#include "serverreplies.h"
#include "userselect.h"

namespace testserver {

namespace {

namespace bd = brel::data;

template <class List>
bool Contains(const List& ids, std::int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

Outcome SelectGroupKey(DemoStore& store, const bd::SelectGroupKeyRequest& r)
{
    bd::SelectGroupKeyReply reply;
    reply.mutable_sql_diag_rec();
    for (const bd::GroupKey& key : store.groupKeys) {
        const std::int32_t user = key.group_key_user().user_id();
        if ((!r.has_group_key_user_id() || user == r.group_key_user_id()) &&
            (!r.has_group_key_group_id() || key.group_key_group().group_id() == r.group_key_group_id()) &&
            !Contains(r.exclude_user_id(), user)) {
            *reply.add_group_key() = key;
        }
    }
    Outcome outcome;
    outcome.body = reply.SerializeAsString();
    return outcome;
}

Outcome SelectUserGroup(DemoStore& store, const bd::SelectUserGroupRequest& r)
{
    bd::SelectUserGroupReply reply;
    reply.mutable_sql_diag_rec();
    for (const bd::UserGroup& group : store.userGroups) {
        bool wanted = false;
        switch (r.id_enum_case()) {
        case bd::SelectUserGroupRequest::kUserGroupGroupId:
            wanted = group.user_group_group_id() == r.user_group_group_id();
            break;
        case bd::SelectUserGroupRequest::kUserGroupUserId:
            wanted = group.user_group_user_id() == r.user_group_user_id();
            break;
        default: break;
        }
        if (wanted && !Contains(r.exclude_group_id(), group.user_group_group_id())) {
            *reply.add_user_group() = group;
        }
    }
    Outcome outcome;
    outcome.body = reply.SerializeAsString();
    return outcome;
}

Outcome SelectUserGroupUser(DemoStore& store, const bd::SelectUserGroupUserRequest& r)
{
    bd::SelectUserGroupUserReply reply;
    reply.mutable_sql_diag_rec();
    for (const bd::UserGroupUser& row : store.userGroupUsers) {
        const std::int32_t user = row.user().user_id();
        if ((!r.has_user_group_user_user_group_group_id() ||
             row.user_group().user_group_group_id() == r.user_group_user_user_group_group_id()) &&
            (!r.has_user_group_user_user_id() || user == r.user_group_user_user_id()) &&
            !Contains(r.exclude_user_id(), user)) {
            *reply.add_user_group_user() = row;
        }
    }
    Outcome outcome;
    outcome.body = reply.SerializeAsString();
    return outcome;
}

}  // namespace

template <class Body, class Method>
void GroupService::serve(std::int32_t majorOpcode, Method method)
{
    ServeInSession<Body>(m_server, majorOpcode, [this, method](const Body& body, std::int32_t) {
        return method(m_store, body);
    });
}

GroupService::GroupService(TestServer& server, DemoStore& store) : m_server(server), m_store(store)
{
    serve<bd::SelectGroupKeyRequest>(common::SelectGroupKey, &SelectGroupKey);
    serve<bd::SelectUserGroupRequest>(common::SelectUserGroup, &SelectUserGroup);
    serve<bd::SelectUserGroupUserRequest>(common::SelectUserGroupUser, &SelectUserGroupUser);
    m_server.setHandler(common::SelectUser, [this](const Request& request) { return SelectUsers(m_store, request); });
}

}  // namespace testserver

/*
 * Serves the group-key and user-group operations on the in-memory DemoStore. Each handler gets the
 * store, the decoded request and the session user, and returns an Outcome. serve registers the
 * handler for a session opcode and, when the store asks for error codes, adds one to every refusal
 * that Refuse marked as diagnosed. The selects filter store vectors by optional fields and
 * exclusion lists. The changes act only on the session user's own groups and keep each member
 * row's copy of its group in step.
 */
#include "groupservice.h"

#include <algorithm>

#include "dbid.h"
#include "deleteusergroupreply3.pb.h"
#include "deleteusergrouprequest3.pb.h"
#include "deleteusergroupuserreply3.pb.h"
#include "deleteusergroupuserrequest3.pb.h"
#include "ercode.h"
#include "insertusergroupreply3.pb.h"
#include "insertusergrouprequest3.pb.h"
#include "insertusergroupuserreply3.pb.h"
#include "insertusergroupuserrequest3.pb.h"
#include "opcode.h"
#include "selectgroupkeyreply3.pb.h"
#include "selectgroupkeyrequest3.pb.h"
#include "selectusergroupreply3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "selectusergroupuserreply3.pb.h"
#include "selectusergroupuserrequest3.pb.h"
#include "serverreplies.h"
#include "updateusergroupreply3.pb.h"
#include "updateusergrouprequest3.pb.h"
#include "userselect.h"

namespace testserver {

namespace {

namespace bd = brel::data;

// Linear search, used for the repeated exclusion fields of the requests.
template <class List>
bool Contains(const List& ids, std::int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

Outcome SelectGroupKey(DemoStore& store, const bd::SelectGroupKeyRequest& r, std::int32_t)
{
    bd::SelectGroupKeyReply reply;
    // Creates an empty diagnostics record, so that even a successful reply carries one.
    reply.mutable_sql_diag_rec();
    for (const bd::GroupKey& key : store.groupKeys) {
        const std::int32_t user = key.group_key_user().user_id();
        // An unset user or group id matches every key, and a user in exclude_user_id is dropped
        // even when it matches. For example, group 1 with exclude 2 returns group 1's keys held by
        // anyone except user 2.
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

Outcome SelectUserGroup(DemoStore& store, const bd::SelectUserGroupRequest& r, std::int32_t)
{
    bd::SelectUserGroupReply reply;
    reply.mutable_sql_diag_rec();
    for (const bd::UserGroup& group : store.userGroups) {
        bool wanted = false;
        // Filters by the group id or the owner's user id, whichever the request set; with neither
        // set, nothing is wanted and the reply is empty.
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

Outcome SelectUserGroupUser(DemoStore& store, const bd::SelectUserGroupUserRequest& r, std::int32_t sessionUser)
{
    bd::SelectUserGroupUserReply reply;
    reply.mutable_sql_diag_rec();
    for (const bd::UserGroupUser& row : store.userGroupUsers) {
        const std::int32_t user = row.user().user_id();
        // Both ids are optional filters; when exclude_session_user_id is set, the session user's
        // own rows are left out as well.
        if ((!r.has_user_group_user_user_group_group_id() ||
             row.user_group().user_group_group_id() == r.user_group_user_user_group_group_id()) &&
            (!r.has_user_group_user_user_id() || user == r.user_group_user_user_id()) &&
            !Contains(r.exclude_user_id(), user) && !(r.exclude_session_user_id() && user == sessionUser)) {
            *reply.add_user_group_user() = row;
        }
    }
    Outcome outcome;
    outcome.body = reply.SerializeAsString();
    return outcome;
}

// The user-group changes answer as the user-group browser reads them: a
// refusal comes with error codes (0, 0) and names its state in sqlc, unless
// the store asks for an error code besides.
constexpr const char* UniqueViolation = "23505";
constexpr const char* NoData = "02000";

// Names the refusal only in the diagnostics: the state is packed into sqlc and given as text in
// sqls, and the message goes in sqlm. The diagnosed flag is what lets serve add an error code.
template <class Reply>
Outcome Refuse(const char* state, const char* message)
{
    Reply reply;
    reply.mutable_sql_diag_rec()->set_sqlc(PackSqlstate(state));
    reply.mutable_sql_diag_rec()->set_sqls(state);
    reply.mutable_sql_diag_rec()->set_sqlm(message);
    Outcome outcome = Answer(reply);
    outcome.diagnosed = true;
    return outcome;
}

// The session user's own group of that id, or none: nobody changes
// another user's groups.
bd::UserGroup* OwnGroup(DemoStore& store, std::int32_t groupId, std::int32_t owner)
{
    // Matches both id and owner, so another user's group with that id counts as absent. The
    // pointer points into store.userGroups and holds only until that vector changes.
    for (bd::UserGroup& group : store.userGroups) {
        if (group.user_group_group_id() == groupId && group.user_group_user_id() == owner)
            return &group;
    }
    return nullptr;
}

bool NameTaken(const DemoStore& store, const bd::UserGroup& named, std::int32_t owner)
{
    // The group's own id is skipped, so saving a group under its unchanged name is not a clash;
    // names held by other owners never clash.
    return std::any_of(store.userGroups.begin(), store.userGroups.end(), [&](const bd::UserGroup& group) {
        return group.user_group_user_id() == owner && group.user_group_name() == named.user_group_name() &&
               group.user_group_group_id() != named.user_group_group_id();
    });
}

Outcome InsertUserGroup(DemoStore& store, const bd::InsertUserGroupRequest& r, std::int32_t sessionUser)
{
    bd::UserGroup group = r.user_group();
    // The id is drawn from nextId and the owner is set to the session user, whatever the request
    // carried.
    group.set_user_group_group_id(store.nextId++);
    group.set_user_group_user_id(sessionUser);
    if (NameTaken(store, group, sessionUser))
        return Refuse<bd::InsertUserGroupReply>(UniqueViolation, "user group name already exists");
    store.userGroups.push_back(group);
    auto reply = Done<bd::InsertUserGroupReply>();
    reply.set_user_group_group_id(group.user_group_group_id());
    return Answer(reply);
}

Outcome InsertUserGroupUser(DemoStore& store, const bd::InsertUserGroupUserRequest& r, std::int32_t sessionUser)
{
    const bd::UserGroup* group =
        OwnGroup(store, r.user_group_user().user_group().user_group_group_id(), sessionUser);
    const auto account = store.accounts.find(r.user_group_user().user().user_id());
    // An unowned group and an unknown user get the same NoData refusal.
    if (group == nullptr || account == store.accounts.end())
        return Refuse<bd::InsertUserGroupUserReply>(NoData, "no such user group or user");
    // Looks for an existing row with the same group and user; adding a member twice is refused
    // with UniqueViolation.
    const bool present = std::any_of(store.userGroupUsers.begin(), store.userGroupUsers.end(), [&](const auto& row) {
        return row.user_group().user_group_group_id() == group->user_group_group_id() &&
               row.user().user_id() == account->first;
    });
    if (present)
        return Refuse<bd::InsertUserGroupUserReply>(UniqueViolation, "user already in the group");
    // The request row is kept for its other fields, but its group and user are replaced by the
    // stored copies.
    bd::UserGroupUser row = r.user_group_user();
    *row.mutable_user_group() = *group;
    *row.mutable_user() = account->second.user;
    // Another user's password hash is no business of the caller.
    if (row.user().has_user_security_descriptor())
        row.mutable_user()->mutable_user_security_descriptor()->clear_password();
    store.userGroupUsers.push_back(row);
    return Answer(Done<bd::InsertUserGroupUserReply>());
}

Outcome UpdateUserGroup(DemoStore& store, const bd::UpdateUserGroupRequest& r, std::int32_t sessionUser)
{
    bd::UserGroup* group = OwnGroup(store, r.user_group().user_group_group_id(), sessionUser);
    if (group == nullptr)
        return Refuse<bd::UpdateUserGroupReply>(NoData, "no such user group");
    // MergeFrom overwrites the fields that the request sets, but on a copy, so a refused rename
    // leaves the stored group untouched.
    bd::UserGroup changed = *group;
    changed.MergeFrom(r.user_group());
    // Setting the owner back keeps a request from handing the group to another user.
    changed.set_user_group_user_id(sessionUser);
    if (NameTaken(store, changed, sessionUser))
        return Refuse<bd::UpdateUserGroupReply>(UniqueViolation, "user group name already exists");
    *group = changed;
    // Member rows hold their own copy of the group, so each copy is refreshed to match the changed
    // group.
    for (bd::UserGroupUser& row : store.userGroupUsers) {
        if (row.user_group().user_group_group_id() == changed.user_group_group_id())
            *row.mutable_user_group() = changed;
    }
    return Answer(Done<bd::UpdateUserGroupReply>());
}

Outcome DeleteUserGroup(DemoStore& store, const bd::DeleteUserGroupRequest& r, std::int32_t sessionUser)
{
    const std::int32_t id = r.user_group_group_id();
    if (OwnGroup(store, id, sessionUser) == nullptr)
        return Refuse<bd::DeleteUserGroupReply>(NoData, "no such user group");
    // Ownership was checked above; the group and all its member rows are removed by id.
    std::erase_if(store.userGroups, [id](const bd::UserGroup& group) { return group.user_group_group_id() == id; });
    std::erase_if(store.userGroupUsers,
                  [id](const bd::UserGroupUser& row) { return row.user_group().user_group_group_id() == id; });
    return Answer(Done<bd::DeleteUserGroupReply>());
}

Outcome DeleteUserGroupUser(DemoStore& store, const bd::DeleteUserGroupUserRequest& r, std::int32_t sessionUser)
{
    const std::int32_t id = r.user_group_user_user_group_group_id();
    const std::int32_t user = r.user_group_user_user_id();
    // Without ownership nothing is erased, so removed is 0 and the caller gets the same refusal as
    // for a missing member.
    const auto removed = OwnGroup(store, id, sessionUser) == nullptr
                             ? 0
                             : std::erase_if(store.userGroupUsers, [id, user](const bd::UserGroupUser& row) {
                                   return row.user_group().user_group_group_id() == id && row.user().user_id() == user;
                               });
    if (removed == 0)
        return Refuse<bd::DeleteUserGroupUserReply>(NoData, "no such member");
    return Answer(Done<bd::DeleteUserGroupUserReply>());
}

}  // namespace

template <class Body, class Method>
void GroupService::serve(std::int32_t majorOpcode, Method method)
{
    ServeInSession<Body>(m_server, majorOpcode, [this, method](const Body& body, std::int32_t sessionUser) {
        Outcome outcome = method(m_store, body, sessionUser);
        // Only the ErrorCode form adds codes here; under the other forms a refusal keeps the codes
        // that Refuse produced.
        if (outcome.diagnosed && m_store.refusalForm == RefusalForm::ErrorCode) {
            outcome.majorErcode = common::DatabaseExecuteStatementEr;
            outcome.minorErcode = 1;
        }
        return outcome;
    });
}

GroupService::GroupService(TestServer& server, DemoStore& store) : m_server(server), m_store(store)
{
    serve<bd::SelectGroupKeyRequest>(common::SelectGroupKey, &SelectGroupKey);
    serve<bd::SelectUserGroupRequest>(common::SelectUserGroup, &SelectUserGroup);
    serve<bd::SelectUserGroupUserRequest>(common::SelectUserGroupUser, &SelectUserGroupUser);
    serve<bd::InsertUserGroupRequest>(common::InsertUserGroup, &InsertUserGroup);
    serve<bd::InsertUserGroupUserRequest>(common::InsertUserGroupUser, &InsertUserGroupUser);
    serve<bd::UpdateUserGroupRequest>(common::UpdateUserGroup, &UpdateUserGroup);
    serve<bd::DeleteUserGroupRequest>(common::DeleteUserGroup, &DeleteUserGroup);
    serve<bd::DeleteUserGroupUserRequest>(common::DeleteUserGroupUser, &DeleteUserGroupUser);
    // SelectUser is registered directly and gets the raw request instead of going through serve,
    // so serve's error-code rule does not apply to it.
    m_server.setHandler(common::SelectUser, [this](const Request& request) { return SelectUsers(m_store, request); });
}

}  // namespace testserver

/*
 * Adds to a DemoStore the accounts of eight group members, three groups with their keys, and three
 * user groups with their member rows. Accounts are stored first, because the keys and rows then
 * copy whole Group, UserGroup and User records back out of the store. Accounts 1 and 2 must
 * already be present, as the keys and the Project Team row read them with at().
 */
#include "demogroups.h"

#include <utility>

#include "demostore.h"

namespace testserver {

namespace {

namespace bd = brel::data;

constexpr const char* Created = "2026-01-05 09:30:00";

bd::Group MakeGroup(std::int32_t id, const char* name)
{
    bd::Group group;
    group.set_group_id(id);
    group.set_group_name(name);
    group.set_group_description("");
    group.set_group_properties(0);
    group.set_group_creation_date(Created);
    return group;
}

// The owner goes into user_group_user_id; unlike MakeGroup, no properties field is set.
bd::UserGroup MakeUserGroup(std::int32_t id, std::int32_t owner, const char* name)
{
    bd::UserGroup group;
    group.set_user_group_group_id(id);
    group.set_user_group_user_id(owner);
    group.set_user_group_name(name);
    group.set_user_group_description("");
    group.set_user_group_creation_date(Created);
    return group;
}

struct DemoMember {
    std::int32_t id;
    const char* userName;
    const char* password;
    const char* first;
    const char* last;
    // The member's one group, written both as the account's user_group_id and as a groupMembers
    // pair.
    std::int32_t group;
};

// Names and passwords of their own: none is one of the log-on accounts'.
constexpr DemoMember Members[] = {
    {3, "ada-group", "ada-group-password", "Ada", "Archer", EditorsGroupId},
    {4, "ben-group", "ben-group-password", "Ben", "Brook", EditorsGroupId},
    {5, "cleo-group", "cleo-group-password", "Cleo", "Crane", EditorsGroupId},
    {6, "ines-group", "ines-group-password", "Ines", "Ivory", EditorsGroupId},
    {7, "ravi-group", "ravi-group-password", "Ravi", "Reed", ReviewersGroupId},
    {8, "sara-group", "sara-group-password", "Sara", "Stone", ReviewersGroupId},
    {9, "tom-group", "tom-group-password", "Tom", "Thorn", BoardGroupId},
    {10, "uma-group", "uma-group-password", "Uma", "Vale", BoardGroupId},
};

}  // namespace

void AddDemoGroups(DemoStore& store)
{
    for (const DemoMember& member : Members) {
        // The account is stored under the member's id, so the at() lookups further down find it.
        Account account = MakeAccount(member.id, member.userName, member.password, member.first, member.last, 0);
        account.user.set_user_group_id(member.group);
        store.accounts[member.id] = account;
        // Pairs are (group id, user id).
        store.groupMembers.emplace_back(member.group, member.id);
    }
    // These add the second memberships: user 6 also joins Reviewers, and user 1 joins both Editors
    // and Reviewers.
    store.groupMembers.emplace_back(ReviewersGroupId, TwoGroupsUserId);
    store.groupMembers.emplace_back(EditorsGroupId, 1);
    store.groupMembers.emplace_back(ReviewersGroupId, 1);

    store.groups[EditorsGroupId] = MakeGroup(EditorsGroupId, "Editors");
    store.groups[ReviewersGroupId] = MakeGroup(ReviewersGroupId, "Reviewers");
    store.groups[BoardGroupId] = MakeGroup(BoardGroupId, "Board");
    // Each key copies the stored group whole and user 1's whole account record, with no owner set.
    for (const std::int32_t id : {EditorsGroupId, ReviewersGroupId}) {
        bd::GroupKey key;
        *key.mutable_group_key_group() = store.groups[id];
        *key.mutable_group_key_user() = store.accounts.at(1).user;
        key.set_group_key_description("");
        key.set_group_key_creation_date(Created);
        store.groupKeys.push_back(key);
    }
    // User 9's account comes from the member loop above, so this key needs the members added
    // first.
    bd::GroupKey boardKey;
    *boardKey.mutable_group_key_group() = store.groups[BoardGroupId];
    *boardKey.mutable_group_key_user() = store.accounts.at(9).user;
    boardKey.set_group_key_description("");
    boardKey.set_group_key_creation_date(Created);
    store.groupKeys.push_back(boardKey);

    store.userGroups.push_back(MakeUserGroup(ProjectTeamUserGroupId, 1, "Project Team"));
    store.userGroups.push_back(MakeUserGroup(BookClubUserGroupId, 1, "Book Club"));
    store.userGroups.push_back(MakeUserGroup(NewcomersUserGroupId, 1, "Newcomers"));
    const std::pair<std::int32_t, std::int32_t> rows[] = {
        {ProjectTeamUserGroupId, 3}, {ProjectTeamUserGroupId, 9}, {ProjectTeamUserGroupId, 2},
        {BookClubUserGroupId, 10},   {BookClubUserGroupId, 4},
    };
    for (const auto& [group, user] : rows) {
        bd::UserGroupUser row;
        // Scans for the user group with the row's id. If several matched, the last would win; with
        // no match the row's user_group stays empty. Every id in rows is among the three pushed
        // above.
        for (const bd::UserGroup& userGroup : store.userGroups) {
            if (userGroup.user_group_group_id() == group) {
                *row.mutable_user_group() = userGroup;
            }
        }
        *row.mutable_user() = store.accounts.at(user).user;
        row.set_user_group_user_description("");
        row.set_user_group_user_creation_date(Created);
        store.userGroupUsers.push_back(row);
    }
}

}  // namespace testserver

/*
 * Builds a three-column user picker: a source column of groups fetched for the session user, an
 * unselected column of candidate users, and a selected column the host reads back. Including a
 * group fetches its members into the unselected column, skipping users already on either side,
 * while add and remove move highlighted users between the two PickerLists. Each change of state is
 * reported by emitting setMode with one of the registered mode numbers, and the Mode object
 * connected in initializeModes enables or disables buttons and checks the radios in response.
 * Exclusions given by the host are sent with each later fetch.
 */
#include "selectuserswidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QVBoxLayout>
#include <QtGlobal>

#include "directrequest.h"
#include "itemtype.h"
#include "linguist.h"
#include "mode.h"
#include "opcode.h"
#include "prompter.h"
#include "recordmetatypes.h"
#include "selectgroupkeyreply3.pb.h"
#include "selectgroupkeyrequest3.pb.h"
#include "selectusergroupreply3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "selectusergroupuserreply3.pb.h"
#include "selectusergroupuserrequest3.pb.h"
#include "selectuserreply3.pb.h"
#include "selectuserrequest3.pb.h"
#include "utils.h"

namespace bd = brel::data;

namespace {

// Id extractor handed to both PickerLists; membership checks pass user_id, so a user is recognised
// on either side by id alone.
constexpr auto UserIdOf = &picker::RecordId<bd::User, &bd::User::user_id, UserItemRole>;

// Pins a label or radio button to exactly 20 pixels high with a fixed size policy, so captions and
// source buttons never take height from the lists.
template <class Label>
void FixHeight(Label* label)
{
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setMinimumHeight(20);
    label->setMaximumHeight(20);
}

} // namespace

SelectUsersWidget::SelectUsersWidget(QWidget* parent)
    : QWidget(parent)
    , m_mode(new Mode(this))
    , m_homeGroupsButton(new QRadioButton(Linguist::tr("HomeGroups"), this))
    , m_userGroupsButton(new QRadioButton(Linguist::tr("UserGroups"), this))
    , m_groupsList(picker::MakeList(this, "groups"))
    , m_selectedCaption(new QLabel(tr("SelectedUsers"), this))
    , m_selectedList(picker::MakeList(this, "selectedUsers"))
    , m_includeButton(picker::MakeButton(this, "include", Linguist::tr("Include"), ":icons/32x32/users_right.png"))
    , m_includeAllButton(
          picker::MakeButton(this, "includeAll", Linguist::tr("IncludeAll"), ":icons/32x32/users4_right.png"))
    , m_unselectedCaption(new QLabel(tr("UnselectedUsers"), this))
    , m_unselectedList(picker::MakeList(this, "unselectedUsers"))
    , m_addButton(picker::MakeButton(this, "add", Linguist::tr("Add"), ":icons/32x32/users_add.png"))
    , m_addAllButton(picker::MakeButton(this, "addAll", Linguist::tr("AddAll"), ":icons/32x32/users4_add.png"))
    , m_removeButton(picker::MakeButton(this, "remove", Linguist::tr("Remove"), ":icons/32x32/users_delete.png"))
    , m_removeAllButton(
          picker::MakeButton(this, "removeAll", Linguist::tr("RemoveAll"), ":icons/32x32/users4_delete.png"))
    , m_topLayout(new QHBoxLayout)
    , m_unselected(m_unselectedList, UserIdOf)
    , m_selected(m_selectedList, UserIdOf)
    , m_userIcon(QStringLiteral(":icons/32x32/user.png"))
{
    m_homeGroupsButton->setObjectName(QStringLiteral("homeGroups"));
    m_userGroupsButton->setObjectName(QStringLiteral("userGroups"));
    // Modes come first: initializeModes already emits setMode(modeNoSource), which needs every
    // button constructed but none of the widget connections yet.
    initializeModes();
    initializeWidgets();
    initializeLayout();
}

void SelectUsersWidget::initializeModes()
{
    // Fifteen mode numbers, each obtained from Mode and written into its public field, so a host
    // can compare the number it receives from setMode against them.
    for (int* mode : {&modeNoSource, &modeHomeGroups, &modeUserGroups, &modeNoGroupSelected,
                      &modeGroupsSelected, &modeGroupsIncluded, &modeAllGroupsIncluded,
                      &modeNoUnselectedUsers, &modeUnselectedUsersAvailable,
                      &modeNoUnselectedUserSelected, &modeUnselectedUsersSelected, &modeNoSelectedUsers,
                      &modeSelectedUsersAvailable, &modeNoSelectedUserSelected,
                      &modeSelectedUsersSelected})
        *mode = m_mode->registerMode(-1, std::string());

    // On entering a source mode both radios get their checked state, so the radios follow the mode
    // even when the source was chosen through init rather than a click.
    const auto checked = [this](int mode, bool home, bool user) {
        m_mode->registerProp(mode, Mode::Entering, m_homeGroupsButton, "checked", home);
        m_mode->registerProp(mode, Mode::Entering, m_userGroupsButton, "checked", user);
    };
    checked(modeNoSource, false, false);
    checked(modeHomeGroups, true, false);
    checked(modeUserGroups, false, true);
    // Each entry names a mode, then the buttons it enables, then the buttons it disables;
    // modeNoSource disables all six. Slots such as include() emit several of these in a row, so
    // the buttons end as the sequence of emits leaves them.
    m_mode->registerEnabled({
        {modeNoSource, {},
         {m_includeButton, m_includeAllButton, m_addButton, m_addAllButton, m_removeButton,
          m_removeAllButton}},
        {modeHomeGroups, {m_includeAllButton}, {m_includeButton, m_addButton, m_addAllButton}},
        {modeUserGroups, {m_includeAllButton}, {m_includeButton, m_addButton, m_addAllButton}},
        {modeNoGroupSelected, {}, {m_includeButton}},
        {modeGroupsSelected, {m_includeButton}, {}},
        {modeGroupsIncluded, {}, {m_includeButton}},
        {modeAllGroupsIncluded, {}, {m_includeButton, m_includeAllButton}},
        {modeNoUnselectedUsers, {}, {m_addButton, m_addAllButton}},
        {modeUnselectedUsersAvailable, {m_addAllButton}, {}},
        {modeNoUnselectedUserSelected, {}, {m_addButton}},
        {modeUnselectedUsersSelected, {m_addButton, m_addAllButton}, {}},
        {modeNoSelectedUsers, {}, {m_removeButton, m_removeAllButton}},
        {modeSelectedUsersAvailable, {m_removeAllButton}, {}},
        {modeNoSelectedUserSelected, {}, {m_removeButton}},
        {modeSelectedUsersSelected, {m_removeButton, m_removeAllButton}, {}},
    });
    // Made first, so that a host's slot on the same signal sees the mode's
    // values already written.
    connect(this, &SelectUsersWidget::setMode, m_mode, &Mode::setMode);
    // Starts with no source: neither radio checked and all six action buttons disabled. Emitted
    // before any host can connect, so only the Mode object receives it.
    emit setMode(modeNoSource);
}

void SelectUsersWidget::initializeWidgets()
{
    m_homeGroupsButton->setIcon(QIcon(QStringLiteral(":icons/32x32/houses.png")));
    m_userGroupsButton->setIcon(QIcon(QStringLiteral(":icons/32x32/users_star.png")));
    FixHeight(m_homeGroupsButton);
    FixHeight(m_userGroupsButton);
    FixHeight(m_unselectedCaption);
    FixHeight(m_selectedCaption);

    // clicked, unlike toggled, fires only on a user click or click(), not when Mode sets the
    // checked property, so a mode change never triggers a refetch.
    connect(m_homeGroupsButton, &QRadioButton::clicked, this, &SelectUsersWidget::selectHomeGroups);
    connect(m_userGroupsButton, &QRadioButton::clicked, this, &SelectUsersWidget::selectUserGroups);
    connect(m_groupsList, &QListWidget::itemSelectionChanged, this,
            &SelectUsersWidget::userGroupsListWidgetItemSelectionChanged);
    connect(m_unselectedList, &QListWidget::itemSelectionChanged, this,
            &SelectUsersWidget::unselectedUsersListWidgetItemSelectionChanged);
    connect(m_selectedList, &QListWidget::itemSelectionChanged, this,
            &SelectUsersWidget::selectedUsersListWidgetItemSelectionChanged);
    connect(m_includeButton, &QPushButton::clicked, this, &SelectUsersWidget::include);
    connect(m_includeAllButton, &QPushButton::clicked, this, &SelectUsersWidget::includeAll);
    connect(m_addButton, &QPushButton::clicked, this, &SelectUsersWidget::add);
    connect(m_addAllButton, &QPushButton::clicked, this, &SelectUsersWidget::addAll);
    connect(m_removeButton, &QPushButton::clicked, this, &SelectUsersWidget::remove);
    connect(m_removeAllButton, &QPushButton::clicked, this, &SelectUsersWidget::removeAll);

    picker::PressWithEnter(m_groupsList, m_includeButton);
    picker::PressWithEnter(m_unselectedList, m_addButton);
    // Each list followed by its own buttons, column by column, as they stand.
    utils::SetTabOrder({m_homeGroupsButton, m_userGroupsButton, m_groupsList, m_includeButton, m_includeAllButton,
                        m_unselectedList, m_addButton, m_addAllButton, m_selectedList, m_removeButton,
                        m_removeAllButton});
}

void SelectUsersWidget::initializeLayout()
{
    // None of these sub-layouts has a parent; each becomes owned by the layout it is added to,
    // ending in m_topLayout, which itself has no widget until the host installs it.
    auto* sources = new QHBoxLayout;
    sources->addWidget(m_homeGroupsButton);
    sources->addWidget(m_userGroupsButton);
    sources->addStretch();
    auto* includes = new QHBoxLayout;
    includes->addWidget(m_includeButton);
    includes->addWidget(m_includeAllButton);
    auto* groupsColumn = new QVBoxLayout;
    groupsColumn->addLayout(sources);
    groupsColumn->addWidget(m_groupsList);
    groupsColumn->addLayout(includes);

    auto* adds = new QHBoxLayout;
    adds->addWidget(m_addButton);
    adds->addWidget(m_addAllButton);
    auto* unselectedColumn = new QVBoxLayout;
    unselectedColumn->addWidget(m_unselectedCaption);
    unselectedColumn->addWidget(m_unselectedList);
    unselectedColumn->addLayout(adds);

    auto* removes = new QHBoxLayout;
    removes->addWidget(m_removeButton);
    removes->addWidget(m_removeAllButton);
    auto* selectedColumn = new QVBoxLayout;
    selectedColumn->addWidget(m_selectedCaption);
    selectedColumn->addWidget(m_selectedList);
    selectedColumn->addLayout(removes);

    m_topLayout->addLayout(groupsColumn);
    m_topLayout->addLayout(unselectedColumn);
    m_topLayout->addLayout(selectedColumn);
}

QLayout* SelectUsersWidget::getLayout() const
{
    return m_topLayout;
}

void SelectUsersWidget::init()
{
    // Acts as a click on the home-groups radio: refetches home groups and empties the groups and
    // unselected columns, while the selected column and the exclusions stay as they are.
    selectHomeGroups(true);
}

void SelectUsersWidget::addUser(const bd::User& user)
{
    // A user already on the selected side by id is ignored and no mode is emitted; a copy on the
    // unselected side is not checked for and can stay there.
    if (isUserAdded(user))
        return;
    m_selected.insert(makeUserItem(user));
    emit setMode(modeSelectedUsersAvailable);
}

void SelectUsersWidget::addExcludedUser(int userId)
{
    // insert(...).second is false for a repeat, so each id enters the order vector once, at its
    // first arrival. Exclusions only shape later fetches; users already listed stay.
    if (m_excludedUsers.insert(userId).second)
        m_excludedUserOrder.push_back(userId);
}

void SelectUsersWidget::addExcludedUserGroup(int userGroupId)
{
    if (m_excludedUserGroups.insert(userGroupId).second)
        m_excludedUserGroupOrder.push_back(userGroupId);
}

bd::Users SelectUsersWidget::selectedUsers() const
{
    bd::Users users;
    // Rows are read in list order and each record is rebuilt from the data stored under
    // UserItemRole, so the result carries the full User record each item was built from.
    for (int row = 0; row < m_selectedList->count(); ++row)
        *users.add_user() = utils::GetItemRecord<bd::User>(*m_selectedList->item(row), UserItemRole);
    return users;
}

QList<QListWidgetItem*> SelectUsersWidget::selectedItems() const
{
    // Every item of the selected column, not just the highlighted ones; the list still owns the
    // items.
    QList<QListWidgetItem*> items;
    items.reserve(m_selectedList->count());
    for (int row = 0; row < m_selectedList->count(); ++row)
        items.append(m_selectedList->item(row));
    return items;
}

void SelectUsersWidget::clear()
{
    // Only the source side is emptied; users already moved to the selected column survive a change
    // of source.
    m_groupsList->clear();
    m_unselected.clear();
}

void SelectUsersWidget::selectHomeGroups(bool checked)
{
    // A radio's clicked carries its new checked state; false changes nothing.
    if (!checked)
        return;
    // Cleared before the fetch, so a failed fetch returns with both columns empty and without
    // emitting modeHomeGroups, leaving the buttons as the previous mode set them.
    clear();
    bd::SelectGroupKeyRequest request;
    request.set_group_key_user_id(picker::SessionUserId());
    bd::SelectGroupKeyReply reply;
    if (!utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectGroupKey, request, reply).succeeded())
        return;
    const QIcon icon(QStringLiteral(":icons/32x32/users.png"));
    // Each key contributes its group as a GroupItem, the item type include() switches on to choose
    // includeGroup.
    for (const bd::GroupKey& key : reply.group_key()) {
        const bd::Group& group = key.group_key_group();
        auto* item = new QListWidgetItem(icon, QString::fromStdString(group.group_name()), nullptr, GroupItem);
        utils::SetItemRecord(*item, GroupItemRole, group);
        m_groupsList->addItem(item);
    }
    emit setMode(modeHomeGroups);
}

void SelectUsersWidget::selectUserGroups(bool checked)
{
    if (!checked)
        return;
    clear();
    bd::SelectUserGroupRequest request;
    request.set_user_group_user_id(picker::SessionUserId());
    for (const std::int32_t id : m_excludedUserGroupOrder)
        request.add_exclude_group_id(id);
    bd::SelectUserGroupReply reply;
    if (utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectUserGroup, request, reply).succeeded()) {
        const QIcon icon(QStringLiteral(":icons/32x32/users_star.png"));
        for (const bd::UserGroup& group : reply.user_group()) {
            auto* item = new QListWidgetItem(icon, QString::fromStdString(group.user_group_name()), nullptr,
                                             UserGroupItem);
            utils::SetItemRecord(*item, UserGroupItemRole, group);
            m_groupsList->addItem(item);
        }
    }
    // Emitted whether or not the fetch succeeded, so the user-groups radio ends up checked and
    // Include All enabled even over an empty list.
    emit setMode(modeUserGroups);
}

void SelectUsersWidget::userGroupsListWidgetItemSelectionChanged()
{
    // Each of the three selection slots maps an empty highlight to the matching No… mode and any
    // other to the …Selected mode, which switches that column's single-item button.
    emit setMode(m_groupsList->selectedItems().isEmpty() ? modeNoGroupSelected : modeGroupsSelected);
}

void SelectUsersWidget::unselectedUsersListWidgetItemSelectionChanged()
{
    emit setMode(m_unselectedList->selectedItems().isEmpty() ? modeNoUnselectedUserSelected
                                                             : modeUnselectedUsersSelected);
}

void SelectUsersWidget::selectedUsersListWidgetItemSelectionChanged()
{
    emit setMode(m_selectedList->selectedItems().isEmpty() ? modeNoSelectedUserSelected
                                                           : modeSelectedUsersSelected);
}

void SelectUsersWidget::include()
{
    const QList<QListWidgetItem*> items = m_groupsList->selectedItems();
    if (items.isEmpty())
        return;
    // Candidate count before the fetches, compared at the end: including a group whose members are
    // all already listed adds nothing and emits no availability mode.
    const int unselected = m_unselected.count();
    QList<QListWidgetItem*> done;
    QStringList failed;
    for (QListWidgetItem* item : items) {
        bool fetched = true;
        switch (item->type()) {
        case GroupItem:
            fetched = includeGroup(utils::GetItemRecord<bd::Group>(*item, GroupItemRole));
            break;
        case UserGroupItem:
            fetched = includeUserGroup(utils::GetItemRecord<bd::UserGroup>(*item, UserGroupItemRole));
            break;
        // An unknown type is logged but leaves fetched true, so the item is deleted like a
        // successful one and not named in the warning.
        default:
            qCritical("SelectUsersWidget::include: unknown list widget item type!");
            break;
        }
        // A group whose members did not arrive stays, so that it can be
        // included again.
        if (fetched)
            done.append(item);
        else
            failed.append(item->text());
    }
    {
        // Deleting highlighted items can emit itemSelectionChanged once per removal; the blocker
        // silences them and the selection slot is called once afterwards instead.
        const QSignalBlocker blocker(m_groupsList);
        qDeleteAll(done);
        m_groupsList->clearSelection();
    }
    userGroupsListWidgetItemSelectionChanged();
    // modeAllGroupsIncluded also disables Include All once the list is empty. Example: three
    // groups highlighted, one fetch fails; two are deleted, one remains, so modeGroupsIncluded is
    // emitted and the warning names the one left.
    emit setMode(m_groupsList->count() > 0 ? modeGroupsIncluded : modeAllGroupsIncluded);
    if (m_unselected.count() > unselected)
        emit setMode(modeUnselectedUsersAvailable);
    // Failed group names are joined with a comma and space and passed to the translated message
    // through arg().
    if (!failed.isEmpty())
        utils::Prompter::warning(window(), Linguist::tr("Warning"),
                                 tr("GroupMembersNotLoadedEr").arg(failed.join(QStringLiteral(", "))));
}

void SelectUsersWidget::includeAll()
{
    // selectAll emits itemSelectionChanged when it changes the selection, so modeGroupsSelected is
    // entered before include() runs over every row.
    m_groupsList->selectAll();
    include();
}

void SelectUsersWidget::excludeUsers(google::protobuf::RepeatedField<std::int32_t>& ids) const
{
    // Room for the session user plus each excluded id; ids are appended to whatever the field
    // already holds, and each caller passes the field of a new request.
    ids.Reserve(static_cast<int>(m_excludedUserOrder.size()) + 1);
    // The session user's id is always sent first, ahead of the host's excluded users.
    ids.Add(picker::SessionUserId());
    for (const std::int32_t id : m_excludedUserOrder)
        ids.Add(id);
}

bool SelectUsersWidget::includeGroup(const bd::Group& group)
{
    bd::SelectUserRequest request;
    // Home groups are fetched by the group's own id, set into the request's user_group_id field.
    request.set_user_group_id(group.group_id());
    excludeUsers(*request.mutable_exclude_user_id());
    bd::SelectUserReply reply;
    if (!utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectUser, request, reply).succeeded())
        return false;
    // The Batch guard is held across every insert from this reply and released at return.
    const PickerList::Batch batch(m_unselected);
    for (const bd::User& user : reply.user()) {
        // Users already on either side are skipped, so a user in two included groups appears once;
        // a reply with no new users still counts as fetched.
        if (!isUserIncluded(user) && !isUserAdded(user))
            includeUser(user);
    }
    return true;
}

bool SelectUsersWidget::includeUserGroup(const bd::UserGroup& userGroup)
{
    bd::SelectUserGroupUserRequest request;
    // The request is keyed by user_group_group_id; each reply row carries the member in its user
    // field, filtered as in includeGroup.
    request.set_user_group_user_user_group_group_id(userGroup.user_group_group_id());
    excludeUsers(*request.mutable_exclude_user_id());
    bd::SelectUserGroupUserReply reply;
    if (!utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectUserGroupUser, request, reply).succeeded())
        return false;
    const PickerList::Batch batch(m_unselected);
    for (const bd::UserGroupUser& row : reply.user_group_user()) {
        const bd::User& user = row.user();
        if (!isUserIncluded(user) && !isUserAdded(user))
            includeUser(user);
    }
    return true;
}

QListWidgetItem* SelectUsersWidget::makeUserItem(const bd::User& user) const
{
    // The item shows the name GetAlphabeticalName builds from first, middle and last names, has
    // type UserItem, and stores the whole record under UserItemRole for selectedUsers to read
    // back. It has no list until a PickerList inserts it.
    auto* item = new QListWidgetItem(
        m_userIcon,
        utils::GetAlphabeticalName(user.user_first_name(), user.user_middle_name(), user.user_last_name()),
        nullptr, UserItem);
    utils::SetItemRecord(*item, UserItemRole, user);
    return item;
}

void SelectUsersWidget::includeUser(const bd::User& user)
{
    // No duplicate check here; includeGroup and includeUserGroup test isUserIncluded and
    // isUserAdded before calling it.
    m_unselected.insert(makeUserItem(user));
}

bool SelectUsersWidget::isUserIncluded(const bd::User& user) const
{
    return m_unselected.contains(user.user_id());
}

bool SelectUsersWidget::isUserAdded(const bd::User& user) const
{
    return m_selected.contains(user.user_id());
}

void SelectUsersWidget::add()
{
    const int selected = m_selected.count();
    // As addUser on each record, without a copy of it.
    if (m_unselected.moveSelected(m_selected, true) < 0)
        return;
    // Re-evaluates the unselected highlight after the move. Example: five candidates, two
    // highlighted and added, leave three, giving modeNoUnselectedUserSelected; the selected side
    // grew by two, so modeSelectedUsersAvailable follows.
    unselectedUsersListWidgetItemSelectionChanged();
    emit setMode(m_unselected.count() > 0 ? modeNoUnselectedUserSelected : modeNoUnselectedUsers);
    if (m_selected.count() > selected)
        emit setMode(modeSelectedUsersAvailable);
}

void SelectUsersWidget::addAll()
{
    m_unselectedList->selectAll();
    add();
}

void SelectUsersWidget::remove()
{
    // Mirror of add(): items go back to the unselected side, and only growth there emits
    // modeUnselectedUsersAvailable.
    const int unselected = m_unselected.count();
    // As includeUser on each record, without a copy of it.
    if (m_selected.moveSelected(m_unselected, false) < 0)
        return;
    selectedUsersListWidgetItemSelectionChanged();
    // An emptied selected column gives modeNoSelectedUsers, disabling both Remove buttons.
    emit setMode(m_selected.count() > 0 ? modeNoSelectedUserSelected : modeNoSelectedUsers);
    if (m_unselected.count() > unselected)
        emit setMode(modeUnselectedUsersAvailable);
}

void SelectUsersWidget::removeAll()
{
    m_selectedList->selectAll();
    remove();
}

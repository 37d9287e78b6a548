/*
 * Lists the session user's user groups as top-level rows of a single-selection tree, and turns
 * actions on those rows into signals for the window to act on. Each row stores its whole UserGroup
 * record under UserGroupItemRole. Lookups walk the rows and compare group ids, and the selection
 * handler reads the record back to tell the window that there are no groups, that none is
 * selected, or which one is. Groups are read from the server in the constructor and again in
 * reloadUserGroups. Adding, updating and removing rows only changes the tree and sends nothing.
 */
#include "usergroupsidepanetreewidget.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QIcon>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

#include "directrequest.h"
#include "itemtype.h"
#include "opcode.h"
#include "prompter.h"
#include "registry.h"
#include "selectusergroupreply3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "utils.h"

namespace {

// Builds an unparented row of type UserGroupItem that shows the group name and keeps the full
// record, so later slots can read the group back without a request.
QTreeWidgetItem* MakeUserGroupItem(const brel::data::UserGroup& userGroup)
{
    auto* item = new QTreeWidgetItem(UserGroupItem);
    item->setText(0, utils::FromUtf8(userGroup.user_group_name()));
    item->setIcon(0, QIcon(QStringLiteral(":icons/32x32/users_star.png")));
    utils::SetItemRecord(*item, 0, UserGroupItemRole, userGroup);
    return item;
}

// True only for a row that is typed UserGroupItem and also carries a UserGroup value in the role.
// The selection, reload and newUser paths check this before they read the record.
bool HoldsUserGroup(const QTreeWidgetItem& item)
{
    return item.type() == UserGroupItem
        && item.data(0, UserGroupItemRole).metaType() == QMetaType::fromType<brel::data::UserGroup>();
}

// Reads back the record that MakeUserGroupItem or updateUserGroup stored in column 0.
brel::data::UserGroup UserGroupOf(const QTreeWidgetItem& item)
{
    return utils::GetItemRecord<brel::data::UserGroup>(item, 0, UserGroupItemRole);
}

// The session user's groups as rows, in the server's order; false, with no
// rows, when they could not be read.
bool ReadUserGroupItems(QList<QTreeWidgetItem*>& items)
{
    brel::data::SelectUserGroupRequest request;
    // The request carries the logged-in user's id, taken from the process-wide Registry singleton.
    request.set_user_group_user_id(ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_id());
    brel::data::SelectUserGroupReply reply;
    // A reply with error codes reads as no groups at all: only (0, 0) counts.
    if (!utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectUserGroup, request, reply).succeeded())
        return false;
    // Rows are only collected here in reply order. Because a failed read returns before this loop,
    // the caller's tree is not touched.
    for (const brel::data::UserGroup& userGroup : reply.user_group())
        items.append(MakeUserGroupItem(userGroup));
    return true;
}

// Fills the tree with the session user's groups in the server's order;
// false, with the tree left empty, when they could not be read.
bool InitializeTreeWidget(QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> items;
    if (!ReadUserGroupItems(items))
        return false;
    // The tree takes ownership of the rows it is given.
    tree->addTopLevelItems(items);
    return true;
}

} // namespace

UserGroupSidePaneTreeWidget::UserGroupSidePaneTreeWidget(QWidget* parent)
    : AbstractSidePaneTreeWidget(parent)
{
    setObjectName(QStringLiteral("SidePane"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHeaderHidden(true);
    // Groups have no children: no room kept for branch marks.
    setRootIsDecorated(false);
    // Records whether the first read worked; if it failed, the tree stays empty. The selection
    // signal is connected only after the fill, so filling reaches no handler of this class.
    m_groupsLoaded = InitializeTreeWidget(this);
    connect(this, &QTreeWidget::itemSelectionChanged, this,
            &UserGroupSidePaneTreeWidget::userGroupsTreeWidgetItemSelectionChanged);
}

UserGroupSidePaneTreeWidget::~UserGroupSidePaneTreeWidget() = default;

QTreeWidgetItem* UserGroupSidePaneTreeWidget::findUserGroupItem(int userGroupId) const
{
    // Walks every item depth-first, which is linear in the row count, and returns the first match.
    // The const_cast is there because QTreeWidgetItemIterator takes a non-const tree.
    for (QTreeWidgetItemIterator it(const_cast<UserGroupSidePaneTreeWidget*>(this)); *it != nullptr; ++it) {
        if (UserGroupOf(**it).user_group_group_id() == userGroupId)
            return *it;
    }
    return nullptr;
}

void UserGroupSidePaneTreeWidget::editUserGroup()
{
    QTreeWidgetItem* item = getSelectedTreeWidgetItem();
    if (item != nullptr && item->type() == UserGroupItem)
        emit editUserGroup(UserGroupOf(*item));
}

bool UserGroupSidePaneTreeWidget::reloadUserGroups()
{
    QList<QTreeWidgetItem*> items;
    if (!ReadUserGroupItems(items))
        return false;
    // The selected group's id is captured before clear() deletes the rows, so that pointer is not
    // used after the rebuild. The value 0 means nothing was selected.
    const QTreeWidgetItem* selected = getSelectedTreeWidgetItem();
    const int selectedId =
        selected != nullptr && HoldsUserGroup(*selected) ? UserGroupOf(*selected).user_group_group_id() : 0;
    {
        // The rows change under the selection: the window hears of the
        // selection once, when it is made again.
        const QSignalBlocker quiet(this);
        // clear() deletes the old items. Any QTreeWidgetItem pointer held from before this point
        // dangles afterwards.
        clear();
        addTopLevelItems(items);
    }
    m_groupsLoaded = true;
    // Example: group 7 was selected and the server still returns it. setCurrentItem selects it
    // again and fires itemSelectionChanged once, outside the blocker. If group 7 is gone, the
    // handler is called directly, so the window still learns that nothing is selected or that
    // there are no groups.
    QTreeWidgetItem* again = selectedId != 0 ? findUserGroupItem(selectedId) : nullptr;
    if (again != nullptr)
        setCurrentItem(again);
    else
        userGroupsTreeWidgetItemSelectionChanged();
    return true;
}

void UserGroupSidePaneTreeWidget::updateUserGroup(const brel::data::UserGroup& userGroup)
{
    // A group that has no row here is ignored.
    QTreeWidgetItem* item = findUserGroupItem(userGroup.user_group_group_id());
    if (item == nullptr)
        return;
    // An edit carries only the fields it changes; owner and creation date
    // must stay for the member requests that carry the whole group.
    brel::data::UserGroup merged = UserGroupOf(*item);
    // Protobuf MergeFrom overwrites the stored fields that the edit sets and keeps those it leaves
    // unset.
    merged.MergeFrom(userGroup);
    item->setText(0, utils::FromUtf8(merged.user_group_name()));
    utils::SetItemRecord(*item, 0, UserGroupItemRole, merged);
}

void UserGroupSidePaneTreeWidget::deleteUserGroup()
{
    QTreeWidgetItem* item = getSelectedTreeWidgetItem();
    if (item == nullptr || item->type() != UserGroupItem)
        return;
    const brel::data::UserGroup userGroup = UserGroupOf(*item);
    // The group name follows the question after a blank line. Cancel is the default button, so
    // pressing Enter deletes nothing.
    const QString text = tr("DeleteUserGroupConfirmation") + QStringLiteral("\n\n")
        + utils::FromUtf8(userGroup.user_group_name());
    // Only the id is emitted. The row stays until removeUserGroupItem is called for it.
    if (utils::Prompter::question(this, tr("DeleteUserGroupWindowTitle"), text,
                                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Ok)
        emit deleteUserGroup(userGroup.user_group_group_id());
}

void UserGroupSidePaneTreeWidget::newUser()
{
    QTreeWidgetItem* item = getSelectedTreeWidgetItem();
    // With nothing selected, the user is told to create a group first. A selected row without a
    // group record emits nothing.
    if (item == nullptr) {
        utils::Prompter::warning(this, tr("NoUserGroupWarning"), tr("CreateUserGroupRequest"));
        return;
    }
    if (HoldsUserGroup(*item))
        emit newUser(UserGroupOf(*item));
}

void UserGroupSidePaneTreeWidget::addUserGroupItem(const brel::data::UserGroup& userGroup)
{
    // The row is appended at the end with no duplicate check. Adding an id that is already listed
    // gives two rows, and findUserGroupItem then returns the first.
    addTopLevelItem(MakeUserGroupItem(userGroup));
}

void UserGroupSidePaneTreeWidget::removeUserGroupItem(int userGroupId)
{
    // Deleting a QTreeWidgetItem removes it from its tree, and delete on null does nothing, so an
    // unknown id is a no-op.
    delete findUserGroupItem(userGroupId);
}

void UserGroupSidePaneTreeWidget::userGroupsTreeWidgetItemSelectionChanged()
{
    QTreeWidgetItem* item = getSelectedTreeWidgetItem();
    // The checks run in this order: an empty tree takes precedence over an empty selection, so the
    // window can tell "no groups yet" from "none chosen". A selected row without a record emits
    // nothing.
    if (topLevelItemCount() == 0)
        emit userGroupNotInserted();
    else if (item == nullptr)
        emit userGroupNotSelected();
    else if (HoldsUserGroup(*item))
        emit userGroupSelected(UserGroupOf(*item));
}

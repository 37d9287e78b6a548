#pragma once

#include "abstractpanetreewidget.h"
#include "usergroup3.pb.h"

// The session user's own user groups, one top-level row each, read from the
// server once while the pane is built.
class UserGroupSidePaneTreeWidget : public AbstractSidePaneTreeWidget {
    Q_OBJECT

public:
    explicit UserGroupSidePaneTreeWidget(QWidget* parent);
    ~UserGroupSidePaneTreeWidget() override;

    // False when the groups could not be read: the tree is empty then,
    // whatever the server holds.
    bool groupsLoaded() const { return m_groupsLoaded; }
    // Reads the groups again and lists them in place of the rows shown, the
    // selected group selected again (so its members are read again too);
    // false, with the rows left as they were, when they could not be read.
    bool reloadUserGroups();

signals:
    void editUserGroup(const brel::data::UserGroup& userGroup);
    void deleteUserGroup(int userGroupId);
    void userGroupNotInserted();
    void userGroupNotSelected();
    void userGroupSelected(const brel::data::UserGroup& userGroup);
    void newUser(const brel::data::UserGroup& userGroup);

public slots:
    void editUserGroup();
    void updateUserGroup(const brel::data::UserGroup& userGroup);
    void deleteUserGroup();
    void newUser();
    void addUserGroupItem(const brel::data::UserGroup& userGroup);
    void removeUserGroupItem(int userGroupId);
    void userGroupsTreeWidgetItemSelectionChanged();

private:
    QTreeWidgetItem* findUserGroupItem(int userGroupId) const;

    bool m_groupsLoaded = false;
};

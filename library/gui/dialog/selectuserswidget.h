/*
 * Declares the user picker widget: its host-facing calls to seed selected users and exclusions and
 * read the result back, the public mode numbers that setMode carries, and the slots wired to its
 * radios, lists and buttons.
 */
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include <QIcon>
#include <QList>
#include <QWidget>

#include "group3.pb.h"
#include "pickerlist.h"
#include "user3.pb.h"
#include "usergroup3.pb.h"
#include "users3.pb.h"

class Mode;
class QHBoxLayout;
class QLabel;
class QLayout;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

// Picks a set of users: from the groups whose key the session user holds or
// from his own user groups, whose members it fetches itself, one blocking
// round trip each. The host installs getLayout() and follows setMode.
class SelectUsersWidget : public QWidget {
    Q_OBJECT

public:
    // Builds all widgets, registers the modes and emits modeNoSource; nothing is fetched until
    // init() or a radio click.
    explicit SelectUsersWidget(QWidget* parent);

    QLayout* getLayout() const;

    void addUser(const brel::data::User& user);
    void addExcludedUser(int userId);
    void addExcludedUserGroup(int userGroupId);
    brel::data::Users selectedUsers() const;
    QList<QListWidgetItem*> selectedItems() const;
    void clear();

    // False, adding nothing, when the members could not be fetched.
    bool includeGroup(const brel::data::Group& group);
    // Same contract as includeGroup: false when the fetch fails, true otherwise, even if no new
    // user arrives.
    bool includeUserGroup(const brel::data::UserGroup& userGroup);
    void includeUser(const brel::data::User& user);
    bool isUserIncluded(const brel::data::User& user) const;
    bool isUserAdded(const brel::data::User& user) const;

    // Set once during construction and emitted through setMode; a host that overwrote one would
    // emit numbers Mode did not register.
    int modeNoSource;
    int modeHomeGroups;
    int modeUserGroups;
    int modeNoGroupSelected;
    int modeGroupsSelected;
    int modeGroupsIncluded;
    int modeAllGroupsIncluded;
    int modeNoUnselectedUsers;
    int modeUnselectedUsersAvailable;
    int modeNoUnselectedUserSelected;
    int modeUnselectedUsersSelected;
    int modeNoSelectedUsers;
    int modeSelectedUsersAvailable;
    int modeNoSelectedUserSelected;
    int modeSelectedUsersSelected;

signals:
    void setMode(int mode);

public slots:
    void selectHomeGroups(bool checked);
    void selectUserGroups(bool checked);
    void userGroupsListWidgetItemSelectionChanged();
    void unselectedUsersListWidgetItemSelectionChanged();
    void selectedUsersListWidgetItemSelectionChanged();
    void include();
    void includeAll();
    void add();
    void addAll();
    void remove();
    void removeAll();
    void init();

private:
    void initializeModes();
    void initializeWidgets();
    void initializeLayout();
    void excludeUsers(google::protobuf::RepeatedField<std::int32_t>& ids) const;
    QListWidgetItem* makeUserItem(const brel::data::User& user) const;

    Mode* m_mode;
    QRadioButton* m_homeGroupsButton;
    QRadioButton* m_userGroupsButton;
    QListWidget* m_groupsList;
    QLabel* m_selectedCaption;
    QListWidget* m_selectedList;
    QPushButton* m_includeButton;
    QPushButton* m_includeAllButton;
    QLabel* m_unselectedCaption;
    QListWidget* m_unselectedList;
    QPushButton* m_addButton;
    QPushButton* m_addAllButton;
    QPushButton* m_removeButton;
    QPushButton* m_removeAllButton;
    QHBoxLayout* m_topLayout;
    // Each exclusion once, sent in the order the host gave them.
    std::unordered_set<std::int32_t> m_excludedUsers;
    // Read only by selectUserGroups; the home-groups fetch sends no group exclusions.
    std::unordered_set<std::int32_t> m_excludedUserGroups;
    std::vector<std::int32_t> m_excludedUserOrder;
    std::vector<std::int32_t> m_excludedUserGroupOrder;

    // Declared after m_unselectedList and m_selectedList, which their initializers wrap; declared
    // above them, the PickerLists would receive unconstructed pointers.
    PickerList m_unselected;
    PickerList m_selected;
    QIcon m_userIcon;
};

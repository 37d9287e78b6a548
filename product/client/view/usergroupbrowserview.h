#pragma once

#include <optional>
#include <string>

#include "abstractbrowserview.h"
#include "replyjudgement.h"
#include "user3.pb.h"
#include "usergroup3.pb.h"
#include "usergroupmainpanelistwidget.h"
#include "usergroupsidepanetreewidget.h"
#include "users3.pb.h"

class QAction;
class QListWidgetItem;
class QMenu;

namespace usergroupbrowserview {

// The members of a group as the server holds them, never the session user;
// an empty list, with loaded false when given, when they could not be read.
brel::data::Users GetGroupUsers(const brel::data::UserGroup& userGroup, bool* loaded = nullptr);

} // namespace usergroupbrowserview

// The window "My Groups": the session user's own user groups on the left,
// the members of the selected one on the right. Every change is one request
// on the bus; every open window follows the confirmed ones, and only the
// window that asked tells the user of a refusal.
class UserGroupBrowserView : public AbstractBrowserView<UserGroupMainPaneListWidget, UserGroupSidePaneTreeWidget> {
    Q_OBJECT

public:
    explicit UserGroupBrowserView(QWidget* parent = nullptr);
    ~UserGroupBrowserView() override;

    // The group whose members the main pane lists, if any.
    std::optional<int> listedUserGroupId() const { return m_listedUserGroupId; }

signals:
    void addUserGroupItem(const brel::data::UserGroup& userGroup);
    void removeUserGroupItem(const int& userGroupId);
    void updateUserGroup(const brel::data::UserGroup& userGroup);
    void addUserItem(const brel::data::User& user);
    void removeUserItem(int userId);

public slots:
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;
    void enterMode(int mode) override;
    void leaveMode(int mode) override;
    void newUserGroup();
    void newUser(const brel::data::UserGroup& userGroup);
    void editUserGroup(const brel::data::UserGroup& userGroup);
    void deleteUserGroup(int userGroupId);
    void deleteUser(int userId);
    void userGroupNotInserted();
    void userGroupNotSelected();
    void userGroupSelected(const brel::data::UserGroup& userGroup);
    void userNotSelected();
    void userSelected(QListWidgetItem* item);

private:
    void initializeMode();
    void initializeWindow();
    void initializeSidePane();
    void initializeMainPane();
    void initializeFileMenu();
    void initializeEditMenu();
    void initializeStandardToolBar();
    void initializeDefaultSelection();

    // One bus reply as every window sees it.
    struct Delivery {
        common::Opcode majorOpcode;
        common::Opcode minorOpcode;
        const std::string& request;
        common::Ercode majorErcode;
        common::Ercode minorErcode;
        const std::string& reply;
    };
    // Parses and judges a change reply; true when the server made the change.
    // A change it did not make is told, once, by the window that asked: the
    // name clash when the server names one, else that it was not made.
    template <class Request, class Reply, class ClashText>
    bool confirmed(const Delivery& delivery, Request& request, Reply& reply, ClashText clashText);

    void handleInsertUserGroup(const Delivery& delivery);
    void handleInsertUserGroupUser(const Delivery& delivery);
    void handleUpdateUserGroup(const Delivery& delivery);
    void handleDeleteUserGroup(const Delivery& delivery);
    void handleDeleteUser(const Delivery& delivery);
    // The group's name is the user's text: shown as typed, whatever it looks like.
    void reportMembersNotLoaded(const brel::data::UserGroup& userGroup);
    // Sends a change on the bus on this window's behalf.
    template <class Request>
    void send(common::Opcode majorOpcode, const Request& request);

    QMenu* m_newMenu;
    QAction* m_newUserGroupAction;
    QAction* m_newUserAction;
    QAction* m_editUserGroupAction;
    QAction* m_deleteUserGroupAction;
    QAction* m_deleteUserAction;
    QAction* m_closeAction;
    QAction* m_aboutAction;
    int modeStart;
    int modeUserGroupNotInserted;
    int modeUserGroupNotSelected;
    int modeUserGroupSelected;
    int modeUserGroupDeleted;
    int modeUserNotInserted;
    int modeUserNotSelected;
    int modeUserSelected;
    int modeUserDeleted;
    // Member changes apply only to the group whose rows are shown.
    std::optional<int> m_listedUserGroupId;
    // Set by the reply to this window's own request: the server refused it.
    bool m_creationRefused = false;
};

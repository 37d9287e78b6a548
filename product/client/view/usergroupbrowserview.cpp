/*
 * Runs the window over the session user's groups and their members. Menu and toolbar actions lead
 * to slots that open dialogs and put one request per change on the bus through send. Every reply
 * comes back through receiveReply, which picks a handler by opcode. Each handler lets confirmed
 * parse and judge the reply, then changes the panes' rows only through the window's signals.
 * Registered modes decide which actions are enabled, and enterMode empties the member list when a
 * group mode starts. m_listedUserGroupId names the group whose members are shown, and
 * m_creationRefused carries a refusal from confirmed back to newUserGroup's retry loop.
 */
#include "usergroupbrowserview.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

#include "creategroupdialog.h"
#include "deleteusergroupreply3.pb.h"
#include "deleteusergrouprequest3.pb.h"
#include "deleteusergroupuserreply3.pb.h"
#include "deleteusergroupuserrequest3.pb.h"
#include "directrequest.h"
#include "editgroupdialog.h"
#include "insertusergroupreply3.pb.h"
#include "insertusergrouprequest3.pb.h"
#include "insertusergroupuserreply3.pb.h"
#include "insertusergroupuserrequest3.pb.h"
#include "itemtype.h"
#include "keycreation.h"
#include "linguist.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "prompter.h"
#include "registry.h"
#include "selectusergroupuserreply3.pb.h"
#include "selectusergroupuserrequest3.pb.h"
#include "selectusersdialog.h"
#include "settings.h"
#include "updateusergroupreply3.pb.h"
#include "updateusergrouprequest3.pb.h"
#include "userreader.h"
#include "utils.h"

namespace usergroupbrowserview {

brel::data::Users GetGroupUsers(const brel::data::UserGroup& userGroup, bool* loaded)
{
    brel::data::SelectUserGroupUserRequest request;
    request.set_user_group_user_user_group_group_id(userGroup.user_group_group_id());
    // The server leaves out the session user, so the result, and with it the exclusions newUser
    // hands to its picker, holds only the other members.
    request.set_exclude_session_user_id(true);
    brel::data::SelectUserGroupUserReply reply;
    // A reply with error codes reads as no members at all: only (0, 0) counts.
    const bool read =
        utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectUserGroupUser, request, reply).succeeded();
    if (loaded != nullptr)
        *loaded = read;
    brel::data::Users users;
    // Only the user part of each row is kept, in the order the server sent them.
    for (const brel::data::UserGroupUser& row : reply.user_group_user())
        *users.add_user() = row.user();
    return users;
}

} // namespace usergroupbrowserview

namespace {

// Marks the two keys that confirmed picks at run time with a conditional, which the translation
// extractor cannot read from that call. The array itself is never read.
[[maybe_unused]] constexpr const char* CatalogueKeys[] = {
    QT_TRANSLATE_NOOP("UserGroupBrowserView", "ChangeNoReply"),
    QT_TRANSLATE_NOOP("UserGroupBrowserView", "ChangeNoReplyNotRead"),
};

// Gives the native text of a standard key's first binding, in the form passed to makeAction below.
QString Shortcut(QKeySequence::StandardKey key)
{
    return QKeySequence(key).toString();
}

} // namespace

// Initializers run in member declaration order, and m_newMenu is declared before the actions, so
// it exists when the two New actions are put into it. The same order lets m_fileMenu and
// m_editMenu, from the base, receive their actions here.
UserGroupBrowserView::UserGroupBrowserView(QWidget* parent)
    : AbstractBrowserView(parent)
    , m_newMenu(m_fileMenu->addMenu(Linguist::tr("New")))
    , m_newUserGroupAction(makeAction(this, "UserGroupBrowserView",
                                      QT_TRANSLATE_NOOP("UserGroupBrowserView", "NewUserGroup"),
                                      QStringLiteral(":icons/32x32/users_add.png"), m_newMenu,
                                      Shortcut(QKeySequence::New)))
    , m_newUserAction(makeAction(this, "UserGroupBrowserView", QT_TRANSLATE_NOOP("UserGroupBrowserView", "NewUser"),
                                 QStringLiteral(":icons/32x32/user_add.png"), m_newMenu))
    , m_editUserGroupAction(makeAction(this, "UserGroupBrowserView",
                                       QT_TRANSLATE_NOOP("UserGroupBrowserView", "EditUserGroup"),
                                       QStringLiteral(":icons/32x32/users_edit.png"), m_editMenu,
                                       QKeySequence(Qt::Key_F2).toString()))
    , m_deleteUserGroupAction(makeAction(this, "UserGroupBrowserView",
                                         QT_TRANSLATE_NOOP("UserGroupBrowserView", "DeleteUserGroup"),
                                         QStringLiteral(":icons/32x32/users_delete.png"), m_editMenu))
    , m_deleteUserAction(makeAction(this, "UserGroupBrowserView",
                                    QT_TRANSLATE_NOOP("UserGroupBrowserView", "DeleteUser"),
                                    QStringLiteral(":icons/32x32/user_delete.png"), m_editMenu))
    , m_closeAction(makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "Close"), {}, m_fileMenu))
    , m_aboutAction(addAboutAction())
    , modeStart(registerMode(-1, "modeStart"))
    , modeUserGroupNotInserted(registerMode(-1, "modeUserGroupNotInserted"))
    , modeUserGroupNotSelected(registerMode(-1, "modeUserGroupNotSelected"))
    , modeUserGroupSelected(registerMode(-1, "modeUserGroupSelected"))
    , modeUserGroupDeleted(registerMode(-1, "modeUserGroupDeleted"))
    , modeUserNotInserted(registerMode(-1, "modeUserNotInserted"))
    , modeUserNotSelected(registerMode(-1, "modeUserNotSelected"))
    , modeUserSelected(registerMode(-1, "modeUserSelected"))
    , modeUserDeleted(registerMode(-1, "modeUserDeleted"))
{
    m_newMenu->setObjectName(QStringLiteral("New"));
    connect(m_newUserGroupAction, &QAction::triggered, this, &UserGroupBrowserView::newUserGroup);
    // New User, the group edit and the group delete go to the side pane's overloads without
    // arguments. The side pane's typed signals of the same names are wired back to this window in
    // initializeSidePane. The main pane's deleteUser asks about the selected row and answers with
    // deleteUser(int), wired in initializeMainPane.
    connect(m_newUserAction, &QAction::triggered, m_sidePane, qOverload<>(&UserGroupSidePaneTreeWidget::newUser));
    connect(m_editUserGroupAction, &QAction::triggered, m_sidePane,
            qOverload<>(&UserGroupSidePaneTreeWidget::editUserGroup));
    connect(m_deleteUserGroupAction, &QAction::triggered, m_sidePane,
            qOverload<>(&UserGroupSidePaneTreeWidget::deleteUserGroup));
    connect(m_deleteUserAction, &QAction::triggered, m_mainPane,
            qOverload<>(&UserGroupMainPaneListWidget::deleteUser));
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);

    // initializeMode runs first, so the modes and their action sets are in place and modeStart is
    // entered before anything below can change the mode.
    initializeMode();
    initializeWindow();
    initializeSidePane();
    initializeMainPane();
    initializeFileMenu();
    initializeEditMenu();
    // The window has nothing to offer in these menus.
    m_viewMenuAction->setVisible(false);
    m_toolsMenuAction->setVisible(false);
    initializeStandardToolBar();
    // Comes last, so that whatever the side pane signals when the first group becomes current
    // already reaches this window through the connections made above.
    initializeDefaultSelection();
}

UserGroupBrowserView::~UserGroupBrowserView()
{
    // Saves under the same key that initializeWindow restores from, so the next window opens where
    // this one closed.
    Settings settings;
    settings.saveWidgetGeometrySettings(this, Settings::ClassName);
}

void UserGroupBrowserView::initializeMode()
{
    QObject* const newGroup = m_newUserGroupAction;
    QObject* const newUser = m_newUserAction;
    QObject* const edit = m_editUserGroupAction;
    QObject* const deleteGroup = m_deleteUserGroupAction;
    QObject* const deleteUser = m_deleteUserAction;
    // Each row gives a mode, then the actions it enables, then those it disables. The member modes
    // name only deleteUser, so selecting or clearing a member leaves the group actions as the last
    // group mode set them.
    registerEnabled({
        {modeStart, {newGroup}, {newUser, edit, deleteGroup, deleteUser}},
        {modeUserGroupNotInserted, {newGroup}, {newUser, edit, deleteGroup, deleteUser}},
        {modeUserGroupNotSelected, {newGroup}, {newUser, edit, deleteGroup, deleteUser}},
        {modeUserGroupSelected, {newGroup, newUser, edit, deleteGroup}, {deleteUser}},
        {modeUserGroupDeleted, {newGroup}, {newUser, edit, deleteGroup, deleteUser}},
        {modeUserNotInserted, {}, {deleteUser}},
        {modeUserNotSelected, {}, {deleteUser}},
        {modeUserSelected, {deleteUser}, {}},
        {modeUserDeleted, {}, {deleteUser}},
    });
    // Entering modeStart clears the side pane's selection and empties the member list through
    // enterMode.
    setMode(modeStart);
}

void UserGroupBrowserView::initializeWindow()
{
    setWindowCaption(tr("UserGroupBrowserWindowTitle"), QString::fromStdString(MessageDispatcher::getServerName()),
                     QString());
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/users_star.png")));
    // The reply handlers add, remove and update rows only through these signals, which the panes
    // carry out.
    connect(this, &UserGroupBrowserView::addUserGroupItem, m_sidePane, &UserGroupSidePaneTreeWidget::addUserGroupItem);
    connect(this, &UserGroupBrowserView::removeUserGroupItem, m_sidePane,
            &UserGroupSidePaneTreeWidget::removeUserGroupItem);
    connect(this, &UserGroupBrowserView::updateUserGroup, m_sidePane, &UserGroupSidePaneTreeWidget::updateUserGroup);
    connect(this, &UserGroupBrowserView::addUserItem, m_mainPane, &UserGroupMainPaneListWidget::addUserItem);
    connect(this, &UserGroupBrowserView::removeUserItem, m_mainPane, &UserGroupMainPaneListWidget::removeUserItem);
    Settings settings;
    settings.restoreWidgetGeometrySettings(this, Settings::ClassName, QSize(640, 480), QPoint(64, 48));
    placeOnScreen();
}

void UserGroupBrowserView::initializeSidePane()
{
    connect(m_sidePane, qOverload<int>(&UserGroupSidePaneTreeWidget::deleteUserGroup), this,
            &UserGroupBrowserView::deleteUserGroup);
    connect(m_sidePane, qOverload<const brel::data::UserGroup&>(&UserGroupSidePaneTreeWidget::editUserGroup), this,
            &UserGroupBrowserView::editUserGroup);
    connect(m_sidePane, qOverload<const brel::data::UserGroup&>(&UserGroupSidePaneTreeWidget::newUser), this,
            &UserGroupBrowserView::newUser);
    connect(m_sidePane, &UserGroupSidePaneTreeWidget::userGroupNotInserted, this,
            &UserGroupBrowserView::userGroupNotInserted);
    connect(m_sidePane, &UserGroupSidePaneTreeWidget::userGroupNotSelected, this,
            &UserGroupBrowserView::userGroupNotSelected);
    connect(m_sidePane, &UserGroupSidePaneTreeWidget::userGroupSelected, this,
            &UserGroupBrowserView::userGroupSelected);
}

void UserGroupBrowserView::initializeMainPane()
{
    connect(m_mainPane, qOverload<int>(&UserGroupMainPaneListWidget::deleteUser), this,
            &UserGroupBrowserView::deleteUser);
    connect(m_mainPane, &UserGroupMainPaneListWidget::userNotSelected, this, &UserGroupBrowserView::userNotSelected);
    connect(m_mainPane, &UserGroupMainPaneListWidget::userSelected, this, &UserGroupBrowserView::userSelected);
}

void UserGroupBrowserView::initializeFileMenu()
{
    m_newUserGroupAction->setIconVisibleInMenu(true);
    m_newUserAction->setIconVisibleInMenu(true);
    m_newUserGroupAction->setStatusTip(tr("NewUserGroupStatusTip"));
    m_newUserAction->setStatusTip(tr("NewUserStatusTip"));
    // Keeps Close apart from the entries above it in the File menu.
    m_fileMenu->insertSeparator(m_closeAction);
    m_closeAction->setShortcuts(QKeySequence::Close);
}

void UserGroupBrowserView::initializeEditMenu()
{
    for (QAction* action : {m_editUserGroupAction, m_deleteUserGroupAction, m_deleteUserAction})
        action->setIconVisibleInMenu(true);
    m_editUserGroupAction->setStatusTip(tr("EditUserGroupStatusTip"));
    m_deleteUserGroupAction->setStatusTip(tr("DeleteUserGroupStatusTip"));
    m_deleteUserAction->setStatusTip(tr("DeleteUserStatusTip"));
    // Edit stays on its own, above the two delete actions.
    m_editMenu->insertSeparator(m_deleteUserGroupAction);
}

void UserGroupBrowserView::initializeStandardToolBar()
{
    // The base version runs first, so these actions follow whatever it put on the toolbar.
    AbstractViewWindow::initializeStandardToolBar();
    m_newUserGroupAction->setToolTip(tr("NewUserGroupToolTip"));
    m_newUserAction->setToolTip(tr("NewUserToolTip"));
    m_editUserGroupAction->setToolTip(tr("EditUserGroupToolTip"));
    m_deleteUserGroupAction->setToolTip(tr("DeleteUserGroupToolTip"));
    m_deleteUserAction->setToolTip(tr("DeleteUserToolTip"));
    m_standardToolBar->addAction(m_newUserGroupAction);
    m_standardToolBar->addAction(m_newUserAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_editUserGroupAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_deleteUserGroupAction);
    m_standardToolBar->addAction(m_deleteUserAction);
}

void UserGroupBrowserView::initializeDefaultSelection()
{
    // A failed group read is only reported. The window stays open and works with whatever rows the
    // side pane holds.
    if (!m_sidePane->groupsLoaded())
        utils::Prompter::warning(this, utils::BoxTitle(this), tr("UserGroupsNotLoaded"));
    // Makes the first top-level row current, if there is one, so the window does not open with an
    // empty selection.
    if (m_sidePane->topLevelItemCount() > 0)
        m_sidePane->setCurrentItem(m_sidePane->topLevelItem(0));
}

void UserGroupBrowserView::enterMode(int mode)
{
    if (mode == modeStart)
        m_sidePane->clearSelection();
    // Group selection depends on this step. userGroupSelected enters modeUserGroupSelected before
    // reading members, so the old rows and the old listed id are gone before the new ones arrive.
    // handleDeleteUserGroup likewise enters modeUserGroupDeleted before removing the group's row.
    if (mode == modeStart || mode == modeUserGroupSelected || mode == modeUserGroupDeleted) {
        m_listedUserGroupId.reset();
        m_mainPane->clear();
    }
}

// Nothing is undone on leaving a mode; all the work happens in enterMode.
void UserGroupBrowserView::leaveMode(int) {}

void UserGroupBrowserView::userGroupNotInserted()
{
    setMode(modeUserGroupNotInserted);
}

void UserGroupBrowserView::userGroupNotSelected()
{
    setMode(modeUserGroupNotSelected);
}

void UserGroupBrowserView::userNotSelected()
{
    setMode(modeUserNotSelected);
}

// The item is not needed: the main pane's deleteUser reads the selection itself.
void UserGroupBrowserView::userSelected(QListWidgetItem*)
{
    setMode(modeUserSelected);
}

void UserGroupBrowserView::userGroupSelected(const brel::data::UserGroup& userGroup)
{
    // setMode comes first, because entering this mode empties the list and resets
    // m_listedUserGroupId; only then are the new members read and added.
    setMode(modeUserGroupSelected);
    bool loaded = false;
    const brel::data::Users users = usergroupbrowserview::GetGroupUsers(userGroup, &loaded);
    // On a failed read the list stays empty and no group counts as listed. Member deletes and
    // member replies for any group are then ignored until another selection loads.
    if (!loaded) {
        reportMembersNotLoaded(userGroup);
        return;
    }
    m_listedUserGroupId = userGroup.user_group_group_id();
    for (const brel::data::User& user : users.user())
        emit addUserItem(user);
}

void UserGroupBrowserView::reportMembersNotLoaded(const brel::data::UserGroup& userGroup)
{
    utils::Prompter::warning(
        this, utils::BoxTitle(this),
        tr("GroupUsersNotLoaded").arg(utils::FromUtf8(userGroup.user_group_name())));
}

template <class Request>
void UserGroupBrowserView::send(common::Opcode majorOpcode, const Request& request)
{
    std::string serialized;
    // Only a request that serializes is sent. The same bytes return with the reply as
    // Delivery::request, which confirmed parses into the same type, so the handlers act on what
    // was asked.
    if (request.SerializeToString(&serialized))
        sendRequest(majorOpcode, common::DefaultOpcode, serialized);
}

void UserGroupBrowserView::newUserGroup()
{
    // self turns null if the window is destroyed while a modal dialog or a send runs. Each check
    // against it ends the slot before members are touched again.
    const QPointer<UserGroupBrowserView> self(this);
    CreateGroupDialog dialog(this);
    // A name the server refuses brings the same dialog back with what was
    // typed.
    do {
        // Cancelling ends the loop, and so does an empty name, without sending a request.
        if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted || !self)
            return;
        const QString name = dialog.getGroupName();
        if (name.isEmpty())
            return;
        brel::data::InsertUserGroupRequest request;
        brel::data::UserGroup* userGroup = request.mutable_user_group();
        userGroup->set_user_group_user_id(ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_id());
        userGroup->set_user_group_name(name.toStdString());
        userGroup->set_user_group_description(dialog.getGroupDescription().toStdString());
        userGroup->set_user_group_creation_date(keycreation::CreationDate());
        // The flag is cleared before each send and tested right after it. The dialog therefore
        // comes back, with the typed text, only when confirmed has judged a refusal of this
        // request by the time send returns. A failed reply with no answer leaves the flag false,
        // so there is no retry after a change the server may have made.
        m_creationRefused = false;
        send(common::InsertUserGroup, request);
    } while (self && m_creationRefused);
}

void UserGroupBrowserView::newUser(const brel::data::UserGroup& userGroup)
{
    const QPointer<UserGroupBrowserView> self(this);
    bool loaded = false;
    const brel::data::Users members = usergroupbrowserview::GetGroupUsers(userGroup, &loaded);
    if (!loaded) {
        // Without the members the picker would offer them again.
        reportMembersNotLoaded(userGroup);
        return;
    }
    // The current members and this group's id are given to the dialog as exclusions before init is
    // called.
    SelectUsersDialog dialog(this);
    for (const brel::data::User& member : members.user())
        dialog.addExcludedUser(member.user_id());
    dialog.addExcludedUserGroup(userGroup.user_group_group_id());
    dialog.init();
    if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted || !self)
        return;
    const brel::data::Users selected = dialog.selectedUsers();
    // Every row sent in this batch shares one creation date.
    const std::string created = keycreation::CreationDate();
    // Each chosen user is a separate request with a separate reply. One can be refused, for
    // instance as already a member, while the rest are added.
    for (const brel::data::User& user : selected.user()) {
        brel::data::InsertUserGroupUserRequest request;
        brel::data::UserGroupUser* row = request.mutable_user_group_user();
        *row->mutable_user_group() = userGroup;
        *row->mutable_user() = user;
        row->set_user_group_user_description(std::string());
        row->set_user_group_user_creation_date(created);
        send(common::InsertUserGroupUser, request);
        // Stops the batch if the window is gone after a send.
        if (!self)
            return;
    }
}

void UserGroupBrowserView::editUserGroup(const brel::data::UserGroup& userGroup)
{
    // A record with id 0 or without a name is ignored, and nothing is sent for it.
    if (userGroup.user_group_group_id() == 0 || userGroup.user_group_name().empty())
        return;
    EditGroupDialog dialog(this);
    dialog.setGroupName(utils::FromUtf8(userGroup.user_group_name()));
    dialog.setGroupDescription(utils::FromUtf8(userGroup.user_group_description()));
    if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.getGroupName();
    if (name.isEmpty())
        return;
    // Only the id, name and description are set, so handleUpdateUserGroup and the updateUserGroup
    // signal carry no other fields of the group.
    brel::data::UpdateUserGroupRequest request;
    request.mutable_user_group()->set_user_group_group_id(userGroup.user_group_group_id());
    request.mutable_user_group()->set_user_group_name(name.toStdString());
    request.mutable_user_group()->set_user_group_description(dialog.getGroupDescription().toStdString());
    send(common::UpdateUserGroup, request);
}

void UserGroupBrowserView::deleteUserGroup(int userGroupId)
{
    brel::data::DeleteUserGroupRequest request;
    request.set_user_group_group_id(userGroupId);
    // The row stays until a confirmed reply reaches handleDeleteUserGroup.
    send(common::DeleteUserGroup, request);
}

void UserGroupBrowserView::deleteUser(int userId)
{
    // The member was picked from the rows shown, which belong to the listed
    // group whatever the side pane's current item is by now.
    if (!m_listedUserGroupId)
        return;
    brel::data::DeleteUserGroupUserRequest request;
    request.set_user_group_user_user_group_group_id(*m_listedUserGroupId);
    request.set_user_group_user_user_id(userId);
    // The member's row stays until a confirmed reply reaches handleDeleteUser.
    send(common::DeleteUserGroupUser, request);
}

void UserGroupBrowserView::receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                        const std::string& request, const common::Ercode majorErcode,
                                        const common::Ercode minorErcode, const std::string& reply)
{
    // Delivery and the lambda both refer to this call's arguments, so neither may outlive the
    // call.
    runAtBusEdge(majorOpcode, [&] {
        const Delivery delivery{majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply};
        switch (majorOpcode) {
        case common::InsertUserGroup:
            handleInsertUserGroup(delivery);
            break;
        case common::InsertUserGroupUser:
            handleInsertUserGroupUser(delivery);
            break;
        case common::UpdateUserGroup:
            handleUpdateUserGroup(delivery);
            break;
        case common::DeleteUserGroup:
            handleDeleteUserGroup(delivery);
            break;
        case common::DeleteUserGroupUser:
            handleDeleteUser(delivery);
            break;
        // Replies to other opcodes are ignored here.
        default:
            break;
        }
    });
}

template <class Request, class Reply, class ClashText>
bool UserGroupBrowserView::confirmed(const Delivery& delivery, Request& request, Reply& reply, ClashText clashText)
{
    // A request that cannot be parsed is dropped in every window, even the one that asked, and no
    // message is shown.
    if (!request.ParseFromString(delivery.request))
        return false;
    const common::ReplyJudgement judgement =
        common::JudgeReply(delivery.majorErcode, delivery.minorErcode, delivery.reply, reply);
    // A success counts in every window, whoever asked.
    if (judgement.succeeded())
        return true;
    // From here on only the asking window reacts; the others return false without a message.
    if (!isOwnReply(delivery.majorOpcode, delivery.minorOpcode, delivery.request))
        return false;
    // failed() is checked before any refusal, so a missing answer never sets m_creationRefused.
    if (judgement.failed()) {
        // No answer is no refusal: the server may have made the change, so
        // what it holds is read again rather than guessed.
        const bool read = m_sidePane->reloadUserGroups();
        utils::Prompter::warning(this, utils::BoxTitle(this),
                                 UserGroupBrowserView::tr(read ? "ChangeNoReply" : "ChangeNoReplyNotRead"));
        return false;
    }
    // Example: inserting a group named Team when one exists. The server refuses with
    // UniqueViolationSqlc, the user sees the UserGroupAlreadyExists text naming Team, and
    // m_creationRefused turns true, so newUserGroup reopens its dialog. Deletes pass an empty
    // clash text and always get ChangeNotMadeWarning.
    const QString clash = clashText(request);
    if (!clash.isEmpty() && judgement.refusedWithSqlc(common::UniqueViolationSqlc))
        utils::Prompter::information(this, windowTitle(), clash);
    else
        utils::Prompter::warning(this, windowTitle(), UserGroupBrowserView::tr("ChangeNotMadeWarning"));
    // Set by any refusal of this window's own request, whatever its type. Only newUserGroup reads
    // it.
    m_creationRefused = judgement.refused();
    return false;
}

void UserGroupBrowserView::handleInsertUserGroup(const Delivery& delivery)
{
    brel::data::InsertUserGroupRequest inserted;
    brel::data::InsertUserGroupReply answer;
    if (!confirmed(delivery, inserted, answer, [](const brel::data::InsertUserGroupRequest& r) {
            return tr("UserGroupAlreadyExists").arg(utils::FromUtf8(r.user_group().user_group_name()));
        }))
        return;
    brel::data::UserGroup userGroup = inserted.user_group();
    // The id is the server's, taken from the reply; every other field is what was sent.
    userGroup.set_user_group_group_id(answer.user_group_group_id());
    emit addUserGroupItem(userGroup);
}

void UserGroupBrowserView::handleInsertUserGroupUser(const Delivery& delivery)
{
    brel::data::InsertUserGroupUserRequest inserted;
    brel::data::InsertUserGroupUserReply answer;
    if (!confirmed(delivery, inserted, answer, [](const brel::data::InsertUserGroupUserRequest& r) {
            return tr("UserAlreadyInGroup")
                .arg(utils::FromUtf8(UserReader(r.user_group_user().user()).displayName()),
                     utils::FromUtf8(r.user_group_user().user_group().user_group_name()));
        }))
        return;
    // An empty m_listedUserGroupId never equals an id, so nothing is added when no group is
    // listed. With group 7 listed, a member added to group 9 changes only the server.
    if (m_listedUserGroupId == inserted.user_group_user().user_group().user_group_group_id())
        emit addUserItem(inserted.user_group_user().user());
}

void UserGroupBrowserView::handleUpdateUserGroup(const Delivery& delivery)
{
    brel::data::UpdateUserGroupRequest updated;
    brel::data::UpdateUserGroupReply answer;
    if (!confirmed(delivery, updated, answer, [](const brel::data::UpdateUserGroupRequest& r) {
            return tr("UserGroupAlreadyExists").arg(utils::FromUtf8(r.user_group().user_group_name()));
        }))
        return;
    // Carries just the id, name and description that editUserGroup set.
    emit updateUserGroup(updated.user_group());
}

void UserGroupBrowserView::handleDeleteUserGroup(const Delivery& delivery)
{
    brel::data::DeleteUserGroupRequest deleted;
    brel::data::DeleteUserGroupReply answer;
    if (!confirmed(delivery, deleted, answer, [](const brel::data::DeleteUserGroupRequest&) { return QString(); }))
        return;
    const int userGroupId = deleted.user_group_group_id();
    // Another window's deletion leaves the group this one lists alone.
    const bool listed = m_listedUserGroupId == userGroupId;
    // listed is read before setMode, whose enterMode resets m_listedUserGroupId; read afterwards
    // it would always be false.
    if (listed)
        setMode(modeUserGroupDeleted);
    // Left current, the row's removal would select and list its neighbour.
    const QTreeWidgetItem* current = m_sidePane->currentItem();
    if (current != nullptr
        && utils::GetItemRecord<brel::data::UserGroup>(*current, 0, UserGroupItemRole).user_group_group_id()
            == userGroupId)
        m_sidePane->setCurrentItem(nullptr);
    // The current item is cleared first, so the removal cannot make a neighbour current.
    emit removeUserGroupItem(userGroupId);
    if (listed)
        setMode(m_sidePane->topLevelItemCount() == 0 ? modeUserGroupNotInserted : modeUserGroupNotSelected);
}

void UserGroupBrowserView::handleDeleteUser(const Delivery& delivery)
{
    brel::data::DeleteUserGroupUserRequest deleted;
    brel::data::DeleteUserGroupUserReply answer;
    if (!confirmed(delivery, deleted, answer, [](const brel::data::DeleteUserGroupUserRequest&) { return QString(); }))
        return;
    // As with insertion, only the listed group's rows change; with no group listed, nothing is
    // removed.
    if (m_listedUserGroupId == deleted.user_group_user_user_group_group_id())
        emit removeUserItem(deleted.user_group_user_user_id());
}

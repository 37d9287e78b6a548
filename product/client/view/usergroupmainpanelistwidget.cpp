/*
 * Shows the members of one group, each item holding its user record in UserItemRole. m_index maps
 * user ids to items so lookups need no scan. It is kept in step by model signals that drop entries
 * before rows go and clear it on reset. addUserItem skips ids already indexed, removeUserItem
 * deletes the indexed item, and deleteUser asks for confirmation before emitting the chosen id.
 */
#include "usergroupmainpanelistwidget.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QListWidgetItem>

#include "itemtype.h"
#include "prompter.h"
#include "userreader.h"
#include "utils.h"

namespace {

int UserIdOf(const QListWidgetItem& item)
{
    return utils::GetItemRecord<brel::data::User>(item, UserItemRole).user_id();
}

} // namespace

UserGroupMainPaneListWidget::UserGroupMainPaneListWidget(QWidget* parent)
    : AbstractMainPaneListWidget(parent)
    , m_userIcon(QStringLiteral(":icons/32x32/user.png"))
{
    setObjectName(QStringLiteral("MainPane"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Runs before the rows go, while their items can still be read for their ids.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { forgetRows(first, last); });
    // clear() resets the model, so the whole index is dropped at once.
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_index.clear(); });
    // Remove User follows what the user selected, not the rows being filled.
    connect(this, &QListWidget::itemSelectionChanged, this, &UserGroupMainPaneListWidget::userItemSelectionChanged);
}

UserGroupMainPaneListWidget::~UserGroupMainPaneListWidget()
{
    // The list empties its model after the index is gone.
    disconnect(model(), nullptr, this, nullptr);
}

QListWidgetItem* UserGroupMainPaneListWidget::findUserItem(int userId) const
{
    const auto found = m_index.find(userId);
    return found == m_index.end() ? nullptr : found->second;
}

void UserGroupMainPaneListWidget::forgetRows(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        const QListWidgetItem* gone = item(row);
        if (gone == nullptr)
            continue;
        const auto found = m_index.find(UserIdOf(*gone));
        // Only the entry that points at this very item is erased, so an entry for another item
        // with the same id stays.
        if (found != m_index.end() && found->second == gone)
            m_index.erase(found);
    }
}

void UserGroupMainPaneListWidget::addUserItem(const brel::data::User& user)
{
    // A second user with an id already indexed is ignored, for instance a confirmed insert for a
    // member already shown.
    if (m_index.count(user.user_id()) != 0)
        return;
    auto* item = new QListWidgetItem(
        utils::GetAlphabeticalName(user.user_first_name(), user.user_middle_name(), user.user_last_name()), nullptr,
        UserItem);
    utils::SetItemRecord(*item, UserItemRole, user);
    item->setIcon(m_userIcon);
    m_index.emplace(user.user_id(), item);
    addItem(item);
}

void UserGroupMainPaneListWidget::removeUserItem(int userId)
{
    // Deleting a null item does nothing. Deleting a listed item takes it out of the list, and the
    // row removal that follows erases its index entry through forgetRows.
    delete findUserItem(userId);
}

void UserGroupMainPaneListWidget::userItemSelectionChanged()
{
    QListWidgetItem* item = getSelectedListWidgetItem();
    if (item != nullptr)
        emit userSelected(item);
    else
        emit userNotSelected();
}

void UserGroupMainPaneListWidget::deleteUser()
{
    QListWidgetItem* item = getSelectedListWidgetItem();
    // Goes no further unless the selected row's role really holds a User record.
    if (item == nullptr || item->data(UserItemRole).metaType() != QMetaType::fromType<brel::data::User>())
        return;
    const brel::data::User user = utils::GetItemRecord<brel::data::User>(*item, UserItemRole);
    const QString name = utils::FromUtf8(UserReader(user).displayName());
    if (utils::Prompter::question(this, tr("DeleteGroupUserWindowTitle"),
                                  tr("DeleteGroupUserConfirmation").arg(name),
                                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Ok)
        emit deleteUser(user.user_id());
}

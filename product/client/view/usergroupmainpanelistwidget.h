#pragma once

#include <unordered_map>

#include <QIcon>

#include "abstractpanelistwidget.h"
#include "user3.pb.h"

class QListWidgetItem;

// The members of the group a user-group browser lists, one row per user,
// found by user id. It asks the server nothing: the window fills it and
// tells it what the server confirmed.
class UserGroupMainPaneListWidget : public AbstractMainPaneListWidget {
    Q_OBJECT

public:
    explicit UserGroupMainPaneListWidget(QWidget* parent);
    ~UserGroupMainPaneListWidget() override;

    // The row of that user, or null.
    QListWidgetItem* findUserItem(int userId) const;

signals:
    void deleteUser(int userId);
    void userNotSelected();
    void userSelected(QListWidgetItem* item);

public slots:
    void deleteUser();
    void addUserItem(const brel::data::User& user);
    void removeUserItem(int userId);

private:
    void userItemSelectionChanged();
    void forgetRows(int first, int last);

    // Rows by user id, so that a member is found without a walk over the
    // whole list; kept in step with every road by which a row leaves.
    std::unordered_map<int, QListWidgetItem*> m_index;
    QIcon m_userIcon;
};

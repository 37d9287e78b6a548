#pragma once

#include <QDialog>

#include "user3.pb.h"
#include "users3.pb.h"

class QDialogButtonBox;
class SelectUsersWidget;

// The user picker as a modal dialog with OK, Cancel and Reset; OK accepts
// whatever is selected, nothing included.
class SelectUsersDialog : public QDialog {
    Q_OBJECT

public:
    explicit SelectUsersDialog(QWidget* parent);

    void addUser(const brel::data::User& user);
    void addExcludedUser(int userId);
    void addExcludedUserGroup(int userGroupId);
    brel::data::Users selectedUsers() const;

public slots:
    void init();

private:
    SelectUsersWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

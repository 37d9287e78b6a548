/*
 * Wraps SelectUsersWidget in a QDialog: picker::LayOutDialog places the widget's three-column
 * layout beside the button box, OK and Cancel close the dialog, and Reset reruns the widget's
 * init. Every other method forwards straight to the widget.
 */
#include "selectusersdialog.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "pickerdialoglayout.h"
#include "selectuserswidget.h"

SelectUsersDialog::SelectUsersDialog(QWidget* parent)
    : QDialog(parent)
    , m_widget(new SelectUsersWidget(this))
    , m_buttons(picker::MakeButtonBox(this))
{
    setWindowTitle(tr("SelectUsersDialogWindowTitle"));
    picker::LayOutDialog(*this, m_widget->getLayout(), m_buttons, QStringLiteral(":icons/32x32/users.png"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Reset refetches the home groups and empties the groups and unselected columns; users already
    // on the selected side stay.
    connect(m_buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, m_widget,
            &SelectUsersWidget::init);
}

void SelectUsersDialog::addUser(const brel::data::User& user)
{
    m_widget->addUser(user);
}

void SelectUsersDialog::addExcludedUser(int userId)
{
    m_widget->addExcludedUser(userId);
}

void SelectUsersDialog::addExcludedUserGroup(int userGroupId)
{
    m_widget->addExcludedUserGroup(userGroupId);
}

brel::data::Users SelectUsersDialog::selectedUsers() const
{
    return m_widget->selectedUsers();
}

void SelectUsersDialog::init()
{
    m_widget->init();
}

/*
 * Lays out a two-row grid of labelled fields for a group's name and description, above the shared
 * OK/Cancel foot, and returns both values trimmed. OK accepts and Cancel rejects without checking
 * the fields.
 */
#include "creategroupdialog.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialoglayout.h"
#include "linguist.h"

CreateGroupDialog::CreateGroupDialog(QWidget* parent)
    : QDialog(parent)
    , m_groupNameLabel(new QLabel(tr("GroupName"), this))
    , m_groupDescriptionLabel(new QLabel(tr("GroupDescription"), this))
    , m_groupNameLineEdit(new QLineEdit(this))
    , m_groupDescriptionLineEdit(new QLineEdit(this))
    , m_okPushButton(new QPushButton(Linguist::tr("Ok"), this))
    , m_cancelPushButton(new QPushButton(Linguist::tr("Cancel"), this))
{
    setWindowTitle(tr("CreateGroupDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/users_add.png")));
    setMinimumWidth(300);

    // A buddy lets a mnemonic in a label's translated text move focus to its field.
    m_groupNameLabel->setBuddy(m_groupNameLineEdit);
    m_groupDescriptionLabel->setBuddy(m_groupDescriptionLineEdit);
    // Object names make the fields reachable through findChild.
    m_groupNameLineEdit->setObjectName(QStringLiteral("groupName"));
    m_groupDescriptionLineEdit->setObjectName(QStringLiteral("groupDescription"));

    auto* grid = new QGridLayout();
    grid->addWidget(m_groupNameLabel, 0, 0);
    grid->addWidget(m_groupNameLineEdit, 0, 1);
    grid->addWidget(m_groupDescriptionLabel, 1, 0);
    grid->addWidget(m_groupDescriptionLineEdit, 1, 1);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    // The foot uses the default sunken separator.
    AddOkCancelFoot(*top, m_okPushButton, m_cancelPushButton);

    connect(m_okPushButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString CreateGroupDialog::getGroupName() const
{
    // Example: "  Sales " gives "Sales", and a field of blanks gives an empty string.
    return m_groupNameLineEdit->text().trimmed();
}

QString CreateGroupDialog::getGroupDescription() const
{
    return m_groupDescriptionLineEdit->text().trimmed();
}

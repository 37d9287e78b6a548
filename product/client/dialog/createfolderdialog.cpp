/*
 * Builds the new-folder dialog from the shared creation layout, names its two edits, and passes
 * the name edit to RequireName. The getters trim what was typed, so a name of " Archive " is
 * returned as "Archive" and one of only spaces as empty.
 */
#include "createfolderdialog.h"

#include <QLabel>
#include <QLineEdit>

#include "creationdialog.h"

CreateFolderDialog::CreateFolderDialog(QWidget* parent)
    : QDialog(parent)
    , m_nameLabel(new QLabel(tr("FolderName:"), this))
    , m_descriptionLabel(new QLabel(tr("FolderDescription:"), this))
    , m_nameEdit(new QLineEdit(this))
    , m_descriptionEdit(new QLineEdit(this))
{
    m_nameEdit->setObjectName(QStringLiteral("Name"));
    m_descriptionEdit->setObjectName(QStringLiteral("Description"));
    utils::BuildCreationDialog(*this, tr("CreateFolderDialogWindowTitle"),
                               QStringLiteral(":icons/32x32/folder_add.png"), m_nameLabel, m_descriptionLabel,
                               m_nameEdit, m_descriptionEdit);
    utils::RequireName(*this, m_nameEdit);
}

QString CreateFolderDialog::getFolderName() const
{
    return m_nameEdit->text().trimmed();
}

QString CreateFolderDialog::getFolderDescription() const
{
    return m_descriptionEdit->text().trimmed();
}

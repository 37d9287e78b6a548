/*
 * Builds the new-document dialog on the shared creation layout with a name edit and a description
 * edit, and hands the name edit to RequireName. Both getters strip surrounding whitespace, so "
 * Plan " comes back as "Plan" and a field holding only spaces comes back empty.
 */
#include "createdocumentdialog.h"

#include <QLabel>
#include <QLineEdit>

#include "creationdialog.h"

CreateDocumentDialog::CreateDocumentDialog(QWidget* parent)
    : QDialog(parent)
    , m_nameLabel(new QLabel(tr("DocumentName:"), this))
    , m_descriptionLabel(new QLabel(tr("DocumentDescription:"), this))
    , m_nameEdit(new QLineEdit(this))
    , m_descriptionEdit(new QLineEdit(this))
{
    m_nameEdit->setObjectName(QStringLiteral("Name"));
    m_descriptionEdit->setObjectName(QStringLiteral("Description"));
    utils::BuildCreationDialog(*this, tr("CreateDocumentDialogWindowTitle"),
                               QStringLiteral(":icons/32x32/document_empty_add.png"), m_nameLabel, m_descriptionLabel,
                               m_nameEdit, m_descriptionEdit);
    utils::RequireName(*this, m_nameEdit);
}

QString CreateDocumentDialog::getDocumentName() const
{
    return m_nameEdit->text().trimmed();
}

QString CreateDocumentDialog::getDocumentDescription() const
{
    return m_descriptionEdit->text().trimmed();
}

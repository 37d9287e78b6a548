/*
 * Builds a dialog that asks for a web address and its description on the shared creation layout,
 * then takes its OK and Cancel buttons back from that layout by object name. OK is enabled only
 * while the typed text parses as a secure Url.
 */
#include "addurldialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "creationdialog.h"
#include "url.h"

namespace {

constexpr int LongestDescription = 256;

} // namespace

AddUrlDialog::AddUrlDialog(QWidget* parent)
    : QDialog(parent)
    , m_urlLabel(new QLabel(tr("Url:"), this))
    , m_descriptionLabel(new QLabel(tr("UrlDescription:"), this))
    , m_urlEdit(new QLineEdit(this))
    , m_descriptionEdit(new QLineEdit(this))
    , m_okButton(nullptr)
    , m_cancelButton(nullptr)
{
    m_urlEdit->setObjectName(QStringLiteral("Url"));
    m_descriptionEdit->setObjectName(QStringLiteral("UrlDescription"));
    utils::BuildCreationDialog(*this, tr("AddUrlDialogWindowTitle"), QStringLiteral(":icons/32x32/compass.png"),
                               m_urlLabel, m_descriptionLabel, m_urlEdit, m_descriptionEdit);
    // findChild returns null unless the builder named the buttons "Ok" and "Cancel", and the OK
    // pointer is used at once below.
    m_okButton = findChild<QPushButton*>(QStringLiteral("Ok"));
    m_cancelButton = findChild<QPushButton*>(QStringLiteral("Cancel"));
    m_urlEdit->setMaxLength(Url::MaximumLength);
    // The scheme is prefilled through setText, which emits no textEdited, so OK stays off until
    // the user's first edit.
    m_urlEdit->setText(Url::SCHEME_HTTPS + QStringLiteral("://"));
    m_descriptionEdit->setMaxLength(LongestDescription);
    m_okButton->setEnabled(false);
    connect(m_urlEdit, &QLineEdit::textEdited, this, &AddUrlDialog::urlEdited);
}

QString AddUrlDialog::getUrl() const
{
    return m_urlEdit->text();
}

QString AddUrlDialog::getUrlDescription() const
{
    return m_descriptionEdit->text();
}

void AddUrlDialog::urlEdited(const QString& text)
{
    m_okButton->setEnabled(Url(text).isSecure());
}

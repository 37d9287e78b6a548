/*
 * Builds a two-field dialog whose OK button starts disabled and is judged again by textEdited on
 * every user edit of either field. textEdited compares the trimmed entries and asks the optional
 * validator through isValueAcceptable. Once a validator is set, markValue also recolours the value
 * field on each change. A red border marks a mismatch and a yellow one an unacceptable value.
 */
#include "confirmtextvaluedialog.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

#include "linguist.h"

namespace {

const char* const MismatchStyle = "border: 1px solid red;";
const char* const UnacceptableStyle = "border: 1px solid yellow;";

} // namespace

ConfirmTextValueDialog::ConfirmTextValueDialog(QWidget* parent, const QString& title,
                                               const QString& valueLabel,
                                               const QString& confirmationLabel,
                                               QLineEdit::EchoMode echoMode)
    : QDialog(parent)
    , m_valueLabel(new QLabel(valueLabel, this))
    , m_confirmationLabel(new QLabel(confirmationLabel, this))
    , m_valueEdit(new QLineEdit(this))
    , m_confirmationEdit(new QLineEdit(this))
    , m_okButton(new QPushButton(Linguist::tr("Ok"), this))
    , m_cancelButton(new QPushButton(Linguist::tr("Cancel"), this))
{
    m_valueEdit->setObjectName(QStringLiteral("value"));
    m_confirmationEdit->setObjectName(QStringLiteral("confirmation"));
    m_okButton->setObjectName(QStringLiteral("ok"));
    m_cancelButton->setObjectName(QStringLiteral("cancel"));
    setMinimumWidth(400);
    setWindowTitle(title);

    auto* form = new QFormLayout;
    form->addRow(m_valueLabel, m_valueEdit);
    form->addRow(m_confirmationLabel, m_confirmationEdit);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Raised);
    line->setMinimumHeight(10);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_okButton);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(line);
    layout->addLayout(buttons);

    m_valueEdit->setEchoMode(echoMode);
    m_confirmationEdit->setEchoMode(echoMode);
    // OK is disabled even though the two empty fields agree, because only a user edit runs the
    // check.
    m_okButton->setEnabled(false);

    // textEdited fires only when the user types, not on setText, so changes made in code do not
    // judge OK again.
    connect(m_valueEdit, &QLineEdit::textEdited, this, &ConfirmTextValueDialog::textEdited);
    connect(m_confirmationEdit, &QLineEdit::textEdited, this, &ConfirmTextValueDialog::textEdited);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ConfirmTextValueDialog::setValidator(const QValidator* validator)
{
    // A null validator is ignored and a second one is refused, so the markValue connection is made
    // only once.
    if (validator == nullptr || m_valueEdit->validator() != nullptr)
        return;
    m_valueEdit->setValidator(validator);
    // textChanged, unlike textEdited, also fires on changes made in code, so the colour follows
    // every change of the value.
    connect(m_valueEdit, &QLineEdit::textChanged, this, &ConfirmTextValueDialog::markValue);
}

QString ConfirmTextValueDialog::getTextValue() const
{
    return m_valueEdit->text().trimmed();
}

bool ConfirmTextValueDialog::isValueAcceptable() const
{
    const QValidator* validator = m_valueEdit->validator();
    if (validator == nullptr)
        return true;
    // Judges the value as it will be returned, not the field's raw text: a
    // blank must not make a too short value long enough.
    QString value = getTextValue();
    // validate may change value and position, but both are locals, so the field itself is
    // untouched.
    int position = 0;
    return validator->validate(value, position) == QValidator::Acceptable;
}

void ConfirmTextValueDialog::markValue()
{
    // An acceptable value gets the dialog's own style sheet in place of the yellow border.
    m_valueEdit->setStyleSheet(isValueAcceptable() ? styleSheet()
                                                   : QString::fromLatin1(UnacceptableStyle));
}

void ConfirmTextValueDialog::textEdited(const QString&)
{
    // Example: the value " abc " and the confirmation "abc" are equal once trimmed, so they count
    // as a match.
    if (getTextValue() != m_confirmationEdit->text().trimmed()) {
        m_confirmationEdit->setStyleSheet(QString::fromLatin1(MismatchStyle));
        m_okButton->setEnabled(false);
        return;
    }
    // OK is enabled only for a matching, acceptable value, and then the red border gives way to
    // the dialog's own style sheet.
    if (isValueAcceptable()) {
        m_confirmationEdit->setStyleSheet(styleSheet());
        m_okButton->setEnabled(true);
    }
}

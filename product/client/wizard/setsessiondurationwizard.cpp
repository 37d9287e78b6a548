/*
 * Builds a three-page wizard that sets how long a user's session may last: an introduction, a
 * selection page, and a confirmation page that sums up the choice. The pages talk through the
 * QWizard fields "restrictedDuration", "durationSpinBox" and "durationComboBox". The confirmation
 * page reads these fields to word its summary and to decide whether Finish is enabled. The
 * wizard's accessors return the same fields raw to the caller after acceptance.
 */
#include "setsessiondurationwizard.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTextEdit>

#include "selectsessiondurationwizardpage.h"
#include "keyconversions.h"
#include "keypropertypages.h"

SetSessionDurationIntroductionWizardPage::SetSessionDurationIntroductionWizardPage(const QString& targetName, const QString& userDisplayName, QWidget* parent)
    : QWizardPage(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_text(utils::InitializeSentenceView(this))
{
    setTitle(tr("SetSessionDurationIntroductionWizardPageTitle"));
    setSubTitle(tr("SetSessionDurationIntroductionWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/stopwatch.png")));
    // Unlike the revision wizard, the user display name fills the first marker and the target name
    // the second.
    m_text->setHtml(tr("Text").arg(utils::Escaped(m_userDisplayName), utils::Escaped(m_targetName)));
}

SetSessionDurationConfirmationWizardPage::SetSessionDurationConfirmationWizardPage(const QString& targetName, const QString& userDisplayName, SetSessionDurationWizard* parent)
    : QWizardPage(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_text(utils::InitializeSentenceView(this))
{
    setTitle(tr("SetSessionDurationConfirmationWizardPageTitle"));
    setSubTitle(tr("SetSessionDurationConfirmationWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/signal_flag_checkered.png")));
}

void SetSessionDurationConfirmationWizardPage::cleanupPage() {}

void SetSessionDurationConfirmationWizardPage::initializePage()
{
    const QString target = utils::Escaped(m_targetName);
    const QString user = utils::Escaped(m_userDisplayName);
    const unsigned amount = field(QStringLiteral("durationSpinBox")).toUInt();
    // A restricted duration of zero is summed up as no restriction. For example, restricted with
    // amount 0 takes the else branch.
    if (field(QStringLiteral("restrictedDuration")).toBool() && amount != 0) {
        // Combo index 0 means minutes and any other index means hours. For example, spin 90 with
        // index 0 reads "90 minutes".
        const QString unit = field(QStringLiteral("durationComboBox")).toInt() != 0
                                 ? QCoreApplication::translate("Linguist", "hours")
                                 : QCoreApplication::translate("Linguist", "minutes");
        // The markers are filled in order: target, user, amount, unit.
        m_text->setHtml(tr("RestrictedDuration").arg(target, user, QString::number(amount), unit));
    } else {
        m_text->setHtml(tr("NoRestrictedDuration").arg(target, user));
    }
}

bool SetSessionDurationConfirmationWizardPage::isComplete() const
{
    // This is false only when a restriction is chosen with an amount of 0, and that case disables
    // Finish. Any unrestricted choice is complete whatever the spin box holds.
    return !field(QStringLiteral("restrictedDuration")).toBool() || field(QStringLiteral("durationSpinBox")).toInt() != 0;
}

// The selection page takes only the wizard, so it gets no document id.
SetSessionDurationWizard::SetSessionDurationWizard(const QString& targetName, const QString& userDisplayName, QWidget* parent)
    : QWizard(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_introductionPage(new SetSessionDurationIntroductionWizardPage(targetName, userDisplayName, this))
    , m_selectionPage(new SelectSessionDurationWizardPage(this))
    , m_confirmationPage(new SetSessionDurationConfirmationWizardPage(targetName, userDisplayName, this))
{
    utils::InitializePropertyWizard(this, tr("SetSessionDurationWizardTitle"), QStringLiteral(":icons/32x32/stopwatch.png"),
                                    m_introductionPage, m_selectionPage, m_confirmationPage);
}

bool SetSessionDurationWizard::restrictedDuration() const
{
    return field(QStringLiteral("restrictedDuration")).toBool();
}

int SetSessionDurationWizard::durationSpinBox() const
{
    return field(QStringLiteral("durationSpinBox")).toInt();
}

// Returns the raw combo index, which the confirmation page reads as 0 for minutes and anything
// else for hours.
int SetSessionDurationWizard::durationComboBox() const
{
    return field(QStringLiteral("durationComboBox")).toInt();
}

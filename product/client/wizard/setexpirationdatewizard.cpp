/*
 * A three-page wizard that changes the expiration date of an existing key: an introduction, the
 * date selection page and a confirmation. The only shared state is the expirationDateCalendar
 * wizard field, read by the confirmation page and by expirationDate. The confirmation sentence is
 * rebuilt on each entry to the page and counts the days from today.
 */
#include "setexpirationdatewizard.h"

#include <QPixmap>
#include <QTextEdit>

#include "selectexpirationdatewizardpage.h"
#include "keyconversions.h"
#include "keypropertypages.h"

SetExpirationDateIntroductionWizardPage::SetExpirationDateIntroductionWizardPage(const QString& targetName, const QString& userDisplayName, QWidget* parent)
    : QWizardPage(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_text(utils::InitializeSentenceView(this))
{
    setTitle(tr("SetExpirationDateIntroductionWizardPageTitle"));
    setSubTitle(tr("SetExpirationDateIntroductionWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/hourglass.png")));
    // The names are escaped before they go into HTML; the user comes first and the target second.
    m_text->setHtml(tr("Text").arg(utils::Escaped(m_userDisplayName), utils::Escaped(m_targetName)));
}

SetExpirationDateConfirmationWizardPage::SetExpirationDateConfirmationWizardPage(const QString& targetName, const QString& userDisplayName, SetExpirationDateWizard* parent)
    : QWizardPage(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_text(utils::InitializeSentenceView(this))
{
    setTitle(tr("SetExpirationDateConfirmationWizardPageTitle"));
    setSubTitle(tr("SetExpirationDateConfirmationWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/signal_flag_checkered.png")));
}

void SetExpirationDateConfirmationWizardPage::cleanupPage() {}

void SetExpirationDateConfirmationWizardPage::initializePage()
{
    // Read again on every entry, so a date changed after going Back is reflected here.
    const QDate date = field(QStringLiteral("expirationDateCalendar")).toDate();
    // For example, a date three days after today gives 3, which is passed to TranslationN below.
    const qint64 days = utils::Today().daysTo(date);
    // The pattern spells out the weekday and month names in full.
    const QString shown = date.toString(QStringLiteral("dddd, MMMM d, yyyy"));
    // Zero and one days get their own sentences; every other count goes to TranslationN together
    // with the number.
    if (days == 0)
        m_text->setHtml(tr("Translation0").arg(shown));
    else if (days == 1)
        m_text->setHtml(tr("Translation1").arg(shown));
    else
        m_text->setHtml(tr("TranslationN").arg(shown, QString::number(days)));
}

bool SetExpirationDateConfirmationWizardPage::isComplete() const
{
    // The page stays incomplete until the field holds a valid date.
    return field(QStringLiteral("expirationDateCalendar")).toDate().isValid();
}

SetExpirationDateWizard::SetExpirationDateWizard(const QString& targetName, const QString& userDisplayName, QWidget* parent)
    : QWizard(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_introductionPage(new SetExpirationDateIntroductionWizardPage(targetName, userDisplayName, this))
    , m_selectionPage(new SelectExpirationDateWizardPage(this))
    , m_confirmationPage(new SetExpirationDateConfirmationWizardPage(targetName, userDisplayName, this))
{
    utils::InitializePropertyWizard(this, tr("SetExpirationDateWizardTitle"), QStringLiteral(":icons/32x32/hourglass.png"),
                                    m_introductionPage, m_selectionPage, m_confirmationPage);
}

QDate SetExpirationDateWizard::expirationDate() const
{
    // Reads the field at call time; the caller uses it once the wizard was accepted.
    return field(QStringLiteral("expirationDateCalendar")).toDate();
}

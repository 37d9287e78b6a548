/*
 * A three-page wizard that changes the active hours of an existing key: an introduction naming the
 * user and target, the selection page, and a confirmation that restates the choice. The pages
 * share data only through the wizard fields restrictedHours, fromTime, toTime and region, which
 * this file reads but does not register. The wizard's accessors read those same fields. The
 * confirmation sentence is rebuilt on each entry, so going Back and changing the times updates it.
 */
#include "setactivehourswizard.h"

#include <QPixmap>
#include <QTextEdit>

#include "selectactivehourswizardpage.h"
#include "keyconversions.h"
#include "keypropertypages.h"

SetActiveHoursIntroductionWizardPage::SetActiveHoursIntroductionWizardPage(const QString& targetName, const QString& userDisplayName, QWidget* parent)
    : QWizardPage(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_text(utils::InitializeSentenceView(this))
{
    setTitle(tr("SetActiveHoursIntroductionWizardPageTitle"));
    setSubTitle(tr("SetActiveHoursIntroductionWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/clock.png")));
    // The names are escaped before they go into HTML, so any markup in them shows as text. The
    // user comes first and the target second.
    m_text->setHtml(tr("Text").arg(utils::Escaped(m_userDisplayName), utils::Escaped(m_targetName)));
}

SetActiveHoursConfirmationWizardPage::SetActiveHoursConfirmationWizardPage(const QString& targetName, const QString& userDisplayName, SetActiveHoursWizard* parent)
    : QWizardPage(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_text(utils::InitializeSentenceView(this))
{
    setTitle(tr("SetActiveHoursConfirmationWizardPageTitle"));
    setSubTitle(tr("SetActiveHoursConfirmationWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/signal_flag_checkered.png")));
}

void SetActiveHoursConfirmationWizardPage::cleanupPage() {}

void SetActiveHoursConfirmationWizardPage::initializePage()
{
    // Read again on every entry, because initializePage runs each time Next reaches this page.
    const QTime from = field(QStringLiteral("fromTime")).toTime();
    const QTime to = field(QStringLiteral("toTime")).toTime();
    // The sentence says what the key will store: a window of zero length,
    // which dragging one time onto the other makes, restricts nothing.
    if (utils::IsActiveHoursWindow(field(QStringLiteral("restrictedHours")).toBool(), from, to,
                                   field(QStringLiteral("region")).toString())) {
        // For example, a start at 9:05 in the morning is shown as 9:05 AM.
        const QString format = QStringLiteral("h:mm AP");
        m_text->setHtml(tr("RestrictedHours")
                            .arg(utils::Escaped(m_targetName), utils::Escaped(m_userDisplayName),
                                 from.toString(format), to.toString(format)));
    } else {
        // Same target-then-user order as the restricted sentence, without the times.
        m_text->setHtml(tr("NoRestrictedHours").arg(utils::Escaped(m_targetName), utils::Escaped(m_userDisplayName)));
    }
}

bool SetActiveHoursConfirmationWizardPage::isComplete() const
{
    // Complete when hours are unrestricted, or when both times are valid and a region is named.
    // For example, restricted hours with an empty region keep the page incomplete.
    return !field(QStringLiteral("restrictedHours")).toBool() ||
           (field(QStringLiteral("fromTime")).toTime().isValid() && field(QStringLiteral("toTime")).toTime().isValid() &&
            !field(QStringLiteral("region")).toString().isEmpty());
}

SetActiveHoursWizard::SetActiveHoursWizard(const QString& targetName, const QString& userDisplayName, QWidget* parent)
    : QWizard(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_introductionPage(new SetActiveHoursIntroductionWizardPage(targetName, userDisplayName, this))
    , m_selectionPage(new SelectActiveHoursWizardPage(this))
    , m_confirmationPage(new SetActiveHoursConfirmationWizardPage(targetName, userDisplayName, this))
{
    utils::InitializePropertyWizard(this, tr("SetActiveHoursWizardTitle"), QStringLiteral(":icons/32x32/clock.png"),
                                    m_introductionPage, m_selectionPage, m_confirmationPage);
}

bool SetActiveHoursWizard::restrictedHours() const
{
    // Each accessor reads its field at the time of the call, so it reflects whatever the pages
    // hold then.
    return field(QStringLiteral("restrictedHours")).toBool();
}

QTime SetActiveHoursWizard::activeFrom() const
{
    return field(QStringLiteral("fromTime")).toTime();
}

QTime SetActiveHoursWizard::activeTo() const
{
    return field(QStringLiteral("toTime")).toTime();
}

QString SetActiveHoursWizard::activeRegion() const
{
    return field(QStringLiteral("region")).toString();
}

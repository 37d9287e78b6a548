/*
 * A three-page wizard that changes the passcode of an existing key: an introduction, the passcode
 * selection page and a confirmation. The pages share state only through the wizard fields
 * noPasscode, passcodeIsValid and passcode. The confirmation page picks one of three sentences
 * from the first two fields. accept encodes the passcode once as a check before letting Finish
 * close the wizard. The caller then obtains the value to store through passcode().
 */
#include "setpasscodewizard.h"

#include <QPixmap>
#include <QTextEdit>

#include "selectpasscodewizardpage.h"
#include "keyconversions.h"
#include "keycreation.h"
#include "keypropertypages.h"
#include "secretbytes.h"

SetPasscodeIntroductionWizardPage::SetPasscodeIntroductionWizardPage(const QString& targetName, const QString& userDisplayName, QWidget* parent)
    : QWizardPage(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_text(utils::InitializeSentenceView(this))
{
    setTitle(tr("SetPasscodeIntroductionWizardPageTitle"));
    setSubTitle(tr("SetPasscodeIntroductionWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/lock3.png")));
    m_text->setHtml(tr("Text").arg(utils::Escaped(m_userDisplayName), utils::Escaped(m_targetName)));
}

SetPasscodeConfirmationWizardPage::SetPasscodeConfirmationWizardPage(const QString& targetName, const QString& userDisplayName, SetPasscodeWizard* parent)
    : QWizardPage(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_text(utils::InitializeSentenceView(this))
{
    setTitle(tr("SetPasscodeConfirmationWizardPageTitle"));
    setSubTitle(tr("SetPasscodeConfirmationWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/signal_flag_checkered.png")));
}

void SetPasscodeConfirmationWizardPage::cleanupPage() {}

void SetPasscodeConfirmationWizardPage::initializePage()
{
    const QString target = utils::Escaped(m_targetName);
    const QString user = utils::Escaped(m_userDisplayName);
    // noPasscode is checked first, so it wins over whatever validity the passcode field still
    // carries.
    if (field(QStringLiteral("noPasscode")).toBool())
        m_text->setHtml(tr("NoPasscode").arg(target, user));
    else if (field(QStringLiteral("passcodeIsValid")).toBool())
        m_text->setHtml(tr("ValidPasscode").arg(target, user));
    else
        m_text->setHtml(tr("InvalidPasscode").arg(target, user));
}

bool SetPasscodeConfirmationWizardPage::isComplete() const
{
    // Complete only with no passcode or a valid one, so an invalid entry keeps the page
    // incomplete.
    return field(QStringLiteral("noPasscode")).toBool() || field(QStringLiteral("passcodeIsValid")).toBool();
}

SetPasscodeWizard::SetPasscodeWizard(const QString& targetName, const QString& userDisplayName, QWidget* parent)
    : QWizard(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_introductionPage(new SetPasscodeIntroductionWizardPage(targetName, userDisplayName, this))
    , m_selectionPage(new SelectPasscodeWizardPage(this))
    , m_confirmationPage(new SetPasscodeConfirmationWizardPage(targetName, userDisplayName, this))
{
    utils::InitializePropertyWizard(this, tr("SetPasscodeWizardTitle"), QStringLiteral(":icons/32x32/lock3.png"),
                                    m_introductionPage, m_selectionPage, m_confirmationPage);
}

bool SetPasscodeWizard::noPasscode() const
{
    return field(QStringLiteral("noPasscode")).toBool();
}

bool SetPasscodeWizard::passcodeIsValid() const
{
    return field(QStringLiteral("passcodeIsValid")).toBool();
}

std::optional<std::string> SetPasscodeWizard::passcode() const
{
    // The text is encoded anew on every call rather than stored.
    return utils::EncodePasscode(field(QStringLiteral("passcode")).toString());
}

void SetPasscodeWizard::accept()
{
    // Encoding is tried only for a valid chosen passcode; with no passcode the wizard is accepted
    // directly.
    if (!noPasscode() && passcodeIsValid()) {
        std::optional<std::string> encoded = passcode();
        if (!encoded) {
            // Returning without QWizard::accept leaves the wizard open on its last page.
            keycreation::WarnPasscodeNotEncoded(this);
            return;
        }
        // This result only serves as a check. It goes through utils::Wipe before it is dropped,
        // and the caller gets its own encoding from passcode().
        utils::Wipe(*encoded);
    }
    QWizard::accept();
}

/*
 * Builds a three-page wizard that picks the revision to set on a target: an introduction naming
 * the target and user, a selection page given the document id, and a confirmation page that sums
 * up the choice. The pages share no members. They share only QWizard fields looked up by name
 * ("currentRevision", "revisionDateTime", "revisionSysStart"), which both the confirmation page
 * and the wizard's accessors read. A name that no page registered yields an invalid QVariant, so
 * it reads as false or as an empty string.
 */
#include "setrevisionwizard.h"

#include <QDateTime>
#include <QPixmap>
#include <QTextEdit>

#include "selectrevisionwizardpage.h"
#include "keyconversions.h"
#include "keypropertypages.h"

SetRevisionIntroductionWizardPage::SetRevisionIntroductionWizardPage(const QString& targetName, const QString& userDisplayName, QWidget* parent)
    : QWizardPage(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_text(utils::InitializeSentenceView(this))
{
    setTitle(tr("SetRevisionIntroductionWizardPageTitle"));
    setSubTitle(tr("SetRevisionIntroductionWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/document_empty_clock_back.png")));
    // QString::arg with two arguments fills the lowest-numbered marker with the escaped target
    // name and the next one with the escaped user name.
    m_text->setHtml(tr("SetRevisionIntroductionWizardPageText").arg(utils::Escaped(m_targetName), utils::Escaped(m_userDisplayName)));
}

SetRevisionConfirmationWizardPage::SetRevisionConfirmationWizardPage(const QString& targetName, const QString& userDisplayName, SetRevisionWizard* parent)
    : QWizardPage(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_text(utils::InitializeSentenceView(this))
{
    setTitle(tr("SetRevisionConfirmationWizardPageTitle"));
    setSubTitle(tr("SetRevisionConfirmationWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/signal_flag_checkered.png")));
}

void SetRevisionConfirmationWizardPage::cleanupPage() {}

// Qt calls this each time Next enters the page, so the summary always reflects the latest
// selection, including after going Back and choosing again.
void SetRevisionConfirmationWizardPage::initializePage()
{
    // Choosing the current revision ends here, and no date is parsed or shown.
    if (field(QStringLiteral("currentRevision")).toBool()) {
        m_text->setHtml(tr("CurrentRevision"));
        return;
    }
    QString text = field(QStringLiteral("revisionDateTime")).toString();
    // The list shows "yyyy-MM-dd HH:mm:ss"; the ISO reader wants the T.
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    // A value shaped "yyyy-MM-dd HH:mm:ss" becomes "yyyy-MM-ddTHH:mm:ss" before parsing. If
    // parsing still fails, the QDateTime is invalid and toString gives an empty string, so the
    // date in the text is blank.
    const QDateTime revision = QDateTime::fromString(text, Qt::ISODate);
    m_text->setHtml(tr("PreviousRevision").arg(revision.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
}

// Finish is never held back by this page.
bool SetRevisionConfirmationWizardPage::isComplete() const
{
    return true;
}

// The pages are parented to the wizard, so Qt deletes them with it. They are passed in the order
// introduction, selection, confirmation.
SetRevisionWizard::SetRevisionWizard(const QString& targetName, const QString& userDisplayName, QWidget* parent, int documentId)
    : QWizard(parent)
    , m_targetName(targetName)
    , m_userDisplayName(userDisplayName)
    , m_introductionPage(new SetRevisionIntroductionWizardPage(targetName, userDisplayName, this))
    , m_selectionPage(new SelectRevisionWizardPage(this, documentId))
    , m_confirmationPage(new SetRevisionConfirmationWizardPage(targetName, userDisplayName, this))
{
    utils::InitializePropertyWizard(this, tr("SetRevisionWizardTitle"), QStringLiteral(":icons/32x32/document_empty_clock_back.png"),
                                    m_introductionPage, m_selectionPage, m_confirmationPage);
}

bool SetRevisionWizard::currentRevision() const
{
    return field(QStringLiteral("currentRevision")).toBool();
}

// Returns the field's text converted to UTF-8 by toStdString.
std::string SetRevisionWizard::revisionDateTime() const
{
    return field(QStringLiteral("revisionDateTime")).toString().toStdString();
}

std::string SetRevisionWizard::revisionSysStart() const
{
    return field(QStringLiteral("revisionSysStart")).toString().toStdString();
}

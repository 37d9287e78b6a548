/*
 * Builds a page with one check box, registered as field "active", whose state swaps the page logo
 * between a stop and a play icon. The file also holds the helper that lays out checkable groups of
 * boxes for other pages.
 */
#include "selectactivestatuswizardpage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWizard>

SelectActiveStatusWizardPage::SelectActiveStatusWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_activeStatus(new QCheckBox(this))
{
    setTitle(tr("SelectActiveStatusWizardPageTitle"));
    setSubTitle(tr("SelectActiveStatusWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/key_stop.png")));
    m_activeStatus->setObjectName(QStringLiteral("activeStatus"));
    m_activeStatus->setText(tr("ActiveStatus"));
    registerField(QStringLiteral("active"), m_activeStatus);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_activeStatus);
    connect(m_activeStatus, &QCheckBox::stateChanged, this, &SelectActiveStatusWizardPage::toggleActiveStatus);
    // Checked after the connect, so stateChanged fires and the logo turns to the play icon.
    m_activeStatus->setChecked(true);
}

void SelectActiveStatusWizardPage::cleanupPage() {}

void SelectActiveStatusWizardPage::toggleActiveStatus(int state)
{
    // Any non-zero state, checked or partially checked, shows the play icon.
    setPixmap(QWizard::LogoPixmap, QPixmap(state != 0 ? QStringLiteral(":icons/32x32/key_play.png")
                                                      : QStringLiteral(":icons/32x32/key_stop.png")));
}

namespace utils {

// texts and names are read at each box's index, so both need at least boxes.size() entries.
void InitializeCheckBoxGroup(QWizardPage* page, QGroupBox* group, const QList<QCheckBox*>& boxes,
                             const QStringList& texts, const QStringList& names)
{
    auto* inner = new QVBoxLayout(group);
    for (int index = 0; index < boxes.size(); ++index) {
        boxes[index]->setText(texts[index]);
        boxes[index]->setObjectName(names[index]);
        inner->addWidget(boxes[index]);
    }
    group->setCheckable(true);
    // Left unchecked, so a caller that connects toggled and then checks the group gets the signal.
    group->setChecked(false);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
}

} // namespace utils

/*
 * Builds a wizard page of seven check boxes, Monday to Sunday, each registered as a wizard field
 * named after its day, so the wizard can read which days are active. A checkable group box around
 * them turns every box on or off at once through toggleCheckBoxes.
 */
#include "selectactivedayswizardpage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPixmap>
#include <QWizard>

#include "selectactivestatuswizardpage.h"

SelectActiveDaysWizardPage::SelectActiveDaysWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_group(new QGroupBox(this))
{
    for (int day = 0; day < 7; ++day)
        m_boxes.append(new QCheckBox(m_group));
    setTitle(tr("SelectActiveDaysWizardPageTitle"));
    setSubTitle(tr("SelectActiveDaysWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/calendar_7.png")));
    const QStringList texts = {
        QCoreApplication::translate("Linguist", "Monday"),   QCoreApplication::translate("Linguist", "Tuesday"),
        QCoreApplication::translate("Linguist", "Wednesday"), QCoreApplication::translate("Linguist", "Thursday"),
        QCoreApplication::translate("Linguist", "Friday"),   QCoreApplication::translate("Linguist", "Saturday"),
        QCoreApplication::translate("Linguist", "Sunday")};
    // Kept in the same order as texts, so index i pairs a day's label, its field name and its box.
    const QStringList fields = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    m_group->setTitle(tr("ActiveDays"));
    utils::InitializeCheckBoxGroup(this, m_group, m_boxes, texts, fields);
    for (int index = 0; index < m_boxes.size(); ++index)
        registerField(fields[index], m_boxes[index]);
    connect(m_group, &QGroupBox::toggled, this, &SelectActiveDaysWizardPage::toggleCheckBoxes);
    // Checked through the connection, so a new page starts with every box on.
    m_group->setChecked(true);
}

// Left empty so that going back from this page keeps the ticked days, instead of the base class
// resetting the page's fields to their initial values.
void SelectActiveDaysWizardPage::cleanupPage() {}

void SelectActiveDaysWizardPage::toggleCheckBoxes(bool state)
{
    for (QCheckBox* box : m_boxes)
        box->setChecked(state);
}

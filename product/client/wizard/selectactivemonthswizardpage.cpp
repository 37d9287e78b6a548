/*
 * Builds a wizard page of twelve month check boxes inside one checkable group, and registers each
 * box as a wizard field named after its lower-case month. The shared
 * utils::InitializeCheckBoxGroup lays the group out. Checking or unchecking the group then sets
 * every box at once through toggleCheckBoxes. The constructor checks the group, so a new page
 * starts with every month on.
 */
#include "selectactivemonthswizardpage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPixmap>
#include <QWizard>

#include "selectactivestatuswizardpage.h"

SelectActiveMonthsWizardPage::SelectActiveMonthsWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_group(new QGroupBox(this))
{
    for (int month = 0; month < 12; ++month)
        m_boxes.append(new QCheckBox(m_group));
    setTitle(tr("SelectActiveMonthsWizardPageTitle"));
    setSubTitle(tr("SelectActiveMonthsWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/calendar.png")));
    const QStringList texts = {
        QCoreApplication::translate("Linguist", "January"),  QCoreApplication::translate("Linguist", "February"),
        QCoreApplication::translate("Linguist", "March"),    QCoreApplication::translate("Linguist", "April"),
        QCoreApplication::translate("Linguist", "May"),      QCoreApplication::translate("Linguist", "June"),
        QCoreApplication::translate("Linguist", "July"),     QCoreApplication::translate("Linguist", "August"),
        QCoreApplication::translate("Linguist", "September"), QCoreApplication::translate("Linguist", "October"),
        QCoreApplication::translate("Linguist", "November"), QCoreApplication::translate("Linguist", "December")};
    // Index-aligned with texts and m_boxes: entry 0 names the January box and its field.
    const QStringList fields = {"january", "february", "march",     "april",   "may",      "june",
                                "july",    "august",   "september", "october", "november", "december"};
    m_group->setTitle(tr("ActiveMonths"));
    utils::InitializeCheckBoxGroup(this, m_group, m_boxes, texts, fields);
    for (int index = 0; index < m_boxes.size(); ++index)
        registerField(fields[index], m_boxes[index]);
    connect(m_group, &QGroupBox::toggled, this, &SelectActiveMonthsWizardPage::toggleCheckBoxes);
    // Checked through the connection, so a new page starts with every box on.
    m_group->setChecked(true);
}

// The empty body skips QWizardPage::cleanupPage, which would reset the registered fields to their
// original values.
void SelectActiveMonthsWizardPage::cleanupPage() {}

// Also runs when the group is unchecked, which clears every box.
void SelectActiveMonthsWizardPage::toggleCheckBoxes(bool state)
{
    for (QCheckBox* box : m_boxes)
        box->setChecked(state);
}

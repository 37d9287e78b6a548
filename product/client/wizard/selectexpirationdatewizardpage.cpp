/*
 * Builds the expiration-date page: twelve preset radio buttons plus a "select" button beside a
 * calendar whose selectedDate is the wizard field "expirationDateCalendar". Each button's toggled
 * signal goes to its own slot. A preset slot computes its date from utils::Today() and locks the
 * calendar through selectPreset, while the select slot unlocks it for a single pick. The one-year
 * preset is checked at start and its date is set directly, and the calendar offers no day before
 * tomorrow.
 */
#include "selectexpirationdatewizardpage.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizard>

#include "keyconversions.h"

SelectExpirationDateWizardPage::SelectExpirationDateWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_calendar(new QCalendarWidget(this))
{
    // Order matches texts and handlers below: index 6 is one year and index 12 is the free choice.
    static const char* const Names[13] = {
        "oneWeek",   "twoWeeks", "oneMonth",   "threeMonths", "sixMonths", "nineMonths", "oneYear",
        "twoYears",  "threeYears", "fourYears", "fiveYears",  "tenYears",  "select"};
    for (int index = 0; index < 13; ++index) {
        m_buttons[index] = new QRadioButton(this);
        m_buttons[index]->setObjectName(QString::fromLatin1(Names[index]));
    }
    m_calendar->setObjectName(QStringLiteral("expirationDateCalendar"));
    setTitle(tr("SelectExpirationDateWizardPageTitle"));
    setSubTitle(tr("SelectExpirationDateWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/hourglass.png")));
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Days before tomorrow cannot be picked in the calendar.
    m_calendar->setMinimumDate(utils::Today().addDays(1));

    const QString texts[13] = {tr("OneWeekExpirationDate"),    tr("TwoWeeksExpirationDate"),
                               tr("OneMonthExpirationDate"),   tr("ThreeMonthsExpirationDate"),
                               tr("SixMonthsExpirationDate"),  tr("NineMonthsExpirationDate"),
                               tr("OneYearExpirationDate"),    tr("TwoYearsExpirationDate"),
                               tr("ThreeYearsExpirationDate"), tr("FourYearsExpirationDate"),
                               tr("FiveYearsExpirationDate"),  tr("TenYearsExpirationDate"),
                               tr("SelectExpirationDate")};
    auto* column = new QVBoxLayout;
    for (int index = 0; index < 13; ++index) {
        m_buttons[index]->setText(texts[index]);
        // Checked before the toggled signals are connected, so no slot runs here; the one-year
        // date is set directly at the end of the constructor.
        m_buttons[index]->setChecked(index == 6);
        column->addWidget(m_buttons[index]);
    }
    column->addStretch();
    // The field reads the calendar's selectedDate, so presets and picked days reach the wizard the
    // same way.
    registerField(QStringLiteral("expirationDateCalendar"), m_calendar, "selectedDate");
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(column);
    layout->addWidget(m_calendar);

    using Slot = void (SelectExpirationDateWizardPage::*)(bool);
    // Entry i is connected to m_buttons[i], so this must follow the Names order.
    const Slot handlers[13] = {
        &SelectExpirationDateWizardPage::toggleOneWeekExpirationDate,
        &SelectExpirationDateWizardPage::toggleTwoWeeksExpirationDate,
        &SelectExpirationDateWizardPage::toggleOneMonthExpirationDate,
        &SelectExpirationDateWizardPage::toggleThreeMonthsExpirationDate,
        &SelectExpirationDateWizardPage::toggleSixMonthsExpirationDate,
        &SelectExpirationDateWizardPage::toggleNineMonthsExpirationDate,
        &SelectExpirationDateWizardPage::toggleOneYearExpirationDate,
        &SelectExpirationDateWizardPage::toggleTwoYearsExpirationDate,
        &SelectExpirationDateWizardPage::toggleThreeYearsExpirationDate,
        &SelectExpirationDateWizardPage::toggleFourYearsExpirationDate,
        &SelectExpirationDateWizardPage::toggleFiveYearsExpirationDate,
        &SelectExpirationDateWizardPage::toggleTenYearsExpirationDate,
        &SelectExpirationDateWizardPage::toggleSelectExpirationDate,
    };
    for (int index = 0; index < 13; ++index)
        connect(m_buttons[index], &QRadioButton::toggled, this, handlers[index]);
    // Does what the one-year slot would have done, since the early setChecked did not trigger it.
    m_calendar->setSelectionMode(QCalendarWidget::NoSelection);
    m_calendar->setSelectedDate(utils::Today().addYears(1));
}

void SelectExpirationDateWizardPage::cleanupPage() {}

void SelectExpirationDateWizardPage::selectPreset(bool state, const QDate& date)
{
    // Radio buttons emit toggled for the one losing its check as well as the one gaining it; only
    // the gaining button sets the date.
    if (!state)
        return;
    // NoSelection keeps calendar clicks from changing the preset date.
    m_calendar->setSelectionMode(QCalendarWidget::NoSelection);
    m_calendar->setSelectedDate(date);
}

void SelectExpirationDateWizardPage::toggleOneWeekExpirationDate(bool state)
{
    selectPreset(state, utils::Today().addDays(7));
}

void SelectExpirationDateWizardPage::toggleTwoWeeksExpirationDate(bool state)
{
    selectPreset(state, utils::Today().addDays(14));
}

void SelectExpirationDateWizardPage::toggleOneMonthExpirationDate(bool state)
{
    // QDate::addMonths clamps to the month's last day, e.g. January 31 plus one month gives the
    // end of February.
    selectPreset(state, utils::Today().addMonths(1));
}

void SelectExpirationDateWizardPage::toggleThreeMonthsExpirationDate(bool state)
{
    selectPreset(state, utils::Today().addMonths(3));
}

void SelectExpirationDateWizardPage::toggleSixMonthsExpirationDate(bool state)
{
    selectPreset(state, utils::Today().addMonths(6));
}

void SelectExpirationDateWizardPage::toggleNineMonthsExpirationDate(bool state)
{
    selectPreset(state, utils::Today().addMonths(9));
}

void SelectExpirationDateWizardPage::toggleOneYearExpirationDate(bool state)
{
    // addYears clamps February 29 to February 28 when the target year is not a leap year.
    selectPreset(state, utils::Today().addYears(1));
}

void SelectExpirationDateWizardPage::toggleTwoYearsExpirationDate(bool state)
{
    selectPreset(state, utils::Today().addYears(2));
}

void SelectExpirationDateWizardPage::toggleThreeYearsExpirationDate(bool state)
{
    selectPreset(state, utils::Today().addYears(3));
}

void SelectExpirationDateWizardPage::toggleFourYearsExpirationDate(bool state)
{
    selectPreset(state, utils::Today().addYears(4));
}

void SelectExpirationDateWizardPage::toggleFiveYearsExpirationDate(bool state)
{
    selectPreset(state, utils::Today().addYears(5));
}

void SelectExpirationDateWizardPage::toggleTenYearsExpirationDate(bool state)
{
    selectPreset(state, utils::Today().addYears(10));
}

void SelectExpirationDateWizardPage::toggleSelectExpirationDate(bool state)
{
    // The calendar keeps the last preset date as the starting pick; choosing a preset again resets
    // it and locks the calendar.
    if (state)
        m_calendar->setSelectionMode(QCalendarWidget::SingleSelection);
}

/*
 * Each wizard page of a key's conditions is tested on its own inside a bare QWizard, through the
 * fields it registers and the widgets found by object name. The active-status page ties its logo
 * to one checkbox. The months and days pages share one parameterised suite: a group box switches
 * every box at once and resets any choice made by hand. The session page clamps its duration and
 * hides the form while unrestricted. The expiration page turns preset buttons into a calendar date
 * counted from a pinned local time, and the calendar accepts clicks only while Select is chosen.
 */
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QWizard>

#include <gtest/gtest.h>

#include "keyconversions.h"
#include "selectactivedayswizardpage.h"
#include "selectactivemonthswizardpage.h"
#include "selectactivestatuswizardpage.h"
#include "selectexpirationdatewizardpage.h"
#include "selectsessiondurationwizardpage.h"
#include "wizardtestsupport.h"

namespace {

// Each name is both a wizard field and the object name of its checkbox, so one list serves for
// reading fields and for finding boxes.
const QStringList Months = {"january", "february", "march",     "april",   "may",      "june",
                            "july",    "august",   "september", "october", "november", "december"};
const QStringList Days = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

// Compares the pixels of the page's logo with the resource image, since two separately loaded
// pixmaps never compare equal as objects.
bool Logo(const QWizardPage* page, const char* path)
{
    return page->pixmap(QWizard::LogoPixmap).toImage() == QPixmap(QString::fromLatin1(path)).toImage();
}

TEST(SelectActiveStatusWizardPageTest, StartsActiveAndTheLogoFollowsTheBox)
{
    QWizard wizard;
    auto* page = new SelectActiveStatusWizardPage(&wizard);
    wizard.addPage(page);
    EXPECT_TRUE(wizard.field("active").toBool());
    EXPECT_TRUE(Logo(page, ":icons/32x32/key_play.png"));
    // Unchecking the box changes the field and swaps the logo to the stopped icon.
    page->findChild<QCheckBox*>("activeStatus")->setChecked(false);
    EXPECT_FALSE(wizard.field("active").toBool());
    EXPECT_TRUE(Logo(page, ":icons/32x32/key_stop.png"));
}

struct GroupCase {
    const char* name;
    std::function<QWizardPage*(QWizard*)> make;
    QStringList fields;
};

class CheckBoxGroupTest : public ::testing::TestWithParam<GroupCase> {
protected:
    // Reads the fields in list order, so a result lines up with the expected list position by
    // position.
    QList<bool> values(const QWizard& wizard) const
    {
        QList<bool> read;
        for (const QString& name : GetParam().fields)
            read.append(wizard.field(name).toBool());
        return read;
    }
};

TEST_P(CheckBoxGroupTest, GroupSwitchSetsEveryBoxAndForgetsTheHandMadeChoice)
{
    QWizard wizard;
    QWizardPage* page = GetParam().make(&wizard);
    wizard.addPage(page);
    const int count = static_cast<int>(GetParam().fields.size());
    EXPECT_EQ(values(wizard), QList<bool>(count, true));

    // Unchecking one box by hand first shows that turning the group on again restores every box,
    // not the earlier hand-made mix.
    page->findChild<QCheckBox*>(GetParam().fields.front())->setChecked(false);
    auto* group = page->findChild<QGroupBox*>();
    group->setChecked(false);
    EXPECT_EQ(values(wizard), QList<bool>(count, false));
    // With the group off, its boxes are disabled as well as cleared.
    EXPECT_FALSE(page->findChild<QCheckBox*>(GetParam().fields.back())->isEnabled());
    group->setChecked(true);
    EXPECT_EQ(values(wizard), QList<bool>(count, true));
}

TEST_P(CheckBoxGroupTest, EveryBoxClearedByHandStillOffersNext)
{
    QWizard wizard;
    QWizardPage* page = GetParam().make(&wizard);
    wizard.addPage(page);
    // A second page gives the wizard a Next button and a page to return from.
    wizard.addPage(new QWizardPage(&wizard));
    // The wizard must be shown for the button's enabled state to be meaningful.
    wizardtest::Show(wizard);
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        box->setChecked(false);
    // Clearing every box by hand still leaves the page complete.
    EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
    EXPECT_EQ(values(wizard), QList<bool>(static_cast<int>(GetParam().fields.size()), false));
    // A round trip forward and back must not reset the cleared boxes.
    wizard.next();
    wizard.back();
    EXPECT_EQ(values(wizard), QList<bool>(static_cast<int>(GetParam().fields.size()), false));
}

INSTANTIATE_TEST_SUITE_P(Pages, CheckBoxGroupTest, ::testing::Values(
    GroupCase{"Months", [](QWizard* w) -> QWizardPage* { return new SelectActiveMonthsWizardPage(w); }, Months},
    GroupCase{"Days", [](QWizard* w) -> QWizardPage* { return new SelectActiveDaysWizardPage(w); }, Days}),
    [](const ::testing::TestParamInfo<GroupCase>& param) { return std::string(param.param.name); });

TEST(SelectSessionDurationWizardPageTest, StartsUnrestrictedAtSixtyMinutesWithTheFormHidden)
{
    QWizard wizard;
    auto* page = new SelectSessionDurationWizardPage(&wizard);
    wizard.addPage(page);
    wizardtest::Show(wizard);
    EXPECT_FALSE(wizard.field("restrictedDuration").toBool());
    // The duration starts at 60, and unit index 0 is selected.
    EXPECT_EQ(wizard.field("durationSpinBox").toInt(), 60);
    EXPECT_EQ(wizard.field("durationComboBox").toInt(), 0);
    auto* spin = page->findChild<QSpinBox*>("durationSpinBox");
    auto* units = page->findChild<QComboBox*>("durationComboBox");
    EXPECT_FALSE(spin->isVisible());
    EXPECT_FALSE(units->isVisible());

    page->findChild<QRadioButton*>("restrictedDuration")->setChecked(true);
    EXPECT_TRUE(spin->isVisible());
    EXPECT_TRUE(units->isVisible());
    // The spin box clamps: 0 is raised to the minimum of 1, and 30000 is cut to the maximum of
    // 28800.
    spin->setValue(0);
    EXPECT_EQ(spin->value(), 1);
    spin->setValue(30000);
    EXPECT_EQ(spin->value(), 28800);
    units->setCurrentIndex(1);
    // Going back to unrestricted hides the form but keeps the values that were entered.
    page->findChild<QRadioButton*>("unrestrictedDuration")->setChecked(true);
    EXPECT_FALSE(spin->isVisible());
    EXPECT_EQ(wizard.field("durationSpinBox").toInt(), 28800);
    EXPECT_EQ(wizard.field("durationComboBox").toInt(), 1);
}

struct PresetCase {
    const char* button;
    QDate selected;
};

class ExpirationPresetTest : public ::testing::TestWithParam<PresetCase> {};

// "Today" is 31 January 2026 in Berlin, still 30 January in UTC.
TEST_P(ExpirationPresetTest, CountsFromTheLocalToday)
{
    // The pinned time is late on the UTC day but already the next day under BerlinRules, so a date
    // counted from UTC would come out a day early.
    const wizardtest::PinnedNow now("2026-01-30 23:30:00", BerlinRules);
    QWizard wizard;
    auto* page = new SelectExpirationDateWizardPage(&wizard);
    wizard.addPage(page);
    page->findChild<QRadioButton*>(GetParam().button)->setChecked(true);
    EXPECT_EQ(wizard.field("expirationDateCalendar").toDate(), GetParam().selected);
}

// Month and year presets keep the 31st where the target month has one and otherwise land on its
// last day, as the February and April dates show.
INSTANTIATE_TEST_SUITE_P(Presets, ExpirationPresetTest, ::testing::Values(
    PresetCase{"oneWeek", QDate(2026, 2, 7)}, PresetCase{"twoWeeks", QDate(2026, 2, 14)},
    PresetCase{"oneMonth", QDate(2026, 2, 28)}, PresetCase{"threeMonths", QDate(2026, 4, 30)},
    PresetCase{"sixMonths", QDate(2026, 7, 31)}, PresetCase{"nineMonths", QDate(2026, 10, 31)},
    PresetCase{"twoYears", QDate(2028, 1, 31)}, PresetCase{"threeYears", QDate(2029, 1, 31)},
    PresetCase{"fourYears", QDate(2030, 1, 31)}, PresetCase{"fiveYears", QDate(2031, 1, 31)},
    PresetCase{"tenYears", QDate(2036, 1, 31)}));

TEST(SelectExpirationDateWizardPageTest, StartsOneYearAheadAndOffersNothingBeforeTomorrow)
{
    const wizardtest::PinnedNow now("2026-01-30 23:30:00", BerlinRules);
    QWizard wizard;
    auto* page = new SelectExpirationDateWizardPage(&wizard);
    wizard.addPage(page);
    auto* calendar = page->findChild<QCalendarWidget*>();
    EXPECT_TRUE(page->findChild<QRadioButton*>("oneYear")->isChecked());
    EXPECT_EQ(wizard.field("expirationDateCalendar").toDate(), QDate(2027, 1, 31));
    // The earliest selectable date is the day after the local today.
    EXPECT_EQ(calendar->minimumDate(), QDate(2026, 2, 1));
    // While a preset is chosen, the calendar accepts no clicks.
    EXPECT_EQ(calendar->selectionMode(), QCalendarWidget::NoSelection);
    // Setting a date before the minimum must not move the field below it.
    calendar->setSelectedDate(QDate(2026, 1, 31));
    EXPECT_GE(wizard.field("expirationDateCalendar").toDate(), QDate(2026, 2, 1));
}

TEST(SelectExpirationDateWizardPageTest, SelectKeepsThePresetDateUntilAnotherIsClicked)
{
    // A UTC zone makes the local date and the UTC date the same.
    const wizardtest::PinnedNow now("2026-06-15 12:00:00", "UTC0");
    QWizard wizard;
    auto* page = new SelectExpirationDateWizardPage(&wizard);
    wizard.addPage(page);
    auto* calendar = page->findChild<QCalendarWidget*>();
    page->findChild<QRadioButton*>("oneWeek")->setChecked(true);
    page->findChild<QRadioButton*>("select")->setChecked(true);
    // Switching to Select keeps the date the preset chose, one week on.
    EXPECT_EQ(wizard.field("expirationDateCalendar").toDate(), QDate(2026, 6, 22));
    EXPECT_EQ(calendar->selectionMode(), QCalendarWidget::SingleSelection);
    page->findChild<QRadioButton*>("twoWeeks")->setChecked(true);
    // Choosing a preset again makes the calendar stop accepting clicks.
    EXPECT_EQ(calendar->selectionMode(), QCalendarWidget::NoSelection);
}

} // namespace

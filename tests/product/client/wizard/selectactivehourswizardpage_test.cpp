/*
 * Tests the active-hours wizard page by adding it to a QWizard, showing it, and checking both the
 * wizard fields ("restrictedHours", "fromTime", "toTime", "region") and child widgets looked up by
 * object name. Before each test the fixture sets the time-zone singleton's default region to
 * Europe/Paris, and it puts the previous default back afterwards. Table checks read the regions
 * view's model and find a row by the region text in column 0, so they only see rows the current
 * filter leaves visible. Tests whose expected cells depend on the date create a
 * wizardtest::PinnedNow before make().
 */
#include <QAbstractItemModel>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTimeEdit>
#include <QWizard>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <gtest/gtest.h>

#include "selectactivehourswizardpage.h"
#include "timezonedatabase.h"
#include "wizardtestsupport.h"

namespace {

class ActiveHoursPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Zone data is loaded first, because the default region is read and set next and the
        // page's lists come from the same database.
        wizardtest::LoadTimeZones();
        // The singleton outlives each test, so the default is saved here for TearDown to restore.
        m_previousDefault = zones()->getDefaultTimeZoneRegion();
        zones()->setDefaultTimeZone("Europe/Paris");
    }
    void TearDown() override { zones()->setDefaultTimeZone(m_previousDefault); }

    // The page sees changes made through this instance, which the fallback test relies on.
    // ACE_Null_Mutex means no locking is done.
    static TimeZoneDatabase* zones() { return ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance(); }

    // The page is built only on demand, so a test can change the default region or add pages
    // first. The wizard, as parent, owns the page.
    SelectActiveHoursWizardPage* make()
    {
        m_page = new SelectActiveHoursWizardPage(&m_wizard);
        m_wizard.addPage(m_page);
        wizardtest::Show(m_wizard);
        return m_page;
    }

    template <class T>
    T* child(const char* name) const { return m_page->findChild<T*>(QString::fromLatin1(name)); }
    // The rows are those the current filter leaves, so the row count drops while a filter is
    // active.
    QAbstractItemModel* table() const { return child<QTableView>("regions")->model(); }

    // The visible row of a region: the cells of one column.
    QString cell(const QString& region, int column) const
    {
        QAbstractItemModel* model = table();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == region)
                return model->index(row, column).data().toString();
        // A region that is filtered out or unknown gives this marker, so a comparison fails with a
        // readable value.
        return QStringLiteral("<absent>");
    }

    // Values are returned in view order, one per visible row.
    QStringList column(int index) const
    {
        QStringList values;
        for (int row = 0; row < table()->rowCount(); ++row)
            values.append(table()->index(row, index).data().toString());
        return values;
    }

    std::string m_previousDefault;
    QWizard m_wizard;
    // Non-owning; m_wizard deletes the page when the fixture is destroyed.
    SelectActiveHoursWizardPage* m_page = nullptr;
};

TEST_F(ActiveHoursPageTest, StartsUnrestrictedFromEightToFiveInTheDefaultRegion)
{
    make();
    EXPECT_FALSE(m_wizard.field("restrictedHours").toBool());
    EXPECT_EQ(m_wizard.field("fromTime").toTime(), QTime(8, 0));
    EXPECT_EQ(m_wizard.field("toTime").toTime(), QTime(17, 0));
    EXPECT_EQ(m_wizard.field("region").toString(), QStringLiteral("Europe/Paris"));
    // These counts follow from the loaded zone data. The region combo holds every region, so it
    // matches the table while no filter is on.
    EXPECT_EQ(table()->rowCount(), 519);
    EXPECT_EQ(child<QComboBox>("continents")->count(), 15);
    EXPECT_EQ(child<QComboBox>("abbreviations")->count(), 141);
    EXPECT_EQ(child<QComboBox>("region")->count(), 519);
}

TEST_F(ActiveHoursPageTest, AnUnknownDefaultRegionFallsBackToTheFirstRegion)
{
    // Set before make() so the page starts with a region the database does not list and has to
    // take the first entry of region_list().
    zones()->setDefaultTimeZone("Nowhere/Atlantis");
    make();
    EXPECT_EQ(m_wizard.field("region").toString(),
              QString::fromStdString(zones()->getTimeZoneDatabase().region_list().front()));
}

TEST_F(ActiveHoursPageTest, RestrictedShowsTheTimesAndTheTableUnrestrictedHidesThem)
{
    make();
    const std::vector<QWidget*> restrictedOnly = {child<QTimeEdit>("fromTime"), child<QTimeEdit>("toTime"),
                                                  child<QComboBox>("region"), child<QGroupBox>("filter"),
                                                  child<QTableView>("regions")};
    // isVisible needs the wizard shown, which make() does; the object name in the message
    // identifies the failing widget.
    for (QWidget* widget : restrictedOnly)
        EXPECT_FALSE(widget->isVisible()) << widget->objectName().toStdString();
    EXPECT_TRUE(child<QRadioButton>("unrestrictedHours")->isVisible());
    child<QRadioButton>("restrictedHours")->setChecked(true);
    for (QWidget* widget : restrictedOnly)
        EXPECT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
    EXPECT_TRUE(m_wizard.field("restrictedHours").toBool());
    child<QRadioButton>("unrestrictedHours")->setChecked(true);
    for (QWidget* widget : restrictedOnly)
        EXPECT_FALSE(widget->isVisible()) << widget->objectName().toStdString();
}

// movesFrom picks which time edit the test sets; from and to are the expected fields afterwards,
// and duration is the Europe/Paris text in column 4.
struct DragCase {
    bool movesFrom;
    QTime set;
    QTime from;
    QTime to;
    const char* duration;
};

class ActiveHoursDragTest : public ActiveHoursPageTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ActiveHoursDragTest, OneTimePastTheOtherDragsItAlong)
{
    const wizardtest::PinnedNow now("2026-06-15 12:00:00", "UTC0");
    make();
    (GetParam().movesFrom ? child<QTimeEdit>("fromTime") : child<QTimeEdit>("toTime"))->setTime(GetParam().set);
    EXPECT_EQ(m_wizard.field("fromTime").toTime(), GetParam().from);
    EXPECT_EQ(m_wizard.field("toTime").toTime(), GetParam().to);
    EXPECT_EQ(cell(QStringLiteral("Europe/Paris"), 4), QString::fromLatin1(GetParam().duration));
}

// From 08:00–17:00: moving from to 18:00 drags to along to 18:00, giving 00:00. Moving to to 07:00
// drags from back to 07:00. Moving from to 09:30 leaves to alone: 17:00 − 09:30 = 07:30. Moving to
// to 23:59 gives 23:59 − 08:00 = 15:59.
INSTANTIATE_TEST_SUITE_P(Edits, ActiveHoursDragTest, ::testing::Values(
    DragCase{true, QTime(18, 0), QTime(18, 0), QTime(18, 0), "00:00"},
    DragCase{false, QTime(7, 0), QTime(7, 0), QTime(7, 0), "00:00"},
    DragCase{true, QTime(9, 30), QTime(9, 30), QTime(17, 0), "07:30"},
    DragCase{false, QTime(23, 59), QTime(8, 0), QTime(23, 59), "15:59"}));

TEST_F(ActiveHoursPageTest, TheTableShowsTheWindowInEachRegionsLocalTime)
{
    const wizardtest::PinnedNow now("2026-01-15 12:00:00", "UTC0");
    make();
    // In January New York is UTC−5, so 08:00–17:00 there is 13:00–22:00 UTC. In Paris (UTC+1) that
    // is 02:00 PM–11:00 PM, and in Tokyo (UTC+9) 10:00 PM–07:00 AM, which crosses midnight. The
    // length stays 09:00.
    child<QComboBox>("region")->setCurrentText(QStringLiteral("America/New_York"));
    EXPECT_EQ(cell(QStringLiteral("America/New_York"), 3), QStringLiteral("08:00 AM - 05:00 PM"));
    EXPECT_EQ(cell(QStringLiteral("America/New_York"), 4), QStringLiteral("09:00"));
    EXPECT_EQ(cell(QStringLiteral("Europe/Paris"), 3), QStringLiteral("02:00 PM - 11:00 PM"));
    EXPECT_EQ(cell(QStringLiteral("Asia/Tokyo"), 3), QStringLiteral("10:00 PM - 07:00 AM"));
}

TEST_F(ActiveHoursPageTest, TheDaylightToolTipNamesThePeriodAlsoAcrossTheNewYear)
{
    const wizardtest::PinnedNow now("2026-06-15 12:00:00", "UTC0");
    make();
    QAbstractItemModel* model = table();
    int withPeriod = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString region = model->index(row, 0).data().toString();
        const QString tip = model->index(row, 2).data(Qt::ToolTipRole).toString();
        // Rows with an empty daylight column have no period to check.
        if (model->index(row, 2).data().toString().isEmpty())
            continue;
        EXPECT_TRUE(tip.contains(QStringLiteral(" - "))) << region.toStdString() << ": " << tip.toStdString();
        ++withPeriod;
    }
    // Lower bound on how many regions show a daylight period in June.
    EXPECT_GT(withPeriod, 32);
    EXPECT_EQ(cell(QStringLiteral("Australia/Sydney"), 2), QStringLiteral("AEDT"));
    const QModelIndexList sydney = model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("Australia/Sydney"));
    ASSERT_EQ(sydney.size(), 1);
    // Sydney's daylight period starts in one year and ends in the next, which is the case the test
    // name points at.
    EXPECT_EQ(model->index(sydney.front().row(), 2).data(Qt::ToolTipRole).toString(),
              QStringLiteral("10/04/26 - 04/04/27"));
    const QModelIndexList tokyo = model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("Asia/Tokyo"));
    ASSERT_EQ(tokyo.size(), 1);
    EXPECT_EQ(model->index(tokyo.front().row(), 2).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Daylight Saving Time not observed"));
}

// mustList names abbreviations that only contain the filter text, so a match by equality alone
// would fail.
struct FilterCase {
    const char* abbreviation;
    QStringList mustList;
};

class AbbreviationFilterTest : public ActiveHoursPageTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(AbbreviationFilterTest, ListsEveryRegionWhoseAbbreviationContainsIt)
{
    make();
    // Restricted mode comes first because the filter group is hidden while hours are unrestricted.
    child<QRadioButton>("restrictedHours")->setChecked(true);
    child<QGroupBox>("filter")->setChecked(true);
    auto* box = child<QComboBox>("abbreviations");
    const int index = box->findText(QString::fromLatin1(GetParam().abbreviation));
    ASSERT_GE(index, 0);
    box->setCurrentIndex(index);
    // The abbreviation is chosen before the radio button, so the filter applies it as soon as it
    // is switched on.
    child<QRadioButton>("filterByTimezone")->setChecked(true);
    // Column 1 holds each visible region's standard abbreviation, and every one must contain the
    // chosen text.
    const QStringList standard = column(1);
    ASSERT_FALSE(standard.isEmpty());
    for (const QString& value : standard)
        EXPECT_TRUE(value.contains(QString::fromLatin1(GetParam().abbreviation))) << value.toStdString();
    for (const QString& must : GetParam().mustList)
        EXPECT_TRUE(standard.contains(must)) << must.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Abbreviations, AbbreviationFilterTest, ::testing::Values(
    FilterCase{"CST", {"CST", "ACST"}}, FilterCase{"EST", {"EST", "AEST"}}));

TEST_F(ActiveHoursPageTest, SwitchingFiltersShowsEveryRowFirstAndUncheckingTheGroupShowsAll)
{
    make();
    child<QRadioButton>("restrictedHours")->setChecked(true);
    child<QGroupBox>("filter")->setChecked(true);
    auto* continents = child<QComboBox>("continents");
    continents->setCurrentIndex(continents->findText(QStringLiteral("Australia")));
    child<QRadioButton>("filterByContinent")->setChecked(true);
    for (const QString& region : column(0))
        EXPECT_TRUE(region.startsWith(QStringLiteral("Australia/"))) << region.toStdString();
    const qsizetype australian = column(0).size();
    EXPECT_GT(australian, 0);

    auto* abbreviations = child<QComboBox>("abbreviations");
    abbreviations->setCurrentIndex(abbreviations->findText(QStringLiteral("JST")));
    // Switching from the continent filter to the abbreviation filter must show rows outside
    // Australia again, e.g. Asia/Tokyo.
    child<QRadioButton>("filterByTimezone")->setChecked(true);
    EXPECT_TRUE(column(0).contains(QStringLiteral("Asia/Tokyo")));
    EXPECT_FALSE(column(0).contains(QStringLiteral("Australia/Sydney")));

    // Unchecking the group restores all 519 rows. Checking it again reapplies the abbreviation
    // filter, so the count drops below 519 again.
    child<QGroupBox>("filter")->setChecked(false);
    EXPECT_EQ(table()->rowCount(), 519);
    child<QGroupBox>("filter")->setChecked(true);
    EXPECT_TRUE(column(0).contains(QStringLiteral("Asia/Tokyo")));
    EXPECT_LT(table()->rowCount(), 519);
}

TEST_F(ActiveHoursPageTest, BackKeepsTheChoices)
{
    // The blank page is added before make(), so the active-hours page is second and next() reaches
    // it.
    m_wizard.addPage(new QWizardPage(&m_wizard));
    make();
    m_wizard.next();
    ASSERT_EQ(m_wizard.currentPage(), m_page);
    child<QRadioButton>("restrictedHours")->setChecked(true);
    child<QTimeEdit>("fromTime")->setTime(QTime(9, 0));
    // Going back to the first page and forward again must leave the page's field values as they
    // were.
    m_wizard.back();
    m_wizard.next();
    EXPECT_TRUE(m_wizard.field("restrictedHours").toBool());
    EXPECT_EQ(m_wizard.field("fromTime").toTime(), QTime(9, 0));
}

} // namespace

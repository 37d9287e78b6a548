/*
 * Lets the user choose unrestricted or restricted active hours; restricted hours take a from/to
 * time and a region. A table then shows, for every region of the shared time zone database, that
 * span in the region's local time. The constructor fills the model, the region box and both filter
 * boxes in one pass over the region list, keeping m_rowZones in model row order. updateActiveHours
 * rewrites the last two columns whenever the times or region change. The table is shown through a
 * sort/filter proxy whose filter the continent or abbreviation controls set and showEveryRow
 * clears.
 */
#include "selectactivehourswizardpage.h"

#include <algorithm>
#include <string>

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWizard>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "timezonedatabase.h"

namespace {

// Model column order; it matches the five header labels set in the constructor.
enum Column { RegionColumn = 0, StandardColumn = 1, DaylightColumn = 2, ActiveHoursColumn = 3, DurationColumn = 4 };

const TimeZoneDatabase& Database()
{
    // One shared instance, created on first use; with ACE_Null_Mutex no lock is taken around that
    // creation.
    return *ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
}

QLabel* Separator(QWidget* parent)
{
    auto* line = new QLabel(parent);
    // A label drawn only as a raised horizontal frame line serves as the separator.
    line->setFrameStyle(QFrame::HLine | QFrame::Raised);
    return line;
}

// Appends the five cells of one region; the active hours and duration cells start empty and are
// filled by updateActiveHours. The zone is read only during this call, so a reference into
// m_rowZones is enough.
void AddStandardItemModelRow(QStandardItemModel* model, int row, const std::string& region, const TimeZone& zone)
{
    const QString id = QString::fromStdString(region);
    auto* regionItem = new QStandardItem(id);
    regionItem->setData(id, Qt::UserRole);
    auto* daylightItem = new QStandardItem(QString::fromStdString(zone.getTimeZoneDaylightSavingTimeAbbrev()));
    daylightItem->setToolTip(zone.hasDaylightSavingTime()
                                 ? QString::fromStdString(zone.getDaylightSavingTimePeriod())
                                 : SelectActiveHoursWizardPage::tr("DSTNotObserved"));
    QList<QStandardItem*> items = {regionItem,
                                   new QStandardItem(QString::fromStdString(zone.getTimeZoneStandardAbbrev())),
                                   daylightItem, new QStandardItem, new QStandardItem};
    for (QStandardItem* item : items)
        item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEditable));
    model->insertRow(row, items);
}

// Adds the part of each region before the first '/', skipping it when it equals the previous one.
// Duplicates are dropped only when adjacent, so this relies on the region list being grouped by
// continent: "Europe/Berlin", "Europe/Paris" give one "Europe". A region without '/' adds its
// whole name.
void InitializeContinentComboBox(QComboBox* box)
{
    QString previous;
    for (const std::string& region : Database().getTimeZoneDatabase().region_list()) {
        const QString id = QString::fromStdString(region);
        const QString continent = id.section(QLatin1Char('/'), 0, 0);
        if (continent != previous)
            box->addItem(continent);
        previous = continent;
    }
}

} // namespace

SelectActiveHoursWizardPage::SelectActiveHoursWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_unrestrictedButton(new QRadioButton(this))
    , m_restrictedButton(new QRadioButton(this))
    , m_fromLabel(new QLabel(this))
    , m_upperSeparator(Separator(this))
    , m_lowerSeparator(Separator(this))
    , m_toLabel(new QLabel(this))
    , m_regionLabel(new QLabel(this))
    , m_fromEdit(new QTimeEdit(this))
    , m_toEdit(new QTimeEdit(this))
    , m_regionBox(new QComboBox(this))
    , m_filterGroup(new QGroupBox(this))
    , m_continentButton(new QRadioButton(m_filterGroup))
    , m_continentBox(new QComboBox(m_filterGroup))
    , m_timeZoneButton(new QRadioButton(m_filterGroup))
    , m_timeZoneBox(new QComboBox(m_filterGroup))
    , m_regionTable(new QTableView(this))
    , m_regionModel(new QStandardItemModel(0, 5, this))
    , m_filterProxy(new QSortFilterProxyModel(this))
{
    m_regionModel->setHorizontalHeaderLabels({tr("Region"), tr("STZ"), tr("DTZ"), tr("ActiveHours"), tr("Duration")});
    setTitle(tr("SelectActiveHoursWizardPageTitle"));
    setSubTitle(tr("SelectActiveHoursWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/clock.png")));

    m_unrestrictedButton->setObjectName(QStringLiteral("unrestrictedHours"));
    m_restrictedButton->setObjectName(QStringLiteral("restrictedHours"));
    m_fromEdit->setObjectName(QStringLiteral("fromTime"));
    m_toEdit->setObjectName(QStringLiteral("toTime"));
    m_regionBox->setObjectName(QStringLiteral("region"));
    m_filterGroup->setObjectName(QStringLiteral("filter"));
    m_continentButton->setObjectName(QStringLiteral("filterByContinent"));
    m_continentBox->setObjectName(QStringLiteral("continents"));
    m_timeZoneButton->setObjectName(QStringLiteral("filterByTimezone"));
    m_timeZoneBox->setObjectName(QStringLiteral("abbreviations"));
    m_regionTable->setObjectName(QStringLiteral("regions"));

    m_unrestrictedButton->setText(tr("UnrestrictedHours"));
    m_restrictedButton->setText(tr("RestrictedHours"));
    m_fromLabel->setText(tr("From"));
    m_toLabel->setText(tr("To"));
    m_regionLabel->setText(tr("Region"));
    m_filterGroup->setTitle(tr("TableFilterGroupBoxTitle"));
    m_continentButton->setText(tr("FilterTableByContinent"));
    m_timeZoneButton->setText(tr("FilterTableByTimezone"));
    m_filterGroup->setFlat(false);
    m_filterGroup->setCheckable(true);
    m_filterGroup->setChecked(false);
    m_unrestrictedButton->setChecked(true);
    // The field reads the restricted button's checked state; unrestricted is simply its exclusive
    // partner.
    registerField(QStringLiteral("restrictedHours"), m_restrictedButton);
    m_fromLabel->setBuddy(m_fromEdit);
    m_toLabel->setBuddy(m_toEdit);
    m_regionLabel->setBuddy(m_regionBox);
    m_fromEdit->setTime(QTime(8, 0));
    m_toEdit->setTime(QTime(17, 0));
    registerField(QStringLiteral("fromTime"), m_fromEdit);
    registerField(QStringLiteral("toTime"), m_toEdit);
    // The region field is read as the combo box's current text, not its index.
    registerField(QStringLiteral("region"), m_regionBox, "currentText");

    auto* timeRow = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_fromLabel, m_fromEdit, m_toLabel, m_toEdit,
                                                          m_regionLabel, m_regionBox})
        timeRow->addWidget(widget);
    timeRow->addStretch();
    auto* filterRow = new QHBoxLayout(m_filterGroup);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_continentButton, m_continentBox, m_timeZoneButton,
                                                          m_timeZoneBox})
        filterRow->addWidget(widget);
    filterRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_unrestrictedButton);
    layout->addWidget(m_restrictedButton);
    layout->addWidget(m_upperSeparator);
    layout->addLayout(timeRow);
    layout->addWidget(m_lowerSeparator);
    layout->addWidget(m_filterGroup);
    layout->addWidget(m_regionTable);

    m_filterProxy->setSourceModel(m_regionModel);
    m_regionTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_regionTable->setSortingEnabled(true);
    m_regionTable->verticalHeader()->hide();
    m_regionTable->setModel(m_filterProxy);

    const std::vector<std::string> regions = Database().getTimeZoneDatabase().region_list();
    // m_rowZones must stay index-aligned with the source model rows, because updateActiveHours
    // looks up each row's zone by row number. Sorting happens only in the proxy, so source rows
    // keep their order.
    m_rowZones.reserve(regions.size());
    QStringList abbreviations;
    for (const std::string& region : regions) {
        m_rowZones.emplace_back(region);
        AddStandardItemModelRow(m_regionModel, m_regionModel->rowCount(), region, m_rowZones.back());
        m_regionBox->addItem(QString::fromStdString(region));
        abbreviations.append(QString::fromStdString(m_rowZones.back().getTimeZoneStandardAbbrev()));
    }
    const int defaultIndex =
        m_regionBox->findText(QString::fromStdString(Database().getDefaultTimeZoneRegion()), Qt::MatchExactly);
    // Falls back to the first region when the database's default region is not in the list.
    m_regionBox->setCurrentIndex(defaultIndex >= 0 ? defaultIndex : 0);
    InitializeContinentComboBox(m_continentBox);
    // Byte order, as the region IDs: "ChST" after "CXT".
    std::sort(abbreviations.begin(), abbreviations.end(),
              [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    // std::unique drops only adjacent duplicates, which is why the sort comes first:
    // {"CET","EST","CET"} sorts to {"CET","CET","EST"} and leaves {"CET","EST"}.
    abbreviations.erase(std::unique(abbreviations.begin(), abbreviations.end()), abbreviations.end());
    m_timeZoneBox->addItems(abbreviations);
    // Fills the table once before any signal is connected, so setting the initial times and region
    // above ran no handler.
    updateActiveHours(m_regionBox->currentText());

    // Each filter change first emits this signal to make the proxy drop its cached filtering.
    connect(this, &SelectActiveHoursWizardPage::invalidateTableFilter, m_filterProxy,
            &QSortFilterProxyModel::invalidate);
    connect(m_restrictedButton, &QRadioButton::toggled, this, &SelectActiveHoursWizardPage::toggleRestrictedHours);
    connect(m_fromEdit, &QTimeEdit::timeChanged, this, &SelectActiveHoursWizardPage::fromTimeChanged);
    connect(m_toEdit, &QTimeEdit::timeChanged, this, &SelectActiveHoursWizardPage::toTimeChanged);
    connect(m_regionBox, &QComboBox::currentIndexChanged, this, &SelectActiveHoursWizardPage::regionChanged);
    connect(m_filterGroup, &QGroupBox::toggled, this, &SelectActiveHoursWizardPage::toggleTableFilter);
    connect(m_continentButton, &QRadioButton::toggled, this,
            &SelectActiveHoursWizardPage::toggleFilterTableByContinent);
    connect(m_timeZoneButton, &QRadioButton::toggled, this, &SelectActiveHoursWizardPage::toggleFilterTableByTimezone);
    connect(m_continentBox, &QComboBox::activated, this, &SelectActiveHoursWizardPage::filterTableByContinentActivated);
    connect(m_timeZoneBox, &QComboBox::activated, this, &SelectActiveHoursWizardPage::filterTableByTimezoneActivated);

    // Called directly because the unrestricted button was checked before this connection existed;
    // it hides the time controls and the table to match.
    toggleRestrictedHours(false);
}

void SelectActiveHoursWizardPage::cleanupPage() {}

// Reads the from/to edits as times in the given region's zone, takes one duration for all rows,
// and converts both ends into each row's zone. For example, 08:00–17:00 in one zone shows a 9-hour
// duration on every row, while each row's start and end follow its own local offset.
void SelectActiveHoursWizardPage::updateActiveHours(const QString& region)
{
    // With no regions there are no rows, and the dataChanged range below would end at row -1.
    if (!m_rowZones.empty()) {
        const TimeZone zone(region.toStdString());
        const QTime from = m_fromEdit->time();
        const QTime to = m_toEdit->time();
        const Time fromTime(from.hour(), from.minute(), from.second(), zone);
        const Time toTime(to.hour(), to.minute(), to.second(), zone);
        const QString duration = QString::fromStdString(toTime - fromTime);
        // One change notice for the whole column pair instead of one per
        // cell: the proxy re-sorts and re-filters on each notice.
        {
            const QSignalBlocker blocker(m_regionModel);
            for (int row = 0; row < m_regionModel->rowCount(); ++row) {
                const TimeZone& rowZone = m_rowZones[static_cast<std::size_t>(row)];
                m_regionModel->item(row, ActiveHoursColumn)
                    ->setText(QStringLiteral("%1 - %2").arg(QString::fromStdString(fromTime.getLocalTime(rowZone)),
                                                            QString::fromStdString(toTime.getLocalTime(rowZone))));
                m_regionModel->item(row, DurationColumn)->setText(duration);
            }
        }
        emit m_regionModel->dataChanged(m_regionModel->index(0, ActiveHoursColumn),
                                        m_regionModel->index(m_regionModel->rowCount() - 1, DurationColumn));
    }
    m_regionTable->resizeColumnsToContents();
}

// Keeps from no later than to: moving from to 18:00 while to is 17:00 also sets to 18:00, a
// zero-length span. That setTime fires toTimeChanged, which updates the table once more before
// this call does.
void SelectActiveHoursWizardPage::fromTimeChanged(const QTime& time)
{
    if (time > m_toEdit->time())
        m_toEdit->setTime(time);
    updateActiveHours(m_regionBox->currentText());
}

// The mirror rule: an end earlier than the start pulls the start back to it.
void SelectActiveHoursWizardPage::toTimeChanged(const QTime& time)
{
    if (time < m_fromEdit->time())
        m_fromEdit->setTime(time);
    updateActiveHours(m_regionBox->currentText());
}

void SelectActiveHoursWizardPage::regionChanged(int index)
{
    updateActiveHours(m_regionBox->itemText(index));
}

// The time and region controls follow the restricted choice. The separator, filter group and table
// stay hidden whenever the database gave no regions, since the table would be empty.
void SelectActiveHoursWizardPage::toggleRestrictedHours(bool state)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{m_fromLabel, m_toLabel, m_regionLabel, m_fromEdit,
                                                          m_toEdit, m_regionBox})
        widget->setVisible(state);
    if (!m_rowZones.empty()) {
        for (QWidget* widget : std::initializer_list<QWidget*>{m_lowerSeparator, m_filterGroup, m_regionTable})
            widget->setVisible(state);
    } else {
        m_lowerSeparator->hide();
        m_filterGroup->hide();
        m_regionTable->hide();
    }
}

// The "*" wildcard on the region column matches every row, undoing either filter.
void SelectActiveHoursWizardPage::showEveryRow()
{
    emit invalidateTableFilter();
    m_filterProxy->setFilterKeyColumn(RegionColumn);
    m_filterProxy->setFilterWildcard(QStringLiteral("*"));
}

// Checking the continent button can fire its toggled handler, which calls back here with the box's
// current index. By then the button is already checked, so the nested call does not recurse again.
void SelectActiveHoursWizardPage::filterTableByContinentActivated(int index)
{
    emit invalidateTableFilter();
    m_continentButton->setChecked(true);
    m_filterProxy->setFilterKeyColumn(RegionColumn);
    m_filterProxy->setFilterRegularExpression(
        QRegularExpression(QStringLiteral("^%1").arg(QRegularExpression::escape(m_continentBox->itemText(index)))));
    m_regionTable->resizeColumnsToContents();
}

void SelectActiveHoursWizardPage::filterTableByTimezoneActivated(int index)
{
    emit invalidateTableFilter();
    m_timeZoneButton->setChecked(true);
    // Filters on the standard abbreviation column, case-sensitively, since abbreviations differ
    // only by case in places such as "ChST" and "CHST".
    m_filterProxy->setFilterKeyColumn(StandardColumn);
    m_filterProxy->setFilterCaseSensitivity(Qt::CaseSensitive);
    m_filterProxy->setFilterFixedString(m_timeZoneBox->itemText(index));
    m_regionTable->resizeColumnsToContents();
}

// Checking a filter button applies that filter from its box's current entry; unchecking it shows
// every row again.
void SelectActiveHoursWizardPage::toggleFilterTableByContinent(bool state)
{
    if (state)
        filterTableByContinentActivated(m_continentBox->currentIndex());
    else
        showEveryRow();
}

void SelectActiveHoursWizardPage::toggleFilterTableByTimezone(bool state)
{
    if (state)
        filterTableByTimezoneActivated(m_timeZoneBox->currentIndex());
    else
        showEveryRow();
}

// Always clears first; when the group is turned on, the filter of whichever button is checked is
// applied again. With neither button checked, every row stays visible.
void SelectActiveHoursWizardPage::toggleTableFilter(bool state)
{
    showEveryRow();
    if (!state)
        return;
    if (m_continentButton->isChecked())
        filterTableByContinentActivated(m_continentBox->currentIndex());
    else if (m_timeZoneButton->isChecked())
        filterTableByTimezoneActivated(m_timeZoneBox->currentIndex());
}

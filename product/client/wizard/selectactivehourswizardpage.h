#pragma once

#include <vector>

#include <QTime>
#include <QWizardPage>

#include "temporal.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QTimeEdit;

// A daily window of hours in a time-zone region, with a table that shows
// the window in the local time of every region of the table.
class SelectActiveHoursWizardPage : public QWizardPage {
    Q_OBJECT

public:
    explicit SelectActiveHoursWizardPage(QWidget* parent);

    // Back keeps the user's choices.
    void cleanupPage() override;

signals:
    void invalidateTableFilter();

public slots:
    void toggleRestrictedHours(bool state);
    void fromTimeChanged(const QTime& time);
    void toTimeChanged(const QTime& time);
    void regionChanged(int index);
    void toggleTableFilter(bool state);
    void toggleFilterTableByContinent(bool state);
    void toggleFilterTableByTimezone(bool state);
    void filterTableByContinentActivated(int index);
    void filterTableByTimezoneActivated(int index);

private:
    void updateActiveHours(const QString& region);
    void showEveryRow();

    QRadioButton* m_unrestrictedButton;
    QRadioButton* m_restrictedButton;
    QLabel* m_fromLabel;
    QLabel* m_upperSeparator;
    QLabel* m_lowerSeparator;
    QLabel* m_toLabel;
    QLabel* m_regionLabel;
    QTimeEdit* m_fromEdit;
    QTimeEdit* m_toEdit;
    QComboBox* m_regionBox;
    QGroupBox* m_filterGroup;
    QRadioButton* m_continentButton;
    QComboBox* m_continentBox;
    QRadioButton* m_timeZoneButton;
    QComboBox* m_timeZoneBox;
    QTableView* m_regionTable;
    QStandardItemModel* m_regionModel;
    QSortFilterProxyModel* m_filterProxy;
    // The zone of each model row, built once: every time change shows the
    // window in all of them.
    std::vector<TimeZone> m_rowZones;
};

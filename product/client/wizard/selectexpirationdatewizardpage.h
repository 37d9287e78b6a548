#pragma once

#include <QDate>
#include <QWizardPage>

class QCalendarWidget;
class QRadioButton;

// The day from which the key no longer opens: a preset offset from today or
// a day picked in the calendar, never earlier than tomorrow.
class SelectExpirationDateWizardPage : public QWizardPage {
    Q_OBJECT

public:
    explicit SelectExpirationDateWizardPage(QWidget* parent);

    // Back keeps the user's choice.
    void cleanupPage() override;

public slots:
    void toggleOneWeekExpirationDate(bool state);
    void toggleTwoWeeksExpirationDate(bool state);
    void toggleOneMonthExpirationDate(bool state);
    void toggleThreeMonthsExpirationDate(bool state);
    void toggleSixMonthsExpirationDate(bool state);
    void toggleNineMonthsExpirationDate(bool state);
    void toggleOneYearExpirationDate(bool state);
    void toggleTwoYearsExpirationDate(bool state);
    void toggleThreeYearsExpirationDate(bool state);
    void toggleFourYearsExpirationDate(bool state);
    void toggleFiveYearsExpirationDate(bool state);
    void toggleTenYearsExpirationDate(bool state);
    void toggleSelectExpirationDate(bool state);

private:
    // Shows a preset date; the calendar then takes no clicks.
    void selectPreset(bool state, const QDate& date);

    QRadioButton* m_buttons[13];
    QCalendarWidget* m_calendar;
};

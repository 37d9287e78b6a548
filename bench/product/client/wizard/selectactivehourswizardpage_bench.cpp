// The active-hours page: building it (519 regions in a table) and one change
// of the From time, which shows the window again in every region's local
// time. The floor of a change is what any such table pays: resizing the
// 519-row table's columns to their contents; the floor of the construction
// is a bare table of the same 519 x 5 texts, resized alike. Each iteration
// runs ours and the floor; the reported time is ours, the counters give our
// mean, the floor's mean and the ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include <QCoreApplication>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>
#include <QWizard>

#include "selectactivehourswizardpage.h"
#include "wizardtestsupport.h"

namespace {

using Clock = std::chrono::steady_clock;

void Report(benchmark::State& state, Clock::duration ours, Clock::duration floor)
{
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double oursMilliseconds = std::chrono::duration<double, std::milli>(ours).count() / iterations;
    const double floorMilliseconds = std::chrono::duration<double, std::milli>(floor).count() / iterations;
    state.counters["ours_ms"] = oursMilliseconds;
    state.counters["floor_ms"] = floorMilliseconds;
    state.counters["ratio"] = floorMilliseconds > 0 ? oursMilliseconds / floorMilliseconds : 0;
}

// The same texts a page shows, in a bare model and table.
std::unique_ptr<QTableView> BareTable(const QAbstractItemModel& shown)
{
    auto view = std::make_unique<QTableView>();
    auto* model = new QStandardItemModel(shown.rowCount(), shown.columnCount(), view.get());
    for (int row = 0; row < shown.rowCount(); ++row)
        for (int column = 0; column < shown.columnCount(); ++column)
            model->setItem(row, column, new QStandardItem(shown.index(row, column).data().toString()));
    view->setModel(model);
    view->resizeColumnsToContents();
    return view;
}

void BM_Construction(benchmark::State& state)
{
    wizardtest::LoadTimeZones();
    Clock::duration oursTotal{};
    Clock::duration floorTotal{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        QWizard wizard;
        auto* page = new SelectActiveHoursWizardPage(&wizard);
        const Clock::duration ours = Clock::now() - start;
        const QAbstractItemModel& shown = *page->findChild<QTableView*>("regions")->model();
        const Clock::time_point floorStart = Clock::now();
        const std::unique_ptr<QTableView> bare = BareTable(shown);
        const Clock::duration floor = Clock::now() - floorStart;
        benchmark::DoNotOptimize(bare.get());
        oursTotal += ours;
        floorTotal += floor;
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
    }
    Report(state, oursTotal, floorTotal);
}

void BM_OneTimeChange(benchmark::State& state)
{
    wizardtest::LoadTimeZones();
    QWizard wizard;
    auto* page = new SelectActiveHoursWizardPage(&wizard);
    wizard.addPage(page);
    wizard.show();
    page->findChild<QRadioButton*>("restrictedHours")->setChecked(true);
    QCoreApplication::processEvents();
    auto* from = page->findChild<QTimeEdit*>("fromTime");
    auto* table = page->findChild<QTableView*>("regions");
    Clock::duration oursTotal{};
    Clock::duration floorTotal{};
    bool early = false;
    for (auto _ : state) {
        early = !early;
        const Clock::time_point start = Clock::now();
        from->setTime(early ? QTime(7, 0) : QTime(9, 30));
        const Clock::duration ours = Clock::now() - start;
        const Clock::time_point floorStart = Clock::now();
        table->resizeColumnsToContents();
        const Clock::duration floor = Clock::now() - floorStart;
        oursTotal += ours;
        floorTotal += floor;
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
    }
    Report(state, oursTotal, floorTotal);
}

BENCHMARK(BM_Construction)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneTimeChange)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// Start-up loads the built-in time-zone table before the first window shows.
// The loader is timed against the date library's own reader of the same
// file, in the same iterations, and both and their ratio are reported.

#include <benchmark/benchmark.h>

#include <chrono>

#include <boost/date_time/local_time/tz_database.hpp>

#include "timezonedatabase.h"
#include "zonetable.h"

namespace {

template <typename Load>
double Seconds(Load const& load)
{
    const auto start = std::chrono::steady_clock::now();
    load();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ours and the baseline alternate within every iteration, so both see the
// same machine state; the iteration's time is ours.
void BM_LoadBuiltInTable(benchmark::State& state)
{
    const TemporaryFile copy(ZoneTableResource());
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        const double oursNow = Seconds([&copy] {
            TimeZoneDatabase database;
            database.loadFromFile(copy.path());
            benchmark::DoNotOptimize(database.getTimeZoneDatabase().time_zone_from_region("Europe/Berlin"));
        });
        baseline += Seconds([&copy] {
            boost::local_time::tz_database database;
            database.load_from_file(copy.path());
            benchmark::DoNotOptimize(database.time_zone_from_region("Europe/Berlin"));
        });
        ours += oursNow;
        state.SetIterationTime(oursNow);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000 * ours / iterations;
    state.counters["boost_reader_ms"] = 1000 * baseline / iterations;
    state.counters["ratio"] = ours / baseline;
}
BENCHMARK(BM_LoadBuiltInTable)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

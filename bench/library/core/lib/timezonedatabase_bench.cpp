// Start-up loads the built-in time-zone table before the first window shows.

#include <benchmark/benchmark.h>

#include "timezonedatabase.h"
#include "zonetable.h"

namespace {

void BM_LoadBuiltInTable(benchmark::State& state)
{
    const TemporaryFile copy(ZoneTableResource());
    for (auto _ : state) {
        TimeZoneDatabase database;
        database.loadFromFile(copy.path());
        benchmark::DoNotOptimize(database.getTimeZoneDatabase().time_zone_from_region("Europe/Berlin"));
    }
}
BENCHMARK(BM_LoadBuiltInTable)->Unit(benchmark::kMillisecond);

}  // namespace

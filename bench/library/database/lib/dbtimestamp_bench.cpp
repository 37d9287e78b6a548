// A folder listing or a revision history reads and shows the dates of
// every row it holds; a large one holds tens of thousands.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <boost/date_time/local_time/posix_time_zone.hpp>
#include <boost/format.hpp>

#include "dbtimestamp.h"

namespace {

constexpr int Count = 100000;

std::vector<std::string> DatabaseTexts()
{
    std::vector<std::string> texts;
    texts.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        texts.push_back((boost::format("%04d-%02d-%02d %02d:%02d:%02d.%06d") % (1970 + i % 60) % (1 + i % 12) %
                         (1 + i % 28) % (i % 24) % (i % 60) % ((i * 7) % 60) % (i % 2 == 0 ? 0 : i))
                            .str());
    }
    return texts;
}

void BM_ParseAndFormatDbText(benchmark::State& state)
{
    const auto texts = DatabaseTexts();
    for (auto _ : state) {
        for (auto const& text : texts) {
            benchmark::DoNotOptimize(DbTimestamp(text).toDbString());
        }
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_ParseAndFormatDbText)->Unit(benchmark::kMillisecond);

void BM_ParseAndFormatLocalText(benchmark::State& state)
{
    const auto texts = DatabaseTexts();
    const DbTimestamp::TimeZonePtr zone(
        new boost::local_time::posix_time_zone("CET+01CEST+01,M3.5.0/02:00,M10.5.0/03:00"));
    for (auto _ : state) {
        for (auto const& text : texts) {
            benchmark::DoNotOptimize(DbTimestamp(text).toLocalRfcString(zone));
        }
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_ParseAndFormatLocalText)->Unit(benchmark::kMillisecond);

}  // namespace

// A folder listing or a revision history reads and shows the dates of
// every row it holds; a large one holds tens of thousands.
//
// BM_ParseAndFormatDbText reads and writes 100,000 database texts through
// DbTimestamp and, in the same iterations, through the floor: the same texts
// read at fixed offsets and written with snprintf, with no validation beyond
// what the bytes force. It reports both and their ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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

int Digits(char const* text, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The least any reader and writer of these texts does: fixed offsets in,
// snprintf out, into a string of its own like ours.
std::string FloorParseAndFormat(std::string const& text)
{
    char const* in = text.c_str();
    const int fraction = text.size() > 20 ? Digits(in + 20, static_cast<int>(text.size()) - 20) : 0;
    char out[32];
    const int length =
        fraction == 0
            ? std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", Digits(in, 4), Digits(in + 5, 2),
                            Digits(in + 8, 2), Digits(in + 11, 2), Digits(in + 14, 2), Digits(in + 17, 2))
            : std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d.%06d", Digits(in, 4), Digits(in + 5, 2),
                            Digits(in + 8, 2), Digits(in + 11, 2), Digits(in + 14, 2), Digits(in + 17, 2), fraction);
    return std::string(out, static_cast<std::size_t>(length));
}

template <typename Work>
double Seconds(std::vector<std::string> const& texts, Work work)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto const& text : texts) {
        benchmark::DoNotOptimize(work(text));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ours and the floor alternate within every iteration, so both see the same
// machine state; the iteration's time is ours.
void BM_ParseAndFormatDbText(benchmark::State& state)
{
    const auto texts = DatabaseTexts();
    double ours = 0;
    double floor = 0;
    for (auto _ : state) {
        const double oursNow = Seconds(texts, [](std::string const& text) { return DbTimestamp(text).toDbString(); });
        floor += Seconds(texts, FloorParseAndFormat);
        ours += oursNow;
        state.SetIterationTime(oursNow);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000 * ours / iterations;
    state.counters["floor_ms"] = 1000 * floor / iterations;
    state.counters["ratio"] = ours / floor;
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_ParseAndFormatDbText)->Unit(benchmark::kMillisecond)->UseManualTime();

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

#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

// The number of pairs a benchmark runs: `pairs`, unless TESSARIN_BENCH_PAIRS
// names another, so that the tests can run a benchmark's windows once
// without waiting for a measurement nobody reads.
inline int Pairs(int pairs)
{
    const char* text = std::getenv("TESSARIN_BENCH_PAIRS");
    const int asked = text != nullptr ? std::atoi(text) : 0;
    return asked > 0 ? asked : pairs;
}

// The size a benchmark measures at: `size`, or a tenth of it when
// TESSARIN_BENCH_SMALL is set, so that the tests can open and close a
// benchmark's windows over a small store: the windows are the same, and a
// large store only costs the sanitizer build time.
inline int Size(int size)
{
    return std::getenv("TESSARIN_BENCH_SMALL") != nullptr ? std::max(1, size / 10) : size;
}

// What one timed run measured, and whether its result came out whole.
// The middle value, the mean of the middle two for an even count; 0 for none.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 != 0)
        return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

struct Timed {
    Clock::duration elapsed{};
    bool whole = true;
};

// Times ours and its floor in every iteration, taking turns at going first,
// so that neither always finds the caches and the allocator as the other
// left them. Each callable does its own set-up, times only its own work and
// returns what it measured. Ours is the iteration time; at the end the
// counters "ours_<unit>" and "floor_<unit>" carry the medians of the pairs,
// "ratio" the median of the pairs' ratios and "pairs" their number: a
// median stands up to the odd pair another process on the machine slowed.
// A run that was not whole stops the benchmark with failure.
template <class Period, class Ours, class Floor>
void RunPaired(benchmark::State& state, const char* unit, const char* failure, Ours ours, Floor floor)
{
    std::vector<double> oursTimes;
    std::vector<double> floorTimes;
    std::vector<double> ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        Timed our;
        Timed base;
        if (oursFirst) {
            our = ours();
            base = floor();
        } else {
            base = floor();
            our = ours();
        }
        if (!our.whole || !base.whole) {
            state.SkipWithError(failure);
            break;
        }
        oursFirst = !oursFirst;
        const double oursTime = std::chrono::duration<double, Period>(our.elapsed).count();
        const double floorTime = std::chrono::duration<double, Period>(base.elapsed).count();
        oursTimes.push_back(oursTime);
        floorTimes.push_back(floorTime);
        if (floorTime > 0)
            ratios.push_back(oursTime / floorTime);
        state.SetIterationTime(std::chrono::duration<double>(our.elapsed).count());
    }
    state.counters[std::string("ours_") + unit] = Median(oursTimes);
    state.counters[std::string("floor_") + unit] = Median(floorTimes);
    state.counters["ratio"] = Median(ratios);
    state.counters["pairs"] = static_cast<double>(oursTimes.size());
}

}  // namespace benchsupport

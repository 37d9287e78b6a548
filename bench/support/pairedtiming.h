#pragma once

#include <algorithm>
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

// What one timed run measured, and whether its result came out whole.
struct Timed {
    Clock::duration elapsed{};
    bool whole = true;
};

// Times ours and its floor in every iteration, taking turns at going first,
// so that neither always finds the caches and the allocator as the other
// left them. Each callable does its own set-up, times only its own work and
// returns what it measured. Ours is the iteration time; at the end the
// counters "ours_<unit>", "floor_<unit>" and "ratio" carry the means and
// their ratio. A run that was not whole stops the benchmark with failure.
template <class Period, class Ours, class Floor>
void RunPaired(benchmark::State& state, const char* unit, const char* failure, Ours ours, Floor floor)
{
    Clock::duration oursTotal{};
    Clock::duration floorTotal{};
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
        oursTotal += our.elapsed;
        floorTotal += base.elapsed;
        state.SetIterationTime(std::chrono::duration<double>(our.elapsed).count());
    }
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double oursMean = std::chrono::duration<double, Period>(oursTotal).count() / iterations;
    const double floorMean = std::chrono::duration<double, Period>(floorTotal).count() / iterations;
    state.counters[std::string("ours_") + unit] = oursMean;
    state.counters[std::string("floor_") + unit] = floorMean;
    state.counters["ratio"] = floorMean > 0 ? oursMean / floorMean : 0;
}

}  // namespace benchsupport

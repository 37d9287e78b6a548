#pragma once

#include <benchmark/benchmark.h>

namespace benchsupport {

// What a Save All benchmark counts per run: the updates the server received
// and every other request that came with them, beside the rows changed.
class RequestTally {
public:
    explicit RequestTally(int updateMajor) : m_updateMajor(updateMajor) {}

    // The requests the server received during one run.
    template <class Requests>
    void add(const Requests& requests)
    {
        for (const auto& request : requests)
            (request.majorOpcode == m_updateMajor ? m_updates : m_others) += 1;
        ++m_runs;
    }

    void report(benchmark::State& state, int rowsChanged) const
    {
        if (m_runs == 0)
            return;
        state.counters["update_requests"] = m_updates / m_runs;
        state.counters["other_requests"] = m_others / m_runs;
        state.counters["rows_changed"] = rowsChanged;
    }

private:
    int m_updateMajor;
    double m_updates = 0;
    double m_others = 0;
    int m_runs = 0;
};

}  // namespace benchsupport

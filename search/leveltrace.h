#pragma once
// The trace of a level: psi over the level's run, reported divided by the sum of |psi| over the
// whole run (times 2500, where the manual check reports psi itself). The run is made once and
// its points kept until the sum is known; a run too long to keep is made a second time.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/fpcheck.h"
#include "search/searchtypes.h"

class LevelTrace {
public:
    // At most this many points are kept (16 MB), from level to level.
    static constexpr std::size_t kKeptPoints = std::size_t(1) << 19;

    // Before a level's run of about `expectedSteps` steps.
    void Start(Extended expectedSteps)
    {
        points.clear();
        // The runs of higher levels are longer: room for half as many more points again spares
        // a new block, and the system's pages to fill it, at almost every level.
        if (expectedSteps > 0 && std::size_t(std::min<Extended>(expectedSteps, kKeptPoints)) > points.capacity())
            points.reserve(std::size_t(std::min<Extended>(expectedSteps * 1.5L, kKeptPoints)));
        allKept = true;
        NormSum = 0;
    }

    // The run's work after every step.
    void Add(Extended psi, Extended r) noexcept
    {
        NormSum = NormSum + std::fabs(psi);
        if (points.size() < points.capacity())
            points.emplace_back(r, psi);
        else
            allKept = false;
    }

    // The trace's reports; `runAgain(work)` makes the level's run again with the given work.
    template <class RunAgain>
    void Report(AutoSearchSink &sink, Extended energy, Extended runEnd, RunAgain &&runAgain) const
    {
        sink.TraceStart(energy, runEnd);
        const auto trace = [&](Extended psi, Extended r) { sink.TracePoint(r, fp::Div(psi, NormSum) * kTraceScale); };
        if (!allKept) {
            runAgain(trace);
            return;
        }
        for (const auto &[r, psi] : points)
            trace(psi, r);
    }

private:
    static constexpr Extended kTraceScale = 2500.0L;
    std::vector<std::pair<Extended, Extended>> points; // (r, psi)
    bool allKept = true;
    Extended NormSum = 0;
};

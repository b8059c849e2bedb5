#pragma once
// A search's reports collected for a caller that wants the list and not the reports one by one:
// the levels in the order recorded, each level's trace when asked for, what the search could not
// list, and the progress it reported last.
#include <optional>
#include <utility>
#include <vector>

#include "search/searchtypes.h"

// The trace of one level: its energy, the end radius of its run and its points (r, y).
struct CollectedTrace {
    Extended Energy = 0;
    Extended RunEnd = 0;
    std::vector<std::pair<Extended, Extended>> Points;
};

class CollectedSearch : public AutoSearchSink {
public:
    // With `keepTraces`, every point of every level's trace is kept as well.
    explicit CollectedSearch(bool keepTraces = false) : keepTraces(keepTraces) {}

    void Progress(Extended percent) override
    {
        LastPercent = percent;
        Reported = true;
    }
    void Gauge(int percent) override { LastGauge = percent; }
    void Level(const FoundLevel &level) override { Levels.push_back(level); }
    void TraceStart(Extended energy, Extended runEnd) override
    {
        if (keepTraces)
            Traces.push_back(CollectedTrace{energy, runEnd, {}});
    }
    void TracePoint(Extended r, Extended y) override
    {
        if (keepTraces)
            Traces.back().Points.emplace_back(r, y);
    }
    void Limits(const SearchLimits &limits) override
    {
        LimitsFound = limits;
        Reported = true;
    }

    std::vector<FoundLevel> Levels;
    std::vector<CollectedTrace> Traces;      // when kept, one for each level
    std::optional<SearchLimits> LimitsFound; // what a search that finished could not list
    Extended LastPercent = -1;
    int LastGauge = -1;
    bool Reported = false; // the search ran: it was not refused before its first report

private:
    bool keepTraces;
};

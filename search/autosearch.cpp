#include "search/autosearch.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "physics/morsespectrum.h"
#include "physics/stepguard.h"
#include "physics/wellrun.h"
#include "platform/core/fpcheck.h"
#include "platform/core/processors.h"
#include "search/autosearchpath.h"
#include "search/leveltrace.h"
#include "search/potentialcache.h"
#include "search/runmethod.h"
#include "search/scanrefine.h"
#include "search/searchlimits.h"
#include "search/searchradii.h"
#include "search/searchrun.h"
#include "search/speculativetrials.h"
#include "search/wellruns.h"
#include "search/workbound.h"

namespace {
// The smallest start radius: StartShift is never negative.
constexpr Extended kNearestStart = kStartRadiusBase;
// ln(1 - (ε/D)^2) is never below ln 2^-64 where it is defined, because 1 - x is at least 2^-64
// for an extended x below 1: so EndBase never exceeds R0 + 64 ln 2 / B (R0 when B < 0).
constexpr Extended kDeepestLog = 44.361419555836499802702855773323L;

// A bound on the radii that any fixed run of the search can reach for these inputs, so that a
// radial step is judged once, before anything is written or drawn.
Extended FarthestRadius(const MorseModel &model, Extended E2)
{
    Extended reach = model.R0;
    if (model.B > 0)
        reach += kDeepestLog / model.B;
    // Every scanned ε lies below E2, so ε/E2 < 1 when E2 > 0; a run needs ε > -0.001 (the start
    // slope fails below), so ε/E2 < 0.001/|E2| when E2 < 0.
    const Extended ratio = E2 > 0 ? 1 : (E2 < 0 ? 0.001L / std::fabs(E2) : 0);
    reach += std::fmax(kResetReach, ratio + kScanReach);
    // Runs whose end lies below their start take no step at all.
    return std::fmax(reach, kNearestStart);
}

// Makes the fixed runs of one search, through the potential table when every run starts at the
// same radius (StartShift = 0), otherwise the plain way. A run takes its start state and its end
// radius and hands back where it stopped.
class Runner {
public:
    Runner(SearchPath path, const MorseModel &model, const TypedStep &step) : model(model), step(step)
    {
        if (path != SearchPath::Plain && model.StartShift == 0)
            cache.emplace();
    }

    // The potential table, when runs share one.
    PotentialCache *Table() { return cache ? &*cache : nullptr; }
    Extended Step() const { return step.Value; }

    template <PsiBound bound, class Work>
    ShootState Run(const ShootState &start, Extended E, Extended REnd, Work &&work)
    {
        RequireBoundedLoop(step, start.R, REnd, kMaxRadialSteps);
        const Extended h = step.Value;
        if (cache) {
            if (cache->Size() == 0 && !cache->Serves(model, start.R, h))
                cache->Start(model, start.R, h);
            if (cache->Serves(model, start.R, h))
                return RunCached<bound>(model, *cache, start, E, h, REnd, work);
        }
        return RunPlain(model, start, E, h, REnd, bound, work);
    }

    // A scan or reset run: the tail at REnd, or where |psi| reached 2.
    Extended Tail(const ShootState &start, Extended E, Extended REnd)
    {
        return Run<PsiBound::Below2>(start, E, REnd, NoWork{}).Psi;
    }

private:
    struct NoWork {
        void operator()(Extended, Extended) const noexcept {}
    };

    const MorseModel &model;
    const TypedStep &step; // the radial step, with its text for the refusal of a step too fine
    std::optional<PotentialCache> cache;
};

// The runs made for H2 and its neighbours (search/runmethod.h): from the fixed start radius with
// the fixed start slope, to the fixed end radii, computed ahead on both cores.
class FixedRuns {
public:
    FixedRuns(SearchPath path, const MorseModel &model, const AutoSearchInput &input)
        : model(model), spaceStep(input.SpaceStep), E2(input.E2), runner(path, model, input.SpaceStep)
    {
        if (path == SearchPath::Speculative)
            ahead.emplace(model, input.SpaceStep, E2, runner.Table(),
                          runner.Table() ? kTableRunsTogether : kPlainRunsTogether, std::min(UsableProcessors(), 2));
    }

    bool Continues(Extended) const { return true; }

    Extended Scan(Extended E, Extended step)
    {
        // The start radius fails first, then the end radius, then the start slope.
        const Extended rStart = StartRadius(model, E);
        const Extended REnd = ScanEndRadius(model, E, E2);
        return ahead ? ahead->ScanTail(E, step) : runner.Tail(StartRun(model, rStart, E), E, REnd);
    }

    Extended Reset(Extended E, Extended coarseStep)
    {
        const Extended rStart = StartRadius(model, E);
        const Extended REnd = ResetEndRadius(model, E);
        return ahead ? ahead->ResetTail(E, coarseStep) : runner.Tail(StartRun(model, rStart, E), E, REnd);
    }

    // The level's run at E - EnergyStep/2 up to the end radius of the scan run at E.
    std::optional<long long> Record(Extended E, Extended EnergyStep, bool stalled, int index, const std::string &label,
                                    const std::set<long long> &recorded, AutoSearchSink &sink)
    {
        const Extended LevelEnergy = E - EnergyStep / 2;
        const Extended REnd = ScanEndRadius(model, E, E2);
        const Extended rStart = StartRadius(model, LevelEnergy);
        const ShootState start = StartRun(model, rStart, LevelEnergy);
        // The level's nodes lie in the allowed region; beyond it psi may cross 0 once more as it
        // runs away from a level that is not hit exactly.
        const Extended outer = OuterTurningPoint(model, LevelEnergy);

        trace.Start((REnd - rStart) / runner.Step() + 2);
        NodeCounter nodes;
        const ShootState stop = runner.Run<PsiBound::AtMost2>(start, LevelEnergy, REnd, [&](Extended psi, Extended r) noexcept {
            trace.Add(psi, r);
            if (r < outer)
                nodes.Add(psi);
        });
        // A small tail of a run that passed |psi| = 2 before the outer turning point was never
        // the level's own tail (near D, where psi grows in the well beyond what the fixed start
        // slope allows for): what the scan took for a level there is none.
        const bool tailSeen = stalled || !(stop.R < outer && std::fabs(stop.Psi) > 2);
        if (!tailSeen || recorded.count(nodes.Count()))
            return std::nullopt;
        // Just under D the fixed end radius lies barely beyond the outer turning point, and a
        // refinement may stall on a jump of the tail from +2 to -2 several per cent of the
        // spacing away from the level (or, with a coarse radial step, anywhere). A level is
        // listed when runs that follow the well find one within 5 % of its spacing.
        if (!ConfirmedByTheWell(LevelEnergy, nodes.Count()))
            return std::nullopt;

        sink.Level(FoundLevel{index, label, LevelEnergy, nodes.Count()});
        trace.Report(sink, LevelEnergy, REnd, [&](auto &&work) {
            runner.Run<PsiBound::AtMost2>(start, LevelEnergy, REnd, work);
        });
        return nodes.Count();
    }

private:
    // How far from a listed level the true one may lie, as a fraction of the spacing to its
    // nearer neighbour: far enough for the top levels of H2 and its neighbours as they have
    // always been listed (within 1.4 % and 3.5 %), near enough that a row names its level.
    static constexpr Extended kListedWithin = 0.05L;

    bool ConfirmedByTheWell(Extended E, long long v)
    {
        const std::optional<Extended> spacing = MorseSpacing(model, v);
        if (!spacing)
            return false;
        const Extended margin = kListedWithin * *spacing;
        return E + margin < model.D && WellRunsBracketALevel(model, E - margin, E + margin, spaceStep, confirming);
    }

    const MorseModel &model;
    const TypedStep &spaceStep;
    Extended E2;
    Runner runner;
    std::optional<SpeculativeTrials> ahead;
    LevelTrace trace;
    PotentialCache confirming; // the potential of the runs that confirm a level
};

SearchEnd SearchWithFixedRuns(SearchPath path, const MorseModel &model, const AutoSearchInput &input,
                              AutoSearchSink &sink)
{
    // Steps that could not carry the radius to the end of a run would never let the search end.
    RequireAdvancingStep(input.SpaceStep, kNearestStart, FarthestRadius(model, input.E2));
    RequireBoundedLoop(input.Step, input.E1, input.E2, kMaxEnergySteps);
    RequireFeasibleSearch(model, input.E1, input.E2, input.Step, input.SpaceStep);

    FixedRuns runs(path, model, input);
    std::set<long long> recorded;
    const SearchEnd end = ScanAndRefine(input, sink, runs, recorded);
    if (end == SearchEnd::Finished)
        sink.Limits(LimitsOfSearch(model, input, recorded, input.E2));
    return end;
}

// A search whose E2 lies above D is the search up to D: no level is bound above it. It ends at
// 100 %, and its limits say that it stopped at D.
class StopsAtDissociation final : public AutoSearchSink {
public:
    StopsAtDissociation(AutoSearchSink &sink, Extended D) : sink(sink), D(D) {}
    void Progress(Extended percent) override { sink.Progress(percent); }
    void Gauge(int percent) override { sink.Gauge(percent); }
    void Level(const FoundLevel &level) override { sink.Level(level); }
    void TraceStart(Extended energy, Extended runEnd) override { sink.TraceStart(energy, runEnd); }
    void TracePoint(Extended r, Extended y) override { sink.TracePoint(r, y); }
    bool StopRequested() override { return sink.StopRequested(); }
    void Limits(const SearchLimits &limits) override
    {
        sink.Progress(100);
        sink.Gauge(100);
        SearchLimits stopped = limits;
        stopped.StoppedAtDissociation = true;
        stopped.StoppedAt = D;
        sink.Limits(stopped);
    }

private:
    AutoSearchSink &sink;
    Extended D;
};

SearchEnd SearchWithWellRuns(SearchPath path, const MorseModel &model, const AutoSearchInput &input,
                             AutoSearchSink &sink)
{
    const WellSearchLayout layout = LayOutWellSearch(model, input.E2, input.SpaceStep);
    RequireBoundedLoop(input.Step, input.E1, input.E2, kMaxEnergySteps);
    RequireFeasibleWellSearch(model, input, layout);

    WellRuns runs(path != SearchPath::Plain, model, input, layout);
    std::set<long long> recorded;
    const SearchEnd end = ScanAndRefine(input, sink, runs, recorded);
    if (end == SearchEnd::Finished)
        sink.Limits(LimitsOfSearch(model, input, recorded, layout.Top));
    return end;
}
} // namespace

SearchEnd AutoSearch(const MorseModel &model, const AutoSearchInput &input, AutoSearchSink &sink)
{
    return AutoSearchOn(SearchPath::Speculative, model, input, sink);
}

SearchEnd AutoSearchOn(SearchPath path, const MorseModel &model, const AutoSearchInput &input,
                       AutoSearchSink &sink, std::optional<RunMethod> method)
{
    if (model.D > 0 && input.E2 > model.D) {
        AutoSearchInput upToD = input;
        upToD.E2 = model.D;
        StopsAtDissociation stopping(sink, model.D);
        return AutoSearchOn(path, model, upToD, stopping, method);
    }
    // A coarse step that could not carry the energy across the interval would never end it.
    RequireAdvancingStep(input.Step, input.E1, input.E2);
    if (method.value_or(ChooseRunMethod(model)) == RunMethod::Fixed)
        return SearchWithFixedRuns(path, model, input, sink);
    return SearchWithWellRuns(path, model, input, sink);
}

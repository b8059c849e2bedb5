#include "search/autosearch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "physics/stepguard.h"
#include "platform/core/fpcheck.h"
#include "platform/core/processors.h"
#include "platform/core/rounding.h"
#include "search/autosearchpath.h"
#include "search/potentialcache.h"
#include "search/searchradii.h"
#include "search/searchrun.h"
#include "search/speculativetrials.h"
#include "search/workbound.h"

namespace {
// A run whose tail is this small has found a level (the manual check is content with 0.05).
constexpr Extended kLevelTail = 0.0001L;
// The normalised trace reports psi / NormSum * 2500 where the manual check reports psi.
constexpr Extended kTraceScale = 2500.0L;

// The smallest start radius: StartShift is never negative.
constexpr Extended kNearestStart = kStartRadiusBase;
// ln(1 - (ε/D)^2) is never below ln 2^-64 where it is defined, because 1 - x is at least 2^-64
// for an extended x below 1: so EndBase never exceeds R0 + 64 ln 2 / B (R0 when B < 0).
constexpr Extended kDeepestLog = 44.361419555836499802702855773323L;

// A bound on the radii that any run of the search can reach for these inputs, so that a radial
// step is judged once, before anything is written or drawn.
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

// Makes the runs of one search, through the potential table when every run starts at the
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

// The points of a level's run kept for its trace: at most this many (16 MB); a longer run is
// made a second time instead.
constexpr std::size_t kKeptTracePoints = std::size_t(1) << 19;

// A level accepted at E with the current EnergyStep: the level's report, then its run at the
// level's energy up to the end radius REnd of the scan run at E, reported point by point with
// psi divided by the sum of |psi| over the whole run. The run is made once and its points kept
// until the sum is known; the trace reports the same values as a second run would.
// `points` is the search's buffer for them, kept from level to level.
void RecordLevel(Runner &runner, const MorseModel &model, AutoSearchSink &sink, int index, bool numberedFromE1,
                 Extended E, Extended EnergyStep, Extended REnd, std::vector<std::pair<Extended, Extended>> &points)
{
    const Extended LevelEnergy = E - EnergyStep / 2;
    sink.Level(FoundLevel{index, (numberedFromE1 ? "+" : "") + std::to_string(index), LevelEnergy});

    const Extended rStart = StartRadius(model, LevelEnergy);
    const ShootState start = StartRun(model, rStart, LevelEnergy);
    sink.TraceStart(LevelEnergy, REnd);

    points.clear(); // (r, psi)
    const Extended expectedSteps = (REnd - rStart) / runner.Step() + 2;
    if (expectedSteps > 0)
        points.reserve(std::size_t(std::min<Extended>(expectedSteps, kKeptTracePoints)));
    bool allKept = true;
    Extended NormSum = 0;
    runner.Run<PsiBound::AtMost2>(start, LevelEnergy, REnd, [&](Extended psi, Extended r) noexcept {
        NormSum = NormSum + std::fabs(psi);
        if (points.size() < points.capacity())
            points.emplace_back(r, psi);
        else
            allKept = false;
    });
    const auto trace = [&](Extended psi, Extended r) { sink.TracePoint(r, fp::Div(psi, NormSum) * kTraceScale); };
    if (allKept) {
        for (const auto &[r, psi] : points)
            trace(psi, r);
        return;
    }
    runner.Run<PsiBound::AtMost2>(start, LevelEnergy, REnd, trace);
}

int GaugeValue(Extended percent)
{
    const std::int64_t rounded = Round(percent);
    return int(rounded < INT_MIN ? INT_MIN : (rounded > INT_MAX ? INT_MAX : rounded));
}
} // namespace

int SignOf(Extended x)
{
    if (x > 0)
        return 1;
    if (x < 0)
        return -1;
    return 0; // zero, or a value unordered with 0
}

SearchEnd AutoSearch(const MorseModel &model, const AutoSearchInput &input, AutoSearchSink &sink)
{
    return AutoSearchOn(SearchPath::Speculative, model, input, sink);
}

SearchEnd AutoSearchOn(SearchPath path, const MorseModel &model, const AutoSearchInput &input,
                       AutoSearchSink &sink)
{
    const Extended E1 = input.E1;
    const Extended E2 = input.E2;
    const Extended coarseStep = input.Step.Value;

    // Steps that could not carry the energy across the interval or the radius to the end of a
    // run would never let the search end.
    RequireAdvancingStep(input.Step, E1, E2);
    RequireAdvancingStep(input.SpaceStep, kNearestStart, FarthestRadius(model, E2));
    RequireBoundedLoop(input.Step, E1, E2, kMaxEnergySteps);
    RequireFeasibleSearch(model, E1, E2, input.Step, input.SpaceStep);

    Runner runner(path, model, input.SpaceStep);
    std::optional<SpeculativeTrials> ahead;
    if (path == SearchPath::Speculative)
        ahead.emplace(model, input.SpaceStep, E2, runner.Table(),
                      runner.Table() ? kTableRunsTogether : kPlainRunsTogether, std::min(UsableProcessors(), 2));
    Extended E = E1;
    Extended EnergyStep = coarseStep;
    int PrevSign = 1; // the tail's sign below the lowest level
    bool Refining = false;
    Extended ResumeEnergy = 0;
    int recorded = 0;
    std::vector<std::pair<Extended, Extended>> tracePoints;

    while (E < E2) {
        const Extended percent = fp::Checked(fp::Div(E, E2) * 100);
        sink.Progress(percent);
        sink.Gauge(GaugeValue(percent));
        if (sink.StopRequested())
            return SearchEnd::Stopped;

        // The start radius fails first, then the end radius, then the start slope.
        const Extended rStart = StartRadius(model, E);
        const Extended REnd = ScanEndRadius(model, E, E2);
        Extended tail = ahead ? ahead->ScanTail(E, EnergyStep) : runner.Tail(StartRun(model, rStart, E), E, REnd);

        // A sign change brackets a level: turn back with a ten times smaller step.
        if (SignOf(tail) != PrevSign) {
            if (!Refining) {
                ResumeEnergy = E + EnergyStep;
                Refining = true;
            }
            EnergyStep = -EnergyStep / 10;
        }

        // A step too small to move E any more ends the refinement: the level is as close as
        // the energy's precision allows.
        const bool stalled = Refining && E + EnergyStep == E;
        if (std::fabs(tail) < kLevelTail || stalled) {
            // A level met without a sign change before it: go on from here, not from an
            // energy left from the previous level.
            if (!Refining)
                ResumeEnergy = E + EnergyStep;
            if (E >= E1)
                RecordLevel(runner, model, sink, recorded++, E1 != 0, E, EnergyStep, REnd, tracePoints);

            E = ResumeEnergy;
            EnergyStep = coarseStep;
            Refining = false;
            const Extended resetStart = StartRadius(model, E);
            const Extended resetEnd = ResetEndRadius(model, E);
            tail = ahead ? ahead->ResetTail(E, EnergyStep) : runner.Tail(StartRun(model, resetStart, E), E, resetEnd);
        }

        PrevSign = SignOf(tail);
        E = E + EnergyStep;
    }
    return SearchEnd::Finished;
}

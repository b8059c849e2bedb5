#include "search/fixedruns.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "physics/morsespectrum.h"
#include "physics/wellrun.h"
#include "platform/core/processors.h"
#include "search/batchrun.h"
#include "search/scanrefine.h"
#include "search/welltail.h"

namespace {
// The smallest start radius: StartShift is never negative.
constexpr Extended kNearestStart = kStartRadiusBase;
// ln(1 - (ε/D)^2) is never below ln 2^-64 where it is defined, because 1 - x is at least 2^-64
// for an extended x below 1: so EndBase never exceeds R0 + 64 ln 2 / B (R0 when B < 0).
constexpr Extended kDeepestLog = 44.361419555836499802702855773323L;

// How far from a listed level the true one may lie, as a fraction of the spacing to its nearer
// neighbour: far enough for the top levels of H2 and its neighbours as they have always been
// listed (within 1.4 % and 3.5 %), near enough that a row names its level.
constexpr Extended kListedWithin = 0.05L;

// A bound on the radii that any original run of the search can reach for these inputs, so that a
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

// Where the runs that confirm a level at energies up to E start: kWallDepth e-folds inside the
// wall. Where every original run starts at one radius (StartShift = 0), the radii of the original
// runs, that radius and then h after h, are the radii of the search's potential table: the
// confirming runs start on the last of them not beyond the wall's depth, and read the table the
// scan has already filled (or, the plain way, values computed at the same radii). The index of
// the start among those radii is returned beside it.
std::pair<Extended, std::size_t> ConfirmingStart(const MorseModel &model, Extended E, Extended h)
{
    const Extended wall = WallStartRadius(model, E);
    if (model.StartShift != 0 || !(kStartRadiusBase <= wall) || !std::isfinite(wall))
        return {wall, 0};
    Extended r = kStartRadiusBase;
    std::size_t index = 0;
    for (Extended next = r + h; next <= wall && next != r; next = next + h) {
        r = next;
        ++index;
    }
    return {r, index};
}

// Whether runs that follow the well see a level between E1 and E2 (E1 < E2 < D): their tails
// differ in sign, or one of them is small. False where the tails cannot be judged. `shared`, when
// given, is the search's potential table from kStartRadiusBase with the step h; otherwise
// `own` is started anew for the two runs (kept by the caller, its memory serves call after call).
bool WellRunsBracketALevel(const MorseModel &model, Extended E1, Extended E2, const TypedStep &radialStep,
                           PotentialCache *shared, PotentialCache &own)
{
    const Extended h = radialStep.Value;
    auto [start, first] = ConfirmingStart(model, E2, h);
    const Extended farthest = start + kWellReach;
    const WellRunPlan plans[2] = {PlanWellRun(model, E1, start, farthest), PlanWellRun(model, E2, start, farthest)};
    // Both runs start at the same radius with the same step: they read the potential from one
    // table, value for value what each would compute itself.
    PotentialCache *table = shared;
    if (!(shared && shared->Serves(model, kStartRadiusBase, h) && first < shared->Size())) {
        own.Start(model, start, h);
        table = &own;
        first = 0;
    }
    int signs[2];
    int k = 0;
    for (const WellRunPlan &plan : plans) {
        const Extended E = k == 0 ? E1 : E2;
        if (!std::isfinite(plan.End))
            return false;
        RequireBoundedLoop(radialStep, plan.Start, plan.End, kMaxRadialSteps);
        table->Reach(model, plan.End);
        std::optional<Extended> tail = TailOnTable(model, *table, first, plan, E, h);
        if (!tail) { // past the table, or to raise the failure of a step
            const Extended *values = table->Values() + first;
            const std::size_t known = table->Size() - first;
            tail = RunWellFollowing(
                       model, plan, E, h,
                       [&](std::size_t step, Extended r) { return step < known ? values[step] : Potential(model, r); },
                       [](Extended, Extended) noexcept {})
                       .Tail;
        }
        if (std::fabs(*tail) < scan::kLevelTail)
            return true;
        signs[k++] = SignOf(*tail);
    }
    return signs[0] != signs[1];
}

struct NoWork {
    void operator()(Extended, Extended) const noexcept {}
};
} // namespace

OriginalRunner::OriginalRunner(SearchPath path, const MorseModel &model, const TypedStep &radialStep)
    : model(model), radialStep(radialStep)
{
    if (path != SearchPath::Plain && model.StartShift == 0)
        cache.emplace();
}

template <PsiBound bound, class Work>
ShootState OriginalRunner::Run(const ShootState &start, Extended E, Extended REnd, Work &&work)
{
    RequireBoundedLoop(radialStep, start.R, REnd, kMaxRadialSteps);
    const Extended h = radialStep.Value;
    if (cache) {
        if (cache->Size() == 0 && !cache->Serves(model, start.R, h))
            cache->Start(model, start.R, h);
        if (cache->Serves(model, start.R, h))
            return RunCached<bound>(model, *cache, start, E, h, REnd, work);
    }
    return RunPlain(model, start, E, h, REnd, bound, work);
}

Extended OriginalRunner::Tail(const OriginalRun &run, Extended E)
{
    return Run<PsiBound::Below2>(run.Start, E, run.End, NoWork{}).Psi;
}

OriginalH2Runs::Layout OriginalH2Runs::LayOut(const MorseModel &model, const AutoSearchInput &input)
{
    // Steps that could not carry the radius to the end of a run would never let the search end.
    RequireAdvancingStep(input.RadialStep, kNearestStart, FarthestRadius(model, input.E2));
    RequireBoundedLoop(input.CoarseStep, input.E1, input.E2, kMaxEnergySteps);
    return {};
}

// The original runs computed ahead on both cores, along the search's path.
OriginalH2Runs::OriginalH2Runs(SearchPath path, const MorseModel &model, const AutoSearchInput &input, const Layout &)
    : model(model), radialStep(input.RadialStep), E2(input.E2), runner(path, model, input.RadialStep)
{
    if (path == SearchPath::Speculative)
        ahead.emplace(model, input.RadialStep, E2, runner.Table(),
                      runner.Table() ? kTableRunsTogether : kPlainRunsTogether, std::min(UsableProcessors(), 2));
}

// The runs computed ahead raise the failures of their start in the same order.
Extended OriginalH2Runs::Scan(Extended E, Extended step)
{
    if (ahead)
        return ahead->ScanTail(E, step);
    return runner.Tail(FailFirstWhereTheOriginalFails(model, E, [&](Extended e) { return ScanEndRadius(model, e, E2); }),
                       E);
}

Extended OriginalH2Runs::Reset(Extended E, Extended coarseStep)
{
    if (ahead)
        return ahead->ResetTail(E, coarseStep);
    return runner.Tail(FailFirstWhereTheOriginalFails(model, E, [&](Extended e) { return ResetEndRadius(model, e); }), E);
}

std::optional<long long> OriginalH2Runs::Judge(const LevelCandidate &candidate, const RecordedVs &recorded)
{
    const Extended E = candidate.Energy();
    const Extended REnd = ScanEndRadius(model, candidate.E, E2);
    const OriginalRun run = FailFirstWhereTheOriginalFails(model, E, [REnd](Extended) { return REnd; });
    // The level's nodes lie in the allowed region; beyond it psi may cross 0 once more as it
    // runs away from a level that is not hit exactly.
    const Extended outer = OuterTurningPoint(model, E);

    trace.Start((REnd - run.Start.R) / runner.Step() + 2);
    NodeCounter nodes;
    const ShootState stop = runner.Run<PsiBound::AtMost2>(run.Start, E, REnd, [&](Extended psi, Extended r) noexcept {
        trace.Add(psi, r);
        if (r < outer)
            nodes.Add(psi);
    });
    // A small tail of a run that passed |psi| = 2 before the outer turning point was never the
    // level's own tail (near D, where psi grows in the well beyond what the original start slope
    // allows for): what the scan took for a level there is none.
    const bool tailSeen = candidate.Stalled || !(stop.R < outer && std::fabs(stop.Psi) > 2);
    if (!tailSeen || recorded.count(nodes.Count()))
        return std::nullopt;
    // Just under D the original end radius lies barely beyond the outer turning point, and a
    // refinement may stall on a jump of the tail from +2 to -2 several per cent of the spacing
    // away from the level (or, with a coarse radial step, anywhere). A level is listed when runs
    // that follow the well find one within 5 % of its spacing.
    if (!ConfirmedByTheWell(E, nodes.Count()))
        return std::nullopt;
    levelEnergy = E;
    levelRun = run;
    return nodes.Count();
}

void OriginalH2Runs::ReportTrace(AutoSearchSink &sink)
{
    trace.Report(sink, levelEnergy, levelRun.End, [&](auto &&work) {
        runner.Run<PsiBound::AtMost2>(levelRun.Start, levelEnergy, levelRun.End, work);
    });
}

bool OriginalH2Runs::ConfirmedByTheWell(Extended E, long long v)
{
    const std::optional<Extended> spacing = MorseSpacing(model, v);
    if (!spacing)
        return false;
    const Extended margin = kListedWithin * *spacing;
    return E + margin < model.D &&
           WellRunsBracketALevel(model, E - margin, E + margin, radialStep, runner.Table(), confirming);
}

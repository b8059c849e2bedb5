#include "search/fixedruns.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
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

// The two runs that follow the well from E1 and E2 (E1 < E2 < D), laid out: their energies, their
// plans and the potential table both read from the index `first` on.
struct BracketingRuns {
    Extended Energies[2];
    WellRunPlan Plans[2];
    PotentialCache *Table;
    std::size_t First;

    // The farthest radius they reach; +infinity where a tail could not be judged.
    Extended Farthest() const { return std::fmax(Plans[0].End, Plans[1].End); }
};

// `shared`, when given, is the search's potential table from kStartRadiusBase with the step h;
// otherwise `own` is started anew for the two runs (kept by the caller, its memory serves call
// after call).
BracketingRuns LayOutBracketingRuns(const MorseModel &model, Extended E1, Extended E2, Extended h,
                                    PotentialCache *shared, PotentialCache &own)
{
    auto [start, first] = ConfirmingStart(model, E2, h);
    const Extended farthest = start + kWellReach;
    // Both runs start at the same radius with the same step: they read the potential from one
    // table, value for value what each would compute itself.
    PotentialCache *table = shared;
    if (!(shared && shared->Serves(model, kStartRadiusBase, h) && first < shared->Size())) {
        own.Start(model, start, h);
        table = &own;
        first = 0;
    }
    return {{E1, E2}, {PlanWellRun(model, E1, start, farthest), PlanWellRun(model, E2, start, farthest)}, table, first};
}

// Grows the runs' table over every radius they reach, so that making them only reads it; within
// the room made for it while another run reads the table.
void GrowTheirTable(const MorseModel &model, const BracketingRuns &runs, bool withinRoom)
{
    for (const WellRunPlan &plan : runs.Plans) {
        if (!std::isfinite(plan.End))
            continue;
        if (withinRoom)
            runs.Table->ReachWithinRoom(model, plan.End);
        else
            runs.Table->Reach(model, plan.End);
    }
}

// Whether the runs see a level between their energies: their tails differ in sign, or one of them
// is small. False where the tails cannot be judged.
bool SeeALevel(const MorseModel &model, const BracketingRuns &runs, const TypedStep &radialStep)
{
    const Extended h = radialStep.Value;
    int signs[2];
    for (int k = 0; k < 2; ++k) {
        const WellRunPlan &plan = runs.Plans[k];
        const Extended E = runs.Energies[k];
        if (!std::isfinite(plan.End))
            return false;
        RequireBoundedLoop(radialStep, plan.Start, plan.End, kMaxRadialSteps);
        std::optional<Extended> tail = TailOnTable(model, *runs.Table, runs.First, plan, E, h);
        if (!tail) { // past the table, or to raise the failure of a step
            const Extended *values = runs.Table->Values() + runs.First;
            const std::size_t known = runs.Table->Size() - runs.First;
            tail = RunWellFollowing(
                       model, plan, E, h,
                       [&](std::size_t step, Extended r) { return step < known ? values[step] : Potential(model, r); },
                       [](Extended, Extended) noexcept {})
                       .Tail;
        }
        if (std::fabs(*tail) < scan::kLevelTail)
            return true;
        signs[k] = SignOf(*tail);
    }
    return signs[0] != signs[1];
}

// The runs that confirm a level v found at E: from 5 % of its spacing below E to as much above,
// nothing where that reaches D.
std::optional<BracketingRuns> LayOutConfirmation(const MorseModel &model, Extended E, long long v, Extended h,
                                                 PotentialCache *shared, PotentialCache &own)
{
    const std::optional<Extended> spacing = MorseSpacing(model, v);
    if (!spacing)
        return std::nullopt;
    const Extended margin = kListedWithin * *spacing;
    if (!(E + margin < model.D))
        return std::nullopt;
    return LayOutBracketingRuns(model, E - margin, E + margin, h, shared, own);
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

void OriginalRunner::Prepare(Extended start, Extended REnd)
{
    if (!cache)
        return;
    const Extended h = radialStep.Value;
    if (cache->Size() == 0 && !cache->Serves(model, start, h))
        cache->Start(model, start, h);
    if (cache->Serves(model, start, h))
        cache->Reach(model, REnd);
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
    if (path != SearchPath::Speculative)
        return;
    if (UsableProcessors() > 1)
        helper.emplace();
    ahead.emplace(model, input.RadialStep, E2, runner.Table(), runner.Table() ? kTableRunsTogether : kPlainRunsTogether,
                  helper ? &*helper : nullptr);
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

ShootState OriginalH2Runs::RunLevel(const OriginalRun &run, Extended E, Extended outer, NodeCounter &nodes)
{
    trace.Start((run.End - run.Start.R) / runner.Step() + 2);
    return runner.Run<PsiBound::AtMost2>(run.Start, E, run.End, [&](Extended psi, Extended r) noexcept {
        trace.Add(psi, r);
        if (r < outer)
            nodes.Add(psi);
    });
}

std::optional<long long> OriginalH2Runs::Judge(const LevelCandidate &candidate, const RecordedVs &recorded)
{
    const Extended E = candidate.Energy();
    const Extended REnd = ScanEndRadius(model, candidate.E, E2);
    const OriginalRun run = FailFirstWhereTheOriginalFails(model, E, [REnd](Extended) { return REnd; });
    // The level's nodes lie in the allowed region; beyond it psi may cross 0 once more as it
    // runs away from a level that is not hit exactly.
    const Extended outer = OuterTurningPoint(model, E);

    NodeCounter nodes;
    ShootState stop;
    // With a helper, the well's confirmation of the level the exact spectrum puts nearest E is made
    // beside the level's run, whose node count almost always names that level. Each keeps its
    // failure, raised only where the runs made one after the other would raise it.
    std::optional<long long> early;
    bool earlyConfirmed = false;
    std::exception_ptr earlyFailure;
    if (helper && (early = NearestMorseLevel(model, E))) {
        // The level's run reads the search's table, grown here first; the confirmation grows it
        // meanwhile within the room made for it here, so that no value the run reads moves.
        runner.Prepare(run.Start.R, run.End);
        std::optional<BracketingRuns> bracketing;
        try {
            bracketing = LayOutConfirmation(model, E, *early, radialStep.Value, runner.Table(), confirming);
        } catch (...) {
            earlyFailure = std::current_exception();
        }
        if (bracketing && std::isfinite(bracketing->Farthest())) {
            try {
                bracketing->Table->MakeRoom(bracketing->Farthest());
            } catch (const std::bad_alloc &) {
                // Without the room the confirmation computes the potential past it itself.
            }
        }
        std::exception_ptr levelFailure;
        helper->Share(2, [&](std::size_t part) noexcept {
            try {
                if (part == 0) {
                    stop = RunLevel(run, E, outer, nodes);
                } else if (bracketing) {
                    GrowTheirTable(model, *bracketing, true);
                    earlyConfirmed = SeeALevel(model, *bracketing, radialStep);
                }
            } catch (...) {
                (part == 0 ? levelFailure : earlyFailure) = std::current_exception();
            }
        });
        if (levelFailure)
            std::rethrow_exception(levelFailure);
    } else {
        stop = RunLevel(run, E, outer, nodes);
    }
    // A small tail of a run that passed |psi| = 2 before the outer turning point was never the
    // level's own tail (near D, where psi grows in the well beyond what the original start slope
    // allows for): what the scan took for a level there is none.
    const bool tailSeen = candidate.Stalled || !(stop.R < outer && std::fabs(stop.Psi) > 2);
    const long long v = nodes.Count();
    if (!tailSeen || recorded.count(v))
        return std::nullopt;
    // Just under D the original end radius lies barely beyond the outer turning point, and a
    // refinement may stall on a jump of the tail from +2 to -2 several per cent of the spacing
    // away from the level (or, with a coarse radial step, anywhere). A level is listed when runs
    // that follow the well find one within 5 % of its spacing.
    if (early == v && earlyFailure)
        std::rethrow_exception(earlyFailure);
    if (!(early == v ? earlyConfirmed : ConfirmedByTheWell(E, v)))
        return std::nullopt;
    levelEnergy = E;
    levelRun = run;
    return v;
}

void OriginalH2Runs::ReportTrace(AutoSearchSink &sink)
{
    trace.Report(sink, levelEnergy, levelRun.End, [&](auto &&work) {
        runner.Run<PsiBound::AtMost2>(levelRun.Start, levelEnergy, levelRun.End, work);
    });
}

bool OriginalH2Runs::ConfirmedByTheWell(Extended E, long long v)
{
    const std::optional<BracketingRuns> runs =
        LayOutConfirmation(model, E, v, radialStep.Value, runner.Table(), confirming);
    if (!runs)
        return false;
    GrowTheirTable(model, *runs, false);
    return SeeALevel(model, *runs, radialStep);
}

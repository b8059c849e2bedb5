#include "search/wellruns.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "physics/morsespectrum.h"
#include "platform/core/fpcheck.h"
#include "search/searchradii.h"
#include "search/welltail.h"

namespace {
// Halvings of the energy interval that find the highest energy whose tail can be judged.
constexpr int kTopHalvings = 64;

// A search that follows the well reads the potential from its table: 8-9 ns a step, measured
// like the figures of search/workbound.cpp on the lab's molecules and on heavy wells with fine
// steps.
constexpr Extended kWellStepSeconds = 8.5e-9L;
// A level costs about as much as this many runs to its end radius: its refinement makes some
// forty runs, most of which stop soon after the outer turning point, and its own run goes to the
// end. Measured 18-21 on I2, a heavy deep well and fine radial steps, without drawing; drawing
// its trace (a pixel a step) is counted apart, as for the original runs.
constexpr Extended kWellRunsPerLevel = 20;
// The scan's energies are sampled at most this many times to estimate their runs.
constexpr int kScanSamples = 256;

WellSearchLayout LayOutWellSearch(const MorseModel &model, Extended E2, const TypedStep &radialStep)
{
    WellSearchLayout layout;
    // Deep enough for the highest energy tried, and so for every lower one.
    layout.Start = WallStartRadius(model, std::clamp<Extended>(E2, 0, model.D));
    layout.Farthest = layout.Start + kWellReach;
    RequireAdvancingStep(radialStep, layout.Start, std::isfinite(layout.Farthest) ? layout.Farthest : layout.Start);
    Extended low = 0, high = model.D;
    if (!std::isfinite(PlanWellRun(model, low, layout.Start, layout.Farthest).End))
        high = low;
    for (int i = 0; i < kTopHalvings && high > low; ++i) {
        const Extended middle = low + (high - low) / 2;
        if (middle == low || middle == high)
            break;
        (std::isfinite(PlanWellRun(model, middle, layout.Start, layout.Farthest).End) ? low : high) = middle;
    }
    layout.Top = low;
    return layout;
}

// Where the original run at E would fail, a run that follows the well fails too.
void FailFirstAsTheOriginalScan(const MorseModel &model, Extended E, Extended E2)
{
    FailFirstWhereTheOriginalFails(model, E, [&](Extended e) { return ScanEndRadius(model, e, E2); });
}

} // namespace

SearchWork EstimateWellSearchWork(const MorseModel &model, const AutoSearchInput &input,
                                  const WellSearchLayout &layout)
{
    SearchWork work;
    const Extended h = input.RadialStep.Value;
    const Extended top = std::fmin(input.E2, layout.Top);
    const Extended energies = top > input.E1 ? std::ceil((top - input.E1) / input.CoarseStep.Value) : 0;
    if (energies > 0) {
        // A scan run stops soon after the outer turning point, where psi runs away.
        const int samples = int(std::fmin(energies, kScanSamples));
        Extended sampled = 0;
        for (int i = 0; i < samples; ++i) {
            const Extended E = input.E1 + (top - input.E1) * (i + 0.5L) / samples;
            const WellRunPlan plan = PlanWellRun(model, E, layout.Start, layout.Farthest);
            const Extended end = std::isfinite(plan.NodesUpTo) ? plan.NodesUpTo : layout.Farthest;
            sampled += (end - layout.Start) / h;
            work.LongestRun = std::max(work.LongestRun, (std::fmin(plan.End, layout.Farthest) - layout.Start) / h);
        }
        work.Scan = sampled / samples * energies;
    }
    if (const std::optional<long long> highest = HighestBoundLevel(model)) {
        for (long long v = 0; v <= *highest; ++v) {
            const Extended E = MorseEnergy(model, v);
            if (E >= top)
                break;
            if (E < input.E1)
                continue;
            const WellRunPlan plan = PlanWellRun(model, E, layout.Start, layout.Farthest);
            work.Refinement +=
                (kWellRunsPerLevel + kDrawingRunCost) * (std::fmin(plan.End, layout.Farthest) - layout.Start) / h;
        }
    }
    return work;
}

WellRuns::Layout WellRuns::Preflight(const MorseModel &model, const AutoSearchInput &input)
{
    const WellSearchLayout layout = LayOutWellSearch(model, input.E2, input.RadialStep);
    RequireBoundedLoop(input.CoarseStep, input.E1, input.E2, kMaxEnergySteps);
    const SearchWork work = EstimateWellSearchWork(model, input, layout);
    if (!(work.Total() * kWellStepSeconds <= kSecondsAllowed))
        RefuseSearchTooLong(input, work);
    return layout;
}

WellRuns::WellRuns(SearchPath path, const MorseModel &model, const AutoSearchInput &input, const Layout &layout)
    : model(model), radialStep(input.RadialStep), E2(input.E2), layout(layout)
{
    if (path != SearchPath::Plain) {
        cache.emplace();
        cache->Start(model, layout.Start, radialStep.Value);
    }
}

WellRunPlan WellRuns::Plan(Extended E) const
{
    WellRunPlan plan = PlanWellRun(model, E, layout.Start, layout.Farthest);
    if (!std::isfinite(plan.End)) { // just above the top while refining the last level
        plan.End = layout.Farthest;
        plan.NodesUpTo = std::fmin(plan.NodesUpTo, plan.End);
    }
    return plan;
}

template <class Work>
WellRunResult WellRuns::Run(Extended E, const WellRunPlan &plan, Work &&work)
{
    RequireBoundedLoop(radialStep, plan.Start, plan.End, kMaxRadialSteps);
    const Extended h = radialStep.Value;
    if (!cache)
        return RunWellFollowing(model, plan, E, h, work);
    cache->Reach(model, plan.End);
    const Extended *values = cache->Values();
    const std::size_t known = cache->Size();
    return RunWellFollowing(
        model, plan, E, h,
        [&](std::size_t k, Extended r) { return k < known ? values[k] : Potential(model, r); }, work);
}

Extended WellRuns::Scan(Extended E, Extended)
{
    FailFirstAsTheOriginalScan(model, E, E2);
    const WellRunPlan plan = Plan(E);
    if (!cache)
        return Run(E, plan, [](Extended, Extended) noexcept {}).Tail;
    RequireBoundedLoop(radialStep, plan.Start, plan.End, kMaxRadialSteps);
    cache->Reach(model, plan.End);
    if (const std::optional<Extended> tail = TailOnTable(model, *cache, 0, plan, E, radialStep.Value))
        return *tail;
    return Run(E, plan, [](Extended, Extended) noexcept {}).Tail; // to raise its failure, or past the table
}

std::optional<long long> WellRuns::Judge(const LevelCandidate &candidate, const RecordedVs &recorded)
{
    const Extended E = candidate.Energy();
    FailFirstAsTheOriginalScan(model, E, E2);
    // Half a step above the last energy scanned the tail may reach beyond the farthest radius:
    // such a level is too close to D to be judged.
    const WellRunPlan plan = PlanWellRun(model, E, layout.Start, layout.Farthest);
    if (!std::isfinite(plan.End))
        return std::nullopt;

    trace.Start((plan.End - plan.Start) / radialStep.Value + 2);
    const WellRunResult result = Run(E, plan, [&](Extended psi, Extended r) noexcept { trace.Add(psi, r); });
    if (recorded.count(result.Nodes))
        return std::nullopt;
    levelEnergy = E;
    levelPlan = plan;
    return result.Nodes;
}

void WellRuns::ReportTrace(AutoSearchSink &sink)
{
    trace.Report(sink, levelEnergy, levelPlan.End, [&](auto &&work) { Run(levelEnergy, levelPlan, work); });
}

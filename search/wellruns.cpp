#include "search/wellruns.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/fpcheck.h"
#include "search/scanrefine.h"
#include "search/searchradii.h"

namespace {
// Halvings of the energy interval that find the highest energy whose tail can be judged.
constexpr int kTopHalvings = 64;
} // namespace

WellSearchLayout LayOutWellSearch(const MorseModel &model, Extended E2, const TypedStep &spaceStep)
{
    WellSearchLayout layout;
    // Deep enough for the highest energy tried, and so for every lower one.
    layout.Start = WallStartRadius(model, std::clamp<Extended>(E2, 0, model.D));
    layout.Farthest = layout.Start + kWellReach;
    RequireAdvancingStep(spaceStep, layout.Start, std::isfinite(layout.Farthest) ? layout.Farthest : layout.Start);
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

void RequireIntegrableEnergy(const MorseModel &model, Extended E, Extended E2)
{
    StartRadius(model, E);
    ScanEndRadius(model, E, E2);
    StartSlope(model, E);
}

std::optional<Extended> TailOnTable(const MorseModel &model, const PotentialCache &table, const WellRunPlan &plan,
                                    Extended E, Extended h)
{
    const Extended *values = table.Values();
    const Extended *radii = table.Radii();
    const std::size_t known = table.Size();
    // The steps run while the radius where they begin lies below the outer turning point, then
    // below the end: the radii only grow, so those are index ranges of the table.
    const std::size_t outer = std::size_t(std::lower_bound(radii, radii + known, plan.Outer) - radii);
    const std::size_t end = std::size_t(std::lower_bound(radii, radii + known, plan.End) - radii);
    if (end == known && !(table.RadiusAfter(known) >= plan.End))
        return std::nullopt; // the run goes past the table
    const Extended massFactor = model.MassFactor;
    Extended psi = 0;
    Extended dpsi = kWellStartSlope;
    Extended size = 0;
    std::size_t k = 0;
    for (; k < std::min(outer, end); ++k) {
        EulerStep(values[k], E, massFactor, h, psi, dpsi);
        const Extended magnitude = std::fabs(psi);
        size = magnitude > size ? magnitude : size; // not fmax: a library call for extended values
    }
    const Extended stop = size > 0 ? kRunStop * size : kRunStop;
    for (; k < end && std::fabs(psi) < stop; ++k)
        EulerStep(values[k], E, massFactor, h, psi, dpsi);
    if (!std::isfinite(psi) || !std::isfinite(dpsi))
        return std::nullopt; // made again one step at a time, to raise what the step raises
    return size > 0 ? psi / size : psi;
}

bool WellRunsBracketALevel(const MorseModel &model, Extended E1, Extended E2, const TypedStep &spaceStep,
                           PotentialCache &table)
{
    const Extended start = WallStartRadius(model, E2);
    const Extended farthest = start + kWellReach;
    const WellRunPlan plans[2] = {PlanWellRun(model, E1, start, farthest), PlanWellRun(model, E2, start, farthest)};
    // Both runs start at the same radius with the same step: they read the potential from one
    // table, value for value what each would compute itself.
    table.Start(model, start, spaceStep.Value);
    int signs[2];
    int k = 0;
    for (const WellRunPlan &plan : plans) {
        const Extended E = k == 0 ? E1 : E2;
        if (!std::isfinite(plan.End))
            return false;
        RequireBoundedLoop(spaceStep, plan.Start, plan.End, kMaxRadialSteps);
        table.Reach(model, plan.End);
        const Extended *values = table.Values();
        const std::size_t known = table.Size();
        const Extended tail =
            RunWellFollowing(
                model, plan, E, spaceStep.Value,
                [&](std::size_t step, Extended r) { return step < known ? values[step] : Potential(model, r); },
                [](Extended, Extended) noexcept {})
                .Tail;
        if (std::fabs(tail) < scan::kLevelTail)
            return true;
        signs[k++] = SignOf(tail);
    }
    return signs[0] != signs[1];
}

WellRuns::WellRuns(bool table, const MorseModel &model, const AutoSearchInput &input, const WellSearchLayout &layout)
    : model(model), spaceStep(input.SpaceStep), E1(input.E1), E2(input.E2), coarseStep(input.Step.Value),
      layout(layout)
{
    if (table) {
        cache.emplace();
        cache->Start(model, layout.Start, spaceStep.Value);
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
    RequireBoundedLoop(spaceStep, plan.Start, plan.End, kMaxRadialSteps);
    const Extended h = spaceStep.Value;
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
    RequireIntegrableEnergy(model, E, E2);
    const WellRunPlan plan = Plan(E);
    if (!cache)
        return Run(E, plan, [](Extended, Extended) noexcept {}).Tail;
    RequireBoundedLoop(spaceStep, plan.Start, plan.End, kMaxRadialSteps);
    cache->Reach(model, plan.End);
    if (const std::optional<Extended> tail = TailOnTable(model, *cache, plan, E, spaceStep.Value))
        return *tail;
    return Run(E, plan, [](Extended, Extended) noexcept {}).Tail; // to raise its failure, or past the table
}

std::optional<long long> WellRuns::Record(Extended E, Extended EnergyStep, bool, int index, const std::string &label,
                                          const std::set<long long> &recorded, AutoSearchSink &sink)
{
    const Extended LevelEnergy = E - EnergyStep / 2;
    RequireIntegrableEnergy(model, LevelEnergy, E2);
    // Half a step above the last energy scanned the tail may reach beyond the farthest radius:
    // such a level is too close to D to be judged.
    const WellRunPlan plan = PlanWellRun(model, LevelEnergy, layout.Start, layout.Farthest);
    if (!std::isfinite(plan.End))
        return std::nullopt;

    trace.Start((plan.End - plan.Start) / spaceStep.Value + 2);
    const WellRunResult result = Run(LevelEnergy, plan, [&](Extended psi, Extended r) noexcept { trace.Add(psi, r); });
    if (recorded.count(result.Nodes))
        return std::nullopt;

    sink.Level(FoundLevel{index, label, LevelEnergy, result.Nodes});
    trace.Report(sink, LevelEnergy, plan.End, [&](auto &&work) { Run(LevelEnergy, plan, work); });
    return result.Nodes;
}

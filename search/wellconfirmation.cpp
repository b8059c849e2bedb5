#include "search/wellconfirmation.h"

#include <cmath>
#include <optional>
#include <utility>

#include "physics/morsespectrum.h"
#include "search/scanrefine.h"
#include "search/welltail.h"

namespace {
// How far from a listed level the true one may lie, as a fraction of the spacing to its nearer
// neighbour: far enough for the top levels of H2 and its neighbours as they have always been
// listed (within 1.4 % and 3.5 %), near enough that a row names its level.
constexpr Extended kListedWithin = 0.05L;
// A start this many e-folds inside the wall shifts a level by a part in e^20 of its spacing.
constexpr Extended kLeastConfirmingDepth = 10;

// Where the runs that confirm a level at energies up to E start: kWallDepth e-folds inside the
// wall. Where every original run starts at one radius (StartShift = 0), the radii of the original
// runs, that radius and then h after h, are the radii of the search's potential table: the
// confirming runs start on the last of them not beyond the wall's depth, and read the table the
// scan has already filled (or, the plain way, values computed at the same radii). The index of
// the start among those radii is returned beside it. Near D the wall's depth lies inside the
// original start: the runs start on the table's first radius where that still lies
// kLeastConfirmingDepth e-folds inside the wall (H2's top levels: 13), else on radii of their own
// (nothing is returned for the index then).
std::pair<Extended, std::optional<std::size_t>> ConfirmingStart(const MorseModel &model, Extended E, Extended h)
{
    const Extended wall = WallStartRadius(model, E);
    if (model.StartShift != 0 || !std::isfinite(wall))
        return {wall, std::nullopt};
    if (!(kStartRadiusBase <= wall)) {
        if (kStartRadiusBase <= WallStartRadius(model, E, kLeastConfirmingDepth))
            return {kStartRadiusBase, std::size_t(0)};
        return {wall, std::nullopt};
    }
    Extended r = kStartRadiusBase;
    std::size_t index = 0;
    for (Extended next = r + h; next <= wall && next != r; next = next + h) {
        r = next;
        ++index;
    }
    return {r, index};
}

// The runs from E1 and E2 (E1 < E2 < D), on the table that LayOutConfirmation names.
BracketingRuns LayOutBracketingRuns(const MorseModel &model, Extended E1, Extended E2, Extended h,
                                    PotentialCache *shared, PotentialCache &own)
{
    const auto [start, onTheSearchsRadii] = ConfirmingStart(model, E2, h);
    const Extended farthest = start + kWellReach;
    // Both runs start at the same radius with the same step: they read the potential from one
    // table, value for value what each would compute itself. The search's table serves them only
    // where they start on its radii: from a radius of their own, its values would be those of a
    // potential moved aside, and past its end the runs would compute the potential where they
    // stand, a jump that misjudges the tail (with steps so fine that the table ends in the well).
    std::size_t first = onTheSearchsRadii.value_or(0);
    PotentialCache *table = shared;
    if (!(onTheSearchsRadii && shared && shared->Serves(model, kStartRadiusBase, h) && first < shared->Size())) {
        own.Start(model, start, h);
        table = &own;
        first = 0;
    }
    return {{E1, E2}, {PlanWellRun(model, E1, start, farthest), PlanWellRun(model, E2, start, farthest)}, table, first};
}
} // namespace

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


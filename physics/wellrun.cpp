#include "physics/wellrun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/core/fpcheck.h"

namespace {
constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();

// sqrt(MassFactor (V(r) - E)) where V > E, else 0: how fast psi grows or dies at r, per A.
Extended DecayRate(const MorseModel &model, Extended E, Extended r)
{
    const Extended excess = MorseValue(model, r) - E;
    return excess > 0 ? std::sqrt(model.MassFactor * excess) : 0;
}

// The WKB exponent is summed in slices of at most a tenth of an e-fold, and never wider than a
// hundredth of the well's width 1/B near the turning point, where the rate starts from 0. Both
// walls are reached in a few hundred slices.
constexpr Extended kEfoldSlice = 0.1L;
constexpr Extended kWidthSlice = 0.01L;
constexpr int kMostSlices = 1000000;
// A slow tail (a shallow or narrow well) reaches many well widths beyond the outer turning point,
// where the potential has settled at D and its rate hardly changes: from this many widths on, a
// slice may be as wide as a hundredth of its distance from there, so that such a tail is summed
// in a few thousand slices instead of millions. No level of the lab's molecules reaches so far.
constexpr Extended kSettledWidths = 20;
} // namespace

Extended InnerTurningPoint(const MorseModel &model, Extended E)
{
    if (!(E > 0))
        return model.R0;
    return model.R0 - std::log(1 + std::sqrt(E / model.D)) / model.B;
}

Extended OuterTurningPoint(const MorseModel &model, Extended E)
{
    if (!(E > 0))
        return model.R0;
    if (!(E < model.D))
        return kInfinity;
    return model.R0 - std::log(1 - std::sqrt(E / model.D)) / model.B;
}

Extended WallStartRadius(const MorseModel &model, Extended E, Extended depth)
{
    const Extended widest = kWidthSlice / model.B;
    Extended r = InnerTurningPoint(model, E);
    Extended exponent = 0;
    for (int i = 0; i < kMostSlices && exponent < depth; ++i) {
        const Extended rate = DecayRate(model, E, r);
        const Extended slice = rate > 0 ? std::fmin(widest, kEfoldSlice / rate) : widest;
        exponent += slice * DecayRate(model, E, r - slice / 2);
        r -= slice;
    }
    return r;
}

WellRunPlan PlanWellRun(const MorseModel &model, Extended E, Extended start, Extended farthest, Extended tailDepth)
{
    WellRunPlan plan;
    plan.Start = start;
    plan.Outer = OuterTurningPoint(model, E);
    plan.End = kInfinity;
    const Extended settled = plan.Outer + kSettledWidths / model.B;
    Extended r = plan.Outer;
    Extended exponent = 0;
    for (int i = 0; i < kMostSlices && r <= farthest; ++i) {
        if (exponent >= tailDepth) {
            plan.End = r;
            break;
        }
        const Extended widest = std::fmax(kWidthSlice / model.B, kWidthSlice * (r - settled));
        const Extended rate = DecayRate(model, E, r);
        const Extended slice = rate > 0 ? std::fmin(widest, kEfoldSlice / rate) : widest;
        exponent += slice * DecayRate(model, E, r + slice / 2);
        r += slice;
        ++plan.Slices;
    }
    plan.NodesUpTo = plan.Outer + (plan.End - plan.Outer) / 2;
    return plan;
}

Extended StepShiftOfLevel(const MorseModel &model, Extended E, Extended h)
{
    constexpr int kSamples = 400;
    const Extended inner = InnerTurningPoint(model, E);
    const Extended outer = OuterTurningPoint(model, E);
    if (!(outer > inner) || !std::isfinite(outer))
        return 0;
    const Extended width = (outer - inner) / kSamples;
    Extended cubes = 0;
    for (int i = 0; i < kSamples; ++i) {
        const Extended excess = E - MorseValue(model, inner + (i + 0.5L) * width);
        if (excess > 0) {
            const Extended k = std::sqrt(model.MassFactor * excess);
            cubes += k * k * k * width;
        }
    }
    return -h * h / 24 * cubes / std::numbers::pi_v<Extended>;
}

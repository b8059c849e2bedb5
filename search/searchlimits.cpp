#include "search/searchlimits.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/morsespectrum.h"
#include "physics/wellrun.h"

namespace {
// A level this close to either end of the interval (as a fraction of its spacing) may fall on
// either side of it in the computed spectrum: it is neither counted as missing nor blamed.
constexpr Extended kEdgeFraction = 0.05L;
// A radial step that lowers a listed level by more than this part of its spacing is noted, with
// a step that keeps it below the second (the shift goes with the square of the step).
constexpr Extended kNotedStepShift = 0.01L;
constexpr Extended kWantedStepShift = 0.005L;
// Beyond this many levels the spectrum is not walked level by level.
constexpr long long kMostLevelsWalked = 1000000;

// The largest 1, 2 or 5 times a power of ten that is not above x: a step easy to type.
Extended RoundStepDown(Extended x)
{
    const Extended power = std::pow(10.0L, std::floor(std::log10(x)));
    for (const Extended digit : {5.0L, 2.0L, 1.0L})
        if (digit * power <= x)
            return digit * power;
    return power;
}

} // namespace

SearchLimits LimitsOfSearch(const MorseModel &model, const AutoSearchInput &input, const std::set<long long> &listed,
                            Extended top)
{
    SearchLimits limits;
    limits.Listed = static_cast<long long>(listed.size());
    const std::optional<long long> highest = HighestBoundLevel(model);
    if (!highest) {
        limits.WellHoldsNoLevel = true;
        return limits;
    }
    limits.LowestLevel = MorseEnergy(model, 0);
    if (*highest > kMostLevelsWalked)
        return limits;
    const long long highestListed = listed.empty() ? -1 : *listed.rbegin();
    Extended closest = std::numeric_limits<Extended>::infinity();
    for (long long v = 0; v <= *highest; ++v) {
        const Extended E = MorseEnergy(model, v);
        if (E < input.E1 || E >= input.E2)
            continue;
        ++limits.LevelsInInterval;
        const Extended spacing = *MorseSpacing(model, v);
        if (listed.count(v) || E - input.E1 < kEdgeFraction * spacing || input.E2 - E < kEdgeFraction * spacing)
            continue;
        if (E >= top || (spacing >= input.CoarseStep.Value && v > highestListed)) {
            ++limits.NearDissociation;
        } else {
            ++limits.PassedOver;
            closest = std::fmin(closest, spacing);
        }
    }
    if (limits.PassedOver > 0)
        limits.CoarseStepToFind = RoundStepDown(closest / 2);
    for (const long long v : listed) {
        if (v <= *highest)
            limits.StepShift =
                std::fmax(limits.StepShift, -StepShiftOfLevel(model, MorseEnergy(model, v), input.RadialStep.Value));
    }
    if (limits.StepShift > kNotedStepShift)
        limits.RadialStepToFind = RoundStepDown(input.RadialStep.Value * std::sqrt(kWantedStepShift / limits.StepShift));
    return limits;
}

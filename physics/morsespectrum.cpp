#include "physics/morsespectrum.h"

#include <cmath>

Extended MorseQuantum(const MorseModel &model)
{
    return 2 * model.B * std::sqrt(model.D / model.MassFactor);
}

std::optional<long long> HighestBoundLevel(const MorseModel &model)
{
    const Extended w = MorseQuantum(model);
    if (!(w > 0) || !(model.D > 0) || !std::isfinite(w))
        return std::nullopt;
    // The largest v with v + 1/2 < 2D/w.
    const Extended top = 2 * model.D / w - 0.5L;
    if (!(top < 1e18L))
        return std::nullopt;
    const long long v = static_cast<long long>(std::ceil(top)) - 1;
    if (v < 0)
        return std::nullopt;
    return v;
}

Extended MorseEnergy(const MorseModel &model, long long v)
{
    const Extended w = MorseQuantum(model);
    const Extended u = v + 0.5L;
    return w * u - w * w * u * u / (4 * model.D);
}

std::optional<MorseLevel> NearestMorseLevel(const MorseModel &model, Extended E)
{
    const std::optional<long long> highest = HighestBoundLevel(model);
    if (!highest)
        return std::nullopt;
    // Invert E = w u - w^2 u^2 / (4D) on the rising branch: u = (2D/w) (1 - sqrt(1 - E/D)).
    const Extended w = MorseQuantum(model);
    const Extended fraction = 1 - E / model.D;
    const Extended u = 2 * model.D / w * (1 - std::sqrt(fraction > 0 ? fraction : 0));
    const Extended guess = std::floor(u - 0.5L);
    MorseLevel best{-1, 0};
    for (Extended candidate = guess - 1; candidate <= guess + 2; candidate += 1) {
        const long long v = candidate < 0 ? 0 : (candidate > *highest ? *highest : static_cast<long long>(candidate));
        const Extended energy = MorseEnergy(model, v);
        if (best.v < 0 || std::fabs(energy - E) < std::fabs(best.energy - E))
            best = MorseLevel{v, energy};
    }
    return best;
}

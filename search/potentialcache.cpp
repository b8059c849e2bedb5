#include "search/potentialcache.h"

#include <cmath>

namespace {
// Equal as numbers and in the sign of a zero: a -0 parameter can give a -0 potential.
bool Same(Extended a, Extended b) { return a == b && std::signbit(a) == std::signbit(b); }
} // namespace

void PotentialCache::Start(const MorseModel &model, Extended start, Extended h)
{
    bound = true;
    rStart = start;
    step = h;
    R0 = model.R0;
    B = model.B;
    D = model.D;
    values.clear();
    values.reserve(std::size_t(1) << 16);
    radii.clear();
    radii.reserve(std::size_t(1) << 16);
}

bool PotentialCache::Serves(const MorseModel &model, Extended start, Extended h) const
{
    return bound && Same(start, rStart) && Same(h, step) && Same(model.R0, R0) && Same(model.B, B) &&
           Same(model.D, D);
}

void PotentialCache::Reach(const MorseModel &model, Extended REnd)
{
    for (Extended next = NextRadius(); next < REnd && values.size() < capacity; next = next + step) {
        const Extended v = MorseValue(model, next);
        if (!std::isfinite(v))
            return;
        values.push_back(v);
        radii.push_back(next);
    }
}

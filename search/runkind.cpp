#include "search/runkind.h"

#include <cmath>

#include "physics/morsespectrum.h"
#include "physics/wellrun.h"
#include "platform/core/errors.h"
#include "search/potentialcache.h"
#include "search/searchrun.h"

namespace {
// The probes step as the default search does; the size of psi in the well hardly depends on it.
constexpr Extended kProbeStep = 0.0001L;
// Levels at least this fraction of D below D are probed: the original runs never claimed the
// last few levels under the dissociation energy.
constexpr Extended kProbedBinding = 0.01L;
// A well with more levels than this is far from H2 (17): the original runs were never meant for it.
constexpr long long kMostProbedLevels = 60;

// The largest |psi| of the original run at E up to the outer turning point, or at least kRunStop
// once it reaches it. The runs of one molecule read the potential from one table when they all
// start at the same radius.
Extended OriginalRunSize(const MorseModel &model, PotentialCache &table, Extended E)
{
    const Extended outer = OuterTurningPoint(model, E);
    const ShootState start = StartRun(model, StartRadius(model, E), E);
    Extended size = 0;
    // Not fmax: a library call for extended values.
    const auto measure = [&size](Extended psi, Extended) noexcept {
        const Extended magnitude = std::fabs(psi);
        size = magnitude > size ? magnitude : size;
    };
    if (model.StartShift == 0) {
        if (table.Size() == 0)
            table.Start(model, start.R, kProbeStep);
        RunCached<PsiBound::Below2>(model, table, start, E, kProbeStep, outer, measure);
    } else {
        RunPlain(model, start, E, kProbeStep, outer, PsiBound::Below2, measure);
    }
    return size;
}
} // namespace

RunKind ChooseRunKind(const MorseModel &model)
{
    if (!(model.B > 0 && model.D > 0 && model.M > 0) || !std::isfinite(model.MassFactor))
        return RunKind::OriginalH2; // no well to follow: the original runs fail as they always have
    const std::optional<long long> highest = HighestBoundLevel(model);
    if (!highest || *highest >= kMostProbedLevels)
        return RunKind::WellFollowing;
    try {
        PotentialCache table;
        for (long long v = 0; v <= *highest; ++v) {
            const Extended E = MorseEnergy(model, v);
            if (model.D - E < kProbedBinding * model.D)
                break;
            const Extended size = OriginalRunSize(model, table, E);
            if (!(size >= kOriginalLeastSize && size < kRunStop))
                return RunKind::WellFollowing;
        }
    } catch (const Exception &) {
        return RunKind::WellFollowing;
    }
    return RunKind::OriginalH2;
}

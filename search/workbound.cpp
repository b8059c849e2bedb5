#include "search/workbound.h"

#include <algorithm>
#include <cmath>

#include "platform/core/errors.h"
#include "platform/core/fpcheck.h"
#include "physics/morsespectrum.h"
#include "physics/wellrun.h"
#include "search/searchtypes.h"
#include "search/potentialcache.h"
#include "search/searchradii.h"

namespace {
// What one integration step costs, measured on the 2-core x86-64 machine the program is built
// on (RelWithDebInfo, shared with other work, so rather slow than fast): the default H2 search
// (about 21 million steps over the potential table) takes 0.85 s, the same search computing
// each potential 6.4 s, and a manual check at 0.27 eV (12,101 steps, one pixel each) 4 ms.
// Half a minute is then about 750 million, 120 million and 85 million steps.
constexpr Extended kTableStepSeconds = 40e-9L;
constexpr Extended kPlainStepSeconds = 250e-9L;
constexpr Extended kManualStepSeconds = 350e-9L;

// A refinement walks at most ten steps of one size, and one more for rounding, before the sign
// changes back and the step shrinks tenfold. The tail falls below 0.0001 after a few such
// reversals (the default search needs 26 runs a level in all); six are allowed for. A radial
// step coarse enough to keep the tail from ever getting small makes runs too short to matter.
constexpr Extended kRunsPerReversal = 11;
constexpr Extended kReversalsAllowed = 6;
// More trial energies than this (a tenth of the default coarse step over the default interval)
// are many.
constexpr Extended kManyTrialEnergies = 10000;
// Levels beyond the Morse spectrum that the grid of radii may bring into the interval.
constexpr Extended kSpareLevels = 3;

// The number of steps of a run at E from its start to the scan end radius; negative when the
// run at E fails, which ends the search there. Cheap enough for a million trial energies.
Extended ScanRunSteps(const MorseModel &model, Extended E, Extended E2, Extended h)
{
    if (!(E + 0.001L > 0))
        return -1; // the start slope's logarithm fails
    try {
        const Extended start = model.StartShift == 0 ? kStartRadiusBase : StartRadius(model, E);
        const Extended end = ScanEndRadius(model, E, E2);
        return std::max<Extended>(0, (end - start) / h + 1);
    } catch (const EMathError &) {
        return -1;
    }
}

// The Morse oscillator's quantum, or nothing (0) when the model has no such spectrum.
Extended SpectrumQuantum(const MorseModel &model)
{
    const Extended w = MorseQuantum(model);
    return model.B > 0 && model.D > 0 && model.MassFactor > 0 && std::isfinite(w) && w > 0 ? w : 0;
}

// The lowest v whose level E_v = w (v + 1/2) - w^2 (v + 1/2)^2 / (4 D) is not below E.
Extended FirstLevelFrom(const MorseModel &model, Extended w, Extended E)
{
    if (!(E > 0))
        return 0;
    const Extended top = 2 * model.D / w; // v + 1/2 of the dissociation energy
    const Extended x = E >= model.D ? top : top * (1 - std::sqrt(1 - E / model.D));
    return std::max<Extended>(0, std::ceil(x - 0.5L));
}

// How often psi can change sign on a run at E from r1 to r2, for a model without a Morse
// spectrum: the phase of sqrt(MassFactor (E - V)) over the radii where it is real, over pi.
Extended Oscillations(const MorseModel &model, Extended E, Extended r1, Extended r2)
{
    constexpr int kSamples = 2000;
    const Extended dr = (r2 - r1) / kSamples;
    Extended phase = 0;
    for (int i = 0; i < kSamples; ++i) {
        const Extended r = r1 + (i + 0.5L) * dr;
        const Extended k2 = model.MassFactor * (E - MorseValue(model, r));
        if (k2 > 0 && std::isfinite(k2))
            phase += std::sqrt(k2) * dr;
    }
    return phase / 3.14159265358979323846L;
}

[[noreturn]] void RefuseStep(const TypedStep &step, RefusalReason reason, Extended steps)
{
    throw Refusal(reason, step.Text, step.Value, steps);
}
} // namespace

SearchWork EstimateSearchWork(const MorseModel &model, Extended E1, Extended E2, Extended coarseStep, Extended h)
{
    SearchWork work;
    Extended energies = 0;
    Extended top = E1; // above every energy the scan and its refinements try
    // The trial energies of the scan, added up as the search adds them.
    for (Extended E = E1; E < E2; E = E + coarseStep) {
        const Extended steps = ScanRunSteps(model, E, E2, h);
        if (steps < 0)
            break;
        top = E + coarseStep;
        work.Scan += steps;
        work.LongestRun = std::max(work.LongestRun, steps);
        ++energies;
    }
    if (energies == 0)
        return work;

    // After a level the scan resumes two coarse steps above the sign change that led to it, so
    // at most every other trial energy brings a level, each refined with runs no longer than
    // the longest. The levels are also those of the Morse spectrum in the interval, whose runs
    // reach no farther than the scan run one coarse step above them, and a few spare ones;
    // without such a spectrum, as many as the wave function has half-waves at the top energy.
    const Extended maxLevels = std::floor(energies / 2) + 1;
    Extended levels = maxLevels;
    Extended levelRuns = maxLevels * work.LongestRun;
    if (const Extended w = SpectrumQuantum(model); w > 0) {
        Extended spectrumRuns = kSpareLevels * work.LongestRun;
        Extended count = 0;
        for (Extended v = FirstLevelFrom(model, w, E1); count < maxLevels; ++v, ++count) {
            if (!(v + 0.5L < 2 * model.D / w && v < 1e18L))
                break; // past the top of the spectrum
            const Extended level = MorseEnergy(model, static_cast<long long>(v));
            if (!(level < E2 && level < model.D))
                break;
            const Extended steps = ScanRunSteps(model, level + coarseStep, E2, h);
            spectrumRuns += steps < 0 ? work.LongestRun : std::min(steps, work.LongestRun);
        }
        if (count + kSpareLevels < maxLevels && spectrumRuns < levelRuns) {
            levels = count + kSpareLevels;
            levelRuns = spectrumRuns;
        }
    } else {
        const Extended start = model.StartShift == 0 ? kStartRadiusBase : 0;
        const Extended count = std::ceil(Oscillations(model, top, start, start + work.LongestRun * h));
        if (std::isfinite(count) && count + kSpareLevels < maxLevels) {
            levels = count + kSpareLevels;
            levelRuns = levels * work.LongestRun;
        }
    }
    // Per level: the refinement, the normalisation run, the drawing run and the reset run,
    // which reaches 0.4 A farther than a scan run may.
    const Extended runsPerLevel = kRunsPerReversal * kReversalsAllowed + 2 + kDrawingRunCost;
    work.Refinement = runsPerLevel * levelRuns + levels * 0.4L / h;
    return work;
}

Extended SearchStepBudget(const MorseModel &model, const SearchWork &work)
{
    // Runs from one start radius read the potential from the shared table, as far as it reaches.
    const bool table = model.StartShift == 0 && work.LongestRun <= Extended(PotentialCache::kCapacity);
    const Extended perStep = table ? kTableStepSeconds : kPlainStepSeconds;
    return kSecondsAllowed / perStep;
}

Extended CheckStepBudget() { return kSecondsAllowed / kManualStepSeconds; }

void RequireFeasibleSearch(const MorseModel &model, Extended E1, Extended E2, const TypedStep &coarseStep,
                           const TypedStep &radialStep)
{
    const SearchWork work = EstimateSearchWork(model, E1, E2, coarseStep.Value, radialStep.Value);
    if (work.Total() <= SearchStepBudget(model, work))
        return;
    RefuseSearchTooLong(AutoSearchInput{E1, E2, coarseStep, radialStep}, work);
}

void RefuseSearchTooLong(const AutoSearchInput &input, const SearchWork &work)
{
    // A coarse step finer than a tenth of the default's over the default interval is the
    // likelier cause when it makes the scan the larger part; a finer radial step lengthens both.
    const bool manyEnergies = (input.E2 - input.E1) / input.CoarseStep.Value > kManyTrialEnergies;
    RefuseStep(manyEnergies && work.Scan > work.Refinement ? input.CoarseStep : input.RadialStep,
               RefusalReason::SearchTooLong, work.Total());
}

void RequireFeasibleCheck(Extended rStart, Extended rEnd, const TypedStep &step)
{
    const Extended steps = (rEnd - rStart) / step.Value;
    if (steps > CheckStepBudget())
        RefuseStep(step, RefusalReason::CheckTooLong, steps);
}

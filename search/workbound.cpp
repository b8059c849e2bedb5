#include "search/workbound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/errors.h"
#include "platform/core/exponential.h"
#include "platform/core/fpcheck.h"
#include "physics/morsespectrum.h"
#include "physics/wellrun.h"
#include "search/autosearch.h"
#include "search/potentialcache.h"
#include "search/wellruns.h"

namespace {
// What one integration step costs, measured on the 2-core x86-64 machine the program is built
// on (RelWithDebInfo, shared with other work, so rather slow than fast): the default H2 search
// (about 21 million steps over the potential table) takes 0.85 s, the same search computing
// each potential 6.4 s, and a manual check at 0.27 eV (12,101 steps, one pixel each) 4 ms.
// Half a minute is then about 750 million, 120 million and 85 million steps.
constexpr Extended kSecondsAllowed = 30;
constexpr Extended kTableStepSeconds = 40e-9L;
constexpr Extended kPlainStepSeconds = 250e-9L;
constexpr Extended kManualStepSeconds = 350e-9L;

// The run that draws a level sets a pixel per step: it costs as much as this many scan runs.
constexpr Extended kDrawingRunCost = 9;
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
        const Extended start = model.StartShift == 0 ? 0.09000001L : StartRadius(model, E);
        const Extended end = fp::Checked(EndBase(model, E) + fp::Div(E, E2) + 0.5L);
        return std::max<Extended>(0, (end - start) / h + 1);
    } catch (const EMathError &) {
        return -1;
    }
}

// The Morse oscillator's quantum w = 2 B sqrt(D / MassFactor), or nothing (0) when the model
// has no such spectrum.
Extended SpectrumQuantum(const MorseModel &model)
{
    const Extended w = 2 * model.B * std::sqrt(model.D / model.MassFactor);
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
        const Extended damping = 1 - Exponential(-model.B * (r - model.R0));
        const Extended k2 = model.MassFactor * (E - model.D * (damping * damping));
        if (k2 > 0 && std::isfinite(k2))
            phase += std::sqrt(k2) * dr;
    }
    return phase / 3.14159265358979323846L;
}

// About n, readable and with no decimal separator to choose: two significant digits in the
// largest unit that leaves at least two digits, "950", "36 тыс.", "2100 млн", "19 млрд".
std::string Approximately(Extended n)
{
    static const struct {
        Extended scale;
        const char *word;
    } units[] = {{1e12L, " трлн"}, {1e9L, " млрд"}, {1e6L, " млн"}, {1e3L, " тыс."}, {1, ""}};
    const Extended digitScale = std::pow(10.0L, std::max<Extended>(0, std::floor(std::log10(n)) - 1));
    const Extended rounded = std::round(n / digitScale) * digitScale;
    for (const auto &unit : units) {
        if (rounded / unit.scale >= 10 || unit.scale == 1) {
            char digits[64];
            std::snprintf(digits, sizeof digits, "%.0Lf", rounded / unit.scale);
            return digits + std::string(unit.word);
        }
    }
    return {};
}

// A search that follows the well reads the potential from its table: 8-9 ns a step, measured
// like the figures above on the lab's molecules and on heavy wells with fine steps.
constexpr Extended kWellStepSeconds = 8.5e-9L;
// A level costs about as much as this many runs to its end radius: its refinement makes some
// forty runs, most of which stop soon after the outer turning point, and its own run goes to the
// end. Measured 18-21 on I2, a heavy deep well and fine radial steps, without drawing; drawing
// its trace (a pixel a step) is counted apart, as for the fixed runs.
constexpr Extended kWellRunsPerLevel = 20;
// The scan's energies are sampled at most this many times to estimate their runs.
constexpr int kScanSamples = 256;

[[noreturn]] void RefuseStep(const std::string &stepText, const char *task, Extended steps)
{
    throw Exception("Недопустимый шаг '" + stepText + "': " + task + " около " + Approximately(steps) +
                    " шагов интегрирования, это дольше полуминуты");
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
            const Extended x = v + 0.5L;
            const Extended level = w * x - w * w * x * x / (4 * model.D);
            if (!(level < E2 && level < model.D && x < 2 * model.D / w))
                break;
            const Extended steps = ScanRunSteps(model, level + coarseStep, E2, h);
            spectrumRuns += steps < 0 ? work.LongestRun : std::min(steps, work.LongestRun);
        }
        if (count + kSpareLevels < maxLevels && spectrumRuns < levelRuns) {
            levels = count + kSpareLevels;
            levelRuns = spectrumRuns;
        }
    } else {
        const Extended start = model.StartShift == 0 ? 0.09000001L : 0;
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
    // A coarse step finer than a tenth of the default's over the default interval is the
    // likelier cause when it makes the scan the larger part; a finer radial step lengthens both.
    const bool manyEnergies = (E2 - E1) / coarseStep.Value > kManyTrialEnergies;
    RefuseStep(manyEnergies && work.Scan > work.Refinement ? coarseStep.Text : radialStep.Text, "поиск занял бы",
               work.Total());
}

void RequireFeasibleCheck(Extended rStart, Extended rEnd, const TypedStep &step)
{
    const Extended steps = (rEnd - rStart) / step.Value;
    if (steps > CheckStepBudget())
        RefuseStep(step.Text, "проверка заняла бы", steps);
}

SearchWork EstimateWellSearchWork(const MorseModel &model, const AutoSearchInput &input,
                                  const WellSearchLayout &layout)
{
    SearchWork work;
    const Extended h = input.SpaceStep.Value;
    const Extended top = std::fmin(input.E2, layout.Top);
    const Extended energies = top > input.E1 ? std::ceil((top - input.E1) / input.Step.Value) : 0;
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

void RequireFeasibleWellSearch(const MorseModel &model, const AutoSearchInput &input, const WellSearchLayout &layout)
{
    const SearchWork work = EstimateWellSearchWork(model, input, layout);
    if (work.Total() * kWellStepSeconds <= kSecondsAllowed)
        return;
    const bool manyEnergies = (input.E2 - input.E1) / input.Step.Value > kManyTrialEnergies;
    RefuseStep(manyEnergies && work.Scan > work.Refinement ? input.Step.Text : input.SpaceStep.Text,
               "поиск занял бы", work.Total());
}

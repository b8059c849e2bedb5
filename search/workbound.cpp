#include "search/workbound.h"

#include <algorithm>

#include "search/leveltrace.h"

namespace {
// What each part of the work costs, CPU seconds, measured by bench/workbound_bench on the 2-core
// x86-64 machine the program is built on (RelWithDebInfo, shared with other work): a step over
// the potential table, as the scan makes it (two runs at a time), a step that computes its
// exponential, a WKB slice of a run's layout (two potentials and a square root), a point of a
// wave function drawn into the window's pictures and kept for the report.
constexpr Extended kTableStepSeconds = 4.5e-9L;
constexpr Extended kPlainStepSeconds = 47e-9L;
constexpr Extended kSliceSeconds = 45e-9L;
constexpr Extended kTracePointSeconds = 55e-9L;

// More trial energies than this (a tenth of the default coarse step over the default interval)
// are many.
constexpr Extended kManyTrialEnergies = 10000;
} // namespace

Extended RunWork::Seconds() const
{
    return TableSteps * kTableStepSeconds + PlainSteps * kPlainStepSeconds + PlanSlices * kSliceSeconds +
           TracePoints * kTracePointSeconds;
}

RunWork &RunWork::operator+=(const RunWork &other)
{
    TableSteps += other.TableSteps;
    PlainSteps += other.PlainSteps;
    PlanSlices += other.PlanSlices;
    TracePoints += other.TracePoints;
    return *this;
}

RunWork RunWork::Times(Extended count) const
{
    return RunWork{TableSteps * count, PlainSteps * count, PlanSlices * count, TracePoints * count};
}

RunWork RunOfSteps(Extended steps, Extended tabled)
{
    steps = std::max<Extended>(steps, 0);
    tabled = std::clamp<Extended>(tabled, 0, steps);
    return RunWork{tabled, steps - tabled, 0, 0};
}

RunWork LevelTraceOf(Extended steps, const RunWork &run)
{
    RunWork work = steps > Extended(LevelTrace::kKeptPoints) ? run : RunWork{};
    work.TracePoints += steps;
    return work;
}

void RequireSearchWithinBudget(const AutoSearchInput &input, const SearchWork &work)
{
    // The same limit the runs keep, step by step: known here, it refuses the search before it starts.
    if (work.LongestRun > kMaxRadialSteps)
        throw Refusal(RefusalReason::TooManySteps, input.RadialStep.Text, input.RadialStep.Value, kMaxRadialSteps);
    const Extended seconds = work.Seconds();
    if (seconds <= kSecondsAllowed)
        return;
    // A coarse step finer than a tenth of the default's over the default interval is the
    // likelier cause when it makes the scan the larger part; a finer radial step lengthens both.
    const bool manyEnergies = (input.E2 - input.E1) / input.CoarseStep.Value > kManyTrialEnergies;
    const TypedStep &step =
        manyEnergies && work.Scan.Seconds() > work.Levels.Seconds() ? input.CoarseStep : input.RadialStep;
    throw Refusal(RefusalReason::SearchTooLong, step.Text, step.Value, seconds);
}

void RequireCheckWithinBudget(const TypedStep &radialStep, const RunWork &work)
{
    const Extended seconds = work.Seconds();
    if (!(seconds <= kSecondsAllowed))
        throw Refusal(RefusalReason::CheckTooLong, radialStep.Text, radialStep.Value, seconds);
}

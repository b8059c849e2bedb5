#pragma once
// The manual check of one trial energy and the progression over the first three levels found.
#include <cmath>
#include <concepts>
#include <cstdint>

#include "physics/morsemodel.h"
#include "physics/refusal.h"
#include "physics/stepguard.h"
#include "physics/wellrun.h"
#include "search/runmethod.h"
#include "search/workbound.h"

struct LevelProgression {
    std::uint8_t LevelState = 0; // levels found so far by hand, 0..3
    Extended Level1 = 0;         // first level, eV, rounded to 0.001
    Extended Level2 = 0;         // second level
};

// A manual check whose tail is smaller than this has found a level: the wave function dies away
// (the search asks for scan::kLevelTail).
inline constexpr Extended kManualLevelTail = 0.05L;

struct ManualCheckInput {
    Extended E = 0; // edE, the trial energy
    TypedStep Step; // edStepManual, the radial step
};

// What the check meets on its way, in this order: the energy with the end radius of its run,
// then psi after every step at the radius where the step began.
class ManualCheckSink {
public:
    virtual ~ManualCheckSink() = default;
    virtual void EnergyLine(Extended E, Extended runEnd) = 0;
    virtual void TracePoint(Extended r, Extended psi) = 0;
};

// Which level of the progression a check has just found, for the window's message: none, or the
// first, second or third.
enum class LevelFound { None, First, Second, Third };

struct ManualCheckResult {
    ShootState End;       // where the run stopped: radius, last potential, psi and its slope
    Extended Tail = 0;    // Psi at the end of the run
    bool IsLevel = false; // |Tail| < kManualLevelTail
    LevelFound Found = LevelFound::None;
};

// A check at E >= D is refused (RefusalReason::EnergyNotBelowDissociation) before anything is
// drawn: above D no level is bound, and the run's end radius has no finite value there.
void RequireBelowDissociation(const MorseModel &model, Extended E);

// The progression for a level found at E; returns which level it counted, if any.
LevelFound AdvanceProgression(LevelProgression &progression, Extended E);

// The check of a molecule that the fixed runs do not suit: the run follows the well
// (physics/wellrun.h) and is made twice, once to measure the size of psi and once to report psi
// in that unit, so that the trace and the tail look as they do for H2.
template <class Sink>
ManualCheckResult CheckEnergyFollowingTheWell(const MorseModel &model, LevelProgression &progression,
                                              const ManualCheckInput &input, Sink &sink)
{
    const Extended E = input.E;
    const Extended h = input.Step.Value;
    const Extended rStart = WallStartRadius(model, E);
    RequireAdvancingStep(input.Step, rStart, std::fmax(OuterTurningPoint(model, E), rStart));
    WellRunPlan plan = PlanWellRun(model, E, rStart, rStart + kWellReach, kManualTailDepth);
    if (!std::isfinite(plan.End)) // a tail too long to judge: the run goes as far as a run may
        plan.End = plan.NodesUpTo = rStart + kWellReach;
    RequireAdvancingStep(input.Step, rStart, plan.End);
    RequireBoundedLoop(input.Step, rStart, plan.End, kMaxRadialSteps / 2);
    RequireFeasibleCheck(rStart, rStart + 2 * (plan.End - rStart), input.Step);

    const WellRunResult measured = RunWellFollowing(model, plan, E, h, [](Extended, Extended) noexcept {});
    const Extended size = measured.Size > 0 ? measured.Size : 1;
    sink.EnergyLine(E, plan.End);
    RunWellFollowing(model, plan, E, h, [&](Extended psi, Extended r) { sink.TracePoint(r, psi / size); });

    ManualCheckResult result;
    result.End = measured.End;
    result.End.Psi = measured.Tail;
    result.Tail = measured.Tail;
    result.IsLevel = std::fabs(result.Tail) < kManualLevelTail;
    if (result.IsLevel)
        result.Found = AdvanceProgression(progression, E);
    return result;
}

// One manual check: judges the tail of the run at E and advances the progression. Failures of
// the start values and refusals of the step raise before the first report; a failure the sink
// raises ends the check there. The sink is taken as its own type, so that a final one is called
// directly on every step.
template <std::derived_from<ManualCheckSink> Sink>
ManualCheckResult CheckEnergy(const MorseModel &model, LevelProgression &progression, const ManualCheckInput &input,
                              Sink &sink)
{
    const Extended E = input.E;
    RequireBelowDissociation(model, E);

    // Everything that can fail for this energy is computed before the first report.
    const Extended rStart = StartRadius(model, E);
    const Extended rEnd = ManualEndRadius(model, E);
    const ShootState start = StartRun(model, rStart, E);
    if (ChooseRunMethod(model) == RunMethod::WellFollowing)
        return CheckEnergyFollowingTheWell(model, progression, input, sink);
    // A step that cannot carry the radius from the start to the end radius would never end the run.
    RequireAdvancingStep(input.Step, rStart, rEnd);
    RequireBoundedLoop(input.Step, rStart, rEnd, kMaxRadialSteps);
    RequireFeasibleCheck(rStart, rEnd, input.Step);

    sink.EnergyLine(E, rEnd);
    ManualCheckResult result;
    result.End = RunManual(model, start, E, input.Step.Value, rEnd,
                           [&](const ShootState &now) { sink.TracePoint(now.R, now.Psi); });
    result.Tail = result.End.Psi;
    result.IsLevel = std::fabs(result.Tail) < kManualLevelTail;
    if (result.IsLevel)
        result.Found = AdvanceProgression(progression, E);
    return result;
}

// The page gate: true when the page may change; when false the window says that three levels
// must be found by hand first. `noquest` is whether the first command-line parameter
// is exactly "noquest"; it opens the gate for the rest of the run.
bool MayChangePage(LevelProgression &progression, bool noquest);

#pragma once
// The manual check of one trial energy and the progression over the first three levels found.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <string>

#include "physics/morsemodel.h"
#include "physics/refusal.h"
#include "physics/stepguard.h"
#include "physics/wellrun.h"
#include "search/runmethod.h"
#include "search/workbound.h"

// The progression's messages (information boxes) and the gate's refusal (an error box), UTF-8.
inline constexpr char kFirstLevelMessage[] = "Первый уровень энергии найден!";
inline constexpr char kSecondLevelMessage[] = "Второй уровень энергии найден!";
inline constexpr char kThirdLevelMessage[] = "Третий уровень энергии найден!";
inline constexpr char kNeedThreeLevelsMessage[] = "Вы должны найти в ручном режиме три уровня энергии.";

struct LevelProgression {
    std::uint8_t LevelState = 0; // levels found so far by hand, 0..3
    Extended Level1 = 0;         // first level, eV, rounded to 0.001
    Extended Level2 = 0;         // second level
};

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

struct ManualCheckResult {
    ShootState End;       // where the run stopped: radius, last potential, psi and its slope
    Extended Tail = 0;    // Psi at the end of the run
    bool IsLevel = false; // |Tail| < 0.05
    std::string Message;  // the progression's message to show (UTF-8), or empty
};

// A check at E >= D is refused (RefusalReason::EnergyNotBelowDissociation) before anything is
// drawn: above D no level is bound, and the run's end radius has no finite value there.
void RequireBelowDissociation(const MorseModel &model, Extended E);

// The progression for a level found at E; returns the message to show, or empty.
std::string AdvanceProgression(LevelProgression &progression, Extended E);

// The check of a molecule that the fixed runs do not suit: the run follows the well
// (physics/wellrun.h) and is made twice, once to measure the size of psi and once to report psi
// in that unit, so that the trace and the tail look as they do for H2.
template <class Sink>
ManualCheckResult CheckEnergyFollowingTheWell(const MorseModel &model, LevelProgression &progression,
                                              const ManualCheckInput &input, Sink &sink)
{
    constexpr Extended kLevelTail = 0.05L;
    constexpr Extended kRunBound = 2;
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

    const WellRunResult measured = RunWellFollowing(model, plan, E, h, kRunBound, [](Extended, Extended) noexcept {});
    const Extended size = measured.Size > 0 ? measured.Size : 1;
    sink.EnergyLine(E, plan.End);
    RunWellFollowing(model, plan, E, h, kRunBound, [&](Extended psi, Extended r) { sink.TracePoint(r, psi / size); });

    ManualCheckResult result;
    result.End = measured.End;
    result.End.Psi = measured.Tail;
    result.Tail = measured.Tail;
    result.IsLevel = std::fabs(result.Tail) < kLevelTail;
    if (result.IsLevel)
        result.Message = AdvanceProgression(progression, E);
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
    // A tail this small means the wave function dies away: E is a level.
    constexpr Extended kLevelTail = 0.05L;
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
    result.IsLevel = std::fabs(result.Tail) < kLevelTail;
    if (result.IsLevel)
        result.Message = AdvanceProgression(progression, E);
    return result;
}

// The page gate: true when the page may change; when false the window shows
// kNeedThreeLevelsMessage as an error. `noquest` is whether the first command-line parameter
// is exactly "noquest"; it opens the gate for the rest of the run.
bool MayChangePage(LevelProgression &progression, bool noquest);

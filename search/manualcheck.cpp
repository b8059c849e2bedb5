#include "search/manualcheck.h"

#include <cmath>

#include "physics/stepguard.h"
#include "platform/core/rounding.h"
#include "search/workbound.h"

namespace {
// A tail this small means the wave function dies away: E is a level.
constexpr Extended kLevelTail = 0.05L;
} // namespace

ManualCheckResult CheckEnergy(const MorseModel &model, LevelProgression &progression, const ManualCheckInput &input,
                              ManualCheckSink &sink)
{
    const Extended E = input.E;
    const Extended h = input.Step.Value;

    // Everything that can fail for this energy is computed before the first report.
    const Extended rStart = StartRadius(model, E);
    const Extended rEnd = ManualEndRadius(model, E);
    const ShootState start = StartRun(model, rStart, E);
    // A step that cannot carry the radius from the start to the end radius would never end the run.
    RequireAdvancingStep(input.Step, rStart, rEnd);
    RequireBoundedLoop(input.Step, rStart, rEnd, kMaxRadialSteps);
    RequireFeasibleCheck(rStart, rEnd, input.Step);

    sink.EnergyLine(E, rEnd);
    ManualCheckResult result;
    result.End = RunManual(model, start, E, h, rEnd, [&](const ShootState &now) { sink.TracePoint(now.R, now.Psi); });
    result.Tail = result.End.Psi;
    result.IsLevel = std::fabs(result.Tail) < kLevelTail;
    if (result.IsLevel)
        result.Message = AdvanceProgression(progression, E);
    return result;
}

std::string AdvanceProgression(LevelProgression &progression, Extended E)
{
    // Energies count as different levels when they differ in thousandths of an eV.
    const Extended rounded = Extended(Round(E * 1000)) / 1000;
    // From the highest state down, so that one level found raises the state by one at most.
    std::string message;
    if (progression.LevelState == 2 && rounded != progression.Level1 && rounded != progression.Level2) {
        progression.LevelState = 3;
        message = kThirdLevelMessage;
    }
    if (progression.LevelState == 1 && rounded != progression.Level1) {
        progression.Level2 = rounded;
        progression.LevelState = 2;
        message = kSecondLevelMessage;
    }
    if (progression.LevelState == 0) {
        progression.Level1 = rounded;
        progression.LevelState = 1;
        message = kFirstLevelMessage;
    }
    return message;
}

bool MayChangePage(LevelProgression &progression, bool noquest)
{
    if (noquest)
        progression.LevelState = 3;
    return progression.LevelState >= 3;
}

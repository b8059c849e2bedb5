#include "search/manualcheck.h"

#include <limits>

#include "platform/core/rounding.h"
#include "search/defaults.h"

void RequireBelowDissociation(const MorseModel &model, Extended E)
{
    if (model.D > 0 && !(E < model.D))
        throw Refusal(RefusalReason::EnergyNotBelowDissociation, {}, E, model.D);
}

bool KeepsTheOriginalVerdict(const AcceptedMolecule &molecule)
{
    const MorseModel &model = molecule.Model;
    return molecule.Runs == RunKind::OriginalH2 && model.R0 == Defaults::R0 && model.B == Defaults::B &&
           model.D == Defaults::D && model.M == Defaults::M;
}

Extended LocalSpacing(const MorseModel &model, Extended E)
{
    return 2 * model.B * std::sqrt((model.D - E) / model.MassFactor);
}

LevelDistance DistanceToLevel(const MorseModel &model, Extended E, Extended tail, Extended slope)
{
    LevelDistance distance;
    distance.Window = kManualLevelShareOfSpacing * LocalSpacing(model, E);
    // Compared as a quotient only where it is a number: a slope of 0 leaves no distance.
    distance.Offset = slope != 0 && std::isfinite(slope) ? tail / slope : std::numeric_limits<Extended>::quiet_NaN();
    return distance;
}

LevelFound AdvanceProgression(LevelProgression &progression, Extended E)
{
    // Energies count as different levels when they differ in thousandths of an eV.
    const Extended rounded = Extended(Round(E * 1000)) / 1000;
    // From the highest state down, so that one level found raises the state by one at most.
    LevelFound found = LevelFound::None;
    if (progression.LevelState == 2 && rounded != progression.Level1 && rounded != progression.Level2) {
        progression.LevelState = 3;
        found = LevelFound::Third;
    }
    if (progression.LevelState == 1 && rounded != progression.Level1) {
        progression.Level2 = rounded;
        progression.LevelState = 2;
        found = LevelFound::Second;
    }
    if (progression.LevelState == 0) {
        progression.Level1 = rounded;
        progression.LevelState = 1;
        found = LevelFound::First;
    }
    return found;
}

bool MayChangePage(LevelProgression &progression, bool noquest)
{
    if (noquest)
        progression.LevelState = 3;
    return progression.LevelState >= 3;
}

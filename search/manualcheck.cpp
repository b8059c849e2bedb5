#include "search/manualcheck.h"

#include "platform/core/rounding.h"

void RequireBelowDissociation(const MorseModel &model, Extended E)
{
    if (model.D > 0 && !(E < model.D))
        throw Refusal(RefusalReason::EnergyNotBelowDissociation, {}, E, model.D);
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

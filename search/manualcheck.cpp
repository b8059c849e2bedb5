#include "search/manualcheck.h"

#include "platform/core/rounding.h"

void RequireBelowDissociation(const MorseModel &model, Extended E)
{
    if (model.D > 0 && !(E < model.D))
        throw Refusal(RefusalReason::EnergyNotBelowDissociation, {}, E, model.D);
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

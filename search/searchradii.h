#pragma once
// Where the runs of the automatic search end: the scan run of a trial energy E, and the run
// after a level (the reset run), which reaches a little farther.
#include "physics/morsemodel.h"
#include "platform/core/fpcheck.h"

// Beyond EndBase the scan runs go E/E2 + 0.5 A farther, the run after a level 0.9 A.
inline constexpr Extended kScanReach = 0.5L;
inline constexpr Extended kResetReach = 0.9L;

inline Extended ScanEndRadius(const MorseModel &model, Extended E, Extended E2)
{
    return fp::Checked(EndBase(model, E) + fp::Div(E, E2) + kScanReach);
}

inline Extended ResetEndRadius(const MorseModel &model, Extended E)
{
    return fp::Checked(EndBase(model, E) + kResetReach);
}

#pragma once
// Where the original runs of the H2 exercise start and end: the scan run of a trial energy E, the
// run after a level (the reset run), which reaches a little farther, and the manual check's run
// (physics/morsemodel.h).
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

// An original run at E: its start state and its end radius.
struct OriginalRun {
    ShootState Start;
    Extended End = 0;
};

// Fail first where the original method fails. Before its first step the original run at E
// computes its start radius, its end radius and its start slope, in this order, and each of them
// fails outside -0.001 < E < D (or for parameters it cannot take) with the error the program has
// always shown. Every kind of run computes them first, so that a search or a check fails in the
// same place and the same way whichever kind of run makes it. `endRadius(E)` is the run's end.
template <class EndRadius>
OriginalRun FailFirstWhereTheOriginalFails(const MorseModel &model, Extended E, EndRadius &&endRadius)
{
    const Extended rStart = StartRadius(model, E);
    const Extended rEnd = endRadius(E);
    return OriginalRun{StartRun(model, rStart, E), rEnd};
}

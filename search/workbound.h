#pragma once
// The integration work of a whole search or of one manual check, bounded from above before
// anything runs: a task that would hold the program for longer than about half a minute is
// refused at once, with the step that makes it so long and what it would cost, instead of
// freezing the window for minutes or hours.
#include "physics/morsemodel.h"
#include "physics/stepguard.h"
#include "search/searchtypes.h"

// A task may take about this long, seconds.
inline constexpr Extended kSecondsAllowed = 30;
// The run that draws a level sets a pixel per step: it costs as much as this many scan runs.
inline constexpr Extended kDrawingRunCost = 9;

// Integration steps of a search, in the time of a scan step. The scan is exact up to the stop
// at |Psi| = 2 (every trial energy of the coarse grid, each run up to its end radius); the
// refinements are bounded from the number of levels the interval can hold.
struct SearchWork {
    Extended Scan = 0;
    Extended Refinement = 0;
    Extended LongestRun = 0; // steps of the longest run
    Extended Total() const { return Scan + Refinement; }
};

// The work of a search with the original runs, for steps already known to advance over the
// interval and the radii.
SearchWork EstimateSearchWork(const MorseModel &model, Extended E1, Extended E2, Extended coarseStep, Extended h);

// The most steps that a search or a check may take: about half a minute of work.
Extended SearchStepBudget(const MorseModel &model, const SearchWork &work);
Extended CheckStepBudget();

// Refuse (RefusalReason::SearchTooLong, CheckTooLong), with the step as typed, a search with the
// original runs or a check that would take longer than its budget.
void RequireFeasibleSearch(const MorseModel &model, Extended E1, Extended E2, const TypedStep &coarseStep,
                           const TypedStep &radialStep);
void RequireFeasibleCheck(Extended rStart, Extended rEnd, const TypedStep &step);

// Refuses (RefusalReason::SearchTooLong) the search that would take `work`: for any kind of run,
// its coarse step when it brings many trial energies and the scan costs more than the
// refinements, otherwise its radial step.
[[noreturn]] void RefuseSearchTooLong(const AutoSearchInput &input, const SearchWork &work);

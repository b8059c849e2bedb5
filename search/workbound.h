#pragma once
// The integration work of a whole search or of one manual check, bounded from above before
// anything runs: a task that would hold the program for longer than about half a minute is
// refused at once, with the step that makes it so long and what it would cost, instead of
// freezing the window for minutes or hours.
#include <string>

#include "physics/morsemodel.h"
#include "physics/stepguard.h"

// Integration steps of a search, in the time of a scan step. The scan is exact up to the stop
// at |Psi| = 2 (every trial energy of the coarse grid, each run up to its end radius); the
// refinements are bounded from the number of levels the interval can hold.
struct SearchWork {
    Extended Scan = 0;
    Extended Refinement = 0;
    Extended LongestRun = 0; // steps of the longest run
    Extended Total() const { return Scan + Refinement; }
};

// For steps already known to advance over the interval and the radii.
SearchWork EstimateSearchWork(const MorseModel &model, Extended E1, Extended E2, Extended coarseStep, Extended h);

// The most steps that a search or a check may take: about half a minute of work.
Extended SearchStepBudget(const MorseModel &model, const SearchWork &work);
Extended CheckStepBudget();

// Refuse (RefusalReason::SearchTooLong, CheckTooLong), with the step as typed, a search or a
// check that would take longer than its budget. The search names the coarse step when it brings many trial energies
// and the scan costs more than the refinements, otherwise the radial step.
void RequireFeasibleSearch(const MorseModel &model, Extended E1, Extended E2, const TypedStep &coarseStep,
                           const TypedStep &radialStep);
void RequireFeasibleCheck(Extended rStart, Extended rEnd, const TypedStep &step);

// The same for a search whose runs follow the well: the scan runs end soon after the outer
// turning point, each level costs a few dozen runs to its end radius.
struct WellSearchLayout;
struct AutoSearchInput;
SearchWork EstimateWellSearchWork(const MorseModel &model, const AutoSearchInput &input,
                                  const WellSearchLayout &layout);
void RequireFeasibleWellSearch(const MorseModel &model, const AutoSearchInput &input, const WellSearchLayout &layout);

#pragma once
// The runs of a search that follows the well (physics/wellrun.h): every run of the search starts
// at one radius, deep enough in the wall for the highest energy it tries, so that all of them
// read the potential from one shared table; each ends kTailDepth e-folds beyond its own outer
// turning point, and reports its tail in units of its own size.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "physics/stepguard.h"
#include "physics/wellrun.h"
#include "search/searchtypes.h"
#include "search/leveltrace.h"
#include "search/potentialcache.h"

struct WellSearchLayout {
    Extended Start = 0;    // where every run of the search starts
    Extended Farthest = 0; // no run goes beyond this radius: kWellReach beyond the start
    Extended Top = 0;      // the highest energy whose tail ends within Farthest
};

// The layout for a search up to E2 with the radial step, refusing a step that cannot carry the
// radius from the start to the farthest end.
WellSearchLayout LayOutWellSearch(const MorseModel &model, Extended E2, const TypedStep &spaceStep);

// Raises what a fixed run at E would raise (the start radius, the end radius, the start slope):
// energies outside -0.001 < E < D fail the same way whichever runs a search makes.
void RequireIntegrableEnergy(const MorseModel &model, Extended E, Extended E2);

// The tail of a scan run read from the table, as RunWellFollowing computes it to the bit; nothing
// when the run would go past the table or a step fails (the plain run then raises the failure).
std::optional<Extended> TailOnTable(const MorseModel &model, const PotentialCache &table, const WellRunPlan &plan,
                                    Extended E, Extended h);

// Whether runs that follow the well see a level between E1 and E2 (E1 < E2 < D): their tails
// differ in sign, or one of them is small. False where the tails cannot be judged. `table` is
// started anew for the two runs; kept by the caller, its memory serves call after call.
bool WellRunsBracketALevel(const MorseModel &model, Extended E1, Extended E2, const TypedStep &spaceStep,
                           PotentialCache &table);

class WellRuns {
public:
    // With `table`, the runs read the potential from a table shared by all of them; without it,
    // each computes its own (the plain way, which the table must match to the bit).
    WellRuns(bool table, const MorseModel &model, const AutoSearchInput &input, const WellSearchLayout &layout);

    // Below the layout's top: above it the tails reach beyond the farthest radius.
    bool Continues(Extended E) const { return E < layout.Top; }
    Extended Scan(Extended E, Extended step);
    Extended Reset(Extended E, Extended coarseStep) { return Scan(E, coarseStep); }
    std::optional<long long> Record(Extended E, Extended EnergyStep, bool stalled, int index, const std::string &label,
                                    const std::set<long long> &recorded, AutoSearchSink &sink);

private:
    WellRunPlan Plan(Extended E) const;
    template <class Work>
    WellRunResult Run(Extended E, const WellRunPlan &plan, Work &&work);

    const MorseModel &model;
    const TypedStep &spaceStep;
    Extended E1, E2, coarseStep;
    WellSearchLayout layout;
    std::optional<PotentialCache> cache;
    LevelTrace trace;
};

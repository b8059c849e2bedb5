#pragma once
// The manual check of one trial energy and the progression over the first three levels found.
#include <cmath>
#include <concepts>
#include <cstdint>

#include "physics/morsemodel.h"
#include "physics/refusal.h"
#include "physics/stepguard.h"
#include "search/fixedruns.h"
#include "search/runkind.h"
#include "search/searchradii.h"
#include "search/wellruns.h"

struct LevelProgression {
    std::uint8_t LevelState = 0; // levels found so far by hand, 0..3
    Extended Level1 = 0;         // first level, eV, rounded to 0.001
    Extended Level2 = 0;         // second level
};

// A manual check whose tail is smaller than this has found a level: the wave function dies away
// (the search asks for scan::kLevelTail).
inline constexpr Extended kManualLevelTail = 0.05L;

struct ManualCheckInput {
    Extended E = 0; // edE, the trial energy
    TypedStep RadialStep; // edStepManual
};

// What the check meets on its way, in this order: the energy with the end radius of its run,
// then psi after every step at the radius where the step began. Runs that follow the well first
// make a run that reports no point, to measure psi's size: QuietStep comes after each of its
// steps, so that a sink that can stop the check is asked there too.
class ManualCheckSink {
public:
    virtual ~ManualCheckSink() = default;
    virtual void QuietStep() {}
    virtual void EnergyLine(Extended E, Extended runEnd) = 0;
    virtual void TracePoint(Extended r, Extended psi) = 0;
};

// Which level of the progression a check has just found, for the window's message: none, or the
// first, second or third.
enum class LevelFound { None, First, Second, Third };

struct ManualCheckResult {
    ShootState End;       // where the run stopped: radius, last potential, psi (the tail) and its slope
    Extended Tail = 0;    // Psi at the end of the run
    bool IsLevel = false; // |Tail| < kManualLevelTail
    LevelFound Found = LevelFound::None;
};

// A check at E >= D is refused (RefusalReason::EnergyNotBelowDissociation) before anything is
// drawn: above D no level is bound, and the run's end radius has no finite value there.
void RequireBelowDissociation(const MorseModel &model, Extended E);

// The progression for a level found at E; returns which level it counted, if any.
LevelFound AdvanceProgression(LevelProgression &progression, Extended E);

// One manual check, with the kind of run chosen for the molecule: judges the tail of the run at E
// and advances the progression. Failures of
// the start values and refusals of the step raise before the first report; a failure the sink
// raises ends the check there. The sink is taken as its own type, so that a final one is called
// directly on every step.
template <std::derived_from<ManualCheckSink> Sink>
ManualCheckResult CheckEnergy(const AcceptedMolecule &molecule, LevelProgression &progression,
                              const ManualCheckInput &input, Sink &sink)
{
    const MorseModel &model = molecule.Model;
    const Extended E = input.E;
    RequireBelowDissociation(model, E);
    // Everything that can fail for this energy is computed before the first report.
    const OriginalRun original =
        FailFirstWhereTheOriginalFails(model, E, [&](Extended e) { return ManualEndRadius(model, e); });

    ManualCheckResult result;
    result.End = molecule.Runs == RunKind::OriginalH2
                     ? OriginalH2Runs::Check(model, original, E, input.RadialStep, sink)
                     : WellRuns::Check(model, E, input.RadialStep, sink);
    result.Tail = result.End.Psi;
    result.IsLevel = std::fabs(result.Tail) < kManualLevelTail;
    if (result.IsLevel)
        result.Found = AdvanceProgression(progression, E);
    return result;
}

// The page gate: true when the page may change; when false the window says that three levels
// must be found by hand first. `noquest` is whether the first command-line parameter
// is exactly "noquest"; it opens the gate for the rest of the run.
bool MayChangePage(LevelProgression &progression, bool noquest);

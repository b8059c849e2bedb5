// The work bound against the machine: for a few searches and manual checks, the time the bound
// allows for them (its count of steps at the step costs it assumes) against the time they take.
// The ratio must stay above 1 (the bound never promises less than a task takes) and should not
// be far above it either, or reasonable steps would be refused.
#include <algorithm>
#include <cstdio>

#include "besttime.h"
#include "platform/gui/numtext.h"
#include "search/autosearch.h"
#include "search/defaults.h"
#include "search/manualcheck.h"
#include "search/workbound.h"

namespace {


struct Quiet : AutoSearchSink, ManualCheckSink {
    void Progress(Extended) override {}
    void Gauge(int) override {}
    void Level(const FoundLevel &) override {}
    void TraceStart(Extended, Extended) override {}
    void TracePoint(Extended, Extended) override {}
    void EnergyLine(Extended, Extended) override {}
};

TypedStep Step(const char *text) { return TypedStep{StrToFloat(text), text}; }

void SearchMargin(Extended M, const char *E1, const char *E2, const char *step, const char *space)
{
    const MorseModel model = Defaults::Molecule(M);
    const AutoSearchInput input{StrToFloat(E1), StrToFloat(E2), Step(step), Step(space)};
    const SearchWork work = EstimateSearchWork(model, input.E1, input.E2, input.CoarseStep.Value, input.RadialStep.Value);
    const double allowed = double(work.Total() / SearchStepBudget(model, work)) * 30;
    const AcceptedMolecule molecule(model);
    const double taken = BestSeconds(2, [&] {
        Quiet sink;
        AutoSearch(molecule, input, sink);
    });
    std::printf("  search M=%.3g %s..%s step %s h %s: %.3g steps, allowed %.2f s, taken %.2f s, ratio %.1f\n",
                double(M), E1, E2, step, space, double(work.Total()), allowed, taken, allowed / taken);
}

void CheckMargin(Extended E, const char *step)
{
    const MorseModel model = Defaults::Molecule();
    const Extended steps = (ManualEndRadius(model, E) - StartRadius(model, E)) / StrToFloat(step);
    const double allowed = double(steps / CheckStepBudget()) * 30;
    const AcceptedMolecule molecule(model);
    const double taken = BestSeconds(3, [&] {
        LevelProgression progression;
        Quiet sink;
        CheckEnergy(molecule, progression, {E, Step(step)}, sink);
    });
    std::printf("  check E=%.4g h %s: %.3g steps, allowed %.3f s, taken %.3f s, ratio %.1f\n", double(E), step,
                double(steps), allowed, taken, allowed / taken);
}
} // namespace

int main()
{
    SetDecimalSeparator(u'.');
    std::printf("the work bound against the time taken (the engine alone, without drawing):\n");
    SearchMargin(0.504L, "0", "4.7471", "0.005", "0.0001");
    SearchMargin(0.504L, "0", "4.7471", "0.0005", "0.0001");
    SearchMargin(0.504L, "0", "4.7471", "0.005", "0.00001");
    SearchMargin(0.98L, "0", "4.7471", "0.005", "0.0001");
    CheckMargin(0.27L, "0.0001");
    CheckMargin(0.27L, "0.00001");
    return 0;
}

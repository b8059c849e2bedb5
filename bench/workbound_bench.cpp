// What the work bound assumes against what the machine does: the cost of one integration step
// of each kind (a scan step over the shared potential table, one that computes its potential,
// a manual step with its pixel), and for a few searches and checks the time the bound allows
// for against the time they take. The bound must never allow less than a task takes
// (ratio >= 1), and should not be far above it either.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "diagram/diagram.h"
#include "platform/gui/numtext.h"
#include "search/autosearchpath.h"
#include "search/manualcheck.h"
#include "search/searchrun.h"
#include "search/workbound.h"

namespace {
using Clock = std::chrono::steady_clock;

template <class Work>
double BestSeconds(int rounds, Work &&work)
{
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

struct Rig {
    MorseModel model;
    PlotGeometry geometry;
    TBitmap bitmap;
    explicit Rig(const char *M = "0.504")
    {
        AcceptParameters(model, "0.7415", "1.944", "4.7471", M);
        bitmap.SetHeight(445);
        bitmap.SetWidth(463);
        DrawDiagram(model, geometry, bitmap, 463, 445);
    }
};

// Nanoseconds per step of scan runs at E, and how many steps one run takes.
void ScanStepCost(SearchPath path)
{
    Rig rig;
    const Extended E = 0.27L, h = 0.0001L;
    PotentialCache cache;
    long steps = 0;
    const int runs = 2000;
    const double seconds = BestSeconds(3, [&] {
        for (int i = 0; i < runs; ++i) {
            const Extended REnd = EndBase(rig.model, E) + E / 4.7471L + 0.5L;
            ShootState state = StartRun(rig.model, StartRadius(rig.model, E), E);
            const Extended start = rig.model.CurrentR;
            if (path == SearchPath::Cached) {
                if (cache.Size() == 0)
                    cache.Start(rig.model, start, h);
                RunCached<PsiBound::Below2>(rig.model, cache, state, E, h, REnd, [](Extended, Extended) noexcept {});
            } else {
                RunPlain(rig.model, state, E, h, REnd, PsiBound::Below2, [](Extended, Extended) noexcept {});
            }
            steps = long((rig.model.CurrentR - start) / h + 0.5L);
        }
    });
    std::printf("  scan step, %s: %.2f ns (%ld steps a run)\n",
                path == SearchPath::Cached ? "potential table" : "own potential", seconds / runs / steps * 1e9, steps);
}

void ManualStepCost()
{
    Rig rig;
    const int checks = 200;
    const double seconds = BestSeconds(3, [&] {
        for (int i = 0; i < checks; ++i) {
            LevelProgression progression;
            CheckEnergy(rig.model, rig.geometry, progression, rig.bitmap, "0.27", "0.0001", false);
        }
    });
    const long steps = long((rig.model.CurrentR - StartRadius(rig.model, 0.27L)) / 0.0001L + 0.5L);
    std::printf("  manual step with its pixel: %.2f ns (%ld steps a check)\n", seconds / checks / steps * 1e9, steps);
}

void SearchMargin(const char *M, const char *E1, const char *E2, const char *step, const char *space)
{
    Rig rig(M);
    const SearchWork work = EstimateSearchWork(rig.model, StrToFloat(E1), StrToFloat(E2), StrToFloat(step),
                                               StrToFloat(space));
    const double allowed = double(work.Total() / SearchStepBudget(rig.model, work)) * 30;
    const double taken = BestSeconds(2, [&] {
        PlainLevelTable table;
        AutoSearch(rig.model, rig.geometry, rig.bitmap, table, AutoSearchInput{E1, E2, step, space, false}, {});
    });
    std::printf("  search M=%s %s..%s step %s h %s: bound %.3g steps, allows %.2f s, takes %.2f s, ratio %.1f\n", M,
                E1, E2, step, space, double(work.Total()), allowed, taken, allowed / taken);
}
} // namespace

int main()
{
    SetDecimalSeparator(u'.');
    std::printf("cost of one integration step (best of 3):\n");
    ScanStepCost(SearchPath::Cached);
    ScanStepCost(SearchPath::Plain);
    ManualStepCost();
    std::printf("the bound against the search (allowed: the bound's estimate at the assumed step costs):\n");
    SearchMargin("0.504", "0", "4.7471", "0.005", "0.0001");
    SearchMargin("0.504", "0", "4.7471", "0.0005", "0.0001");
    SearchMargin("0.504", "0", "4.7471", "0.005", "0.00001");
    SearchMargin("0.98", "0", "4.7471", "0.005", "0.0001");
    return 0;
}

// The cost of one manual check with the default parameters (E = 0.27 eV, h = 0.0001 A, about
// 12,000 steps), against a bare loop of as many of its exponentials measured in the same run:
// each step needs one exponential, so the ratio shows what the rest of a step costs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "diagram/diagram.h"
#include "diagram/leveldrawing.h"
#include "platform/core/exponential.h"
#include "platform/gui/numtext.h"
#include "search/defaults.h"
#include "search/manualcheck.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class Work>
double MeanMilliseconds(int repetitions, Work &&work)
{
    work(); // warm-up
    const auto start = Clock::now();
    for (int i = 0; i < repetitions; ++i)
        work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repetitions;
}

volatile long double sink;

} // namespace

int main(int argc, char **argv)
{
    const int repetitions = argc > 1 ? std::atoi(argv[1]) : 100;
    SetDecimalSeparator(u'.');

    const MorseModel model = Defaults::Molecule();
    PlotGeometry geometry;
    TBitmap bitmap;
    bitmap.SetHeight(700);
    bitmap.SetWidth(1000);
    const AcceptedMolecule molecule(model);
    DrawDiagram(molecule, geometry, bitmap, 1000, 700);

    // What the window does on "&Проверить" once its fields are read.
    const ManualCheckInput input{0.27L, TypedStep{0.0001L, "0.0001"}};
    const auto check = [&](bool square) {
        LevelProgression fresh;
        ManualCheckDrawing drawing(bitmap, geometry, model.M, square);
        return CheckEnergy(molecule, fresh, input, drawing);
    };

    // The number of steps of one check, counted on the radius it reaches.
    const ManualCheckResult first = check(false);
    const int steps = int(std::lround(double((first.End.R - StartRadius(model, 0.27L)) / 0.0001L)));

    // Rounds of all three, interleaved; the best round of each counts, since other work on the
    // machine only ever adds time.
    double checkPsi = 1e300, checkSquare = 1e300, baseline = 1e300;
    for (int round = 0; round < 5; ++round) {
        checkPsi = std::min(checkPsi, MeanMilliseconds(repetitions, [&] { sink = check(false).Tail; }));
        checkSquare = std::min(checkSquare, MeanMilliseconds(repetitions, [&] { sink = check(true).Tail; }));
        // The same exponentials a run evaluates: e^(-B (r - R0)) over the radii it passes.
        baseline = std::min(baseline, MeanMilliseconds(repetitions, [&] {
            long double sum = 0, r = kStartRadiusBase;
            for (int i = 0; i < steps; ++i) {
                sum += Exponential(-Defaults::B * (r - Defaults::R0));
                r += 0.0001L;
            }
            sink = sum;
        }));
    }

    std::printf("manual check, E = 0.27 eV, h = 0.0001 A: %d steps, best of 5 rounds of %d\n", steps, repetitions);
    std::printf("  check (psi view):     %8.4f ms per check\n", checkPsi);
    std::printf("  check (psi^2 view):   %8.4f ms per check\n", checkSquare);
    std::printf("  baseline (%d e^x):  %8.4f ms\n", steps, baseline);
    std::printf("  ratio check / baseline:   %.2f\n", checkPsi / baseline);
    std::printf("  ratio psi^2 / baseline:   %.2f\n", checkSquare / baseline);
    return 0;
}

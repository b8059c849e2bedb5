// The statistics table as a search fills it in the window: SearchListing adds each level to the
// real grid of TformStatist, which is shown, and the pending events are let through every 50 ms
// as the running search lets them through. The cost per row of a table filled to 50,000 rows is
// set against that of a table filled to 1,000 rows, the baseline, measured in the same run; and
// the last 1,000 rows of the large table against its first 1,000. Both ratios stay near 1 when
// adding a row costs the same whatever the table holds; they grow with the table when every row
// added touches the rows before it.
//   leveltable_bench [SMALL LARGE]   the two sizes, 1000 and 50000 unless given
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/formstatist.h"
#include "app/searchlisting.h"
#include "diagram/diagram.h"
#include "diagram/leveldrawing.h"
#include "platform/core/precision.h"
#include "platform/gui/numtext.h"
#include "search/defaults.h"

namespace {
constexpr int kMarginRows = 1000; // the first and the last rows compared within the large table
constexpr qint64 kEventsEveryMs = 50; // as SearchStopper lets the events through

struct Fill {
    double seconds = 0;      // the whole table, Clear to Finish
    double firstSeconds = 0; // its first kMarginRows rows
    double lastSeconds = 0;  // its last kMarginRows rows
};

// One search's worth of rows, as SearchListing writes them, into a table cleared first.
Fill FillTable(SearchListing &listing, int rows)
{
    QElapsedTimer sinceEvents, clock, margin;
    Fill fill;
    listing.Clear();
    QApplication::processEvents();
    clock.start();
    sinceEvents.start();
    for (int index = 0; index < rows; ++index) {
        if (index == 0 || index == rows - kMarginRows)
            margin.start();
        FoundLevel level;
        level.Index = index;
        level.Label = "+" + std::to_string(index);
        level.Energy = 0.268829L + index * 1e-5L;
        listing.Level(level);
        if (sinceEvents.elapsed() >= kEventsEveryMs) {
            QApplication::processEvents();
            sinceEvents.restart();
        }
        if (index == kMarginRows - 1)
            fill.firstSeconds = margin.nsecsElapsed() * 1e-9;
        if (index == rows - 1)
            fill.lastSeconds = margin.nsecsElapsed() * 1e-9;
    }
    listing.Finish();
    QApplication::processEvents();
    fill.seconds = clock.nsecsElapsed() * 1e-9;
    return fill;
}
} // namespace

int main(int argc, char **argv)
{
    EnsureExtendedPrecision();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SetDecimalSeparator(u'.');
    const int small = argc > 2 ? std::max(std::atoi(argv[1]), kMarginRows) : 1000;
    const int large = argc > 2 ? std::max(std::atoi(argv[2]), 2 * kMarginRows) : 50000;

    QWidget mainWindow;
    QAction statItem;
    statItem.setCheckable(true);
    TformStatist statist(&mainWindow, &statItem);
    statist.show();

    const MorseModel model = Defaults::Molecule();
    PlotGeometry geometry;
    TBitmap bitmap;
    DrawDiagram(AcceptedMolecule(model), geometry, bitmap, 463, 445);
    SearchDrawing drawing(bitmap, geometry, model.M, false, Defaults::RadialStep);
    SearchListing listing(statist, drawing, {}, {});

    // The small table, best of a few rounds; the large one twice, for its first filling also
    // grows the grid's own storage.
    Fill best{1e300, 1e300, 1e300};
    for (int round = 0; round < 5; ++round)
        best.seconds = std::min(best.seconds, FillTable(listing, small).seconds);
    Fill bestLarge{1e300, 1e300, 1e300};
    for (int round = 0; round < 2; ++round) {
        const Fill fill = FillTable(listing, large);
        bestLarge.seconds = std::min(bestLarge.seconds, fill.seconds);
        bestLarge.firstSeconds = std::min(bestLarge.firstSeconds, fill.firstSeconds);
        bestLarge.lastSeconds = std::min(bestLarge.lastSeconds, fill.lastSeconds);
    }
    // The header, the rows and the blank row kept for a further level.
    if (statist.RowCount() != large + 2) {
        std::fprintf(stderr, "the table holds %d rows, not %d\n", statist.RowCount(), large + 2);
        return 1;
    }

    const double smallPerRow = best.seconds / small, largePerRow = bestLarge.seconds / large;
    std::printf("the statistics table filled as a search fills it (shown, events every %lld ms):\n",
                static_cast<long long>(kEventsEveryMs));
    std::printf("  %6d rows: %8.3f s, %7.2f us per row (baseline)\n", small, best.seconds, smallPerRow * 1e6);
    std::printf("  %6d rows: %8.3f s, %7.2f us per row, ratio %.2f\n", large, bestLarge.seconds, largePerRow * 1e6,
                largePerRow / smallPerRow);
    std::printf("  within the %d rows: the last %d %.2f us per row, the first %d %.2f us per row, ratio %.2f\n",
                large, kMarginRows, bestLarge.lastSeconds / kMarginRows * 1e6, kMarginRows,
                bestLarge.firstSeconds / kMarginRows * 1e6, bestLarge.lastSeconds / bestLarge.firstSeconds);
    return 0;
}

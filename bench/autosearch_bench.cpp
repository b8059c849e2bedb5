// The default automatic search (H2, 0 to 4.7471 eV, coarse step 0.005 eV, radial step 0.0001 A)
// made twice in one process: the plain way, one potential per integration step, and the way the
// program makes it, through the potential table shared by the runs. Prints both times, their
// ratio, and whether the two level tables and the two pictures are identical. Each way runs
// three times, alternating, and the fastest time counts: the machine may be shared.
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "diagram/diagram.h"
#include "platform/gui/numtext.h"
#include "search/autosearchpath.h"

namespace {
struct Outcome {
    double seconds = 0;
    PlainLevelTable table;
    QImage picture;
    int iterations = 0;
};

Outcome Search(SearchPath path)
{
    MorseModel model;
    AcceptParameters(model, "0.7415", "1.944", "4.7471", "0.504");
    PlotGeometry geometry;
    TBitmap bitmap;
    constexpr int width = 463, height = 445;
    bitmap.SetHeight(height);
    bitmap.SetWidth(width);
    DrawDiagram(model, geometry, bitmap, width, height);

    Outcome outcome;
    const AutoSearchInput input{"0", "4.7471", "0.005", "0.0001", false};
    const auto start = std::chrono::steady_clock::now();
    AutoSearchOn(path, model, geometry, bitmap, outcome.table, input,
                 {[&](const QString &) { ++outcome.iterations; }, {}, {}});
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.picture = bitmap.Image().copy();
    return outcome;
}

bool SameTable(const LevelTable &a, const LevelTable &b)
{
    if (a.RowCount() != b.RowCount())
        return false;
    for (int row = 0; row < a.RowCount(); ++row)
        for (int column = 0; column < 2; ++column)
            if (a.Cell(column, row) != b.Cell(column, row))
                return false;
    return true;
}
} // namespace

int main()
{
    SetDecimalSeparator(u'.');
    Outcome plain = Search(SearchPath::Plain);
    Outcome cached = Search(SearchPath::Cached);
    for (int again = 0; again < 2; ++again) {
        plain.seconds = std::min(plain.seconds, Search(SearchPath::Plain).seconds);
        cached.seconds = std::min(cached.seconds, Search(SearchPath::Cached).seconds);
    }

    std::printf("default search: %d iterations, %d levels\n", cached.iterations, cached.table.RowCount() - 2);
    std::printf("plain  (one potential per step): %.3f s (best of 3)\n", plain.seconds);
    std::printf("cached (shared potential table): %.3f s (best of 3)\n", cached.seconds);
    std::printf("ratio plain/cached: %.2f\n", plain.seconds / cached.seconds);
    const bool sameTable = SameTable(plain.table, cached.table);
    const bool samePicture = plain.picture == cached.picture;
    std::printf("identical: table %s, picture %s\n", sameTable ? "yes" : "NO", samePicture ? "yes" : "NO");
    for (int row = 1; row < cached.table.RowCount(); ++row)
        std::printf("  %s %s\n", qPrintable(cached.table.Cell(0, row)), qPrintable(cached.table.Cell(1, row)));
    return sameTable && samePicture ? 0 : 1;
}

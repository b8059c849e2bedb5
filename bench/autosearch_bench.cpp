// The default automatic search (H2, 0 to 4.7471 eV, coarse step 0.005 eV, radial step 0.0001 A)
// made twice in one process: the plain way, one potential per integration step, and the way the
// program makes it, through the potential table shared by the runs. Prints both times, their
// ratio, and whether the two level tables and the two pictures are identical. Each way runs
// three times, alternating, and the fastest time counts: the machine may be shared.
#include <QImage>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "diagram/diagram.h"
#include "diagram/leveldrawing.h"
#include "platform/gui/numtext.h"
#include "search/autosearchpath.h"
#include "search/defaults.h"

namespace {
// What the window would show: the levels as listed, and the picture.
class Recorder : public AutoSearchSink {
public:
    Recorder(TBitmap &bitmap, const PlotGeometry &geometry, Extended mass) : drawing(bitmap, geometry, mass, false) {}
    void Progress(Extended) override { ++iterations; }
    void Gauge(int) override {}
    void Level(const FoundLevel &level) override
    {
        rows.push_back(QString::fromStdString(level.Label) + u' ' + FloatToStrF(level.Energy, 6, 0));
    }
    void TraceStart(Extended energy, Extended runEnd) override { drawing.TraceStart(energy, runEnd); }
    void TracePoint(Extended r, Extended y) override { drawing.TracePoint(r, y); }

    SearchDrawing drawing;
    QStringList rows;
    int iterations = 0;
};

struct Outcome {
    double seconds = 0;
    QStringList rows;
    QImage picture;
    int iterations = 0;
};

Outcome Search(SearchPath path)
{
    const MorseModel model = Defaults::Molecule();
    PlotGeometry geometry;
    TBitmap bitmap;
    bitmap.SetHeight(kDesignClientHeight);
    bitmap.SetWidth(kDesignClientWidth);
    DrawDiagram(model, geometry, bitmap, kDesignClientWidth, kDesignClientHeight);

    Recorder recorder(bitmap, geometry, model.M);
    const AutoSearchInput input{Defaults::E1, Defaults::E2, {Defaults::EnergyStep, "0.005"}, {Defaults::AutoStep, "0.0001"}};
    const auto start = std::chrono::steady_clock::now();
    AutoSearchOn(path, model, input, recorder);
    Outcome outcome;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.rows = recorder.rows;
    outcome.iterations = recorder.iterations;
    outcome.picture = bitmap.Image().copy();
    return outcome;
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

    std::printf("default search: %d iterations, %d levels\n", cached.iterations, int(cached.rows.size()));
    std::printf("plain  (one potential per step): %.3f s (best of 3)\n", plain.seconds);
    std::printf("cached (shared potential table): %.3f s (best of 3)\n", cached.seconds);
    std::printf("ratio plain/cached: %.2f\n", plain.seconds / cached.seconds);
    const bool sameTable = plain.rows == cached.rows;
    const bool samePicture = plain.picture == cached.picture;
    std::printf("identical: table %s, picture %s\n", sameTable ? "yes" : "NO", samePicture ? "yes" : "NO");
    for (const QString &row : cached.rows)
        std::printf("  %s\n", qPrintable(row));
    return sameTable && samePicture ? 0 : 1;
}

// The automatic search made in one process the ways the code knows: the plain way, one potential
// per integration step and one run at a time; through the potential table shared by the runs, one
// run at a time; and the way the program makes it, several runs at once computed ahead on a second
// thread. For the default search (H2) and for two heavier molecules with the default potential,
// whose start radius moves with the energy (no table). Prints the times, their ratios, and whether
// every report (progress, gauge, levels, trace points) is identical. Each way runs three times,
// alternating, and the fastest time counts: the machine may be shared. Then the runs made
// together on their own, 1 to 4 at a time, which is how the number of runs per loop was chosen.
//
// Run it as it is (two cores) and with `taskset -c 0` (one core).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "search/autosearchpath.h"
#include "search/batchrun.h"
#include "search/defaults.h"

namespace {
bool SameBits(Extended a, Extended b) { return a == b && std::signbit(a) == std::signbit(b); }

struct Report {
    char kind;
    Extended a, b;
    int n;
    bool operator==(const Report &o) const { return kind == o.kind && SameBits(a, o.a) && SameBits(b, o.b) && n == o.n; }
};

// Every call of the search, in order.
class Recorder : public AutoSearchSink {
public:
    void Progress(Extended percent) override { reports.push_back({'P', percent, 0, 0}); }
    void Gauge(int percent) override { reports.push_back({'G', 0, 0, percent}); }
    void Level(const FoundLevel &level) override
    {
        reports.push_back({'L', level.Energy, 0, level.Index});
        ++levels;
    }
    void TraceStart(Extended energy, Extended runEnd) override { reports.push_back({'S', energy, runEnd, 0}); }
    void TracePoint(Extended r, Extended y) override { reports.push_back({'T', r, y, 0}); }

    std::vector<Report> reports;
    int levels = 0;
};

struct Outcome {
    double seconds = 1e30;
    std::vector<Report> reports;
    int levels = 0;
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Search(SearchPath path, const MorseModel &model, Outcome &outcome)
{
    const AutoSearchInput input{Defaults::E1, Defaults::E2, {Defaults::EnergyStep, "0.005"}, {Defaults::AutoStep, "0.0001"}};
    Recorder recorder;
    recorder.reports.reserve(1 << 20);
    const auto start = std::chrono::steady_clock::now();
    AutoSearchOn(path, model, input, recorder);
    outcome.seconds = std::min(outcome.seconds, Seconds(start));
    outcome.reports = std::move(recorder.reports);
    outcome.levels = recorder.levels;
}

MorseModel Molecule(Extended mass)
{
    MorseModel model = Defaults::Molecule();
    model.SetMass(mass);
    return model;
}

// Returns whether every report was identical.
bool Compare(const char *name, const MorseModel &model, bool withTable)
{
    Outcome plain, cached, speculative;
    for (int again = 0; again < 3; ++again) {
        Search(SearchPath::Plain, model, plain);
        if (withTable)
            Search(SearchPath::Cached, model, cached);
        Search(SearchPath::Speculative, model, speculative);
    }
    std::printf("%s: %d levels, %zu reports\n", name, speculative.levels, speculative.reports.size());
    std::printf("  plain, one run at a time:       %.3f s\n", plain.seconds);
    if (withTable)
        std::printf("  table, one run at a time:       %.3f s\n", cached.seconds);
    std::printf("  several runs at once, ahead:    %.3f s\n", speculative.seconds);
    std::printf("  ratio plain/ahead: %.2f\n", plain.seconds / speculative.seconds);
    bool identical = speculative.reports == plain.reports;
    if (withTable) {
        std::printf("  ratio table/ahead: %.2f   (plain/table: %.2f)\n", cached.seconds / speculative.seconds,
                    plain.seconds / cached.seconds);
        identical = identical && cached.reports == plain.reports;
    }
    std::printf("  identical: %s\n", identical ? "yes" : "no");
    return identical;
}

// The scan runs of 24 neighbouring energies, made 1 to 4 at a time on this thread.
void RunsTogether(const char *name, const MorseModel &model, Extended from)
{
    const TypedStep space{Defaults::AutoStep, "0.0001"};
    PotentialCache table;
    const bool withTable = model.StartShift == 0;
    if (withTable) {
        table.Start(model, StartRadius(model, from), space.Value);
        table.Reach(model, 6);
    }
    std::printf("%s, 24 scan runs from %.2f eV:", name, double(from));
    for (int together = 1; together <= 4; ++together) {
        double best = 1e30;
        for (int again = 0; again < 5; ++again) {
            std::vector<Trial> trials;
            for (int k = 0; k < 24; ++k)
                trials.emplace_back(from + k * Defaults::EnergyStep);
            const auto start = std::chrono::steady_clock::now();
            RunTrials(model, space, Defaults::E2, withTable ? &table : nullptr, trials, together);
            best = std::min(best, Seconds(start));
        }
        std::printf("  %d: %.2f ms", together, best * 1e3);
    }
    std::printf("\n");
}
} // namespace

int main()
{
    std::printf("threads the system offers: %u\n", std::thread::hardware_concurrency());
    bool identical = Compare("default search (H2, M = 0.504)", Defaults::Molecule(), true);
    identical = Compare("M = 0.7, default potential", Molecule(0.7L), false) && identical;
    identical = Compare("M = 1.0, default potential", Molecule(1.0L), false) && identical;
    RunsTogether("table runs (M = 0.504)", Defaults::Molecule(), 1.0L);
    RunsTogether("plain runs (M = 0.7)", Molecule(0.7L), 1.0L);
    return identical ? 0 : 1;
}

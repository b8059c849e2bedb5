// The automatic search made in one process the ways the code knows: the plain way, one potential
// per integration step and one run at a time; through the potential table shared by the runs, one
// run at a time; and several runs at once computed ahead on a second thread. For the default
// search (H2) and for two heavier molecules with the default potential, whose start radius moves
// with the energy (no table). The baseline is the search as it was before the exponential was
// computed inline: the same engine built with the C library's expl (autosearch_bench_libraryexp,
// beside this program, run in turn with these measurements). Prints the times, the ratios against
// that baseline, and whether every report (progress, gauge, levels, trace points) is identical
// across all of them. Each way runs three times, alternating, and the fastest time counts: the
// machine may be shared. Then the runs made together on their own, 1 to 4 at a time, which is how
// the number of runs per loop was chosen. Last, the molecules of the lab's list, the plain way
// against the program's.
//
// Run it as it is (two cores) and with `taskset -c 0` (one core).
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "search/autosearchpath.h"
#include "search/batchrun.h"
#include "search/defaults.h"

namespace {
// Every call of the search, in order, folded into one 64-bit digest of all their bits, so that
// searches made in another process compare too.
class Recorder : public AutoSearchSink {
public:
    void Progress(Extended percent) override { Add('P', percent, 0, 0); }
    void Gauge(int percent) override { Add('G', 0, 0, percent); }
    void Level(const FoundLevel &level) override
    {
        Add('L', level.Energy, 0, level.Index);
        Add('V', 0, 0, int(level.V));
        ++levels;
    }
    void TraceStart(Extended energy, Extended runEnd) override { Add('S', energy, runEnd, 0); }
    void TracePoint(Extended r, Extended y) override { Add('T', r, y, 0); }

    std::uint64_t digest = 14695981039346656037ull;
    std::size_t reports = 0;
    int levels = 0;

private:
    // A word at a time, so that the sink costs next to nothing beside the search it measures.
    void Mix(std::uint64_t word)
    {
        digest = (digest ^ word) * 0x9e3779b97f4a7c15ull;
        digest ^= digest >> 29;
    }
    void Add(char kind, Extended a, Extended b, int n)
    {
        // The 80 bits of each value, without the padding.
        std::uint64_t aLow = 0, bLow = 0;
        std::uint16_t aHigh = 0, bHigh = 0;
        std::memcpy(&aLow, &a, 8);
        std::memcpy(&aHigh, reinterpret_cast<const char *>(&a) + 8, 2);
        std::memcpy(&bLow, &b, 8);
        std::memcpy(&bHigh, reinterpret_cast<const char *>(&b) + 8, 2);
        Mix(aLow);
        Mix(bLow);
        Mix(std::uint64_t(aHigh) | std::uint64_t(bHigh) << 16 | std::uint64_t(static_cast<unsigned char>(kind)) << 32);
        Mix(static_cast<std::uint32_t>(n));
        ++reports;
    }
};

struct Outcome {
    double seconds = 1e30;
    std::uint64_t digest = 0;
    std::size_t reports = 0;
    int levels = 0;
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Search(SearchPath path, const MorseModel &model, Outcome &outcome)
{
    const AutoSearchInput input{Defaults::E1, Defaults::E2, {Defaults::CoarseStep, "0.005"}, {Defaults::RadialStep, "0.0001"}};
    const AcceptedMolecule molecule(model); // chosen when the molecule is accepted, before any search
    Recorder recorder;
    const auto start = std::chrono::steady_clock::now();
    AutoSearchOn(path, molecule, input, recorder);
    outcome.seconds = std::min(outcome.seconds, Seconds(start));
    outcome.digest = recorder.digest;
    outcome.reports = recorder.reports;
    outcome.levels = recorder.levels;
}
} // namespace

#ifdef MORSEVIB_LIBRARY_EXPONENTIAL
// The baseline: `autosearch_bench_libraryexp MASS` makes the plain search, and the table search
// where a table serves, once, and prints the time and digest of each.
int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const MorseModel model = Defaults::Molecule(std::strtold(argv[1], nullptr));
    Outcome outcome;
    Search(SearchPath::Plain, model, outcome);
    std::printf("plain %.9f %016" PRIx64 "\n", outcome.seconds, outcome.digest);
    if (model.StartShift == 0) {
        outcome = Outcome{};
        Search(SearchPath::Cached, model, outcome);
        std::printf("table %.9f %016" PRIx64 "\n", outcome.seconds, outcome.digest);
    }
    return 0;
}
#else
namespace {
std::string baselineProgram;

// One run of the baseline program; the best times and the digests go into the outcomes.
bool RunBaseline(const char *mass, Outcome &plain, Outcome &table)
{
    const std::string command = "'" + baselineProgram + "' " + mass; // the build folder may hold spaces
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char kind[16];
    double seconds = 0;
    std::uint64_t digest = 0;
    while (std::fscanf(pipe, "%15s %lf %" SCNx64, kind, &seconds, &digest) == 3) {
        Outcome &outcome = std::strcmp(kind, "plain") == 0 ? plain : table;
        outcome.seconds = std::min(outcome.seconds, seconds);
        outcome.digest = digest;
    }
    return pclose(pipe) == 0;
}

// Returns whether every report was identical.
bool Compare(const char *name, const char *mass)
{
    const MorseModel model = Defaults::Molecule(std::strtold(mass, nullptr));
    const bool withTable = model.StartShift == 0;
    Outcome plainBefore, tableBefore, plain, table, ahead;
    for (int again = 0; again < 3; ++again) {
        if (!RunBaseline(mass, plainBefore, tableBefore)) {
            std::printf("%s: the baseline %s did not run\n", name, baselineProgram.c_str());
            return false;
        }
        Search(SearchPath::Plain, model, plain);
        if (withTable)
            Search(SearchPath::Cached, model, table);
        Search(SearchPath::Speculative, model, ahead);
    }
    std::printf("%s: %d levels, %zu reports\n", name, ahead.levels, ahead.reports);
    std::printf("  before: plain, library expl, one run at a time: %.3f s\n", plainBefore.seconds);
    if (withTable)
        std::printf("  before: table, one run at a time:               %.3f s\n", tableBefore.seconds);
    std::printf("  plain, one run at a time:                       %.3f s\n", plain.seconds);
    if (withTable)
        std::printf("  table, one run at a time:                       %.3f s\n", table.seconds);
    std::printf("  several runs at once, ahead:                    %.3f s\n", ahead.seconds);
    std::printf("  ratio plain before / ahead: %.2f\n", plainBefore.seconds / ahead.seconds);
    std::printf("  ratio plain before / plain: %.2f\n", plainBefore.seconds / plain.seconds);
    bool identical = plain.digest == ahead.digest && plainBefore.digest == ahead.digest;
    if (withTable) {
        std::printf("  ratio table before / ahead: %.2f\n", tableBefore.seconds / ahead.seconds);
        identical = identical && table.digest == ahead.digest && tableBefore.digest == ahead.digest;
    }
    std::printf("  identical: %s\n", identical ? "yes" : "no");
    return identical;
}

// Molecules from spectroscopic tables: r_e (A), omega_e (1/cm), D_e (eV), mu (amu); B follows from
// hbar*omega_e = 2 B sqrt(D / MassFactor). All but H2 and D2 take the runs that follow the well.
const struct {
    const char *name;
    Extended re, omega, De, mu;
} kMolecules[] = {
    {"H2", 0.7414L, 4401.2L, 4.747L, 0.50391L},   {"D2", 0.7415L, 3115.5L, 4.747L, 1.00705L},
    {"HF", 0.9168L, 4138.3L, 6.12L, 0.9571L},     {"OH", 0.9697L, 3737.8L, 4.62L, 0.9481L},
    {"HCl", 1.2746L, 2990.9L, 4.618L, 0.9801L},   {"LiH", 1.5957L, 1405.6L, 2.515L, 0.8801L},
    {"CO", 1.1283L, 2169.8L, 11.226L, 6.8562L},   {"N2", 1.0977L, 2358.6L, 9.905L, 7.0034L},
    {"O2", 1.2075L, 1580.2L, 5.213L, 7.9975L},    {"NO", 1.1508L, 1904.2L, 6.614L, 7.4684L},
    {"Li2", 2.673L, 351.4L, 1.056L, 3.5080L},     {"Cl2", 1.988L, 559.7L, 2.514L, 17.4844L},
    {"Na2", 3.0789L, 159.1L, 0.747L, 11.4949L},   {"I2", 2.666L, 214.5L, 1.5556L, 63.4522L},
};

// Each molecule searched from 0 to D with the default steps: the plain way (one potential per
// step, one run at a time) against the program's way; the reports must be identical.
bool CompareMolecules()
{
    bool identical = true;
    double plainTotal = 0, programTotal = 0;
    std::printf("molecules, 0 to D, default steps:\n");
    for (const auto &m : kMolecules) {
        const Extended quantum = m.omega / 8065.54L;
        const MorseModel model = MorseModelOf(m.re, quantum / (2 * std::sqrt(m.De / (kMassFactorPerAmu * m.mu))), m.De, m.mu);
        const AutoSearchInput input{0, m.De, {Defaults::CoarseStep, "0.005"}, {Defaults::RadialStep, "0.0001"}};
        const AcceptedMolecule molecule(model);
        Outcome plain, program;
        for (int again = 0; again < 2; ++again) {
            for (auto [path, outcome] : {std::pair{SearchPath::Plain, &plain}, std::pair{SearchPath::Speculative, &program}}) {
                Recorder recorder;
                const auto start = std::chrono::steady_clock::now();
                AutoSearchOn(path, molecule, input, recorder);
                outcome->seconds = std::min(outcome->seconds, Seconds(start));
                outcome->digest = recorder.digest;
                outcome->levels = recorder.levels;
            }
        }
        const bool same = plain.digest == program.digest;
        identical = identical && same;
        plainTotal += plain.seconds;
        programTotal += program.seconds;
        std::printf("  %-4s %3d levels  plain %.3f s  program %.3f s  ratio %.2f  identical: %s\n", m.name,
                    program.levels, plain.seconds, program.seconds, plain.seconds / program.seconds, same ? "yes" : "no");
    }
    std::printf("  all molecules: plain %.2f s, program %.2f s, ratio %.2f\n", plainTotal, programTotal,
                plainTotal / programTotal);
    return identical;
}

// The scan runs of 24 neighbouring energies, made 1 to 4 at a time on this thread.
void RunsTogether(const char *name, const MorseModel &model, Extended from)
{
    const TypedStep space{Defaults::RadialStep, "0.0001"};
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
                trials.emplace_back(from + k * Defaults::CoarseStep);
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
    baselineProgram = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "autosearch_bench_libraryexp").string();
    std::printf("threads the system offers: %u\n", std::thread::hardware_concurrency());
    bool identical = Compare("default search (H2, M = 0.504)", "0.504");
    identical = Compare("M = 0.7, default potential", "0.7") && identical;
    identical = Compare("M = 1.0, default potential", "1.0") && identical;
    identical = CompareMolecules() && identical;
    RunsTogether("table runs (M = 0.504)", Defaults::Molecule(), 1.0L);
    RunsTogether("plain runs (M = 0.7)", Defaults::Molecule(0.7L), 1.0L);
    return identical ? 0 : 1;
}
#endif

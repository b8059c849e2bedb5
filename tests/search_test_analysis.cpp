// The Birge–Sponer analysis of the levels the program's own search finds, set against the exact
// constants of each molecule's Morse well.
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "physics/birgesponer.h"
#include "physics/molecules.h"
#include "search/autosearch.h"
#include "search/defaults.h"

namespace {

struct LevelRecorder : AutoSearchSink {
    std::vector<VibrationalLevel> levels;
    void Progress(Extended) override {}
    void Gauge(int) override {}
    void Level(const FoundLevel &level) override { levels.push_back({level.V, level.Energy}); }
    void TraceStart(Extended, Extended) override {}
    void TracePoint(Extended, Extended) override {}
};

double PercentOff(Extended value, Extended exact) { return double(100 * std::fabs(value / exact - 1)); }

// The search from 0 to D at the program's default steps; omega_e and omega_e x_e within 0.5 % of
// the well's, D_e within 1 % of D, D0 within 1 % of D - E_0.
TEST(LevelAnalysis, TheSearchsLevelsGiveTheWellsConstants)
{
    for (const char *name : {"H2", "HCl", "CO", "I2"}) {
        SCOPED_TRACE(name);
        const MorseParameters p = MoleculeParameters(*FindMolecule(name));
        const MorseModel model = MorseModelOf(p.R0, p.B, p.D, p.M);
        LevelRecorder found;
        AutoSearch(AcceptedMolecule(model),
                   AutoSearchInput{0, model.D, TypedStep{Defaults::CoarseStep, "0.005"},
                                   TypedStep{Defaults::RadialStep, "0.0001"}},
                   found);
        const BirgeSponerAnalysis analysis = AnalyseLevels(found.levels);
        ASSERT_TRUE(analysis.Fitted()) << found.levels.size() << " levels";
        const VibrationalConstants exact = MorseConstants(model);
        const VibrationalConstants &fit = *analysis.Constants;
        EXPECT_LT(PercentOff(fit.OmegaE, exact.OmegaE), 0.5);
        EXPECT_LT(PercentOff(fit.OmegaExe, exact.OmegaExe), 0.5);
        ASSERT_TRUE(fit.De && fit.D0);
        EXPECT_LT(PercentOff(*fit.De, *exact.De), 1.0);
        EXPECT_LT(PercentOff(*fit.D0, *exact.D0), 1.0);
        std::printf("%-4s %zu levels, %zu spacings: omega_e %.3f%%, omega_e x_e %.3f%%, D_e %.3f%% off\n", name,
                    found.levels.size(), analysis.Spacings.size(), PercentOff(fit.OmegaE, exact.OmegaE),
                    PercentOff(fit.OmegaExe, exact.OmegaExe), PercentOff(*fit.De, *exact.De));
    }
}

// A shallow well holds two levels: no line, and the analysis knows why.
TEST(LevelAnalysis, TwoLevelsAreTooFew)
{
    const MorseModel shallow = MorseModelOf(Defaults::R0, Defaults::B, 0.08L, Defaults::M);
    LevelRecorder found;
    AutoSearch(AcceptedMolecule(shallow),
               AutoSearchInput{0, shallow.D, TypedStep{Defaults::CoarseStep, "0.005"},
                               TypedStep{Defaults::RadialStep, "0.0001"}},
               found);
    ASSERT_EQ(found.levels.size(), 2u);
    const BirgeSponerAnalysis analysis = AnalyseLevels(found.levels);
    EXPECT_FALSE(analysis.Fitted());
    EXPECT_EQ(analysis.LongestRun, 2);
    EXPECT_EQ(analysis.Spacings.size(), 1u);
}

} // namespace

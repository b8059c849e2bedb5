// The window of trial energies that a manual check counts as a level, for every molecule of the
// menu: bisected on both sides of each of the first three levels of the exact Morse spectrum, in
// units of the local spacing E(v+1) - E(v).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "physics/molecules.h"
#include "physics/morsespectrum.h"
#include "search/defaults.h"
#include "search/manualcheck.h"

namespace {

struct Silent final : ManualCheckSink {
    void EnergyLine(Extended, Extended) override {}
    void TracePoint(Extended, Extended) override {}
};

MorseModel ModelOf(const Molecule &molecule)
{
    const MorseParameters p = MoleculeParameters(molecule);
    return MorseModelOf(p.R0, p.B, p.D, p.M);
}

ManualCheckResult Check(const AcceptedMolecule &molecule, Extended E)
{
    LevelProgression progression;
    Silent sink;
    return CheckEnergy(molecule, progression, ManualCheckInput{E, TypedStep{Defaults::RadialStep, "0.0001"}}, sink);
}

// Shares of the spacing: within the first every molecule's level is found, at the second none.
constexpr Extended kSurelyInside = 1 / 5000.0L;
constexpr Extended kSurelyOutside = 1 / 100.0L;

// The edge of the window on one side (+1 above the level, -1 below), as a share of the spacing:
// the verdict is a level at `inside`, none at `outside`.
Extended WindowEdge(const AcceptedMolecule &molecule, Extended level, Extended spacing, int side, Extended inside,
                    Extended outside)
{
    for (int i = 0; i < 30; ++i) {
        const Extended middle = (inside + outside) / 2;
        (Check(molecule, level + side * middle * spacing).IsLevel ? inside : outside) = middle;
    }
    return (inside + outside) / 2;
}

// The fewest decimals with which the three lowest levels, typed rounded, are all found.
int DecimalsNeeded(const AcceptedMolecule &molecule)
{
    for (int decimals = 1; decimals < 12; ++decimals) {
        const Extended scale = std::pow(10.0L, decimals);
        bool all = true;
        for (long long v = 0; v < 3 && all; ++v)
            all = Check(molecule, std::nearbyint(MorseEnergy(molecule.Model, v) * scale) / scale).IsLevel;
        if (all)
            return decimals;
    }
    return -1;
}

} // namespace

// The edges of the window around the levels v = 0, 1, 2 of a well, in shares of the spacing and
// in eV, asking a level within kSurelyInside and none at kSurelyOutside on either side (only the
// latter where the original verdict is kept).
std::string ExpectTheWindow(const AcceptedMolecule &molecule, bool originalVerdict)
{
    std::string windows;
    for (long long v = 0; v < 3; ++v) {
        const Extended level = MorseEnergy(molecule.Model, v);
        const Extended spacing = MorseEnergy(molecule.Model, v + 1) - level;
        SCOPED_TRACE("v " + std::to_string(v));
        EXPECT_TRUE(Check(molecule, level).IsLevel);
        for (int side : {-1, 1}) {
            EXPECT_FALSE(Check(molecule, level + side * kSurelyOutside * spacing).IsLevel) << side;
            if (!originalVerdict) {
                EXPECT_TRUE(Check(molecule, level + side * kSurelyInside * spacing).IsLevel) << side;
            }
            const Extended edge =
                WindowEdge(molecule, level, spacing, side, originalVerdict ? 0 : kSurelyInside, kSurelyOutside);
            char text[64];
            std::snprintf(text, sizeof text, " %+d/%.0f (%.2g eV)", side, double(1 / edge), double(edge * spacing));
            windows += text;
        }
    }
    return windows;
}

// Every molecule but the exercise's own H2 needs the same precision relative to its spacing: a
// trial energy within 1/5000 of the spacing of a level is one, at 1/100 of it none, on either side.
// H2 keeps the original verdict, |psi| < 0.05 at the end of its run, whose window is narrower
// (1/15000 to 1/6500 of the spacing): there only the refusal at 1/100 is asked here.
TEST(ManualCheckWindow, TheSameShareOfTheSpacingForEveryMoleculeOfTheMenu)
{
    for (const Molecule &entry : Molecules()) {
        SCOPED_TRACE(std::string(entry.Name));
        const AcceptedMolecule molecule(ModelOf(entry));
        ASSERT_EQ(KeepsTheOriginalVerdict(molecule), entry.Lab.has_value());
        const std::string windows = ExpectTheWindow(molecule, entry.Lab.has_value());
        // What the help says of the molecule: the decimals that find its three lowest levels,
        // those levels so typed, and the windows.
        const int decimals = DecimalsNeeded(molecule);
        std::string typed;
        for (long long v = 0; v < 3; ++v) {
            char text[32];
            std::snprintf(text, sizeof text, " %.*f", decimals, double(MorseEnergy(molecule.Model, v)));
            typed += text;
        }
        RecordProperty(std::string(entry.Name), "decimals " + std::to_string(decimals) + ":" + typed + ";" + windows);
    }
}

// The same for H2's potential with other masses, judged by the original runs (the start radius
// moving with E from M = 0.6 on) or, for a lighter one, by runs that follow the well, and for a
// shallow wide well.
TEST(ManualCheckWindow, TheSameShareOfTheSpacingForOtherWells)
{
    const struct {
        const char *name;
        MorseModel model;
        RunKind runs;
    } wells[] = {
        {"M = 0.3", Defaults::Molecule(0.3L), RunKind::WellFollowing},
        {"M = 0.7", Defaults::Molecule(0.7L), RunKind::OriginalH2},
        {"M = 1.0", Defaults::Molecule(1.0L), RunKind::OriginalH2},
        {"shallow wide well", MorseModelOf(0.5L, 0.7L, 3, 0.504L), RunKind::WellFollowing},
    };
    for (const auto &well : wells) {
        SCOPED_TRACE(well.name);
        const AcceptedMolecule molecule(well.model);
        ASSERT_EQ(molecule.Runs, well.runs);
        RecordProperty(well.name, ExpectTheWindow(molecule, false));
    }
}

// The exercise's own H2 keeps its verdict: a level exactly where the tail is below 0.05, at the
// energies the exercise always found and refused, and on both edges of its window.
TEST(ManualCheckWindow, TheDefaultsKeepTheOriginalVerdict)
{
    const AcceptedMolecule h2(Defaults::Molecule());
    ASSERT_EQ(h2.Runs, RunKind::OriginalH2);
    const char *typed[] = {"0.2688", "0.26885", "0.27", "0.783", "0.7829", "0.26875", "1.2658", "1.2657",
                           "0.268758", "0.26871", "0.1", "2.1374", "4.5"};
    for (const char *energy : typed) {
        const ManualCheckResult result = Check(h2, std::stold(energy));
        EXPECT_EQ(result.IsLevel, std::fabs(result.Tail) < kManualLevelTail) << energy;
    }
    for (long long v = 0; v < 3; ++v) {
        const Extended level = MorseEnergy(h2.Model, v);
        const Extended spacing = MorseEnergy(h2.Model, v + 1) - level;
        for (int side : {-1, 1})
            for (Extended share = 1 / 20000.0L; share < 1 / 5000.0L; share += 1 / 200000.0L) {
                const ManualCheckResult result = Check(h2, level + side * share * spacing);
                EXPECT_EQ(result.IsLevel, std::fabs(result.Tail) < kManualLevelTail) << v << " " << side << " " << double(share);
            }
    }
}

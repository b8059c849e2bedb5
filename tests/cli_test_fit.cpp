// The picture that morsevib-levels writes with --png, drawn as the window draws it, for molecules
// from H2 to I2: the well fills the picture, the grid's dots stand apart, and a check at a level
// looks clearly different from one a tenth of the spacing away. H2 keeps its picture pixel for pixel.
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <gtest/gtest.h>

#include "diagram/diagram.h"
#include "physics/morsespectrum.h"
#include "search/defaults.h"
#include "tests/levelsprocess.h"

namespace {
Outcome RunLevels(const QStringList &arguments)
{
    QProcess process;
    return RunLevelsIn(process, arguments);
}

// B of the Morse potential from the harmonic wavenumber: hbar*omega = 2 B sqrt(D / (478.49 M)).
Extended MorseBeta(Extended wavenumber, Extended D, Extended M)
{
    return wavenumber / kWavenumbersPerEv / (2 * std::sqrt(D / (kMassFactorPerAmu * M)));
}

QString Number(Extended value) { return QString::number(double(value), 'g', 12); }

QStringList ModelArguments(const MorseModel &model)
{
    return {"--R0", Number(model.R0), "--B", Number(model.B), "--D", Number(model.D), "--M", Number(model.M)};
}

// FNV-1a over the colours of the pixels, row by row.
std::uint64_t PixelHash(const QImage &image)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y) & 0xFFFFFF;
            for (int k = 0; k < 4; ++k) {
                hash ^= (colour >> (8 * k)) & 0xFF;
                hash *= 0x100000001b3ULL;
            }
        }
    return hash;
}

// The least distance between neighbouring values of a set, or none for fewer than two.
std::optional<int> LeastGap(const std::set<int> &values)
{
    std::optional<int> least, previous;
    for (const int value : values) {
        if (previous)
            least = std::min(least.value_or(value - *previous), value - *previous);
        previous = value;
    }
    return least;
}

// How far the trace stands off its energy row where it ends: at its rightmost column, the black
// pixel farthest from the row.
int EndOffset(const QImage &image, int energyRow)
{
    for (int x = image.width() - 1; x >= 0; --x) {
        int farthest = -1;
        for (int y = 0; y < image.height(); ++y)
            if ((image.pixel(x, y) & 0xFFFFFF) == (DiagramColors::Trace & 0xFFFFFF))
                farthest = std::max(farthest, std::abs(y - energyRow));
        if (farthest >= 0)
            return farthest;
    }
    return -1;
}

int CountColour(const QImage &image, int y, QRgb colour)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}
} // namespace

// One row a molecule, at the picture's default size: the well's depth in pixels, the grid's
// spacing and the trace of a check at the exact level v = 2 against one a tenth of the spacing
// above it. The rows are measured in the pictures the program wrote.
TEST(LevelsPicture, FitsEveryWellAndTellsAMissFromALevel)
{
    const struct {
        const char *name;
        MorseModel model;
        int leastGridGap;
        std::optional<std::uint64_t> searchPicture; // the default search's picture as it has always been
    } molecules[] = {
        // The fixed mapping's grid of 0.1 eV rows stands 445 / 57.4 = 7.8 pixels apart for H2.
        {"H2", Defaults::Molecule(), 7, 0xf16e2717414855cbULL},
        {"D2", MorseModelOf(0.7415L, MorseBeta(3115, 4.75L, 1.007L), 4.75L, 1.007L), 7, std::nullopt},
        {"HCl", MorseModelOf(1.2746L, 1.868L, 4.618L, 0.9796L), kLeastGridSpacing, std::nullopt},
        {"CO", MorseModelOf(1.1283L, MorseBeta(2169.8L, 11.226L, 6.8562L), 11.226L, 6.8562L), kLeastGridSpacing,
         std::nullopt},
        {"I2", MorseModelOf(2.666L, MorseBeta(214.5L, 1.56L, 63.45L), 1.56L, 63.45L), kLeastGridSpacing, std::nullopt},
        {"a shallow well", MorseModelOf(Defaults::R0, Defaults::B, 0.5L, Defaults::M), kLeastGridSpacing, std::nullopt},
        // V(0.36 A) = 0 leaves the fixed mapping no scale: H2's well moved there is fitted.
        {"R0 = 0.36", MorseModelOf(0.36L, Defaults::B, Defaults::D, Defaults::M), kLeastGridSpacing, std::nullopt},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int w = kDesignClientWidth, h = kDesignClientHeight;
    for (const auto &m : molecules) {
        SCOPED_TRACE(m.name);
        const MorseModel &model = m.model;
        constexpr long long v = 2;
        const Extended level = MorseEnergy(model, v);
        const Extended miss = level + *MorseSpacing(model, v) / 10;

        const QString levelFile = dir.filePath("level.png"), missFile = dir.filePath("miss.png");
        const Outcome atLevel = RunLevels(ModelArguments(model) + QStringList{"--check", Number(level), "--png", levelFile});
        ASSERT_EQ(atLevel.exitCode, 0) << atLevel.err.join(u'\n').toStdString();
        const Outcome atMiss = RunLevels(ModelArguments(model) + QStringList{"--check", Number(miss), "--png", missFile});
        ASSERT_EQ(atMiss.exitCode, 0) << atMiss.err.join(u'\n').toStdString();
        const QImage levelPicture = QImage(levelFile).convertToFormat(QImage::Format_RGB32);
        const QImage missPicture = QImage(missFile).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(levelPicture.size(), QSize(w, h));

        // The well: from the red line of D across the picture down to the bottom of the green curve.
        int dissociationRow = -1, bottom = -1;
        for (int y = 0; y < h; ++y) {
            if (dissociationRow < 0 && CountColour(levelPicture, y, DiagramColors::Dissociation) > w * 9 / 10)
                dissociationRow = y;
            if (CountColour(levelPicture, y, DiagramColors::Curve) > 0)
                bottom = y;
        }
        ASSERT_GE(dissociationRow, 0);
        EXPECT_GE(bottom - dissociationRow, h / 2) << "the well's depth in pixels";

        std::set<int> dotColumns, dotRows;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((levelPicture.pixel(x, y) & 0xFFFFFF) == (DiagramColors::Grid & 0xFFFFFF)) {
                    dotColumns.insert(x);
                    dotRows.insert(y);
                }
        ASSERT_GE(dotColumns.size(), 3u);
        ASSERT_GE(dotRows.size(), 3u);
        EXPECT_GE(*LeastGap(dotColumns), m.leastGridGap);
        EXPECT_GE(*LeastGap(dotRows), m.leastGridGap);

        // The trace's end: a level's tail stays by its line, a miss's leaves it by tens of pixels.
        PlotGeometry geometry;
        TBitmap mapping;
        DrawDiagram(AcceptedMolecule(model), geometry, mapping, w, h);
        const int levelEnd = EndOffset(levelPicture, geometry.Y(level));
        const int missEnd = EndOffset(missPicture, geometry.Y(miss));
        ASSERT_GE(levelEnd, 0);
        EXPECT_LE(levelEnd, 3);
        EXPECT_GE(missEnd - levelEnd, 20);

        if (m.searchPicture) {
            const QString searchFile = dir.filePath("search.png");
            ASSERT_EQ(RunLevels(ModelArguments(model) + QStringList{"--png", searchFile}).exitCode, 0);
            EXPECT_EQ(PixelHash(QImage(searchFile).convertToFormat(QImage::Format_RGB32)), *m.searchPicture);
        }
    }
}

// H2's well moved to R0 = 0.36 A, where the fixed mapping would divide by V(0.36 A) = 0: searched
// and drawn, every one of its 17 levels listed at its Morse value.
TEST(LevelsPicture, AWallAsLowAsNothingAtTheWallRadiusIsSearched)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath("search.png");
    const Outcome run = RunLevels({"--R0", "0.36", "--png", picture});
    ASSERT_EQ(run.exitCode, 0) << run.err.join(u'\n').toStdString();
    ASSERT_EQ(run.out.size(), 1 + 17) << run.out.join(u'\n').toStdString();
    for (int v = 0; v < 17; ++v) {
        const QStringList row = run.out[1 + v].split(u',');
        ASSERT_EQ(row.size(), 4);
        EXPECT_EQ(row[2].toInt(), v);
        EXPECT_NEAR(row[1].toDouble(), row[3].toDouble(), 1e-4) << v;
    }
    EXPECT_EQ(QImage(picture).size(), QSize(kDesignClientWidth, kDesignClientHeight));
}

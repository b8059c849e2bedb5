// The potential diagram: the geometry, every pixel of the picture for
// the default molecule, the grid scale, and what failures leave stored.
#include <gtest/gtest.h>

#include <vector>
#include <cmath>
#include <set>
#include <utility>

#include "diagram/diagram.h"
#include "platform/core/rounding.h"

namespace {

using Pixel = std::pair<int, int>;

void SetH2(MorseModel &model) { model = MorseModelOf(0.7415L, 1.944L, 4.7471L, 0.504L); }

void Fill(TBitmap &bitmap, int width, int height, QRgb color)
{
    bitmap.SetHeight(height);
    bitmap.SetWidth(width);
    bitmap.Canvas().BrushColor = color;
    bitmap.Canvas().FillRect(QRect(0, 0, width, height));
}

// The grid dots expected for a client area of w x h when the curve's highest value is vMax:
// a dot every 0.1 A across and every 0.1 eV up from V = 0, which lies on row h.
std::set<Pixel> ExpectedDots(int w, int h, Extended vMax)
{
    std::set<Pixel> dots;
    const int rows = int(std::lround(double(vMax * 10)));
    for (int i = 1; i <= 35; ++i)
        for (int j = 1; j <= rows; ++j) {
            const int x = int(Round(Extended(w) * i / 35));
            const int y = int(Round(h - Extended(h) * j / (vMax * 10)));
            if (x >= 0 && x < w && y >= 0 && y < h)
                dots.insert({x, y});
        }
    return dots;
}

std::set<Pixel> PixelsOf(TBitmap &bitmap, QRgb color)
{
    std::set<Pixel> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.Canvas().Pixel(x, y) == color)
                pixels.insert({x, y});
    return pixels;
}

class DiagramTest : public ::testing::Test {
protected:
    MorseModel model;
    PlotGeometry geometry;
    TBitmap bitmap;
};

TEST_F(DiagramTest, DefaultMoleculeOnSeveralClientSizes)
{
    for (const auto &[w, h] : {std::pair{700, 400}, std::pair{351, 181}, std::pair{1203, 655}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        model = MorseModel();
        SetH2(model);
        geometry = PlotGeometry();
        Fill(bitmap, w, h, qRgb(0, 0, 0)); // whatever was on the picture is erased
        DrawDiagram(model, geometry, bitmap, w, h);

        const Extended wall = Potential(model, 0.36L);
        ASSERT_NEAR(double(wall), 5.7374, 1e-4);
        EXPECT_EQ(geometry.RMax, 3.5L);
        EXPECT_EQ(geometry.ScaleX, Extended(w) / 3.5L);
        EXPECT_EQ(geometry.ScaleY, Extended(h) / wall);
        EXPECT_EQ(geometry.OriginY, h);
        EXPECT_EQ(geometry.OriginX, 0);
        // The wall at 0.36 A is the curve's highest point.
        EXPECT_EQ(geometry.VMax, wall);

        // The curve: 0.36, 0.41, ... 3.46 by repeated addition of 0.05.
        std::vector<Extended> radii;
        for (Extended r = 0.36L; r <= 3.5L; r = r + 0.05L)
            radii.push_back(r);
        ASSERT_EQ(radii.size(), 63u);
        EXPECT_NEAR(double(radii.back()), 3.46, 1e-12);

        const int dissociationRow = int(Round(h - h * model.D / wall));
        EXPECT_NEAR(dissociationRow, 0.173 * h, 1.0);

        const std::set<Pixel> dots = ExpectedDots(w, h, wall);
        const std::set<Pixel> blue = PixelsOf(bitmap, DiagramColors::Grid);
        EXPECT_EQ(blue, dots);
        std::set<int> dotRows, dotColumns;
        for (const Pixel &p : blue) {
            dotColumns.insert(p.first);
            dotRows.insert(p.second);
        }
        EXPECT_EQ(dotRows.size(), 57u);
        EXPECT_EQ(dotColumns.size(), 34u); // the 35th column falls just right of the picture

        // Red: the dissociation row across the whole width and the axis in column 1, top to
        // bottom; a dot wins where they meet.
        for (int x = 0; x < w; ++x) {
            if (!dots.count({x, dissociationRow})) {
                EXPECT_EQ(bitmap.Canvas().Pixel(x, dissociationRow), DiagramColors::Dissociation) << x;
            }
        }
        for (int y = 0; y < h; ++y)
            EXPECT_EQ(bitmap.Canvas().Pixel(1, y), DiagramColors::Dissociation) << y;
        for (const Pixel &p : PixelsOf(bitmap, DiagramColors::Dissociation))
            EXPECT_TRUE(p.second == dissociationRow || p.first == 1) << p.first << "," << p.second;

        // Green at every curve point but the last (a line leaves its end pixel), unless a
        // later line or dot covers it; nothing green right of 3.46 A.
        const auto column = [&](Extended r) { return int(Round(Extended(w) / 3.5L * r)); };
        const auto row = [&](Extended v) { return int(Round(h - Extended(h) / wall * v)); };
        int greenPoints = 0;
        for (std::size_t k = 0; k + 1 < radii.size(); ++k) {
            const Pixel p{column(radii[k]), row(Potential(model, radii[k]))};
            if (p.second >= h || p.second == dissociationRow || p.first == 1 || dots.count(p))
                continue;
            EXPECT_EQ(bitmap.Canvas().Pixel(p.first, p.second), DiagramColors::Curve) << double(radii[k]);
            ++greenPoints;
        }
        EXPECT_GT(greenPoints, 50);
        EXPECT_EQ(row(Potential(model, 0.36L)), 0); // the curve starts at the top edge
        const std::set<Pixel> green = PixelsOf(bitmap, DiagramColors::Curve);
        for (const Pixel &p : green)
            EXPECT_LT(p.first, column(radii.back())) << p.first << "," << p.second;

        // Everything else is white background.
        EXPECT_EQ(green.size() + blue.size() + PixelsOf(bitmap, DiagramColors::Dissociation).size() +
                      PixelsOf(bitmap, DiagramColors::Background).size(),
                  std::size_t(w) * h);
        EXPECT_GT(PixelsOf(bitmap, DiagramColors::Background).size(), std::size_t(w) * h * 9 / 10);
    }
}

TEST_F(DiagramTest, GridRowsStandATenthOfAnElectronVoltWhateverWasDrawnBefore)
{
    const int w = 700, h = 400;
    Fill(bitmap, w, h, DiagramColors::Background);
    SetH2(model);
    model.B = 3; // a steeper, higher wall first
    DrawDiagram(model, geometry, bitmap, w, h);
    const Extended steepWall = Potential(model, 0.36L);
    EXPECT_EQ(geometry.VMax, steepWall);
    EXPECT_EQ(PixelsOf(bitmap, DiagramColors::Grid), ExpectedDots(w, h, steepWall));

    SetH2(model); // then the lower H2 wall
    DrawDiagram(model, geometry, bitmap, w, h);
    const Extended wall = Potential(model, 0.36L);
    ASSERT_LT(wall, steepWall);
    EXPECT_EQ(geometry.VMax, wall);
    EXPECT_EQ(PixelsOf(bitmap, DiagramColors::Grid), ExpectedDots(w, h, wall));
}

TEST_F(DiagramTest, RowsCloserThanAPixelFillTheirColumns)
{
    const int w = 700, h = 150;
    Fill(bitmap, w, h, DiagramColors::Background);
    SetH2(model);
    model.B = 3; // about 215 rows of 0.1 eV on 150 pixels
    DrawDiagram(model, geometry, bitmap, w, h);
    EXPECT_EQ(PixelsOf(bitmap, DiagramColors::Grid), ExpectedDots(w, h, Potential(model, 0.36L)));

    // A wall of some 4e10 eV: hundreds of billions of rows, every pixel of each column a dot.
    model.B = 30;
    DrawDiagram(model, geometry, bitmap, w, h);
    const int column = int(Round(Extended(w) / 35));
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(bitmap.Canvas().Pixel(column, y), DiagramColors::Grid) << y;
}

TEST_F(DiagramTest, FlatWallFailsBeforeDrawingAndKeepsWhatWasStored)
{
    struct Case {
        const char *name;
        Extended R0, B, D;
    };
    const Case cases[] = {
        {"B = 0", 0.7415L, 0, 4.7471L},
        {"D = 0", 0.7415L, 1.944L, 0},
        {"R0 = 0.36", 0.36L, 1.944L, 4.7471L},
    };
    const int w = 700, h = 400;
    for (const Case &c : cases) {
        model = MorseModelOf(c.R0, c.B, c.D, 0.504L);
        geometry = PlotGeometry();
        geometry.ScaleY = 7;
        geometry.OriginY = 123;
        Fill(bitmap, w, h, qRgb(0, 0, 0));
        try {
            DrawDiagram(model, geometry, bitmap, w, h);
            ADD_FAILURE() << c.name << " drew";
        } catch (const EZeroDivide &error) {
            EXPECT_EQ(error.Message(), "Floating point division by zero") << c.name;
        }
        EXPECT_EQ(geometry.RMax, 3.5L) << c.name;
        EXPECT_EQ(geometry.ScaleX, Extended(w) / 3.5L) << c.name;
        EXPECT_EQ(geometry.ScaleY, 7) << c.name;
        EXPECT_EQ(geometry.OriginY, 123) << c.name;
        EXPECT_EQ(PixelsOf(bitmap, qRgb(0, 0, 0)).size(), std::size_t(w) * h) << c.name << ": drew something";
    }
}

} // namespace

#include "diagram/diagram.h"

#include <QRect>
#include <algorithm>
#include <cmath>

#include "platform/core/fpcheck.h"
#include "platform/core/rounding.h"

namespace {
constexpr Extended kCurveStep = 0.05L;     // A
constexpr Extended kGridSpacingR = 0.1L;   // A between dot columns
constexpr Extended kGridSpacingV = 0.1L;   // eV between dot rows
} // namespace

namespace {
// The fixed mapping of the H2 exercise: r from 0 to 3.5 A, energies from 0 to V(0.36 A).
void DrawFixedDiagram(const MorseModel &model, PlotGeometry &geometry, TBitmap &bitmap, int clientWidth,
                      int clientHeight)
{
    geometry.RMax = kDiagramRightEdge;
    Extended r = kDiagramWallRadius;
    Extended v = Potential(model, r);
    geometry.ScaleX = fp::Div(clientWidth, geometry.RMax);
    // The wall at 0.36 A reaches the top edge; a flat potential there (D = 0, B = 0 or
    // R0 = 0.36) leaves no scale and fails here, before anything is drawn.
    geometry.ScaleY = fp::Div(clientHeight, v);
    geometry.OriginY = RoundPixel(v * geometry.ScaleY);

    TCanvas &canvas = bitmap.Canvas();
    canvas.MoveTo(geometry.X(r), geometry.Y(v));

    canvas.BrushColor = DiagramColors::Background;
    canvas.FillRect(QRect(0, 0, clientWidth, clientHeight));

    // The grid rows count from the highest value of this curve only, so that they stand
    // 0.1 eV apart whatever was drawn before.
    geometry.VMax = kVMaxUnset;
    while (r <= geometry.RMax) {
        v = Potential(model, r);
        if (v > geometry.VMax)
            geometry.VMax = v;
        const int x = geometry.X(r);
        const int y = geometry.Y(v);
        canvas.PenColor = DiagramColors::Curve;
        canvas.LineTo(x, y);
        canvas.MoveTo(x, y);
        r = r + kCurveStep;
    }

    // The dissociation level across the whole width.
    canvas.MoveTo(geometry.OriginX, geometry.Y(model.D));
    const int right = geometry.X(geometry.RMax);
    const int level = geometry.Y(model.D);
    canvas.PenColor = DiagramColors::Dissociation;
    canvas.LineTo(right, level);

    // The energy axis, in the pen colour still in force.
    canvas.MoveTo(geometry.OriginX + 1, 0);
    canvas.LineTo(geometry.OriginX + 1, bitmap.Height());

    DrawGridDots(geometry, bitmap, clientWidth, clientHeight);
}

// The mapping fitted to the well: the curve through every column, the dissociation line, the
// energy axis at the left edge and the grid at the fit's round steps.
void DrawFittedDiagram(const MorseModel &model, PlotGeometry &geometry, TBitmap &bitmap, int clientWidth,
                       int clientHeight)
{
    const DiagramFit &fit = geometry.Fit;
    geometry.RMax = fit.RHigh;
    geometry.ScaleX = clientWidth / (fit.RHigh - fit.RLow);
    geometry.OriginX = RoundPixel(-fit.RLow * geometry.ScaleX);
    geometry.ScaleY = clientHeight / (fit.EHigh - fit.ELow);
    geometry.OriginY = RoundPixel(fit.EHigh * geometry.ScaleY);

    TCanvas &canvas = bitmap.Canvas();
    canvas.BrushColor = DiagramColors::Background;
    canvas.FillRect(QRect(0, 0, clientWidth, clientHeight));

    geometry.VMax = kVMaxUnset;
    canvas.PenColor = DiagramColors::Curve;
    for (int column = 0; column <= clientWidth; ++column) {
        const Extended r = fit.RLow + (fit.RHigh - fit.RLow) * column / clientWidth;
        const Extended v = Potential(model, r);
        geometry.VMax = std::fmax(geometry.VMax, v);
        const int y = geometry.Y(v);
        if (column == 0)
            canvas.MoveTo(geometry.X(r), y);
        else
            canvas.LineTo(geometry.X(r), y);
    }

    canvas.PenColor = DiagramColors::Dissociation;
    const int level = geometry.Y(model.D);
    canvas.MoveTo(0, level);
    canvas.LineTo(clientWidth, level);
    canvas.MoveTo(geometry.AxisColumn(), 0);
    canvas.LineTo(geometry.AxisColumn(), bitmap.Height());

    const auto first = [](Extended low, Extended step) { return std::int64_t(std::ceil(low / step)); };
    const auto last = [](Extended high, Extended step) { return std::int64_t(std::floor(high / step)); };
    for (std::int64_t i = first(fit.RLow, fit.GridR); i <= last(fit.RHigh, fit.GridR); ++i) {
        const int x = geometry.X(i * fit.GridR);
        for (std::int64_t j = first(fit.ELow, fit.GridE); j <= last(fit.EHigh, fit.GridE); ++j)
            canvas.SetPixel(x, geometry.Y(j * fit.GridE), DiagramColors::Grid);
    }
}
} // namespace

void DrawDiagram(const AcceptedMolecule &molecule, PlotGeometry &geometry, TBitmap &bitmap, int clientWidth,
                 int clientHeight, int magnification)
{
    const MorseModel &model = molecule.Model;
    const int width = clientWidth / std::max(magnification, 1), height = clientHeight / std::max(magnification, 1);
    if (!geometry.Fit.MadeFor(model, width, height))
        geometry.Fit = FitDiagram(molecule, width, height);
    if (geometry.Fit.FixedMapping)
        DrawFixedDiagram(model, geometry, bitmap, clientWidth, clientHeight);
    else
        DrawFittedDiagram(model, geometry, bitmap, clientWidth, clientHeight);
}

PlotGeometry DiagramGeometry(const AcceptedMolecule &molecule, const PlotGeometry &geometry, int clientWidth,
                             int clientHeight, int magnification)
{
    // A picture without pixels takes every computation of the drawing and none of its pixel work.
    PlotGeometry laidOut = geometry;
    TBitmap none;
    DrawDiagram(molecule, laidOut, none, clientWidth, clientHeight, magnification);
    return laidOut;
}

void DrawGridDots(const PlotGeometry &geometry, TBitmap &bitmap, int clientWidth, int clientHeight)
{
    const Extended sx = fp::Div(clientWidth, fp::Div(geometry.RMax, kGridSpacingR));
    const Extended sy = fp::Div(clientHeight, fp::Div(geometry.VMax, kGridSpacingV));
    const std::int64_t columns = Round(geometry.RMax / kGridSpacingR);
    if (columns < 1)
        return;
    TCanvas &canvas = bitmap.Canvas();
    const int height = bitmap.Height();
    for (std::int64_t i = 1; i <= columns; ++i) {
        const std::int64_t rows = Round(geometry.VMax / kGridSpacingV);
        if (rows < 1)
            continue;
        const int x = RoundPixel(sx * i + geometry.OriginX);
        if (sy > 0 && sy < 1) {
            // Rows less than a pixel apart: their rounded rows fall by 0 or 1 from one to the
            // next, so they cover every pixel row between the first and the last one. A high
            // wall makes billions of them; the pixels are set directly.
            const int first = RoundPixel(geometry.OriginY - sy * 1);
            const int last = RoundPixel(geometry.OriginY - sy * Extended(rows));
            for (int y = std::min(first, height - 1); y >= std::max(last, 0); --y)
                canvas.SetPixel(x, y, DiagramColors::Grid);
            continue;
        }
        for (std::int64_t j = 1; j <= rows; ++j) {
            const int y = RoundPixel(geometry.OriginY - sy * j);
            // Rows climb with j: past the top edge no further dot can be seen.
            if (y < 0)
                break;
            canvas.SetPixel(x, y, DiagramColors::Grid);
            if (sy <= 0)
                break; // every row falls on the same pixel
        }
    }
}

void DrawEnergyLine(TBitmap &bitmap, const PlotGeometry &geometry, Extended E, Extended right)
{
    TCanvas &canvas = bitmap.Canvas();
    canvas.PenColor = DiagramColors::Dissociation;
    const int row = geometry.Y(E);
    canvas.MoveTo(geometry.AxisColumn(), row);
    canvas.LineTo(geometry.X(right), row);
}

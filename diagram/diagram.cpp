#include "diagram/diagram.h"

#include <QRect>
#include <algorithm>

#include "platform/core/fpcheck.h"
#include "platform/core/rounding.h"

namespace {
constexpr Extended kCurveStep = 0.05L;     // A
constexpr Extended kGridSpacingR = 0.1L;   // A between dot columns
constexpr Extended kGridSpacingV = 0.1L;   // eV between dot rows
} // namespace

void DrawDiagram(const MorseModel &model, PlotGeometry &geometry, TBitmap &bitmap, int clientWidth, int clientHeight)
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
    canvas.MoveTo(geometry.OriginX + 1, row);
    canvas.LineTo(geometry.X(right), row);
}

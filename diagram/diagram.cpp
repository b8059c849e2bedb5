#include "diagram/diagram.h"

#include <QRect>
#include <algorithm>

#include "platform/core/fpcheck.h"
#include "platform/gui/numtext.h"
#include "platform/core/rounding.h"

namespace {
constexpr Extended kRightEdge = 3.5L;      // A
constexpr Extended kCurveStart = 0.36L;    // A, the top of the wall that the scale is made for
constexpr Extended kCurveStep = 0.05L;     // A
constexpr Extended kGridSpacingR = 0.1L;   // A between dot columns
constexpr Extended kGridSpacingV = 0.1L;   // eV between dot rows
constexpr Extended kVMaxUnset = -10000.0L; // below any potential value
} // namespace

void AcceptParameters(MorseModel &model, const QString &r0Text, const QString &bText, const QString &dText,
                      const QString &mText)
{
    // Each value is stored as soon as its text has been read: a later text that is no number
    // leaves the earlier ones in force.
    model.R0 = StrToFloat(r0Text);
    model.B = StrToFloat(bText);
    model.D = StrToFloat(dText);
    model.SetMass(StrToFloat(mText));
}

void DrawDiagram(MorseModel &model, PlotGeometry &geometry, TBitmap &bitmap, int clientWidth, int clientHeight)
{
    geometry.RMax = kRightEdge;
    model.CurrentR = kCurveStart;
    model.CurrentV = Potential(model, kCurveStart);
    geometry.ScaleX = fp::Div(clientWidth, geometry.RMax);
    // The wall at 0.36 A reaches the top edge; a flat potential there (D = 0, B = 0 or
    // R0 = 0.36) leaves no scale and fails here, before anything is drawn.
    geometry.ScaleY = fp::Div(clientHeight, model.CurrentV);
    geometry.OriginY = RoundPixel(model.CurrentV * geometry.ScaleY);

    TCanvas &canvas = bitmap.Canvas();
    geometry.PenX = geometry.X(model.CurrentR);
    geometry.PenY = geometry.Y(model.CurrentV);
    canvas.MoveTo(geometry.PenX, geometry.PenY);

    canvas.BrushColor = DiagramColors::Background;
    canvas.FillRect(QRect(0, 0, clientWidth, clientHeight));

    // The grid rows count from the highest value of this curve only, so that they stand
    // 0.1 eV apart whatever was drawn before.
    geometry.VMax = kVMaxUnset;
    while (model.CurrentR <= geometry.RMax) {
        model.CurrentV = Potential(model, model.CurrentR);
        if (model.CurrentV > geometry.VMax)
            geometry.VMax = model.CurrentV;
        geometry.PenX = geometry.X(model.CurrentR);
        geometry.PenY = geometry.Y(model.CurrentV);
        canvas.PenColor = DiagramColors::Curve;
        canvas.LineTo(geometry.PenX, geometry.PenY);
        canvas.MoveTo(geometry.PenX, geometry.PenY);
        model.CurrentR = model.CurrentR + kCurveStep;
    }

    // The dissociation level across the whole width.
    canvas.MoveTo(geometry.OriginX, geometry.Y(model.D));
    geometry.PenX = geometry.X(geometry.RMax);
    geometry.PenY = geometry.Y(model.D);
    canvas.PenColor = DiagramColors::Dissociation;
    canvas.LineTo(geometry.PenX, geometry.PenY);

    // The energy axis, in the pen colour still in force.
    canvas.MoveTo(geometry.OriginX + 1, 0);
    canvas.LineTo(geometry.OriginX + 1, bitmap.Height());

    DrawGridDots(geometry, bitmap, clientWidth, clientHeight);
}

void DrawGridDots(PlotGeometry &geometry, TBitmap &bitmap, int clientWidth, int clientHeight)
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

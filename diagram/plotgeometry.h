#pragma once
// The mapping from angstrom and electron-volt to pixels that every drawing uses. Each drawing of
// the diagram computes it whole (DiagramGeometry, diagram/diagram.h): no field of an earlier
// picture's mapping is kept.
#include "diagram/diagramfit.h"
#include "platform/core/extended.h"
#include "platform/core/rounding.h"

// VMax before a curve is drawn: below any potential value.
constexpr Extended kVMaxUnset = -10000;

struct PlotGeometry {
    Extended RMax = 0;     // right edge of the diagram, A
    int OriginX = 0;       // pixel column of r = 0
    int OriginY = 180;     // pixel row of V = 0
    Extended ScaleX = 0;   // pixels per angstrom
    Extended ScaleY = 0;   // pixels per eV
    Extended VMax = kVMaxUnset; // highest potential value of this picture's curve
    DiagramFit Fit;             // the ranges and trace scale of this picture

    // The column of the energy axis, where energy lines start: just right of r = 0, or of the
    // left edge where the picture starts farther out.
    int AxisColumn() const { return (OriginX > 0 ? OriginX : 0) + 1; }

    // x(r) = Round(ScaleX * r + OriginX), y(V) = Round(OriginY - ScaleY * V), halves to even.
    int X(Extended r) const { return RoundPixel(ScaleX * r + OriginX); }
    int Y(Extended v) const { return RoundPixel(OriginY - ScaleY * v); }
};

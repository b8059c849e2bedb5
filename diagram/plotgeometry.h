#pragma once
// The mapping from angstrom and electron-volt to pixels that every drawing uses.
#include "platform/core/extended.h"
#include "platform/core/rounding.h"

struct PlotGeometry {
    Extended RMax = 0;     // right edge of the diagram, A
    int OriginX = 0;       // pixel column of r = 0
    int OriginY = 180;     // pixel row of V = 0
    Extended ScaleX = 0;   // pixels per angstrom
    Extended ScaleY = 0;   // pixels per eV
    int PenX = 0;          // the pixel that the last drawing step computed
    int PenY = 0;
    Extended VMax = -10000; // highest potential value met by the last drawing of the curve

    // x(r) = Round(ScaleX * r + OriginX), y(V) = Round(OriginY - ScaleY * V), halves to even.
    int X(Extended r) const { return RoundPixel(ScaleX * r + OriginX); }
    int Y(Extended v) const { return RoundPixel(OriginY - ScaleY * v); }
};

#pragma once
// The potential diagram: green Morse curve, red dissociation line and axis, blue dotted grid.
#include <QRgb>
#include <QString>

#include "diagram/plotgeometry.h"
#include "physics/morsemodel.h"
#include "platform/gui/bitmap.h"

namespace DiagramColors {
constexpr QRgb Background = qRgb(255, 255, 255);
constexpr QRgb Curve = qRgb(0, 128, 0);
constexpr QRgb Dissociation = qRgb(255, 0, 0); // also the axis and the energy lines
constexpr QRgb Grid = qRgb(0, 0, 255);
constexpr QRgb Trace = qRgb(0, 0, 0);
} // namespace DiagramColors

// Accept's first two steps: converts the four texts in the order R0, B, D, M, storing each
// right after its own conversion, then sets MassFactor and StartShift. A text that is no
// number raises the conversion error; what was stored before stays stored.
void AcceptParameters(MorseModel &model, const QString &r0Text, const QString &bText, const QString &dText,
                      const QString &mText);

// Sets RMax and CurrentR, computes the geometry for a client area of clientWidth x clientHeight,
// erases the bitmap and draws the whole diagram.
void DrawDiagram(MorseModel &model, PlotGeometry &geometry, TBitmap &bitmap, int clientWidth, int clientHeight);

// The grid dots; the last step of DrawDiagram.
void DrawGridDots(PlotGeometry &geometry, TBitmap &bitmap, int clientWidth, int clientHeight);

#pragma once
// Where a wave function's trace is drawn: around the line of its energy, psi = 1 standing
// 0.2/M eV above it in the psi view and psi^2 = 1 standing 0.5/M eV above it in the psi^2 view.
#include "diagram/plotgeometry.h"
#include "physics/morsemodel.h"
#include "platform/core/fpcheck.h"
#include "platform/core/rounding.h"

// Pixels per unit of the traced value (psi, or psi^2 when `square`); a mass of 0 raises
// "Floating point division by zero".
inline Extended TracePixelsPerUnit(const PlotGeometry &geometry, const MorseModel &model, bool square)
{
    constexpr Extended kPsiHeight = 0.2L;
    constexpr Extended kPsiSquaredHeight = 0.5L;
    return fp::Div(geometry.ScaleY * (square ? kPsiSquaredHeight : kPsiHeight), model.M);
}

// The row of `value` (psi, or psi^2) of a trace at energy E: OriginY - value * perUnit - ScaleY * E,
// the terms taken off in this order, rounded half to even.
inline int TraceRow(const PlotGeometry &geometry, Extended value, Extended perUnit, Extended E)
{
    return RoundPixel(fp::Checked(geometry.OriginY - value * perUnit - geometry.ScaleY * E));
}

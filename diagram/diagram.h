#pragma once
// The potential diagram: green Morse curve, red dissociation line and axis, blue dotted grid.
#include <QRgb>

#include "diagram/plotgeometry.h"
#include "physics/morsemodel.h"
#include "search/runkind.h"
#include "platform/gui/bitmap.h"

namespace DiagramColors {
constexpr QRgb Background = qRgb(255, 255, 255);
constexpr QRgb Curve = qRgb(0, 128, 0);
constexpr QRgb Dissociation = qRgb(255, 0, 0); // also the axis and the energy lines
constexpr QRgb Grid = qRgb(0, 0, 255);
constexpr QRgb Trace = qRgb(0, 0, 0);
} // namespace DiagramColors

// The diagram's client area at the main window's design size, in pixels: the size of the
// command-line companion's picture unless it is told another.
constexpr int kDesignClientWidth = 463;
constexpr int kDesignClientHeight = 445;

// The diagram shows r from 0 to this radius, A, and energies from 0 up to the potential at the
// wall radius, where the curve starts at the top edge. The report's figure takes the same ranges.
constexpr Extended kDiagramRightEdge = 3.5L;
constexpr Extended kDiagramWallRadius = 0.36L;

// Sets RMax and the scales for a client area of clientWidth x clientHeight, erases the bitmap
// and draws the whole diagram. The ranges are those fitted to the molecule (diagram/diagramfit.h)
// for the picture at `magnification` 1, that is of clientWidth / magnification x clientHeight /
// magnification pixels; the geometry keeps the fit and makes it again only for another molecule
// or size. A flat potential at the top of the wall leaves no scale and fails before anything is
// drawn; what was set before stays set.
void DrawDiagram(const AcceptedMolecule &molecule, PlotGeometry &geometry, TBitmap &bitmap, int clientWidth,
                 int clientHeight, int magnification = 1);

// The geometry that DrawDiagram sets for the same arguments, laid out without a pixel drawn: what
// would make DrawDiagram fail part way, after it has set the scale and erased the bitmap, fails
// here, before any picture is touched.
PlotGeometry DiagramGeometry(const AcceptedMolecule &molecule, const PlotGeometry &geometry, int clientWidth,
                             int clientHeight, int magnification = 1);

// The grid dots; the last step of DrawDiagram.
void DrawGridDots(const PlotGeometry &geometry, TBitmap &bitmap, int clientWidth, int clientHeight);

// The red line of a trial energy E, from the column of the energy axis up to the column of the
// radius `right`, that column left out.
void DrawEnergyLine(TBitmap &bitmap, const PlotGeometry &geometry, Extended E, Extended right);

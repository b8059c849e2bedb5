#pragma once
// Forms laid out at 120 pixels per inch come to our 96-pixel-per-inch logical pixels the way the
// old framework brought them to another screen: positions, sizes and the font height in
// proportion, each rounded like MulDiv.
#include <functional>

class QWidget;

constexpr int DesignPixelsPerInch = 120;
constexpr int ScreenPixelsPerInch = 96;

// value·to/from, rounded half away from zero.
int ScaleDesign(int value, int to = ScreenPixelsPerInch, int from = DesignPixelsPerInch);

// Scales the placement of every named control of `form` that no layout places (its left and top,
// and its right and bottom edges so that neighbours stay flush), and the form's client size. Widgets for
// which `keepSize` says so keep their width and height: pictures are not stretched.
void ScaleForm(QWidget &form, const std::function<bool(const QWidget &)> &keepSize);

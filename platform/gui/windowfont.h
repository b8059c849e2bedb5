#pragma once
// The font the windows were laid out with: 8 points at 96 dpi, 11 pixels high, of "MS Sans Serif"'s
// metrics. The windows take Liberation Sans, which has those metrics and travels with the program,
// on every system: where a font of the old name exists it is a bitmap font (Windows' sserife.fon)
// whose Cyrillic cells are taller than the layouts allow, and labels lose their lower half under
// the fields; fontconfig alone would pick the wider DejaVu Sans.
#include <QFont>

inline constexpr char kWindowFontFamily[] = "Liberation Sans";
constexpr int kWindowFontPixels = 11;

QFont WindowFont(int pixelHeight = kWindowFontPixels, bool bold = false);

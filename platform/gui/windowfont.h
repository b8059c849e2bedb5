#pragma once
// The font the windows were designed with: "MS Sans Serif", 8 points at 96 dpi, 11 pixels high.
// It does not exist here; SubstituteWindowFont maps it to Liberation Sans, which has the metrics
// the layouts were made for (fontconfig alone would pick the wider DejaVu Sans).
#include <QFont>

inline constexpr char kWindowFontFamily[] = "MS Sans Serif";
constexpr int kWindowFontPixels = 11;

QFont WindowFont(int pixelHeight = kWindowFontPixels, bool bold = false);

// Once the application object exists.
void SubstituteWindowFont();

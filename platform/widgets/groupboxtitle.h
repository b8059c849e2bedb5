#pragma once
// A group box whose title is drawn in its palette's text colour. Styles may name a colour of their
// own for group box titles (Windows' theme gives them near-black, whatever the palette says).
class QGroupBox;

void DrawTitleInPaletteColour(QGroupBox &box);

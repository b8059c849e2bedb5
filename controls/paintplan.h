#pragma once
// The arithmetic of one paint of the picture view, apart from any widget: which picture
// pixels to stretch for a paint rectangle, and where the screen copy starts in the stretched
// block. Kept exactly as the view has always computed it (Floor, Round to even, Frac in
// extended precision), because the partial repaints after a scroll must line up with the
// pixels that the scroll moved.
#include <QImage>
#include <QRect>
#include <QRgb>

#include "platform/core/extended.h"

struct TPaintPlan {
    int xs = 0, ys = 0; // picture pixel under the rectangle's top-left corner
    int sw = 0, sh = 0; // picture pixels to stretch: two more than fit whole
    int dw = 0, dh = 0; // size of the stretched block in the back buffer
    int ox = 0, oy = 0; // how far into its scaled pixel the corner lies
    int cw = 0, ch = 0; // size of the copy to the screen
};

// Plan for the client rectangle [left, right) x [top, bottom) with the view at (hpos, vpos),
// scale s and a picture of width x height pixels.
TPaintPlan PlanPaint(int left, int top, int right, int bottom, int hpos, int vpos, Extended s, int width,
                     int height);

// Floor(extent x s): the extent of the scaled picture on one axis.
int ScaledExtent(int extent, Extended s);

// Nearest-neighbour stretch that drops or repeats whole pixels, never blends: the source
// rectangle (xs, ys, sw, sh) of the 16-colour picture goes to (x, y, dw, dh) of the buffer.
// Buffer column j takes picture column xs + j*sw/dw (rows alike). Source pixels beyond the
// picture come out in `outside`; whatever falls outside the buffer is dropped.
void StretchPicture(const QImage &picture, int xs, int ys, int sw, int sh, QImage &buffer, int x, int y, int dw,
                    int dh, QRgb outside);

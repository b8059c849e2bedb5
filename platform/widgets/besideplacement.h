#pragma once
// Where a window opens beside another one, frames included: a help window beside the window it
// was opened from, so that the student reads it next to the fields it explains.
#include <QRect>
#include <QSize>

// The outer rectangle for a window of outer size `wanted` beside `anchor` (the other window's
// outer rectangle) in the screen's work area `work`: right of the anchor where it fits, else
// left of it, else narrowed to the wider room beside it when that holds `least` (a window left
// beside a dialog covers none of its buttons), else against the work area's right edge, over the
// anchor. Its top is the anchor's, moved down or up as little as keeps it inside; it is never
// larger than the work area, and always wholly inside it.
QRect PlaceBeside(const QRect &anchor, QSize wanted, QSize least, const QRect &work);

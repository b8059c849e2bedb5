#pragma once
// A search drawn again from what it reported, as the run record keeps it: after a resize the
// window shows the levels and wave functions it showed, at the new size, without searching again.
#include "diagram/plotgeometry.h"
#include "diagram/runrecord.h"
#include "platform/gui/bitmap.h"

// Each level's energy line and its wave function, over a diagram drawn with `geometry`, as the
// search drew them. The record keeps every Stride-th step of a run; where it left steps out, the
// points it kept are joined by lines, which is where the steps between them lay.
void DrawRecordedSearch(const RunRecord &record, TBitmap &bitmap, const PlotGeometry &geometry);

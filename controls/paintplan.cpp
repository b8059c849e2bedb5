/*
 * Works out which picture pixels a paint rectangle needs and stretches such a block into a buffer
 * by picking the nearest lower source pixel, without blending. A plan holds the source block, its
 * stretched size, the offset of the rectangle inside it and the size to copy. No state is kept
 * between calls.
 */
#include "controls/paintplan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/rounding.h"

namespace {
int Floor(Extended x) { return static_cast<int>(std::floor(x)); }
} // namespace

int ScaledExtent(int extent, Extended s) { return Floor(static_cast<Extended>(extent) * s); }

TPaintPlan PlanPaint(int left, int top, int right, int bottom, int hpos, int vpos, Extended s, int width,
                     int height)
{
    TPaintPlan plan;
    const Extended x = static_cast<Extended>(left + hpos) / s;
    const Extended y = static_cast<Extended>(top + vpos) / s;
    plan.xs = Floor(x);
    plan.ys = Floor(y);
    // Two extra pixels cover the partly visible ones at both ends. With s = 4, left + hpos = 10
    // and a width of 9, x is 2.5, so xs = 2, sw = 4, dw = 16 and ox = 2.
    plan.sw = Floor(static_cast<Extended>(right - left) / s) + 2;
    plan.sh = Floor(static_cast<Extended>(bottom - top) / s) + 2;
    plan.dw = static_cast<int>(Round(static_cast<Extended>(plan.sw) * s));
    plan.dh = static_cast<int>(Round(static_cast<Extended>(plan.sh) * s));
    plan.ox = static_cast<int>(Round(Frac(x) * s));
    plan.oy = static_cast<int>(Round(Frac(y) * s));
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    plan.cw = std::clamp(right - left, 0, std::max(ScaledExtent(width, s), 0));
    plan.ch = std::clamp(bottom - top, 0, std::max(ScaledExtent(height, s), 0));
    return plan;
}

void StretchPicture(const QImage &picture, int xs, int ys, int sw, int sh, QImage &buffer, int x, int y, int dw,
                    int dh, QRgb outside)
{
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || buffer.isNull())
        return;
    // Clips to the buffer; a negative x skips the first -x stretched columns.
    const int j0 = std::max(0, -x), j1 = std::min(dw, buffer.width() - x);
    const int i0 = std::max(0, -y), i1 = std::min(dh, buffer.height() - y);
    if (j0 >= j1 || i0 >= i1)
        return;

    // Picture column of every buffer column, -1 where the source lies beyond the picture.
    std::vector<int> columns(static_cast<std::size_t>(j1 - j0));
    for (int j = j0; j < j1; ++j) {
        // Widened before multiplying so that j * sw cannot overflow int.
        const long long c = xs + static_cast<long long>(j) * sw / dw;
        columns[static_cast<std::size_t>(j - j0)] = (c >= 0 && c < picture.width()) ? int(c) : -1;
    }
    std::array<QRgb, 256> colour;
    // Indices beyond a short colour table then show the outside colour.
    colour.fill(outside);
    const QList<QRgb> table = picture.colorTable();
    std::copy_n(table.begin(), std::min<qsizetype>(table.size(), 256), colour.begin());

    const QRgb *previous = nullptr;
    long long previousRow = -1;
    for (int i = i0; i < i1; ++i) {
        const long long r = ys + static_cast<long long>(i) * sh / dh;
        // Writing whole QRgb values requires a buffer with 32 bits per pixel.
        auto *out = reinterpret_cast<QRgb *>(buffer.scanLine(y + i)) + x + j0;
        // Magnified rows repeat: copy the row just made.
        if (previous && r == previousRow) {
            std::copy_n(previous, j1 - j0, out);
            continue;
        }
        previous = out;
        previousRow = r;
        if (r < 0 || r >= picture.height()) {
            std::fill_n(out, j1 - j0, outside);
            continue;
        }
        // Each byte is a colour index, so the picture must have 8 bits per pixel.
        const uchar *in = picture.constScanLine(int(r));
        for (int c : columns)
            *out++ = c >= 0 ? colour[in[c]] : outside;
    }
}

/*
 * Keeps a picture as one palette index per pixel and draws on it in software. The canvas writes
 * straight into the bitmap's image, turning each colour into an index first and clipping to the
 * image itself, since scanLine offsets are not checked. Drawing calls end in Changed(), even when
 * they touched no pixel, so a listener may be called without a visible difference.
 */
#include "platform/gui/bitmap.h"

#include <QPainter>
#include <array>
#include <cstdlib>

namespace {
// The standard 16-colour palette.
const std::array<QRgb, 16> kPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};
constexpr int kWhite = 15;

QImage BlankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(kPalette.begin(), kPalette.end()));
    image.fill(kWhite);
    return image;
}
} // namespace

// Alpha plays no part in the match. Otherwise the smallest squared distance wins, and a tie goes
// to the lower index: (200, 200, 200) is 3 * 8^2 = 192 from entry 7 and 3 * 55^2 = 9075 from
// white, so it becomes 7.
int TBitmap::PaletteIndex(QRgb color)
{
    // The drawing colours are palette entries: find them without measuring distances.
    for (int i = 0; i < int(kPalette.size()); ++i)
        if (kPalette[i] == (color | 0xff000000u))
            return i;
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < int(kPalette.size()); ++i) {
        const int dr = qRed(color) - qRed(kPalette[i]);
        const int dg = qGreen(color) - qGreen(kPalette[i]);
        const int db = qBlue(color) - qBlue(kPalette[i]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

TBitmap::TBitmap() : image(BlankImage(0, 0)), canvas(*this) {}

void TBitmap::Resize(int newWidth, int newHeight)
{
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    if (newWidth == width && newHeight == height)
        return;
    QImage resized = BlankImage(newWidth, newHeight);
    // A QImage with a side of 0 is null and reports 0 by 0 whatever width and height say, so the
    // copied area is bounded by the images' own sizes.
    const int w = std::min({newWidth, image.width(), resized.width()});
    const int h = std::min({newHeight, image.height(), resized.height()});
    for (int y = 0; y < h; ++y)
        std::copy_n(image.constScanLine(y), w, resized.scanLine(y));
    image = std::move(resized);
    width = newWidth;
    height = newHeight;
    Changed();
}

void TBitmap::SetWidth(int width) { Resize(width, Height()); }
void TBitmap::SetHeight(int height) { Resize(Width(), height); }

void TBitmap::Assign(const TBitmap &source)
{
    if (&source == this)
        return;
    image = source.image.copy();
    width = source.width;
    height = source.height;
    Changed();
}

void TCanvas::SetPixel(int x, int y, QRgb color)
{
    QImage &image = bitmap.image;
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        image.scanLine(y)[x] = uchar(TBitmap::PaletteIndex(color));
    bitmap.Changed();
}

QRgb TCanvas::Pixel(int x, int y) const
{
    const QImage &image = bitmap.image;
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return qRgb(255, 255, 255);
    return image.pixel(x, y);
}

void TCanvas::FillRect(const QRect &rect)
{
    QImage &image = bitmap.image;
    // A rectangle wholly outside gives an empty area whose bottom lies above its top, so the loop
    // does not run.
    const QRect area = rect.intersected(image.rect());
    const uchar index = uchar(TBitmap::PaletteIndex(BrushColor));
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(image.scanLine(y) + area.left(), area.width(), index);
    bitmap.Changed();
}

void TCanvas::LineTo(int x, int y)
{
    // Bresenham from the pen position towards (x, y); the end pixel is left for the next line.
    QImage &image = bitmap.image;
    const uchar index = uchar(TBitmap::PaletteIndex(PenColor));
    // 64 bits, because the difference of two int coordinates, and twice the error, can exceed an
    // int.
    long long x0 = penPos.x(), y0 = penPos.y();
    const long long dx = std::llabs(x - x0), dy = -std::llabs(y - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    // dy is held negative, so one error term serves every direction. From (0, 0) to (3, 1) it
    // starts at 3 - 1 = 2, and the pixels set are (0, 0), (1, 0) and (2, 1).
    long long error = dx + dy;
    while (!(x0 == x && y0 == y)) {
        // Both coordinates move monotonically: once past the picture, nothing more is visible.
        if ((sx > 0 && x0 >= image.width()) || (sx < 0 && x0 < 0) || (sy > 0 && y0 >= image.height()) ||
            (sy < 0 && y0 < 0))
            break;
        if (x0 >= 0 && y0 >= 0 && x0 < image.width() && y0 < image.height())
            image.scanLine(int(y0))[x0] = index;
        const long long e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
    // The pen reaches the end point even if the loop stopped at the picture's edge, so a following
    // line starts from the right place.
    penPos = QPoint(x, y);
    bitmap.Changed();
}

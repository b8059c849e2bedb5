#pragma once
// A 16-colour picture with a canvas: the pen and brush colours, the pen position, lines that
// exclude their end pixel, single pixels and filled rectangles. Every drawing operation and
// every change of size reports itself through OnChange, which the picture view listens to.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <functional>

class TBitmap;

class TCanvas {
public:
    explicit TCanvas(TBitmap &owner) : bitmap(owner) {}

    QRgb PenColor = qRgb(0, 0, 0);
    QRgb BrushColor = qRgb(255, 255, 255);

    QPoint PenPos() const { return penPos; }
    void MoveTo(int x, int y) { penPos = QPoint(x, y); }
    // Draws from the pen position to (x, y), that point's own pixel excluded, and moves the pen there.
    void LineTo(int x, int y);
    void SetPixel(int x, int y, QRgb color);
    QRgb Pixel(int x, int y) const;
    // Fills [left, right) x [top, bottom) with the brush colour.
    void FillRect(const QRect &rect);

private:
    TBitmap &bitmap;
    QPoint penPos;
};

class TBitmap {
public:
    TBitmap();
    TBitmap(const TBitmap &) = delete;
    TBitmap &operator=(const TBitmap &) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return width == 0 || height == 0; }
    // A size change keeps the top-left part of the picture and fills new area with white.
    void SetWidth(int width);
    void SetHeight(int height);
    // Takes a copy of another picture's pixels and size; the change handler stays this one's.
    void Assign(const TBitmap &source);

    TCanvas &Canvas() { return canvas; }
    const QImage &Image() const { return image; }

    // The 16 colours of the palette; a colour outside it is drawn as its nearest entry.
    static int PaletteIndex(QRgb color);

    std::function<void()> OnChange;
    void Changed()
    {
        if (OnChange)
            OnChange();
    }

private:
    friend class TCanvas;
    void Resize(int width, int height);

    // A picture with one side 0 has no pixels, yet keeps the other side's length.
    int width = 0;
    int height = 0;
    QImage image;
    TCanvas canvas;
};

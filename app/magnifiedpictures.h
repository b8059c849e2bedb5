#pragma once
// The diagram at one, two and four times the view's size. Every drawing goes into all three,
// each at its own scale, so the student can magnify the crowded top of the well and go back
// without anything being computed again; the view shows one of them. At one time the size the
// picture is the one the window has always shown, drawn by the same code.
#include <array>

#include "diagram/plotgeometry.h"
#include "platform/gui/bitmap.h"

class TDragImage;

class MagnifiedPictures {
public:
    static constexpr int Count = 3;
    static constexpr std::array<int, Count> Factors{1, 2, 4};

    // `plain` is the geometry of the picture at one time the size (the window's own).
    MagnifiedPictures(TDragImage &view, PlotGeometry &plain);

    int Shown() const { return shown; }
    int Factor(int index) const { return Factors[index]; }
    // The picture at Factors[index]: the view's own for the one shown.
    TBitmap &Picture(int index);
    PlotGeometry &Geometry(int index) { return index == 0 ? plain : magnified[index - 1]; }

    // The view's size without magnification, from which the pictures take theirs.
    int BaseWidth() const;
    int BaseHeight() const;
    // Gives every picture its size: the view's, times its factor.
    void Resize();

    // Shows the picture at Factors[index], keeping the point at the middle of the view there;
    // a magnified picture scrolls and drags, the plain one fills the view as it always did.
    void Show(int index);

private:
    TDragImage &view;
    PlotGeometry &plain;
    std::array<PlotGeometry, Count - 1> magnified;
    std::array<TBitmap, Count> pictures; // the pictures not shown
    int shown = 0;
};

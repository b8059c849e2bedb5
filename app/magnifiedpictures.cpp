#include "app/magnifiedpictures.h"

#include "controls/dragimage.h"

MagnifiedPictures::MagnifiedPictures(TDragImage &shownIn, PlotGeometry &plainGeometry)
    : view(shownIn), plain(plainGeometry)
{
}

TBitmap &MagnifiedPictures::Picture(int index) { return index == held ? view.Bitmap() : pictures[index]; }

int MagnifiedPictures::PictureFor(int index, int ratio)
{
    int picture = index;
    while (picture + 1 < Count && Factors[picture + 1] <= Factors[index] * ratio)
        ++picture;
    return picture;
}

// The view has no border; without scroll bars its client area is the whole view.
int MagnifiedPictures::BaseWidth() const { return view.width(); }
int MagnifiedPictures::BaseHeight() const { return view.height(); }

namespace {
void SizeTo(TBitmap &picture, int width, int height)
{
    // Height first, as the window has always done it.
    picture.SetHeight(height);
    picture.SetWidth(width);
}
} // namespace

void MagnifiedPictures::Resize()
{
    drawWaiting = nullptr;
    Show(shown);
    for (int index = 0; index < Count; ++index)
        SizeTo(Picture(index), BaseWidth() * Factors[index], BaseHeight() * Factors[index]);
    waiting.fill(false);
}

void MagnifiedPictures::ResizeSeen()
{
    drawWaiting = nullptr;
    Show(shown);
    for (int index = 0; index < Count; ++index) {
        waiting[index] = index != 0 && index != held;
        if (!waiting[index])
            SizeTo(Picture(index), BaseWidth() * Factors[index], BaseHeight() * Factors[index]);
    }
}

void MagnifiedPictures::Settle()
{
    for (int index = 0; index < Count; ++index)
        if (waiting[index])
            SizeTo(Picture(index), BaseWidth() * Factors[index], BaseHeight() * Factors[index]);
    waiting.fill(false);
    drawWaiting = nullptr;
}

TBitmap &MagnifiedPictures::Drawn(int index)
{
    if (waiting[index]) {
        waiting[index] = false;
        SizeTo(Picture(index), BaseWidth() * Factors[index], BaseHeight() * Factors[index]);
        if (drawWaiting)
            drawWaiting(index);
    }
    return Picture(index);
}

void MagnifiedPictures::Show(int index)
{
    if (index < 0 || index >= Count)
        return;
    const int picture = PictureFor(index, view.DeviceRatio());
    if (index == shown && picture == held)
        return;
    // The picture point at the middle of the client area, in logical pixels of the new magnification.
    const qreal ratio = qreal(Factors[index]) / Factors[shown];
    const qreal middleX = (view.HorzRange().Pos + view.ClientWidth() / 2.0) * ratio;
    const qreal middleY = (view.VertRange().Pos + view.ClientHeight() / 2.0) * ratio;

    Drawn(picture);
    view.SetScrollBars(index == 0 ? ssNone : ssBoth);
    view.SetScale(Extended(Factors[index]) / Factors[picture]);
    if (picture != held) {
        pictures[held].Assign(view.Bitmap());
        view.SetBitmap(pictures[picture]);
        pictures[picture].Assign(TBitmap()); // the view holds it now
        held = picture;
    }
    shown = index;

    view.ScrollPosition(qRound(middleX - view.ClientWidth() / 2.0), qRound(middleY - view.ClientHeight() / 2.0));
}

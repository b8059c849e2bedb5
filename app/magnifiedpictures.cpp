#include "app/magnifiedpictures.h"

#include "controls/dragimage.h"

MagnifiedPictures::MagnifiedPictures(TDragImage &shownIn, PlotGeometry &plainGeometry)
    : view(shownIn), plain(plainGeometry)
{
}

TBitmap &MagnifiedPictures::Picture(int index) { return index == shown ? view.Bitmap() : pictures[index]; }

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
    for (int index = 0; index < Count; ++index)
        SizeTo(Picture(index), BaseWidth() * Factors[index], BaseHeight() * Factors[index]);
    waiting.fill(false);
    drawWaiting = nullptr;
}

void MagnifiedPictures::ResizeSeen()
{
    drawWaiting = nullptr;
    for (int index = 0; index < Count; ++index) {
        waiting[index] = index != 0 && index != shown;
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

void MagnifiedPictures::Show(int index)
{
    if (index == shown || index < 0 || index >= Count)
        return;
    // The picture point at the middle of the client area, in pixels of the plain picture.
    const qreal ratio = qreal(Factors[index]) / Factors[shown];
    const qreal middleX = (view.HorzRange().Pos + view.ClientWidth() / 2.0) * ratio;
    const qreal middleY = (view.VertRange().Pos + view.ClientHeight() / 2.0) * ratio;

    if (waiting[index]) {
        waiting[index] = false;
        SizeTo(pictures[index], BaseWidth() * Factors[index], BaseHeight() * Factors[index]);
        if (drawWaiting)
            drawWaiting(index);
    }
    pictures[shown].Assign(view.Bitmap());
    view.SetScrollBars(index == 0 ? ssNone : ssBoth);
    view.SetBitmap(pictures[index]);
    pictures[index].Assign(TBitmap()); // the view holds it now
    shown = index;

    view.ScrollPosition(qRound(middleX - view.ClientWidth() / 2.0), qRound(middleY - view.ClientHeight() / 2.0));
}

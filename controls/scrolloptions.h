#pragma once
// The scrolling steps of one axis of the picture view, and the view's mouse mode.

enum TMouseMode {
    mmNone = 0, // the mouse does not move the picture
    mmDrag = 1, // dragging with the left button scrolls
};

// Steps in screen pixels. A new value takes effect at the next scroll; values are not checked.
class TScrollOptions {
public:
    TScrollOptions() = default;

    bool Tracking() const { return FTracking; }
    int SmallInc() const { return FSmallInc; }
    int LargeInc() const { return FLargeInc; }

    void SetTracking(bool value)
    {
        if (value != FTracking)
            FTracking = value;
    }
    void SetSmallInc(int value)
    {
        if (value != FSmallInc)
            FSmallInc = value;
    }
    void SetLargeInc(int value)
    {
        if (value != FLargeInc)
            FLargeInc = value;
    }

private:
    bool FTracking = true; // the picture follows the scroll box while it is dragged
    int FSmallInc = 5;     // arrow keys, the bar's arrow buttons
    int FLargeInc = 50;    // Page Up / Page Down, clicks on the bar's track
};

// Range and position of one axis, in screen pixels of the scaled picture. Min stays 0.
struct TScrollRange {
    int Min = 0;
    int Max = 0;
    int Pos = 0;
};

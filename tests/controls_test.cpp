// The picture view: properties, ranges, scroll messages, keys, dragging, picture changes and
// the pixels it puts on screen.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "controls/dragimage.h"
#include "controls/paintplan.h"
#include "controls/virtualkey.h"

namespace {

// A background that no palette colour matches, so that picture and background never mix up.
const QRgb kBackground = qRgb(1, 2, 3);

// Picture pixel (x, y) gets palette entry (x + 4y) mod 16: neighbours differ across and down,
// so a shift by one column or one row shows.
void FillPattern(TBitmap &picture, int width, int height)
{
    // The size comes first, because SetPixel needs pixels to write to. Picture pixel (3, 2) gets
    // entry (3 + 8) mod 16 = 11, its right neighbour 12 and the one below it 15. The pattern
    // repeats after 16 columns and after 4 rows.
    picture.SetWidth(width);
    picture.SetHeight(height);
    const QList<QRgb> palette = picture.Image().colorTable();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Canvas().SetPixel(x, y, palette[(x + 4 * y) % 16]);
}

// What the client area should show: screen pixel (x, y) lies in the scaled block of picture
// pixel (Floor((x + HPos) / S), Floor((y + VPos) / S)); past the scaled picture the background.
QImage Expected(const TBitmap &picture, Extended s, int hpos, int vpos, int width, int height)
{
    // This is a second, deliberately slow calculation that works pixel by pixel and shares nothing
    // with PlanPaint, so a mistake in the plan can't cancel itself out here. At scale 1.5 and hpos
    // 4, screen column 0 shows picture column Floor(4 / 1.5) = 2.
    QImage image(width, height, QImage::Format_RGB32);
    // The scaled size is rounded down. A picture 100 wide at scale 1.515625 covers 151 columns,
    // not 152, and what would be the partly covered column 151 is background.
    const long long scaledW = static_cast<long long>(std::floor(picture.Width() * s));
    const long long scaledH = static_cast<long long>(std::floor(picture.Height() * s));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // This test also guards the read below: px and py may lie past the picture, and
            // pixel() is called with them only when inside is true. The position counts from the
            // start of the scaled picture, so hpos and vpos are added before comparing.
            const bool inside = x + hpos < scaledW && y + vpos < scaledH;
            const int px = static_cast<int>(std::floor((x + hpos) / s));
            const int py = static_cast<int>(std::floor((y + vpos) / s));
            image.setPixel(x, y, inside ? picture.Image().pixel(px, py) : kBackground);
        }
    return image;
}

// Empty when equal, else where the first difference is.
std::string Difference(const QImage &actual, const QImage &expected)
{
    // The sizes must match before the loops, which use the same coordinates in both images. The
    // text names the actual size, which a failed comparison then prints.
    if (actual.size() != expected.size())
        return "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height());
    // Rows run outermost, so the pixel reported is the leftmost one in the topmost differing row.
    // The mask drops the alpha byte, which carries no meaning in an RGB32 image.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if ((actual.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF))
                return "pixel (" + std::to_string(x) + "," + std::to_string(y) + ")";
    return {};
}

// Counts the paints of a widget and keeps the rectangle of the last one.
class PaintWatch : public QObject {
public:
    // Counting starts here, so a test builds the watch after the paints it doesn't want counted.
    // Qt drops the filter by itself when the watch goes out of scope, before the view is destroyed
    // with its host.
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;
    // In the widget's own coordinates. When several areas were invalidated, it is the rectangle
    // that encloses them.
    QRect last;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The cast is valid because the event type has been checked. The event is seen before the
        // widget handles it, so count already includes a paint that is about to run.
        if (event->type() == QEvent::Paint) {
            ++count;
            last = static_cast<QPaintEvent *>(event)->rect();
        }
        // False passes the event on to the widget. True would swallow the paint, and the screen
        // tests would then compare old pixels.
        return false;
    }
};

// A window with the view at its top-left corner and an edit field to hold the focus elsewhere.
class ViewTest : public ::testing::Test {
protected:
    // The host is the Qt parent of the view and the edit field and deletes them with itself, so
    // the two pointers below are not deleted anywhere in the tests. GoogleTest builds a new
    // fixture for each test, hence no state passes from one to the next.
    QWidget host;
    TDragImage *view = nullptr;
    QLineEdit *other = nullptr;

    void SetUp() override
    {
        view = new TDragImage(&host);
        other = new QLineEdit(&host);
        // Expected() fills the area past the picture with kBackground, so the view has to use that
        // same colour for the two to agree.
        view->SetColor(QColor(kBackground));
    }

    // Shows the window with the view of the given outer size.
    void Open(int width, int height, TBorderStyle border = bsNone, TScrollStyle bars = ssNone)
    {
        // The border and the bars are set before the window shows, so the first client area is
        // already the one the test asks for. A view that isn't showing leaves its ranges alone
        // until it is shown.
        view->SetBorderStyle(border);
        view->SetScrollBars(bars);
        view->setGeometry(0, 0, width, height);
        other->setGeometry(0, height + 5, 60, 20);
        // The edit field is 60 wide and ends 25 below the view, so the window must hold both.
        // Open(30, 24) gives a window of 70 x 54.
        host.resize(std::max(width, 60) + 10, height + 30);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // hasFocus() is true only in the active window, so without activation the focus checks
        // would fail whatever the view does.
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        // Paints still waiting from the first showing run now, so that a PaintWatch made
        // afterwards doesn't count them.
        QApplication::processEvents();
    }

    void SetPicture(int width, int height)
    {
        // This local picture ends with the function. Tests that need the shown picture afterwards
        // read it through view->Bitmap().
        TBitmap picture;
        FillPattern(picture, width, height);
        view->SetBitmap(picture);
        // Runs the repaint that the new picture asked for, so the screen is up to date when the
        // test goes on.
        QApplication::processEvents();
    }

    // What is on screen in the client area: the window's backing store, not a fresh paint.
    QImage Screen()
    {
        // ClientRect() is in view coordinates and starts at (2, 2) inside a sunken border, while
        // grabWindow() counts from the corner of the window. The translation turns one into the
        // other.
        const QRect client = view->ClientRect().translated(view->mapTo(&host, QPoint(0, 0)));
        return host.screen()
            ->grabWindow(host.winId(), client.x(), client.y(), client.width(), client.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // A fresh full paint of the client area.
    QImage Rendered() { return view->grab(view->ClientRect()).toImage().convertToFormat(QImage::Format_RGB32); }

    // The thumb position message is used because it moves the picture whether Tracking is on or
    // off. It cuts the position to 0..Max, so a test that needs the exact value checks it
    // afterwards. It also takes the focus while TabStop is on, so tests that watch the focus move
    // it away after this call.
    void ScrollTo(int hpos, int vpos)
    {
        view->WMHScroll(TDragImage::SB_THUMBPOSITION, hpos);
        view->WMVScroll(TDragImage::SB_THUMBPOSITION, vpos);
        QApplication::processEvents();
    }
};

// --- defaults and properties ------------------------------------------------------------------

TEST(DragImageDefaults, NewControl)
{
    // This view has no parent and is not shown, so the values below are those of the constructor
    // alone, without any sizing or painting.
    TDragImage view;
    EXPECT_EQ(view.size(), QSize(305, 305));
    EXPECT_EQ(view.Scale(), 1.0L);
    EXPECT_EQ(view.ScrollBars(), ssBoth);
    EXPECT_EQ(view.BorderStyle(), bsSingle);
    EXPECT_EQ(view.MouseMode(), mmDrag);
    EXPECT_TRUE(view.AutoUpdate());
    EXPECT_TRUE(view.TabStop());
    EXPECT_EQ(view.focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(view.Bitmap().Empty());
    EXPECT_EQ(view.Bitmap().Width(), 0);
    EXPECT_EQ(view.Bitmap().Height(), 0);
    // Both axes are walked through by pointer, so that a default set on one axis only is noticed.
    for (TScrollOptions *options : {&view.HorzScroll(), &view.VertScroll()}) {
        EXPECT_TRUE(options->Tracking());
        EXPECT_EQ(options->SmallInc(), 5);
        EXPECT_EQ(options->LargeInc(), 50);
    }
    for (const TScrollRange *range : {&view.HorzRange(), &view.VertRange()}) {
        EXPECT_EQ(range->Min, 0);
        EXPECT_EQ(range->Max, 0);
        EXPECT_EQ(range->Pos, 0);
    }
    EXPECT_FALSE(view.Scrolled());
    EXPECT_FALSE(view.Dragging());
    EXPECT_TRUE(view.BackBuffer().isNull()) << "no back buffer before the first size notification";
    EXPECT_EQ(view.RebuildCount(), 0);
    // A single border with Ctl3D is the 2-pixel sunken edge; no bar shows while nothing scrolls.
    EXPECT_EQ(view.ClientRect(), QRect(2, 2, 301, 301));
    // Until SetColor is called the background follows the palette's Base role. The fixture
    // replaces it, which is why this is checked on a view of its own.
    EXPECT_EQ(view.Color(), view.palette().color(QPalette::Base));
}

TEST(ScrollOptions, WritersStoreValuesUnchecked)
{
    // A negative or zero step is stored as given. Callers can't count on the writers to reject or
    // correct it.
    TScrollOptions options;
    options.SetTracking(false);
    options.SetSmallInc(-3);
    options.SetLargeInc(0);
    EXPECT_FALSE(options.Tracking());
    EXPECT_EQ(options.SmallInc(), -3);
    EXPECT_EQ(options.LargeInc(), 0);
}

// The scale is held within 0.1 to 40, both ends included. Zero and negative values end at 0.1 like
// any other value that is too small.
TEST(DragImageScale, Clamp)
{
    struct Case {
        Extended value, expected;
    };
    // The comparison is exact, with no tolerance, so the limits stored by the view must be the
    // same Extended values as these literals.
    const Case cases[] = {{0.0L, 0.1L}, {-5.0L, 0.1L}, {100.0L, 40.0L}, {0.1L, 0.1L}, {40.0L, 40.0L},
                          {0.09L, 0.1L}, {2.5L, 2.5L},  {40.5L, 40.0L}};
    for (const Case &c : cases) {
        // A new view for each case starts at scale 1, so no case depends on the one before it.
        TDragImage view;
        view.SetScale(c.value);
        EXPECT_EQ(view.Scale(), c.expected) << "set " << static_cast<double>(c.value);
    }
}

TEST_F(ViewTest, ScaleWriterRebuildsUnlessTheValueIsTheSame)
{
    Open(100, 100);
    SetPicture(50, 50);
    // Made after SetPicture has let its repaint run, so the count starts from a settled view.
    PaintWatch paints(view);

    const int rebuilds = view->RebuildCount();
    view->SetScale(1.0L);
    QApplication::processEvents();
    EXPECT_EQ(view->RebuildCount(), rebuilds) << "same scale: no rebuild";
    EXPECT_EQ(paints.count, 0) << "same scale: no repaint";

    view->SetScale(40.0L);
    view->SetScale(50.0L); // compared before clamping: still a change
    EXPECT_EQ(view->Scale(), 40.0L);
    // One rebuild for 1 to 40 and one for 50, which differs from the stored 40 although the result
    // after clamping is 40 again. Comparing after clamping would give only one.
    EXPECT_EQ(view->RebuildCount(), rebuilds + 2);
    EXPECT_TRUE(view->ErasePending());
    QApplication::processEvents();
    // At least one and not exactly one: both scale changes invalidate, and how many paints that
    // makes is left to Qt.
    EXPECT_GE(paints.count, 1);
}

// The margin leaves room for picture pixels that are stretched whole and stick out past the client
// area. At scale 2 a paint 150 wide stretches 77 columns to 154 pixels, which is 150 + 2 x 2.
TEST_F(ViewTest, BackBufferHasTheStretchMargin)
{
    Open(100, 80);
    SetPicture(50, 50);
    struct Case {
        Extended scale;
        int margin; // 2 x Ceil(scale)
    };
    // Rounding up happens before doubling: 2.1 gives 3 and then 6, while 0.5 gives 1 and then 2.
    // The client area stays 100 x 80 throughout, since Open asks for no border and no bars.
    for (const Case c : {Case{1.0L, 2}, Case{1.5L, 4}, Case{2.0L, 4}, Case{0.5L, 2}, Case{2.1L, 6}}) {
        view->SetScale(c.scale);
        EXPECT_EQ(view->BackBuffer().size(), QSize(100 + c.margin, 80 + c.margin))
            << "scale " << static_cast<double>(c.scale);
    }
}

// --- ranges -------------------------------------------------------------------------------------

TEST_F(ViewTest, RangesFollowPictureScaleAndClient)
{
    Open(150, 150);
    SetPicture(100, 80);
    view->SetScale(2.0L);
    // The range is the scaled picture less the client area: 100 x 2 - 150 = 50 across and 80 x 2 -
    // 150 = 10 down.
    EXPECT_EQ(view->HorzRange().Max, 50);
    EXPECT_EQ(view->VertRange().Max, 10);
    EXPECT_EQ(view->HorzRange().Min, 0);

    // A picture narrower than the client area: nothing to scroll on that axis.
    view->SetScale(1.0L);
    // 100 - 150 is negative, and the maximum stops at 0, so that 0..Max stays a valid range.
    EXPECT_EQ(view->HorzRange().Max, 0);
    EXPECT_EQ(view->VertRange().Max, 0);
    // 1.515625 (exact in binary): Floor(151.5625) - 150 = 1 across, Floor(121.25) - 150 < 0 down.
    view->SetScale(1.515625L);
    EXPECT_EQ(view->HorzRange().Max, 1);
    EXPECT_EQ(view->VertRange().Max, 0);
}

TEST_F(ViewTest, PositionsKeepTheirPixelValueUnderANewScale)
{
    Open(100, 100);
    SetPicture(200, 50);
    ScrollTo(80, 0);
    ASSERT_EQ(view->HorzRange().Pos, 80);
    view->SetScale(2.0L);
    // 200 x 2 - 100 = 300. The position stays at 80 screen pixels and is not scaled to 160, so a
    // different part of the picture is at the left edge after zooming.
    EXPECT_EQ(view->HorzRange().Max, 300);
    EXPECT_EQ(view->HorzRange().Pos, 80);
    view->SetScale(0.5L);
    // 200 x 0.5 - 100 = 0 leaves a single valid position, so the old 80 is cut to 0.
    EXPECT_EQ(view->HorzRange().Max, 0);
    EXPECT_EQ(view->HorzRange().Pos, 0);
}

TEST_F(ViewTest, RangesWaitUntilTheViewIsShown)
{
    // Open() can't be used here because it shows the window. The view gets its size, border and
    // picture while hidden, and only the showing further down may compute the ranges.
    host.hide();
    TBitmap picture;
    FillPattern(picture, 400, 300);
    view->setGeometry(0, 0, 100, 100);
    view->SetBorderStyle(bsNone);
    view->SetScrollBars(ssNone);
    view->SetBitmap(picture);
    EXPECT_EQ(view->HorzRange().Max, 0) << "not showing: ranges untouched";
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // No setter is called between the two checks, so it is the showing itself that computes 400 -
    // 100 = 300 and 300 - 100 = 200.
    EXPECT_EQ(view->HorzRange().Max, 300);
    EXPECT_EQ(view->VertRange().Max, 200);
}

TEST_F(ViewTest, BarsAppearWhereTheyAreAskedForAndNeeded)
{
    // The thickness of a bar depends on the style in use, so the expected values are built from it
    // and not from fixed numbers.
    const int extent = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    Open(305, 305, bsSingle, ssBoth);
    SetPicture(50, 50);
    EXPECT_FALSE(view->HorzScrollBar()->isVisible());
    EXPECT_FALSE(view->VertScrollBar()->isVisible());
    EXPECT_EQ(view->ClientRect(), QRect(2, 2, 301, 301));

    // Wide and tall: both bars, each taking its extent off the client area.
    SetPicture(400, 500);
    EXPECT_TRUE(view->HorzScrollBar()->isVisible());
    EXPECT_TRUE(view->VertScrollBar()->isVisible());
    EXPECT_EQ(view->ClientRect(), QRect(2, 2, 301 - extent, 301 - extent));
    // The maximum counts from the client area that is left beside the bar. With an extent of 16,
    // for example, the client is 285 wide and the maximum is 115.
    EXPECT_EQ(view->HorzRange().Max, 400 - (301 - extent));
    EXPECT_EQ(view->VertRange().Max, 500 - (301 - extent));
    EXPECT_EQ(view->HorzScrollBar()->maximum(), view->HorzRange().Max);
    // The bar lies inside the border, directly right of the client area, and ends where the client
    // area ends. The other bar does the same below it, so the square where they would meet belongs
    // to neither.
    EXPECT_EQ(view->VertScrollBar()->geometry(), QRect(2 + 301 - extent, 2, extent, 301 - extent));
    EXPECT_EQ(view->HorzScrollBar()->geometry(), QRect(2, 2 + 301 - extent, 301 - extent, extent));

    // Wide only: the horizontal bar takes height, which is enough to need no vertical bar.
    SetPicture(400, 200);
    EXPECT_TRUE(view->HorzScrollBar()->isVisible());
    EXPECT_FALSE(view->VertScrollBar()->isVisible());
    EXPECT_EQ(view->ClientRect(), QRect(2, 2, 301, 301 - extent));
    // 400 - 301 = 99: without a vertical bar the full inner width counts.
    EXPECT_EQ(view->HorzRange().Max, 99);

    // Tall by just what the horizontal bar takes away: the horizontal bar then brings the vertical one,
    // which in turn shortens the width the horizontal range is measured against.
    SetPicture(400, 301 - extent + 1);
    EXPECT_TRUE(view->VertScrollBar()->isVisible());
    // The picture is one row taller than the height that the horizontal bar leaves. Deciding on
    // the vertical bar before that height is taken off would miss this case.
    EXPECT_EQ(view->VertRange().Max, 1);
    EXPECT_EQ(view->HorzRange().Max, 400 - (301 - extent));

    // Only horizontal bars asked for: a tall picture still scrolls, without a bar.
    view->SetScrollBars(ssHorizontal);
    QApplication::processEvents();
    EXPECT_TRUE(view->HorzScrollBar()->isVisible());
    EXPECT_FALSE(view->VertScrollBar()->isVisible());
    // The horizontal bar still takes its height, so the one surplus row remains to be scrolled.
    // Whether an axis can scroll depends on its range and not on having a bar.
    EXPECT_EQ(view->VertRange().Max, 301 - extent + 1 - (301 - extent));

    view->SetScrollBars(ssNone);
    QApplication::processEvents();
    EXPECT_FALSE(view->HorzScrollBar()->isVisible());
    EXPECT_EQ(view->ClientRect(), QRect(2, 2, 301, 301));
    // With no bars the client is 301 wide again, so the horizontal range goes back to 99.
    EXPECT_EQ(view->HorzRange().Max, 99);
}

TEST_F(ViewTest, BorderShrinksTheClientArea)
{
    Open(60, 50, bsSingle);
    SetPicture(100, 100);
    // The sunken edge takes 2 pixels on each side: 60 - 4 = 56 and 50 - 4 = 46. The range grows by
    // as much as the client shrinks: 100 - 56 = 44.
    EXPECT_EQ(view->ClientRect(), QRect(2, 2, 56, 46));
    EXPECT_EQ(view->HorzRange().Max, 44);
    const QImage framed = view->grab().toImage();
    // grab() without a rectangle includes the border, so client pixel (1, 0) is found at (3, 2).
    // Picture column 1 is used because an offset that is wrong by one column would then show
    // another colour.
    EXPECT_EQ(framed.pixel(3, 2) & 0xFFFFFF, view->Bitmap().Image().pixel(1, 0) & 0xFFFFFF);
    EXPECT_NE(framed.pixel(1, 30) & 0xFFFFFF, view->Bitmap().Image().pixel(1, 30) & 0xFFFFFF);

    view->SetCtl3D(false); // a plain black line
    QApplication::processEvents();
    // The flat line is 1 pixel thick, so the client gains 2 pixels in each direction and the range
    // drops from 44 to 42.
    EXPECT_EQ(view->ClientRect(), QRect(1, 1, 58, 48));
    EXPECT_EQ(view->HorzRange().Max, 42);
    const QImage lined = view->grab().toImage();
    EXPECT_EQ(lined.pixel(30, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(lined.pixel(0, 25) & 0xFFFFFF, 0u);
    // The opposite corner shows that the line runs along the right and bottom edges as well as the
    // top and left ones checked above.
    EXPECT_EQ(lined.pixel(59, 49) & 0xFFFFFF, 0u);
    EXPECT_EQ(lined.pixel(2, 1) & 0xFFFFFF, view->Bitmap().Image().pixel(1, 0) & 0xFFFFFF);

    view->SetBorderStyle(bsNone);
    QApplication::processEvents();
    EXPECT_EQ(view->ClientRect(), QRect(0, 0, 60, 50));
    EXPECT_EQ(view->HorzRange().Max, 40);
    // At scale 1 the margin is 2, so the buffer must have grown with the client area to 60 + 2 by
    // 50 + 2.
    EXPECT_EQ(view->BackBuffer().size(), QSize(62, 52));
}

// A frame or bars taken away while the view is hidden give it a larger client area: shown
// again, the picture must reach its right and bottom edges.
TEST_F(ViewTest, FrameAndBarsChangedWhileHiddenShowTheWholePicture)
{
    struct Case {
        const char *name;
        TBorderStyle border;
        TScrollStyle bars;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(TDragImage &);
    };
    const Case cases[] = {
        {"border dropped", bsSingle, ssNone, [](TDragImage &v) { v.SetBorderStyle(bsNone); }},
        {"bars dropped", bsNone, ssBoth, [](TDragImage &v) { v.SetScrollBars(ssNone); }},
        {"both dropped", bsSingle, ssBoth,
         [](TDragImage &v) {
             v.SetScrollBars(ssNone);
             v.SetBorderStyle(bsNone);
         }},
        {"flat line instead of the sunken edge", bsSingle, ssNone, [](TDragImage &v) { v.SetCtl3D(false); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one view. Open() sets the border style and the bars anew but not Ctl3D,
        // so it is reset here and the cases can stand in any order.
        view->SetCtl3D(true);
        Open(200, 150, c.border, c.bars);
        SetPicture(400, 300);
        // Positions other than 0 show whether the scroll position outlives the hiding and the
        // change of the client area.
        ScrollTo(30, 20);
        host.hide();
        c.change(*view);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        QApplication::processEvents();
        const QRect client = view->ClientRect();
        const int margin = 2 * static_cast<int>(std::ceil(view->Scale()));
        // The buffer is compared with the client area after the change. One still sized for the
        // smaller client would leave the right and bottom edges unpainted.
        EXPECT_EQ(view->BackBuffer().size(), client.size() + QSize(margin, margin));
        const QImage expected = Expected(view->Bitmap(), view->Scale(), view->HorzRange().Pos,
                                         view->VertRange().Pos, client.width(), client.height());
        // The screen and a fresh paint are compared separately: the first shows whether the needed
        // repaint happened after showing, the second whether a full paint is right by itself.
        EXPECT_EQ(Difference(Screen(), expected), "");
        EXPECT_EQ(Difference(Rendered(), expected), "");
        // The next case changes its border and bars in Open() while the window is hidden, as the
        // first one did.
        host.hide();
    }
}

// --- scroll messages ----------------------------------------------------------------------------

TEST_F(ViewTest, ScrollMessages)
{
    Open(100, 100);
    SetPicture(400, 300); // HMax 300, VMax 200
    // The horizontal steps differ from the defaults 5 and 50, which the vertical axis keeps. So
    // 100 - 7 = 93 across and 30 + 5 = 35 down show that each bar uses its own options.
    view->HorzScroll().SetSmallInc(7);
    view->HorzScroll().SetLargeInc(60);
    struct Case {
        int bar, start, code, pos;
        bool tracking;
        int expected;
    };
    const int H = TDragImage::SB_HORZ, V = TDragImage::SB_VERT;
    // Results are cut to the range: 3 - 7 gives 0, 290 + 60 gives 300 and 30 - 50 gives 0. The
    // position is read as a signed 16-bit number, so 40000 turns into 40000 - 65536 and is then
    // cut to 0. Top, bottom, end and unknown codes leave the picture where it is.
    const Case cases[] = {
        {H, 100, TDragImage::SB_LINEUP, 0, true, 93},
        {H, 100, TDragImage::SB_LINEDOWN, 0, true, 107},
        {H, 100, TDragImage::SB_PAGEUP, 0, true, 40},
        {H, 100, TDragImage::SB_PAGEDOWN, 0, true, 160},
        {H, 3, TDragImage::SB_LINEUP, 0, true, 0},
        {H, 290, TDragImage::SB_PAGEDOWN, 0, true, 300},
        {H, 100, TDragImage::SB_THUMBPOSITION, 222, true, 222},
        {H, 100, TDragImage::SB_THUMBPOSITION, 222, false, 222},
        {H, 100, TDragImage::SB_THUMBPOSITION, 999, true, 300},
        {H, 100, TDragImage::SB_THUMBPOSITION, 40000, true, 0}, // arrives as -25536
        {H, 100, TDragImage::SB_THUMBTRACK, 222, true, 222},
        {H, 100, TDragImage::SB_THUMBTRACK, 222, false, 100},
        {H, 100, TDragImage::SB_TOP, 0, true, 100},
        {H, 100, TDragImage::SB_BOTTOM, 0, true, 100},
        {H, 100, TDragImage::SB_ENDSCROLL, 0, true, 100},
        {H, 100, 9, 0, true, 100},
        {H, 100, 0x10000 + TDragImage::SB_LINEDOWN, 0, true, 107}, // only the low 16 bits are the code
        {V, 30, TDragImage::SB_PAGEUP, 0, true, 0},
        {V, 30, TDragImage::SB_LINEDOWN, 0, true, 35},
        {V, 30, TDragImage::SB_PAGEDOWN, 0, true, 80},
        {V, 30, TDragImage::SB_THUMBTRACK, 150, true, 150},
        {V, 30, TDragImage::SB_THUMBTRACK, 150, false, 30},
    };
    for (const Case &c : cases) {
        // The axis not under test starts at 0, so the check on still.Pos below notices a message
        // that reaches the wrong axis.
        ScrollTo(c.bar == H ? c.start : 0, c.bar == V ? c.start : 0);
        TScrollOptions &options = c.bar == H ? view->HorzScroll() : view->VertScroll();
        options.SetTracking(c.tracking);
        // ScrollTo() has just given the focus to the view. It has to be elsewhere first, or the
        // hasFocus() check below would prove nothing.
        other->setFocus();
        ASSERT_TRUE(other->hasFocus());
        if (c.bar == H)
            view->WMHScroll(c.code, c.pos);
        else
            view->WMVScroll(c.code, c.pos);
        const TScrollRange &moved = c.bar == H ? view->HorzRange() : view->VertRange();
        const TScrollRange &still = c.bar == H ? view->VertRange() : view->HorzRange();
        const std::string label = std::string(c.bar == H ? "H" : "V") + " code " + std::to_string(c.code) +
                                  " from " + std::to_string(c.start);
        EXPECT_EQ(moved.Pos, c.expected) << label;
        EXPECT_EQ(still.Pos, 0) << label;
        EXPECT_TRUE(view->hasFocus()) << label << ": every scroll message takes the focus";
        EXPECT_FALSE(view->Scrolled()) << label << ": the uncovered strip was painted at once";
        // Both axes keep their options from case to case, so a case that turned Tracking off puts
        // it back.
        options.SetTracking(true);
    }
}

TEST_F(ViewTest, ScrollMessageTakesNoFocusWithoutTabStop)
{
    Open(100, 100);
    SetPicture(400, 300);
    // Scrolling and taking the focus are separate: the position still moves by the default step of
    // 5, while the edit field keeps the focus.
    view->SetTabStop(false);
    other->setFocus();
    view->WMHScroll(TDragImage::SB_LINEDOWN, 0);
    EXPECT_EQ(view->HorzRange().Pos, 5);
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(ViewTest, BarActionsBecomeScrollMessages)
{
    Open(200, 200, bsNone, ssBoth);
    SetPicture(800, 600);
    QScrollBar *bar = view->HorzScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ScrollTo(100, 0);
    struct Case {
        QAbstractSlider::SliderAction action;
        int expected;
    };
    // The steps come from the view's options, 5 and 50, and not from the bar's own. Going to the
    // minimum or maximum changes nothing, just as the top and bottom messages do.
    const Case cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, 105}, {QAbstractSlider::SliderSingleStepSub, 95},
        {QAbstractSlider::SliderPageStepAdd, 150},   {QAbstractSlider::SliderPageStepSub, 50},
        {QAbstractSlider::SliderToMinimum, 100},     {QAbstractSlider::SliderToMaximum, 100},
    };
    for (const Case &c : cases) {
        ScrollTo(100, 0);
        bar->triggerAction(c.action);
        EXPECT_EQ(view->HorzRange().Pos, c.expected) << "action " << c.action;
        // QAbstractSlider moves its own slider position before it signals the action and takes
        // that position as its value afterwards. The view has to put its own result there, or box
        // and picture would drift apart, most visibly for the minimum and maximum actions.
        EXPECT_EQ(bar->value(), c.expected) << "action " << c.action << ": the box shows the position";
    }

    // The wheel over a bar is not the view's business: nothing scrolls.
    ScrollTo(100, 0);
    // One notch of the wheel towards the user. It is sent straight to the bar, which would scroll
    // on it if the event were left to QScrollBar.
    QWheelEvent wheel(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    EXPECT_EQ(view->HorzRange().Pos, 100);
    EXPECT_EQ(bar->value(), 100);

    // Dragging the box: it follows the mouse; the picture follows only with Tracking.
    ScrollTo(100, 0);
    // With Tracking off the drag messages are ignored, so the picture waits at 100 while the box
    // is already at 300.
    view->HorzScroll().SetTracking(false);
    bar->setSliderDown(true);
    bar->setSliderPosition(300);
    EXPECT_EQ(view->HorzRange().Pos, 100);
    bar->setSliderDown(false); // released: the position arrives
    EXPECT_EQ(view->HorzRange().Pos, 300);
    EXPECT_EQ(bar->value(), 300);

    view->HorzScroll().SetTracking(true);
    bar->setSliderDown(true);
    bar->setSliderPosition(250);
    EXPECT_EQ(view->HorzRange().Pos, 250);
    bar->setSliderDown(false);
    // The release sends the final position again. It is the one already shown, so nothing may
    // change.
    EXPECT_EQ(view->HorzRange().Pos, 250);
}

// --- keys ---------------------------------------------------------------------------------------

TEST_F(ViewTest, Keys)
{
    Open(100, 100);
    SetPicture(400, 300); // HMax 300, VMax 200
    // Different steps per axis, so that an axis that uses the other's options shows.
    view->HorzScroll().SetLargeInc(60);
    // Across, the steps are now 5 and 60, and down 7 and 50. Ctrl with Page Down gives 40 + 60 =
    // 100, plain Page Down 30 + 50 = 80, and Up gives 30 - 7 = 23. Ctrl turns the page, Home and
    // End keys to the horizontal axis, but the arrows keep their own axis with or without it.
    view->VertScroll().SetSmallInc(7);
    struct Case {
        Qt::Key key;
        bool ctrl;
        int h, v; // expected, starting from HPos 40, VPos 30
    };
    const Case cases[] = {
        {Qt::Key_PageUp, false, 40, 0},    {Qt::Key_PageDown, false, 40, 80}, {Qt::Key_Home, false, 40, 0},
        {Qt::Key_End, false, 40, 200},     {Qt::Key_PageUp, true, 0, 30},     {Qt::Key_PageDown, true, 100, 30},
        {Qt::Key_Home, true, 0, 30},       {Qt::Key_End, true, 300, 30},      {Qt::Key_Left, false, 35, 30},
        {Qt::Key_Right, false, 45, 30},    {Qt::Key_Up, false, 40, 23},       {Qt::Key_Down, false, 40, 37},
        {Qt::Key_Left, true, 35, 30},      {Qt::Key_Down, true, 40, 37},      {Qt::Key_A, false, 40, 30},
        {Qt::Key_Space, true, 40, 30},
    };
    // Reset to -1 before each key, so a handler that was not called can't pass with the code of
    // the previous key.
    int reported = -1;
    view->OnKeyDown = [&](int &key, Qt::KeyboardModifiers) { reported = key; };
    for (const Case &c : cases) {
        ScrollTo(40, 30);
        reported = -1;
        QTest::keyClick(view, c.key, c.ctrl ? Qt::ControlModifier : Qt::NoModifier);
        const std::string label = QKeySequence(c.key).toString().toStdString() + (c.ctrl ? " with Ctrl" : "");
        EXPECT_EQ(view->HorzRange().Pos, c.h) << label;
        EXPECT_EQ(view->VertRange().Pos, c.v) << label;
        // The handler gets the virtual key code and not the Qt key. It is also called for A and
        // Space, which scroll nothing.
        EXPECT_EQ(reported, VirtualKey(c.key)) << label << ": OnKeyDown follows";
    }
    // Page Up from the top moves nothing and paints nothing.
    ScrollTo(0, 0);
    PaintWatch paints(view);
    QTest::keyClick(view, Qt::Key_PageUp);
    QApplication::processEvents();
    // 0 - 50 is cut to 0, the position already held, so there is no movement to paint.
    EXPECT_EQ(paints.count, 0);
}

TEST_F(ViewTest, ArrowsAreWantedTabIsNot)
{
    for (int key : {VK::Left, VK::Up, VK::Right, VK::Down})
        EXPECT_TRUE(TDragImage::WantSpecialKey(key)) << key;
    for (int key : {VK::Tab, VK::Prior, VK::Home, VK::Return, VK::Escape, int('A')})
        EXPECT_FALSE(TDragImage::WantSpecialKey(key)) << key;

    Open(100, 100);
    SetPicture(400, 300);
    // Window shortcuts on Left and on A: the view keeps Left, A goes to the shortcut.
    QAction left(&host), letter(&host);
    // Qt first offers a key to the focused widget as a shortcut override and triggers the window's
    // shortcut only when the widget doesn't accept it. The arrows that WantSpecialKey names have
    // to win here, or a window shortcut would stop them from scrolling.
    left.setShortcut(QKeySequence(Qt::Key_Left));
    letter.setShortcut(QKeySequence(Qt::Key_A));
    host.addAction(&left);
    host.addAction(&letter);
    int lefts = 0, letters = 0;
    QObject::connect(&left, &QAction::triggered, [&] { ++lefts; });
    QObject::connect(&letter, &QAction::triggered, [&] { ++letters; });
    ScrollTo(40, 30);
    // The view must hold the focus to be offered the key before the shortcuts are tried.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(view->HorzRange().Pos, 35);
    EXPECT_EQ(lefts, 0);
    QTest::keyClick(view, Qt::Key_A);
    EXPECT_EQ(letters, 1);

    // Tab moves the focus on and scrolls nothing.
    QTest::keyClick(view, Qt::Key_Tab);
    // The view must let Tab through, or keyboard users could not leave it.
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(view->HorzRange().Pos, 35);
    EXPECT_EQ(view->VertRange().Pos, 30);
}

// --- dragging -----------------------------------------------------------------------------------

TEST_F(ViewTest, DraggingRight)
{
    Open(100, 100);
    SetPicture(400, 300);
    struct Case {
        int start, expected;
    };
    // Moving the mouse right by 10 lowers the position by 10: 25 gives 15, while 4 would give -6
    // and stops at 0. In the second case the picture therefore moves by 4 and not by the full 10.
    for (const Case c : {Case{25, 15}, Case{4, 0}}) {
        ScrollTo(c.start, 50);
        const QImage before = Screen();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        EXPECT_TRUE(view->Dragging());
        EXPECT_EQ(view->DragPoint(), QPoint(50, 50));
        QTest::mouseMove(view, QPoint(60, 50));
        EXPECT_EQ(view->HorzRange().Pos, c.expected) << "from " << c.start;
        EXPECT_EQ(view->VertRange().Pos, 50);
        // The drag point follows the mouse even where the picture stopped at its edge. The next
        // step is measured from there and not from the place of the press.
        EXPECT_EQ(view->DragPoint(), QPoint(60, 50));
        EXPECT_FALSE(view->Scrolled());
        // The content moved right by what HPos lost; the rest is the uncovered strip.
        const int moved = c.start - c.expected;
        const QImage after = Screen();
        // Screen column moved + x must now show what column x showed before. From 25 that compares
        // columns 10 to 99 with the old columns 0 to 89.
        EXPECT_EQ(Difference(after.copy(moved, 0, 100 - moved, 100), before.copy(0, 0, 100 - moved, 100)), "")
            << "from " << c.start;
        // Checks the whole client area, including the strip the comparison above leaves out.
        EXPECT_EQ(Difference(after, Expected(view->Bitmap(), 1.0L, c.expected, 50, 100, 100)), "");
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(60, 50));
        EXPECT_FALSE(view->Dragging());
    }
}

TEST_F(ViewTest, DraggingDiagonallyPaintsTheUncoveredCorner)
{
    Open(100, 100);
    SetPicture(400, 300);
    view->SetScale(2.0L);
    ScrollTo(100, 100);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseMove(view, QPoint(37, 61)); // picture moves left 13 and down 11
    // Odd distances at scale 2 start inside a block: 113 / 2 = 56.5, so the first screen column is
    // the second half of picture column 56.
    EXPECT_EQ(view->HorzRange().Pos, 113);
    EXPECT_EQ(view->VertRange().Pos, 89);
    // The picture moves left and down, so 13 columns at the right and 11 rows at the top are
    // uncovered together, an L-shaped area and not a single strip. Its pixels must be on screen
    // without running the event loop.
    EXPECT_EQ(Difference(Screen(), Expected(view->Bitmap(), 2.0L, 113, 89, 100, 100)), "");
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(37, 61));
}

TEST_F(ViewTest, MouseModeNoneScrollsNothingButFocuses)
{
    Open(100, 100);
    SetPicture(400, 300);
    view->SetMouseMode(mmNone);
    ScrollTo(25, 0);
    // ScrollTo() gave the focus to the view, so it is moved away to let the press show that it
    // brings it back.
    other->setFocus();
    std::vector<QPoint> downs, moves, ups;
    // The handlers record each call, so the comparisons below check the coordinates and also that
    // every mouse event was reported exactly once.
    view->OnMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { downs.emplace_back(x, y); };
    view->OnMouseMove = [&](Qt::KeyboardModifiers, int x, int y) { moves.emplace_back(x, y); };
    view->OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { ups.emplace_back(x, y); };
    PaintWatch paints(view);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_TRUE(view->hasFocus());
    EXPECT_TRUE(view->Dragging()) << "the press is remembered in both modes";
    EXPECT_EQ(view->DragPoint(), QPoint()) << "no drag point without mmDrag";
    QTest::mouseMove(view, QPoint(60, 50));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(60, 50));
    QApplication::processEvents();
    EXPECT_EQ(view->HorzRange().Pos, 25);
    EXPECT_FALSE(view->Scrolled());
    EXPECT_FALSE(view->Dragging());
    // The event loop has run by now, so a repaint merely asked for by the mouse events would have
    // been counted too.
    EXPECT_EQ(paints.count, 0);
    EXPECT_EQ(downs, std::vector<QPoint>{QPoint(50, 50)});
    EXPECT_EQ(moves, std::vector<QPoint>{QPoint(60, 50)});
    EXPECT_EQ(ups, std::vector<QPoint>{QPoint(60, 50)});
}

TEST_F(ViewTest, MouseCoordinatesAreClientCoordinates)
{
    Open(104, 104, bsSingle);
    SetPicture(400, 300);
    std::vector<QPoint> downs;
    view->OnMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { downs.emplace_back(x, y); };
    QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, QPoint(12, 22));
    // The border of 2 is taken off: widget point (12, 22) is client point (10, 20).
    EXPECT_EQ(downs, std::vector<QPoint>{QPoint(10, 20)});
    EXPECT_FALSE(view->Dragging()) << "only the left button drags";
    QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, QPoint(12, 22));
}

TEST_F(ViewTest, DragStepThatMovesNothingLeavesTheNextPaintPartial)
{
    Open(100, 100);
    SetPicture(400, 300);
    ScrollTo(0, 0);
    PaintWatch paints(view);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    // 20 to the right and 30 down would give positions -20 and -30. Both are cut to 0, where they
    // already are.
    QTest::mouseMove(view, QPoint(70, 80)); // towards the top-left corner, which is already shown
    // The flag is set by the drag step and cleared by the next paint. As no paint follows here, it
    // stays set for whatever is invalidated next.
    EXPECT_TRUE(view->Scrolled());
    QApplication::processEvents();
    EXPECT_EQ(paints.count, 0) << "nothing moved, nothing invalidated";
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(70, 80));

    // An unrelated small update, not caused by scrolling. The flag left over from the drag step
    // makes it a partial paint of just this rectangle.
    view->update(QRect(10, 20, 6, 4));
    QApplication::processEvents();
    EXPECT_TRUE(view->LastPaint().partial);
    EXPECT_EQ(view->LastPaint().rect, QRect(10, 20, 6, 4));
    // At scale 1 the rectangle needs 6 x 4 picture pixels, and the plan takes two more in each
    // direction.
    EXPECT_EQ(view->LastPaint().plan.sw, 6 + 2);
    EXPECT_EQ(view->LastPaint().plan.sh, 4 + 2);
    EXPECT_FALSE(view->Scrolled());
}

// --- painting -------------------------------------------------------------------------------------

TEST(PaintPlan, Arithmetic)
{
    struct Case {
        int left, top, right, bottom, hpos, vpos;
        Extended s;
        int width, height;
        int xs, ys, sw, sh, dw, dh, ox, oy, cw, ch;
    };
    // The number of picture pixels taken is the whole part of length / scale, plus 2: 150 / 2
    // gives 77, 7 / 2.5 = 2.8 gives 4. The two extra cover a first block that starts before the
    // rectangle and a last one cut off by it. For the strip at 140 with HPos 50 the first picture
    // column is (50 + 140) / 2 = 95.
    const Case cases[] = {
        // full repaint of 150 x 150 at scale 2, HPos 3: column 1, one pixel into its block
        {0, 0, 150, 150, 3, 0, 2.0L, 100, 80, 1, 0, 77, 77, 154, 154, 1, 0, 150, 150},
        // scale 1.5, HPos 4: 4 / 1.5 = 2.67, column 2, Round(0.67 x 1.5) = 1
        {0, 0, 150, 150, 4, 0, 1.5L, 200, 200, 2, 0, 102, 102, 153, 153, 1, 0, 150, 150},
        // the scaled picture ends inside the client area: the copy stops there
        {0, 0, 150, 150, 0, 0, 2.0L, 50, 30, 0, 0, 77, 77, 154, 154, 0, 0, 100, 60},
        // a strip at the right after a scroll by 10 at scale 2, HPos 50
        {140, 0, 150, 150, 50, 0, 2.0L, 400, 400, 95, 0, 7, 77, 14, 154, 0, 0, 10, 150},
        // a strip at the bottom, scale 1, VPos 33
        {0, 90, 100, 100, 7, 33, 1.0L, 400, 400, 7, 123, 102, 12, 102, 12, 0, 0, 100, 10},
        // reduced: 0.5
        {0, 0, 100, 100, 10, 0, 0.5L, 400, 400, 20, 0, 202, 202, 101, 101, 0, 0, 100, 100},
        // Round to even: 3 x 1.5 = 4.5 gives 4, 5 x 2.5 = 12.5 gives 12, 3 x 2.5 = 7.5 gives 8
        {0, 0, 2, 2, 0, 0, 1.5L, 10, 10, 0, 0, 3, 3, 4, 4, 0, 0, 2, 2},
        {0, 0, 7, 2, 0, 0, 2.5L, 10, 10, 0, 0, 4, 2, 10, 5, 0, 0, 7, 2},
        {0, 0, 8, 3, 0, 0, 2.5L, 10, 10, 0, 0, 5, 3, 12, 8, 0, 0, 8, 3},
    };
    for (const Case &c : cases) {
        // The plan is plain arithmetic on numbers and needs no widget, so odd rectangles and
        // scales can be tried without a window.
        const TPaintPlan p = PlanPaint(c.left, c.top, c.right, c.bottom, c.hpos, c.vpos, c.s, c.width, c.height);
        const std::string label = "rect " + std::to_string(c.left) + "," + std::to_string(c.top) + " scale " +
                                  std::to_string(static_cast<double>(c.s));
        EXPECT_EQ(p.xs, c.xs) << label;
        EXPECT_EQ(p.ys, c.ys) << label;
        EXPECT_EQ(p.sw, c.sw) << label;
        EXPECT_EQ(p.sh, c.sh) << label;
        EXPECT_EQ(p.dw, c.dw) << label;
        EXPECT_EQ(p.dh, c.dh) << label;
        EXPECT_EQ(p.ox, c.ox) << label;
        EXPECT_EQ(p.oy, c.oy) << label;
        EXPECT_EQ(p.cw, c.cw) << label;
        EXPECT_EQ(p.ch, c.ch) << label;
    }
}

TEST_F(ViewTest, PaintedPixels)
{
    Open(30, 24);
    // Large enough for the positions in the table: at scale 1 the ranges are 40 - 30 = 10 and 36 -
    // 24 = 12. At 0.5 the picture is only 20 x 18, so that case also covers the background beside
    // and below it.
    SetPicture(40, 36);
    struct Case {
        Extended scale;
        int hpos, vpos;
        int xs, ox; // what the full repaint starts from
    };
    const Case cases[] = {
        {1.0L, 0, 0, 0, 0},  {1.0L, 7, 5, 7, 0},   {2.0L, 3, 0, 1, 1},    {2.0L, 0, 3, 0, 0},
        {2.0L, 11, 9, 5, 1}, {1.5L, 4, 0, 2, 1},   {1.5L, 4, 4, 2, 1},    {1.5L, 0, 0, 0, 0},
        {1.5L, 3, 6, 2, 0},  {0.5L, 0, 0, 0, 0},   {3.0L, 40, 20, 13, 1},
    };
    for (const Case &c : cases) {
        view->SetScale(c.scale);
        ScrollTo(c.hpos, c.vpos);
        // A position that had been cut to the range would make the expected image describe another
        // place. Stopping here gives a clearer failure than a pixel difference.
        ASSERT_EQ(view->HorzRange().Pos, c.hpos);
        ASSERT_EQ(view->VertRange().Pos, c.vpos);
        // Invalidates the whole view, so that LastPaint() describes a full paint and not the strip
        // left by ScrollTo().
        view->update();
        QApplication::processEvents();
        const std::string label = "scale " + std::to_string(static_cast<double>(c.scale)) + " at " +
                                  std::to_string(c.hpos) + "," + std::to_string(c.vpos);
        EXPECT_FALSE(view->LastPaint().partial) << label;
        EXPECT_EQ(view->LastPaint().plan.xs, c.xs) << label;
        EXPECT_EQ(view->LastPaint().plan.ox, c.ox) << label;
        const QImage expected = Expected(view->Bitmap(), c.scale, c.hpos, c.vpos, 30, 24);
        EXPECT_EQ(Difference(Screen(), expected), "") << label;
        EXPECT_EQ(Difference(Rendered(), expected), "") << label;
    }
}

TEST_F(ViewTest, ScrollRepaintsOnlyTheUncoveredStrip)
{
    Open(40, 30);
    SetPicture(100, 80);
    // The strip lies on the side the picture moves away from. Right raises the position by 5, the
    // picture moves left, and columns 35 to 39 are uncovered. For Page Down, 20 + 50 is cut to 80
    // - 30 = 50, so the picture moves 30 rows, the full client height, and the whole area is
    // painted.
    struct Case {
        Extended scale;
        Qt::Key key;
        int hpos, vpos; // after the key, from 20, 20
        QRect strip;
    };
    const Case cases[] = {
        {1.0L, Qt::Key_Right, 25, 20, QRect(35, 0, 5, 30)},  {1.0L, Qt::Key_Left, 15, 20, QRect(0, 0, 5, 30)},
        {1.0L, Qt::Key_PageDown, 20, 50, QRect(0, 0, 40, 30)}, // further than the client is high
        {2.0L, Qt::Key_Down, 20, 25, QRect(0, 25, 40, 5)},   {2.0L, Qt::Key_Up, 20, 15, QRect(0, 0, 40, 5)},
        {2.0L, Qt::Key_Right, 25, 20, QRect(35, 0, 5, 30)},
    };
    for (const Case &c : cases) {
        view->SetScale(c.scale);
        ScrollTo(20, 20);
        view->update();
        QApplication::processEvents();
        // Made after the full repaint has run, so the single paint counted below belongs to the
        // key.
        PaintWatch paints(view);
        QTest::keyClick(view, c.key);
        const std::string label = "scale " + std::to_string(static_cast<double>(c.scale)) + " key " +
                                  QKeySequence(c.key).toString().toStdString();
        // Painted before the key handling returned, and only the strip.
        EXPECT_EQ(paints.count, 1) << label;
        // No events are processed after the key, so this paint was done directly. A larger
        // rectangle would mean that pixels which only had to be moved were painted again.
        EXPECT_EQ(paints.last, c.strip) << label;
        EXPECT_TRUE(view->LastPaint().partial) << label;
        EXPECT_EQ(view->LastPaint().rect, c.strip) << label;
        EXPECT_FALSE(view->Scrolled()) << label;
        EXPECT_EQ(view->HorzRange().Pos, c.hpos) << label;
        EXPECT_EQ(view->VertRange().Pos, c.vpos) << label;
        // The whole client area is compared, so the pixels that were moved have to be right as
        // well as the painted strip.
        EXPECT_EQ(Difference(Screen(), Expected(view->Bitmap(), c.scale, c.hpos, c.vpos, 40, 30)), "") << label;
    }
}

TEST_F(ViewTest, BackgroundWhereThePictureEnds)
{
    Open(100, 100);
    SetPicture(40, 30);
    view->SetScale(2.0L); // 80 x 60 of picture, the rest background
    QApplication::processEvents();
    // 80 - 100 and 60 - 100 are both negative, so neither axis can scroll and End has only
    // position 0 to go to.
    EXPECT_EQ(view->HorzRange().Max, 0);
    EXPECT_EQ(view->VertRange().Max, 0);
    EXPECT_EQ(Difference(Screen(), Expected(view->Bitmap(), 2.0L, 0, 0, 100, 100)), "");
    // Keys and dragging move nothing on such an axis.
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->HorzRange().Pos, 0);
    EXPECT_EQ(view->VertRange().Pos, 0);
}

TEST_F(ViewTest, EmptyPictureShowsTheBackground)
{
    Open(50, 40);
    // Grabbed once and kept, since the loops below would otherwise capture the window for each of
    // 2000 pixels.
    const QImage screen = Screen();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(screen.pixel(x, y) & 0xFFFFFF, kBackground & 0xFFFFFF) << x << "," << y;
    EXPECT_EQ(view->LastPaint().plan.sw, 0) << "the picture was never drawn";
}

// --- picture changes ------------------------------------------------------------------------------

TEST_F(ViewTest, DrawingOnThePictureInvalidatesWithoutErasing)
{
    Open(60, 40);
    SetPicture(60, 40);
    const int rebuilds = view->RebuildCount();
    const QRgb red = qRgb(255, 0, 0);
    PaintWatch paints(view);
    // The pixel is set through the view's own bitmap, with no call to the view. The view has to
    // learn of the change from the bitmap.
    view->Bitmap().Canvas().SetPixel(5, 6, red);
    EXPECT_EQ(paints.count, 0) << "a change only invalidates";
    EXPECT_FALSE(view->ErasePending());
    // Screen() reads what was last painted. Rendered() would paint anew, show the red pixel too
    // early and add to the count.
    EXPECT_NE(Screen().pixel(5, 6) & 0xFFFFFF, red & 0xFFFFFF);
    QApplication::processEvents();
    EXPECT_EQ(paints.count, 1);
    EXPECT_EQ(Screen().pixel(5, 6) & 0xFFFFFF, red & 0xFFFFFF);
    // The buffer depends on the client area and the scale, and a changed pixel alters neither.
    EXPECT_EQ(view->RebuildCount(), rebuilds);

    // Same-size assignment: the same.
    TBitmap copy;
    FillPattern(copy, 60, 40);
    // This replaces the red pixel with the pattern again. The size is the same, so the old picture
    // can be painted over without erasing the background first.
    view->SetBitmap(copy);
    EXPECT_FALSE(view->ErasePending());
    QApplication::processEvents();
    EXPECT_EQ(paints.count, 2);
    EXPECT_EQ(view->RebuildCount(), rebuilds);
    EXPECT_EQ(Difference(Screen(), Expected(view->Bitmap(), 1.0L, 0, 0, 60, 40)), "");
}

TEST_F(ViewTest, AutoUpdateOffLeavesTheScreenAlone)
{
    Open(60, 40);
    SetPicture(60, 40);
    view->SetAutoUpdate(false);
    PaintWatch paints(view);
    const QRgb red = qRgb(255, 0, 0);
    // The bitmap takes the change at once; only the repaint is held back. That is why the general
    // update below is enough to show it.
    view->Bitmap().Canvas().SetPixel(5, 6, red);
    QApplication::processEvents();
    EXPECT_EQ(paints.count, 0);
    EXPECT_NE(Screen().pixel(5, 6) & 0xFFFFFF, red & 0xFFFFFF);
    view->update(); // something else invalidates
    QApplication::processEvents();
    EXPECT_EQ(Screen().pixel(5, 6) & 0xFFFFFF, red & 0xFFFFFF);
}

TEST_F(ViewTest, NewPictureSizeRecomputesAndRebuilds)
{
    Open(100, 100);
    SetPicture(300, 300);
    // Both ranges are 300 - 100 = 200, so 150 and 180 are taken unchanged.
    ScrollTo(150, 180);
    view->SetAutoUpdate(false); // a size change repaints whatever AutoUpdate says
    PaintWatch paints(view);
    int rebuilds = view->RebuildCount();

    view->Bitmap().SetWidth(200);
    // The increment sets the count expected from here on, so each of these checks demands exactly
    // one more rebuild than the last.
    EXPECT_EQ(view->RebuildCount(), ++rebuilds);
    EXPECT_EQ(view->HorzRange().Max, 100);
    // 200 - 100 = 100 is less than the old 150. The vertical position stays at 180, because the
    // height hasn't changed yet.
    EXPECT_EQ(view->HorzRange().Pos, 100) << "cut to the new maximum";
    EXPECT_EQ(view->VertRange().Pos, 180);
    EXPECT_TRUE(view->ErasePending());
    view->Bitmap().SetHeight(150);
    EXPECT_EQ(view->RebuildCount(), ++rebuilds) << "a rebuild for each change of size";
    EXPECT_EQ(view->VertRange().Max, 50);
    // 150 - 100 = 50, so 180 is now cut as well.
    EXPECT_EQ(view->VertRange().Pos, 50);
    QApplication::processEvents();
    EXPECT_GE(paints.count, 1);
    // The request to erase stays pending across both size changes and is cleared by the paint that
    // carries it out.
    EXPECT_FALSE(view->ErasePending());
    EXPECT_EQ(Difference(Screen(), Expected(view->Bitmap(), 1.0L, 100, 50, 100, 100)), "");

    TBitmap smaller;
    FillPattern(smaller, 50, 50);
    view->SetBitmap(smaller);
    // Width and height both change, but in one assignment, so there is one rebuild where the two
    // setters above needed two.
    EXPECT_EQ(view->RebuildCount(), ++rebuilds);
    EXPECT_EQ(view->HorzRange().Pos, 0);
    EXPECT_EQ(view->VertRange().Pos, 0);
    QApplication::processEvents();
    EXPECT_EQ(Difference(Screen(), Expected(view->Bitmap(), 1.0L, 0, 0, 100, 100)), "");
}

TEST_F(ViewTest, InvalidationSurvivesHidingBeforeThePaint)
{
    Open(60, 40);
    SetPicture(60, 40);
    const QRgb red = qRgb(255, 0, 0), lime = qRgb(0, 255, 0);
    view->Bitmap().Canvas().SetPixel(5, 6, red); // invalidates; hidden before it is painted
    view->hide();
    // The event loop runs while the view is hidden, so the repaint asked for can't reach the
    // screen. It must not be lost, nor leave the view believing that one is still on its way.
    QApplication::processEvents();
    view->show();
    // When the window system paints after showing is not fixed, so the pixel is polled for up to
    // two seconds instead of being read once.
    const auto shows = [&](int x, int y, QRgb colour) {
        return QTest::qWaitFor([&] { return (Screen().pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF); }, 2000);
    };
    EXPECT_TRUE(shows(5, 6, red));
    view->Bitmap().Canvas().SetPixel(7, 8, lime); // and a later change still reaches the screen
    EXPECT_TRUE(shows(7, 8, lime));
}

// On a high-density screen the view paints in device pixels: screen pixel (X, Y) shows the picture
// pixel the view's arithmetic gives at the screen's ratio d times every position and the scale, so
// a picture d times the logical size at scale 1/d shows each of its pixels on a device pixel of its
// own. Full paints and the strips a scroll uncovers alike. The cases take the ratio of the screen
// they run on: ctest runs them on an ordinary screen and again at QT_SCALE_FACTOR=2.
TEST_F(ViewTest, DeviceRatioPaintsInDevicePixels)
{
    Open(30, 24);
    const int d = qRound(view->devicePixelRatioF());
    // The ratio must be the one asked for by the environment, with 1 when the variable is not set.
    // Otherwise the run at factor 2 could pass without having tested that ratio.
    ASSERT_EQ(d, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toInt());
    SetPicture(100, 80);
    struct Case {
        Extended scale;
        int hpos, vpos;
        // Scrolls by a few logical pixels after the full paint. A strip lines up with the pixels
        // moved only where the scale in device pixels is whole, as on an ordinary screen.
        Qt::Key key;
    };
    // At ratio 2 the first cases have 0.5 x 2 = 1 device pixel per picture pixel, and position 7
    // counts as 14. At scale 0.5 the ranges are 50 - 30 = 20 and 40 - 24 = 16, so the third case
    // starts at the far corner and scrolls back from there.
    const Case cases[] = {
        {0.5L, 0, 0, Qt::Key_Right}, {0.5L, 7, 5, Qt::Key_Down}, {0.5L, 20, 16, Qt::Key_Left},
        {1.0L, 11, 9, Qt::Key_Up},   {2.0L, 30, 25, Qt::Key_Right}, {1.5L, 4, 6, Qt::Key_unknown},
    };
    for (const Case &c : cases) {
        view->SetScale(c.scale);
        ScrollTo(c.hpos, c.vpos);
        view->update();
        QApplication::processEvents();
        const std::string label = "scale " + std::to_string(static_cast<double>(c.scale)) + " at " +
                                  std::to_string(c.hpos) + "," + std::to_string(c.vpos);
        // A lambda, because the positions differ after the key and must be read again for the
        // second comparison.
        const auto expected = [&] {
            return Expected(view->Bitmap(), c.scale * d, view->HorzRange().Pos * d, view->VertRange().Pos * d, 30 * d,
                            24 * d);
        };
        EXPECT_EQ(Difference(Screen(), expected()), "") << label;
        EXPECT_EQ(Difference(Rendered(), expected()), "") << label;
        // Marks the case without a scroll: 1.5 is not a whole number of device pixels on an
        // ordinary screen.
        if (c.key == Qt::Key_unknown)
            continue;
        QTest::keyClick(view, c.key);
        // Makes sure the key led to a strip being painted. A full repaint would pass the pixel
        // comparison without testing the strip.
        ASSERT_TRUE(view->LastPaint().partial) << label;
        EXPECT_EQ(Difference(Screen(), expected()), "") << label << " after the key";
    }
}

// The main window's way: no border, no bars, scale 1, the picture as large as the client area,
// drawn pixel by pixel.
TEST_F(ViewTest, PictureOfTheClientSizeDrawnPixelByPixel)
{
    Open(120, 90);
    // The sizes are set on the view's own bitmap, so from here on picture and client area match
    // exactly and neither axis scrolls.
    view->Bitmap().SetWidth(view->ClientWidth());
    view->Bitmap().SetHeight(view->ClientHeight());
    QApplication::processEvents();
    EXPECT_EQ(view->HorzRange().Max, 0);
    EXPECT_EQ(view->VertRange().Max, 0);
    PaintWatch paints(view);
    // The same pattern as FillPattern, written straight into the shown picture, so that each pixel
    // notifies the view. The palette is read once before the loops.
    const QList<QRgb> palette = view->Bitmap().Image().colorTable();
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            view->Bitmap().Canvas().SetPixel(x, y, palette[(x + 4 * y) % 16]);
    // 120 x 90 = 10800 changes have each invalidated the view, but nothing is painted until the
    // event loop runs. Painting at each change would make drawing this way very slow.
    EXPECT_EQ(paints.count, 0);
    QApplication::processEvents();
    EXPECT_EQ(paints.count, 1) << "ten thousand changes, one paint";
    EXPECT_EQ(Difference(Screen(), Expected(view->Bitmap(), 1.0L, 0, 0, 120, 90)), "");
}

} // namespace

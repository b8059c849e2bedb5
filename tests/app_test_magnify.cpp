// Magnifying the picture: the diagram, the energy lines and the traces drawn again at two and four
// times the view's size from what the search and the check reported, and the plain picture kept.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

#include "app/formmain.h"
#include "app/formstatist.h"
#include "app/leveltable.h"
#include "app/magnifiedpictures.h"
#include "app/parameters.h"
#include "app/searchlisting.h"
#include "controls/dragimage.h"
#include "diagram/diagram.h"
#include "diagram/leveldrawing.h"
#include "platform/widgets/application.h"
#include "search/autosearch.h"
#include "ui_formmain.h"
#include "tests/magnifiedwindow.h"
#include "tests/mainwindow.h"
#include "tests/messagerecorder.h"

namespace {

class MagnifyTest : public MagnifiedWindowTest {
protected:
    void Search()
    {
        ui().PageControl1->setCurrentIndex(1);
        ui().edE2->setText(QStringLiteral("1"));
        ui().Button3->click();
        ASSERT_TRUE(recorder.boxes.isEmpty()) << recorder.Texts().join('\n').toStdString();
    }
    // The diagram and the search's lines and traces drawn straight at `factor` times the view's size.
    QImage SearchDrawnAt(int factor)
    {
        MorseModel model = form->Model();
        PlotGeometry geometry;
        TBitmap picture;
        picture.SetHeight(Base().height() * factor);
        picture.SetWidth(Base().width() * factor);
        DrawDiagram(AcceptedMolecule(model), geometry, picture, Base().width() * factor, Base().height() * factor);
        AutoSearchInput input;
        input.E1 = 0;
        input.E2 = 1;
        input.CoarseStep = ReadStep(QStringLiteral("0.005"));
        input.RadialStep = ReadStep(QStringLiteral("0.0001"));
        SearchDrawing drawing(picture, geometry, model.M, false, input.RadialStep.Value);
        PlainLevelTable table;
        SearchListing listing(table, drawing, {}, {});
        AutoSearch(AcceptedMolecule(model), input, listing);
        return picture.Image();
    }
    QSize SizeOf(int index) { return QSize(pictures().Picture(index).Width(), pictures().Picture(index).Height()); }
};

TEST_F(MagnifyTest, ThePictureIsDrawnAgainAtTwiceAndFourTimesTheSize)
{
    ui().Button1->click();
    Search();
    const QImage plain = view().Bitmap().Image();
    EXPECT_EQ(plain.size(), Base());
    EXPECT_EQ(plain, SearchDrawnAt(1)) << "the plain picture is the one the window always drew";

    // The search is not run again: with a field that holds no number it would fail.
    ui().edE2->setText(QStringLiteral("x"));
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        form->Magnify(index);
        const int factor = MagnifiedPictures::Factors[index];
        EXPECT_EQ(view().Bitmap().Image(), SearchDrawnAt(factor).copy()) << "sharp, not enlarged";
        EXPECT_EQ(view().Bitmap().Width(), Base().width() * factor);
        EXPECT_TRUE(view().HorzScrollBar()->isVisible());
        EXPECT_TRUE(view().VertScrollBar()->isVisible());
        EXPECT_EQ(view().HorzRange().Max, Base().width() * factor - view().ClientWidth());
    }
    EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.Texts().join('\n').toStdString();

    form->Magnify(0);
    EXPECT_EQ(view().Bitmap().Image(), plain);
    EXPECT_FALSE(view().HorzScrollBar()->isVisible());
    EXPECT_EQ(view().ClientRect(), view().rect());
    EXPECT_EQ(view().HorzRange().Max, 0);
}

// A check made while magnified goes into every picture. A resize draws at once only the pictures
// seen, the plain one and the one shown, the check from its record; another magnification gets the
// same drawing when it is first shown, unless a new drawing comes first, which goes into every
// picture.
TEST_F(MagnifyTest, DrawingWhileMagnifiedReachesEveryPicture)
{
    ui().Button1->click();
    form->Magnify(2);
    ui().PageControl1->setCurrentIndex(0);
    ui().edE->setText(QStringLiteral("0.2688"));
    ui().Button2->click();
    ASSERT_EQ(recorder.Texts(), QStringList{"Первый уровень энергии найден!"});
    for (int index = 0; index < MagnifiedPictures::Count; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(pictures().Picture(index).Image(), CheckDrawnAt(MagnifiedPictures::Factors[index], 0.2688L));
    }

    const QSize twiceBefore = SizeOf(1);
    ResizeTo(700, 500);
    ASSERT_NE(Base() * 2, twiceBefore);
    EXPECT_EQ(SizeOf(0), Base());
    EXPECT_EQ(SizeOf(2), Base() * 4);
    EXPECT_EQ(view().Bitmap().Width(), Base().width() * 4) << "still magnified";
    for (int index : {0, 2}) {
        SCOPED_TRACE(index);
        const int factor = MagnifiedPictures::Factors[index];
        const QImage drawn = pictures().Picture(index).Image();
        EXPECT_EQ(drawn, RecordDrawnAt(factor));
        // The check it shows, as the check would draw itself at this size, to a pixel.
        const QImage checked = CheckDrawnAt(factor, 0.2688L);
        EXPECT_EQ(Unmatched(checked, drawn, DiagramColors::Trace), 0);
        EXPECT_EQ(Unmatched(drawn, checked, DiagramColors::Trace), 0);
    }
    EXPECT_EQ(SizeOf(1), twiceBefore) << "not drawn before it is shown";

    // Shown later, with another E typed but not checked: the check the resize drew, and no
    // message of its own.
    ui().edE->setText(QStringLiteral("0.7"));
    const int boxes = recorder.boxes.size();
    const LevelProgression progression = form->Progression();
    form->Magnify(1);
    EXPECT_EQ(view().Bitmap().Image(), RecordDrawnAt(2));
    EXPECT_EQ(recorder.boxes.size(), boxes);
    EXPECT_EQ(form->Progression().LevelState, progression.LevelState);
    for (int index : {0, 2}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(pictures().Picture(index).Image(), RecordDrawnAt(MagnifiedPictures::Factors[index]));
    }

    // Resized again (four times now waits), then checked: the check goes into every picture.
    ResizeTo(760, 540);
    EXPECT_TRUE(pictures().Waiting(2));
    ui().edE->setText(QStringLiteral("0.7829"));
    ui().Button2->click();
    EXPECT_FALSE(pictures().Waiting(2));
    for (int index = 0; index < MagnifiedPictures::Count; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(SizeOf(index), Base() * MagnifiedPictures::Factors[index]);
        EXPECT_EQ(pictures().Picture(index).Image(), CheckDrawnAt(MagnifiedPictures::Factors[index], 0.7829L));
    }
}

// Ctrl with plus, minus and 0, the items of the «Вид» menu and Ctrl with the wheel; the point in
// the middle of the view stays in the middle.
TEST_F(MagnifyTest, KeysMenuAndWheel)
{
    for (QAction *item : {ui().ZoomIn1, ui().ZoomOut1, ui().ZoomReset1})
        EXPECT_FALSE(item->isEnabled()) << "nothing to magnify before the first Accept";
    QTest::keyClick(&view(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(pictures().Shown(), 0);

    ui().Button1->click();
    EXPECT_TRUE(ui().ZoomIn1->isEnabled());
    EXPECT_FALSE(ui().ZoomOut1->isEnabled());
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int shown;
    } keys[] = {
        {Qt::Key_Plus, Qt::ControlModifier, 1},
        {Qt::Key_Equal, Qt::ControlModifier, 2},
        {Qt::Key_Plus, Qt::ControlModifier, 2},
        {Qt::Key_Minus, Qt::ControlModifier, 1},
        {Qt::Key_0, Qt::ControlModifier, 0},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 1},
        {Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier, 0},
    };
    ui().edR0->setFocus();
    for (const auto &k : keys) {
        QTest::keyClick(ui().edR0, k.key, k.modifiers);
        EXPECT_EQ(pictures().Shown(), k.shown) << k.key;
        EXPECT_EQ(ui().ZoomIn1->isEnabled(), k.shown < 2);
        EXPECT_EQ(ui().ZoomOut1->isEnabled(), k.shown > 0);
        EXPECT_EQ(ui().ZoomReset1->isEnabled(), k.shown > 0);
    }
    EXPECT_EQ(QApplication::focusWidget(), ui().edR0) << "magnifying leaves the focus where it was";

    ui().ZoomIn1->trigger();
    EXPECT_EQ(pictures().Shown(), 1);
    // The middle of the plain picture is the middle of the magnified one.
    EXPECT_NEAR(view().HorzRange().Pos + view().ClientWidth() / 2.0, Base().width(), 1);
    EXPECT_NEAR(view().VertRange().Pos + view().ClientHeight() / 2.0, Base().height(), 1);
    ui().ZoomReset1->trigger();

    const auto wheel = [&](int delta) {
        const QPointF at(view().width() / 2.0, view().height() / 2.0);
        QWheelEvent event(at, view().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view(), &event);
    };
    wheel(120);
    EXPECT_EQ(pictures().Shown(), 1);
    wheel(60); // half a notch: nothing yet
    EXPECT_EQ(pictures().Shown(), 1);
    wheel(60);
    EXPECT_EQ(pictures().Shown(), 2);
    wheel(-360);
    EXPECT_EQ(pictures().Shown(), 0);
    EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.Texts().join('\n').toStdString();
}

} // namespace

#pragma once
// The main window shown and active, with what the tests of its pictures ask of it, and the manual
// check drawn straight over a fresh diagram to compare its pictures with.
#include <QApplication>
#include <QImage>
#include <QSize>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "app/formmain.h"
#include "app/formstatist.h"
#include "app/magnifiedpictures.h"
#include "app/parameters.h"
#include "controls/dragimage.h"
#include "diagram/diagram.h"
#include "diagram/leveldrawing.h"
#include "search/manualcheck.h"
#include "tests/mainwindow.h"
#include "tests/messagerecorder.h"
#include "ui_formmain.h"

// The diagram of `model` at width x height with the manual check of E (radial step 0.0001) drawn
// over it, as the window draws them.
inline QImage CheckDrawnAt(const MorseModel &model, Extended E, int width, int height)
{
    PlotGeometry geometry;
    TBitmap picture;
    picture.SetHeight(height);
    picture.SetWidth(width);
    DrawDiagram(AcceptedMolecule(model), geometry, picture, width, height);
    ManualCheckDrawing drawing(picture, geometry, model.M, false);
    LevelProgression progression;
    CheckEnergy(AcceptedMolecule(model), progression, ManualCheckInput{E, ReadStep(QStringLiteral("0.0001"))}, drawing);
    return picture.Image();
}

class MagnifiedWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenMainWindow(form, statist, true, {800, 560});
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QApplication::processEvents();
    }
    Ui::TformMain &ui() { return form->Form(); }
    TDragImage &view() { return *form->diGraph(); }
    MagnifiedPictures &pictures() { return form->Pictures(); }
    QSize Base() { return QSize(pictures().BaseWidth(), pictures().BaseHeight()); }
    // The check at E drawn straight at `factor` times the view's size.
    QImage CheckDrawnAt(int factor, Extended E)
    {
        return ::CheckDrawnAt(form->Model(), E, Base().width() * factor, Base().height() * factor);
    }
    void ResizeTo(int width, int height)
    {
        form->resize(width, height);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    MessageRecorder recorder;
    std::unique_ptr<TformMain> form;
    std::unique_ptr<TformStatist> statist;
};

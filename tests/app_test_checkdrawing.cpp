// The manual check in the window: its trace in every picture exactly as a plain drawing of each
// point draws it, though points landing on the pixel drawn last are skipped; and a check that Esc
// or its button stops.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "app/formmain.h"
#include "app/formstatist.h"
#include "app/magnifieddrawing.h"
#include "app/magnifiedpictures.h"
#include "app/parameters.h"
#include "controls/dragimage.h"
#include "diagram/diagram.h"
#include "diagram/leveldrawing.h"
#include "platform/gui/numtext.h"
#include "search/defaults.h"
#include "tests/magnifiedwindow.h"
#include "tests/mainwindow.h"
#include "tests/messagerecorder.h"
#include "tests/scopes.h"

// Two runs of the same check are compared. The first makes one pass of CheckEnergy over a
// MagnifiedCheckDrawing that feeds the whole set of pictures; the second repeats the check for
// each picture with a ManualCheckDrawing on a fresh bitmap of the same size. Both start from a
// diagram drawn for the same molecule, so a differing pixel points to the trace. The window tests
// further down run the check through the form instead, where a running check has to be interrupted
// from inside its own event processing.
TEST(CheckDrawing, EveryPictureAsEachPointDrawnPlainly)
{
    // The steps in the table are text with a dot, and ReadStep has to read them the same under any
    // system locale.
    const DecimalSeparatorScope point(u'.');
    TDragImage view;
    // The same 463 by 445 is the base size in the DrawDiagram calls below; change them together.
    view.resize(463, 445);
    PlotGeometry plot;
    MagnifiedPictures pictures(view, plot);
    pictures.Resize();
    const struct {
        const char *name;
        MorseModel model;
        Extended E;
        const char *step;
        bool square;
    } cases[] = {
        {"H2, a level", Defaults::Molecule(), 0.2688L, "0.0001", false},
        {"H2, a fine step", Defaults::Molecule(), 0.27L, "0.000002", false},
        {"H2, psi squared", Defaults::Molecule(), 0.7829L, "0.00001", true},
        {"H2, between levels", Defaults::Molecule(), 1.0L, "0.0001", false},
        {"H2, above the well", Defaults::Molecule(), 5.5L, "0.0001", true},
        {"a heavy molecule", Defaults::Molecule(20), 0.05L, "0.00001", false},
        {"a shallow wide well", MorseModelOf(0.5L, 0.7L, 3, 0.504L), 0.2L, "0.0001", false},
        {"a negative mass", Defaults::Molecule(-0.504L), 0.27L, "0.0001", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int index = 0; index < MagnifiedPictures::Count; ++index) {
            const int factor = pictures.Factor(index);
            // A throw here must not end the case: the check still runs, and its outcome is
            // compared with that of the plain run.
            try {
                DrawDiagram(AcceptedMolecule(c.model), pictures.Geometry(index), pictures.Picture(index), 463 * factor, 445 * factor);
            } catch (...) {
            }
        }
        const ManualCheckInput input{c.E, ReadStep(QString::fromLatin1(c.step))};
        bool failed = false;
        // The progression and the drawing live only inside this block, so both are destroyed
        // before the pictures are compared.
        try {
            LevelProgression progression;
            MagnifiedCheckDrawing drawing(pictures, c.model.M, c.square);
            CheckEnergy(AcceptedMolecule(c.model), progression, input, drawing);
        } catch (...) {
            failed = true;
        }
        for (int index = 0; index < MagnifiedPictures::Count; ++index) {
            SCOPED_TRACE(index);
            const int factor = pictures.Factor(index);
            PlotGeometry geometry;
            TBitmap expected;
            expected.SetHeight(445 * factor);
            expected.SetWidth(463 * factor);
            bool expectedFailed = false;
            try {
                // The diagram comes first: the check draws over it and uses the geometry passed
                // here. With a factor of 2 the bitmap would be 926 by 890.
                DrawDiagram(AcceptedMolecule(c.model), geometry, expected, 463 * factor, 445 * factor);
                LevelProgression progression;
                ManualCheckDrawing drawing(expected, geometry, c.model.M, c.square);
                CheckEnergy(AcceptedMolecule(c.model), progression, input, drawing);
            } catch (...) {
                expectedFailed = true;
            }
            // The magnified run is a single pass with one outcome, so it is compared once, with
            // the plain run of the first picture.
            if (index == 0) {
                EXPECT_EQ(failed, expectedFailed);
            }
            EXPECT_EQ(pictures.Picture(index).Image(), expected.Image());
        }
    }
}

namespace {
class CheckStopTest : public MagnifiedWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes before any use of ui().
        MagnifiedWindowTest::SetUp();
        ui().Button1->click();
        ui().PageControl1->setCurrentIndex(0);
    }
};
} // namespace

// A check at a fine step runs long enough to let the window's events through; Esc, or a click on
// its button, which reads «Стоп» meanwhile, ends it. The level it would have found is not counted
// and its message not shown; the next check runs to its end.
TEST_F(CheckStopTest, EscOrTheButtonStopsACheck)
{
    Ui::TformMain &ui = form->Form();
    // Read before the first start, since the caption changes while a check runs.
    const QString buttonText = ui.Button2->text();
    const struct {
        const char *name;
        std::function<void()> stop;
    } ways[] = {
        {"Esc", [&] { QTest::keyClick(ui.edE, Qt::Key_Escape); }},
        {"the button", [&] { ui.Button2->click(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        recorder.boxes.clear();
        ui.edE->setText(QStringLiteral("0.2688"));
        ui.edStepManual->setText(QStringLiteral("2e-7"));
        QString textWhileRunning;
        // Queued before the click, because click() returns only when the check has ended. The
        // timer fires when the check lets events through, so the stop arrives in mid-run; had it
        // not fired by then, textWhileRunning would still be empty and the caption comparison
        // would fail.
        QTimer::singleShot(0, form.get(), [&] {
            textWhileRunning = ui.Button2->text();
            way.stop();
        });
        ui.Button2->click();
        EXPECT_EQ(textWhileRunning, QStringLiteral("&Стоп"));
        EXPECT_EQ(ui.Button2->text(), buttonText);
        EXPECT_EQ(form->StatusPanel(0)->text(), QStringLiteral("Проверка остановлена."));
        EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.Texts().join('\n').toStdString();
        EXPECT_EQ(form->Progression().LevelState, 0);
    }

    // The energy stays 0.2688 from the loop; only the step changes, to one 500 times coarser than
    // 2e-7.
    ui.edStepManual->setText(QStringLiteral("0.0001"));
    ui.Button2->click();
    EXPECT_EQ(recorder.Texts(), QStringList{"Первый уровень энергии найден!"});
    // A count of 1 after three starts at the same energy shows that the two stopped checks left
    // nothing behind.
    EXPECT_EQ(form->Progression().LevelState, 1);
    EXPECT_TRUE(form->StatusPanel(0)->text().isEmpty());
}

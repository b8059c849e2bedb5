// The whole work of a search or a check is judged before anything runs: steps around each
// bound (accepted just below it, refused just above it with the step named and the cost said,
// before any progress is shown), and a search stopped by the user keeps what it found.
#include <QImage>
#include <gtest/gtest.h>
#include <string>

#include "diagram/diagram.h"
#include "platform/core/errors.h"
#include "platform/gui/numtext.h"
#include "search/autosearch.h"
#include "search/manualcheck.h"
#include "search/workbound.h"

namespace {
struct Rig {
    MorseModel model;
    PlotGeometry geometry;
    TBitmap bitmap;
    PlainLevelTable table;
    int progressShown = 0;

    explicit Rig(const char *M = "0.504")
    {
        SetDecimalSeparator(u'.');
        AcceptParameters(model, "0.7415", "1.944", "4.7471", M);
        bitmap.SetHeight(445);
        bitmap.SetWidth(463);
        DrawDiagram(model, geometry, bitmap, 463, 445);
    }
    ~Rig() { ResetDecimalSeparator(); }

    // The search up to its first progress, then stopped: enough to tell acceptance from refusal.
    SearchEnd Search(const char *E1, const char *E2, const char *step, const char *space,
                     std::function<bool()> stop = {})
    {
        if (!stop)
            stop = [] { return true; };
        return AutoSearch(model, geometry, bitmap, table, AutoSearchInput{E1, E2, step, space, false},
                          {[this](const QString &) { ++progressShown; }, {}, stop});
    }
};

// Outcome of a try: "" when accepted, otherwise the message.
template <class Try>
std::string Refusal(Try &&attempt)
{
    try {
        attempt();
        return "";
    } catch (const Exception &e) {
        return e.Message().empty() ? "(empty message)" : e.Message();
    }
}

TEST(WorkBound, SearchStepsAroundTheBound)
{
    // The coarse step counts the trial energies, the radial step the steps of each run; a
    // heavier molecule (M > 0.6) starts its runs at radii that depend on the energy and cannot
    // share one potential table, so its steps cost more and its bound lies higher.
    const struct {
        const char *M, *E1, *E2, *step, *space;
        const char *refusedStep; // nullptr: accepted
    } cases[] = {
        {"0.504", "0", "4.7471", "0.005", "0.0001", nullptr}, // the program's defaults
        {"0.98", "0", "4.7471", "0.005", "0.0001", nullptr},
        {"0.504", "0", "4.7471", "0.005", "0.00001", nullptr},
        {"0.504", "0", "4.7471", "0.00014", "0.0001", nullptr}, // just below the coarse bound
        {"0.504", "0", "4.7471", "0.00013", "0.0001", "0.00013"}, // just above
        {"0.504", "0", "4.7471", "0.005", "0.0000088", nullptr}, // the radial bound
        {"0.504", "0", "4.7471", "0.005", "0.0000085", "0.0000085"},
        {"0.98", "0", "4.7471", "0.005", "0.000066", nullptr},
        {"0.98", "0", "4.7471", "0.005", "0.000063", "0.000063"},
        {"0.504", "0", "1", "0.005", "0.0000015", nullptr}, // a short interval takes finer steps
        {"0.504", "0", "1", "0.005", "0.0000014", "0.0000014"},
        {"0.504", "4", "4.7", "0.000031", "0.0001", nullptr},
        {"0.504", "4", "4.7", "0.000029", "0.0001", "0.000029"},
        {"0.504", "0", "4.7471", "4.75e-6", "0.0001", "4.75e-6"}, // a million trial energies
        {"0.504", "0", "4.7471", "0.005", "1e-6", "1e-6"},
        {"0.504", "0", "4.7471", "0.001", "1e-6", "1e-6"}, // the radial step is the finer of the two
        {"0.504", "0", "4.7471", "0.005", "1.2e-8", "1.2e-8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "M " << c.M << " " << c.E1 << ".." << c.E2 << " step " << c.step
                                        << " h " << c.space);
        Rig rig(c.M);
        rig.table.SetRowCount(3);
        rig.table.SetCell(1, 1, "old");
        const QImage before = rig.bitmap.Image().copy();
        const std::string refusal = Refusal([&] { rig.Search(c.E1, c.E2, c.step, c.space); });
        if (!c.refusedStep) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(rig.progressShown, 1);
            continue;
        }
        EXPECT_EQ(refusal.rfind(std::string("Недопустимый шаг '") + c.refusedStep + "': поиск занял бы около ", 0), 0u)
            << refusal;
        EXPECT_NE(refusal.find(" шагов интегрирования, это дольше полуминуты"), std::string::npos) << refusal;
        EXPECT_EQ(rig.progressShown, 0);
        EXPECT_EQ(rig.table.Cell(1, 1), "old");
        EXPECT_TRUE(rig.bitmap.Image() == before);
    }
}

TEST(WorkBound, ManualStepsAroundTheBound)
{
    const struct {
        const char *energy, *step;
        bool refused;
    } cases[] = {
        {"0.27", "0.0001", false}, {"0.27", "1.43e-8", false}, {"0.27", "1.39e-8", true},
        {"0.2689", "1.25e-8", true}, // 35 s for one check before it was bounded
        {"4.7", "4.9e-8", false},    {"4.7", "4.8e-8", true}, // the end radius grows towards D
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.energy << " / " << c.step);
        Rig rig;
        const QImage before = rig.bitmap.Image().copy();
        if (!c.refused) {
            // Not run, for the accepted steps take up to half a minute: the check's own radii pass.
            const Extended E = StrToFloat(c.energy);
            EXPECT_EQ(Refusal([&] {
                          RequireFeasibleCheck(StartRadius(rig.model, E), ManualEndRadius(rig.model, E),
                                               StrToFloat(c.step), c.step);
                      }),
                      "");
            continue;
        }
        LevelProgression progression;
        const std::string refusal = Refusal(
            [&] { CheckEnergy(rig.model, rig.geometry, progression, rig.bitmap, c.energy, c.step, false); });
        EXPECT_EQ(refusal.rfind(std::string("Недопустимый шаг '") + c.step + "': проверка заняла бы около ", 0), 0u)
            << refusal;
        EXPECT_TRUE(rig.bitmap.Image() == before);
    }
}

// Stopped after its third level, the search keeps the three levels of a whole search, blanks
// the row prepared for a fourth, and says it was stopped.
TEST(WorkBound, StoppedSearchKeepsTheLevelsFound)
{
    Rig whole;
    ASSERT_EQ(whole.Search("0", "4.7471", "0.005", "0.0001", [] { return false; }), SearchEnd::Finished);
    ASSERT_GT(whole.table.RowCount(), 5);

    Rig stopped;
    int asked = 0;
    const SearchEnd end = stopped.Search("0", "4.7471", "0.005", "0.0001", [&] {
        ++asked;
        return stopped.table.RowCount() == 5;
    });
    EXPECT_EQ(end, SearchEnd::Stopped);
    EXPECT_EQ(asked, stopped.progressShown); // asked at every trial energy
    ASSERT_EQ(stopped.table.RowCount(), 5);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(stopped.table.Cell(0, row), whole.table.Cell(0, row));
        EXPECT_EQ(stopped.table.Cell(1, row), whole.table.Cell(1, row));
    }
    EXPECT_EQ(stopped.table.Cell(0, 4), " ");
    EXPECT_EQ(stopped.table.Cell(1, 4), " ");
    EXPECT_LT(stopped.progressShown, whole.progressShown);
}
} // namespace

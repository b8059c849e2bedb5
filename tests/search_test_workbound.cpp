// The whole work of a search or a check is judged before anything runs: steps around each
// bound (accepted just below it, refused just above it with the step named and the cost said,
// before any progress is reported), and a search stopped by the user keeps what it found.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "diagram/enginewords.h"
#include "platform/core/errors.h"
#include "platform/gui/numtext.h"
#include "search/autosearch.h"
#include "search/defaults.h"
#include "search/manualcheck.h"
#include "search/workbound.h"
#include "tests/scopes.h"

namespace {
TypedStep Step(const char *text)
{
    const DecimalSeparatorScope point(u'.');
    return TypedStep{StrToFloat(text), text};
}

// Counts the reports; stops when asked to.
struct Recorder : AutoSearchSink, ManualCheckSink {
    int progress = 0;
    int reports = 0;
    std::vector<FoundLevel> levels;
    std::function<bool()> stop = [] { return true; }; // after the first progress: enough to tell

    void Progress(Extended) override { ++progress; ++reports; }
    void Gauge(int) override { ++reports; }
    void Level(const FoundLevel &level) override { levels.push_back(level); ++reports; }
    void TraceStart(Extended, Extended) override { ++reports; }
    void TracePoint(Extended, Extended) override { ++reports; }
    bool StopRequested() override { return stop(); }
    void EnergyLine(Extended, Extended) override { ++reports; }
};

// Outcome of a try: "" when accepted, otherwise the refusal as the user reads it.
template <class Try>
std::string Refused(Try &&attempt)
{
    try {
        attempt();
        return "";
    } catch (const Refusal &refusal) {
        return RefusalText(refusal).toStdString();
    } catch (const Exception &e) {
        return "(not a refusal) " + e.Message();
    }
}

TEST(WorkBound, SearchStepsAroundTheBound)
{
    // The coarse step counts the trial energies, the radial step the steps of each run; a
    // heavier molecule (M > 0.6) starts its runs at radii that depend on the energy and cannot
    // share one potential table, so its steps cost more and its bound lies higher.
    const struct {
        Extended M;
        const char *E1, *E2, *step, *space;
        const char *refusedStep; // nullptr: accepted
    } cases[] = {
        {0.504L, "0", "4.7471", "0.005", "0.0001", nullptr}, // the program's defaults
        {0.98L, "0", "4.7471", "0.005", "0.0001", nullptr},
        {0.504L, "0", "4.7471", "0.005", "0.00001", nullptr},
        {0.504L, "0", "4.7471", "0.00014", "0.0001", nullptr}, // just below the coarse bound
        {0.504L, "0", "4.7471", "0.00013", "0.0001", "0.00013"}, // just above
        {0.504L, "0", "4.7471", "0.005", "0.0000088", nullptr}, // the radial bound
        {0.504L, "0", "4.7471", "0.005", "0.0000085", "0.0000085"},
        {0.98L, "0", "4.7471", "0.005", "0.000066", nullptr},
        {0.98L, "0", "4.7471", "0.005", "0.000063", "0.000063"},
        {0.504L, "0", "1", "0.005", "0.0000015", nullptr}, // a short interval takes finer steps
        {0.504L, "0", "1", "0.005", "0.0000014", "0.0000014"},
        {0.504L, "4", "4.7", "0.000031", "0.0001", nullptr},
        {0.504L, "4", "4.7", "0.000029", "0.0001", "0.000029"},
        {0.504L, "0", "4.7471", "4.75e-6", "0.0001", "4.75e-6"}, // a million trial energies
        {0.504L, "0", "4.7471", "0.005", "1e-6", "1e-6"},
        {0.504L, "0", "4.7471", "0.001", "1e-6", "1e-6"}, // the radial step is the finer of the two
        {0.504L, "0", "4.7471", "0.005", "1.2e-8", "1.2e-8"},
        {0, "0", "4.7471", "0.005", "0.0001", nullptr}, // no spectrum, no sign change: a plain scan
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "M " << double(c.M) << " " << c.E1 << ".." << c.E2 << " step " << c.step
                                        << " h " << c.space);
        const DecimalSeparatorScope point(u'.');
        Recorder sink;
        const std::string refusal = Refused([&] {
            AutoSearch(AcceptedMolecule(Defaults::Molecule(c.M)), {StrToFloat(c.E1), StrToFloat(c.E2), Step(c.step), Step(c.space)}, sink);
        });
        if (!c.refusedStep) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(sink.progress, 1);
            continue;
        }
        EXPECT_EQ(refusal.rfind(std::string("Недопустимый шаг '") + c.refusedStep + "': поиск занял бы около ", 0), 0u)
            << refusal;
        EXPECT_NE(refusal.find(" шагов интегрирования, это дольше полуминуты"), std::string::npos) << refusal;
        EXPECT_EQ(sink.reports, 0);
    }
}

TEST(WorkBound, ManualStepsAroundTheBound)
{
    const struct {
        Extended E;
        const char *step;
        bool refused;
    } cases[] = {
        {0.27L, "0.0001", false}, {0.27L, "1.43e-8", false}, {0.27L, "1.39e-8", true},
        {0.2689L, "1.25e-8", true}, // 35 s for one check before it was bounded
        {4.7L, "4.9e-8", false},    {4.7L, "4.8e-8", true}, // the end radius grows towards D
    };
    const MorseModel model = Defaults::Molecule();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << double(c.E) << " / " << c.step);
        if (!c.refused) {
            // Not run, for the accepted steps take up to half a minute: the check's own radii pass.
            EXPECT_EQ(Refused([&] {
                          RequireFeasibleCheck(StartRadius(model, c.E), ManualEndRadius(model, c.E), Step(c.step));
                      }),
                      "");
            continue;
        }
        LevelProgression progression;
        Recorder sink;
        const std::string refusal = Refused([&] { CheckEnergy(AcceptedMolecule(model), progression, {c.E, Step(c.step)}, sink); });
        EXPECT_EQ(refusal.rfind(std::string("Недопустимый шаг '") + c.step + "': проверка заняла бы около ", 0), 0u)
            << refusal;
        EXPECT_EQ(sink.reports, 0);
    }
}

// Stopped after its third level, the search has reported the three levels of a whole search and
// nothing after them, and says it was stopped.
TEST(WorkBound, StoppedSearchKeepsTheLevelsFound)
{
    const AutoSearchInput input{0, Defaults::E2, Step("0.005"), Step("0.0001")};
    Recorder whole;
    whole.stop = [] { return false; };
    ASSERT_EQ(AutoSearch(AcceptedMolecule(Defaults::Molecule()), input, whole), SearchEnd::Finished);
    ASSERT_GT(whole.levels.size(), 3u);

    Recorder stopped;
    int asked = 0;
    stopped.stop = [&] {
        ++asked;
        return stopped.levels.size() == 3;
    };
    EXPECT_EQ(AutoSearch(AcceptedMolecule(Defaults::Molecule()), input, stopped), SearchEnd::Stopped);
    EXPECT_EQ(asked, stopped.progress); // asked at every trial energy
    ASSERT_EQ(stopped.levels.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(stopped.levels[k].Label, whole.levels[k].Label);
        EXPECT_EQ(stopped.levels[k].Energy, whole.levels[k].Energy);
    }
    EXPECT_LT(stopped.progress, whole.progress);
}
} // namespace

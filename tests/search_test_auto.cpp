// The automatic level search: levels against an independent reference, the numbering, the scan's
// resumption, failures that keep what was written, steps that cannot advance, the two traces,
// and the shared potential table against the plain runs.
#include <QImage>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "diagram/diagram.h"
#include "platform/core/errors.h"
#include "platform/gui/numtext.h"
#include "search/autosearchpath.h"
#include "search/searchrun.h"

namespace {
constexpr int kWidth = 463;
constexpr int kHeight = 445;

struct Parameters {
    const char *R0 = "0.7415";
    const char *B = "1.944";
    const char *D = "4.7471";
    const char *M = "0.504";
};

// One main window's worth of state: the model, the geometry, the bitmap with a fresh diagram,
// the table, and the progress the search reported.
struct SearchRig {
    MorseModel model;
    PlotGeometry geometry;
    TBitmap bitmap;
    PlainLevelTable table;
    std::vector<QString> captions;
    std::vector<int> gauges;
    // A search that should end but does not fails here instead of hanging the test.
    int iterationLimit = 100000;

    explicit SearchRig(const Parameters &p = {})
    {
        SetDecimalSeparator(u'.');
        AcceptParameters(model, p.R0, p.B, p.D, p.M);
        bitmap.SetHeight(kHeight);
        bitmap.SetWidth(kWidth);
        DrawDiagram(model, geometry, bitmap, kWidth, kHeight);
    }
    ~SearchRig() { ResetDecimalSeparator(); }

    void Search(const AutoSearchInput &input, SearchPath path = SearchPath::Cached)
    {
        const AutoSearchProgress progress{[this](const QString &caption) {
                                              captions.push_back(caption);
                                              if (int(captions.size()) > iterationLimit)
                                                  throw std::runtime_error("the search does not end");
                                          },
                                          [this](int gauge) { gauges.push_back(gauge); },
                                          {}};
        AutoSearchOn(path, model, geometry, bitmap, table, input, progress);
    }
    int Levels() const { return table.RowCount() - 2; }
    Extended Energy(int level) const { return StrToFloat(table.Cell(1, level + 1)); }
    QString Label(int level) const { return table.Cell(0, level + 1); }
    void ExpectBlankLastRow() const
    {
        EXPECT_EQ(table.Cell(0, table.RowCount() - 1), " ");
        EXPECT_EQ(table.Cell(1, table.RowCount() - 1), " ");
    }
};

AutoSearchInput Input(const char *E1, const char *E2, const char *step = "0.005", const char *space = "0.0001",
                      bool square = false)
{
    return AutoSearchInput{E1, E2, step, space, square};
}

// Energy of level v of the Morse oscillator: hbar*w = 2B*sqrt(D/MassFactor) for MassFactor = 2mu/hbar^2.
double MorseLevel(double B, double D, double massFactor, int v)
{
    const double w = 2 * B * std::sqrt(D / massFactor);
    return w * (v + 0.5) - w * w * (v + 0.5) * (v + 0.5) / (4 * D);
}
} // namespace

TEST(SignOf, SignsZeroAndUnordered)
{
    const struct {
        Extended x;
        int sign;
    } cases[] = {
        {2.5L, 1},
        {-1e-4000L, -1},
        {std::numeric_limits<Extended>::denorm_min(), 1},
        {std::numeric_limits<Extended>::infinity(), 1},
        {0.0L, 0},
        {-0.0L, 0},
        {std::numeric_limits<Extended>::quiet_NaN(), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SignOf(c.x), c.sign) << double(c.x);
}

// The defaults: the first levels as tests/reference/autosearch_levels.py computes them (the same
// search written out in numpy.longdouble); the whole list near the exact Morse spectrum.
TEST(AutoSearch, DefaultSearchFindsTheReferenceLevels)
{
    SearchRig rig;
    rig.Search(Input("0", "4.7471"));

    const char *reference[] = {"0.26883", "0.78298", "1.26579", "1.71726", "2.13738"};
    ASSERT_GE(rig.Levels(), 5);
    for (int v = 0; v < 5; ++v) {
        EXPECT_EQ(rig.Label(v), QString::number(v));
        EXPECT_EQ(rig.table.Cell(1, v + 1), reference[v]) << "level " << v;
    }
    for (int v = 0; v < rig.Levels(); ++v) {
        EXPECT_EQ(rig.Label(v), QString::number(v));
        EXPECT_NEAR(double(rig.Energy(v)), MorseLevel(1.944, 4.7471, 478.49 * 0.504, v), 0.003) << "level " << v;
    }
    rig.ExpectBlankLastRow();
    ASSERT_FALSE(rig.captions.empty());
    EXPECT_EQ(rig.captions.front(), "0 %");
    EXPECT_EQ(rig.gauges.front(), 0);
}

TEST(AutoSearch, ProgressIsMeasuredFromZero)
{
    SearchRig rig;
    rig.Search(Input("1", "3", "0.5"));
    ASSERT_GE(rig.captions.size(), 2u);
    EXPECT_EQ(rig.captions[0], "33.33 %");
    EXPECT_EQ(rig.gauges[0], 33);
    EXPECT_EQ(rig.captions[1], "50 %");
    EXPECT_EQ(rig.gauges[1], 50);
}

TEST(AutoSearch, EmptyIntervalLeavesOneBlankRow)
{
    for (const char *E2 : {"1", "0.5"}) {
        SearchRig rig;
        rig.table.SetRowCount(5);
        rig.table.SetCell(0, 1, "old");
        rig.Search(Input("1", E2));
        EXPECT_EQ(rig.table.RowCount(), 2) << E2;
        rig.ExpectBlankLastRow();
        EXPECT_TRUE(rig.captions.empty());
    }
}

TEST(AutoSearch, LevelsFromANonZeroStartAreNumberedWithPlus)
{
    SearchRig rig;
    rig.Search(Input("0.1", "1.3"));
    ASSERT_EQ(rig.Levels(), 3);
    const char *labels[] = {"+0", "+1", "+2"};
    const Extended reference[] = {0.26883L, 0.78298L, 1.26579L};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(rig.Label(k), labels[k]);
        EXPECT_NEAR(double(rig.Energy(k)), double(reference[k]), 2e-5);
    }
    rig.ExpectBlankLastRow();
}

// E1 = 0.5 lies above the ground state: the first tail is already negative, the refinement walks
// down to 0.2688 and accepts it unrecorded, and the scan goes on at E1 + 2 coarse steps.
TEST(AutoSearch, LevelBelowE1IsAcceptedButNotRecorded)
{
    SearchRig rig;
    rig.Search(Input("0.5", "0.9"));
    ASSERT_EQ(rig.Levels(), 1);
    EXPECT_EQ(rig.Label(0), "+0");
    EXPECT_NEAR(double(rig.Energy(0)), 0.78298, 2e-5);

    ASSERT_FALSE(rig.captions.empty());
    EXPECT_EQ(rig.captions.front(), "55.56 %");
    bool walkedDown = false;
    for (const QString &caption : rig.captions)
        walkedDown = walkedDown || caption == "29.87 %"; // 0.2688 / 0.9
    EXPECT_TRUE(walkedDown);
    QString firstAboveStart;
    for (const QString &caption : rig.captions)
        if (StrToFloat(caption.chopped(2)) > 55.56L) {
            firstAboveStart = caption;
            break;
        }
    EXPECT_EQ(firstAboveStart, "56.67 %"); // 0.51 / 0.9
}

// Past D the start of a run fails: the rows found stay, the prepared row is not blanked.
TEST(AutoSearch, FaultPastDKeepsTheRowsWritten)
{
    SearchRig rig;
    EXPECT_THROW(rig.Search(Input("4.7", "5")), EInvalidOp);
    ASSERT_EQ(rig.table.RowCount(), 3);
    EXPECT_EQ(rig.Label(0), "+0");
    EXPECT_NEAR(double(rig.Energy(0)), MorseLevel(1.944, 4.7471, 478.49 * 0.504, 16), 0.003);
    EXPECT_EQ(rig.table.Cell(0, 2), "");
    EXPECT_EQ(rig.table.Cell(1, 2), "");
}

TEST(AutoSearch, ZeroDivisionInTheProgress)
{
    SearchRig rig;
    EXPECT_THROW(rig.Search(Input("-0.0005", "0")), EZeroDivide);
    EXPECT_EQ(rig.table.RowCount(), 2);
    EXPECT_TRUE(rig.captions.empty());
}

// A percentage too large to round for the gauge fails after the caption has shown it.
TEST(AutoSearch, RunawayPercentageFailsAfterTheCaption)
{
    SearchRig rig;
    EXPECT_THROW(rig.Search(Input("-0.0005", "1e-30")), EInvalidOp);
    ASSERT_EQ(rig.captions.size(), 1u);
    EXPECT_EQ(rig.captions[0], "-5E028 %"); // -0.0005 / 1e-30 * 100
    EXPECT_TRUE(rig.gauges.empty());
}

// Steps that cannot advance the energy across [E1, E2] or the radius of a run are refused
// before anything is written or drawn. 5e-20 still moves the start radius 0.09 but not the end
// radius of a run, which lies beyond 1.
TEST(AutoSearch, StepsThatCannotAdvanceAreRefused)
{
    const struct {
        const char *step;
        const char *space;
        const char *named;
    } cases[] = {
        {"0", "0.0001", "0"},       {"-0.005", "0.0001", "-0.005"}, {"1e-30", "0.0001", "1e-30"},
        {"0.005", "0", "0"},        {"0.005", "-0.0001", "-0.0001"}, {"0.005", "1e-25", "1e-25"},
        {"0.005", "5e-20", "5e-20"},        {"1e-7", "0.0001", "1e-7"}, // 47 million trial energies
    };
    for (const auto &c : cases) {
        SearchRig rig;
        rig.table.SetRowCount(4);
        rig.table.SetCell(1, 1, "old");
        const QImage before = rig.bitmap.Image().copy();
        try {
            rig.Search(Input("0", "4.7471", c.step, c.space));
            ADD_FAILURE() << "accepted " << c.step << " " << c.space;
        } catch (const EMathError &) {
            ADD_FAILURE() << "floating-point error instead of a refusal for " << c.step << " " << c.space;
        } catch (const Exception &e) {
            EXPECT_NE(QString::fromStdString(e.Message()).indexOf(QString("'%1'").arg(c.named)), -1) << e.Message();
        }
        EXPECT_EQ(rig.table.RowCount(), 2);
        EXPECT_EQ(rig.table.Cell(1, 1), "old");
        EXPECT_TRUE(rig.captions.empty());
        EXPECT_TRUE(rig.bitmap.Image() == before);
    }
}

// A radial step that advances but would take a run past a hundred million steps stops the search at
// its first run, like a floating-point fault: no level is written.
TEST(AutoSearch, RadialStepTooFineStopsTheSearchAtItsFirstRun)
{
    SearchRig rig;
    try {
        rig.Search(Input("0", "4.7471", "0.005", "1e-8"));
        ADD_FAILURE() << "accepted 1e-8";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message().rfind("Недопустимый шаг '1e-8'", 0), 0u) << e.Message();
    }
    EXPECT_EQ(rig.table.RowCount(), 2);
}

// With a coarse radial step the tail jumps across zero where the step count changes, and never
// becomes small: the refinement ends when the energy step no longer changes E (near 3.0926 here).
TEST(AutoSearch, RefinementEndsWhenTheStepNoLongerMovesE)
{
    SearchRig rig;
    rig.Search(Input("3", "3.2", "0.005", "0.1"));
    ASSERT_EQ(rig.Levels(), 1);
    EXPECT_EQ(rig.table.Cell(1, 1), "3.09264");
    rig.ExpectBlankLastRow();
}

// R0 = -3 puts every end radius below the start radius: no run takes a step and every tail is
// 0. Each level is then met without a sign change before it, and the scan must still go on.
TEST(AutoSearch, LevelsWithoutSignChangeMoveTheScanForward)
{
    Parameters p;
    p.R0 = "-3";
    SearchRig rig(p);
    rig.iterationLimit = 1000;
    rig.Search(Input("0", "0.09", "0.01"));
    // 0: a sign change (+1 to 0) reverses the step: 0 + 0.001/2. Then every two coarse steps,
    // half a step below: 0.02 - 0.005, 0.04 - 0.005, ...
    const char *energies[] = {"0.0005", "0.015", "0.035", "0.055", "0.075"};
    ASSERT_EQ(rig.Levels(), 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(rig.table.Cell(1, k + 1), energies[k]);
    rig.ExpectBlankLastRow();
}

// One level (the ground state) drawn both ways: psi^2 never goes below its energy line, psi = 1
// stands 0.2/M eV and psi^2 = 1 0.5/M eV above it, so the two peak heights in pixels agree.
TEST(AutoSearch, TracesOfPsiAndPsiSquared)
{
    struct Drawn {
        int lineRow = -1;
        int lineEnd = -1; // rightmost red pixel of the line
        int highest = 1 << 30;
        int lowest = -1;
        int black = 0;
    };
    const auto draw = [](bool square, Extended &levelEnergy, Extended &scaleY) {
        SearchRig rig;
        const QImage diagram = rig.bitmap.Image().copy();
        rig.Search(Input("0", "0.5", "0.005", "0.0001", square));
        EXPECT_EQ(rig.Levels(), 1);
        levelEnergy = rig.Energy(0);
        scaleY = rig.geometry.ScaleY;
        Drawn d;
        d.lineRow = rig.geometry.Y(levelEnergy);
        const QImage &image = rig.bitmap.Image();
        for (int x = 2; x < image.width(); ++x)
            if (image.pixel(x, d.lineRow) == qRgb(255, 0, 0))
                d.lineEnd = x;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(0, 0, 0) && diagram.pixel(x, y) != qRgb(0, 0, 0)) {
                    ++d.black;
                    d.highest = std::min(d.highest, y);
                    d.lowest = std::max(d.lowest, y);
                }
        return d;
    };
    Extended energy = 0, scaleY = 0;
    const Drawn psi = draw(false, energy, scaleY);
    const Drawn squared = draw(true, energy, scaleY);

    // The energy line reaches x(REnd + 1), REnd being the scan end radius of the accepted E.
    MorseModel model;
    AcceptParameters(model, "0.7415", "1.944", "4.7471", "0.504");
    const Extended rEnd = EndBase(model, energy) + energy / 0.5L + 0.5L;
    EXPECT_NEAR(psi.lineEnd, double((rEnd + 1) * kWidth / 3.5L) - 1, 2);
    EXPECT_EQ(squared.lineEnd, psi.lineEnd);

    ASSERT_GT(psi.black, 100);
    ASSERT_GT(squared.black, 100);
    EXPECT_LE(squared.lowest, squared.lineRow);
    const double heightPsi = psi.lineRow - psi.highest;       // ymax * ScaleY * 0.2 / M
    const double heightSquared = squared.lineRow - squared.highest; // ymax^2 * ScaleY * 0.5 / M
    const double ymax = heightPsi * 0.504 / (double(scaleY) * 0.2);
    EXPECT_GT(heightSquared, heightPsi); // ymax > 0.4 at this step
    EXPECT_NEAR(heightSquared, ymax * ymax * double(scaleY) * 0.5 / 0.504, 3);
}

// The table of potentials gives bit for bit what the plain runs give: levels, picture, progress
// and the shared running values, also when StartShift != 0 (no table) and when a search fails.
TEST(AutoSearch, SharedPotentialTableChangesNothing)
{
    const struct {
        Parameters p;
        AutoSearchInput input;
        bool fails;
    } cases[] = {
        {{}, Input("0", "4.7471"), false},
        {{}, Input("0", "2", "0.005", "0.0001", true), false},
        {{"0.7415", "1.944", "4.7471", "0.7"}, Input("0", "2", "0.01", "0.0002"), false},
        {{"0.8", "1.8", "4", "0.45"}, Input("0.1", "2.5", "0.01", "0.0002", true), false},
        {{}, Input("3", "3.2", "0.005", "0.1"), false},
        {{}, Input("4.7", "5"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.E1Text.toStdString() + ".." + c.input.E2Text.toStdString() + " M=" + c.p.M);
        SearchRig plain(c.p), cached(c.p);
        if (c.fails) {
            EXPECT_THROW(plain.Search(c.input, SearchPath::Plain), EMathError);
            EXPECT_THROW(cached.Search(c.input, SearchPath::Cached), EMathError);
        } else {
            plain.Search(c.input, SearchPath::Plain);
            cached.Search(c.input, SearchPath::Cached);
        }
        EXPECT_GT(cached.Levels(), 0);
        ASSERT_EQ(plain.table.RowCount(), cached.table.RowCount());
        for (int row = 0; row < plain.table.RowCount(); ++row)
            for (int column = 0; column < 2; ++column)
                EXPECT_EQ(plain.table.Cell(column, row), cached.table.Cell(column, row));
        EXPECT_TRUE(plain.bitmap.Image() == cached.bitmap.Image());
        EXPECT_EQ(plain.captions, cached.captions);
        EXPECT_TRUE(plain.model.CurrentR == cached.model.CurrentR);
        EXPECT_TRUE(plain.model.CurrentV == cached.model.CurrentV);
        EXPECT_EQ(plain.geometry.PenX, cached.geometry.PenX);
        EXPECT_EQ(plain.geometry.PenY, cached.geometry.PenY);
    }
}

// One run over the potential table against the plain run, value for value: a table that fills
// up in the middle of a run (and is read again by a second run), a potential that overflows in
// the middle of a run (M = 0 keeps psi small, B < 0 turns the well over), and work that fails.
TEST(SearchRun, TableRunMatchesPlainRun)
{
    struct Step {
        Extended psi, r;
        bool operator==(const Step &o) const { return psi == o.psi && r == o.r; }
    };
    const struct {
        const char *name;
        Parameters p;
        Extended E, h, REnd;
        std::size_t capacity;
        int runs;
        int failAt; // the work fails at this step; -1 never
        bool overflows;
    } cases[] = {
        {"table fills up", {}, 0.27L, 0.0001L, 1.3L, 100, 2, -1, false},
        {"potential overflows", {"0.7415", "-50", "4.7471", "0"}, 0.3L, 0.01L, 200, PotentialCache::kCapacity, 1, -1, true},
        {"work fails", {}, 0.27L, 0.0001L, 1.3L, PotentialCache::kCapacity, 1, 50, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetDecimalSeparator(u'.');
        MorseModel plain, cached;
        AcceptParameters(plain, c.p.R0, c.p.B, c.p.D, c.p.M);
        AcceptParameters(cached, c.p.R0, c.p.B, c.p.D, c.p.M);
        ResetDecimalSeparator();
        PotentialCache cache(c.capacity);
        cache.Start(cached, StartRadius(cached, c.E), c.h);
        for (int run = 0; run < c.runs; ++run) {
            std::vector<Step> plainSteps, cachedSteps;
            bool plainFailed = false, cachedFailed = false;
            plain.CurrentV = cached.CurrentV = -1; // as a previous run may have left it
            ShootState plainState = StartRun(plain, StartRadius(plain, c.E), c.E);
            ShootState cachedState = StartRun(cached, StartRadius(cached, c.E), c.E);
            const auto record = [&c](std::vector<Step> &steps) {
                return [&c, &steps](Extended psi, Extended r) {
                    if (int(steps.size()) == c.failAt)
                        throw EInvalidOp();
                    steps.push_back({psi, r});
                };
            };
            try {
                RunPlain(plain, plainState, c.E, c.h, c.REnd, PsiBound::AtMost2, record(plainSteps));
            } catch (const EMathError &) {
                plainFailed = true;
            }
            try {
                if (c.failAt >= 0)
                    RunCached<PsiBound::AtMost2>(cached, cache, cachedState, c.E, c.h, c.REnd, record(cachedSteps));
                else
                    RunCached<PsiBound::AtMost2>(cached, cache, cachedState, c.E, c.h, c.REnd,
                                                 [&](Extended psi, Extended r) noexcept {
                                                     cachedSteps.push_back({psi, r});
                                                 });
            } catch (const EMathError &) {
                cachedFailed = true;
            }
            EXPECT_EQ(plainFailed, c.overflows || c.failAt >= 0);
            EXPECT_EQ(cachedFailed, plainFailed);
            EXPECT_GT(plainSteps.size(), 40u);
            EXPECT_TRUE(plainSteps == cachedSteps) << plainSteps.size() << " " << cachedSteps.size();
            EXPECT_TRUE(plain.CurrentR == cached.CurrentR) << double(plain.CurrentR) << " " << double(cached.CurrentR);
            EXPECT_TRUE(plain.CurrentV == cached.CurrentV) << double(plain.CurrentV) << " " << double(cached.CurrentV);
            EXPECT_TRUE(plainState.Psi == cachedState.Psi);
            EXPECT_TRUE(plainState.DPsi == cachedState.DPsi);
            if (c.capacity < plainSteps.size())
                EXPECT_EQ(cache.Size(), c.capacity);
        }
    }
}

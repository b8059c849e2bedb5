#include "search/autosearch.h"

#include <climits>
#include <cmath>
#include <optional>

#include "diagram/diagram.h"
#include "diagram/trace.h"
#include "physics/stepguard.h"
#include "platform/core/fpcheck.h"
#include "platform/core/rounding.h"
#include "platform/gui/errortext.h"
#include "platform/gui/numtext.h"
#include "search/autosearchpath.h"
#include "search/potentialcache.h"
#include "search/searchrun.h"
#include "search/workbound.h"

namespace {
// A run whose tail is this small has found a level (the manual check is content with 0.05).
constexpr Extended kLevelTail = 0.0001L;
// Beyond EndBase the scan runs go ε/E2 + 0.5 A farther, the run after a level 0.9 A.
constexpr Extended kScanReach = 0.5L;
constexpr Extended kResetReach = 0.9L;
// The energy line of a level reaches one angstrom beyond the end radius of its run.
constexpr Extended kLineOverhang = 1.0L;
// The normalised trace draws psi / NormSum * 2500 where the manual check draws psi.
constexpr Extended kTraceScale = 2500.0L;

// The smallest start radius: StartShift is never negative.
constexpr Extended kNearestStart = 0.09000001L;
// ln(1 - (ε/D)^2) is never below ln 2^-64 where it is defined, because 1 - x is at least 2^-64
// for an extended x below 1: so EndBase never exceeds R0 + 64 ln 2 / B (R0 when B < 0).
constexpr Extended kDeepestLog = 44.361419555836499802702855773323L;

// A bound on the radii that any run of the search can reach for these inputs, so that a radial
// step is judged once, before anything is written or drawn.
Extended FarthestRadius(const MorseModel &model, Extended E2)
{
    Extended reach = model.R0;
    if (model.B > 0)
        reach += kDeepestLog / model.B;
    // Every scanned ε lies below E2, so ε/E2 < 1 when E2 > 0; a run needs ε > -0.001 (the start
    // slope fails below), so ε/E2 < 0.001/|E2| when E2 < 0.
    const Extended ratio = E2 > 0 ? 1 : (E2 < 0 ? 0.001L / std::fabs(E2) : 0);
    reach += std::fmax(kResetReach, ratio + kScanReach);
    // Runs whose end lies below their start take no step at all.
    return std::fmax(reach, kNearestStart);
}

Extended ScanEndRadius(const MorseModel &model, Extended E, Extended E2)
{
    return fp::Checked(EndBase(model, E) + fp::Div(E, E2) + kScanReach);
}

Extended ResetEndRadius(const MorseModel &model, Extended E)
{
    return fp::Checked(EndBase(model, E) + kResetReach);
}

// Makes the runs of one search, through the potential table when every run starts at the
// same radius (StartShift = 0), otherwise the plain way.
class Runner {
public:
    Runner(SearchPath path, MorseModel &model, Extended h, std::string stepText)
        : model(model), h(h), stepText(std::move(stepText))
    {
        if (path == SearchPath::Cached && model.StartShift == 0)
            cache.emplace();
    }

    // A run from the start state that StartRun has set (CurrentR is the start radius).
    template <PsiBound bound, class Work>
    void Run(ShootState &state, Extended E, Extended REnd, Work &&work)
    {
        RequireBoundedLoop(h, model.CurrentR, REnd, kMaxRadialSteps, stepText);
        if (cache) {
            if (cache->Size() == 0 && !cache->Serves(model, model.CurrentR, h))
                cache->Start(model, model.CurrentR, h);
            if (cache->Serves(model, model.CurrentR, h)) {
                RunCached<bound>(model, *cache, state, E, h, REnd, work);
                return;
            }
        }
        RunPlain(model, state, E, h, REnd, bound, work);
    }

private:
    MorseModel &model;
    Extended h;
    std::string stepText; // the radial step as typed, for the refusal of a step too fine
    std::optional<PotentialCache> cache;
};

struct NoWork {
    void operator()(Extended, Extended) const noexcept {}
};

// Steps 11 to 16 for a level accepted at E with the current EnergyStep: the table row, the
// energy line and the normalised trace.
void RecordLevel(Runner &runner, MorseModel &model, PlotGeometry &geometry, TBitmap &bitmap, LevelTable &table,
                 bool numberedFromE1, bool square, Extended E, Extended EnergyStep, Extended REnd)
{
    const int row = table.RowCount() - 1;
    QString label = QString::number(table.RowCount() - 2);
    if (numberedFromE1)
        label.prepend(u'+');
    table.SetCell(0, row, label);
    const Extended LevelEnergy = E - EnergyStep / 2;
    table.SetCell(1, row, FloatToStrF(LevelEnergy, 6, 0));
    table.SetRowCount(table.RowCount() + 1);

    // The run at the level's energy, up to the end radius of the scan run at E.
    const Extended rStart = StartRadius(model, LevelEnergy);
    ShootState state = StartRun(model, rStart, LevelEnergy);

    TCanvas &canvas = bitmap.Canvas();
    canvas.PenColor = DiagramColors::Dissociation;
    geometry.PenX = geometry.OriginX + 1;
    geometry.PenY = geometry.Y(LevelEnergy);
    canvas.MoveTo(geometry.PenX, geometry.PenY);
    geometry.PenX = geometry.X(REnd + kLineOverhang);
    geometry.PenY = geometry.Y(LevelEnergy);
    canvas.LineTo(geometry.PenX, geometry.PenY);

    // First the sum of |psi| over the run, then the same run again, drawn divided by that sum.
    Extended NormSum = 0;
    const Extended savedR = model.CurrentR;
    const Extended savedV = model.CurrentV;
    const ShootState savedState = state;
    const int savedPenX = geometry.PenX;
    const int savedPenY = geometry.PenY;
    runner.Run<PsiBound::AtMost2>(state, LevelEnergy, REnd,
                                  [&](Extended psi, Extended) noexcept { NormSum = NormSum + std::fabs(psi); });
    model.CurrentR = savedR;
    model.CurrentV = savedV;
    state = savedState;
    geometry.PenX = savedPenX;
    geometry.PenY = savedPenY;

    runner.Run<PsiBound::AtMost2>(state, LevelEnergy, REnd, [&](Extended psi, Extended r) {
        const Extended y = fp::Div(psi, NormSum) * kTraceScale;
        geometry.PenX = geometry.X(r);
        const Extended shown = square ? fp::Checked(y * y) : y;
        geometry.PenY = TraceRow(geometry, shown, TracePixelsPerUnit(geometry, model, square), LevelEnergy);
        canvas.SetPixel(geometry.PenX, geometry.PenY, DiagramColors::Trace);
    });
}

int GaugeValue(Extended percent)
{
    const std::int64_t rounded = Round(percent);
    return int(rounded < INT_MIN ? INT_MIN : (rounded > INT_MAX ? INT_MAX : rounded));
}
} // namespace

int SignOf(Extended x)
{
    if (x > 0)
        return 1;
    if (x < 0)
        return -1;
    return 0; // zero, or a value unordered with 0
}

SearchEnd AutoSearch(MorseModel &model, PlotGeometry &geometry, TBitmap &bitmap, LevelTable &table,
                     const AutoSearchInput &input, const AutoSearchProgress &progress)
{
    return AutoSearchOn(SearchPath::Cached, model, geometry, bitmap, table, input, progress);
}

SearchEnd AutoSearchOn(SearchPath path, MorseModel &model, PlotGeometry &geometry, TBitmap &bitmap,
                       LevelTable &table, const AutoSearchInput &input, const AutoSearchProgress &progress)
{
    table.SetRowCount(2);
    const Extended E1 = StrToFloat(input.E1Text);
    const Extended E2 = StrToFloat(input.E2Text);
    const Extended coarseStep = StrToFloat(input.StepText);
    const Extended h = StrToFloat(input.SpaceStepText);

    // Steps that could not carry the energy across the interval or the radius to the end of a
    // run would never let the search end.
    RequireAdvancingStep(coarseStep, E1, E2, ShownTextUtf8(input.StepText));
    RequireAdvancingStep(h, kNearestStart, FarthestRadius(model, E2), ShownTextUtf8(input.SpaceStepText));
    RequireBoundedLoop(coarseStep, E1, E2, kMaxEnergySteps, ShownTextUtf8(input.StepText));
    RequireFeasibleSearch(model, E1, E2, coarseStep, h, ShownTextUtf8(input.StepText),
                          ShownTextUtf8(input.SpaceStepText));

    Runner runner(path, model, h, ShownTextUtf8(input.SpaceStepText));
    Extended E = E1;
    Extended EnergyStep = coarseStep;
    int PrevSign = 1; // the tail's sign below the lowest level
    bool Refining = false;
    Extended ResumeEnergy = 0;
    SearchEnd end = SearchEnd::Finished;

    while (E < E2) {
        const Extended percent = fp::Checked(fp::Div(E, E2) * 100);
        if (progress.ShowCaption)
            progress.ShowCaption(FloatToStrF(percent, 4, 3) + QStringLiteral(" %"));
        const int gauge = GaugeValue(percent);
        if (progress.ShowGauge)
            progress.ShowGauge(gauge);
        if (progress.StopRequested && progress.StopRequested()) {
            end = SearchEnd::Stopped;
            break;
        }

        const Extended rStart = StartRadius(model, E);
        const Extended REnd = ScanEndRadius(model, E, E2);
        ShootState state = StartRun(model, rStart, E);
        runner.Run<PsiBound::Below2>(state, E, REnd, NoWork{});
        Extended tail = state.Psi;

        // A sign change brackets a level: turn back with a ten times smaller step.
        if (SignOf(tail) != PrevSign) {
            if (!Refining) {
                ResumeEnergy = E + EnergyStep;
                Refining = true;
            }
            EnergyStep = -EnergyStep / 10;
        }

        // A step too small to move E any more ends the refinement: the level is as close as
        // the energy's precision allows.
        const bool stalled = Refining && E + EnergyStep == E;
        if (std::fabs(tail) < kLevelTail || stalled) {
            // A level met without a sign change before it: go on from here, not from an
            // energy left from the previous level.
            if (!Refining)
                ResumeEnergy = E + EnergyStep;
            if (E >= E1)
                RecordLevel(runner, model, geometry, bitmap, table, E1 != 0, input.Square, E, EnergyStep, REnd);

            E = ResumeEnergy;
            EnergyStep = StrToFloat(input.StepText);
            Refining = false;
            const Extended resetStart = StartRadius(model, E);
            const Extended resetEnd = ResetEndRadius(model, E);
            ShootState resetState = StartRun(model, resetStart, E);
            runner.Run<PsiBound::Below2>(resetState, E, resetEnd, NoWork{});
            tail = resetState.Psi;
        }

        PrevSign = SignOf(tail);
        E = E + EnergyStep;
    }

    const int last = table.RowCount() - 1;
    table.SetCell(0, last, QStringLiteral(" "));
    table.SetCell(1, last, QStringLiteral(" "));
    return end;
}

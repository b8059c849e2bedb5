#include "search/manualcheck.h"

#include <cmath>
#include <optional>

#include "diagram/diagram.h"
#include "diagram/trace.h"
#include "physics/stepguard.h"
#include "platform/core/fpcheck.h"
#include "platform/core/rounding.h"
#include "platform/gui/errortext.h"
#include "platform/gui/numtext.h"
#include "search/workbound.h"

namespace {
// A tail this small means the wave function dies away: E is a level.
constexpr Extended kLevelTail = 0.05L;
} // namespace

ManualCheckResult CheckEnergy(MorseModel &model, PlotGeometry &geometry, LevelProgression &progression,
                              TBitmap &bitmap, const QString &energyText, const QString &stepText, bool square)
{
    const Extended E = StrToFloat(energyText);
    const Extended h = StrToFloat(stepText);

    // Everything that can fail for this energy is computed before the first pixel.
    const Extended rStart = StartRadius(model, E);
    const Extended rEnd = ManualEndRadius(model, E);
    ShootState state = StartRun(model, rStart, E);
    // A step that cannot carry the radius from the start to the end radius would never end the run.
    RequireAdvancingStep(h, rStart, rEnd, ShownTextUtf8(stepText));
    RequireBoundedLoop(h, rStart, rEnd, kMaxRadialSteps, ShownTextUtf8(stepText));
    RequireFeasibleCheck(rStart, rEnd, h, ShownTextUtf8(stepText));

    TCanvas &canvas = bitmap.Canvas();
    canvas.PenColor = DiagramColors::Dissociation;
    geometry.PenX = geometry.OriginX + 1;
    geometry.PenY = geometry.Y(E);
    canvas.MoveTo(geometry.PenX, geometry.PenY);
    geometry.PenX = geometry.X(rEnd);
    geometry.PenY = geometry.Y(E);
    canvas.LineTo(geometry.PenX, geometry.PenY);

    // The trace's scale is the same for every step; a mass of 0 fails at the first plotted step.
    std::optional<Extended> perUnit;
    RunManual(model, state, E, h, rEnd, [&] {
        geometry.PenX = geometry.X(model.CurrentR);
        if (!perUnit) [[unlikely]]
            perUnit = TracePixelsPerUnit(geometry, model, square);
        const Extended shown = square ? state.Psi * state.Psi : state.Psi;
        geometry.PenY = TraceRow(geometry, shown, *perUnit, E);
        canvas.SetPixel(geometry.PenX, geometry.PenY, DiagramColors::Trace);
    });

    ManualCheckResult result;
    result.Tail = state.Psi;
    result.IsLevel = std::fabs(state.Psi) < kLevelTail;
    if (result.IsLevel)
        result.Message = AdvanceProgression(progression, E);
    return result;
}

QString AdvanceProgression(LevelProgression &progression, Extended E)
{
    // Energies count as different levels when they differ in thousandths of an eV.
    const Extended rounded = Extended(Round(E * 1000)) / 1000;
    // From the highest state down, so that one level found raises the state by one at most.
    QString message;
    if (progression.LevelState == 2 && rounded != progression.Level1 && rounded != progression.Level2) {
        progression.LevelState = 3;
        message = QString::fromUtf8(kThirdLevelMessage);
    }
    if (progression.LevelState == 1 && rounded != progression.Level1) {
        progression.Level2 = rounded;
        progression.LevelState = 2;
        message = QString::fromUtf8(kSecondLevelMessage);
    }
    if (progression.LevelState == 0) {
        progression.Level1 = rounded;
        progression.LevelState = 1;
        message = QString::fromUtf8(kFirstLevelMessage);
    }
    return message;
}

bool MayChangePage(LevelProgression &progression, bool noquest)
{
    if (noquest)
        progression.LevelState = 3;
    return progression.LevelState >= 3;
}

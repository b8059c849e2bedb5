#pragma once
// The automatic search: scans E1..E2 with a coarse step, closes in on every sign change of the
// tail, records each level in the table and draws its normalised wave function.
#include <QString>
#include <functional>

#include "diagram/plotgeometry.h"
#include "physics/morsemodel.h"
#include "platform/gui/bitmap.h"
#include "search/leveltable.h"

struct AutoSearchInput {
    QString E1Text;        // edE1
    QString E2Text;        // edE2
    QString StepText;      // edStepAuto, the coarse energy step
    QString SpaceStepText; // edStepAuto2, the radial step
    bool Square = false;   // trace psi^2 instead of psi
};

// Called at the start of every iteration: first with the caption text (the percentage with 4
// significant digits and " %"), then with the gauge's whole-number percentage. The caption comes
// first because rounding a runaway percentage for the gauge can fail. Then StopRequested is
// asked whether the user wants the search to end here.
struct AutoSearchProgress {
    std::function<void(const QString &caption)> ShowCaption;
    std::function<void(int gaugePercent)> ShowGauge;
    std::function<bool()> StopRequested;
};

// How a search that raised nothing ended: past E2, or at the user's request, with the levels
// recorded until then and the last row blanked either way.
enum class SearchEnd { Finished, Stopped };

// SignOf(x): +1, -1, or 0 for zero and for a value unordered with 0.
int SignOf(Extended x);

// Runs the whole search over the freshly drawn diagram (DrawDiagram has set the geometry).
// On a normal end the table's last row holds " " in both cells; showing the statistics window
// and setting caption and gauge back are the caller's. Failures raise; what was written and
// drawn until then stays.
SearchEnd AutoSearch(MorseModel &model, PlotGeometry &geometry, TBitmap &bitmap, LevelTable &table,
                const AutoSearchInput &input, const AutoSearchProgress &progress);

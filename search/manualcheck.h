#pragma once
// The manual check of one trial energy and the progression over the first three levels found.
#include <QString>
#include <cstdint>

#include "diagram/plotgeometry.h"
#include "physics/morsemodel.h"
#include "platform/gui/bitmap.h"

// The progression's messages (information boxes) and the gate's refusal (an error box), UTF-8.
inline constexpr char kFirstLevelMessage[] = "Первый уровень энергии найден!";
inline constexpr char kSecondLevelMessage[] = "Второй уровень энергии найден!";
inline constexpr char kThirdLevelMessage[] = "Третий уровень энергии найден!";
inline constexpr char kNeedThreeLevelsMessage[] = "Вы должны найти в ручном режиме три уровня энергии.";

struct LevelProgression {
    std::uint8_t LevelState = 0; // levels found so far by hand, 0..3
    Extended Level1 = 0;         // first level, eV, rounded to 0.001
    Extended Level2 = 0;         // second level
};

struct ManualCheckResult {
    Extended Tail = 0;    // Psi at the end of the run
    bool IsLevel = false; // |Tail| < 0.05
    QString Message;      // the progression's message to show, or empty
};

// One manual check: reads E and h from the texts, draws the energy line and the trace of psi
// (psi^2 when `square`) over the bitmap's current contents, judges the tail and advances the
// progression. Failures raise before anything is drawn, except M = 0 (after the energy line).
// A step that cannot advance the radius from the start to the end radius (0, negative, or lost
// against the radius) is refused with an Exception naming stepText, before anything is drawn.
ManualCheckResult CheckEnergy(MorseModel &model, PlotGeometry &geometry, LevelProgression &progression,
                              TBitmap &bitmap, const QString &energyText, const QString &stepText, bool square);

// The progression for a level found at E; returns the message to show, or empty.
QString AdvanceProgression(LevelProgression &progression, Extended E);

// The page gate: true when the page may change; when false the window shows
// kNeedThreeLevelsMessage as an error. `noquest` is whether the first command-line parameter
// is exactly "noquest"; it opens the gate for the rest of the run.
bool MayChangePage(LevelProgression &progression, bool noquest);

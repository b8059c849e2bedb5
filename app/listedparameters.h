#pragma once
// Levels listed by a search belong to the parameters it ran with: the windows that show them
// say so when other parameters are accepted, and take them back as current when those return.
#include <QString>

#include "physics/morsemodel.h"

// The four parameters a student types and accepts; the rest of the model follows from them.
inline bool SameParameters(const MorseModel &a, const MorseModel &b)
{
    return a.R0 == b.R0 && a.B == b.B && a.D == b.D && a.M == b.M;
}

// Above levels found for parameters other than those accepted.
inline QString OutdatedLevelsWarning()
{
    return QStringLiteral("Параметры изменены: эти уровни найдены для прежних. Нажмите «Поиск», чтобы найти уровни новых.");
}

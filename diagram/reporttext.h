#pragma once
// The texts that the report's figure and its data both write. The decimal separator is given:
// the window writes its own, morsevib-levels the system locale's (its command line and its
// printed CSV keep the point).
#include <QChar>
#include <QString>

#include "diagram/runrecord.h"

// The general format with `digits` significant digits (FloatToStrF) and the given separator.
QString ReportNumber(Extended value, int digits, QChar decimalSeparator);

// A level's energy as the statistics window lists it: six significant digits.
QString ReportEnergy(Extended energy, QChar decimalSeparator);

// The line under the figure: R0, B, D and M, and the steps (with the interval, or the trial
// energy) of the run, in units.
QString ParameterCaption(const RunRecord &record, QChar decimalSeparator);

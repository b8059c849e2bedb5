#pragma once
// The engine hands back numbers and typed refusals; here they become the program's Russian
// sentences, the same in the window and in morsevib-levels.
#include <QString>

#include "physics/refusal.h"

// The refusal as the error box and stderr show it (without the closing full stop, which they
// add). `typed` is the refused field's text where the caller has it; otherwise the refusal's
// own text, or its number.
QString RefusalText(const Refusal &refusal, const QString &typed = {});

struct SearchLimits;

// What a finished search could not list, and where it stopped, as the status bar and stderr say
// it, numbers with the given decimal separator; empty when every level of the interval was listed.
QString SearchNote(const SearchLimits &limits, QChar decimalSeparator);

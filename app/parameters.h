#pragma once
// Accept's first two steps: the four parameter fields read into the model.
#include <QString>

#include "physics/morsemodel.h"
#include "physics/stepguard.h"

// Converts the four texts in the order R0, B, D, M, storing each right after its own conversion,
// then sets MassFactor and StartShift. A text that is no number raises the conversion error;
// what was stored before stays stored.
void AcceptParameters(MorseModel &model, const QString &r0Text, const QString &bText, const QString &dText,
                      const QString &mText);

// A step field: its number, and its text for a refusal that quotes it.
TypedStep ReadStep(const QString &text);

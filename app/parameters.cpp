#include "app/parameters.h"

#include "platform/gui/errortext.h"
#include "platform/gui/numtext.h"

void AcceptParameters(MorseModel &model, const QString &r0Text, const QString &bText, const QString &dText,
                      const QString &mText)
{
    model.R0 = StrToFloat(r0Text);
    model.B = StrToFloat(bText);
    model.D = StrToFloat(dText);
    model.SetMass(StrToFloat(mText));
}

TypedStep ReadStep(const QString &text) { return TypedStep{StrToFloat(text), ShownTextUtf8(text)}; }

#pragma once
// Number texts as the user reads and types them: the locale's decimal separator, no digit
// grouping, and the general floating format (shortest form with P significant digits).
#include <QChar>
#include <QString>

#include "platform/core/extended.h"

// The decimal separator in force: the system locale's, unless a test or the command-line
// companion set another.
QChar DecimalSeparator();
// The system locale's, whatever is set.
QChar SystemDecimalSeparator();
void SetDecimalSeparator(QChar separator);
void ResetDecimalSeparator();

// Optional blanks, optional sign, digits with at most one separator, optional exponent
// (E or e, optional sign, digits), optional blanks. Anything else, and values beyond the
// extended range, raise EConvertError "'<text>' is not a valid floating point value".
Extended StrToFloat(const QString &text);
// The same with the given decimal separator in place of the one in force.
Extended StrToFloat(const QString &text, QChar separator);
// A number as a student types it: with the separator in force or with the point. Digits are
// never grouped and a number has one separator at most, so a text reads one way only. A text
// that is neither raises the conversion error of the separator in force.
Extended ReadTypedNumber(const QString &text);

// General format with `precision` significant digits: plain notation when the rounded value
// 0.d1d2... x 10^x has -3 <= x <= precision, otherwise d.ddd E[-]exp with at least
// `exponentDigits` exponent digits. Trailing zeros are dropped; zero is "0".
QString FloatToStrF(Extended value, int precision, int exponentDigits);

// General format with 15 significant digits.
QString FloatToStr(Extended value);

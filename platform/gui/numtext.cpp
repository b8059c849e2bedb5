#include "platform/gui/numtext.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/core/errors.h"

namespace {
std::optional<QChar> overriddenSeparator;
// Significant decimal digits of an extended number.
constexpr int kExtendedDigits = 18;

[[noreturn]] void ThrowNotANumber(const QString &text)
{
    throw EConvertError("'" + text.toStdString() + "' is not a valid floating point value");
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
} // namespace

QChar DecimalSeparator()
{
    if (overriddenSeparator)
        return *overriddenSeparator;
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

void SetDecimalSeparator(QChar separator) { overriddenSeparator = separator; }
void ResetDecimalSeparator() { overriddenSeparator.reset(); }

Extended StrToFloat(const QString &text)
{
    const QChar separator = DecimalSeparator();
    std::string plain; // the same number in the C syntax that from_chars reads
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            plain += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (i < n && IsDigit(text[i])) {
        plain += char(text[i].unicode());
        ++i;
        ++mantissaDigits;
    }
    if (i < n && text[i] == separator) {
        plain += '.';
        ++i;
        while (i < n && IsDigit(text[i])) {
            plain += char(text[i].unicode());
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        ThrowNotANumber(text);
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        plain += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            plain += char(text[i].unicode());
            ++i;
        }
        int exponentDigits = 0;
        while (i < n && IsDigit(text[i])) {
            plain += char(text[i].unicode());
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            ThrowNotANumber(text);
    }
    while (i < n && IsBlank(text[i]))
        ++i;
    if (i != n)
        ThrowNotANumber(text);

    Extended value = 0;
    const char *first = plain.data();
    const char *last = first + plain.size();
    if (*first == '-')
        ++first; // from_chars reads the sign itself only for '-'; keep it uniform
    const auto [end, error] = std::from_chars(first, last, value);
    if (end != last)
        ThrowNotANumber(text);
    if (error == std::errc::result_out_of_range) {
        // A tiny magnitude reads as zero; one beyond the extended range is no number.
        const std::size_t e = plain.find('e');
        if (e == std::string::npos || plain[e + 1] != '-')
            ThrowNotANumber(text);
        value = 0;
    } else if (error != std::errc()) {
        ThrowNotANumber(text);
    }
    return plain.front() == '-' ? -value : value;
}

QString FloatToStrF(Extended value, int precision, int exponentDigits)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");

    // The value's 18 significant digits (all that an extended number holds), then rounded to
    // `precision` digits with a half going up: a level computed as 1.265775 lies a hair below
    // or above the half in binary, and still shows as 1.26578.
    precision = std::clamp(precision, 1, kExtendedDigits);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", kExtendedDigits - 1, std::fabs(value));
    const std::string scientific(buffer);
    const std::size_t ePos = scientific.find('e');
    int exponent10 = std::stoi(scientific.substr(ePos + 1));
    std::string digits;
    for (std::size_t k = 0; k < ePos; ++k)
        if (scientific[k] >= '0' && scientific[k] <= '9')
            digits += scientific[k];
    const bool roundUp = digits[precision] >= '5';
    digits.resize(precision);
    if (roundUp) {
        int k = precision - 1;
        while (k >= 0 && digits[k] == '9')
            digits[k--] = '0';
        if (k >= 0) {
            ++digits[k];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent10;
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    const QChar separator = DecimalSeparator();
    QString result = value < 0 ? QStringLiteral("-") : QString();
    const int x = exponent10 + 1; // value = 0.d1d2... x 10^x
    if (x >= -3 && x <= precision) {
        if (x <= 0) {
            result += u'0';
            result += separator;
            result += QString(-x, u'0');
            result += QString::fromLatin1(digits.c_str());
        } else {
            const std::string whole = digits.size() > std::size_t(x) ? digits.substr(0, x)
                                                                      : digits + std::string(x - digits.size(), '0');
            result += QString::fromLatin1(whole.c_str());
            if (digits.size() > std::size_t(x)) {
                result += separator;
                result += QString::fromLatin1(digits.substr(x).c_str());
            }
        }
        return result;
    }
    result += QChar::fromLatin1(digits[0]);
    if (digits.size() > 1) {
        result += separator;
        result += QString::fromLatin1(digits.substr(1).c_str());
    }
    result += u'E';
    if (exponent10 < 0)
        result += u'-';
    QString exponentText = QString::number(std::abs(exponent10));
    if (exponentText.size() < exponentDigits)
        exponentText.prepend(QString(exponentDigits - exponentText.size(), u'0'));
    return result + exponentText;
}

QString FloatToStr(Extended value) { return FloatToStrF(value, 15, 0); }

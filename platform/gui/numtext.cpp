#include "platform/gui/numtext.h"

#include <QLocale>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "platform/core/errors.h"
#include "platform/gui/errortext.h"

namespace {
std::optional<QChar> overriddenSeparator;
// Significant decimal digits of an extended number.
constexpr int kExtendedDigits = 18;

// Significant digits kept from a number text. A value halfway between two extended numbers
// has at most about 11,500 significant digits (the smallest subnormals), so the digits past
// these can only tell which way to round, and a non-zero digit after the kept ones does that.
constexpr std::size_t kKeptDigits = 12000;
// Powers of ten of the first significant digit beyond which every value overflows or
// underflows the extended range (1.19e4932 at the top, 3.6e-4951 at the bottom).
constexpr std::int64_t kLargestPower = 4933;
constexpr std::int64_t kSmallestPower = -4952;
constexpr std::int64_t kExponentLimit = 1000000000;

[[noreturn]] void ThrowNotANumber(const QString &text)
{
    throw EConvertError("'" + ShownTextUtf8(text) + "' is not a valid floating point value");
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// 0.<digits> x 10^power, correctly rounded. strtold reads all 64 bits of the mantissa with
// glibc and with MinGW (whose from_chars would read a double); it wants the C library's
// decimal point. A value past the top is infinite; one past the bottom is 0 or subnormal.
Extended ParseCanonical(const std::string &digits, std::int64_t power)
{
    const char *point = std::localeconv()->decimal_point;
    const std::string canonical = "0" + std::string(point && *point ? point : ".") + digits + "e" +
                                  std::to_string(power);
    char *end = nullptr;
    const Extended value = std::strtold(canonical.c_str(), &end);
    if (end != canonical.c_str() + canonical.size() || !std::isfinite(value))
        return std::numeric_limits<Extended>::infinity();
    return value;
}

// The decimal exponent of the largest extended number, 1.18973149535723176502e4932. A value just
// below it may round up past it ("1.2E4932" from 1.1626e4932 with two digits), to a text that
// StrToFloat refuses as beyond the range; such a text is cut instead of rounded.
constexpr int kTopExponent = std::numeric_limits<Extended>::max_exponent10;

// The first `count` significant digits of `magnitude`, cut, not rounded. Printed with more digits
// than an extended number holds, so that printf's own rounding of the last one cannot carry into them.
std::string TruncatedDigits(Extended magnitude, int count)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.*Le", kExtendedDigits + 20, magnitude);
    std::string digits;
    for (const char *c = buffer; *c && *c != 'e' && digits.size() < std::size_t(count); ++c)
        if (*c >= '0' && *c <= '9')
            digits += *c;
    return digits;
}

// Whether d1.d2d3... x 10^kTopExponent lies above the largest extended number.
bool BeyondTheTop(const std::string &digits)
{
    static const std::string top = TruncatedDigits(std::numeric_limits<Extended>::max(), kExtendedDigits);
    return digits.compare(top.substr(0, digits.size())) > 0;
}
} // namespace

QChar DecimalSeparator() { return overriddenSeparator ? *overriddenSeparator : SystemDecimalSeparator(); }

QChar SystemDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

void SetDecimalSeparator(QChar separator) { overriddenSeparator = separator; }
void ResetDecimalSeparator() { overriddenSeparator.reset(); }

Extended StrToFloat(const QString &text) { return StrToFloat(text, DecimalSeparator()); }

Extended StrToFloat(const QString &text, QChar separator)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';

    // The mantissa's significant digits (leading zeros count for nothing) and the power of ten
    // of the first of them: value = 0.d1d2d3... x 10^pointShift x 10^exponent. Texts of any
    // length read alike: digits past kKeptDigits only round, which a final 1 stands for.
    std::string significant;
    bool sticky = false;
    std::int64_t pointShift = 0;
    int mantissaDigits = 0;
    const auto takeDigit = [&](char16_t digit, bool beforeSeparator) {
        ++mantissaDigits;
        if (significant.empty() && digit == u'0') {
            if (!beforeSeparator)
                --pointShift; // a zero between the separator and the first significant digit
            return;
        }
        if (beforeSeparator)
            ++pointShift;
        if (significant.size() < kKeptDigits)
            significant += char(digit);
        else if (digit != u'0')
            sticky = true;
    };
    while (i < n && IsDigit(text[i]))
        takeDigit(text[i++].unicode(), true);
    if (i < n && text[i] == separator) {
        ++i;
        while (i < n && IsDigit(text[i]))
            takeDigit(text[i++].unicode(), false);
    }
    if (mantissaDigits == 0)
        ThrowNotANumber(text);

    // The exponent of any length: beyond kExponentLimit it is no less out of range.
    std::int64_t exponent = 0;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            negativeExponent = text[i++] == u'-';
        int exponentDigits = 0;
        while (i < n && IsDigit(text[i])) {
            exponent = std::min<std::int64_t>(exponent * 10 + (text[i++].unicode() - u'0'), kExponentLimit);
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            ThrowNotANumber(text);
        if (negativeExponent)
            exponent = -exponent;
    }
    while (i < n && IsBlank(text[i]))
        ++i;
    if (i != n)
        ThrowNotANumber(text);

    if (significant.empty())
        return negative ? -0.0L : 0.0L;
    const std::int64_t power = pointShift + exponent;
    if (power > kLargestPower)
        ThrowNotANumber(text); // beyond the extended range
    if (power < kSmallestPower)
        return negative ? -0.0L : 0.0L; // too small for the extended range: reads as zero
    if (sticky)
        significant += '1';
    const Extended value = ParseCanonical(significant, power);
    if (!std::isfinite(value))
        ThrowNotANumber(text); // beyond the extended range
    return negative ? -value : value;
}

Extended ReadTypedNumber(const QString &text)
{
    const QChar separator = DecimalSeparator();
    try {
        return StrToFloat(text, separator);
    } catch (const EConvertError &) {
        if (separator == u'.')
            throw;
        try {
            return StrToFloat(text, u'.');
        } catch (const EConvertError &) {
        }
        throw;
    }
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
    if (exponent10 == kTopExponent && BeyondTheTop(digits))
        digits = TruncatedDigits(std::fabs(value), precision);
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

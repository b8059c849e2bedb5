// Fuzz target for the number texts: StrToFloat, FloatToStr and FloatToStrF. Built with clang's
// libFuzzer (-fsanitize=fuzzer,address,undefined), or driven by a seeded generator where clang is
// missing. What must always hold:
//   - nothing crashes and no sanitizer reports;
//   - a text is either accepted with a finite value or refused with exactly
//     "'<the text as shown>' is not a valid floating point value";
//   - a finite value written with 18 significant digits reads back as a value that writes the
//     same text again, within half a unit of the 18th digit (and one unit of the last bit) of
//     the value: an extended mantissa may need 21 digits to come back bit for bit, 18 are what
//     the program writes; from 1e4932 on, where a text is cut rather than rounded past the top of
//     the range, within one unit;
//   - whatever FloatToStr and FloatToStrF write for a finite value reads back.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/core/errors.h"
#include "platform/gui/errortext.h"
#include "platform/gui/numtext.h"

namespace {
[[noreturn]] void Violated(const char *property, const QString &text)
{
    std::fprintf(stderr, "property violated: %s\ntext: %s\n", property, text.left(400).toUtf8().constData());
    std::abort();
}

// The text read, or nothing when refused; a refusal's message is checked here.
bool Parse(const QString &text, Extended &value)
{
    try {
        value = StrToFloat(text);
    } catch (const EConvertError &e) {
        const QString expected = "'" + ShownText(text) + "' is not a valid floating point value";
        if (QString::fromUtf8(e.Message().data(), qsizetype(e.Message().size())) != expected)
            Violated("a refusal carries the exact message", text);
        return false;
    }
    if (!std::isfinite(value))
        Violated("an accepted text gives a finite value", text);
    return true;
}

// Below this magnitude no rounded text of a value lies beyond the extended range (1.19e4932):
// above it a text that would, "1.2E4932" for 1.16e4932, is cut instead ("1.1E4932").
constexpr Extended kSafeTop = 1e4932L;

void CheckFormatting(Extended value, int precision, int exponentDigits)
{
    if (!std::isfinite(value)) {
        FloatToStrF(value, precision, exponentDigits); // must not crash
        return;
    }
    const bool nearTop = std::fabs(value) >= kSafeTop;
    const QString full = FloatToStrF(value, 18, 0);
    Extended back = 0;
    if (!Parse(full, back))
        Violated("an 18-digit text reads back", full);
    if (FloatToStrF(back, 18, 0) != full)
        Violated("an 18-digit text reads back as the same text", full);
    const Extended magnitude = std::fabs(value);
    const Extended lastBit = nearTop ? std::nextafter(magnitude, Extended(0)) - magnitude
                                     : std::nextafter(magnitude, std::numeric_limits<Extended>::infinity()) - magnitude;
    if (!(std::fabs(back - value) <= magnitude * (nearTop ? 1e-17L : 5e-18L) + std::fabs(lastBit)))
        Violated("an 18-digit text reads back within half a unit of its last digit", full);
    for (const QString &text : {FloatToStr(value), FloatToStrF(value, precision, exponentDigits)}) {
        Extended ignored = 0;
        if (!Parse(text, ignored))
            Violated("a written value reads back", text);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t control = data[0];
    SetDecimalSeparator(control & 1 ? u',' : u'.');
    const std::uint8_t *rest = data + 1;
    const std::size_t n = size - 1;
    switch ((control >> 1) & 3) {
    case 0: { // any UTF-8
        Extended value = 0;
        if (Parse(QString::fromUtf8(reinterpret_cast<const char *>(rest), qsizetype(n)), value))
            CheckFormatting(value, 1 + control % 18, control % 5);
        break;
    }
    case 1: { // any UTF-16, lone surrogates and NUL included
        QString text;
        for (std::size_t i = 0; i + 1 < n; i += 2)
            text += QChar(char16_t(rest[i] | rest[i + 1] << 8));
        Extended value = 0;
        if (Parse(text, value))
            CheckFormatting(value, 1 + control % 18, control % 5);
        break;
    }
    case 2: { // texts of the number syntax's own characters
        static const char alphabet[] = "0000000000123456789..,,eE+-  \t5";
        QString text;
        for (std::size_t i = 0; i < n; ++i)
            text += QChar::fromLatin1(alphabet[rest[i] % (sizeof alphabet - 1)]);
        Extended value = 0;
        if (Parse(text, value))
            CheckFormatting(value, 1 + control % 18, control % 5);
        break;
    }
    default: { // any extended value, subnormals, infinities and NaNs included
        if (n < 12)
            break;
        // x87 layout: 64-bit mantissa with an explicit integer bit, then sign and exponent. The
        // integer bit is set as arithmetic sets it (1 unless the exponent is 0): the other
        // encodings are no numbers that a computation can make.
        std::uint8_t bytes[16] = {};
        std::memcpy(bytes, rest, 10);
        const bool zeroExponent = bytes[8] == 0 && (bytes[9] & 0x7f) == 0;
        bytes[7] = zeroExponent ? bytes[7] & 0x7f : bytes[7] | 0x80;
        Extended value = 0;
        static_assert(sizeof(Extended) >= 10);
        std::memcpy(&value, bytes, 10);
        CheckFormatting(value, 1 + rest[10] % 18, rest[11] % 6);
        break;
    }
    }
    ResetDecimalSeparator();
    return 0;
}

// Number texts of any length read by the same rules as short ones: leading zeros count for
// nothing, digits past the eighteenth significant one only round, and the exponent's range
// decides overflow and underflow; a refused long text is quoted cut short.
#include <cfloat>
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/gui/numtext.h"

namespace {
QString Repeat(char16_t c, int count) { return QString(count, QChar(c)); }
const QString kHalfPastOne = QStringLiteral("1.0000000000000000000542101086242752217003726400434970855712890625");
} // namespace

TEST(LongNumberTexts, ReadLikeShortOnes)
{
    SetDecimalSeparator(u'.');
    const struct {
        QString text;
        long double value;
    } cases[] = {
        {"0." + Repeat(u'0', 5000), 0.0L},
        {"0." + Repeat(u'0', 5000) + "1", 0.0L}, // 1e-5001 lies below the extended range
        {"0." + Repeat(u'0', 99) + "1", 1e-100L},
        {Repeat(u'0', 5000) + "1.5", 1.5L},
        {"-" + Repeat(u'0', 3000) + "0.7415" + Repeat(u'0', 3000), -0.7415L},
        {"1" + Repeat(u'0', 4000), 1e4000L},
        {"3.14159265358979323846264338327950288419716939937510582097494459", 3.14159265358979323846264338327950288L},
        {"0.1" + Repeat(u'0', 3000) + "1", 0.1L}, // only rounds, and not up here
        // Halfway between 1 and the next extended number: to the even one; a hair above: up,
        // however far out the hair lies.
        {kHalfPastOne, 1.0L},
        {kHalfPastOne + Repeat(u'0', 20000) + "1", 1.000000000000000000108420217248550443400745280086994171142578125L},
        {"1e" + Repeat(u'0', 5000) + "5", 1e5L},               // the exponent's leading zeros
        {"1e-" + Repeat(u'9', 5000), 0.0L},                    // underflow reads as zero
        {"0e" + Repeat(u'9', 5000), 0.0L},                     // zero stays zero whatever its exponent
        {"1e-4940", 1e-4940L},                                 // subnormal, not zero
        {"1.18973149535723176502e4932", LDBL_MAX},
        {" 4.7471" + Repeat(u'0', 100) + " ", 4.7471L},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrToFloat(c.text), c.value) << c.text.left(60).toStdString();
    ResetDecimalSeparator();
}

TEST(LongNumberTexts, RefusalsQuoteALongTextCutShort)
{
    SetDecimalSeparator(u'.');
    const struct {
        QString text, quoted;
    } cases[] = {
        {"1" + Repeat(u'0', 5000), "1" + Repeat(u'0', 29) + "…" + Repeat(u'0', 10)}, // 1e5000 overflows
        {"1e" + Repeat(u'9', 5000), "1e" + Repeat(u'9', 28) + "…" + Repeat(u'9', 10)},
        {"1.19e4932", "1.19e4932"},
        {"0." + Repeat(u'0', 5000) + "x", "0." + Repeat(u'0', 28) + "…" + Repeat(u'0', 9) + "x"},
        {Repeat(u'1', 3000) + "," + Repeat(u'2', 3000), Repeat(u'1', 30) + "…" + Repeat(u'2', 10)},
    };
    for (const auto &c : cases) {
        try {
            StrToFloat(c.text);
            ADD_FAILURE() << "accepted " << c.text.left(60).toStdString();
        } catch (const EConvertError &e) {
            EXPECT_EQ(QString::fromStdString(e.Message()), "'" + c.quoted + "' is not a valid floating point value");
        }
    }
    ResetDecimalSeparator();
}

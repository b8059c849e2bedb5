// The user's text inside an error message: every character shown (control characters and lone
// surrogates escaped), a long text cut in the middle; and a message carried whole to the box.
#include <gtest/gtest.h>

#include "platform/widgets/application.h"
#include "platform/core/errors.h"
#include "platform/gui/errortext.h"
#include "platform/gui/numtext.h"
#include "tests/messagerecorder.h"

namespace {
QString Utf16(std::initializer_list<char16_t> units) { return QString(reinterpret_cast<const QChar *>(units.begin()), qsizetype(units.size())); }
} // namespace

TEST(MessageText, EveryCharacterOfTheFieldIsShown)
{
    const struct {
        QString text, shown;
    } cases[] = {
        {QStringLiteral("0.27"), QStringLiteral("0.27")},
        {Utf16({u'1', 0, u' ', u'2'}), QStringLiteral("1\\0 2")},
        {QStringLiteral("a\tb\nc\rd"), QStringLiteral("a\\tb\\nc\\rd")},
        {Utf16({u'x', 0x1b, 0x7f, 0x85}), QStringLiteral("x\\u001B\\u007F\\u0085")},
        {Utf16({u'1', 0xd800, u'2'}), QStringLiteral("1\\uD800 2").remove(u' ')}, // a lone high surrogate
        {Utf16({0xdc00}), QStringLiteral("\\uDC00")},                             // a lone low one
        {Utf16({0xd83d, 0xde00}), Utf16({0xd83d, 0xde00})},                       // a pair stays
        {QStringLiteral("Шаг ½"), QStringLiteral("Шаг ½")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShownText(c.text), c.shown) << c.text.toStdString();
}

TEST(MessageText, ALongTextIsCutInTheMiddle)
{
    const QString digits = "0." + QString(5000, u'0') + "1x";
    EXPECT_EQ(ShownText(digits), "0." + QString(28, u'0') + "…" + QString(8, u'0') + "1x");
    EXPECT_EQ(ShownText(QString(41, u'7')), QString(41, u'7')); // short enough to stay whole
    // A cut never splits a surrogate pair.
    const QString pairs = QString(29, u'a') + Utf16({0xd83d, 0xde00}) + QString(20, u'b');
    EXPECT_EQ(ShownText(pairs), QString(29, u'a') + "…" + QString(10, u'b'));
}

TEST(MessageText, TheErrorBoxShowsTheWholeMessage)
{
    SetDecimalSeparator(u'.');
    MessageRecorder recorder;
    Guarded([] { StrToFloat(Utf16({u'1', 0, u' ', u'2'})); })();
    Guarded([] { StrToFloat(Utf16({u'1', 0xd800})); })();
    Guarded([] { throw Exception(std::string("a\0b", 3)); })();
    ResetDecimalSeparator();
    ASSERT_EQ(recorder.boxes.size(), 3);
    EXPECT_EQ(recorder.boxes[0].text, QStringLiteral("'1\\0 2' — не число."));
    EXPECT_EQ(recorder.boxes[1].text, QStringLiteral("'1\\uD800' — не число."));
    EXPECT_EQ(recorder.boxes[2].text, Utf16({u'a', 0, u'b', u'.'}));
}

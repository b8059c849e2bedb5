/*
 * Turns exceptions and user text into strings fit for a message. Quoted text is cut first and
 * escaped afterwards, so the length limits count the user's own UTF-16 units and the escaped
 * result can be longer. Error messages are taken whole from the exception, and certain exception
 * types then have their wording replaced by a Russian sentence.
 */
#include "platform/gui/errortext.h"

#include "platform/core/errors.h"

namespace {
// A quoted text longer than this is cut: its beginning and its end stay readable.
constexpr qsizetype kShownHead = 30;
constexpr qsizetype kShownTail = 10;

bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

void AppendEscaped(QString &shown, char16_t c)
{
    switch (c) {
    case 0:
        shown += QStringLiteral("\\0");
        return;
    case u'\t':
        shown += QStringLiteral("\\t");
        return;
    case u'\n':
        shown += QStringLiteral("\\n");
        return;
    case u'\r':
        shown += QStringLiteral("\\r");
        return;
    default:
        shown += QStringLiteral("\\u") + QString::number(unsigned(c), 16).toUpper().rightJustified(4, u'0');
    }
}

QString Escaped(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool pairStart = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pairStart) {
            shown += text[i];
            // The extra increment consumes the low half here; otherwise the next pass would see it
            // alone and escape it.
            shown += text[++i];
        } else if (IsControl(c) || QChar::isSurrogate(c)) {
            AppendEscaped(shown, c);
        } else {
            shown += text[i];
        }
    }
    return shown;
}

// Moves a cut that would split a surrogate pair to the pair's edge.
qsizetype PairSafe(QStringView text, qsizetype cut)
{
    // Moving back by one drops a split pair whole at the head cut (29 units kept) and keeps it
    // whole at the tail cut (11 kept).
    return cut > 0 && cut < text.size() && text[cut].isLowSurrogate() && text[cut - 1].isHighSurrogate() ? cut - 1
                                                                                                        : cut;
}
} // namespace

QString WithFullStop(const QString &message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

QString ShownText(const QString &text)
{
    const QStringView view(text);
    // At 41 units a cut would replace a single unit with "…" and save nothing; from 42 on at least
    // one unit goes.
    if (text.size() <= kShownHead + kShownTail + 1)
        return Escaped(view);
    const qsizetype headEnd = PairSafe(view, kShownHead);
    const qsizetype tailStart = PairSafe(view, text.size() - kShownTail);
    return Escaped(view.first(headEnd)) + u'…' + Escaped(view.sliced(tailStart));
}

std::string ShownTextUtf8(const QString &text) { return ShownText(text).toStdString(); }

QString ErrorText(const std::exception &error)
{
    if (const auto *exception = dynamic_cast<const Exception *>(&error))
        return QString::fromUtf8(exception->Message().data(), qsizetype(exception->Message().size()));
    return QString::fromUtf8(error.what());
}

QString ShownErrorText(const std::exception &error)
{
    const QString whole = ErrorText(error);
    if (dynamic_cast<const EOverflow *>(&error))
        return QStringLiteral("Вычисление не удалось: число вышло за наибольшее, какое может представить программа "
                              "(около 10^4932). Проверьте введённые числа");
    if (dynamic_cast<const EZeroDivide *>(&error))
        return QStringLiteral("Вычисление не удалось: деление на ноль. Проверьте введённые числа");
    if (dynamic_cast<const EInvalidOp *>(&error))
        return QStringLiteral("Вычисление не удалось: недопустимая операция (например, логарифм отрицательного "
                              "числа). Проверьте введённые числа");
    // "'<text>' is not a valid floating point value": the text as it was quoted.
    static const QString notANumber = QStringLiteral("' is not a valid floating point value");
    // Both ends are checked because a conversion error may carry other wording, which is returned
    // unchanged. The suffix removed includes the closing quote, so the replacement puts it back:
    // '1x' is not a valid floating point value becomes '1x' — не число.
    if (dynamic_cast<const EConvertError *>(&error) && whole.startsWith(u'\'') && whole.endsWith(notANumber))
        return whole.chopped(notANumber.size()) + QStringLiteral("' — не число");
    return whole;
}

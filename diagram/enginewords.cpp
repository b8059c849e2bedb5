#include "diagram/enginewords.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/gui/errortext.h"
#include "platform/gui/numtext.h"
#include "search/autosearch.h"

namespace {
// Three significant digits in plain decimals (a student types a step as 0,00005, not 5e-05),
// written the same on every system (no C library's printf).
QString Number(Extended x, QChar decimalSeparator)
{
    const int magnitude = x > 0 ? int(std::floor(std::log10(double(x)))) : 0;
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, double(x), std::chars_format::fixed,
                                                       std::clamp(2 - magnitude, 0, 20));
    std::string result(text, written.ptr);
    if (result.find('.') != std::string::npos) {
        result.erase(result.find_last_not_of('0') + 1);
        if (result.back() == '.')
            result.pop_back();
    }
    return QString::fromStdString(result).replace(u'.', decimalSeparator);
}

// All the digits the fields show, as a number the student typed (D).
QString Typed(Extended x, QChar decimalSeparator) { return FloatToStr(x).replace(DecimalSeparator(), decimalSeparator); }

void Add(QString &note, const QString &sentence) { note += (note.isEmpty() ? QString() : QStringLiteral(" ")) + sentence; }
} // namespace

QString RefusalText(const Refusal &refusal, const QString &typed)
{
    const QString quoted = !typed.isEmpty()            ? ShownText(typed)
                           : !refusal.Typed.empty() ? QString::fromStdString(refusal.Typed)
                                                    : FloatToStr(refusal.Value);
    switch (refusal.Reason) {
    case RefusalReason::EnergyNotBelowDissociation:
        return QStringLiteral("Энергия E = %1 эВ не ниже глубины ямы D = %2 эВ: выше D связанных уровней нет, "
                              "проверять там нечего")
            .arg(quoted, FloatToStr(refusal.Limit));
    }
    return QString::fromStdString(refusal.Message());
}

QString SearchNote(const SearchLimits &limits, QChar separator)
{
    if (limits.WellHoldsNoLevel)
        return QStringLiteral("В этой яме нет связанных уровней: энергия нулевых колебаний больше D.");
    QString note;
    if (limits.LevelsInInterval == 0 && limits.Listed == 0)
        Add(note, QStringLiteral("В интервале поиска нет уровней; нижний уровень – %1 эВ.")
                      .arg(Number(limits.LowestLevel, separator)));
    if (limits.PassedOver > 0)
        Add(note, QStringLiteral("Пропущено уровней: %1 (ближе друг к другу, чем шаг поиска); их найдёт шаг %2 эВ.")
                      .arg(limits.PassedOver)
                      .arg(Number(limits.StepToFind, separator)));
    if (limits.SpaceStepToFind > 0)
        Add(note, QStringLiteral("Радиальный шаг крупен: уровни занижены до %1 % расстояния между ними; шаг %2 Å "
                                 "даст меньше 1 %.")
                      .arg(Number(100 * limits.StepShift, separator), Number(limits.SpaceStepToFind, separator)));
    if (limits.NearDissociation > 0)
        Add(note, QStringLiteral("У самой границы D не показано уровней: %1.").arg(limits.NearDissociation));
    if (limits.StoppedAtDissociation)
        Add(note, QStringLiteral("Поиск остановлен на D = %1 эВ: выше D связанных уровней нет.")
                      .arg(Typed(limits.StoppedAt, separator)));
    return note;
}

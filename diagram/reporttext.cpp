#include "diagram/reporttext.h"

#include <QStringList>

#include "platform/gui/numtext.h"

QString ReportNumber(Extended value, int digits, QChar decimalSeparator)
{
    QString text = FloatToStrF(value, digits, 0);
    text.replace(DecimalSeparator(), decimalSeparator);
    return text;
}

QString ReportEnergy(Extended energy, QChar decimalSeparator) { return ReportNumber(energy, 6, decimalSeparator); }

QString ParameterCaption(const RunRecord &record, QChar decimalSeparator)
{
    // The parameters as the fields show them: up to 15 significant digits.
    const auto number = [&](Extended value) { return ReportNumber(value, 15, decimalSeparator); };
    const MorseModel &model = record.Model;
    QStringList parts{
        QStringLiteral("R0 = %1 Å").arg(number(model.R0)),
        QStringLiteral("B = %1 1/Å").arg(number(model.B)),
        QStringLiteral("D = %1 эВ").arg(number(model.D)),
        QStringLiteral("M = %1 а. е. м.").arg(number(model.M)),
    };
    if (record.Search) {
        parts << QStringLiteral("поиск от %1 до %2 эВ с шагом %3 эВ")
                     .arg(number(record.Search->E1), number(record.Search->E2), number(record.Search->Step.Value));
    } else if (record.Check) {
        parts << QStringLiteral("пробная энергия %1 эВ").arg(number(record.Check->E));
    }
    if (record.Search || record.Check)
        parts << QStringLiteral("шаг по r %1 Å").arg(number(record.RadialStep()));
    return parts.join(QStringLiteral(";  "));
}

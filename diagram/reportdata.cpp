#include "diagram/reportdata.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "diagram/enginewords.h"
#include "diagram/levelanalysis.h"
#include "diagram/reportfigure.h"
#include "diagram/reporttext.h"
#include "platform/gui/delimitedtext.h"
#include "platform/gui/savefile.h"

namespace {
constexpr int kDigits = 8;
// Rows beyond this many would come only from curves far apart; the grid is made coarser then.
constexpr std::int64_t kMostRows = std::int64_t(1) << 20;

// The unit, in brackets after the curve's name as after r and V, says the normalisation: psi in
// A^-1/2, psi^2 in 1/A.
QString Header(const RunRecord &record, const RecordedCurve &curve, QChar separator)
{
    const QString name = record.Square ? QStringLiteral("ψ²") : QStringLiteral("ψ");
    const QString unit = record.Square ? QStringLiteral("Å^−1") : QStringLiteral("Å^−1/2");
    // Each column names the kind of run that made it, as the figure's caption does.
    const QString made = QStringLiteral("E = %1 эВ; %2").arg(CurveEnergy(record, curve, separator), RunKindText(record.Runs));
    if (curve.V)
        return QStringLiteral("%1 v=%2 (%3) (%4)").arg(name).arg(*curve.V).arg(made, unit);
    return QStringLiteral("%1 (%2) (%3)").arg(name, made, unit);
}

// The factor that normalises a curve's psi over its run, so that the integral of psi^2 dr is 1,
// whatever scale the run reported it at (the search's for its picture, the check's as
// integrated) and whatever the radial step. The integral is taken by the trapezoidal rule over
// the points kept, a few thousand over the run, close enough for a smooth psi. A curve with no
// weight keeps its values.
Extended NormalisingFactor(const RecordedCurve &curve)
{
    Extended integral = 0;
    for (std::size_t i = 1; i < curve.Points.size(); ++i) {
        const RecordedPoint &a = curve.Points[i - 1], &b = curve.Points[i];
        integral += (Extended(b.R) - a.R) * (Extended(a.Value) * a.Value + Extended(b.Value) * b.Value) / 2;
    }
    return integral > 0 && std::isfinite(integral) ? 1 / std::sqrt(integral) : 1;
}

// The value a curve shows at radius r, read along its points in the order of the radii asked
// for: `next` is the first point not yet passed.
class CurveReader {
public:
    CurveReader(const RecordedCurve &curve, bool square, double tolerance)
        : points(curve.Points), square(square), tolerance(tolerance), factor(NormalisingFactor(curve))
    {
    }
    // Empty beyond the ends of the run.
    std::optional<double> At(double r)
    {
        if (points.empty() || r < points.front().R - tolerance || r > points.back().R + tolerance)
            return std::nullopt;
        while (next < points.size() && points[next].R < r)
            ++next;
        if (next == 0)
            return Shown(points.front().Value);
        if (next == points.size())
            return Shown(points.back().Value);
        const RecordedPoint &a = points[next - 1], &b = points[next];
        const double share = (r - a.R) / (b.R - a.R);
        return Shown(a.Value) + (Shown(b.Value) - Shown(a.Value)) * share;
    }

private:
    double Shown(double value) const
    {
        const Extended normalised = value * factor;
        return double(square ? normalised * normalised : normalised);
    }

    const std::vector<RecordedPoint> &points;
    bool square;
    double tolerance;
    Extended factor;
    std::size_t next = 0;
};

std::vector<double> GridRadii(const RunRecord &record)
{
    std::vector<double> radii;
    double first = 0, last = 0;
    bool any = false;
    for (const RecordedCurve &curve : record.Curves) {
        if (curve.Points.empty())
            continue;
        first = any ? std::min(first, curve.Points.front().R) : curve.Points.front().R;
        last = any ? std::max(last, curve.Points.back().R) : curve.Points.back().R;
        any = true;
    }
    if (!any) {
        for (const Extended r : PotentialSampleRadii(record.Molecule()))
            radii.push_back(double(r));
        return radii;
    }
    double spacing = double(record.RadialStep()) * double(record.Stride);
    if (!(spacing > 0))
        return {first};
    // Counted from the first radius, not added up, so that no rounding builds up along the grid.
    std::int64_t rows = std::int64_t(std::floor((last - first) / spacing + 1e-6)) + 1;
    if (rows > kMostRows) {
        spacing *= std::ceil(double(rows) / double(kMostRows));
        rows = std::int64_t(std::floor((last - first) / spacing + 1e-6)) + 1;
    }
    for (std::int64_t i = 0; i < rows; ++i)
        radii.push_back(first + double(i) * spacing);
    return radii;
}
} // namespace

QList<QStringList> ReportDataRows(const RunRecord &record, QChar decimalSeparator)
{
    QStringList header{QStringLiteral("r (Å)"), QStringLiteral("V (эВ)")};
    for (const RecordedCurve &curve : record.Curves)
        header << Header(record, curve, decimalSeparator);
    QList<QStringList> rows{header};

    const std::vector<double> radii = GridRadii(record);
    // A grid radius within a millionth of the spacing of a curve's end is still on the curve.
    const double tolerance = radii.size() > 1 ? (radii[1] - radii[0]) * 1e-6 : 0;
    std::vector<CurveReader> readers;
    for (const RecordedCurve &curve : record.Curves)
        readers.emplace_back(curve, record.Square, tolerance);
    const auto number = [&](Extended value) { return ReportNumber(value, kDigits, decimalSeparator); };
    for (const double r : radii) {
        QStringList row;
        row.reserve(qsizetype(readers.size()) + 2);
        row << number(r);
        const Extended v = MorseValue(record.Model, r);
        row << (std::isfinite(v) ? number(v) : QString());
        for (CurveReader &reader : readers) {
            const std::optional<double> value = reader.At(r);
            row << (value ? number(*value) : QString());
        }
        rows.append(row);
    }
    AppendSpacingColumns(rows, record, decimalSeparator);
    return rows;
}

QByteArray ReportData(const RunRecord &record, QChar decimalSeparator)
{
    const QChar cellSeparator = decimalSeparator == u',' ? u';' : u',';
    return QByteArray("\xEF\xBB\xBF") + DelimitedText(ReportDataRows(record, decimalSeparator), cellSeparator).toUtf8();
}

void SaveReportData(const QString &path, const RunRecord &record, QChar decimalSeparator)
{
    SaveWholeFile(path, ReportData(record, decimalSeparator));
}

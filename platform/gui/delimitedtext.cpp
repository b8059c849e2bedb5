/*
 * Joins rows of cells into delimited text, quoting just the cells that need it; each row, the last
 * included, ends in a line feed.
 */
#include "platform/gui/delimitedtext.h"

namespace {
QString Cell(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // With its quotes doubled and a pair put around it, say "hi" becomes "say ""hi""".
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}
} // namespace

QString DelimitedText(const QList<QStringList> &rows, QChar separator)
{
    QString text;
    for (const QStringList &row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (column > 0)
                text += separator;
            text += Cell(row[column], separator);
        }
        text += u'\n';
    }
    return text;
}

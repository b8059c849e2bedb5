#pragma once
// Rows of cells as text that spreadsheets and word processors read: cells parted by a separator,
// rows ended by a line break. A cell that holds the separator, a quote or a line break is put in
// quotes, with its quotes doubled.
#include <QList>
#include <QString>
#include <QStringList>

QString DelimitedText(const QList<QStringList> &rows, QChar separator);
